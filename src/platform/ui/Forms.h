// Forms (top-level windows) and timers. A form is described by its
// properties and controls; the backend realises it when it is first shown.
// Every form but the main one is shown modally.
//
//     class TAboutForm : public TForm {
//     public:
//         TAboutForm() : TForm("AboutForm") {
//             SetClientSize(300, 120);
//             SetCaption("About");
//             auto& ok = Add<TButton>("Button1", 112, 80, 75, 25);
//             ok.SetCaption("OK"); ok.SetDefault(true); ok.SetModalResult(mrOk);
//         }
//     };
//     TAboutForm about; int result = about.ShowModal();
#pragma once
#include <functional>
#include <string>

#include "platform/ui/Controls.h"

namespace qz {

// Frame kinds: bsDialog (fixed size, dialog frame, system menu and close box),
// bsSizeable (resizable frame), bsNone (no frame, no caption).
enum class TFormBorderStyle { bsDialog, bsSizeable, bsNone };
// Boxes of the caption bar (bsSizeable only; bsDialog has the system menu).
enum TBorderIcon : unsigned { biSystemMenu = 1, biMinimize = 2, biMaximize = 4 };
// Where the form appears: at Left/Top, or centred on the screen.
enum class TPosition { poDesigned, poScreenCenter };

// Keys as Windows numbers them (virtual-key codes).
enum TVirtualKey : uint16_t {
    vkBack = 0x08, vkTab = 0x09, vkReturn = 0x0D, vkEscape = 0x1B, vkSpace = 0x20,
    vkF1 = 0x70,
};
enum TShiftState : unsigned { ssShift = 1, ssAlt = 2, ssCtrl = 4 };

class TForm : public TWinContainer {
public:
    explicit TForm(std::string name);
    ~TForm() override;

    // The window caption is Caption()/SetCaption().

    // Client area size; the frame size (Width/Height) follows from it and the
    // border style.
    int ClientWidth() const override { return clientWidth_; }
    int ClientHeight() const override { return clientHeight_; }
    void SetClientSize(int width, int height);
    // The outer frame: Left/Top/Width/Height of the window on the screen.
    // Setting Width or Height changes the client size by the same amount.
    void SetFrameBounds(int left, int top, int width, int height);

    TFormBorderStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(TFormBorderStyle style);
    unsigned BorderIcons() const { return borderIcons_; }
    void SetBorderIcons(unsigned icons) { borderIcons_ = icons; }
    // The smallest frame size a bsSizeable form can be dragged to.
    void SetMinimumSize(int width, int height) { minWidth_ = width, minHeight_ = height; }
    int MinWidth() const { return minWidth_; }
    int MinHeight() const { return minHeight_; }

    TPosition Position() const { return position_; }
    void SetPosition(TPosition position) { position_ = position; }

    // Key preview: the form's OnKeyDown sees keys before the focused control.
    bool KeyPreview() const { return keyPreview_; }
    void SetKeyPreview(bool preview) { keyPreview_ = preview; }

    // The control that gets the focus when the form is shown.
    TControl* ActiveControl() const { return activeControl_; }
    void SetActiveControl(TControl* control);

    // Shows the form modally and returns its modal result once a button with
    // a modal result is pressed, ModalResult is set, the form is closed or
    // hidden, or the application terminates (then mrNone if nothing was set).
    int ShowModal();
    // Shows the form without waiting (the main form; the application's loop runs it).
    void Show();
    void Hide();
    // Asks to close (as the close box does): OnCloseQuery may refuse; then a
    // modal form ends with mrCancel and the main form ends the program.
    void Close();
    bool Showing() const { return showing_; }
    bool Modal() const { return modal_; }

    int ModalResult() const { return modalResult_; }
    void SetModalResult(int result);

    // Events. OnKeyDown may set key to 0 to stop its usual effect.
    std::function<void()> OnCreate;
    std::function<void()> OnShow;
    std::function<void()> OnActivate;  // once per show, when it first becomes active
    std::function<void(bool& canClose)> OnCloseQuery;
    std::function<void(uint16_t& key, unsigned shift)> OnKeyDown;

    // The form's key handling, in this order: OnKeyDown (with key preview);
    // Enter presses the default button, Escape the cancel button. Backends
    // and scripts call it.
    void KeyDown(uint16_t key, unsigned shift);
    // The default and cancel buttons (visible and enabled), or nullptr.
    TButton* DefaultButton() const;
    TButton* CancelButton() const;

    // What the transcript writes for this form: its kind ("window"; the
    // platform's own dialogs say "dialog"), the texts of its labels and
    // memo, joined with CR LF, and the captions of its visible buttons.
    virtual const char* TranscriptKind() const { return "window"; }
    virtual std::string TranscriptText() const;
    virtual std::vector<std::string> TranscriptButtons() const;
    // How the form's last modal show ended (a button caption, "close",
    // "hide", "terminate"); set by the form and the backend.
    std::string answer;

    void DoCreate();  // fires OnCreate once (the application calls it)

private:
    friend struct UiBackendAccess;
    int clientWidth_ = 0, clientHeight_ = 0;
    TFormBorderStyle borderStyle_ = TFormBorderStyle::bsSizeable;
    unsigned borderIcons_ = biSystemMenu | biMinimize | biMaximize;
    int minWidth_ = 0, minHeight_ = 0;
    TPosition position_ = TPosition::poDesigned;
    bool keyPreview_ = false;
    TControl* activeControl_ = nullptr;
    bool showing_ = false;
    bool modal_ = false;
    bool created_ = false;
    int modalResult_ = mrNone;
};

// A timer of a form: OnTimer every Interval milliseconds while enabled.
// Natively timers run in virtual time (see docs/scenarios.md).
class TTimer {
public:
    TTimer();
    ~TTimer();
    TTimer(const TTimer&) = delete;
    TTimer& operator=(const TTimer&) = delete;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    unsigned Interval() const { return interval_; }
    void SetInterval(unsigned milliseconds);
    std::function<void()> OnTimer;

    void* handle = nullptr;  // the backend's timer; backends only

private:
    bool enabled_ = false;
    unsigned interval_ = 1000;
};

}  // namespace qz
