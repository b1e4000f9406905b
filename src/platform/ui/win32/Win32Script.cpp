// The script on real windows: whenever the message queue is idle and a form
// waits for input, its next step is scheduled with a short timer and then
// carried out through the window messages a user's input causes (BM_CLICK,
// WM_SETTEXT, mouse clicks on a check box, WM_KEYDOWN, WM_SYSCOMMAND
// SC_CLOSE). Before each step enabled timers get the time to fire once, as
// on the native backend. Screenshots of each form are taken here too.
#include <cstdio>
#include <cstdlib>
#include <set>

#include "platform/ui/Application.h"
#include "platform/ui/FindControl.h"
#include "platform/ui/Script.h"
#include "platform/ui/TextHelpers.h"
#include "platform/ui/win32/Win32Backend.h"

namespace qz::win32 {
namespace {

constexpr unsigned kThinkTimeMs = 40;
constexpr unsigned kLongestTimerWait = 1100;

TForm* scheduledFor = nullptr;
std::set<TForm*> photographed;  // forms captured during their current show

std::string Describe(const TForm& form) { return "window \"" + AnsiToUtf8(form.Caption()) + "\""; }

TControl& Require(TForm& form, const ScriptStep& step, unsigned kinds, const char* what) {
    TControl* control = FindScriptControl(form, step.target, kinds);
    if (!control || !control->handle)
        Script::Active().Fail(&step, Describe(form) + " has no " + what + " \"" + step.target + "\"; it has: " +
                                         ListControls(form, kinds));
    if (!IsWindowEnabled(WindowOf(*control)))
        Script::Active().Fail(&step, std::string(what) + " \"" + step.target + "\" is disabled");
    return *control;
}

void ClickCheckBox(HWND list, int index) {
    RECT item;
    SendMessageA(list, LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
    const LPARAM point = MAKELPARAM(item.left + Scale(6), (item.top + item.bottom) / 2);
    PostMessageA(list, WM_LBUTTONDOWN, MK_LBUTTON, point);
    PostMessageA(list, WM_LBUTTONUP, 0, point);
}

void TakeStep(TForm& form, const ScriptStep& step) {
    Script& script = Script::Active();
    switch (step.kind) {
        case StepKind::Press: {
            script.CheckExpected(step, form.Caption(), form.TranscriptText());
            const unsigned kinds = KindBit(TControlKind::Button) | KindBit(TControlKind::RadioButton);
            TControl& button = Require(form, step, kinds, "button");
            PostMessageA(WindowOf(button), BM_CLICK, 0, 0);
            break;
        }
        case StepKind::Type: {
            TControl& edit = Require(form, step, KindBit(TControlKind::Edit), "edit field");
            SetWindowTextA(WindowOf(edit), Utf8ToAnsi(step.value).c_str());
            break;
        }
        case StepKind::Tick:
        case StepKind::Untick: {
            auto& list = static_cast<TCheckListBox&>(Require(form, step, KindBit(TControlKind::CheckListBox), "check list"));
            const int index = FindListItem(list, step.value);
            if (index < 0) script.Fail(&step, "the list \"" + step.target + "\" has no item \"" + step.value + "\"");
            if (list.Checked(index) != (step.kind == StepKind::Tick)) ClickCheckBox(WindowOf(list), index);
            break;
        }
        case StepKind::Key: {
            const unsigned key = KeyCodeOf(step.target);
            if (!key) script.Fail(&step, "unknown key \"" + step.target + "\" (Enter, Escape, Tab, Space, F1...F12)");
            HWND target = GetFocus();
            if (!target || GetAncestor(target, GA_ROOT) != WindowOf(form)) target = WindowOf(form);
            PostMessageA(target, WM_KEYDOWN, key, 1);
            PostMessageA(target, WM_KEYUP, key, 0xC0000001);
            break;
        }
        case StepKind::Close: PostMessageA(WindowOf(form), WM_SYSCOMMAND, SC_CLOSE, 0); break;
        case StepKind::Wait: break;
        case StepKind::ExpectDialog:
        case StepKind::ExpectWindow:
            script.Fail(&step, "this did not appear; " + Describe(form) + " waits for input");
        case StepKind::ExpectEnd:
            script.Fail(&step, "the program should end here, but " + Describe(form) + " waits for input");
    }
}

// ---- screenshots

void WriteBmp(const std::string& path, HDC dc, HBITMAP bitmap, int width, int height) {
    BITMAPINFOHEADER info{};
    info.biSize = sizeof info;
    info.biWidth = width;
    info.biHeight = height;
    info.biPlanes = 1;
    info.biBitCount = 24;
    info.biCompression = BI_RGB;
    const int stride = ((width * 3 + 3) / 4) * 4;
    std::vector<unsigned char> pixels(static_cast<size_t>(stride) * static_cast<size_t>(height));
    GetDIBits(dc, bitmap, 0, static_cast<UINT>(height), pixels.data(), reinterpret_cast<BITMAPINFO*>(&info),
              DIB_RGB_COLORS);
    BITMAPFILEHEADER file{};
    file.bfType = 0x4D42;
    file.bfOffBits = sizeof file + sizeof info;
    file.bfSize = file.bfOffBits + static_cast<DWORD>(pixels.size());
    if (std::FILE* out = std::fopen(path.c_str(), "wb")) {
        std::fwrite(&file, sizeof file, 1, out);
        std::fwrite(&info, sizeof info, 1, out);
        std::fwrite(pixels.data(), 1, pixels.size(), out);
        std::fclose(out);
    }
}

}  // namespace

void SaveScreenshot(TForm& form) {
    const char* folder = std::getenv("QZ_SCREENSHOTS");
    if (!folder || !*folder || !form.handle) return;
    static int counter = 0;
    RECT r;
    GetWindowRect(WindowOf(form), &r);
    const int width = r.right - r.left, height = r.bottom - r.top;
    GdiFlush();
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width, height, screen, r.left, r.top, SRCCOPY);
    SelectObject(memory, old);
    char name[64];
    std::snprintf(name, sizeof name, "%02d-%s.bmp", ++counter, form.Name().c_str());
    WriteBmp(std::string(folder) + "\\" + name, memory, bitmap, width, height);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
}

void PhotographOnce(TForm& form) {
    if (!form.handle || !form.Showing() || !IsWindowVisible(WindowOf(form))) return;
    if (photographed.insert(&form).second) SaveScreenshot(form);
}

void OnIdle() {
    TForm* form = WaitingForm();
    if (!form || !form->handle || !form->Showing()) return;
    // Idle means painted: the first idle moment of a show is its picture.
    PhotographOnce(*form);
    Script& script = Script::Active();
    if (!script.Next() || scheduledFor == form) return;
    unsigned delay = kThinkTimeMs;
    if (script.Next()->kind == StepKind::Wait) {
        delay = static_cast<unsigned>(std::strtoul(script.Next()->value.c_str(), nullptr, 10));
    } else if (unsigned shortest = 0; EnabledTimerInterval(shortest)) {
        delay = std::max(delay, std::min(shortest + kThinkTimeMs, kLongestTimerWait));
    }
    if (scheduledFor && scheduledFor->handle) KillTimer(WindowOf(*scheduledFor), kStepTimerId);
    scheduledFor = form;
    SetTimer(WindowOf(*form), kStepTimerId, delay ? delay : 1, nullptr);
}

void OnStepTimer(TForm& form) {
    KillTimer(WindowOf(form), kStepTimerId);
    if (scheduledFor == &form) scheduledFor = nullptr;
    if (&form != WaitingForm() || form.ModalResult() != mrNone) return;
    Script& script = Script::Active();
    const ScriptStep* next = script.Next();
    if (!next) return;
    const ScriptStep step = *next;
    script.Consume();
    form.answer.clear();
    TakeStep(form, step);
}

void NoteHiddenForScreenshots(TForm& form) { photographed.erase(&form); }

}  // namespace qz::win32
