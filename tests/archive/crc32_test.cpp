// CRC-32 by slicing-by-16 against the byte-at-a-time definition, and the
// percent arithmetic of the progress events.
#include <gtest/gtest.h>

#include <random>

#include "DecodeHarness.h"

namespace qz::test {
namespace {

uint32_t BytewiseCrc(const uint8_t* data, size_t n) {
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < n; ++i) {
        crc ^= data[i];
        for (int k = 0; k < 8; ++k) crc = (crc & 1) ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
    }
    return ~crc;
}

TEST(Crc32, KnownValues) {
    EXPECT_EQ(Crc32Of(ToBytes("123456789")), 0xCBF43926u);
    EXPECT_EQ(Crc32Of({}), 0u);
    EXPECT_EQ(Crc32Of(ToBytes("The quick brown fox jumps over the lazy dog")), 0x414FA339u);
}

// Both ways (carry-less folding where the processor has it, and the portable
// slicing) at every length class and alignment: the lengths reach several
// steps of the widest folding (256 bytes) with every kind of tail.
TEST(Crc32, FastWaysEqualBytewiseAtEveryLengthAndAlignment) {
    std::mt19937 rng(5);
    Bytes data(1400);
    for (auto& b : data) b = static_cast<uint8_t>(rng());
    for (size_t offset = 0; offset < 16; ++offset)
        for (size_t n = 0; offset + n <= data.size(); n += 7) {
            const uint32_t expected = BytewiseCrc(data.data() + offset, n);
            ASSERT_EQ(~Crc32Update(0xFFFFFFFFu, data.data() + offset, n), expected) << offset << " " << n;
            ASSERT_EQ(~Crc32Sliced(0xFFFFFFFFu, data.data() + offset, n), expected) << offset << " " << n;
        }
}

TEST(Crc32, RunsOnAcrossCalls) {
    const Bytes data = ToBytes("split across several calls of different lengths");
    uint32_t crc = 0xFFFFFFFFu;
    crc = Crc32Update(crc, data.data(), 5);
    crc = Crc32Update(crc, data.data() + 5, 20);
    crc = Crc32Update(crc, data.data() + 25, data.size() - 25);
    EXPECT_EQ(~crc, Crc32Of(data));
}

TEST(PercentDone, RoundsHalvesToEvenAndCapsAt100) {
    struct Case {
        int64_t done, total;
        int percent;
    };
    const Case cases[] = {
        {0, 0, 0},    {5, 0, 0},     {5, -1, 0},    {0, 10, 0},      {1, 3, 33},   {2, 3, 67},
        {1, 2, 50},   {1, 200, 0},   {3, 200, 2},   {5, 200, 2},     {7, 200, 4},  {199, 200, 100},
        {10, 10, 100}, {11, 10, 100}, {int64_t{1} << 40, (int64_t{1} << 41) + 1, 50},
    };
    for (const auto& c : cases) EXPECT_EQ(PercentDone(c.done, c.total), c.percent) << c.done << "/" << c.total;
}

}  // namespace
}  // namespace qz::test
