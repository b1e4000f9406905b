// Deflate (RFC 1951), decoded block by block into the 32 KB window. Codes are
// decoded by a fast loop while at least eight input bytes and a whole match of
// window room remain, and by a careful loop near those edges; both share the
// same table lookups.
#include <cstring>

#include "archive/CodeReader.h"
#include "archive/DecodeResult.h"
#include "archive/DecodeTable.h"
#include "archive/ExtractState.h"

namespace qz {
namespace {

constexpr unsigned Window = TExtractState::WindowSize;
constexpr unsigned MaxMatch = 258;
// First-level table widths: wide enough that nearly every code of a typical
// stream is found in one lookup.
constexpr int LitWidth = 11;
constexpr int DistWidth = 8;

// Length symbols 257-287 and distance symbols 0-31 (RFC 1951 3.2.5); 286 and
// 287, 30 and 31 are invalid.
constexpr uint16_t LengthBase[31] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27, 31,
                                     35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258, 0,  0};
constexpr uint8_t LengthExtra[31] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2,
                                     3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0, OpInvalid, OpInvalid};
constexpr uint16_t DistBase[32] = {1,    2,    3,    4,    5,    7,     9,     13,    17,  25,  33,
                                   49,   65,   97,   129,  193,  257,   385,   513,   769, 1025, 1537,
                                   2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577, 0,   0};
constexpr uint8_t DistExtra[32] = {0, 0, 0, 0, 1, 1, 2,  2,  3,  3,  4,  4,  5,  5,         6,        6,
                                   7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13, OpInvalid, OpInvalid};
constexpr uint8_t CodeLengthOrder[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};

// What a damaged or cut stream is reported as.
constexpr TDecodeResult EndsInHeader = Truncated("the deflate data ends inside a block header");
constexpr TDecodeResult EndsInStoredBlock = Truncated("the deflate data ends inside a stored block");
constexpr TDecodeResult EndsInCodes = Truncated("the deflate data ends before its last block is complete");
constexpr TDecodeResult BadBlockType = DataError("invalid deflate block type");
constexpr TDecodeResult BadStoredLength = DataError("a stored block's length does not match its complement");
constexpr TDecodeResult TooManyCodes = DataError("a block declares too many length or distance codes");
constexpr TDecodeResult BadCodeLengthCode = DataError("invalid code in a block's code lengths");
constexpr TDecodeResult LengthsPastTheEnd = DataError("a block's code lengths repeat past its last code");
constexpr TDecodeResult BadCode = DataError("invalid literal/length or distance code");

// A code of a block as the block's result: only a complete code is usable.
TDecodeResult CodeResult(TBuildResult built, const char* incomplete, const char* overSubscribed) {
    switch (built) {
        case TBuildResult::Complete: return DecodeGood;
        case TBuildResult::Incomplete: return DataError(incomplete);
        case TBuildResult::OverSubscribed: return DataError(overSubscribed);
        case TBuildResult::OutOfMemory: break;
    }
    return DataError("out of memory for the decoding tables");
}

}  // namespace

// The decoder of one deflated member.
class TInflater {
public:
    explicit TInflater(TExtractState& state) : s_(state), in_(state) {}

    // Decodes the blocks up to the last one. A damaged or cut stream ends
    // decoding: the window is not flushed then, only what earlier flushes
    // produced is written.
    TDecodeResult Run() {
        std::memset(s_.WorkArea, 0, sizeof s_.WorkArea);
        for (;;) {
            in_.Need(3);
            const uint32_t header = in_.Take(3);
            if (in_.Overrun()) return EndsInHeader;
            TDecodeResult r;
            switch (header >> 1) {
                case 0: r = StoredBlock(); break;
                case 1: r = FixedBlock(); break;
                case 2: r = DynamicBlock(); break;
                default: r = BadBlockType; break;
            }
            if (!r.Good()) return r;
            if (header & 1) break;
        }
        s_.FlushWindow(static_cast<int>(w_));
        s_.FlushOutput();
        return DecodeGood;
    }

private:
    TDecodeResult StoredBlock() {
        in_.AlignToByte();
        in_.Need(32);
        const uint32_t len = in_.Take(16);
        const uint32_t nlen = in_.Take(16);
        if (in_.Overrun()) return EndsInHeader;
        if (len != (~nlen & 0xFFFF)) return BadStoredLength;
        uint32_t left = len;
        // Whole bytes still in the bit buffer come first.
        while (left > 0 && in_.Count >= 8) {
            const auto b = static_cast<uint8_t>(in_.Take(8));
            if (in_.Overrun()) return EndsInStoredBlock;
            WindowPut(s_, w_, b, Window);
            --left;
        }
        while (left > 0) {
            if (s_.InputLeft == 0) {
                uint8_t b;
                if (!s_.NextByte(b)) return EndsInStoredBlock;
                WindowPut(s_, w_, b, Window);
                --left;
                continue;
            }
            const uint32_t n = std::min({left, uint32_t{s_.InputLeft}, Window - w_});
            std::memcpy(s_.WorkArea + w_, s_.InputPos, n);
            s_.InputPos += n;
            s_.InputLeft = static_cast<uint16_t>(s_.InputLeft - n);
            s_.PackedLeft -= static_cast<int32_t>(n);
            left -= n;
            w_ += n;
            if (w_ == Window) {
                s_.FlushWindow(Window);
                w_ = 0;
            }
        }
        return DecodeGood;
    }

    // The fixed codes are built once per member; their distance code is
    // incomplete by design (codes 30 and 31 are invalid).
    TDecodeResult FixedBlock() {
        if (!fixedBuilt_) {
            uint8_t lengths[288 + 32];
            std::memset(lengths, 8, 144);
            std::memset(lengths + 144, 9, 112);
            std::memset(lengths + 256, 7, 24);
            std::memset(lengths + 280, 8, 8);
            std::memset(lengths + 288, 5, 30);
            const TBuildResult lit = Build(lengths, 288, 257, LengthBase, LengthExtra, LitWidth, fixedLit_);
            if (lit != TBuildResult::Complete)
                return CodeResult(lit, "incomplete literal/length code", "over-subscribed literal/length code");
            const TBuildResult dist = Build(lengths + 288, 30, 0, DistBase, DistExtra, DistWidth, fixedDist_);
            if (dist != TBuildResult::Complete && dist != TBuildResult::Incomplete)
                return CodeResult(dist, "incomplete distance code", "over-subscribed distance code");
            fixedBuilt_ = true;
        }
        return Codes(fixedLit_, fixedDist_);
    }

    TDecodeResult DynamicBlock() {
        in_.Need(14);
        const unsigned nlit = in_.Take(5) + 257;
        const unsigned ndist = in_.Take(5) + 1;
        const unsigned ncode = in_.Take(4) + 4;
        if (in_.Overrun()) return EndsInHeader;
        if (nlit > 286 || ndist > 30) return TooManyCodes;
        uint8_t lengths[286 + 30] = {};
        for (unsigned i = 0; i < ncode; ++i) {
            in_.Need(3);
            lengths[CodeLengthOrder[i]] = static_cast<uint8_t>(in_.Take(3));
        }
        if (in_.Overrun()) return EndsInHeader;
        TDecodeResult r = CodeResult(Build(lengths, 19, 19, nullptr, nullptr, 7, lit_), "incomplete code-length code",
                                     "over-subscribed code-length code");
        if (!r.Good()) return r;

        const unsigned total = nlit + ndist;
        std::memset(lengths, 0, 19);
        const unsigned mask = (1u << lit_.Width) - 1;
        unsigned previous = 0;
        for (unsigned i = 0; i < total;) {
            in_.Need(7 + 7);
            const TDecodeEntry e = lit_.Entries[in_.Bits & mask];
            if (e.Op != OpLiteral) return BadCodeLengthCode;  // an unfilled slot of an incomplete code
            in_.Drop(e.Bits);
            unsigned repeat, value;
            if (e.Value < 16) {
                value = e.Value;
                repeat = 1;
                previous = value;
            } else if (e.Value == 16) {
                value = previous;
                repeat = 3 + in_.Take(2);
            } else {
                repeat = e.Value == 17 ? 3 + in_.Take(3) : 11 + in_.Take(7);
                value = previous = 0;
            }
            if (in_.Overrun()) return EndsInHeader;
            if (i + repeat > total) return LengthsPastTheEnd;
            std::memset(lengths + i, static_cast<int>(value), repeat);
            i += repeat;
        }
        r = CodeResult(Build(lengths, static_cast<int>(nlit), 257, LengthBase, LengthExtra, LitWidth, lit_),
                       "incomplete literal/length code", "over-subscribed literal/length code");
        if (!r.Good()) return r;
        r = CodeResult(Build(lengths + nlit, static_cast<int>(ndist), 0, DistBase, DistExtra, DistWidth, dist_),
                       "incomplete distance code", "over-subscribed distance code");
        if (!r.Good()) return r;
        return Codes(lit_, dist_);
    }

    TBuildResult Build(const uint8_t* lengths, int n, int simple, const uint16_t* bases, const uint8_t* extras,
                       int width, TDecodeTable& table) {
        const TBuildResult r = BuildDecodeTable(lengths, n, simple, bases, extras, width, table);
        if (r == TBuildResult::OutOfMemory) s_.Host.ShowMessage("*** inflate out of memory ***", "Error");
        return r;
    }

    // Looks up one code in table; the caller has made enough bits available.
    static TDecodeEntry Decode(const TDecodeTable& table, TCodeReader& in) {
        TDecodeEntry e = table.Entries[in.Peek(static_cast<unsigned>(table.Width))];
        if (e.Op > OpLiteral && e.Op != OpInvalid) {
            in.Drop(e.Bits);
            e = table.Entries[e.Value + in.Peek(e.Op - 16u)];
        }
        return e;
    }

    // Decodes one length/literal symbol and, for a length, its distance.
    // Gives the kind: OpLiteral (value in len), OpEndOfBlock, OpInvalid, or 0
    // for a match of len bytes from dist back.
    static int Symbol(const TDecodeTable& lit, const TDecodeTable& dist, TCodeReader& in, unsigned& len,
                      unsigned& distance) {
        TDecodeEntry e = Decode(lit, in);
        if (e.Op >= OpEndOfBlock) {
            in.Drop(e.Bits);
            len = e.Value;
            return e.Op == OpLiteral || e.Op == OpEndOfBlock ? int{e.Op} : int{OpInvalid};
        }
        in.Drop(e.Bits - e.Op);
        len = e.Value + in.Take(e.Op);
        e = Decode(dist, in);
        if (e.Op >= OpEndOfBlock) return OpInvalid;
        in.Drop(e.Bits - e.Op);
        distance = e.Value + in.Take(e.Op);
        return 0;
    }

    // A match that reaches back across the window's start: rare, so kept out
    // of the fast loop (whose registers it would otherwise take).
    [[gnu::noinline]] unsigned WrappingCopy(unsigned w, unsigned len, unsigned distance) {
        WindowCopy(s_, w, len, distance, Window);
        return w;
    }

    // The fast loop's bit buffer: at least 56 valid bits after a refill; the
    // bits above those are the next input bits too, so a lookup made before a
    // refill stays right. Plain values, so that they stay in registers.
    struct TFastBits {
        uint64_t bits;
        unsigned count;
        const uint8_t* in;
    };
    [[gnu::always_inline]] static inline void Refill(TFastBits& b) {
        b.bits |= TCodeReader::Load64(b.in) << b.count;
        b.in += (63 - b.count) >> 3;
        b.count |= 56;
    }
    // Drops the bits a packed entry consumes (its low byte): its code's, and a
    // base's extra bits too.
    [[gnu::always_inline]] static inline void DropCode(TFastBits& b, uint32_t e) {
        b.bits >>= static_cast<uint8_t>(e);
        b.count -= static_cast<uint8_t>(e);
    }
    static constexpr unsigned OpOf(uint32_t e) { return (e >> 8) & 0xFF; }
    // A base plus the extra bits that follow its code: one shift passes both,
    // and the extra bits are cut from the bits as they were before it.
    [[gnu::always_inline]] static inline unsigned TakeWithExtra(TFastBits& b, uint32_t e) {
        const uint64_t before = b.bits;
        DropCode(b, e);
        const auto all = static_cast<uint8_t>(e);
        const auto extra = static_cast<unsigned>((before & ((uint64_t{1} << all) - 1)) >> (all - OpOf(e)));
        return (e >> 16) + extra;
    }
    // The sub-table entry a first-level link leads to.
    [[gnu::always_inline]] static inline uint32_t SubEntry(TFastBits& b, const TDecodeEntry* table, uint32_t link) {
        DropCode(b, link);
        return PackedEntry(table, (link >> 16) + (b.bits & ((uint64_t{1} << (OpOf(link) - 16)) - 1)));
    }

    // The fast loop: runs while at least 16 input bytes (two refills) and a
    // whole match plus its overrun of window room remain, so that neither
    // needs checking inside; the output stays below the window's end, which
    // only the careful step reaches and flushes. Every step ends with a refill
    // and the lookup of the next code's first-level entry, so that this lookup
    // overlaps the copy of a match. Gives OpEndOfBlock, OpInvalid, or -1 when
    // it reached the edge of its region.
    int FastCodes(const TDecodeTable& lit, const TDecodeTable& dist) {
        in_.BeginFast();
        if (!in_.FastInput(16)) return -1;
        const TDecodeEntry* const L = lit.Entries.data();
        const TDecodeEntry* const D = dist.Entries.data();
        const uint64_t litMask = (uint64_t{1} << lit.Width) - 1;
        const uint64_t distMask = (uint64_t{1} << dist.Width) - 1;
        TFastBits b{in_.Bits, in_.Count, in_.Position()};
        const uint8_t* const inLimit = in_.End() - 16;
        uint8_t* const window = s_.WorkArea;
        uint8_t* out = window + w_;
        uint8_t* const outLimit = window + (Window - MaxMatch - FastCopyOverrun);
        int result = -1;
        Refill(b);
        uint32_t e = PackedEntry(L, b.bits & litMask);
        // Each pass starts with at least 56 bits and e the next code's entry.
        while (b.in <= inLimit && out < outLimit) {
            if (OpOf(e) == OpLiteral) {
                // Up to three literals per refill (at most 45 of its 56 bits).
                DropCode(b, e);
                *out++ = static_cast<uint8_t>(e >> 16);
                e = PackedEntry(L, b.bits & litMask);
                if (OpOf(e) == OpLiteral) {
                    DropCode(b, e);
                    *out++ = static_cast<uint8_t>(e >> 16);
                    e = PackedEntry(L, b.bits & litMask);
                    if (OpOf(e) == OpLiteral) {
                        DropCode(b, e);
                        *out++ = static_cast<uint8_t>(e >> 16);
                        Refill(b);
                        e = PackedEntry(L, b.bits & litMask);
                        continue;
                    }
                }
                Refill(b);
            }
            if (OpOf(e) > OpLiteral) {
                if (OpOf(e) == OpInvalid) {
                    result = OpInvalid;
                    break;
                }
                e = SubEntry(b, L, e);
                if (OpOf(e) == OpLiteral) {
                    DropCode(b, e);
                    *out++ = static_cast<uint8_t>(e >> 16);
                    Refill(b);
                    e = PackedEntry(L, b.bits & litMask);
                    continue;
                }
                if (OpOf(e) == OpInvalid) {
                    result = OpInvalid;
                    break;
                }
            }
            if (OpOf(e) == OpEndOfBlock) {
                DropCode(b, e);
                result = OpEndOfBlock;
                break;
            }
            // A length (its code and extra bits, at most 20 bits), then the
            // distance's (at most 28).
            const unsigned len = TakeWithExtra(b, e);
            e = PackedEntry(D, b.bits & distMask);
            if (OpOf(e) >= OpEndOfBlock) {
                if (OpOf(e) == OpInvalid || OpOf(e) <= OpLiteral) {
                    result = OpInvalid;
                    break;
                }
                e = SubEntry(b, D, e);
                if (OpOf(e) >= OpEndOfBlock) {
                    result = OpInvalid;
                    break;
                }
            }
            const unsigned distance = TakeWithExtra(b, e);
            Refill(b);
            e = PackedEntry(L, b.bits & litMask);
            const auto written = static_cast<unsigned>(out - window);
            if (distance <= written) [[likely]] {
                FastWindowCopy<16>(out, len, distance);
                out += len;
            } else if (len < distance - written) {
                // From the older part of the window, ahead of the output and
                // ending before the window's end (read at most 7 bytes past
                // it). A copy that would fill the window goes the careful
                // way, which flushes it.
                CopyWords(out, out + (Window - distance), len);
                out += len;
            } else {
                out = window + WrappingCopy(written, len, distance);
            }
        }
        in_.Bits = b.bits;
        in_.Count = b.count;
        in_.EndFast(b.in);
        w_ = static_cast<unsigned>(out - window);
        return result;
    }

    TDecodeResult Codes(const TDecodeTable& lit, const TDecodeTable& dist) {
        unsigned len = 0, distance = 0;
        for (;;) {
            const int kind = FastCodes(lit, dist);
            if (kind == OpEndOfBlock) return DecodeGood;
            if (kind == OpInvalid) return BadCode;
            // Careful step near the edges: one symbol, input fetched byte by
            // byte, the window flushed when full.
            in_.Need(48);
            switch (Symbol(lit, dist, in_, len, distance)) {
                case OpEndOfBlock: return in_.Overrun() ? EndsInCodes : DecodeGood;
                case OpInvalid: return in_.Overrun() ? EndsInCodes : BadCode;
                case OpLiteral:
                    if (in_.Overrun()) return EndsInCodes;
                    WindowPut(s_, w_, static_cast<uint8_t>(len), Window);
                    break;
                default:
                    if (in_.Overrun()) return EndsInCodes;
                    WindowCopy(s_, w_, len, distance, Window);
                    break;
            }
        }
    }

    TExtractState& s_;
    TCodeReader in_;
    unsigned w_ = 0;
    TDecodeTable lit_, dist_, fixedLit_, fixedDist_;
    bool fixedBuilt_ = false;
};

TDecodeResult TExtractState::ExpandDeflated() { return TInflater(*this).Run(); }

}  // namespace qz
