// Reduce (methods 2 to 5): follower-set coding of bytes plus a run-length
// escape (byte 144) for copies from a 16 KB window, as the ZIP application
// note describes it; the compression factor is the method number minus 1.
#include <cstring>

#include "archive/CodeReader.h"
#include "archive/ExtractState.h"

namespace qz {
namespace {

constexpr unsigned ReduceWindow = 16384;
constexpr unsigned RowSize = 64;  // per byte value: its follower count, then up to 63 followers
constexpr uint8_t Escape = 144;

constexpr TDecodeResult RanDry = Truncated("the reduced data ends before the member's size is reached");

// Bits of a follower index for a set of count followers (count >= 1).
unsigned IndexBits(unsigned count) {
    unsigned bits = 1;
    while ((1u << bits) < count) ++bits;
    return bits;
}

}  // namespace

bool TExtractState::ReadFollowerSets(uint8_t* sets) {
    for (int value = 255; value >= 0; --value) {
        uint8_t* row = sets + value * RowSize;
        uint32_t count;
        if (!TakeBits(6, count)) return false;
        row[0] = static_cast<uint8_t>(count);
        for (uint32_t i = 1; i <= count; ++i) {
            uint32_t follower;
            if (!TakeBits(8, follower)) return false;
            row[i] = static_cast<uint8_t>(follower);
        }
    }
    return true;
}

TDecodeResult TExtractState::ExpandReduced() {
    const unsigned factor = Host.MemberCompressionMethod() - 1u;
    const unsigned lengthMask = 0xFFu >> factor;
    const unsigned distanceShift = 8 - factor;
    const unsigned distanceMask = (1u << factor) - 1;
    uint8_t* const sets = WorkArea + ReduceWindow;
    std::memset(WorkArea, 0, ReduceWindow);
    // A truncated stream stops decoding; what earlier window flushes produced
    // is written and the CRC comparison rejects the member.
    if (!ReadFollowerSets(sets)) return FinishShort(RanDry);

    const int64_t expected = Host.MemberUncompressedSize();
    int64_t produced = 0;
    unsigned w = 0, last = 0, state = 0, length = 0, v = 0;
    while (produced < expected) {
        const uint8_t* row = sets + last * RowSize;
        uint32_t byte, bit;
        if (row[0] == 0) {
            if (!TakeBits(8, byte)) return FinishShort(RanDry);
        } else {
            if (!TakeBits(1, bit)) return FinishShort(RanDry);
            if (bit) {
                if (!TakeBits(8, byte)) return FinishShort(RanDry);
            } else {
                uint32_t index;
                if (!TakeBits(IndexBits(row[0]), index)) return FinishShort(RanDry);
                // An index past the set's count names a byte of no follower; it
                // reads the row's unused bytes, as the stream is damaged.
                byte = row[1 + (index & 63) % 63];
            }
        }
        switch (state) {
            case 0:
                if (byte == Escape) {
                    state = 1;
                } else {
                    WindowPut(*this, w, static_cast<uint8_t>(byte), ReduceWindow);
                    ++produced;
                }
                break;
            case 1:
                if (byte == 0) {
                    WindowPut(*this, w, Escape, ReduceWindow);
                    ++produced;
                    state = 0;
                } else {
                    v = byte;
                    length = v & lengthMask;
                    state = length == lengthMask ? 2 : 3;
                }
                break;
            case 2:
                length += byte;
                state = 3;
                break;
            default: {
                const unsigned distance = ((v >> distanceShift) & distanceMask) * 256 + byte + 1;
                WindowCopy(*this, w, length + 3, distance, ReduceWindow);
                produced += length + 3;
                state = 0;
                break;
            }
        }
        last = byte;
    }
    FlushWindow(static_cast<int>(w));
    FlushOutput();
    return DecodeGood;
}

}  // namespace qz
