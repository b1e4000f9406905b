// The Win32 backend checked on real windows: client sizes, control positions,
// panels aligned to the bottom, frames, and the captions of the message
// dialog's buttons as Windows has them.
#include <windows.h>

#include <gtest/gtest.h>

#include "SavedPlatformTexts.h"
#include "platform/ui/Forms.h"
#include "platform/ui/ReplaceableTexts.h"
#include "platform/ui/DialogForm.h"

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

}  // namespace
}  // namespace qz
