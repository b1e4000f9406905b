// The DOS date-time repair and conversion, and the small text routines.
#include <gtest/gtest.h>

#include "archive/LfnFileStream.h"

namespace qz {
namespace {

// Packs calendar fields into the 32-bit DOS date-time used as input and expected value of the
// repair and conversion tests. Dos takes a real year and whole seconds, so an odd second is lost:
// 58 is stored as 29. RawDos takes the fields as stored, which lets a test build values no real
// date has. Neither masks its arguments, so one too wide for its bits would spill into the field
// above.
uint32_t Dos(unsigned year, unsigned month, unsigned day, unsigned hour, unsigned minute, unsigned second) {
    return ((year - 1980) << 25) | (month << 21) | (day << 16) | (hour << 11) | (minute << 5) | (second / 2);
}

// Raw fields, also out of range (year counted from 1980, seconds halved).
uint32_t RawDos(unsigned yearField, unsigned month, unsigned day, unsigned hour, unsigned minute, unsigned sec2) {
    return (yearField << 25) | (month << 21) | (day << 16) | (hour << 11) | (minute << 5) | sec2;
}

TEST(DosDateTime, RepairLeavesValidValuesAndClampsEachBadField) {
    struct Case {
        const char* what;
        uint32_t in;
        uint32_t out;
    };
    // A row with one bad field keeps the others valid, which shows that the clamp leaves the
    // neighbours alone. Year field 125 (2105) becomes 119 (2099), and a seconds field of 31
    // becomes 29, that is 58 seconds.
    const Case cases[] = {
        {"valid", Dos(2005, 6, 15, 12, 30, 58), Dos(2005, 6, 15, 12, 30, 58)},
        {"month 0", RawDos(25, 0, 15, 12, 30, 29), RawDos(25, 1, 15, 12, 30, 29)},
        {"month 13", RawDos(25, 13, 15, 12, 30, 29), RawDos(25, 12, 15, 12, 30, 29)},
        {"hour 25", RawDos(25, 6, 15, 25, 30, 29), RawDos(25, 6, 15, 23, 30, 29)},
        {"year 2105", RawDos(125, 6, 15, 12, 30, 29), RawDos(119, 6, 15, 12, 30, 29)},
        {"day 0", RawDos(25, 6, 0, 12, 30, 29), RawDos(25, 6, 1, 12, 30, 29)},
        {"minute 63", RawDos(25, 6, 15, 12, 63, 29), RawDos(25, 6, 15, 12, 59, 29)},
        {"seconds 62", RawDos(25, 6, 15, 12, 30, 31), RawDos(25, 6, 15, 12, 30, 29)},
        {"all zero", 0, RawDos(0, 1, 1, 0, 0, 0)},
        {"all ones", 0xFFFFFFFFu, RawDos(119, 12, 31, 23, 59, 29)},
        {"31 February is not checked", RawDos(25, 2, 31, 0, 0, 0), RawDos(25, 2, 31, 0, 0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(RepairDosDateTime(c.in), c.out);
    }
}

TEST(DosDateTime, ConversionToADateTimeValue) {
    double value = 0;
    ASSERT_TRUE(TryDosDateTimeToDateTime(Dos(1980, 1, 1, 0, 0, 0), value));
    EXPECT_DOUBLE_EQ(value, 29221.0);  // days from 1899-12-30
    ASSERT_TRUE(TryDosDateTimeToDateTime(Dos(2000, 2, 29, 12, 0, 0), value));
    EXPECT_DOUBLE_EQ(value, 36585.5);
    // Repair lets 31 February through, so the conversion is the step that must refuse a day its
    // month lacks.
    EXPECT_FALSE(TryDosDateTimeToDateTime(RawDos(25, 2, 31, 0, 0, 0), value));
    EXPECT_FALSE(TryDosDateTimeToDateTime(RawDos(21, 2, 29, 0, 0, 0), value)) << "2001 is no leap year";
}

TEST(ZipLibRoutines, TextAndNumberHelpers) {
    std::string path = "a/b/c.txt";
    // Comparing addresses shows that the routine changes its argument in place and returns that
    // same string, not a copy.
    EXPECT_EQ(&SlashesToBackslashes(path), &path);
    EXPECT_EQ(path, "a\\b\\c.txt");
    EXPECT_EQ(RightPart("setup.exe", 4), ".exe");
    EXPECT_EQ(RightPart("ab", 4), "ab");
}

}  // namespace
}  // namespace qz
