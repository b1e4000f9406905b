/*
 * Checks the conversion between UTF-8 and Windows-1251 in both directions, including text that has
 * no place in the code page.
 */
#include "setup/Windows1251.h"

#include <gtest/gtest.h>

#include "platform/services/Exceptions.h"

namespace qz {
namespace {

// Each Cyrillic letter takes two bytes in UTF-8 and one in the code page, so Ё becomes the single
// byte 0xA8.
TEST(Windows1251, ConvertsCyrillicBothWays) {
    const std::u8string text = u8"Ёё Аа Яя №»© abc";
    const std::string ansi = Utf8ToWindows1251(text);
    EXPECT_EQ(ansi, "\xA8\xB8 \xC0\xE0 \xDF\xFF \xB9\xBB\xA9 abc");
    EXPECT_TRUE(Windows1251ToUtf8(ansi) == text);
}

TEST(Windows1251, RefusesWhatTheCodePageCannotHold) {
    EXPECT_THROW(Utf8ToWindows1251(u8"中"), Exception);
    EXPECT_THROW(Utf8ToWindows1251(std::u8string(1, char8_t(0xD0))), Exception);  // cut sequence
    EXPECT_TRUE(Windows1251ToUtf8("\x98") == u8"\u0098");  // the one undefined byte, as Windows maps it
}

}  // namespace
}  // namespace qz
