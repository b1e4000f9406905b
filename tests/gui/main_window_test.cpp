// The main setup window created in this test program: the program's own
// folder holds its data archive (and, for AutoRun, its configuration file).
// Layout after creation, the automatic Install, and on Windows the real window.
#include "gui/MainWindow.h"

#include <gtest/gtest.h>

#include <cstring>

#include "TempDir.h"
#include "platform/ui/Application.h"
#include "platform/services/AsciiText.h"
#include "platform/services/FileStream.h"
#include "platform/services/FileSystem.h"
#include "platform/services/MachineInfo.h"
#include "setup/Language.h"
#include "setup/SetupDefinition.h"
#include "setup/SetupPaths.h"
#include "gui/EnvironmentWindow.h"
#include "gui/ProgressWindow.h"

#ifdef _WIN32
#include <windows.h>
#else
#include "platform/ui/native/NativeClock.h"
#endif

namespace qz {
namespace {

// Files beside this program, removed again at the end of the test.
class FilesBesideProgram {
public:
    void Write(const std::string& extension, const std::string& bytes) {
        const std::string path = ChangeExtension(OwnProgramPath(), extension);
        TFileStream file(path, fmCreate);
        file.Write(bytes.data(), static_cast<int32_t>(bytes.size()));
        paths_.push_back(path);
    }
    ~FilesBesideProgram() {
        for (const std::string& path : paths_) DeleteFileAt(path);
    }

private:
    std::vector<std::string> paths_;
};

class MainWindow : public testing::Test {
protected:
    void SetUp() override {
#ifndef _WIN32
        // A machine of its own, so that no folders appear in the user's Wine prefix.
        setenv("QZ_MACHINE_ROOT", machine_.Host().c_str(), 1);
        std::filesystem::create_directories(machine_.Host() / "drive_c");
#endif
        files_.Write(".dat", "PK\x05\x06");
    }
    test::TempDir machine_;
    // The program's definition and language, fresh for each case.
    SetupDefinition definition_;
    TInterfaceLanguage language_;
    FilesBesideProgram files_;
};

TEST_F(MainWindow, CreationFillsTheWindowAndTheDefinition) {
    TInstF1 window(definition_, language_);
    window.DoCreate();
    const SetupDefinition& d = definition_;
    EXPECT_EQ(language_.current, "en");
    EXPECT_EQ(d.Params, "-len");
    EXPECT_EQ(Application().Title(), "QZforOMP Install");
    EXPECT_EQ(window.Caption(), "QZ4forOMP Install");
    EXPECT_EQ(window.Label2.Caption(), "Korvath for OpenMP");
    EXPECT_EQ(d.ArchiveName, ArchiveNameOf(OwnProgramPath()));
    EXPECT_EQ(window.Edit1.Text(), d.ProgramFilesDir + "\\QZ4");
    EXPECT_EQ(d.InstallTitle, "QZ for OpenMP Install");
    EXPECT_EQ(window.Button4.Caption(), "Install");
    EXPECT_EQ(window.ActiveControl(), &window.Button4);
    ASSERT_NE(window.InstF2, nullptr);
    ASSERT_NE(window.InstF3, nullptr);
    ASSERT_NE(window.InstF4, nullptr);
    EXPECT_FALSE(window.InstF3->Showing());
    EXPECT_EQ(window.InstF4->CheckListBox1.Count(), 0);  // the product offers no environments
    EXPECT_EQ(window.Label1.Font().color, 0xC00000u);
    EXPECT_EQ(window.Label5.Font().color, 0xC00000u);
    EXPECT_EQ(window.Label2.Font().color, clGray);
    // The fixed-size labels keep their design sizes whatever their texts.
    EXPECT_EQ(window.Label4.Bounds(), (TRect{22, 104, 639, 21}));
    EXPECT_EQ(window.Label5.Bounds(), (TRect{22, 103, 639, 21}));
    EXPECT_EQ(window.Label2.Bounds(), (TRect{24, 19, 639, 35}));
    EXPECT_EQ(window.Label3.Bounds(), (TRect{22, 64, 651, 24}));
}

TEST_F(MainWindow, DestinationFieldFollowsThePromptAndKeepsItsRightEdge) {
    TInstF1 window(definition_, language_);
    window.DoCreate();
    EXPECT_EQ(window.ClientWidth(), 681);
    EXPECT_EQ(window.ClientHeight(), 267);
    EXPECT_EQ(window.Edit1.Left(), window.Label6.Left() + window.Label6.Width() + 20);
    EXPECT_EQ(window.Edit1.Left() + window.Edit1.Width(), 570);
#ifdef _WIN32
    window.Show();
    RECT client;
    GetClientRect(static_cast<HWND>(window.handle), &client);
    EXPECT_EQ(client.right, 681);
    EXPECT_EQ(client.bottom, 267);
    RECT field;
    GetWindowRect(static_cast<HWND>(window.Edit1.handle), &field);
    MapWindowPoints(nullptr, static_cast<HWND>(window.handle), reinterpret_cast<POINT*>(&field), 2);
    EXPECT_EQ(field.right, 570);
    EXPECT_EQ(field.left, window.Edit1.Left());
    window.Hide();
#endif
}

#ifdef _WIN32
// With the fonts the window asks for (Arial, or one of its metrics), the
// default destination fits its field whole, as on Windows: measured with the
// field's own font against the rectangle the field draws its text in.
TEST_F(MainWindow, DestinationFieldShowsTheWholeDefaultPath) {
    TInstF1 window(definition_, language_);
    window.DoCreate();
    window.Show();
    HWND field = static_cast<HWND>(window.Edit1.handle);
    char text[MAX_PATH] = {};
    GetWindowTextA(field, text, sizeof text);
    ASSERT_STREQ(text, "C:\\Program Files\\QZ4");
    HDC dc = GetDC(field);
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageA(field, WM_GETFONT, 0, 0)));
    SIZE extent{};
    GetTextExtentPoint32A(dc, text, static_cast<int>(std::strlen(text)), &extent);
    char face[LF_FACESIZE] = {};
    GetTextFaceA(dc, sizeof face, face);
    SelectObject(dc, old);
    ReleaseDC(field, dc);
    RECT shown{};
    SendMessageA(field, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&shown));
    EXPECT_LE(extent.cx, shown.right - shown.left)
        << "\"" << text << "\" in " << face << " is " << extent.cx << " pixels wide; the field shows "
        << shown.right - shown.left << " (fonts of the Wine prefix: tools/wine-prefix.sh)";
    // Scrolled to its beginning: the first character at the left of the text.
    const LRESULT first = SendMessageA(field, EM_POSFROMCHAR, 0, 0);
    EXPECT_EQ(static_cast<short>(LOWORD(first)), shown.left);
    window.Hide();
}
#endif

TEST_F(MainWindow, ConfiguredDestination) {
    files_.Write(".ini", "[Main]\r\nInstallDir=D:\\Tasks\r\n");
    TInstF1 window(definition_, language_);
    window.DoCreate();
    EXPECT_EQ(window.Edit1.Text(), "D:\\Tasks");
}

#ifndef _WIN32
// Natively time is virtual: it passes only when the clock is advanced.
TEST_F(MainWindow, AutoRunPressesInstallOnce200MsAfterTheWindowShows) {
    files_.Write(".ini", "[Main]\r\nAutoRun=0x1\r\n");
    int presses = 0;
    TInstF1::Hooks hooks;
    hooks.install = [&presses](TInstF1&) { ++presses; };
    TInstF1 window(definition_, language_, hooks);
    window.DoCreate();
    ASSERT_TRUE(definition_.AutoRun);
    EXPECT_FALSE(window.Timer1.Enabled());
    window.Show();
    const auto always = [] { return true; };
    native::AdvanceTime(199, always);
    EXPECT_EQ(presses, 0);
    native::AdvanceTime(1, always);
    EXPECT_EQ(presses, 1);
    native::AdvanceTime(5000, always);
    EXPECT_EQ(presses, 1);
    window.Hide();
}

TEST_F(MainWindow, WithoutAutoRunNothingIsPressed) {
    int presses = 0;
    TInstF1::Hooks hooks;
    hooks.install = [&presses](TInstF1&) { ++presses; };
    TInstF1 window(definition_, language_, hooks);
    window.DoCreate();
    window.Show();
    native::AdvanceTime(5000, [] { return true; });
    EXPECT_EQ(presses, 0);
    window.Button4.Click();
    EXPECT_EQ(presses, 1);
    window.Hide();
}
#endif

}  // namespace
}  // namespace qz
