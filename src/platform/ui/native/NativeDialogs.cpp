// The native dialogs: answered from the script (the default button when no
// step is left) and written to the transcript.
#include <filesystem>
#include <system_error>

#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "platform/ui/ReplaceableTexts.h"
#include "platform/ui/DialogForm.h"
#include "platform/ui/DialogModel.h"
#include "platform/ui/Script.h"
#include "platform/ui/TextHelpers.h"
#include "platform/ui/Transcript.h"
#include "platform/ui/native/NativeScript.h"

namespace qz {
namespace {

std::string DescribeDialog(const DialogModel& model) {
    std::string buttons;
    for (const DialogButton& button : model.buttons) {
        if (!buttons.empty()) buttons += ", ";
        buttons += "\"" + AnsiToUtf8(StripAccessKey(button.caption)) + "\"";
    }
    return "dialog \"" + AnsiToUtf8(model.caption) + "\" (buttons " + buttons + ")";
}

// The index of the button the step presses, or -1 when the dialog stays
// (Escape without a cancel button).
int ButtonOfStep(const DialogModel& model, const ScriptStep& step) {
    Script& script = Script::Active();
    switch (step.kind) {
        case StepKind::Press:
            script.CheckExpected(step, model.caption, model.text);
            for (size_t i = 0; i < model.buttons.size(); ++i)
                if (NamesControl(step.target, model.buttons[i].caption, ModalResultName(model.buttons[i].result)))
                    return static_cast<int>(i);
            script.Fail(&step, DescribeDialog(model) + " has no such button");
        case StepKind::Key: {
            const unsigned key = KeyCodeOf(step.target);
            if (key == vkReturn) return model.defaultIndex;
            if (key == vkEscape) return model.cancelIndex;
            return -1;
        }
        case StepKind::Close:
        case StepKind::Wait:
            return -1;
        default:
            script.Fail(&step, "this step cannot answer the " + DescribeDialog(model));
    }
}

}  // namespace

int ShowDialogModel(const DialogModel& model) {
    TDialogForm dialog(model);
    return dialog.ShowModal();
}

bool OpenFileDialog(const std::string& title, const std::string& filter, const std::string& initialDir,
                    std::string& fileName) {
    Script& script = Script::Active();
    DialogModel model;
    model.caption = title;
    model.text = initialDir + "\r\n" + filter;
    model.buttons = {{"&Open", mrOk}, {"Cancel", mrCancel}};
    model.cancelIndex = 1;
    script.OnShown("dialog", model.caption, model.text);

    std::string typed;
    bool chosen = false;
    while (const ScriptStep* next = script.Next()) {
        const ScriptStep step = *next;
        script.Consume();
        if (step.kind == StepKind::Type) {
            typed = Utf8ToAnsi(step.value);
            continue;
        }
        const int index = step.kind == StepKind::Close ? 1 : ButtonOfStep(model, step);
        if (index < 0) continue;
        chosen = index == 0 && !typed.empty();
        break;
    }
    if (chosen) {
        const bool relative = typed.size() < 2 || (typed[1] != ':' && typed[0] != '\\');
        fileName = relative && !initialDir.empty() ? initialDir + (initialDir.back() == '\\' ? "" : "\\") + typed
                                                   : typed;
    }
    WriteTranscript({"dialog", model.caption, model.text, ButtonCaptions(model),
                     chosen ? "Open " + fileName : std::string("Cancel")});
    return chosen;
}

}  // namespace qz
