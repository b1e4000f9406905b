// The message dialog as a form of our own: the icon of its type, the text
// sized to its length, the buttons centred below it with their default,
// cancel and close-box rules. Both backends show message dialogs through it.
#pragma once
#include "platform/ui/Forms.h"
#include "platform/ui/DialogModel.h"

namespace qz {

class TDialogForm : public TForm {
public:
    explicit TDialogForm(const DialogModel& model);
    const char* TranscriptKind() const override { return "dialog"; }
    // The icon the backend draws at IconRect(); mtCustom has none.
    TMsgDlgType IconType() const { return model_.type; }
    static constexpr TRect kIconRect{12, 12, 32, 32};

private:
    DialogModel model_;
};

// A script's name for a modal result ("OK", "Yes", "Retry"...).
const char* ModalResultName(int result);

}  // namespace qz
