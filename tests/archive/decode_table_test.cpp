// The decoding table builder: its results, width narrowing and entries, and
// the fuzzing findings that reached it.
#include <gtest/gtest.h>

#include "DecodeHarness.h"
#include "archive/DecodeTable.h"

namespace qz::test {
namespace {

TEST(DecodeTable, ResultsAndWidths) {
    struct Case {
        const char* name;
        std::vector<uint8_t> lengths;
        int width;
        TBuildResult result;
        int widthUsed;
    };
    const Case cases[] = {
        {"complete", {2, 2, 2, 2}, 9, TBuildResult::Complete, 2},
        {"complete, mixed lengths, wide request narrowed", {1, 2, 3, 3}, 9, TBuildResult::Complete, 3},
        {"narrow request widened to the shortest", {3, 3, 3, 3, 3, 3, 3, 3}, 1, TBuildResult::Complete, 3},
        {"incomplete", {2, 2, 2}, 9, TBuildResult::Incomplete, 2},
        {"single code of length 1", {0, 1}, 6, TBuildResult::Complete, 1},
        {"over-subscribed", {1, 1, 1}, 7, TBuildResult::OverSubscribed, 1},
        {"no codes", {0, 0, 0}, 7, TBuildResult::Complete, 0},
        // Only codes longer than any first level built (a fuzzing finding:
        // this once indexed past the builder's arrays).
        {"only 12-bit codes", {12, 12, 12, 0, 12}, 9, TBuildResult::Incomplete, 0},
        {"only 16-bit codes", std::vector<uint8_t>(300, 16), 9, TBuildResult::Incomplete, 0},
    };
    for (const auto& c : cases) {
        TDecodeTable table;
        EXPECT_EQ(BuildDecodeTable(c.lengths.data(), static_cast<int>(c.lengths.size()), 256, nullptr, nullptr,
                                   c.width, table),
                  c.result)
            << c.name;
        if (c.result == TBuildResult::Complete || c.result == TBuildResult::Incomplete) {
            EXPECT_EQ(table.Width, c.widthUsed) << c.name;
        }
        FreeDecodeTable(table);
        EXPECT_TRUE(table.Entries.empty());
    }
}

TEST(DecodeTable, SubTablesHoldTheLongCodes) {
    // Lengths 1, 2, 3, 4, 5, 5: with a first level of 2 bits, codes 2-5 of
    // length 3 and more continue in one sub-table under prefix "11".
    const uint8_t lengths[] = {1, 2, 3, 4, 5, 5};
    TDecodeTable table;
    ASSERT_EQ(BuildDecodeTable(lengths, 6, 6, nullptr, nullptr, 2, table), TBuildResult::Complete);
    ASSERT_EQ(table.Width, 2);
    const auto codes = CanonicalCodes({1, 2, 3, 4, 5, 5});
    for (int symbol = 0; symbol < 6; ++symbol) {
        // The code's bits as they arrive: most significant first.
        uint32_t input = 0;
        for (int i = 0; i < lengths[symbol]; ++i) input |= ((codes[symbol] >> (lengths[symbol] - 1 - i)) & 1u) << i;
        TDecodeEntry e = table.Entries[input & 3];
        int consumed = 0;
        if (e.Op > OpLiteral && e.Op != OpInvalid) {
            consumed = e.Bits;
            e = table.Entries[e.Value + ((input >> consumed) & ((1u << (e.Op - 16)) - 1))];
        }
        EXPECT_EQ(e.Op, OpLiteral) << symbol;
        EXPECT_EQ(e.Value, symbol);
        EXPECT_EQ(consumed + e.Bits, lengths[symbol]) << symbol;
    }
}

// Inputs the fuzz targets found; each must decode without a fault.
TEST(DecodeTable, FuzzFindingsDecodeWithoutFault) {
    const Bytes inflateLongCodes = {
      0x8d, 0xbd, 0xe9, 0x76, 0xda, 0xd8, 0xb6, 0x3f, 0xfa, 0xfd, 0x8c, 0x71,
      0xde, 0x61, 0xbf, 0xc2, 0xbd, 0x1f, 0xee, 0xfb, 0x62, 0xa5, 0x2b, 0x4c,
      0x12, 0x01, 0x92, 0x68, 0x84, 0x00, 0x21, 0x81, 0x84, 0x84, 0x1a, 0x24,
      0x21, 0x39, 0x94, 0x53, 0x8e, 0x9b, 0x38, 0x95, 0xb2, 0x9d, 0xc6, 0x4e,
      0xdc, 0x86, 0x1a, 0x77, 0xfd, 0x34, 0x59, 0x48, 0xd8, 0xd9, 0xff, 0x7b,
      0xcf, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff,
      0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff,
      0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff,
      0xff, 0xff, 0xff, 0x3f, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff,
      0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff,
      0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0x01, 0x00, 0x00,
      0x00, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff,
      0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff,
      0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xad, 0x54, 0x4d,
      0x6b, 0x21, 0xe7, 0x87, 0xfc, 0x93, 0xcb, 0x34, 0xc8, 0x86, 0x6a, 0x23,
      0x0f, 0x05, 0x8f, 0xb2, 0xdd, 0xd2, 0x36, 0xb3
    };
    // A fixed block ending in length code 286 or 287, which is invalid, read
    // by the careful step near the end of the input.
    const Bytes inflateInvalidLengthCode = {0x93, 0x8e, 0x36, 0x1a, 0x77, 0x59, 0x48, 0xd7, 0xa8,
                                            0xd5, 0x44, 0x2e, 0x0b, 0x2f, 0x97, 0xfd, 0x34};
    for (const Bytes* input : {&inflateLongCodes, &inflateInvalidLengthCode}) {
        const auto out = Decode(8, *input, 1 << 20);
        EXPECT_TRUE(out.Error.empty() || out.Error == "File is larger than uncompressed size!") << out.Error;
    }
}

}  // namespace
}  // namespace qz::test
