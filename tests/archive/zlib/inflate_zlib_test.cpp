// Our inflate against zlib's on valid, damaged and hostile deflate streams:
// the same output whenever zlib succeeds, and an orderly end (no crash, no
// endless loop, nothing beyond the declared size) whenever it fails.
#include <gtest/gtest.h>
#include <zlib.h>

#include <random>

#include "DecodeHarness.h"
#include "ZlibDeflate.h"

namespace qz::test {
namespace {

constexpr size_t OutputCap = 1 << 18;

// zlib's raw inflate; nothing when it does not reach the stream's end within
// OutputCap bytes.
std::optional<Bytes> ZlibInflate(const Bytes& in) {
    z_stream z{};
    if (inflateInit2(&z, -15) != Z_OK) return std::nullopt;
    Bytes out(OutputCap);
    z.next_in = const_cast<Bytef*>(in.data());
    z.avail_in = static_cast<uInt>(in.size());
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    const int r = inflate(&z, Z_FINISH);
    out.resize(z.total_out);
    inflateEnd(&z);
    if (r != Z_STREAM_END) return std::nullopt;
    return out;
}

// Sample data of several kinds: text-like, random, runs, and mixtures.
Bytes SampleData(std::mt19937& rng) {
    const size_t n = rng() % 70000;
    Bytes b(n);
    const int kind = static_cast<int>(rng() % 4);
    const char* words[] = {"alpha ", "beta ", "gamma ", "delta\n", "x", "  "};
    for (size_t i = 0; i < n;) {
        if (kind == 0) {
            for (const char* w = words[rng() % 6]; *w && i < n; ++w) b[i++] = static_cast<uint8_t>(*w);
        } else if (kind == 1) {
            b[i++] = static_cast<uint8_t>(rng());
        } else if (kind == 2) {
            const uint8_t v = static_cast<uint8_t>(rng() % 3);
            for (size_t r = rng() % 300; r > 0 && i < n; --r) b[i++] = v;
        } else {
            b[i] = i > 40000 && rng() % 2 ? b[i - 1 - rng() % 40000 % i] : static_cast<uint8_t>(rng() % 16);
            ++i;
        }
    }
    return b;
}

void Mutate(Bytes& s, std::mt19937& rng) {
    if (s.empty()) return;
    switch (rng() % 4) {
        case 0:  // flip a few bits
            for (int k = 1 + static_cast<int>(rng() % 4); k > 0; --k) s[rng() % s.size()] ^= static_cast<uint8_t>(1u << (rng() % 8));
            break;
        case 1:  // overwrite a run
            for (size_t at = rng() % s.size(), k = 1 + rng() % 8; k > 0 && at < s.size(); --k) s[at++] = static_cast<uint8_t>(rng());
            break;
        case 2:  // truncate
            s.resize(rng() % s.size());
            break;
        default:  // swap in the head of the stream at another place
            s.insert(s.begin() + static_cast<long>(rng() % s.size()), s.begin(), s.begin() + static_cast<long>(std::min<size_t>(s.size(), 16)));
            break;
    }
}

// Random bytes behind a header that names a fixed or dynamic block.
Bytes Hostile(std::mt19937& rng) {
    Bytes s(1 + rng() % 600);
    for (auto& b : s) b = static_cast<uint8_t>(rng());
    s[0] = static_cast<uint8_t>((s[0] & ~6u) | (rng() % 2 ? 2u : 4u));
    return s;
}

struct TTally {
    int agreed = 0, zlibFailed = 0;
};

void Compare(const Bytes& stream, TTally& tally, const std::string& what) {
    const auto expected = ZlibInflate(stream);
    const auto ours = Decode(8, stream, static_cast<int32_t>(OutputCap));
    EXPECT_LE(ours.Output.size(), OutputCap) << what;
    if (!expected) {
        ++tally.zlibFailed;
        return;
    }
    ++tally.agreed;
    ASSERT_EQ(ours.Error, "") << what;
    ASSERT_TRUE(ours.Output == *expected) << what << ": " << ours.Output.size() << " vs " << expected->size();
    ASSERT_EQ(ours.Crc, Crc32Of(*expected)) << what;
}

TEST(InflateVersusZlib, ValidStreamsOfEveryLevelAndStrategy) {
    std::mt19937 rng(20261215);
    TTally tally;
    const int strategies[] = {Z_DEFAULT_STRATEGY, Z_FILTERED, Z_HUFFMAN_ONLY, Z_RLE, Z_FIXED};
    for (int i = 0; i < 120; ++i) {
        const Bytes data = SampleData(rng);
        const Bytes stream = ZlibDeflate(data, static_cast<int>(rng() % 10), strategies[rng() % 5],
                                         1 + static_cast<int>(rng() % 9));
        Compare(stream, tally, "valid " + std::to_string(i));
        if (HasFatalFailure()) return;
    }
    EXPECT_EQ(tally.agreed, 120);
}

TEST(InflateVersusZlib, DamagedAndHostileStreams) {
    std::mt19937 rng(77);
    TTally tally;
    for (int i = 0; i < 1500; ++i) {
        Bytes data = SampleData(rng);
        data.resize(std::min<size_t>(data.size(), 6000));
        Bytes stream = ZlibDeflate(data, 1 + static_cast<int>(rng() % 9), rng() % 3 ? Z_DEFAULT_STRATEGY : Z_FIXED, 8);
        Mutate(stream, rng);
        Compare(stream, tally, "damaged " + std::to_string(i));
        Compare(Hostile(rng), tally, "hostile " + std::to_string(i));
        if (HasFatalFailure()) return;
    }
    // Both outcomes occur often enough for the comparison to mean something.
    EXPECT_GT(tally.agreed, 100);
    EXPECT_GT(tally.zlibFailed, 1000);
}

}  // namespace
}  // namespace qz::test
