#include "Crc32.h"

#include <cstring>

namespace qz {
namespace {

constexpr TCrcTables MakeTables() {
    TCrcTables t{};
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t c = i;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? (c >> 1) ^ 0xEDB88320u : c >> 1;
        t[0][i] = c;
    }
    for (size_t k = 1; k < t.size(); ++k)
        for (uint32_t i = 0; i < 256; ++i) t[k][i] = (t[k - 1][i] >> 8) ^ t[0][t[k - 1][i] & 0xFF];
    return t;
}

// Little-endian 32-bit load, independent of the host's byte order.
inline uint32_t Load32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

}  // namespace

constinit const TCrcTables CrcTables = MakeTables();

uint32_t Crc32Update(uint32_t crc, const uint8_t* data, size_t count) {
    const auto& t = CrcTables;
    // Sixteen bytes per step: each byte's contribution is looked up in the
    // table for its distance from the end of the step, so the sixteen lookups
    // are independent of each other.
    while (count >= 16) {
        const uint32_t a = Load32(data) ^ crc;
        const uint32_t b = Load32(data + 4);
        const uint32_t c = Load32(data + 8);
        const uint32_t d = Load32(data + 12);
        crc = t[15][a & 0xFF] ^ t[14][(a >> 8) & 0xFF] ^ t[13][(a >> 16) & 0xFF] ^ t[12][a >> 24] ^
              t[11][b & 0xFF] ^ t[10][(b >> 8) & 0xFF] ^ t[9][(b >> 16) & 0xFF] ^ t[8][b >> 24] ^
              t[7][c & 0xFF] ^ t[6][(c >> 8) & 0xFF] ^ t[5][(c >> 16) & 0xFF] ^ t[4][c >> 24] ^
              t[3][d & 0xFF] ^ t[2][(d >> 8) & 0xFF] ^ t[1][(d >> 16) & 0xFF] ^ t[0][d >> 24];
        data += 16;
        count -= 16;
    }
    while (count-- > 0) crc = Crc32Byte(crc, *data++);
    return crc;
}

}  // namespace qz
