// Lookup tables for canonical prefix codes (deflate's and implode's trees).
// A table is indexed by the next input bits, least significant bit first; a
// code longer than the first-level width continues in a sub-table that the
// first-level entry links to. Every entry is four bytes, read in one load.
#pragma once
#include <bit>
#include <cstdint>
#include <cstring>
#include <vector>

namespace qz {

struct TDecodeEntry {
    // Input bits consumed at this level: the code's, and for a base also its
    // Op extra bits, so that one shift passes both.
    uint8_t Bits;
    // 0-13: a length or distance base followed by Op extra bits; 15: end of
    // block; 16: a literal; 17-31: a link to a sub-table of Op - 16 index
    // bits; 99: an invalid code.
    uint8_t Op;
    uint16_t Value;  // literal, base, or the sub-table's first entry for a link
};

static_assert(sizeof(TDecodeEntry) == 4);

enum : uint8_t { OpEndOfBlock = 15, OpLiteral = 16, OpInvalid = 99 };

// Entry i of table as one number, Bits | Op << 8 | Value << 16: a single load,
// so that a hot loop keeps an entry in one register.
inline uint32_t PackedEntry(const TDecodeEntry* table, uint64_t i) {
    if constexpr (std::endian::native == std::endian::little) {
        uint32_t packed;
        std::memcpy(&packed, table + i, sizeof packed);
        return packed;
    }
    const TDecodeEntry& e = table[i];
    return e.Bits | uint32_t{e.Op} << 8 | uint32_t{e.Value} << 16;
}

// One code's tables: the first level (Width index bits) followed by its
// sub-tables. Building reuses the storage of an earlier build.
struct TDecodeTable {
    std::vector<TDecodeEntry> Entries;
    int Width = 0;
};

// What building a table found of the code lengths. Complete also stands for a
// single length-1 code and for no codes at all (then the table is one invalid
// entry of width 0). An incomplete code still gets a usable table whose unused
// slots are invalid entries; an over-subscribed one gets none.
enum class TBuildResult : uint8_t { Complete, Incomplete, OverSubscribed, OutOfMemory };

// Builds the table of n code lengths (0 = unused, at most 16). Symbols below s
// are simple (Op 16, or 15 for symbol 256, Value the symbol); symbol k >= s
// takes Op extras[k - s] and Value bases[k - s]. width is the requested
// first-level width, narrowed to the shortest and longest length present.
TBuildResult BuildDecodeTable(const uint8_t* lengths, int n, int s, const uint16_t* bases, const uint8_t* extras,
                     int width, TDecodeTable& table);

// Releases the table's storage.
void FreeDecodeTable(TDecodeTable& table);

}  // namespace qz
