// Shared parts of the Win32 user interface backend: DPI scaling, fonts,
// colours, the window of each control, and the modal stack.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

#include "platform/ui/Forms.h"

namespace qz::win32 {

// Geometry of forms and controls is given at 96 DPI and scaled to the
// screen's DPI here.
int Scale(int pixels);
int Unscale(int pixels);

HFONT FontFor(const TFont& font);
COLORREF ColorRefOf(TColor color);
HBRUSH BrushFor(TColor color);

inline HWND WindowOf(const TControl& control) { return static_cast<HWND>(control.handle); }
// The control a window stands for (nullptr for windows not made here).
TControl* ControlOf(HWND window);

// Creates the windows of a form and its controls (once).
void RealiseForm(TForm& form);
// The form's window style for its border style and icons.
void FormStyles(const TForm& form, DWORD& style, DWORD& exStyle);

// The forms showing modally, innermost last.
std::vector<TForm*>& ModalStack();
// The form that waits for input now: the innermost modal form, else the main form.
TForm* WaitingForm();

// Windows messages of our own.
constexpr UINT kActivatedMessage = WM_APP + 1;  // posted at a form's first activation
constexpr UINT_PTR kStepTimerId = 0x5157;       // the script's next step is due

// Keyboard handling before a message is dispatched: key preview, Enter,
// Escape, Tab and access keys. True when the message was used up.
bool PreTranslate(MSG& message);

// The script hook: called when the message queue is idle.
void OnIdle();
void OnStepTimer(TForm& form);

// Photographs the form once per show (when QZ_SCREENSHOTS is set).
void PhotographOnce(TForm& form);
// A hidden form is photographed again at its next show.
void NoteHiddenForScreenshots(TForm& form);

// Saves a screenshot of the form's window as a BMP when QZ_SCREENSHOTS names a
// folder (once per form show).
void SaveScreenshot(TForm& form);

}  // namespace qz::win32

namespace qz::win32 {
// Registers the window classes, reads the screen's DPI and starts the common
// controls (once).
void EnsureInitialized();
// Until EnsureInitialized runs, texts and frames are measured with nominal
// metrics instead of the screen's: under Wine any measuring starts the
// desktop process (some 0.4 s), which a run without windows never needs.
void MeasureWithoutScreen();
// A form that is hidden fires OnActivate again at its next show.
void ForgetActivation(TForm& form);
// The shortest interval of the enabled timers; false when none is enabled.
bool EnabledTimerInterval(unsigned& shortest);
}  // namespace qz::win32
