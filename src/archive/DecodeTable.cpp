// The table builder of the canonical prefix codes of deflate and implode.
#include "archive/DecodeTable.h"

#include <algorithm>
#include <new>

namespace qz {
namespace {

constexpr int MaxCodeBits = 16;
constexpr int MaxRootBits = 11;
constexpr int MaxSymbols = 320;

// The low length bits of code in reverse order (length <= 16), by swapping
// ever smaller halves of a 16-bit number.
uint32_t Reverse(uint32_t code, int length) {
    uint32_t r = code & 0xFFFF;
    r = ((r & 0x00FF) << 8) | (r >> 8);
    r = ((r & 0x0F0F) << 4) | ((r >> 4) & 0x0F0F);
    r = ((r & 0x3333) << 2) | ((r >> 2) & 0x3333);
    r = ((r & 0x5555) << 1) | ((r >> 1) & 0x5555);
    return r >> (16 - length);
}

TDecodeEntry EntryFor(int symbol, int s, const uint16_t* bases, const uint8_t* extras, int bits) {
    if (symbol < s)
        return {static_cast<uint8_t>(bits), symbol < 256 ? OpLiteral : OpEndOfBlock,
                static_cast<uint16_t>(symbol)};
    const uint8_t op = extras[symbol - s];
    // An extra-bit count is consumed with the code; an invalid code's Op is none.
    const int consumed = op < OpEndOfBlock ? bits + op : bits;
    return {static_cast<uint8_t>(consumed), op, bases[symbol - s]};
}

// Writes entry at every index of a table of tableBits whose low codeBits bits
// are code.
void Replicate(TDecodeEntry* table, int tableBits, uint32_t code, int codeBits, TDecodeEntry entry) {
    for (uint32_t i = code; i < (1u << tableBits); i += 1u << codeBits) table[i] = entry;
}

}  // namespace

TBuildResult BuildDecodeTable(const uint8_t* lengths, int n, int s, const uint16_t* bases, const uint8_t* extras,
                              int width, TDecodeTable& table) {
    int count[MaxCodeBits + 1] = {};
    for (int i = 0; i < n; ++i) ++count[std::min<int>(lengths[i], MaxCodeBits)];
    count[0] = 0;
    int shortest = 0, longest = 0;
    for (int len = 1; len <= MaxCodeBits; ++len)
        if (count[len]) {
            if (!shortest) shortest = len;
            longest = len;
        }
    try {
        if (longest == 0) {
            table.Entries.assign(1, TDecodeEntry{0, OpInvalid, 0});
            table.Width = 0;
            return TBuildResult::Complete;
        }
        width = std::clamp(width, shortest, longest);
        if (n > MaxSymbols) return TBuildResult::OverSubscribed;
        if (width > MaxRootBits) {
            // Every code is longer than the widest first level built here; so
            // few codes (n <= 320) that long cannot fill the code space.
            table.Entries.assign(1, TDecodeEntry{0, OpInvalid, 0});
            table.Width = 0;
            return TBuildResult::Incomplete;
        }

        int32_t left = 1;  // unused code space, in units of the current length
        for (int len = 1; len <= MaxCodeBits; ++len) {
            left = left * 2 - count[len];
            if (left < 0) return TBuildResult::OverSubscribed;
        }

        // Canonical codes, bit-reversed because they arrive least significant
        // bit first.
        uint32_t next[MaxCodeBits + 2] = {};
        for (int len = 1; len <= MaxCodeBits; ++len) next[len + 1] = (next[len] + count[len]) << 1;
        uint32_t reversed[MaxSymbols];
        const uint32_t rootMask = (1u << width) - 1;
        uint8_t subBits[1u << MaxRootBits] = {};  // per first-level index: index bits of its sub-table
        uint32_t subStart[1u << MaxRootBits];  // set where subBits is
        uint16_t linked[1u << MaxRootBits];    // the first-level indexes that have a sub-table
        int linkCount = 0;
        for (int i = 0; i < n; ++i) {
            const int len = lengths[i];
            if (!len) continue;
            reversed[i] = Reverse(next[len]++, len);
            if (len > width) {
                const uint32_t p = reversed[i] & rootMask;
                if (!subBits[p]) linked[linkCount++] = static_cast<uint16_t>(p);
                subBits[p] = static_cast<uint8_t>(std::max(int(subBits[p]), len - width));
            }
        }

        size_t size = size_t{1} << width;
        for (int k = 0; k < linkCount; ++k) {
            subStart[linked[k]] = static_cast<uint32_t>(size);
            size += size_t{1} << subBits[linked[k]];
        }
        // A complete code covers every slot, so only an incomplete one needs
        // its unused slots marked invalid first (this saves rewriting the
        // whole table for each block of a deflate stream).
        if (left > 0)
            table.Entries.assign(size, TDecodeEntry{0, OpInvalid, 0});
        else
            table.Entries.resize(size);
        table.Width = width;
        TDecodeEntry* root = table.Entries.data();
        for (int k = 0; k < linkCount; ++k) {
            const uint32_t p = linked[k];
            root[p] = {static_cast<uint8_t>(width), static_cast<uint8_t>(16 + subBits[p]),
                       static_cast<uint16_t>(subStart[p])};
        }
        for (int i = 0; i < n; ++i) {
            const int len = lengths[i];
            if (!len) continue;
            if (len <= width) {
                Replicate(root, width, reversed[i], len, EntryFor(i, s, bases, extras, len));
            } else {
                const uint32_t p = reversed[i] & rootMask;
                Replicate(root + subStart[p], subBits[p], reversed[i] >> width, len - width,
                          EntryFor(i, s, bases, extras, len - width));
            }
        }
        return (left > 0 && longest != 1) ? TBuildResult::Incomplete : TBuildResult::Complete;
    } catch (const std::bad_alloc&) {
        FreeDecodeTable(table);
        return TBuildResult::OutOfMemory;
    }
}

void FreeDecodeTable(TDecodeTable& table) {
    std::vector<TDecodeEntry>().swap(table.Entries);
    table.Width = 0;
}

}  // namespace qz
