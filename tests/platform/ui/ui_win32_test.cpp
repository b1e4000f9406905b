// The Win32 backend checked on real windows: client sizes, control positions,
// panels aligned to the bottom, frames, and the captions of the message
// dialog's buttons as Windows has them, and a message too tall for the
// screen kept inside the work area.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "SavedPlatformTexts.h"
#include "platform/ui/Forms.h"
#include "platform/ui/ReplaceableTexts.h"
#include "platform/ui/DialogForm.h"
#include "platform/ui/win32/Win32Backend.h"

namespace qz {
namespace {

// Geometry is given at 96 DPI; the screen here is expected to be at 96 DPI.
int ScreenDpi() {
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return dpi;
}

RECT ClientRectOf(const TControl& control) {
    RECT r;
    GetClientRect(static_cast<HWND>(control.handle), &r);
    return r;
}

// The control's rectangle in its form's client coordinates.
RECT RectInForm(const TControl& control, const TForm& form) {
    RECT r;
    GetWindowRect(static_cast<HWND>(control.handle), &r);
    MapWindowPoints(nullptr, static_cast<HWND>(form.handle), reinterpret_cast<POINT*>(&r), 2);
    return r;
}

std::string TextOf(HWND window) {
    char text[256] = "";
    GetWindowTextA(window, text, sizeof text);
    return text;
}

// The main setup window's frame and lower button row.
class TMainLikeForm : public TForm {
public:
    TMainLikeForm()
        : TForm("MainLike"),
          install(Add<TButton>("Button3", 457, 224, 95, 27)),
          panel(Add<TPanel>("Panel1", 0, 0, 0, 47)),
          ok(panel.Add<TButton>("Button1", 596, 12, 76, 25)) {
        SetCaption("Main");
        SetBorderStyle(TFormBorderStyle::bsDialog);
        TFont font;
        font.name = "Arial";
        font.height = 11;
        font.cyrillic = true;
        SetFont(font);
        SetClientSize(681, 267);
        install.SetCaption("&Install");
        install.SetDefault(true);
        panel.SetAlign(TAlign::alBottom);
        ok.SetCaption("OK");
    }
    TButton& install;
    TPanel& panel;
    TButton& ok;
};

TEST(Win32Forms, ClientSizeAndControlPositionsAreExactAt96Dpi) {
    ASSERT_EQ(ScreenDpi(), 96);
    TMainLikeForm form;
    form.Show();
    const RECT client = ClientRectOf(form);
    EXPECT_EQ(client.right, 681);
    EXPECT_EQ(client.bottom, 267);
    const RECT install = RectInForm(form.install, form);
    EXPECT_EQ(install.left, 457);
    EXPECT_EQ(install.top, 224);
    EXPECT_EQ(install.right - install.left, 95);
    EXPECT_EQ(install.bottom - install.top, 27);
    // The panel along the bottom edge, its button relative to the panel.
    const RECT panel = RectInForm(form.panel, form);
    EXPECT_EQ(panel.top, 267 - 47);
    EXPECT_EQ(panel.right - panel.left, 681);
    const RECT ok = RectInForm(form.ok, form);
    EXPECT_EQ(ok.left, 596);
    EXPECT_EQ(ok.top, 267 - 47 + 12);
    // The frame the form reports is the window's.
    RECT frame;
    GetWindowRect(static_cast<HWND>(form.handle), &frame);
    EXPECT_EQ(form.Width(), frame.right - frame.left);
    EXPECT_EQ(form.Height(), frame.bottom - frame.top);
    EXPECT_EQ(TextOf(static_cast<HWND>(form.install.handle)), "&Install");
    EXPECT_TRUE(GetWindowLongA(static_cast<HWND>(form.install.handle), GWL_STYLE) & BS_DEFPUSHBUTTON);
    form.Hide();
}

TEST(Win32Forms, ResizingMovesAlignedAndAnchoredControls) {
    TMainLikeForm form;
    form.ok.SetAnchors(akRight | akTop);
    form.Show();
    form.SetClientSize(781, 300);
    const RECT client = ClientRectOf(form);
    EXPECT_EQ(client.right, 781);
    EXPECT_EQ(client.bottom, 300);
    EXPECT_EQ(RectInForm(form.ok, form).left, 696);
    EXPECT_EQ(RectInForm(form.panel, form).top, 300 - 47);
    form.Hide();
}

TEST(Win32Dialogs, RetryDialogShowsTheProgramsOwnButtonCaptions) {
    const test::SavedPlatformTexts saved;
    SetPlatformText(PlatformText::WarningCaption, "Warning");
    SetPlatformText(PlatformText::MsgRetryButton, "Repeat");
    SetPlatformText(PlatformText::MsgIgnoreButton, "Next");
    TDialogForm dialog(BuildMessageDialog("The file C:\\x.dll is in use.", TMsgDlgType::mtWarning,
                                          mbRetry | mbIgnore));
    dialog.Show();
    std::vector<std::string> captions;
    std::vector<bool> defaults;
    for (HWND child = GetWindow(static_cast<HWND>(dialog.handle), GW_CHILD); child;
         child = GetWindow(child, GW_HWNDNEXT)) {
        captions.push_back(TextOf(child));
        defaults.push_back((GetWindowLongA(child, GWL_STYLE) & 0x0F) == BS_DEFPUSHBUTTON);
    }
    EXPECT_EQ(captions, (std::vector<std::string>{"Repeat", "Next"}));
    EXPECT_EQ(defaults, (std::vector<bool>{true, false}));
    EXPECT_EQ(TextOf(static_cast<HWND>(dialog.handle)), "Warning");
    // Sized to its text: the text fits between the icon and the right edge.
    EXPECT_GT(ClientRectOf(dialog).right, 44 + 150);
    dialog.Hide();
}

// The setup program's final message after 200 files could not be updated.
std::string FinalMessageWithFilesNotUpdated(int count) {
    std::string text = "The program has been installed.\r\nCould not update the following files:\r\n";
    for (int i = 1; i <= count; ++i)
        text += "C:\\Program Files\\Product\\lib\\module" + std::to_string(i) + ".dll" + (i < count ? ",\r\n" : ".");
    return text + "\r\nClose the programs that use them and run the setup again.";
}

void PumpMessages() {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

bool Inside(const RECT& inner, const RECT& outer) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

TEST(Win32Dialogs, AFinalMessageTallerThanTheScreenFitsTheWorkAreaWithOKVisible) {
    const std::string text = FinalMessageWithFilesNotUpdated(200);
    TDialogForm dialog(BuildMessageDialog(text, TMsgDlgType::mtInformation, mbOK));
    dialog.Show();
    PumpMessages();
    RECT work;
    ASSERT_TRUE(SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0));
    RECT frame;
    GetWindowRect(static_cast<HWND>(dialog.handle), &frame);
    std::printf("screen %dx%d, work area %ld,%ld-%ld,%ld, dialog %ld,%ld-%ld,%ld\n", GetSystemMetrics(SM_CXSCREEN),
                GetSystemMetrics(SM_CYSCREEN), work.left, work.top, work.right, work.bottom, frame.left, frame.top,
                frame.right, frame.bottom);
    EXPECT_TRUE(Inside(frame, work));
    EXPECT_GT(frame.bottom - frame.top, (work.bottom - work.top) * 3 / 4);  // capped, not shrunk

    HWND ok = nullptr, box = nullptr;
    for (HWND child = GetWindow(static_cast<HWND>(dialog.handle), GW_CHILD); child;
         child = GetWindow(child, GW_HWNDNEXT)) {
        char kind[32] = "";
        GetClassNameA(child, kind, sizeof kind);
        if (lstrcmpiA(kind, "Edit") == 0) box = child;
        else if (TextOf(child) == "OK") ok = child;
    }
    ASSERT_NE(ok, nullptr);
    ASSERT_NE(box, nullptr);
    // OK is shown inside the dialog's client area, below the text.
    RECT client;
    GetClientRect(static_cast<HWND>(dialog.handle), &client);
    MapWindowPoints(static_cast<HWND>(dialog.handle), nullptr, reinterpret_cast<POINT*>(&client), 2);
    RECT okRect, boxRect;
    GetWindowRect(ok, &okRect);
    GetWindowRect(box, &boxRect);
    EXPECT_TRUE(IsWindowVisible(ok));
    EXPECT_TRUE(Inside(okRect, client));
    EXPECT_TRUE(Inside(boxRect, client));
    EXPECT_GE(okRect.top, boxRect.bottom);
    // The same text, read-only, scrolling vertically.
    const LONG style = GetWindowLongA(box, GWL_STYLE);
    EXPECT_TRUE(style & ES_READONLY);
    EXPECT_TRUE(style & ES_MULTILINE);
    EXPECT_TRUE(style & WS_VSCROLL);
    std::string shown(static_cast<size_t>(GetWindowTextLengthA(box)) + 1, '\0');
    shown.resize(static_cast<size_t>(GetWindowTextA(box, shown.data(), static_cast<int>(shown.size()))));
    EXPECT_EQ(shown, text);
    EXPECT_GE(SendMessageA(box, EM_GETLINECOUNT, 0, 0), 203);
    EXPECT_EQ(GetFocus(), ok);  // Enter presses OK

    // A picture of it beside the test, for a person to look at.
    CreateDirectoryA("long-final-message", nullptr);
    _putenv("QZ_SCREENSHOTS=long-final-message");
    win32::SaveScreenshot(dialog);
    _putenv("QZ_SCREENSHOTS=");
    dialog.Hide();
}

}  // namespace
}  // namespace qz
