#include "setup/Windows1251.h"

#include <array>
#include <cstdint>
#include <cstdio>

#include "platform/Exceptions.h"

namespace qz {
namespace {

// Unicode code points of the bytes 0x80 to 0xFF (0 where the code page has none).
constexpr std::array<char16_t, 128> kHighHalf = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x0000, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417,
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F,
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427,
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437,
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F,
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,};

char32_t DecodeNext(std::u8string_view text, size_t& i) {
    const auto lead = static_cast<uint8_t>(text[i++]);
    int extra = lead < 0x80 ? 0 : (lead & 0xE0) == 0xC0 ? 1 : (lead & 0xF0) == 0xE0 ? 2
                             : (lead & 0xF8) == 0xF0 ? 3 : -1;
    if (extra < 0) throw Exception("Malformed UTF-8 text");
    char32_t code = extra == 0 ? lead : lead & (0x3F >> extra);
    for (; extra > 0; --extra) {
        if (i >= text.size() || (static_cast<uint8_t>(text[i]) & 0xC0) != 0x80)
            throw Exception("Malformed UTF-8 text");
        code = (code << 6) | (static_cast<uint8_t>(text[i++]) & 0x3F);
    }
    return code;
}

void AppendUtf8(std::u8string& out, char32_t code) {
    if (code < 0x80) {
        out += static_cast<char8_t>(code);
    } else if (code < 0x800) {
        out += static_cast<char8_t>(0xC0 | (code >> 6));
        out += static_cast<char8_t>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char8_t>(0xE0 | (code >> 12));
        out += static_cast<char8_t>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char8_t>(0x80 | (code & 0x3F));
    }
}

}  // namespace

std::string Utf8ToWindows1251(std::u8string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const char32_t code = DecodeNext(text, i);
        if (code < 0x80) {
            out += static_cast<char>(code);
            continue;
        }
        size_t slot = 0;
        while (slot < kHighHalf.size() && kHighHalf[slot] != code) ++slot;
        if (slot == kHighHalf.size() || code == 0)
        {
            char name[16];
            std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(code));
            throw Exception(std::string("Character ") + name + " has no place in Windows-1251");
        }
        out += static_cast<char>(0x80 + slot);
    }
    return out;
}

std::u8string Windows1251ToUtf8(std::string_view text) {
    std::u8string out;
    out.reserve(text.size() * 2);
    for (const char c : text) {
        const auto byte = static_cast<uint8_t>(c);
        if (byte < 0x80) {
            out += static_cast<char8_t>(byte);
        } else {
            const char16_t code = kHighHalf[byte - 0x80];
            AppendUtf8(out, code == 0 ? 0xFFFD : code);
        }
    }
    return out;
}

}  // namespace qz
