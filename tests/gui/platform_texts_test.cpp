// The platform's own dialog texts following the interface language: every
// row of the table in the chosen language, the table's order, and no
// replacement when the language does not change.
#include "gui/PlatformTexts.h"

#include <gtest/gtest.h>

#include "../platform/ui/SavedPlatformTexts.h"
#include "TestText.h"
#include "setup/Language.h"

namespace qz {
namespace {

// A fresh language; the platform's texts as each case found them afterwards.
class PlatformTextsFollow : public testing::Test {
protected:
    test::SavedPlatformTexts saved_;
    TInterfaceLanguage language;
};

TEST_F(PlatformTextsFollow, EveryRowInTheChosenLanguage) {
    SwitchLanguage(language, "en");
    for (const PlatformTextRow& row : PlatformTextTable())
        EXPECT_EQ(GetPlatformText(row.text), row.english) << static_cast<int>(row.text);
    SwitchLanguage(language, "ru");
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
    SwitchLanguage(language, "en");
    SetPlatformText(PlatformText::ErrorCaption, "changed");
    SwitchLanguage(language, "EN");
    SwitchLanguage(language, "de");
    EXPECT_EQ(GetPlatformText(PlatformText::ErrorCaption), "changed");
    SwitchLanguage(language, "ru");
    EXPECT_EQ(test::Utf8(GetPlatformText(PlatformText::ErrorCaption)), "Ошибка");
}

}  // namespace
}  // namespace qz
