#include "setup/Windows1251.h"

#include <cstdio>

#include "platform/services/CodePageTables.h"
#include "platform/services/Exceptions.h"
#include "platform/services/Utf8.h"

namespace qz {
namespace {

const char16_t* HighHalf() { return FindAnsiCodePage(1251)->unicode; }

std::string_view Bytes(std::u8string_view text) {
    return {reinterpret_cast<const char*>(text.data()), text.size()};
}

std::u8string Utf8Text(const std::string& bytes) { return {bytes.begin(), bytes.end()}; }

}  // namespace

std::string Utf8ToWindows1251(std::u8string_view text) {
    const std::string_view utf8 = Bytes(text);
    std::string out;
    out.reserve(utf8.size());
    for (size_t pos = 0; pos < utf8.size();) {
        const std::optional<char32_t> code = DecodeUtf8(utf8, pos);
        if (!code) throw Exception("Malformed UTF-8 text");
        const int byte = UnicodeToByte(HighHalf(), *code);
        if (byte < 0) {
            char name[16];
            std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(*code));
            throw Exception(std::string("Character ") + name + " has no place in Windows-1251");
        }
        out += static_cast<char>(byte);
    }
    return out;
}

std::u8string Windows1251ToUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size() * 2);
    for (const char c : text) {
        const auto byte = static_cast<uint8_t>(c);
        const char32_t code = byte < 0x80 ? byte : HighHalf()[byte - 0x80];
        AppendUtf8(out, code);
    }
    return Utf8Text(out);
}

}  // namespace qz
