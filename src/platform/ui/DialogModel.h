// What a message dialog shows, built once for both backends: caption, text,
// icon type, the buttons in their order with their captions and results, and
// which button Enter, Escape and the close box stand for.
#pragma once
#include <string>
#include <vector>

#include "platform/ui/Dialogs.h"

namespace qz {

struct DialogButton {
    std::string caption;  // ANSI, "&" marks the access key
    int result = mrNone;
};

struct DialogModel {
    std::string caption;
    std::string text;
    TMsgDlgType type = TMsgDlgType::mtCustom;
    std::vector<DialogButton> buttons;
    int defaultIndex = 0;   // the button Enter presses
    int cancelIndex = -1;   // the button Escape presses; -1: Escape does nothing
    int closeResult = mrCancel;  // the result of the close box
};

// MessageDlg: caption by type from the platform texts (the application title
// for mtCustom), buttons in the order Yes, No, OK, Cancel, Abort, Retry,
// Ignore. Default: OK, else Yes, else Retry, else the first. Cancel: Cancel,
// else No, else OK when it is the only button. The close box gives the cancel
// button's result, or the default button's when there is no cancel button
// (so the Retry/Ignore dialog counts its close box as Retry).
DialogModel BuildMessageDialog(const std::string& text, TMsgDlgType type, TMsgDlgButtons buttons);

// MessageBoxDlg: the same buttons and rules under the given caption.
DialogModel BuildMessageBox(const std::string& text, const std::string& caption, TMsgDlgButtons buttons);

// The question of a directory that does not exist (Yes/No, Yes default).
DialogModel BuildCreateDirectoryQuestion();

// The button captions as the transcript lists them.
std::vector<std::string> ButtonCaptions(const DialogModel& model);

// Shows the dialog (natively: answers it from the script) and returns the
// result of the button pressed; written to the transcript. Each backend
// implements it.
int ShowDialogModel(const DialogModel& model);

}  // namespace qz
