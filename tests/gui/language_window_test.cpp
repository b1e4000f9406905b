// The language window's texts and preselection by the user-interface language.
#include "gui/LanguageWindow.h"

#include <gtest/gtest.h>

#include "setup/Windows1251.h"

namespace qz {
namespace {

struct PreselectionCase {
    uint16_t uiLanguage;
    const char* label;    // UTF-8
    const char* russian;  // the second option, UTF-8
    const char* chosen;
};

class LanguageWindow : public testing::TestWithParam<PreselectionCase> {};

std::string Utf8(const std::string& ansi) {
    const std::u8string u = Windows1251ToUtf8(ansi);
    return std::string(u.begin(), u.end());
}

TEST_P(LanguageWindow, PreselectsByUserInterfaceLanguage) {
    const PreselectionCase& c = GetParam();
    TSelLangForm form(c.uiLanguage);
    EXPECT_EQ(form.Caption(), "Language");
    EXPECT_EQ(form.RadioButton1.Caption(), "English");
    EXPECT_EQ(Utf8(form.Label1.Caption()), c.label);
    EXPECT_EQ(Utf8(form.RadioButton2.Caption()), c.russian);
    EXPECT_EQ(form.ChosenLanguage(), c.chosen);
    EXPECT_EQ(form.ActiveControl(), std::string(c.chosen) == "en" ? static_cast<TControl*>(&form.RadioButton1)
                                                                   : static_cast<TControl*>(&form.RadioButton2));
}

INSTANTIATE_TEST_SUITE_P(
    UiLanguages, LanguageWindow,
    testing::Values(PreselectionCase{0x0419, "Выберите язык:", "Русский", "ru"},
                    PreselectionCase{0x0409, "Select a language:", "Russian", "en"},
                    PreselectionCase{0x0804, "Select a language:", "Russian", "en"},
                    PreselectionCase{0x0819, "Select a language:", "Russian", "en"}));

TEST(LanguageWindowChoice, TheOptionSelectedAtClosingDecides) {
    TSelLangForm form(0x0419);
    form.RadioButton1.Click();
    EXPECT_EQ(form.ChosenLanguage(), "en");
    EXPECT_FALSE(form.RadioButton2.Checked());
    form.RadioButton2.Click();
    EXPECT_EQ(form.ChosenLanguage(), "ru");
}

TEST(LanguageWindowLayout, GeometryAndButton) {
    TSelLangForm form(0x0409);
    EXPECT_EQ(form.ClientWidth(), 212);
    EXPECT_EQ(form.ClientHeight(), 149);
    EXPECT_EQ(form.Button1.Bounds(), (TRect{69, 114, 75, 25}));
    EXPECT_TRUE(form.Button1.Default() && form.Button1.Cancel());
    EXPECT_EQ(form.RadioButton2.Bounds(), (TRect{40, 69, 113, 17}));
}

}  // namespace
}  // namespace qz
