// CRC-32 of the ZIP format (reflected polynomial 0xEDB88320), computed by
// carry-less multiplication folding where available, else slicing-by-16.
// The register is neither preset nor complemented here: callers start from
// 0xFFFFFFFF and complement the result, as the archive reader does.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

namespace qz {

using TCrcTables = std::array<std::array<uint32_t, 256>, 16>;

// Table k gives the CRC of a byte followed by k zero bytes; table 0 is the
// classic byte table.
extern const TCrcTables CrcTables;

// One table step: the register after one more byte.
inline uint32_t Crc32Byte(uint32_t crc, uint8_t b) {
    return (crc >> 8) ^ CrcTables[0][(crc ^ b) & 0xFF];
}

// The register after count more bytes: by carry-less multiplication where the
// processor has it (x86-64 with PCLMULQDQ; 512 bits at a time with AVX-512
// and VPCLMULQDQ outside Windows), else by Crc32Sliced.
uint32_t Crc32Update(uint32_t crc, const uint8_t* data, size_t count);

// The portable way: slicing-by-16.
uint32_t Crc32Sliced(uint32_t crc, const uint8_t* data, size_t count);

}  // namespace qz
