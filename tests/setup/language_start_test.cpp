// The start-up language from the command line and the locale file.
#include <gtest/gtest.h>

#include "TempDir.h"
#include "setup/Language.h"

namespace qz {
namespace {

struct StartCase {
    std::vector<std::string> arguments;
    const char* localeFile;  // contents of qz.ini; nullptr: no file
    const char* expected;
};

class StartLanguage : public testing::TestWithParam<StartCase> {};

TEST_P(StartLanguage, CommandLineThenLocaleFileThenEnglish) {
    const StartCase& c = GetParam();
    test::TempDir dir;
    if (c.localeFile != nullptr) dir.Write("qz.ini", c.localeFile);
    EXPECT_EQ(StartLanguageCode(c.arguments, dir.Path()), c.expected);
}

const char* const kRussianFile = "[LocaleInfo]\r\nLocale=RU\r\n";

INSTANTIATE_TEST_SUITE_P(
    Cases, StartLanguage,
    testing::Values(
        StartCase{{"-LRU"}, nullptr, "ru"}, StartCase{{"-lRu"}, nullptr, "ru"}, StartCase{{"-lru"}, nullptr, "ru"},
        StartCase{{"-len"}, kRussianFile, "en"},     // the command line wins
        StartCase{{"-l"}, kRussianFile, "ru"},       // no code: the file decides
        StartCase{{"-lde"}, kRussianFile, "ru"},
        StartCase{{"-lxx", "-len"}, kRussianFile, "ru"},  // the first -l decides, and is invalid
        StartCase{{"-lxx", "-len"}, nullptr, "en"},
        StartCase{{}, "[localeinfo]\r\nlocale=en\r\n", "en"},
        StartCase{{}, "[LocaleInfo]\r\nLocale=de\r\n", "en"},
        StartCase{{}, "[Other]\r\nLocale=ru\r\n", "en"},
        StartCase{{}, "", "en"}, StartCase{{}, nullptr, "en"}, StartCase{{"/lru"}, nullptr, "en"}));

TEST(StartLanguageFile, NoCurrentDirectoryMeansNoFile) {
    EXPECT_EQ(StartLanguageCode({}, ""), "en");
    EXPECT_EQ(LanguageOfLocaleFile(""), "");
}

}  // namespace
}  // namespace qz
