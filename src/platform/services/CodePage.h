// The machine's 8-bit code pages: OEM (437 or 866) and ANSI (1252 or 1251).
// Texts above the platform layer are 8-bit ANSI strings.
#pragma once
#include <string>

namespace qz {

// Converts an OEM-encoded text to the ANSI code page in place (OemToCharA).
void OemToAnsi(std::string& text);

// Compares two ANSI texts as CompareStringA with NORM_IGNORECASE does in the
// user's default locale: negative, zero or positive.
int CompareTextIgnoreCase(const std::string& a, const std::string& b);
inline bool SameTextIgnoreCase(const std::string& a, const std::string& b) {
    return CompareTextIgnoreCase(a, b) == 0;
}

// Upper- and lower-case versions of an ANSI text in the ANSI code page.
std::string AnsiUpperCase(const std::string& text);
std::string AnsiLowerCase(const std::string& text);

// ANSI (the system code page: 1251 on a Russian system, else 1252) to UTF-8
// and back, for transcripts, scripts and the console. Characters the code
// page lacks become "?".
std::string AnsiToUtf8(const std::string& ansi);
std::string Utf8ToAnsi(const std::string& utf8);

}  // namespace qz
