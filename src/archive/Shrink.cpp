// Shrink (method 1): LZW with codes of 9 to 13 bits and partial clearing, as
// the ZIP application note describes it. Its tables lie over the work area.
#include <cstring>
#include <new>

#include "archive/ExtractState.h"

namespace qz {
namespace {

constexpr unsigned Control = 256;
constexpr unsigned FirstFree = 257;
constexpr unsigned CodeLimit = 8192;  // codes from here up are never assigned
constexpr uint16_t Free = 0xFFFF;
constexpr uint16_t Mark = 0x8000;
constexpr unsigned MaxWidth = 13;

constexpr TDecodeResult RanDry = Truncated("the shrunk data ends before the member's size is reached");
constexpr TDecodeResult TooWide = DataError("a shrunk code grows wider than 13 bits");
constexpr TDecodeResult BeyondTable = DataError("a shrunk code lies beyond the code table");
constexpr TDecodeResult TooLong = DataError("a shrunk string is longer than the table allows");

}  // namespace

void TExtractState::FillBitHold() {
    // Tops the buffer up to at least 57 bits, so that one fill serves several
    // codes.
    InputDry = true;
    uint8_t b;
    while (BitCount <= 56 && NextByte(b)) {
        BitHold |= uint64_t{b} << BitCount;
        BitCount = static_cast<uint16_t>(BitCount + 8);
        InputDry = false;
    }
}

bool TExtractState::TakeBits(unsigned n, uint32_t& value) {
    if (BitCount < n) {
        FillBitHold();
        if (BitCount < n) {
            InputDry = true;
            return false;
        }
    }
    value = static_cast<uint32_t>(BitHold & ((uint64_t{1} << n) - 1));
    BitHold >>= n;
    BitCount = static_cast<uint16_t>(BitCount - n);
    return true;
}

void TExtractState::ClearLeafCodes(uint16_t* prefix, unsigned& nextFree) {
    // Mark the codes in use, unmark every code that another names as its
    // prefix, and free those still marked (the leaves).
    for (unsigned c = FirstFree; c < nextFree; ++c)
        if (prefix[c] != Free) prefix[c] |= Mark;
    for (unsigned c = FirstFree; c < nextFree; ++c) {
        if (prefix[c] == Free) continue;
        const unsigned p = prefix[c] & ~Mark;
        if (p >= FirstFree && p <= CodeLimit && prefix[p] != Free) prefix[p] &= static_cast<uint16_t>(~Mark);
    }
    for (unsigned c = FirstFree; c < nextFree; ++c)
        if (prefix[c] != Free && (prefix[c] & Mark)) prefix[c] = Free;
    nextFree = FirstFree;
    while (nextFree < CodeLimit && prefix[nextFree] != Free) ++nextFree;
}

TDecodeResult TExtractState::ExpandShrunk() {
    auto* prefix = new (WorkArea) uint16_t[CodeLimit + 1];
    auto* suffix = new (WorkArea + 2 * (CodeLimit + 1)) uint8_t[CodeLimit + 1];
    auto* stackEnd = suffix + (CodeLimit + 1) + CodeLimit;
    uint8_t* const stackBottom = stackEnd - CodeLimit;

    for (unsigned c = 0; c < 256; ++c) {
        prefix[c] = 0;
        suffix[c] = static_cast<uint8_t>(c);
    }
    for (unsigned c = Control; c <= CodeLimit; ++c) prefix[c] = Free;
    suffix[Control] = 0;

    unsigned width = 9;
    unsigned nextFree = FirstFree;
    uint32_t code;
    // Input running dry ends the member; so does a damaged stream (codes wider
    // than 13 bits, a code beyond the table, a string longer than the stack).
    // Either way the member is good when its whole size came out.
    if (!TakeBits(width, code)) return FinishShort(RanDry);
    unsigned previous = code;
    uint8_t firstByte = static_cast<uint8_t>(code);
    PutByte(firstByte);
    for (;;) {
        if (!TakeBits(width, code)) return FinishShort(RanDry);
        while (code == Control) {
            uint32_t argument;
            if (!TakeBits(width, argument)) return FinishShort(RanDry);
            if (argument == 1)
                ++width;
            else if (argument == 2)
                ClearLeafCodes(prefix, nextFree);
            if (width > MaxWidth) return FinishShort(TooWide);
            if (!TakeBits(width, code)) return FinishShort(RanDry);
        }
        if (code > CodeLimit || previous > CodeLimit) return FinishShort(BeyondTable);
        const unsigned incoming = code;
        uint8_t* sp = stackEnd;
        if (prefix[code] == Free) {
            *--sp = firstByte;
            code = previous;
        }
        while (code >= FirstFree) {
            if (sp == stackBottom) return FinishShort(TooLong);
            if (prefix[code] == Free) {
                *--sp = firstByte;
                code = previous;
            } else {
                *--sp = suffix[code];
                code = prefix[code];
            }
        }
        if (sp == stackBottom) return FinishShort(TooLong);
        firstByte = suffix[code];
        *--sp = firstByte;

        const auto length = static_cast<unsigned>(stackEnd - sp);
        if (OutputFill + length < static_cast<unsigned>(BlockSize)) {
            std::memcpy(OutputPos, sp, length);
            OutputPos += length;
            OutputFill = static_cast<uint16_t>(OutputFill + length);
        } else {
            for (; sp < stackEnd; ++sp) PutByte(*sp);
        }

        if (nextFree < CodeLimit) {
            prefix[nextFree] = static_cast<uint16_t>(previous);
            suffix[nextFree] = firstByte;
            while (++nextFree < CodeLimit && prefix[nextFree] != Free) {
            }
        }
        previous = incoming;
    }
}

}  // namespace qz
