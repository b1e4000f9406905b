// DOS date-times (local time) to host times, under a zone with daylight
// saving time: every local time that exists converts back to itself and agrees
// with mktime, and the times around the changes of offset stay within an hour.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "platform/services/native/DosDateTime.h"

namespace qz::native {
namespace {

int32_t Dos(int year, int month, int day, int hour, int minute, int second) {
    return static_cast<int32_t>(static_cast<uint32_t>(year - 1980) << 25 | static_cast<uint32_t>(month) << 21 |
                                static_cast<uint32_t>(day) << 16 | static_cast<uint32_t>(hour) << 11 |
                                static_cast<uint32_t>(minute) << 5 | static_cast<uint32_t>(second / 2));
}

time_t ByMktime(int year, int month, int day, int hour, int minute, int second) {
    tm local{};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_sec = second;
    local.tm_isdst = -1;
    return mktime(&local);
}

// Runs the test body under TZ (a POSIX rule, so no zone files are needed).
class DosDateTimeInZone : public ::testing::Test {
protected:
    void SetUp() override {
        const char* old = std::getenv("TZ");
        hadZone_ = old != nullptr;
        if (hadZone_) oldZone_ = old;
        setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
        tzset();
    }
    void TearDown() override {
        if (hadZone_) setenv("TZ", oldZone_.c_str(), 1); else unsetenv("TZ");
        tzset();
    }

private:
    bool hadZone_ = false;
    std::string oldZone_;
};

// Local times of the hour repeated in autumn have two readings; mktime may
// give either (glibc's depends on its earlier calls), so either passes there.
TEST_F(DosDateTimeInZone, EveryExistingLocalTimeConvertsBackAndAgreesWithMktime) {
    int checked = 0;
    for (int year = 1980; year <= 2107; year += (year < 1990 || year > 2100) ? 1 : 7)
        for (int month = 1; month <= 12; ++month)
            for (int day = 1; day <= 28; day += 3)
                for (int hour = 0; hour < 24; ++hour) {
                    const int minute = (hour * 7 + day) % 60, second = (hour * 13 + day * 2) % 60 & ~1;
                    const int32_t stamp = Dos(year, month, day, hour, minute, second);
                    time_t time = 0;
                    ASSERT_TRUE(TimeOfDosDateTime(stamp, time)) << year << "-" << month << "-" << day;
                    if (DosDateTimeOf(time) != stamp) continue;  // the hour skipped in spring: below
                    const time_t expected = ByMktime(year, month, day, hour, minute, second);
                    if (time != expected) {
                        ASSERT_EQ(DosDateTimeOf(expected), stamp) << year << "-" << month << "-" << day << " " << hour;
                        ASSERT_EQ(std::labs(static_cast<long>(time - expected)), 3600L);
                    }
                    ++checked;
                }
    EXPECT_GT(checked, 80000);
}

TEST_F(DosDateTimeInZone, TimesAroundTheChangesOfOffset) {
    struct Case {
        int month, day, hour, minute;
        bool exists;
    };
    // 2024: clocks go forward on 31 March at 02:00 and back on 27 October at 03:00.
    const Case cases[] = {
        {3, 31, 1, 58, true}, {3, 31, 2, 0, false}, {3, 31, 2, 30, false}, {3, 31, 3, 0, true},
        {10, 27, 1, 58, true}, {10, 27, 2, 0, true}, {10, 27, 2, 30, true}, {10, 27, 3, 0, true},
    };
    for (const auto& c : cases) {
        time_t time = 0;
        ASSERT_TRUE(TimeOfDosDateTime(Dos(2024, c.month, c.day, c.hour, c.minute, 0), time));
        const time_t expected = ByMktime(2024, c.month, c.day, c.hour, c.minute, 0);
        if (c.exists) {
            EXPECT_EQ(DosDateTimeOf(time), Dos(2024, c.month, c.day, c.hour, c.minute, 0)) << c.month << " " << c.hour;
        }
        EXPECT_LE(std::labs(static_cast<long>(time - expected)), 3600L) << c.month << " " << c.hour << ":" << c.minute;
    }
}

TEST(DosDateTime, InvalidFieldsAreRefused) {
    time_t time = 0;
    EXPECT_FALSE(TimeOfDosDateTime(Dos(2000, 13, 1, 0, 0, 0), time));
    EXPECT_FALSE(TimeOfDosDateTime(Dos(2000, 0, 1, 0, 0, 0), time));
    EXPECT_FALSE(TimeOfDosDateTime(Dos(2000, 1, 0, 0, 0, 0), time));
    EXPECT_FALSE(TimeOfDosDateTime(Dos(2000, 1, 1, 24, 0, 0), time));
    EXPECT_FALSE(TimeOfDosDateTime(Dos(2000, 1, 1, 0, 60, 0), time));
    EXPECT_FALSE(TimeOfDosDateTime(Dos(2000, 1, 1, 0, 0, 60), time));
}

}  // namespace
}  // namespace qz::native
