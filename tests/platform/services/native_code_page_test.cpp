// The native code pages: which pair the locale chooses, the OEM to ANSI
// conversion, letter case and comparison without regard to case.
#include <gtest/gtest.h>

#include "ScratchFolder.h"
#include "platform/services/CodePage.h"
#include "platform/services/native/MachineLocale.h"

namespace qz {
namespace {

using test::ScopedEnv;

TEST(NativeLocale, CodePagesAndLanguageFollowTheFirstLocaleSetting) {
    struct Case {
        const char* lcAll;
        const char* lcMessages;
        const char* lang;
        const char* setting;
        int oem;
        int ansi;
        const char* language;
        uint16_t uiLanguage;
    };
    const Case cases[] = {
        {nullptr, nullptr, "ru_RU.UTF-8", nullptr, 866, 1251, "Russian", 0x0419},
        {nullptr, nullptr, "en_US.UTF-8", nullptr, 437, 1252, "English", 0x0409},
        {"ru_RU.UTF-8", "en_US.UTF-8", "en_US.UTF-8", nullptr, 866, 1251, "Russian", 0x0419},
        {"", "ru_RU", "en_US.UTF-8", nullptr, 866, 1251, "Russian", 0x0419},
        {"C", "ru_RU", "ru_RU", nullptr, 437, 1252, "English", 0x0409},
        {nullptr, nullptr, "zh_CN.UTF-8", nullptr, 437, 1252, "Chinese (Simplified)", 0x0804},
        {nullptr, nullptr, "zh_TW.UTF-8", nullptr, 437, 1252, "English", 0x0409},
        {nullptr, nullptr, nullptr, nullptr, 437, 1252, "English", 0x0409},
        {nullptr, nullptr, "en_US.UTF-8", "866,1251", 866, 1251, "English", 0x0409},
        {nullptr, nullptr, "ru_RU.UTF-8", "437,1252", 437, 1252, "Russian", 0x0419},
        {nullptr, nullptr, "ru_RU.UTF-8", "850,1250", 866, 1251, "Russian", 0x0419},  // unknown: ignored
        {nullptr, nullptr, "ru_RU.UTF-8", "garbage", 866, 1251, "Russian", 0x0419},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.lang ? c.lang : "-") + " " + (c.setting ? c.setting : "-"));
        ScopedEnv all("LC_ALL", c.lcAll), messages("LC_MESSAGES", c.lcMessages), lang("LANG", c.lang),
            setting("QZ_CODEPAGES", c.setting);
        const native::CodePages pages = native::ActiveCodePages();
        EXPECT_EQ(pages.oem->number, c.oem);
        EXPECT_EQ(pages.ansi->number, c.ansi);
        EXPECT_EQ(native::LanguageEnglishName(), c.language);
        EXPECT_EQ(native::UiLanguageId(), c.uiLanguage);
    }
}

TEST(NativeCodePage, OemToAnsi) {
    struct Case {
        const char* pages;
        std::string oem;
        std::string ansi;
    };
    const Case cases[] = {
        {"866,1251", "\x8F\xE0\xA8\xAC\xA5\xE0.TXT", "\xCF\xF0\xE8\xEC\xE5\xF0.TXT"},  // Пример.TXT
        {"866,1251", "\xF0\xF1", "\xA8\xB8"},                                          // Ё ё
        {"437,1252", "\x81\x84\x94\xE1", "\xFC\xE4\xF6\xDF"},                          // ü ä ö ß
        {"437,1252", "\xB3\xC4\xDA", "\xA6-+"},    // box drawing: best-fit replacements
        {"437,1251", "\x81", "?"},                 // a pair without its own table goes through Unicode
        {"437,1252", "plain ASCII\\name", "plain ASCII\\name"},
    };
    for (const Case& c : cases) {
        ScopedEnv pages("QZ_CODEPAGES", c.pages);
        std::string text = c.oem;
        OemToAnsi(text);
        EXPECT_EQ(text, c.ansi) << c.pages << " " << c.oem;
    }
}

TEST(NativeCodePage, LetterCaseAndComparison) {
    {
        ScopedEnv pages("QZ_CODEPAGES", "866,1251");
        EXPECT_EQ(AnsiUpperCase("abc \xE0\xFF\xB8"), "ABC \xC0\xDF\xA8");  // а я ё
        EXPECT_EQ(AnsiLowerCase("ABC \xC0\xDF\xA8"), "abc \xE0\xFF\xB8");
        EXPECT_TRUE(SameTextIgnoreCase("\xCF\xF0\xE8\xEC\xE5\xF0", "\xEF\xF0\xC8\xCC\xE5\xD0"));
    }
    ScopedEnv pages("QZ_CODEPAGES", "437,1252");
    EXPECT_EQ(AnsiUpperCase("caf\xE9 \xFF\xDF"), "CAF\xC9 \x9F\xDF");  // ÿ -> Ÿ, ß stays
    struct Case {
        const char* a;
        const char* b;
        int sign;
    };
    const Case cases[] = {{"Setup.EXE", "setup.exe", 0}, {"abc", "ABD", -1}, {"b", "A", 1},
                          {"ab", "ABC", -1},             {"", "", 0},        {"\xE9", "\xC9", 0},
                          {"a\xE9", "A\xE8", 1}};
    for (const Case& c : cases) {
        const int result = CompareTextIgnoreCase(c.a, c.b);
        EXPECT_EQ((result > 0) - (result < 0), c.sign) << c.a << " vs " << c.b;
    }
}

}  // namespace
}  // namespace qz
