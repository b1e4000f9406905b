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
constexpr int TreeError = 4;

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

int TExtractState::ReadTreeLengths(uint8_t* lengths, int expected) {
    uint8_t b;
    if (!NextByte(b)) return TreeError;
    int filled = 0;
    for (int bytes = b + 1; bytes > 0; --bytes) {
        if (!NextByte(b)) return TreeError;
        const int repeat = (b >> 4) + 1;
        if (filled + repeat > expected) return TreeError;
        std::memset(lengths + filled, (b & 0x0F) + 1, static_cast<size_t>(repeat));
        filled += repeat;
    }
    return filled == expected ? 0 : TreeError;
}

void TExtractState::ExpandImploded() {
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
        if (ReadTreeLengths(lengths, n) != 0) return false;
        const int r = BuildDecodeTable(lengths, n, simple, bases, extras, width, table);
        if (r == 3) Host.ShowMessage("*** inflate out of memory ***", "Error");
        return r == 0;
    };
    if (literalTree && !build(256, 256, 9, trees.Literal)) return;
    for (unsigned i = 0; i < 64; ++i) bases[i] = static_cast<uint16_t>(i + (literalTree ? 3 : 2));
    if (!build(64, 0, 7, trees.Length)) return;
    for (unsigned i = 0; i < 64; ++i) bases[i] = static_cast<uint16_t>(1 + (i << lowBits));
    if (!build(64, 0, distanceWidth, trees.Distance)) return;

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
        if (!ok) return FlushOutput();
        if (produced >= expected) break;
        in.Need(48);
        if (!step(in, s) || in.Overrun()) return FlushOutput();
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
}

}  // namespace qz
