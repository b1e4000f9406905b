#include "platform/native/AnsiText.h"

#include "platform/native/MachineLocale.h"

namespace qz::native {
namespace {

void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Decodes one UTF-8 character at text[pos], advancing pos; a malformed
// sequence yields one replacement character for its first byte.
char32_t DecodeUtf8(const std::string& text, size_t& pos) {
    const auto lead = static_cast<unsigned char>(text[pos]);
    int length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    if (length == 0 || pos + length > text.size()) {
        ++pos;
        return 0xFFFD;
    }
    char32_t c = length == 1 ? lead : lead & (0x7F >> length);
    for (int i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[pos + i]);
        if ((next & 0xC0) != 0x80) {
            ++pos;
            return 0xFFFD;
        }
        c = (c << 6) | (next & 0x3F);
    }
    pos += length;
    return c;
}

}  // namespace

char32_t AnsiCharToUnicode(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x80 ? byte : ActiveCodePages().ansi->unicode[byte - 0x80];
}

char UnicodeToAnsi(char32_t c) {
    if (c < 0x80) return static_cast<char>(c);
    const char16_t* table = ActiveCodePages().ansi->unicode;
    for (int i = 0; i < 128; ++i) {
        if (table[i] == c) return static_cast<char>(0x80 + i);
    }
    return '?';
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
    for (size_t pos = 0; pos < utf8.size();) out += UnicodeToAnsi(DecodeUtf8(utf8, pos));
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
