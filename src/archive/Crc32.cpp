// CRC-32: the tables, the folding paths and the choice among them.
#include "archive/Crc32.h"

#include <atomic>
#include <bit>
#include <cstring>

#if defined(__x86_64__) && defined(__GNUC__)
#define QZ_CRC_CLMUL 1
#include <immintrin.h>
#else
#define QZ_CRC_CLMUL 0
#endif
// The 512-bit way is left out of Windows builds: MinGW's GCC does not align
// the stack for spilled 512-bit registers.
#if QZ_CRC_CLMUL && !defined(_WIN32)
#define QZ_CRC_WIDE 1
#else
#define QZ_CRC_WIDE 0
#endif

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

// Little-endian 64-bit load, independent of the host's byte order.
inline uint64_t Load64(const uint8_t* p) {
    uint64_t v;
    std::memcpy(&v, p, 8);
    if constexpr (std::endian::native == std::endian::big) v = __builtin_bswap64(v);
    return v;
}

}  // namespace

constinit const TCrcTables CrcTables = MakeTables();

#if QZ_CRC_CLMUL
namespace {

// Carry-less multiplication folding (the method of Intel's white paper "Fast
// CRC Computation for Generic Polynomials Using PCLMULQDQ"), for the
// reflected polynomial. The constants are powers of x modulo the polynomial:
// x^(4*128+32) and x^(4*128-32) to fold 512 bits ahead, x^(128+32) and
// x^(128-32) to fold 128 bits, x^64 for the last 64 bits, and the Barrett
// pair (floor(x^64 / P) and P itself).
#define QZ_CLMUL_TARGET __attribute__((target("pclmul,sse4.1")))

QZ_CLMUL_TARGET inline __m128i Load128(const uint8_t* p) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

// x times its two halves' constants k, plus next.
QZ_CLMUL_TARGET inline __m128i Fold(__m128i x, __m128i k, __m128i next) {
    return _mm_xor_si128(_mm_xor_si128(_mm_clmulepi64_si128(x, k, 0x00), _mm_clmulepi64_si128(x, k, 0x11)), next);
}

// Folds the four 128-bit lanes x0..x3 of the last 64 bytes into one, then
// the remaining whole 16-byte pieces, and reduces to the 32-bit register;
// fewer than 16 bytes left go byte-wise.
QZ_CLMUL_TARGET uint32_t FinishFolding(__m128i x0, __m128i x1, __m128i x2, __m128i x3, const uint8_t* data,
                                       size_t count) {
    const __m128i fold1 = _mm_set_epi64x(0x0ccaa009e, 0x1751997d0);
    const __m128i fold64 = _mm_set_epi64x(0, 0x163cd6124);
    const __m128i barrett = _mm_set_epi64x(0x1F7011641, 0x1DB710641);
    const __m128i low32 = _mm_set_epi32(0, 0, 0, -1);
    x0 = Fold(x0, fold1, x1);
    x0 = Fold(x0, fold1, x2);
    x0 = Fold(x0, fold1, x3);
    for (; count >= 16; data += 16, count -= 16) x0 = Fold(x0, fold1, Load128(data));

    // 128 bits to 64, then Barrett reduction to 32.
    x0 = _mm_xor_si128(_mm_clmulepi64_si128(x0, fold1, 0x10), _mm_srli_si128(x0, 8));
    x0 = _mm_xor_si128(_mm_srli_si128(x0, 4), _mm_clmulepi64_si128(_mm_and_si128(x0, low32), fold64, 0x00));
    __m128i t = _mm_clmulepi64_si128(_mm_and_si128(x0, low32), barrett, 0x10);
    t = _mm_clmulepi64_si128(_mm_and_si128(t, low32), barrett, 0x00);
    const auto crc = static_cast<uint32_t>(_mm_extract_epi32(_mm_xor_si128(x0, t), 1));
    return count ? Crc32Sliced(crc, data, count) : crc;
}

// At least 64 bytes, 64 per step in four 128-bit lanes.
QZ_CLMUL_TARGET uint32_t Crc32Folded(uint32_t crc, const uint8_t* data, size_t count) {
    const __m128i fold4 = _mm_set_epi64x(0x1c6e41596, 0x154442bd4);
    __m128i x0 = _mm_xor_si128(Load128(data), _mm_cvtsi32_si128(static_cast<int>(crc)));
    __m128i x1 = Load128(data + 16), x2 = Load128(data + 32), x3 = Load128(data + 48);
    data += 64;
    count -= 64;
    for (; count >= 64; data += 64, count -= 64) {
        x0 = Fold(x0, fold4, Load128(data));
        x1 = Fold(x1, fold4, Load128(data + 16));
        x2 = Fold(x2, fold4, Load128(data + 32));
        x3 = Fold(x3, fold4, Load128(data + 48));
    }
    return FinishFolding(x0, x1, x2, x3, data, count);
}

bool HasClmul() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("sse4.1");
}

#if QZ_CRC_WIDE
// The same folding on 512-bit registers (VPCLMULQDQ): four registers of four
// lanes each take 256 bytes per step, folded 2048 bits ahead by
// x^(2048+32) and x^(2048-32); the four then fold into one 512 bits apart.
#define QZ_WIDE_TARGET __attribute__((target("avx512f,vpclmulqdq,pclmul,sse4.1")))

QZ_WIDE_TARGET inline __m512i Load512(const uint8_t* p) { return _mm512_loadu_si512(p); }

QZ_WIDE_TARGET inline __m512i FoldWide(__m512i x, __m512i k, __m512i next) {
    return _mm512_ternarylogic_epi64(_mm512_clmulepi64_epi128(x, k, 0x00), _mm512_clmulepi64_epi128(x, k, 0x11),
                                     next, 0x96);  // three-way exclusive or
}

// At least 256 bytes.
QZ_WIDE_TARGET uint32_t Crc32FoldedWide(uint32_t crc, const uint8_t* data, size_t count) {
    const __m512i fold16 = _mm512_set_epi64(0x1322d1430, 0x11542778a, 0x1322d1430, 0x11542778a, 0x1322d1430,
                                            0x11542778a, 0x1322d1430, 0x11542778a);
    const __m512i fold4 = _mm512_set_epi64(0x1c6e41596, 0x154442bd4, 0x1c6e41596, 0x154442bd4, 0x1c6e41596,
                                           0x154442bd4, 0x1c6e41596, 0x154442bd4);
    __m512i z0 = _mm512_xor_si512(Load512(data), _mm512_zextsi128_si512(_mm_cvtsi32_si128(static_cast<int>(crc))));
    __m512i z1 = Load512(data + 64), z2 = Load512(data + 128), z3 = Load512(data + 192);
    data += 256;
    count -= 256;
    for (; count >= 256; data += 256, count -= 256) {
        z0 = FoldWide(z0, fold16, Load512(data));
        z1 = FoldWide(z1, fold16, Load512(data + 64));
        z2 = FoldWide(z2, fold16, Load512(data + 128));
        z3 = FoldWide(z3, fold16, Load512(data + 192));
    }
    z0 = FoldWide(z0, fold4, z1);
    z0 = FoldWide(z0, fold4, z2);
    z0 = FoldWide(z0, fold4, z3);
    for (; count >= 64; data += 64, count -= 64) z0 = FoldWide(z0, fold4, Load512(data));
    alignas(64) uint8_t lanes[64];
    _mm512_store_si512(lanes, z0);
    return FinishFolding(Load128(lanes), Load128(lanes + 16), Load128(lanes + 32), Load128(lanes + 48), data, count);
}

bool HasWideClmul() {
    __builtin_cpu_init();
    return HasClmul() && __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("vpclmulqdq");
}
#endif

}  // namespace
#endif

namespace {

// The widest path the processor runs.
TCrc32Path BestPath() {
#if QZ_CRC_WIDE
    if (HasWideClmul()) return TCrc32Path::WideClmul;
#endif
#if QZ_CRC_CLMUL
    if (HasClmul()) return TCrc32Path::Clmul;
#endif
    return TCrc32Path::Sliced;
}

// The path taken: the best one unless a test or benchmark forced another.
std::atomic<TCrc32Path>& ChosenPath() {
    static std::atomic<TCrc32Path> path{BestPath()};
    return path;
}

}  // namespace

bool Crc32PathAvailable(TCrc32Path path) {
    switch (path) {
        case TCrc32Path::Automatic:
        case TCrc32Path::Sliced: return true;
#if QZ_CRC_CLMUL
        case TCrc32Path::Clmul: return HasClmul();
#endif
#if QZ_CRC_WIDE
        case TCrc32Path::WideClmul: return HasWideClmul();
#endif
        default: return false;
    }
}

bool ForceCrc32Path(TCrc32Path path) {
    if (!Crc32PathAvailable(path)) return false;
    ChosenPath().store(path == TCrc32Path::Automatic ? BestPath() : path, std::memory_order_relaxed);
    return true;
}

TCrc32Path ActiveCrc32Path() { return ChosenPath().load(std::memory_order_relaxed); }

const char* Crc32PathName(TCrc32Path path) {
    switch (path) {
        case TCrc32Path::Automatic: return "automatic";
        case TCrc32Path::Sliced: return "sliced";
        case TCrc32Path::Clmul: return "clmul";
        case TCrc32Path::WideClmul: return "wide-clmul";
    }
    return "unknown";
}

uint32_t Crc32Update(uint32_t crc, const uint8_t* data, size_t count) {
    switch (ActiveCrc32Path()) {
#if QZ_CRC_WIDE
        case TCrc32Path::WideClmul:
            if (count >= 256) return Crc32FoldedWide(crc, data, count);
            [[fallthrough]];
#endif
#if QZ_CRC_CLMUL
        case TCrc32Path::Clmul:
            if (count >= 64) return Crc32Folded(crc, data, count);
            break;
#endif
        default: break;
    }
    return Crc32Sliced(crc, data, count);
}

uint32_t Crc32Sliced(uint32_t crc, const uint8_t* data, size_t count) {
    const auto& t = CrcTables;
    // Sixteen bytes per step: each byte's contribution is looked up in the
    // table for its distance from the end of the step, so the sixteen lookups
    // are independent of each other.
    while (count >= 16) {
        const uint64_t a = Load64(data) ^ crc;
        const uint64_t b = Load64(data + 8);
        crc = t[15][a & 0xFF] ^ t[14][(a >> 8) & 0xFF] ^ t[13][(a >> 16) & 0xFF] ^ t[12][(a >> 24) & 0xFF] ^
              t[11][(a >> 32) & 0xFF] ^ t[10][(a >> 40) & 0xFF] ^ t[9][(a >> 48) & 0xFF] ^ t[8][a >> 56] ^
              t[7][b & 0xFF] ^ t[6][(b >> 8) & 0xFF] ^ t[5][(b >> 16) & 0xFF] ^ t[4][(b >> 24) & 0xFF] ^
              t[3][(b >> 32) & 0xFF] ^ t[2][(b >> 40) & 0xFF] ^ t[1][(b >> 48) & 0xFF] ^ t[0][b >> 56];
        data += 16;
        count -= 16;
    }
    while (count-- > 0) crc = Crc32Byte(crc, *data++);
    return crc;
}

}  // namespace qz
