// Deflate: Info-ZIP output at every level, the block and code edge cases, and
// truncated streams.
#include <gtest/gtest.h>

#include "DecodeHarness.h"

namespace qz::test {
namespace {

TEST(Inflate, InfoZipOutputAtEveryLevelDecodesToItsSources) {
    if (FixtureDir().empty()) GTEST_SKIP() << "fixtures not made (no zip program)";
    for (int level = 0; level <= 9; ++level) ExpectFixtureDecodes("level" + std::to_string(level) + ".zip");
}

constexpr int ClOrder[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};

// A dynamic block header: HLIT and HDIST as written (257 and 1 are added by
// the reader), the code-length code's lengths, then the code-length symbols
// (with their extra bits) that give the literal/length and distance lengths.
struct TClSymbol {
    int symbol;
    uint32_t extra = 0;
};
void PutDynamicHeader(TBitWriter& w, bool last, int hlit, int hdist, const std::vector<int>& clLengths,
                      const std::vector<TClSymbol>& symbols) {
    w.Put(last, 1);
    w.Put(2, 2);
    w.Put(hlit, 5);
    w.Put(hdist, 5);
    w.Put(15, 4);  // all 19 code-length lengths follow
    for (const int s : ClOrder) w.Put(clLengths[s], 3);
    const auto codes = CanonicalCodes(clLengths);
    for (const auto& s : symbols) {
        w.PutCode(codes[s.symbol], clLengths[s.symbol]);
        if (s.symbol == 16) w.Put(s.extra, 2);
        if (s.symbol == 17) w.Put(s.extra, 3);
        if (s.symbol == 18) w.Put(s.extra, 7);
    }
}

// Code-length code: every length 0-15 a 5-bit code, 17 and 18 two bits each.
std::vector<int> ClWithZeroRuns() {
    std::vector<int> cl(19, 5);
    cl[16] = 0;
    cl[17] = cl[18] = 2;
    return cl;
}

// The symbols that write lengths (as listed; all other entries 0) for nlit
// literal/length and ndist distance entries.
std::vector<TClSymbol> LengthSymbols(const std::vector<int>& lengths) {
    std::vector<TClSymbol> out;
    for (const int l : lengths) out.push_back({l});
    return out;
}

// A dynamic block with the given literal/length and distance code lengths,
// followed by symbols (literal/length symbol, then for lengths a distance
// symbol, no extra bits used).
Bytes DynamicBlock(const std::vector<int>& lit, const std::vector<int>& dist, const std::vector<int>& symbols) {
    TBitWriter w;
    std::vector<int> all = lit;
    all.insert(all.end(), dist.begin(), dist.end());
    PutDynamicHeader(w, true, static_cast<int>(lit.size()) - 257, static_cast<int>(dist.size()) - 1,
                     ClWithZeroRuns(), LengthSymbols(all));
    const auto litCodes = CanonicalCodes(lit), distCodes = CanonicalCodes(dist);
    for (size_t i = 0; i < symbols.size(); ++i) {
        const int s = symbols[i];
        w.PutCode(litCodes[s], lit[s]);
        if (s > 256) {
            const int d = symbols[++i];
            w.PutCode(distCodes[d], dist[d]);
        }
    }
    return w.Finish();
}

std::vector<int> Lengths(size_t n, std::initializer_list<std::pair<int, int>> set) {
    std::vector<int> v(n, 0);
    for (const auto& [symbol, length] : set) v[static_cast<size_t>(symbol)] = length;
    return v;
}

Bytes FixedBlock(std::initializer_list<std::pair<int, int>> codes) {  // (code, length) pairs
    TBitWriter w;
    w.Put(1, 1);
    w.Put(1, 2);
    for (const auto& [code, length] : codes) w.PutCode(static_cast<uint32_t>(code), length);
    return w.Finish();
}

TEST(Inflate, BlockAndCodeEdgeCases) {
    struct Case {
        const char* name;
        Bytes stream;
        std::string expected;  // the output, or "!" when the block must fail with nothing written
    };
    TBitWriter badStored;
    badStored.Put(1, 1);
    badStored.Put(0, 2);
    badStored.Put(0, 5);
    badStored.Put(3, 16);
    badStored.Put(0x1234, 16);
    badStored.PutBytes(ToBytes("abc"));
    TBitWriter type3;
    type3.Put(1, 1);
    type3.Put(3, 2);
    TBitWriter hlit287, hdist31, repeatPastEnd, overSubscribedCl;
    PutDynamicHeader(hlit287, true, 30, 0, ClWithZeroRuns(), {});
    PutDynamicHeader(hdist31, true, 0, 30, ClWithZeroRuns(), {});
    PutDynamicHeader(repeatPastEnd, true, 0, 0, ClWithZeroRuns(), {{18, 127}, {18, 127}});
    PutDynamicHeader(overSubscribedCl, true, 0, 0, std::vector<int>(19, 1), {});

    const auto simpleLit = Lengths(258, {{'a', 1}, {256, 2}, {257, 2}});
    const Case cases[] = {
        {"empty fixed block", {0x03, 0x00}, ""},
        {"fixed literal then distance 1 length 258", FixedBlock({{0x30 + 'x', 8}, {0xC5, 8}, {0, 5}, {0, 7}}),
         std::string(259, 'x')},
        {"fixed distance symbol 30 is invalid", FixedBlock({{0x30 + 'x', 8}, {0xC5, 8}, {30, 5}, {0, 7}}), "!"},
        {"fixed length symbol 286 is invalid", FixedBlock({{0x30 + 'x', 8}, {0xC6, 8}, {0, 5}, {0, 7}}), "!"},
        {"stored block with a bad NLEN", badStored.Finish(), "!"},
        {"block type 3", type3.Finish(), "!"},
        {"HLIT 287", hlit287.Finish(), "!"},
        {"HDIST 31", hdist31.Finish(), "!"},
        {"code-length repeat past the end", repeatPastEnd.Finish(), "!"},
        {"over-subscribed code-length code", overSubscribedCl.Finish(), "!"},
        {"single distance code of length 1",
         DynamicBlock(simpleLit, Lengths(1, {{0, 1}}), {'a', 257, 0, 256}), "aaaa"},
        {"incomplete literal/length code",
         DynamicBlock(Lengths(257, {{'a', 2}, {256, 2}}), Lengths(1, {{0, 1}}), {'a', 256}), "!"},
        {"over-subscribed literal/length code",
         DynamicBlock(Lengths(258, {{'a', 1}, {'b', 1}, {256, 1}}), Lengths(1, {{0, 1}}), {'a', 256}), "!"},
        {"length code without distance codes",
         DynamicBlock(simpleLit, Lengths(1, {}), {'a', 257, 0, 256}), "!"},
    };
    for (const auto& c : cases) {
        const auto out = Decode(8, c.stream, 100000);
        EXPECT_EQ(out.Error, "") << c.name;
        if (c.expected == "!") {
            EXPECT_TRUE(out.Output.empty()) << c.name;
        } else {
            EXPECT_EQ(std::string(out.Output.begin(), out.Output.end()), c.expected) << c.name;
            EXPECT_EQ(out.Crc, Crc32Of(ToBytes(c.expected))) << c.name;
        }
    }
}

TEST(Inflate, TruncatedStreamStopsInsteadOfRepeatingItsLastByte) {
    if (FixtureDir().empty()) GTEST_SKIP() << "fixtures not made (no zip program)";
    const Bytes zip = ReadFile(FixtureDir() + "/level6.zip");
    const Bytes source = ReadFile(FixtureDir() + "/src/text.txt");
    for (const auto& m : ReadZipDirectory(zip)) {
        if (m.Name != "text.txt") continue;
        const Bytes data = MemberData(zip, m);
        for (const size_t keep : {size_t{0}, size_t{1}, size_t{10}, size_t{1000}, data.size() / 2, data.size() - 1}) {
            // Declared as 2 GB: without the stop this would write until the
            // size check.
            const auto out = Decode(8, Bytes(data.begin(), data.begin() + keep), 0x7FFFFFFF);
            EXPECT_EQ(out.Error, "") << keep;
            EXPECT_LT(out.Output.size(), source.size()) << keep;
            EXPECT_TRUE(std::equal(out.Output.begin(), out.Output.end(), source.begin())) << keep;
        }
    }
}

TEST(Inflate, EncryptedAndPlainMembersGiveTheSameOutput) {
    if (FixtureDir().empty()) GTEST_SKIP() << "fixtures not made (no zip program)";
    ExpectFixtureDecodes("level6.zip");
    ExpectFixtureDecodes("encrypted.zip", "fixture-pw");
}

}  // namespace
}  // namespace qz::test

namespace qz::test {
namespace {

// Fixed-code symbols with their extra bits, as an encoder writes them.
void PutFixedLiteral(TBitWriter& w, unsigned b) {
    if (b < 144) w.PutCode(0x30 + b, 8);
    else w.PutCode(0x190 + b - 144, 9);
}
void PutFixedMatch(TBitWriter& w, unsigned length, unsigned distance) {
    static const unsigned lbase[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                       31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
    static const unsigned dbase[30] = {1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
                                       193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
    auto extraBits = [](unsigned base, unsigned next) {
        int n = 0;
        while ((1u << n) < next - base) ++n;
        return n;
    };
    unsigned s = 28;
    while (lbase[s] > length) --s;
    const unsigned symbol = 257 + s;
    if (symbol < 280) w.PutCode(symbol - 256, 7);
    else w.PutCode(0xC0 + symbol - 280, 8);
    if (s < 28) w.Put(length - lbase[s], extraBits(lbase[s], lbase[s + 1]));
    unsigned d = 29;
    while (dbase[d] > distance) --d;
    w.PutCode(d, 5);
    w.Put(distance - dbase[d], extraBits(dbase[d], d < 29 ? dbase[d + 1] : 32769));
}

// One final block of fixed codes, with the output it must decode to.
struct TFixedBlock {
    TBitWriter w;
    Bytes expected;
    TFixedBlock() {
        w.Put(1, 1);
        w.Put(1, 2);
    }
    void Literal(uint8_t b) {
        PutFixedLiteral(w, b);
        expected.push_back(b);
    }
    void Match(unsigned length, unsigned distance) {
        PutFixedMatch(w, length, distance);
        for (unsigned i = 0; i < length; ++i) expected.push_back(expected[expected.size() - distance]);
    }
    Bytes Finish() {
        w.PutCode(0, 7);
        return w.Finish();
    }
};

// Every short distance (the repeating patterns), every length class, and
// copies that run up to the window's end, against a plain byte-by-byte copy.
TEST(Inflate, CopiesOfEveryShortDistanceAndLength) {
    TFixedBlock block;
    const Bytes& expected = block.expected;
    auto literal = [&](uint8_t b) { block.Literal(b); };
    auto match = [&](unsigned length, unsigned distance) { block.Match(length, distance); };
    for (unsigned i = 0; i < 40; ++i) literal(static_cast<uint8_t>('A' + i % 26 + (i & 32)));
    for (unsigned distance = 1; distance <= 20; ++distance)
        for (const unsigned length : {3u, 4u, 7u, 8u, 9u, 15u, 16u, 17u, 31u, 100u, 257u, 258u}) {
            match(length, distance);
            literal(static_cast<uint8_t>(distance * 7 + length));
        }
    while (expected.size() < 100000) match(258, 32768 - (expected.size() % 7) > expected.size() ? 11 : 32768);
    literal('z');
    const auto out = Decode(8, block.Finish(), static_cast<int32_t>(expected.size()));
    EXPECT_EQ(out.Error, "");
    EXPECT_TRUE(out.Output == expected) << out.Output.size();
}

// The fast loop decodes up to two literals and a match per pass. A pass that
// starts 260 bytes before the window's end and brings two literals and a
// 258-byte match fills the window exactly; the window must then be flushed
// before the next byte (a fuzzing finding: the next byte once went past the
// window's end). Built from fixed codes: 'a', matches up to that pass, then
// the pass, then enough input that the fast loop was running.
TEST(Inflate, PassThatFillsTheWindowExactly) {
    for (const unsigned lastDistance : {1u, 9u, 32510u}) {
        TFixedBlock block;
        const Bytes& expected = block.expected;
        auto literal = [&](uint8_t b) { block.Literal(b); };
        auto match = [&](unsigned length, unsigned distance) { block.Match(length, distance); };
        literal('a');
        for (int i = 0; i < 125; ++i) match(258, 1);
        literal('b');  // breaks the run, so that the longer copies below differ
        while (expected.size() < 32508 - 257) match(258, 1);
        match(32508 - static_cast<unsigned>(expected.size()), 1);
        ASSERT_EQ(expected.size(), 32508u);
        literal('c');
        literal('d');
        match(258, lastDistance);
        for (int i = 0; i < 80; ++i) literal(static_cast<uint8_t>('e' + i % 20));
        while (expected.size() < 80000) match(258, 300);  // on through the next window
        const auto out = Decode(8, block.Finish(), static_cast<int32_t>(expected.size()));
        EXPECT_EQ(out.Error, "") << lastDistance;
        EXPECT_TRUE(out.Output == expected) << lastDistance << ": " << out.Output.size();
    }
}

// A match of distance 32768 reads the oldest byte of the window, the one its
// first byte replaces; nothing written just before it (a literal stored a
// word at a time, say) may touch that byte. Encoders rarely reach that far
// back, so the block is built here: 'a' and 'b' (2-bit codes) alternate past
// the window's end, then one 'b' and a 3-byte match from 32768 back, then
// enough literals that the fast loop was running there.
TEST(Inflate, MatchOfTheWholeWindowReadsItsOldestByte) {
    for (const unsigned singleAt : {32768u + 100u, 32768u + 101u, 65536u + 7u}) {
        std::vector<int> lit(286, 0), dist(30, 0);
        lit['a'] = lit['b'] = lit[256] = 2;
        lit[257] = lit[285] = 3;  // lengths 3 and 258
        dist[0] = dist[29] = 1;   // distances 1 and 24577 + 13 extra bits
        std::vector<int> all = lit;
        all.insert(all.end(), dist.begin(), dist.end());
        TBitWriter w;
        PutDynamicHeader(w, true, 286 - 257, 30 - 1, ClWithZeroRuns(), LengthSymbols(all));
        const auto litCodes = CanonicalCodes(lit), distCodes = CanonicalCodes(dist);
        Bytes expected;
        auto literal = [&](uint8_t b) {
            w.PutCode(litCodes[b], 2);
            expected.push_back(b);
        };
        while (expected.size() < singleAt) literal(expected.size() % 2 ? 'b' : 'a');
        literal('b');
        w.PutCode(litCodes[257], 3);
        w.PutCode(distCodes[29], 1);
        w.Put(8191, 13);
        for (int i = 0; i < 3; ++i) expected.push_back(expected[expected.size() - 32768]);
        while (expected.size() < singleAt + 400) literal(expected.size() % 3 ? 'b' : 'a');
        w.PutCode(litCodes[256], 2);
        const auto out = Decode(8, w.Finish(), static_cast<int32_t>(expected.size()));
        EXPECT_EQ(out.Error, "") << singleAt;
        EXPECT_TRUE(out.Output == expected) << singleAt << ": " << out.Output.size();
    }
}

}  // namespace
}  // namespace qz::test
