// Tables of the 8-bit code pages the native backend knows: OEM 437 and 866,
// ANSI 1252 and 1251. Bytes below 0x80 are ASCII in all of them.
#pragma once
#include <cstdint>

namespace qz::native {

struct OemCodePage {
    int number;
    const char16_t* unicode;  // character of each byte 0x80..0xFF
};

struct AnsiCodePage {
    int number;
    const char16_t* unicode;  // character of each byte 0x80..0xFF
    const uint8_t* upper;     // upper case of each byte 0x80..0xFF
    const uint8_t* lower;     // lower case of each byte 0x80..0xFF
};

// nullptr for a code page without a table.
const OemCodePage* FindOemCodePage(int number);
const AnsiCodePage* FindAnsiCodePage(int number);
// OEM-to-ANSI byte conversion of the bytes 0x80..0xFF; nullptr for other pairs.
const uint8_t* FindOemToAnsiTable(int oem, int ansi);

}  // namespace qz::native
