#include "platform/native/AnsiText.h"

#include "platform/Utf8.h"
#include "platform/native/MachineLocale.h"

namespace qz::native {

char32_t AnsiCharToUnicode(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x80 ? byte : ActiveCodePages().ansi->unicode[byte - 0x80];
}

char UnicodeToAnsi(char32_t c) {
    const int byte = UnicodeToByte(ActiveCodePages().ansi->unicode, c);
    return byte < 0 ? '?' : static_cast<char>(byte);
}

std::string AnsiToUtf8(const std::string& ansi) {
    std::string out;
    out.reserve(ansi.size());
    for (char c : ansi) AppendUtf8(out, AnsiCharToUnicode(c));
    return out;
}

std::string Utf8ToAnsi(const std::string& utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (size_t pos = 0; pos < utf8.size();) out += UnicodeToAnsi(DecodeUtf8(utf8, pos).value_or(0xFFFD));
    return out;
}

char AnsiUpper(char c) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x80) return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    return static_cast<char>(ActiveCodePages().ansi->upper[byte - 0x80]);
}

char AnsiLower(char c) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x80) return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    return static_cast<char>(ActiveCodePages().ansi->lower[byte - 0x80]);
}

}  // namespace qz::native
