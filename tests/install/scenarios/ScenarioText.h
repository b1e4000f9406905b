// Texts of the scenarios: a UTF-8 literal in Windows-1251 as the transcript
// writes it (each CR LF as the four characters \r\n).
#pragma once
#include <string>

#include "TestText.h"

namespace qz::test {

// The transcript's form of a UTF-8 text, in ANSI: each CR LF written as \r\n.
inline std::string Transcribed(const std::string& utf8Text) {
    const std::string utf8 = Ansi(utf8Text);
    std::string out;
    for (size_t i = 0; i < utf8.size(); ++i) {
        if (utf8.compare(i, 2, "\r\n") == 0) {
            out += "\\r\\n";
            ++i;
        } else {
            out += utf8[i];
        }
    }
    return out;
}

}  // namespace qz::test
