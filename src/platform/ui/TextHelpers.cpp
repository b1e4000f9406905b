/*
 * Compares names and texts from a script with what the program shows, by bringing both sides to
 * one plain form first. Captions lose their access marks, trailing dots and ASCII letter case;
 * longer texts get uniform line breaks.
 */
#include "platform/ui/TextHelpers.h"
#include "platform/services/AsciiText.h"

#include <cctype>

namespace qz {
namespace {

// Line breaks as one LF each, so that every way of writing them compares equal.
std::string NormalizeBreaks(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // Matches the four written characters, not real control characters; the loop's own ++i
        // skips the fourth.
        if (text.compare(i, 4, "\\r\\n") == 0) {
            out += '\n';
            i += 3;
        } else if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            out += '\n';
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

// "Browse..." is named "Browse" too.
std::string WithoutEllipsis(std::string text) {
    while (text.size() > 3 && text.compare(text.size() - 3, 3, "...") == 0) text.resize(text.size() - 3);
    return text;
}

}  // namespace

std::string StripAccessKey(const std::string& caption) {
    std::string out;
    for (size_t i = 0; i < caption.size(); ++i) {
        if (caption[i] != '&') {
            out += caption[i];
        } else if (i + 1 < caption.size() && caption[i + 1] == '&') {
            out += '&';  // "&&" is a literal ampersand
            ++i;
        }
    }
    return out;
}

bool NamesControl(const std::string& scriptName, const std::string& ansiCaption,
                  const std::string& controlName) {
    // "browse" and "&Browse..." both come down to "browse". The control name is tried first, and
    // an empty one is skipped so that it cannot match an empty script name.
    const std::string wanted = WithoutEllipsis(LowerAscii(StripAccessKey(scriptName)));
    if (!controlName.empty() && wanted == LowerAscii(controlName)) return true;
    return wanted == WithoutEllipsis(LowerAscii(AnsiToUtf8(StripAccessKey(ansiCaption))));
}

bool TextBeginsWith(const std::string& text, const std::string& prefix) {
    const std::string t = NormalizeBreaks(text);
    const std::string p = NormalizeBreaks(prefix);
    // A text shorter than the prefix compares unequal, and an empty prefix matches every text.
    return t.compare(0, p.size(), p) == 0;
}

}  // namespace qz
