// The transcript of an unattended run: one line per window shown and per
// dialog answered, written to the file named by QZ_TRANSCRIPT (appended), or
// to standard error when that variable is not set. A line holds, separated by
// tabs, the kind ("window" or "dialog"), the caption, the text, the buttons
// (captions without "&", separated by "|") and the answer taken; UTF-8, with
// each CR LF of the text written as the four characters \r\n.
#pragma once
#include <string>
#include <vector>

namespace qz {

struct TranscriptLine {
    std::string kind;                  // "window" or "dialog"
    std::string caption;               // ANSI
    std::string text;                  // ANSI
    std::vector<std::string> buttons;  // ANSI captions
    std::string answer;                // ANSI
};

void WriteTranscript(const TranscriptLine& line);

// The UTF-8 field as the transcript writes it: CR LF as \r\n, a lone CR, LF
// or tab as \r, \n, \t.
std::string TranscriptField(const std::string& ansi);

}  // namespace qz
