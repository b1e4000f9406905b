#include "platform/ui/DialogForm.h"

#include <algorithm>
#include <string>

#include "platform/ui/Backend.h"

namespace qz {
namespace {

constexpr int kMargin = 12;
constexpr int kMaxTextWidth = 420;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 25;
constexpr int kButtonGap = 8;
constexpr int kButtonGapAbove = 16;  // between the text and the buttons
// A scrolling text box is wider than its text by its edges, margins and
// vertical scroll bar.
constexpr int kScrollBoxExtra = 28;

TFont DialogFont() {
    TFont font;
    font.name = "Tahoma";
    font.height = 11;
    font.cyrillic = true;
    return font;
}

}  // namespace

const char* ModalResultName(int result) {
    switch (result) {
        case mrOk: return "OK";
        case mrCancel: return "Cancel";
        case mrAbort: return "Abort";
        case mrRetry: return "Retry";
        case mrIgnore: return "Ignore";
        case mrYes: return "Yes";
        case mrNo: return "No";
    }
    return "";
}

namespace {

// The form's name tells the type ("WarningDialog"), for screenshots and errors.
std::string DialogName(TMsgDlgType type) {
    switch (type) {
        case TMsgDlgType::mtWarning: return "WarningDialog";
        case TMsgDlgType::mtError: return "ErrorDialog";
        case TMsgDlgType::mtInformation: return "InformationDialog";
        case TMsgDlgType::mtConfirmation: return "ConfirmationDialog";
        case TMsgDlgType::mtCustom: break;
    }
    return "MessageDialog";
}

}  // namespace

TDialogForm::TDialogForm(const DialogModel& model) : TForm(DialogName(model.type)), model_(model) {
    SetCaption(model.caption);
    SetBorderStyle(TFormBorderStyle::bsDialog);
    SetPosition(TPosition::poScreenCenter);
    SetFont(DialogFont());

    const bool icon = model.type != TMsgDlgType::mtCustom;
    const int textLeft = icon ? kIconRect.right() + kMargin : kMargin;
    // One line when it fits, else wrapped at the widest text width.
    auto size = backend::MeasureText(Font(), model.text, 0);
    if (size.width > kMaxTextWidth) size = backend::MeasureText(Font(), model.text, kMaxTextWidth);
    const int textTop = icon ? std::max(kMargin, kIconRect.top + (32 - size.height) / 2) : kMargin;
    const int iconBottom = icon ? kIconRect.bottom() : 0;
    const int belowText = kButtonGapAbove + kButtonHeight + kMargin;

    // A text too tall for the work area (a long list of files) is shown in a
    // read-only scrolling box, and the dialog is as tall as the work area
    // allows with its buttons at the bottom.
    const int tallest = backend::WorkArea().height - backend::FrameExtra(*this).height;
    TControl* message = nullptr;
    if (std::max(textTop + size.height, iconBottom) + belowText <= tallest) {
        auto& label = Add<TLabel>("Message", textLeft, textTop);
        label.SetAutoSize(false);
        label.SetWordWrap(true);
        label.SetBounds(textLeft, textTop, size.width, size.height);
        label.SetCaption(model.text);
        message = &label;
    } else {
        auto& box = Add<TMemo>("Message", textLeft, kMargin);
        box.SetBounds(textLeft, kMargin, size.width + kScrollBoxExtra,
                      std::max(iconBottom, tallest - belowText) - kMargin);
        // Lines joined with CR LF: the box holds the same text as the label would.
        size_t start = 0;
        while (true) {
            const size_t end = model.text.find("\r\n", start);
            box.AddLine(model.text.substr(start, end == std::string::npos ? std::string::npos : end - start));
            if (end == std::string::npos) break;
            start = end + 2;
        }
        message = &box;
    }

    const int count = static_cast<int>(model.buttons.size());
    const int buttonsWidth = count * kButtonWidth + (count - 1) * kButtonGap;
    const int contentBottom = std::max(message->Top() + message->Height(), iconBottom);
    const int clientWidth = std::max({message->Left() + message->Width() + kMargin, buttonsWidth + 2 * kMargin, 180});
    const int buttonsTop = contentBottom + kButtonGapAbove;
    SetClientSize(clientWidth, buttonsTop + kButtonHeight + kMargin);

    int left = (clientWidth - buttonsWidth) / 2;
    for (int i = 0; i < count; ++i) {
        const DialogButton& wanted = model.buttons[i];
        auto& button = Add<TButton>(ModalResultName(wanted.result), left, buttonsTop, kButtonWidth, kButtonHeight);
        button.SetCaption(wanted.caption);
        button.SetModalResult(wanted.result);
        button.SetDefault(i == model.defaultIndex);
        button.SetCancel(i == model.cancelIndex);
        if (i == model.defaultIndex) SetActiveControl(&button);
        left += kButtonWidth + kButtonGap;
    }
    // The close box answers with the close result (the cancel button's, or
    // for dialogs without one the default button's).
    OnCloseQuery = [this](bool& canClose) {
        canClose = false;
        for (const DialogButton& button : model_.buttons)
            if (button.result == model_.closeResult) answer = button.caption;
        SetModalResult(model_.closeResult);
    };
}

}  // namespace qz
