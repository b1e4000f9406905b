// Tables of the 8-bit code pages the program knows without asking the system:
// OEM 437 and 866, ANSI 1252 and 1251. Bytes below 0x80 are ASCII in all of
// them. The native backend works with them; the Russian texts are converted
// to 1251 with them on every backend.
#pragma once
#include <cstdint>

namespace qz {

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

// The byte 0x80..0xFF whose character in table (128 entries) is c; -1 when the
// code page has none. Bytes below 0x80 are c itself.
int UnicodeToByte(const char16_t* table, char32_t c);

}  // namespace qz
