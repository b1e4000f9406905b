// What the portable forms and controls ask of a backend (native objects or
// Win32 windows). Each backend implements every function here; only the
// platform's own files include this header.
#pragma once
#include <string>

#include "platform/ui/Forms.h"

namespace qz {

// Lets the backend see the private state of forms and controls.
struct UiBackendAccess {
    static void SetShowing(TForm& form, bool showing) { form.showing_ = showing; }
    static void SetModal(TForm& form, bool modal) { form.modal_ = modal; }
    static void StoreBounds(TControl& control, const TRect& bounds) { control.bounds_ = bounds; }
    static void StoreClientSize(TForm& form, int width, int height) {
        form.clientWidth_ = width;
        form.clientHeight_ = height;
    }
};

namespace backend {

void ControlChanged(TControl& control, UiChange what);
void ControlDestroyed(TControl& control);
void FocusControl(TControl& control);

// Shows the form (OnShow, OnActivate, the transcript) without waiting.
void ShowForm(TForm& form);
void HideForm(TForm& form);
// Shows the form modally and runs its loop; returns its modal result.
int ShowModal(TForm& form);
// Runs the main loop until the main form is closed or the program terminates.
void RunMainLoop(TForm& mainForm);
void ProcessMessages();
// Prepares the backend; noWindows: the run shows no window (TApplication::Initialize).
void Initialize(bool noWindows);

void TimerChanged(TTimer& timer);
void TimerDestroyed(TTimer& timer);

// The size of a text in a font; with wrapWidth > 0 the text wraps at that width.
struct TextSize {
    int width = 0, height = 0;
};
TextSize MeasureText(const TFont& font, const std::string& text, int wrapWidth);

// The frame's extra size around the client area for a border style.
TextSize FrameExtra(const TForm& form);

// The part of the screen that windows may cover (the screen less the
// taskbar), in form units. Natively a fixed 1024 x 768 screen.
TRect WorkArea();


}  // namespace backend
}  // namespace qz
