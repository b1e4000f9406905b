// The 64-bit LSB-first bit reader of deflate and implode, and the copy within
// their sliding window. The reader has two refills: a fast one that loads
// eight input bytes at once while at least eight remain in the input block,
// and a careful one through NextByte that crosses refills and the member's
// end. Past the end it feeds stand-in bytes and counts them, so that a
// decoder can tell when it has consumed bits the member does not have.
#pragma once
#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#include "archive/ExtractState.h"

namespace qz {

class TCodeReader {
public:
    explicit TCodeReader(TExtractState& state) : s_(state) {}

    uint64_t Bits = 0;      // bits not yet consumed, next bit lowest
    unsigned Count = 0;     // valid bits in Bits (at most 63)

    // --- careful refill ---
    // Makes at least n bits (n <= 56) available.
    void Need(unsigned n) {
        while (Count < n) {
            uint8_t b;
            if (s_.NextByte(b))
                s_.LastByte = b;
            else
                ++phantom_;
            Bits |= uint64_t(s_.LastByte & 0xFF) << Count;
            Count += 8;
        }
    }
    // True once bits beyond the member's compressed bytes were consumed: the
    // input is truncated and decoding must stop.
    bool Overrun() const { return Count < 8 * phantom_; }

    // --- fast refill: use between BeginFast and EndFast ---
    void BeginFast() {
        in_ = s_.InputPos;
        end_ = in_ + s_.InputLeft;
    }
    bool FastInput(std::ptrdiff_t bytes = 8) const { return end_ - in_ >= bytes; }
    const uint8_t* Position() const { return in_; }
    const uint8_t* End() const { return end_; }
    // At least 56 bits after it; needs FastInput().
    void FastRefill() {
        Bits |= Load64(in_) << Count;
        in_ += (63 - Count) >> 3;
        Count |= 56;
    }
    // Eight input bytes as a little-endian number.
    static uint64_t Load64(const uint8_t* p) {
        uint64_t word;
        std::memcpy(&word, p, 8);
        return LittleEndian(word);
    }
    // Hands the bytes consumed back to the input block's counters and clears
    // the look-ahead bits above Count. at: where a caller's own copy of the
    // fast loop stopped reading.
    void EndFast(const uint8_t* at) {
        in_ = at;
        EndFast();
    }
    void EndFast() {
        const auto used = static_cast<int32_t>(in_ - s_.InputPos);
        s_.InputPos = const_cast<uint8_t*>(in_);
        s_.InputLeft = static_cast<uint16_t>(s_.InputLeft - used);
        s_.PackedLeft -= used;
        Bits &= (uint64_t{1} << Count) - 1;
    }

    // --- consuming ---
    uint32_t Peek(unsigned n) const { return static_cast<uint32_t>(Bits & ((uint64_t{1} << n) - 1)); }
    void Drop(unsigned n) {
        Bits >>= n;
        Count -= n;
    }
    uint32_t Take(unsigned n) {
        const uint32_t v = Peek(n);
        Drop(n);
        return v;
    }
    // Drops the bits up to the next byte boundary.
    void AlignToByte() { Drop(Count & 7); }

private:
    static uint64_t LittleEndian(uint64_t word) {
        if constexpr (std::endian::native == std::endian::little) return word;
        uint64_t r = 0;
        for (int i = 0; i < 8; ++i) r |= ((word >> (8 * i)) & 0xFF) << (56 - 8 * i);
        return r;
    }

    TExtractState& s_;
    unsigned phantom_ = 0;
    const uint8_t* in_ = nullptr;
    const uint8_t* end_ = nullptr;
};

// Copies len bytes from dist behind position w of the window of size bytes
// (a power of two), in runs bounded by the window's end; the window is
// flushed whenever w reaches its end. A run whose source lies fewer bytes
// behind than the run is long is copied byte by byte, so that short distances
// repeat their bytes.
inline void WindowCopy(TExtractState& s, unsigned& w, unsigned len, unsigned dist, unsigned size) {
    uint8_t* const window = s.WorkArea;
    unsigned from = (w - dist) & (size - 1);
    while (len > 0) {
        const unsigned run = std::min(len, size - std::max(from, w));
        if (from < w && w - from < run) {
            for (unsigned i = 0; i < run; ++i) window[w + i] = window[from + i];
        } else {
            std::memmove(window + w, window + from, run);
        }
        w += run;
        from += run;
        len -= run;
        if (w == size) {
            s.FlushWindow(static_cast<int>(size));
            w = 0;
        }
        if (from == size) from = 0;
    }
}

// Stores one byte at w, flushing the window when it is full.
inline void WindowPut(TExtractState& s, unsigned& w, uint8_t b, unsigned size) {
    s.WorkArea[w] = b;
    if (++w == size) {
        s.FlushWindow(static_cast<int>(size));
        w = 0;
    }
}

// Stores a little-endian number as eight bytes.
inline void Store64(uint8_t* p, uint64_t v) {
    if constexpr (std::endian::native == std::endian::big) v = __builtin_bswap64(v);
    std::memcpy(p, &v, 8);
}

// A long copy at a distance below 8: the pattern of dist bytes is built up in
// a register to eight bytes, stored, and turned for each next eight (the word
// eight bytes on starts 8 mod dist bytes into the pattern). Writes up to 7
// bytes past the copy's end, like FastWindowCopy.
[[gnu::noinline]] inline void RepeatPattern(uint8_t* dst, unsigned len, unsigned dist) {
    uint8_t* const end = dst + len;
    if (dist == 1) {
        std::memset(dst, dst[-1], len);
        return;
    }
    uint64_t word = TCodeReader::Load64(dst - dist) & ((uint64_t{1} << (8 * dist)) - 1);
    for (unsigned n = dist; n < 8; n *= 2) word |= word << (8 * n);
    constexpr uint8_t EightModulo[8] = {0, 0, 0, 2, 0, 3, 2, 1};  // 8 % dist, without a division
    const unsigned turn = EightModulo[dist];
    for (; dst < end; dst += 8) {
        Store64(dst, word);
        word = (word >> (8 * turn)) | (word << (8 * (dist - turn)));
    }
}

// Copies Chunk bytes at a time from src to dst until dst reaches end (at
// least once). Each chunk is read after the chunks before it were stored, so
// src may lie Chunk or more bytes before dst, or anywhere after it.
template <unsigned Chunk>
[[gnu::always_inline]] inline void CopyChunks(uint8_t* dst, const uint8_t* src, const uint8_t* end) {
    do {
        std::memcpy(dst, src, Chunk);
        dst += Chunk;
        src += Chunk;
    } while (dst < end);
}

// Copies len bytes (len > 0) from src to dst eight bytes at a time, src lying
// at least eight bytes before dst or anywhere after it. The up to 7 bytes
// stored past dst + len are saved before and put back after: they are older
// window data.
inline void CopyWords(uint8_t* dst, const uint8_t* src, unsigned len) {
    uint8_t* const end = dst + len;
    uint64_t kept;
    std::memcpy(&kept, end, 8);
    CopyChunks<8>(dst, src, end);
    std::memcpy(end, &kept, 8);
}

// Placed in a copy loop whose steps must stay in order: the loop is not
// vectorized (which would only add overlap checks to short copies).
[[gnu::always_inline]] inline void NoVector() { __asm__ volatile(""); }

// Bytes a FastWindowCopy may store past the match's end.
constexpr unsigned FastCopyOverrun = 16;

// The fast copy, for a match that lies wholly before dst and ends at least
// FastCopyOverrun bytes before the end of the work area. Matches at distances
// of 8 and more move Step bytes per step (8 or 16; at distances below 16 as
// two words, the second read after the first was stored): sixteen lets
// deflate's usual match take one step without a loop branch, while implode's
// shorter copies do better with eight. Those at 4 to 7 (typical of binary
// records) move four bytes at a time, and shorter ones a repeated pattern or
// single bytes. The window bytes written past the end (older data that later
// copies may still need) are saved before and put back after.
template <unsigned Step>
inline void FastWindowCopy(uint8_t* dst, unsigned len, unsigned dist) {
    static_assert(Step == 8 || Step == 16);
    static_assert(Step <= FastCopyOverrun);
    uint8_t* const end = dst + len;
    const uint8_t* src = dst - dist;
    if (dist >= 8) [[likely]] {
        uint8_t kept[Step];
        std::memcpy(kept, end, Step);
        if constexpr (Step == 8) {
            CopyChunks<8>(dst, src, end);
        } else if (dist >= 16) [[likely]] {
            CopyChunks<16>(dst, src, end);
        } else {
            do {
                std::memcpy(dst, src, 8);
                std::memcpy(dst + 8, src + 8, 8);
                NoVector();
                dst += 16;
                src += 16;
            } while (dst < end);
        }
        std::memcpy(end, kept, Step);
        return;
    }
    if (dist < 4 && len <= 16) {
        do *dst++ = *src++;
        while (dst < end);
        return;
    }
    uint64_t kept;
    std::memcpy(&kept, end, 8);
    if (dist >= 4)
        CopyChunks<4>(dst, src, end);
    else
        RepeatPattern(dst, len, dist);
    std::memcpy(end, &kept, 8);
}

}  // namespace qz
