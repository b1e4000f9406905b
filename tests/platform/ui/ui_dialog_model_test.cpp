// The message dialog's buttons, captions and default/cancel/close rules.
#include <gtest/gtest.h>

#include "SavedPlatformTexts.h"
#include "platform/ui/DialogModel.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ReplaceableTexts.h"

namespace qz {
namespace {

struct DialogCase {
    TMsgDlgButtons buttons;
    std::vector<std::string> captions;  // Russian defaults
    int defaultResult;
    int cancelResult;  // mrNone: Escape does nothing
    int closeResult;
};

TEST(DialogModel, ButtonsAndTheirRoles) {
    const DialogCase cases[] = {
        {mbOK, {"OK"}, mrOk, mrOk, mrOk},
        {mbOK | mbCancel, {"OK", "\xCE\xF2\xEC\xE5\xED\xE0"}, mrOk, mrCancel, mrCancel},
        {mbYes | mbNo, {"\xC4\xE0", "\xCD\xE5\xF2"}, mrYes, mrNo, mrNo},
        {mbYes | mbNo | mbCancel, {"\xC4\xE0", "\xCD\xE5\xF2", "\xCE\xF2\xEC\xE5\xED\xE0"}, mrYes, mrCancel, mrCancel},
        // The retry dialog: Retry default, no cancel button, the close box is Retry.
        {mbRetry | mbIgnore, {"\xCF\xEE\xE2\xF2\xEE\xF0", "\xC4\xE0\xEB\xE5\xE5"}, mrRetry, mrNone, mrRetry},
    };
    for (const DialogCase& c : cases) {
        SCOPED_TRACE(c.buttons);
        const DialogModel model = BuildMessageDialog("text", TMsgDlgType::mtWarning, c.buttons);
        EXPECT_EQ(ButtonCaptions(model), c.captions);
        EXPECT_EQ(model.buttons[model.defaultIndex].result, c.defaultResult);
        EXPECT_EQ(model.cancelIndex < 0 ? mrNone : model.buttons[model.cancelIndex].result, c.cancelResult);
        EXPECT_EQ(model.closeResult, c.closeResult);
    }
}

TEST(DialogModel, CaptionsFollowThePlatformTexts) {
    const test::SavedPlatformTexts saved;  // the defaults, as every case leaves them
    EXPECT_EQ(BuildMessageDialog("t", TMsgDlgType::mtError, mbOK).caption, "\xCE\xF8\xE8\xE1\xEA\xE0");
    SetPlatformText(PlatformText::ErrorCaption, "Error");
    SetPlatformText(PlatformText::MsgRetryButton, "Repeat");
    SetPlatformText(PlatformText::MsgIgnoreButton, "Next");
    EXPECT_EQ(BuildMessageDialog("t", TMsgDlgType::mtError, mbOK).caption, "Error");
    EXPECT_EQ(ButtonCaptions(BuildMessageDialog("t", TMsgDlgType::mtWarning, mbRetry | mbIgnore)),
              (std::vector<std::string>{"Repeat", "Next"}));
    // The directory question uses the standard Yes/No texts, not the message dialog's.
    SetPlatformText(PlatformText::YesButton, "&Yes");
    EXPECT_EQ(BuildCreateDirectoryQuestion().buttons[0].caption, "&Yes");
}

// Unattended programs: suppressed dialogs answer with their default button at
// once (the retry dialog with Retry, so its caller must bound the retries).
TEST(DialogModel, SuppressedDialogsAnswerWithTheirDefaultButton) {
    ASSERT_FALSE(MessageDialogsSuppressed());
    SetMessageDialogsSuppressed(true);
    EXPECT_EQ(MessageDlg("final", TMsgDlgType::mtInformation, mbOK), mrOk);
    EXPECT_EQ(MessageDlg("old components?", TMsgDlgType::mtWarning, mbYes | mbNo), mrYes);
    EXPECT_EQ(MessageDlg("file in use", TMsgDlgType::mtWarning, mbRetry | mbIgnore), mrRetry);
    EXPECT_EQ(MessageBoxDlg("next disk?", "Disk", mbOK | mbCancel), mrOk);
    SetMessageDialogsSuppressed(false);
    EXPECT_FALSE(MessageDialogsSuppressed());
}

}  // namespace
}  // namespace qz
