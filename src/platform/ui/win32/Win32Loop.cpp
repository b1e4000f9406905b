// Showing forms and running their message loops: the main loop, the modal
// loops (which end on a modal result, on hiding, or on terminate), keyboard
// handling before dispatch, and timers.
#include <algorithm>
#include <set>

#include "platform/ui/Application.h"
#include "platform/ui/Backend.h"
#include "platform/ui/ShownForms.h"
#include "platform/ui/win32/Win32Backend.h"

namespace qz::win32 {
namespace {

bool StillWaiting(const TForm& form) {
    return form.Showing() && form.ModalResult() == mrNone && !Application().Terminated();
}

TForm* FormOfWindow(HWND window) {
    HWND root = window ? GetAncestor(window, GA_ROOT) : nullptr;
    return dynamic_cast<TForm*>(ControlOf(root));
}

void CentreOnScreen(TForm& form) {
    const int screenWidth = Unscale(GetSystemMetrics(SM_CXSCREEN));
    const int screenHeight = Unscale(GetSystemMetrics(SM_CYSCREEN));
    // A form as tall as the work area stays inside it rather than under the taskbar.
    const TRect work = backend::WorkArea();
    const int top = std::max(work.top, std::min((screenHeight - form.Height()) / 2, work.bottom() - form.Height()));
    form.SetFrameBounds((screenWidth - form.Width()) / 2, top, form.Width(), form.Height());
}

void FocusFirst(TForm& form) {
    HWND window = WindowOf(form);
    if (TControl* active = form.ActiveControl(); active && active->handle && IsWindowVisible(WindowOf(*active)) &&
                                                 IsWindowEnabled(WindowOf(*active))) {
        SetFocus(WindowOf(*active));
        return;
    }
    if (HWND first = GetNextDlgTabItem(window, nullptr, FALSE)) SetFocus(first);
    else SetFocus(window);
}

void RunLoop(const TForm& form) {
    MSG message;
    while (StillWaiting(form)) {
        if (!PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE)) {
            OnIdle();
            if (!StillWaiting(form)) break;
        }
        if (GetMessageA(&message, nullptr, 0, 0) <= 0) {
            Application().Terminate();
            break;
        }
        if (!PreTranslate(message)) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
    }
}

unsigned ShiftState() {
    unsigned shift = 0;
    if (GetKeyState(VK_SHIFT) < 0) shift |= ssShift;
    if (GetKeyState(VK_CONTROL) < 0) shift |= ssCtrl;
    if (GetKeyState(VK_MENU) < 0) shift |= ssAlt;
    return shift;
}

std::vector<TForm*>& Stack() {
    static auto* stack = new std::vector<TForm*>;
    return *stack;
}

// Timers: each TTimer is a Win32 timer of one hidden window, its id the
// TTimer's address; a set guards against timers destroyed meanwhile.
std::set<TTimer*>& LiveTimers() {
    static auto* timers = new std::set<TTimer*>;
    return *timers;
}

LRESULT CALLBACK TimerWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_TIMER) {
        auto* timer = reinterpret_cast<TTimer*>(wParam);
        if (LiveTimers().count(timer) && timer->Enabled() && timer->OnTimer) timer->OnTimer();
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// The hidden window of the timers, made when the first timer is set (none
// before: a window brings up the window system).
HWND timerWindow = nullptr;

HWND TimerWindow() {
    if (timerWindow == nullptr) {
        WNDCLASSA cls{};
        cls.lpfnWndProc = TimerWindowProc;
        cls.hInstance = GetModuleHandleA(nullptr);
        cls.lpszClassName = "QzTimers";
        RegisterClassA(&cls);
        timerWindow = CreateWindowExA(0, "QzTimers", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, cls.hInstance, nullptr);
    }
    return timerWindow;
}

}  // namespace

std::vector<TForm*>& ModalStack() { return Stack(); }

TForm* WaitingForm() {
    if (!Stack().empty()) return Stack().back();
    TForm* main = Application().MainForm();
    return main && main->Showing() ? main : nullptr;
}

bool EnabledTimerInterval(unsigned& shortest) {
    bool any = false;
    for (TTimer* timer : LiveTimers()) {
        if (!timer->Enabled()) continue;
        if (!any || timer->Interval() < shortest) shortest = timer->Interval();
        any = true;
    }
    return any;
}

bool PreTranslate(MSG& message) {
    TForm* form = FormOfWindow(message.hwnd);
    if (!form || !form->handle) return false;
    if (message.message == WM_KEYDOWN || message.message == WM_SYSKEYDOWN) {
        uint16_t key = static_cast<uint16_t>(message.wParam);
        if (form->KeyPreview() && form->OnKeyDown) {
            form->OnKeyDown(key, ShiftState());
            if (key == 0) return true;
        }
        if (key == VK_RETURN) {
            TControl* focused = ControlOf(GetFocus());
            if (focused && focused->Kind() == TControlKind::Button) static_cast<TButton*>(focused)->Click();
            else if (TButton* button = form->DefaultButton()) button->Click();
            return true;
        }
        if (key == VK_ESCAPE) {
            if (TButton* button = form->CancelButton()) button->Click();
            return true;
        }
    }
    return IsDialogMessageA(WindowOf(*form), &message) != FALSE;
}

}  // namespace qz::win32

namespace qz::backend {

using namespace qz::win32;

void Initialize(bool noWindows) {
    if (noWindows) MeasureWithoutScreen();
    else EnsureInitialized();
}

void ShowForm(TForm& form) {
    if (form.Showing()) return;
    RealiseForm(form);
    UiBackendAccess::SetShowing(form, true);
    form.SetVisible(true);
    if (form.OnShow) form.OnShow();
    if (form.Position() == TPosition::poScreenCenter) CentreOnScreen(form);
    ShowWindow(WindowOf(form), SW_SHOW);
    SetForegroundWindow(WindowOf(form));
    FocusFirst(form);
    UpdateWindow(WindowOf(form));
    NoteFormShown(form);
}

void HideForm(TForm& form) {
    if (!form.Showing()) return;
    UiBackendAccess::SetShowing(form, false);
    form.SetVisible(false);
    ShowWindow(WindowOf(form), SW_HIDE);
    NoteFormHidden(form);
    ForgetActivation(form);
    NoteHiddenForScreenshots(form);
}

int ShowModal(TForm& form) {
    RealiseForm(form);
    UiBackendAccess::SetModal(form, true);
    // Every other window of the program waits under the modal one.
    std::vector<HWND> disabled;
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND window, LPARAM list) -> BOOL {
            if (IsWindowVisible(window) && IsWindowEnabled(window))
                reinterpret_cast<std::vector<HWND>*>(list)->push_back(window);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&disabled));
    for (HWND window : disabled) EnableWindow(window, FALSE);
    Stack().push_back(&form);
    ShowForm(form);
    RunLoop(form);
    if (Application().Terminated() && form.ModalResult() == mrNone && form.answer.empty()) form.answer = "terminate";
    const int result = form.ModalResult();
    for (HWND window : disabled) EnableWindow(window, TRUE);
    Stack().pop_back();
    HideForm(form);
    UiBackendAccess::SetModal(form, false);
    if (!disabled.empty()) SetActiveWindow(disabled.front());
    return result;
}

void RunMainLoop(TForm& mainForm) {
    ShowForm(mainForm);
    RunLoop(mainForm);
    if (mainForm.Showing()) {
        if (mainForm.answer.empty()) mainForm.answer = "terminate";
        HideForm(mainForm);
    }
}

void ProcessMessages() {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            Application().Terminate();
            return;
        }
        if (!PreTranslate(message)) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
    }
    // A form that works instead of waiting (a progress window) is
    // photographed once it has been drawn.
    if (TForm* form = WaitingForm()) PhotographOnce(*form);
}

void TimerChanged(TTimer& timer) {
    LiveTimers().insert(&timer);
    const UINT_PTR id = reinterpret_cast<UINT_PTR>(&timer);
    if (timer.Enabled()) SetTimer(TimerWindow(), id, timer.Interval() ? timer.Interval() : 1, nullptr);
    else if (timerWindow != nullptr) KillTimer(timerWindow, id);  // without the window, none was set
}

void TimerDestroyed(TTimer& timer) {
    if (!LiveTimers().erase(&timer) || timerWindow == nullptr) return;
    KillTimer(timerWindow, reinterpret_cast<UINT_PTR>(&timer));
}

}  // namespace qz::backend

namespace qz {
void SetBusyCursor(bool busy) { SetCursor(LoadCursorA(nullptr, busy ? IDC_WAIT : IDC_ARROW)); }
}  // namespace qz
