// The environment window: filled from a definition that offers environments,
// its check marks and the enabling of OK.
#include "gui/EnvironmentWindow.h"

#include <gtest/gtest.h>

#include "setup/Language.h"
#include "setup/SetupDefinition.h"

namespace qz {
namespace {

// A definition offering the first `count` environments of the product's list.
SetupDefinition Offering(int count, std::vector<std::string> excluded = {}) {
    TInterfaceLanguage language;
    SetLanguage(language, "en");
    SetupDefinition d;
    StoreMessageTexts(d, language);
    StoreProductConstants(d, language);
    d.EnvCount = count;
    for (const std::string& code : excluded) d.ExcludeDir[d.ExcludeDirCount++] = code;
    return d;
}

std::vector<bool> Marks(const TInstF4& window) {
    std::vector<bool> marks;
    for (int i = 0; i < window.CheckListBox1.Count(); ++i) marks.push_back(window.CheckListBox1.Checked(i));
    return marks;
}

TEST(EnvironmentWindow, TheProductOffersNoneAndKeepsTheDesignTexts) {
    TInstF4 window;
    window.FillEnvironmentWindow(Offering(0, {"VCNET3"}));
    EXPECT_EQ(window.CheckListBox1.Count(), 0);
    EXPECT_EQ(window.Caption(), "InstF4");
    EXPECT_EQ(window.StaticText1.Caption(), "StaticText1");
    EXPECT_EQ(window.Button2.Caption(), "Cancel");
    EXPECT_EQ(window.ClientHeight(), 366);
}

TEST(EnvironmentWindow, FilledInOrderWithExcludedCodesUnchecked) {
    TInstF4 window;
    const SetupDefinition d = Offering(5, {"vcnet3", "OTHER"});
    window.FillEnvironmentWindow(d);
    ASSERT_EQ(window.CheckListBox1.Count(), 5);
    EXPECT_EQ(window.CheckListBox1.ItemAt(0).text, "Borland Delphi 7");
    EXPECT_EQ(window.CheckListBox1.ItemAt(3).text, "Microsoft Visual Studio 2008 (C++)");
    EXPECT_EQ(Marks(window), (std::vector<bool>{true, true, true, false, true}));
    EXPECT_EQ(window.Caption(), "Environments");
    EXPECT_EQ(window.StaticText1.Caption(), d.EnvPrompt);
    EXPECT_EQ(window.Button2.Caption(), "Cancel");
    EXPECT_EQ(window.ClientHeight(), window.Panel1.Height() + window.StaticText1.Height() + 185);
    EXPECT_GT(window.StaticText1.Height(), 13);  // the prompt's lines, not the design height
}

TEST(EnvironmentWindow, OkFollowsTheUsersMarks) {
    TInstF4 window;
    window.FillEnvironmentWindow(Offering(2, {"DELPHI7", "DELPHI10"}));
    EXPECT_EQ(Marks(window), (std::vector<bool>{false, false}));
    EXPECT_TRUE(window.Button1.Enabled());  // setting marks at filling runs no handler
    window.CheckListBox1.UserSetChecked(1, true);
    EXPECT_TRUE(window.Button1.Enabled());
    window.CheckListBox1.UserSetChecked(1, false);
    EXPECT_FALSE(window.Button1.Enabled());
    window.CheckListBox1.UserSetChecked(0, true);
    EXPECT_TRUE(window.Button1.Enabled());
}

TEST(EnvironmentWindow, AllowNoneKeepsOkEnabled) {
    TInstF4 window;
    SetupDefinition d = Offering(2);
    d.EnvAllowNone = true;
    window.FillEnvironmentWindow(d);
    window.CheckListBox1.UserSetChecked(0, false);
    window.CheckListBox1.UserSetChecked(1, false);
    EXPECT_TRUE(window.Button1.Enabled());
}

TEST(EnvironmentWindow, RussianTexts) {
    TInterfaceLanguage language;
    SetLanguage(language, "ru");
    SetupDefinition d;
    StoreMessageTexts(d, language);
    StoreProductConstants(d, language);
    d.EnvCount = 1;
    TInstF4 window;
    window.FillEnvironmentWindow(d);
    EXPECT_EQ(window.Caption(), d.EnvCaption);
    EXPECT_EQ(window.Button2.Caption(), d.CaptionCancel);
}

}  // namespace
}  // namespace qz
