/*
 * Builds one tab-separated line per window and appends it to the transcript file or, failing that,
 * to standard error. Line breaks and tabs inside the converted fields are escaped, so they cannot
 * split a line or shift its columns.
 */
#include "platform/ui/Transcript.h"

#include <cstdio>
#include <cstdlib>

#include "platform/ui/TextHelpers.h"

namespace qz {

std::string TranscriptField(const std::string& ansi) {
    const std::string utf8 = AnsiToUtf8(ansi);
    std::string out;
    for (size_t i = 0; i < utf8.size(); ++i) {
        const char c = utf8[i];
        // The pair is tested before the lone CR and taken as one break.
        if (c == '\r' && i + 1 < utf8.size() && utf8[i + 1] == '\n') {
            out += "\\r\\n";
            ++i;
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\t') {
            out += "\\t";
        } else {
            out += c;
        }
    }
    return out;
}

void WriteTranscript(const TranscriptLine& line) {
    std::string buttons;
    for (const std::string& button : line.buttons) {
        if (!buttons.empty()) buttons += '|';
        buttons += StripAccessKey(button);
    }
    const std::string text = line.kind + '\t' + TranscriptField(line.caption) + '\t' +
                             TranscriptField(line.text) + '\t' + TranscriptField(buttons) + '\t' +
                             TranscriptField(line.answer) + '\n';
    const char* path = std::getenv("QZ_TRANSCRIPT");
    if (path && *path) {
        // Opened and closed for each line, so earlier lines are already handed over if the program
        // ends abruptly. Binary mode keeps the final LF from being translated.
        if (std::FILE* file = std::fopen(path, "ab")) {
            std::fwrite(text.data(), 1, text.size(), file);
            std::fclose(file);
            return;
        }
        std::fprintf(stderr, "transcript: cannot write to \"%s\"; writing to standard error\n", path);
    }
    // Reached when no path is set or the file cannot be opened, so the line is still reported.
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
}

}  // namespace qz
