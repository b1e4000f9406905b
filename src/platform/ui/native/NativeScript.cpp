#include "platform/ui/native/NativeScript.h"

#include <cstdlib>

#include "platform/ui/Application.h"
#include "platform/ui/Forms.h"
#include "platform/ui/FindControl.h"
#include "platform/ui/Script.h"
#include "platform/ui/TextHelpers.h"
#include "platform/ui/native/NativeClock.h"

namespace qz::native {
namespace {

bool StillWaiting(const TForm& form) {
    return form.Showing() && form.ModalResult() == mrNone && !Application().Terminated();
}

std::string Describe(const TForm& form) { return "window \"" + AnsiToUtf8(form.Caption()) + "\""; }

template <class T>
T& RequireControl(const TForm& form, const ScriptStep& step, TControlKind kind, const char* what) {
    TControl* control = FindScriptControl(form, step.target, KindBit(kind));
    if (!control) {
        Script::Active().Fail(&step, Describe(form) + " has no " + what + " \"" + step.target +
                                         "\"; it has: " + ListControls(form, KindBit(kind)));
    }
    if (!control->Enabled()) Script::Active().Fail(&step, std::string(what) + " \"" + step.target + "\" is disabled");
    return static_cast<T&>(*control);
}

void Press(TForm& form, const ScriptStep& step) {
    Script::Active().CheckExpected(step, form.Caption(), form.TranscriptText());
    const unsigned kinds = KindBit(TControlKind::Button) | KindBit(TControlKind::RadioButton);
    TControl* control = FindScriptControl(form, step.target, kinds);
    if (!control) {
        Script::Active().Fail(&step, Describe(form) + " has no button \"" + step.target +
                                         "\"; its buttons: " + ListControls(form, kinds));
    }
    if (!control->Enabled()) Script::Active().Fail(&step, "button \"" + step.target + "\" is disabled");
    if (control->Kind() == TControlKind::Button) static_cast<TButton&>(*control).Click();
    else static_cast<TRadioButton&>(*control).Click();
}

void Tick(TForm& form, const ScriptStep& step, bool checked) {
    auto& list = RequireControl<TCheckListBox>(form, step, TControlKind::CheckListBox, "check list");
    const int index = FindListItem(list, step.value);
    if (index < 0) Script::Active().Fail(&step, "the list \"" + step.target + "\" has no item \"" + step.value + "\"");
    list.UserSetChecked(index, checked);
}

void PressKey(TForm& form, const ScriptStep& step) {
    const unsigned key = KeyCodeOf(step.target);
    if (!key) Script::Active().Fail(&step, "unknown key \"" + step.target + "\" (Enter, Escape, Tab, Space, F1...F12)");
    form.KeyDown(static_cast<uint16_t>(key), 0);
}

void TakeStep(TForm& form, const ScriptStep& step) {
    Script& script = Script::Active();
    switch (step.kind) {
        case StepKind::Press: Press(form, step); break;
        case StepKind::Type:
            RequireControl<TEdit>(form, step, TControlKind::Edit, "edit field").UserChangedText(Utf8ToAnsi(step.value));
            break;
        case StepKind::Tick: Tick(form, step, true); break;
        case StepKind::Untick: Tick(form, step, false); break;
        case StepKind::Key: PressKey(form, step); break;
        case StepKind::Close: form.Close(); break;
        case StepKind::Wait: break;
        case StepKind::ExpectDialog:
        case StepKind::ExpectWindow:
            script.Fail(&step, "this did not appear; " + Describe(form) + " waits for input");
        case StepKind::ExpectEnd:
            script.Fail(&step, "the program should end here, but " + Describe(form) + " waits for input");
    }
}

// No step left: an absent user's run must end.
void CloseUnattended(TForm& form, bool isMainForm) {
    TButton* button = isMainForm ? nullptr : form.DefaultButton();
    if (button) button->Click();
    else form.Close();
    if (StillWaiting(form)) {
        Script::Active().Fail(nullptr, Describe(form) +
                                           " still waits for input after its " +
                                           (button ? "default button" : "close box") +
                                           ", and the script has no step left");
    }
}

}  // namespace

void WaitForInput(TForm& form, bool isMainForm) {
    Script& script = Script::Active();
    const auto waiting = [&form] { return StillWaiting(form); };
    const ScriptStep* step = script.Next();
    if (step && step->kind == StepKind::Wait) {
        const ScriptStep wait = *step;
        script.Consume();
        AdvanceTime(std::strtoull(wait.value.c_str(), nullptr, 10), waiting);
        return;
    }
    AdvanceTime(kThinkTimeMs, waiting);
    if (!waiting()) return;
    step = script.Next();
    form.answer.clear();
    if (!step) {
        CloseUnattended(form, isMainForm);
        return;
    }
    const ScriptStep taken = *step;
    script.Consume();
    TakeStep(form, taken);
}

}  // namespace qz::native
