#include "platform/ui/DialogModel.h"

#include "platform/ui/Application.h"
#include "platform/ui/ReplaceableTexts.h"

namespace qz {
namespace {

struct ButtonKind {
    TMsgDlgBtn bit;
    int result;
};
// The order in which the dialog shows its buttons.
constexpr ButtonKind kButtonOrder[] = {
    {mbYes, mrYes}, {mbNo, mrNo}, {mbOK, mrOk}, {mbCancel, mrCancel},
    {mbAbort, mrAbort}, {mbRetry, mrRetry}, {mbIgnore, mrIgnore},
};

std::string ButtonCaption(TMsgDlgBtn bit) {
    switch (bit) {
        case mbYes: return GetPlatformText(PlatformText::MsgYesButton);
        case mbNo: return GetPlatformText(PlatformText::MsgNoButton);
        case mbOK: return "OK";
        case mbCancel: return GetPlatformText(PlatformText::MsgCancelButton);
        case mbAbort: return "&Abort";
        case mbRetry: return GetPlatformText(PlatformText::MsgRetryButton);
        case mbIgnore: return GetPlatformText(PlatformText::MsgIgnoreButton);
    }
    return {};
}

int IndexOfResult(const DialogModel& model, int result) {
    for (size_t i = 0; i < model.buttons.size(); ++i)
        if (model.buttons[i].result == result) return static_cast<int>(i);
    return -1;
}

std::string CaptionOfType(TMsgDlgType type) {
    switch (type) {
        case TMsgDlgType::mtWarning: return GetPlatformText(PlatformText::WarningCaption);
        case TMsgDlgType::mtError: return GetPlatformText(PlatformText::ErrorCaption);
        case TMsgDlgType::mtInformation: return GetPlatformText(PlatformText::InformationCaption);
        case TMsgDlgType::mtConfirmation: return GetPlatformText(PlatformText::ConfirmCaption);
        case TMsgDlgType::mtCustom: break;
    }
    return ApplicationTitle();
}

}  // namespace

DialogModel BuildMessageBox(const std::string& text, const std::string& caption, TMsgDlgButtons buttons) {
    DialogModel model;
    model.caption = caption;
    model.text = text;
    for (const ButtonKind& kind : kButtonOrder)
        if (buttons & kind.bit) model.buttons.push_back({ButtonCaption(kind.bit), kind.result});
    if (model.buttons.empty()) model.buttons.push_back({"OK", mrOk});

    model.defaultIndex = 0;
    for (int result : {mrOk, mrYes, mrRetry}) {
        const int index = IndexOfResult(model, result);
        if (index >= 0) {
            model.defaultIndex = index;
            break;
        }
    }
    model.cancelIndex = IndexOfResult(model, mrCancel);
    if (model.cancelIndex < 0) model.cancelIndex = IndexOfResult(model, mrNo);
    if (model.cancelIndex < 0 && model.buttons.size() == 1 && model.buttons[0].result == mrOk)
        model.cancelIndex = 0;
    const int closeIndex = model.cancelIndex >= 0 ? model.cancelIndex : model.defaultIndex;
    model.closeResult = model.buttons[closeIndex].result;
    return model;
}

DialogModel BuildMessageDialog(const std::string& text, TMsgDlgType type, TMsgDlgButtons buttons) {
    DialogModel model = BuildMessageBox(text, CaptionOfType(type), buttons);
    model.type = type;
    return model;
}

DialogModel BuildCreateDirectoryQuestion() {
    DialogModel model = BuildMessageDialog(GetPlatformText(PlatformText::DirCreateQuestion),
                                           TMsgDlgType::mtConfirmation, mbYes | mbNo);
    model.buttons[0].caption = GetPlatformText(PlatformText::YesButton);
    model.buttons[1].caption = GetPlatformText(PlatformText::NoButton);
    return model;
}

std::vector<std::string> ButtonCaptions(const DialogModel& model) {
    std::vector<std::string> captions;
    for (const DialogButton& button : model.buttons) captions.push_back(button.caption);
    return captions;
}

namespace {

bool suppressedDialogs = false;

int ShowOrAnswer(const DialogModel& model) {
    if (suppressedDialogs) return model.buttons[model.defaultIndex].result;
    return ShowDialogModel(model);
}

}  // namespace

void SetMessageDialogsSuppressed(bool suppressed) { suppressedDialogs = suppressed; }

bool MessageDialogsSuppressed() { return suppressedDialogs; }

int MessageDlg(const std::string& text, TMsgDlgType type, TMsgDlgButtons buttons) {
    return ShowOrAnswer(BuildMessageDialog(text, type, buttons));
}

int MessageBoxDlg(const std::string& text, const std::string& caption, TMsgDlgButtons buttons) {
    return ShowOrAnswer(BuildMessageBox(text, caption, buttons));
}

}  // namespace qz
