// The native backend of forms and controls: they stay plain objects, draw
// nothing and are driven by the script; each form shown is written to the
// transcript when it goes away.
#include <algorithm>

#include "platform/ui/Application.h"
#include "platform/ui/Backend.h"
#include "platform/ui/Script.h"
#include "platform/ui/ShownForms.h"
#include "platform/ui/native/NativeClock.h"
#include "platform/ui/native/NativeScript.h"

namespace qz::backend {
namespace {

bool StillWaiting(const TForm& form) {
    return form.Showing() && form.ModalResult() == mrNone && !Application().Terminated();
}

}  // namespace

void Initialize() {}
void ControlChanged(TControl&, UiChange) {}
void FocusControl(TControl&) {}
void ProcessMessages() { native::FireDueTimers(); }

void ControlDestroyed(TControl& control) {
    if (control.Kind() == TControlKind::Form) ForgetForm(control);
}

void ShowForm(TForm& form) {
    if (form.Showing()) return;
    UiBackendAccess::SetShowing(form, true);
    form.SetVisible(true);
    if (form.OnShow) form.OnShow();
    NoteFormShown(form);
    if (form.OnActivate) form.OnActivate();
}

void HideForm(TForm& form) {
    if (!form.Showing()) return;
    UiBackendAccess::SetShowing(form, false);
    form.SetVisible(false);
    NoteFormHidden(form);
}

int ShowModal(TForm& form) {
    UiBackendAccess::SetModal(form, true);
    ShowForm(form);
    while (StillWaiting(form)) native::WaitForInput(form, false);
    if (Application().Terminated() && form.ModalResult() == mrNone && form.answer.empty())
        form.answer = "terminate";
    const int result = form.ModalResult();
    HideForm(form);
    UiBackendAccess::SetModal(form, false);
    return result;
}

void RunMainLoop(TForm& mainForm) {
    ShowForm(mainForm);
    while (StillWaiting(mainForm)) native::WaitForInput(mainForm, true);
    if (mainForm.Showing()) {
        if (mainForm.answer.empty()) mainForm.answer = "terminate";
        HideForm(mainForm);
    }
}

void TimerChanged(TTimer& timer) { native::TimerChanged(timer); }
void TimerDestroyed(TTimer& timer) { native::TimerDestroyed(timer); }

// Natively text is measured with a fixed average character width of half the
// font height (bold: a little wider) and a line height of 1.25 font heights,
// so layouts that follow text sizes are deterministic.
TextSize MeasureText(const TFont& font, const std::string& text, int wrapWidth) {
    const int charWidth = (font.height + 1) / 2 + (font.bold ? 1 : 0);
    const int lineHeight = font.height + (font.height + 3) / 4;
    const int perLine = wrapWidth > 0 ? std::max(1, wrapWidth / std::max(1, charWidth)) : 1 << 30;
    int lines = 0, widest = 0;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find("\r\n", start);
        if (end == std::string::npos) end = text.size();
        const int length = static_cast<int>(end - start);
        lines += length == 0 ? 1 : (length + perLine - 1) / perLine;
        widest = std::max(widest, std::min(length, perLine));
        start = end + 2;
    }
    return TextSize{widest * charWidth, lines * lineHeight};
}

// Natively a dialog frame adds 3 pixels on each side and a 19-pixel caption;
// a sizeable frame 4 pixels and the caption; no frame nothing.
TextSize FrameExtra(const TForm& form) {
    switch (form.BorderStyle()) {
        case TFormBorderStyle::bsDialog: return TextSize{6, 25};
        case TFormBorderStyle::bsSizeable: return TextSize{8, 27};
        case TFormBorderStyle::bsNone: break;
    }
    return TextSize{0, 0};
}

TRect WorkArea() { return TRect{0, 0, 1024, 768}; }

}  // namespace qz::backend

namespace qz {
void SetBusyCursor(bool) {}
}  // namespace qz
