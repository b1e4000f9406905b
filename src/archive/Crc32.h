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

// The ways Crc32Update computes. Each also uses the narrower ones for what is
// too short for it (below 256 bytes for the 512-bit folding, below 64 for the
// 128-bit one, and the last bytes).
enum class TCrc32Path : uint8_t {
    Automatic,  // the widest one the processor runs (the default)
    Sliced,     // slicing-by-16
    Clmul,      // carry-less multiplication folding on 128-bit registers
    WideClmul,  // the same on 512-bit registers (AVX-512 with VPCLMULQDQ)
};

// Whether this build and processor can run path (Automatic and Sliced always).
bool Crc32PathAvailable(TCrc32Path path);
// Makes Crc32Update take path from now on, for the whole process: for tests
// and benchmarks that measure every path the machine has. False, changing
// nothing, when the path is not available.
bool ForceCrc32Path(TCrc32Path path);
// The path Crc32Update takes now (never Automatic).
TCrc32Path ActiveCrc32Path();
// "automatic", "sliced", "clmul", "wide-clmul".
const char* Crc32PathName(TCrc32Path path);

}  // namespace qz
