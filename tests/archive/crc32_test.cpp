// CRC-32 against the byte-at-a-time definition on every path the machine can
// run (each forced in turn, a path the processor lacks skipped by name), and
// the percent arithmetic of the progress events.
#include <gtest/gtest.h>

#include <random>

#include "DecodeHarness.h"

namespace qz::test {
namespace {

// The reference for the faster ways: it works bit by bit, lowest bit first, with the reflected
// polynomial. The register starts with all bits set and is inverted at the end, so empty input
// gives ~0xFFFFFFFF = 0.
uint32_t BytewiseCrc(const uint8_t* data, size_t n) {
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < n; ++i) {
        crc ^= data[i];
        for (int k = 0; k < 8; ++k) crc = (crc & 1) ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
    }
    return ~crc;
}

// Fixed results that do not depend on BytewiseCrc, so an error shared by the reference and the
// fast code would still be noticed.
TEST(Crc32, KnownValues) {
    EXPECT_EQ(Crc32Of(ToBytes("123456789")), 0xCBF43926u);
    EXPECT_EQ(Crc32Of({}), 0u);
    EXPECT_EQ(Crc32Of(ToBytes("The quick brown fox jumps over the lazy dog")), 0x414FA339u);
}

// Both ways (carry-less folding where the processor has it, and the portable
// slicing) at every length class and alignment: the lengths reach several
// steps of the widest folding (256 bytes) with every kind of tail.
TEST(Crc32, FastWaysEqualBytewiseAtEveryLengthAndAlignment) {
    // The fixed seed gives the same bytes on each run, so a reported offset and length can be
    // reproduced.
    std::mt19937 rng(5);
    Bytes data(1400);
    for (auto& b : data) b = static_cast<uint8_t>(rng());
    // The step of 7 shares no factor with 64, so the lengths pass through every remainder modulo
    // 64 within 448 bytes. Length 0 is included and must leave the register as it was.
    for (size_t offset = 0; offset < 16; ++offset)
        for (size_t n = 0; offset + n <= data.size(); n += 7) {
            const uint32_t expected = BytewiseCrc(data.data() + offset, n);
            // Crc32Update and Crc32Sliced take and return the raw register, without the final
            // inversion; hence the all-ones start and the ~ here.
            ASSERT_EQ(~Crc32Update(0xFFFFFFFFu, data.data() + offset, n), expected) << offset << " " << n;
            ASSERT_EQ(~Crc32Sliced(0xFFFFFFFFu, data.data() + offset, n), expected) << offset << " " << n;
        }
}

// Forces one path for a test and puts the automatic choice back after it.
class Crc32Path : public ::testing::TestWithParam<TCrc32Path> {
protected:
    // The forced path is state shared by the whole process, since Crc32Update has no parameter for
    // it. A path that cannot be forced skips the test body, which would otherwise check some other
    // path under this one's name.
    void SetUp() override {
        if (!ForceCrc32Path(GetParam()))
            GTEST_SKIP() << "this processor or build has no " << Crc32PathName(GetParam()) << " path";
        ASSERT_EQ(ActiveCrc32Path(), GetParam());
    }
    // GoogleTest calls this after a skipped or failed test too. A path left forced would leak into
    // later tests, for instance into the one that records the automatic choice as the best.
    void TearDown() override { ForceCrc32Path(TCrc32Path::Automatic); }
};

TEST_P(Crc32Path, EqualsBytewiseAtEveryLengthAndAlignment) {
    std::mt19937 rng(11);
    Bytes data(1400);
    for (auto& b : data) b = static_cast<uint8_t>(rng());
    for (size_t offset = 0; offset < 16; ++offset)
        for (size_t n = 0; offset + n <= data.size(); n += 7)
            ASSERT_EQ(~Crc32Update(0xFFFFFFFFu, data.data() + offset, n), BytewiseCrc(data.data() + offset, n))
                << Crc32PathName(GetParam()) << " " << offset << " " << n;
    EXPECT_EQ(Crc32Of(ToBytes("123456789")), 0xCBF43926u);
}

TEST_P(Crc32Path, LongBuffersRunOnAcrossCallsOfEveryWidth) {
    std::mt19937 rng(12);
    Bytes data(70000);
    for (auto& b : data) b = static_cast<uint8_t>(rng());
    const uint32_t whole = BytewiseCrc(data.data(), data.size());
    EXPECT_EQ(~Crc32Update(0xFFFFFFFFu, data.data(), data.size()), whole);
    uint32_t crc = 0xFFFFFFFFu;
    size_t at = 0;
    // The sizes sit at and just below 64 and 256 bytes, and the odd ones shift the start of later
    // pieces: 256 begins at 383 and 1,000 at 639. Together they cover 17,639 bytes, and the call
    // after the loop takes the other 52,361.
    for (size_t piece : {1u, 63u, 64u, 255u, 256u, 1000u, 16000u}) {
        crc = Crc32Update(crc, data.data() + at, piece);
        at += piece;
    }
    crc = Crc32Update(crc, data.data() + at, data.size() - at);
    // The register is inverted once, after the last piece; inverting it between calls would feed a
    // wrong start value to the next one.
    EXPECT_EQ(~crc, whole);
}

INSTANTIATE_TEST_SUITE_P(EveryPath, Crc32Path,
                         ::testing::Values(TCrc32Path::Sliced, TCrc32Path::Clmul, TCrc32Path::WideClmul),
                         [](const ::testing::TestParamInfo<TCrc32Path>& info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names and needs them to be distinct, so a new path in the list
                             // above needs its own case here.
                             switch (info.param) {
                                 case TCrc32Path::Sliced: return std::string("Sliced");
                                 case TCrc32Path::Clmul: return std::string("Clmul");
                                 case TCrc32Path::WideClmul: return std::string("WideClmul");
                                 default: return std::string("Automatic");
                             }
                         });

TEST(Crc32, AnUnavailablePathChangesNothingAndAutomaticTakesTheBest) {
    // Must be read before anything is forced, because it is the value that Automatic has to bring
    // back at the end.
    const TCrc32Path best = ActiveCrc32Path();
    ASSERT_NE(best, TCrc32Path::Automatic);
    ASSERT_TRUE(ForceCrc32Path(TCrc32Path::Sliced));
    EXPECT_EQ(ActiveCrc32Path(), TCrc32Path::Sliced);
    for (TCrc32Path path : {TCrc32Path::Clmul, TCrc32Path::WideClmul})
        if (!Crc32PathAvailable(path)) {
            // A refused request must leave the earlier choice, Sliced, in force. On a machine with
            // both other paths this branch is not entered.
            EXPECT_FALSE(ForceCrc32Path(path));
            EXPECT_EQ(ActiveCrc32Path(), TCrc32Path::Sliced);
        }
    ASSERT_TRUE(ForceCrc32Path(TCrc32Path::Automatic));
    EXPECT_EQ(ActiveCrc32Path(), best);
}

TEST(Crc32, RunsOnAcrossCalls) {
    const Bytes data = ToBytes("split across several calls of different lengths");
    uint32_t crc = 0xFFFFFFFFu;
    // Pieces of 5, 20 and 22 bytes, each call continuing from the register the previous one
    // returned.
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
    // A total of zero or less gives 0. Halves go to the even neighbour: 1/200 is 0.5 and gives 0,
    // 3/200 is 1.5 and gives 2, 5/200 is 2.5 and also gives 2. The last case needs 64-bit
    // arithmetic and lies just under 50 percent.
    const Case cases[] = {
        {0, 0, 0},    {5, 0, 0},     {5, -1, 0},    {0, 10, 0},      {1, 3, 33},   {2, 3, 67},
        {1, 2, 50},   {1, 200, 0},   {3, 200, 2},   {5, 200, 2},     {7, 200, 4},  {199, 200, 100},
        {10, 10, 100}, {11, 10, 100}, {int64_t{1} << 40, (int64_t{1} << 41) + 1, 50},
    };
    for (const auto& c : cases) EXPECT_EQ(PercentDone(c.done, c.total), c.percent) << c.done << "/" << c.total;
}

}  // namespace
}  // namespace qz::test
