// The text viewer: which file for which kind, the caption, and a Windows-1251 file.
#include "gui/TextViewer.h"

#include <gtest/gtest.h>

#include "TempDir.h"
#include "platform/services/Exceptions.h"
#include "setup/Language.h"
#include "setup/SetupDefinition.h"

namespace qz {
namespace {

class TextViewer : public testing::Test {
protected:
    void Prepare(const std::string& code) {
        TInterfaceLanguage language;
        SetLanguage(language, code);
        SetupDefinition& d = definition_;
        StoreMessageTexts(d, language);
        StoreProductConstants(d, language);
        d.StartDir = dir_.Path();
    }
    test::TempDir dir_;
    SetupDefinition definition_;
};

TEST_F(TextViewer, LoadsAWindows1251FileWithoutConversion) {
    Prepare("ru");
    const std::string path = dir_.Write("readme.txt",
        "\xCF\xF0\xEE\xE3\xF0\xE0\xEC\xEC\xE0\r\n  \xE4\xEB\xFF \xE2\xF1\xE5\xF5\r\n\r\n"
        "- \xEF\xF3\xED\xEA\xF2\r\n");
    TInstF2 viewer(definition_);
    viewer.LoadFile(path);
    EXPECT_EQ(viewer.Memo1.Caption(),
              "\xCF\xF0\xEE\xE3\xF0\xE0\xEC\xEC\xE0 \xE4\xEB\xFF \xE2\xF1\xE5\xF5\r\n\r\n- \xEF\xF3\xED\xEA\xF2");
}

TEST_F(TextViewer, MissingFileShowsNothing) {
    Prepare("en");
    TInstF2 viewer(definition_);
    viewer.Memo1.SetCaption("before");
    viewer.ShowText(tkAbout);
    viewer.ShowText(tkLicense);
    viewer.ShowText(3);
    EXPECT_EQ(viewer.Memo1.Caption(), "before");
    EXPECT_FALSE(viewer.Showing());
}

TEST_F(TextViewer, UnreadableFileRaisesNamingIt) {
    Prepare("en");
    TInstF2 viewer(definition_);
    EXPECT_THROW(viewer.LoadFile(dir_.Path("nothing.txt")), EFOpenError);
}

TEST_F(TextViewer, Layout) {
    TInstF2 viewer(definition_);
    EXPECT_EQ(viewer.ClientWidth(), 680);
    EXPECT_EQ(viewer.ClientHeight(), 451);
    EXPECT_EQ(viewer.Panel1.Height(), 47);
    EXPECT_EQ(viewer.Button1.Bounds(), (TRect{596, 12, 76, 25}));
    EXPECT_EQ(viewer.Memo1.Height(), 451 - 47);
    EXPECT_TRUE(viewer.Button1.Default());
}

}  // namespace
}  // namespace qz
