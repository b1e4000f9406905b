// The native backend of forms and controls: they stay plain objects, draw
// nothing and are driven by the script; each form shown is written to the
// transcript when it goes away.
#include "platform/ui/Application.h"
#include "platform/ui/Backend.h"
#include "platform/ui/NominalMetrics.h"
#include "platform/ui/Script.h"
#include "platform/ui/ShownForms.h"
#include "platform/ui/native/NativeClock.h"
#include "platform/ui/native/NativeScript.h"

namespace qz::backend {
namespace {

// A wait ends in one of three ways: the form was hidden, it got a modal result, or the application
// terminated.
bool StillWaiting(const TForm& form) {
    return form.Showing() && form.ModalResult() == mrNone && !Application().Terminated();
}

}  // namespace

void Initialize(bool) {}
void ControlChanged(TControl&, UiChange) {}
void FocusControl(TControl&) {}
void ProcessMessages() { native::FireDueTimers(); }

void ControlDestroyed(TControl& control) {
    // Drops the entry keyed by this address, so a later form at the same address does not inherit
    // it.
    if (control.Kind() == TControlKind::Form) ForgetForm(control);
}

// Showing is set before OnShow runs, so a nested ShowForm from the handler returns at once. The
// form is noted after OnShow, so the script and transcript see the caption and text that handler
// left.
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
    // Only a wait cut short by termination gets this answer; one already recorded stays. It must
    // be set before HideForm, which writes the answer to the transcript. The caller then receives
    // mrNone.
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
    // A main form hidden by its own handler has had its transcript line written already and is
    // skipped here.
    if (mainForm.Showing()) {
        if (mainForm.answer.empty()) mainForm.answer = "terminate";
        HideForm(mainForm);
    }
}

void TimerChanged(TTimer& timer) { native::TimerChanged(timer); }
void TimerDestroyed(TTimer& timer) { native::TimerDestroyed(timer); }

TextSize MeasureText(const TFont& font, const std::string& text, int wrapWidth) {
    return nominal::MeasureText(font, text, wrapWidth);
}

TextSize FrameExtra(const TForm& form) { return nominal::FrameExtra(form); }

TRect WorkArea() { return nominal::WorkArea(); }

}  // namespace qz::backend

namespace qz {
void SetBusyCursor(bool) {}
}  // namespace qz
