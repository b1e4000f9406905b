// Implode (method 6): Shannon-Fano coded literals, lengths and distances over
// a 4 KB or 8 KB dictionary, as the ZIP application note describes it. The
// trees arrive as run-length coded code lengths; their codes are read from the
// complemented input bits.
#include <cstring>

#include "archive/CodeReader.h"
#include "archive/DecodeTable.h"
#include "archive/ExtractState.h"

namespace qz {
namespace {

constexpr unsigned Window = TExtractState::WindowSize;
constexpr unsigned MaxCopy = 66 + 255;
constexpr TDecodeResult TreeCut = Truncated("the imploded data ends inside its code trees");
constexpr TDecodeResult TreeMismatch = DataError("an imploded code tree has the wrong number of lengths");
constexpr TDecodeResult BadImplodeCode = DataError("invalid code in the imploded data");
constexpr TDecodeResult ImplodeCut = Truncated("the imploded data ends before the member's size is reached");

// A tree's code as the member's result: only a complete code is usable.
TDecodeResult TreeResult(TBuildResult built) {
    switch (built) {
        case TBuildResult::Complete: return DecodeGood;
        case TBuildResult::Incomplete: return DataError("incomplete imploded code tree");
        case TBuildResult::OverSubscribed: return DataError("over-subscribed imploded code tree");
        case TBuildResult::OutOfMemory: break;
    }
    return DataError("out of memory for the decoding tables");
}

struct TImplodeTrees {
    TDecodeTable Literal, Length, Distance;
    ~TImplodeTrees() {
        FreeDecodeTable(Literal);
        FreeDecodeTable(Length);
        FreeDecodeTable(Distance);
    }
};

TDecodeEntry DecodeComplemented(const TDecodeTable& table, TCodeReader& in) {
    const uint64_t bits = ~in.Bits;
    TDecodeEntry e = table.Entries[bits & ((1u << table.Width) - 1)];
    if (e.Op > OpLiteral && e.Op != OpInvalid) {
        in.Drop(e.Bits);
        e = table.Entries[e.Value + ((~in.Bits) & ((1u << (e.Op - 16)) - 1))];
    }
    return e;
}

// One literal or copy of the stream.
struct TImplodeStep {
    bool literal;
    unsigned value;     // the literal, or the copy's length
    unsigned distance;  // the copy's distance
};

}  // namespace

TDecodeResult TExtractState::ReadTreeLengths(uint8_t* lengths, int expected) {
    uint8_t b;
    if (!NextByte(b)) return TreeCut;
    int filled = 0;
    for (int bytes = b + 1; bytes > 0; --bytes) {
        if (!NextByte(b)) return TreeCut;
        const int repeat = (b >> 4) + 1;
        if (filled + repeat > expected) return TreeMismatch;
        std::memset(lengths + filled, (b & 0x0F) + 1, static_cast<size_t>(repeat));
        filled += repeat;
    }
    return filled == expected ? DecodeGood : TreeMismatch;
}

TDecodeResult TExtractState::ExpandImploded() {
    const uint16_t flags = Host.MemberFlags();
    const bool bigDictionary = flags & 0x02;
    const bool literalTree = flags & 0x04;
    const unsigned lowBits = bigDictionary ? 7 : 6;
    const int distanceWidth = PackedLeft > 200000 ? 8 : 7;
    std::memset(WorkArea, 0, Window);

    TImplodeTrees trees;
    uint8_t lengths[256];
    uint16_t bases[64];
    uint8_t extras[64] = {};
    extras[63] = 8;
    auto build = [&](int n, int simple, int width, TDecodeTable& table) {
        const TDecodeResult read = ReadTreeLengths(lengths, n);
        if (!read.Good()) return read;
        const TBuildResult r = BuildDecodeTable(lengths, n, simple, bases, extras, width, table);
        if (r == TBuildResult::OutOfMemory) Host.ShowMessage("*** inflate out of memory ***", "Error");
        return TreeResult(r);
    };
    // A tree that cannot be read or built ends the member before any output.
    if (literalTree) {
        const TDecodeResult r = build(256, 256, 9, trees.Literal);
        if (!r.Good()) return r;
    }
    for (unsigned i = 0; i < 64; ++i) bases[i] = static_cast<uint16_t>(i + (literalTree ? 3 : 2));
    if (const TDecodeResult r = build(64, 0, 7, trees.Length); !r.Good()) return r;
    for (unsigned i = 0; i < 64; ++i) bases[i] = static_cast<uint16_t>(1 + (i << lowBits));
    if (const TDecodeResult r = build(64, 0, distanceWidth, trees.Distance); !r.Good()) return r;

    auto step = [&](TCodeReader& in, TImplodeStep& out) {
        if (in.Take(1)) {
            out.literal = true;
            if (!literalTree) {
                out.value = in.Take(8);
                return true;
            }
            const TDecodeEntry e = DecodeComplemented(trees.Literal, in);
            in.Drop(e.Bits);
            out.value = e.Value;
            return e.Op == OpLiteral;
        }
        out.literal = false;
        const unsigned low = in.Take(lowBits);
        TDecodeEntry e = DecodeComplemented(trees.Distance, in);
        if (e.Op >= OpEndOfBlock) return false;
        in.Drop(e.Bits - e.Op);
        out.distance = e.Value + low;
        e = DecodeComplemented(trees.Length, in);
        if (e.Op >= OpEndOfBlock) return false;
        in.Drop(e.Bits - e.Op);
        out.value = e.Value + in.Take(e.Op);
        return true;
    };

    TCodeReader in(*this);
    const int64_t expected = Host.MemberUncompressedSize();
    int64_t produced = 0;
    unsigned w = 0;
    TImplodeStep s{};
    while (produced < expected) {
        // Fast loop while eight input bytes and a whole copy (with its
        // overrun) of window room remain.
        in.BeginFast();
        bool ok = true;
        while (produced < expected && in.FastInput() && w <= Window - MaxCopy - FastCopyOverrun) {
            in.FastRefill();
            if (!(ok = step(in, s))) break;
            if (s.literal) {
                WorkArea[w++] = static_cast<uint8_t>(s.value);
                ++produced;
                continue;
            }
            if (s.distance <= w) {
                FastWindowCopy<8>(WorkArea + w, s.value, s.distance);
                w += s.value;
            } else {
                WindowCopy(*this, w, s.value, s.distance, Window);
            }
            produced += s.value;
        }
        in.EndFast();
        // An invalid code or a truncated stream ends decoding: the window is
        // not flushed, only what earlier flushes produced is written.
        if (!ok) {
            FlushOutput();
            return BadImplodeCode;
        }
        if (produced >= expected) break;
        in.Need(48);
        const bool decoded = step(in, s);
        if (in.Overrun()) {
            FlushOutput();
            return ImplodeCut;
        }
        if (!decoded) {
            FlushOutput();
            return BadImplodeCode;
        }
        if (s.literal) {
            WindowPut(*this, w, static_cast<uint8_t>(s.value), Window);
            ++produced;
        } else {
            WindowCopy(*this, w, s.value, s.distance, Window);
            produced += s.value;
        }
    }
    FlushWindow(static_cast<int>(w));
    FlushOutput();
    return DecodeGood;
}

}  // namespace qz
