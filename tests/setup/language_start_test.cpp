// The start-up language from the command line and the locale file, and the
// platform's texts following the language.
#include <gtest/gtest.h>

#include "TempDir.h"
#include "TestText.h"
#include "platform/ui/ReplaceableTexts.h"
#include "setup/Language.h"
#include "setup/PlatformTexts.h"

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

class PlatformTextsFollow : public testing::Test {
protected:
    void SetUp() override {
        ResetPlatformTexts();
        test::StartIn("");
    }
    void TearDown() override { ResetPlatformTexts(); }
};

TEST_F(PlatformTextsFollow, EveryRowInTheChosenLanguage) {
    SetLanguage("en");
    for (const PlatformTextRow& row : PlatformTextTable())
        EXPECT_EQ(GetPlatformText(row.text), row.english) << static_cast<int>(row.text);
    SetLanguage("ru");
    for (const PlatformTextRow& row : PlatformTextTable())
        EXPECT_EQ(test::Utf8(GetPlatformText(row.text)),
                  std::string(reinterpret_cast<const char*>(row.russian.data()), row.russian.size()));
}

TEST_F(PlatformTextsFollow, TheTableInItsOrder) {
    const auto& table = PlatformTextTable();
    for (size_t i = 0; i < table.size(); ++i) EXPECT_EQ(static_cast<int>(table[i].text), static_cast<int>(i + 1));
    EXPECT_EQ(table[17].english, "Repeat");
    EXPECT_EQ(table[18].english, "Next");
}

TEST_F(PlatformTextsFollow, SameLanguageAgainReplacesNothing) {
    SetLanguage("en");
    SetPlatformText(PlatformText::ErrorCaption, "changed");
    SetLanguage("EN");
    SetLanguage("de");
    EXPECT_EQ(GetPlatformText(PlatformText::ErrorCaption), "changed");
    SetLanguage("ru");
    EXPECT_EQ(test::Utf8(GetPlatformText(PlatformText::ErrorCaption)), "Ошибка");
}

}  // namespace
}  // namespace qz
