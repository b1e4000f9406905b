// Conversions of 8-bit ANSI texts of the native backend: to and from UTF-8
// (names on disk, output) and letter case, all in the active ANSI code page.
#pragma once
#include <string>

#include "platform/services/CodePageTables.h"

namespace qz::native {

std::string AnsiToUtf8(const std::string& ansi);
// Characters the ANSI code page lacks, and bytes that are not UTF-8, become '?'.
std::string Utf8ToAnsi(const std::string& utf8);

char AnsiUpper(char c);
char AnsiLower(char c);
// Each byte upper-cased and taken as its Unicode character: texts equal
// without regard to case have equal keys, and keys order as the texts compare.
std::u32string AnsiCaseKey(const std::string& ansi);
// Each byte upper-cased in page: for texts whose bytes the code page defines,
// equal exactly when their case keys are, and kept without an allocation when
// short, as a key of many names held at once.
std::string AnsiUpperText(const AnsiCodePage& page, const std::string& ansi);
// The Unicode character of one ANSI byte, and the ANSI byte of a character
// ('?' when the code page lacks it).
char32_t AnsiCharToUnicode(char c);
char UnicodeToAnsi(char32_t c);

}  // namespace qz::native
