// The Russian texts are written in UTF-8 in the sources and handed to the
// platform as 8-bit Windows-1251; this converts between the two.
#pragma once
#include <string>
#include <string_view>

namespace qz {

// UTF-8 to Windows-1251. Raises qz::Exception for malformed UTF-8 or a
// character that Windows-1251 cannot hold.
std::string Utf8ToWindows1251(std::u8string_view text);

// Windows-1251 to UTF-8, byte for byte as Windows maps them (the one byte
// the code page leaves undefined, 0x98, to U+0098).
std::u8string Windows1251ToUtf8(std::string_view text);

}  // namespace qz
