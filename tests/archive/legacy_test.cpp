// Shrink, reduce and implode: hand-made streams for the cases real archives
// rarely show (partial clear, the 144 escape, the implode variants absent from
// the corpus), and truncated members of the corpus.
#include <gtest/gtest.h>

#include "DecodeHarness.h"

namespace qz::test {
namespace {

std::string Text(const Bytes& b) { return std::string(b.begin(), b.end()); }

// --- shrink -------------------------------------------------------------

Bytes ShrinkCodes(std::initializer_list<std::pair<uint32_t, int>> codes) {  // (code, width)
    TBitWriter w;
    for (const auto& [code, width] : codes) w.Put(code, width);
    return w.Finish();
}

TEST(Shrink, HandMadeStreams) {
    struct Case {
        const char* name;
        Bytes stream;
        std::string expected;
    };
    const Case cases[] = {
        {"first code unreadable", {}, ""},
        {"single literal", ShrinkCodes({{'a', 9}}), "a"},
        {"code being defined decodes to previous string plus its first byte", ShrinkCodes({{'a', 9}, {257, 9}}),
         "aaa"},
        {"widening to 10 bits", ShrinkCodes({{'a', 9}, {256, 9}, {1, 9}, {'b', 10}, {257, 10}}), "abab"},
        // After the partial clear the leaves 259 and 260 are free again; the
        // next string defined takes 259, the lowest freed code.
        {"partial clear reuses the lowest freed code",
         ShrinkCodes({{'a', 9}, {'b', 9}, {257, 9}, {258, 9}, {'c', 9}, {256, 9}, {2, 9}, {257, 9}, {259, 9},
                      {260, 9}}),
         "ababbacabcaabc"},
    };
    for (const auto& c : cases) {
        const auto out = Decode(1, c.stream, 1000);
        EXPECT_EQ(out.Error, "") << c.name;
        EXPECT_EQ(Text(out.Output), c.expected) << c.name;
    }
}

TEST(Shrink, DamagedStreamsEndWithoutRunningAway) {
    // Widening past 13 bits, codes beyond the table, self-referring chains.
    const Bytes cases[] = {
        ShrinkCodes({{'a', 9}, {256, 9}, {1, 9}, {256, 10}, {1, 10}, {256, 11}, {1, 11}, {256, 12}, {1, 12},
                     {256, 13}, {1, 13}, {5, 14}}),
        ShrinkCodes({{'a', 9}, {300, 9}, {301, 9}, {511, 9}}),
        ShrinkCodes({{'a', 9}, {'b', 9}, {256, 9}, {2, 9}, {257, 9}, {257, 9}, {257, 9}}),
    };
    for (const auto& stream : cases) {
        const auto out = Decode(1, stream, 100000);
        EXPECT_TRUE(out.Error.empty() || out.Error == "File is larger than uncompressed size!");
        EXPECT_LT(out.Output.size(), 100000u);
    }
}

// --- reduce -------------------------------------------------------------

// A reduced stream without follower sets: every byte is written as 8 bits.
Bytes Reduced(const Bytes& bytes) {
    TBitWriter w;
    for (int i = 0; i < 256; ++i) w.Put(0, 6);
    w.PutBytes(bytes);
    return w.Finish();
}

TEST(Reduce, EscapeAndCopiesAtEveryFactor) {
    struct Case {
        const char* name;
        uint16_t method;
        Bytes stream;
        std::string expected;
    };
    const auto abc = [](std::initializer_list<uint8_t> tail) {
        Bytes b = ToBytes("ABC");
        b.insert(b.end(), tail);
        return b;
    };
    const Case cases[] = {
        {"144 then 0 is one byte 144", 2, Reduced({'A', 144, 0, 'B'}), "A\x90" "B"},
        {"factor 1 copy", 2, Reduced(abc({144, 1, 2})), "ABCABCA"},
        {"factor 1 length at its mask takes another byte", 2, Reduced(abc({144, 127, 10, 0})),
         "ABC" + std::string(140, 'C')},
        {"factor 2 copy", 3, Reduced(abc({144, 2, 2})), "ABCABCAB"},
        {"factor 3 copy", 4, Reduced(abc({144, 1, 0})), "ABCCCCC"},
        {"factor 4 copy", 5, Reduced(abc({144, 2, 2})), "ABCABCAB"},
        {"factor 4 length at its mask", 5, Reduced(abc({144, 15, 2, 2})), "ABC" + std::string("ABCABCABCABCABCABCABC").substr(0, 20)},
        {"copy from before the start gives zeros", 5, Reduced({'A', 144, 0x10, 0}), std::string("A\0\0\0", 4)},
        {"factor 2 high distance bits", 3, Reduced({'A', 144, 0x40, 0}), std::string("A\0\0\0", 4)},
    };
    for (const auto& c : cases) {
        const auto out = Decode(c.method, c.stream, static_cast<int32_t>(c.expected.size()));
        EXPECT_EQ(out.Error, "") << c.name;
        EXPECT_EQ(Text(out.Output), c.expected) << c.name;
    }
}

TEST(Reduce, LastCopyPastTheDeclaredSizeIsRefused) {
    const auto out = Decode(2, Reduced({'A', 'B', 'C', 144, 1, 2}), 5);
    EXPECT_EQ(out.Error, "File is larger than uncompressed size!");
    EXPECT_TRUE(out.Output.empty());
}

// --- implode ------------------------------------------------------------

// An implode stream with trees of equal code lengths (literal 8 bits, length
// and distance 6 bits), so that symbol i has code i.
class TImplodeWriter {
public:
    TImplodeWriter(bool bigDictionary, bool literalTree) : big_(bigDictionary), literalTree_(literalTree) {
        if (literalTree_) Tree(16, 0xF7);
        Tree(4, 0xF5);
        Tree(4, 0xF5);
    }
    void Literal(uint8_t b) {
        bits_.Put(1, 1);
        if (literalTree_)
            bits_.PutCode(~uint32_t{b} & 0xFF, 8);
        else
            bits_.Put(b, 8);
        expected_.push_back(b);
    }
    void Copy(unsigned distance, unsigned length) {
        const unsigned lowBits = big_ ? 7 : 6, minimum = literalTree_ ? 3 : 2;
        bits_.Put(0, 1);
        bits_.Put((distance - 1) & ((1u << lowBits) - 1), static_cast<int>(lowBits));
        bits_.PutCode(~((distance - 1) >> lowBits) & 63, 6);
        const unsigned symbol = std::min(length - minimum, 63u);
        bits_.PutCode(~symbol & 63, 6);
        if (symbol == 63) bits_.Put(length - minimum - 63, 8);
        for (unsigned i = 0; i < length; ++i)
            expected_.push_back(distance <= expected_.size() ? expected_[expected_.size() - distance] : 0);
    }
    uint16_t Flags() const { return static_cast<uint16_t>((big_ ? 2 : 0) | (literalTree_ ? 4 : 0)); }
    Bytes Stream() {
        Bytes out = header_;
        const Bytes bits = bits_.Finish();
        out.insert(out.end(), bits.begin(), bits.end());
        return out;
    }
    const Bytes& Expected() const { return expected_; }

private:
    void Tree(int bytes, uint8_t each) {
        header_.push_back(static_cast<uint8_t>(bytes - 1));
        header_.insert(header_.end(), static_cast<size_t>(bytes), each);
    }
    bool big_, literalTree_;
    Bytes header_, expected_;
    TBitWriter bits_;
};

TEST(Implode, DictionaryAndLiteralTreeVariants) {
    for (const bool big : {false, true}) {
        for (const bool literalTree : {false, true}) {
            TImplodeWriter w(big, literalTree);
            for (const char c : std::string("implode variants ")) w.Literal(static_cast<uint8_t>(c));
            w.Copy(17, 40);       // overlapping copy
            w.Copy(3, 70);        // the longest symbol with its extra byte
            w.Copy(big ? 8000 : 4000, 5);  // reaches before the start: zeros
            w.Literal('!');
            TTestHost host;
            const auto out = Decode(6, w.Stream(), static_cast<int32_t>(w.Expected().size()), w.Flags(), "", 0, 0,
                                    &host);
            EXPECT_EQ(out.Error, "") << big << literalTree;
            EXPECT_EQ(out.Output, w.Expected()) << big << literalTree;
        }
    }
}

TEST(Implode, TreeDescriptionsOfTheWrongSizeWriteNothing) {
    for (const int bytes : {15, 17}) {  // 16 codes per byte 0xF7, 0x07 adds one: 255 or 257 codes
        Bytes stream{static_cast<uint8_t>(bytes - 1)};
        stream.insert(stream.end(), 15, 0xF7);
        stream.push_back(bytes == 15 ? 0xE7 : 0xF7);
        if (bytes == 17) stream.push_back(0x07);
        stream.insert(stream.end(), 200, 0x55);
        const auto out = Decode(6, stream, 1000, 4);
        EXPECT_EQ(out.Error, "");
        EXPECT_TRUE(out.Output.empty()) << bytes;
    }
}

// --- corpus members: the distance table width and truncation ---------------

TZipMember CorpusMember(const Bytes& zip, const std::string& name) {
    for (const auto& m : ReadZipDirectory(zip))
        if (m.Name == name) return m;
    ADD_FAILURE() << name;
    return {};
}

TEST(Implode, DistanceTableWidthFollowsCompressedSizeWithoutChangingOutput) {
    QZ_REQUIRE_CORPUS();
    const Bytes zip = ReadFile(std::string(QZ_CORPUS_DIR) + "/cc_lorem.zip");
    const auto m = CorpusMember(zip, "LOREM.TXT");
    Bytes data = MemberData(zip, m);
    ASSERT_LT(data.size(), 200000u);
    for (const size_t size : {size_t{200000}, size_t{200001}}) {
        Bytes padded = data;
        padded.resize(size, 0xA5);
        const auto out = Decode(6, padded, static_cast<int32_t>(m.UncompressedSize), m.Flags);
        EXPECT_EQ(out.Crc, m.Crc) << size;
    }
}

TEST(LegacyMethods, TruncatedMembersStopEarly) {
    QZ_REQUIRE_CORPUS();
    struct Case {
        const char* archive;
        const char* member;
    };
    const Case cases[] = {{"cc_lorem.zip", "LOREM.TXT"},   // implode
                          {"hw_shr.zip", "TESTDAT3.TXT"},  // shrink
                          {"pk080b1.zip", nullptr},        // reduce, factors 1 to 4
                          {"pk080b2.zip", nullptr},
                          {"pk080b3.zip", nullptr},
                          {"pk080b4.zip", nullptr}};
    for (const auto& c : cases) {
        const Bytes zip = ReadFile(std::string(QZ_CORPUS_DIR) + "/" + c.archive);
        for (const auto& m : ReadZipDirectory(zip)) {
            if (c.member ? m.Name != c.member : (m.Method < 2 || m.Method > 5 || m.UncompressedSize < 2000)) continue;
            const auto full = DecodeMember(zip, m);
            ASSERT_EQ(full.Crc, m.Crc) << c.archive << " " << m.Name;
            const Bytes data = MemberData(zip, m);
            for (const size_t keep : {size_t{0}, size_t{5}, data.size() / 3, data.size() - 2}) {
                const auto out = Decode(m.Method, Bytes(data.begin(), data.begin() + keep),
                                        static_cast<int32_t>(m.UncompressedSize), m.Flags);
                SCOPED_TRACE(std::string(c.archive) + " " + m.Name + " keep " + std::to_string(keep));
                EXPECT_EQ(out.Error, "");
                EXPECT_LT(out.Output.size(), full.Output.size());
                EXPECT_TRUE(std::equal(out.Output.begin(), out.Output.end(), full.Output.begin()));
            }
        }
    }
}

}  // namespace
}  // namespace qz::test
