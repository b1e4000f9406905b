#include "platform/services/native/AnsiText.h"

#include <algorithm>

#include "platform/services/Utf8.h"
#include "platform/services/native/MachineLocale.h"

namespace qz::native {

namespace {

const char16_t* ActiveAnsiTable() { return ActiveCodePages().ansi->unicode; }

char32_t CharToUnicode(const char16_t* table, char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x80 ? byte : table[byte - 0x80];
}

char UpperIn(const AnsiCodePage& page, char c) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x80) return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    return static_cast<char>(page.upper[byte - 0x80]);
}

char UnicodeToChar(const char16_t* table, char32_t c) {
    const int byte = UnicodeToByte(table, c);
    return byte < 0 ? '?' : static_cast<char>(byte);
}

// Text in 7-bit ASCII reads the same in every code page and in UTF-8.
bool IsAscii(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

}  // namespace

char32_t AnsiCharToUnicode(char c) { return CharToUnicode(ActiveAnsiTable(), c); }

char UnicodeToAnsi(char32_t c) { return UnicodeToChar(ActiveAnsiTable(), c); }

// The whole-text conversions look the code page up once, and not at all for
// ASCII text: finding it reads the environment, too slow for every character
// of every path.
std::string AnsiToUtf8(const std::string& ansi) {
    if (IsAscii(ansi)) return ansi;
    const char16_t* table = ActiveAnsiTable();
    std::string out;
    out.reserve(ansi.size());
    for (const char c : ansi) AppendUtf8(out, CharToUnicode(table, c));
    return out;
}

std::string Utf8ToAnsi(const std::string& utf8) {
    if (IsAscii(utf8)) return utf8;
    const char16_t* table = ActiveAnsiTable();
    std::string out;
    out.reserve(utf8.size());
    for (size_t pos = 0; pos < utf8.size();) out += UnicodeToChar(table, DecodeUtf8(utf8, pos).value_or(0xFFFD));
    return out;
}

char AnsiUpper(char c) { return UpperIn(*ActiveCodePages().ansi, c); }

std::u32string AnsiCaseKey(const std::string& ansi) {
    const AnsiCodePage& page = *ActiveCodePages().ansi;
    std::u32string key;
    key.reserve(ansi.size());
    for (const char c : AnsiUpperText(page, ansi)) key += CharToUnicode(page.unicode, c);
    return key;
}

std::string AnsiUpperText(const AnsiCodePage& page, const std::string& ansi) {
    std::string upper(ansi);
    for (char& c : upper) c = UpperIn(page, c);
    return upper;
}

char AnsiLower(char c) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x80) return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    return static_cast<char>(ActiveCodePages().ansi->lower[byte - 0x80]);
}

}  // namespace qz::native
