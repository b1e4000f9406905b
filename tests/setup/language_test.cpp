// The interface language: codes, the command line, the system's language name.
#include "setup/Language.h"

#include <gtest/gtest.h>

#include "TestText.h"
#include "platform/services/AsciiText.h"

namespace qz {
namespace {

TEST(Language, ChooseTextBeforeAnyLanguageIsEnglish) {
    // With nothing set, current is empty. ChooseText does not count that as "ru", so it returns
    // its last argument, the English text.
    const TInterfaceLanguage language;
    EXPECT_EQ(language.current, "");
    EXPECT_EQ(ChooseText(language, "ru", "en"), "en");
}

// The steps share one language object, so each expected value depends on the steps before it. "de"
// and the empty code leave the "ru" set by "RU" in place, and "ch" leaves "en".
TEST(Language, SetLanguageTakesOnlyRuAndEnInAnyCase) {
    struct Step { const char* code; const char* current; };
    const Step steps[] = {{"RU", "ru"}, {"de", "ru"}, {"", "ru"}, {"En", "en"}, {"ch", "en"}, {"rU", "ru"}};
    TInterfaceLanguage language;
    // Starts empty like language.current, so the first step, "RU", has to report a change.
    std::string before;
    for (const Step& step : steps) {
        const bool changed = SetLanguage(language, step.code);
        EXPECT_EQ(language.current, step.current) << "after " << step.code;
        // The result tells whether current changed, not whether the code was accepted.
        EXPECT_EQ(changed, before != step.current) << "after " << step.code;
        EXPECT_EQ(ChooseText(language, "r", "e"), std::string(step.current) == "ru" ? "r" : "e");
        before = step.current;
    }
}

// The whole code must match, so "rus" and " ru" give an empty result, and so does "ch", although
// LanguageCodeOfName can return it.
TEST(Language, NormalizeLanguageCode) {
    const std::pair<const char*, const char*> cases[] = {
        {"ru", "ru"}, {"RU", "ru"}, {"eN", "en"}, {"ch", ""}, {"", ""}, {"rus", ""}, {" ru", ""}};
    for (const auto& [code, expected] : cases) EXPECT_EQ(NormalizeLanguageCode(code), expected) << code;
}

TEST(Language, SystemLanguageNameComparedExactly) {
    const std::pair<const char*, const char*> cases[] = {
        {"Russian", "ru"}, {"Chinese (Simplified)", "ch"}, {"English", "en"}, {"German", "en"},
        {"", "en"}, {"russian", "en"}, {"Chinese (Traditional)", "en"}, {"Russian ", "en"}};
    for (const auto& [name, expected] : cases) EXPECT_EQ(LanguageCodeOfName(name), expected) << name;
}

// An invalid code ends the search: "-lru " with its trailing blank yields an empty result, and the
// "-len" after it is not used.
TEST(Language, FirstArgumentWithLDecides) {
    struct Case { std::vector<std::string> arguments; const char* expected; };
    const Case cases[] = {
        {{"-LRU"}, "ru"}, {{"-lRu"}, "ru"}, {{"-lru"}, "ru"}, {{"-len"}, "en"}, {{"-Len"}, "en"},
        {{"-l"}, ""}, {{"-lde"}, ""}, {{"-lxx", "-len"}, ""},  // the first decides, invalid
        {{"x", "/lru", "-lru"}, "ru"},                       // others are ignored
        {{"-lru ", "-len"}, ""}, {{}, ""}, {{"-"}, ""}};
    for (const Case& c : cases) {
        std::string shown;
        for (const auto& a : c.arguments) shown += a + " ";
        EXPECT_EQ(LanguageOfArguments(c.arguments), c.expected) << shown;
    }
}

// Bytes above 0x7F must pass through unchanged. In Windows-1251, 0xC0 and 0xDF are capital
// letters, which a locale-aware lower-casing could alter.
TEST(Language, LowerAsciiChangesOnlyAToZ) {
    EXPECT_EQ(LowerAscii("AbZ\xC0\xDF-"), "abz\xC0\xDF-");
}

}  // namespace
}  // namespace qz
