// The message dialog's layout on the native backend (its fixed 1024 x 768
// work area and text measure): short texts sized to the text, texts taller
// than the work area in a scrolling box with the buttons still inside.
#include <gtest/gtest.h>

#include <string>

#include "platform/ui/DialogForm.h"
#include "platform/ui/DialogModel.h"

namespace qz {
namespace {

const TControl* Named(const TForm& form, const std::string& name) {
    for (const auto& control : form.Controls())
        if (control->Name() == name) return control.get();
    return nullptr;
}

std::string ManyFiles(int count) {
    std::string text = "The following files could not be updated:";
    for (int i = 1; i <= count; ++i) text += "\r\nC:\\Program Files\\Product\\lib\\module" + std::to_string(i) + ".dll";
    return text;
}

TEST(DialogLayout, AShortTextKeepsItsLabelAndSize) {
    TDialogForm dialog(BuildMessageDialog("Done.", TMsgDlgType::mtInformation, mbOK));
    const TControl* message = Named(dialog, "Message");
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->Kind(), TControlKind::Label);
    EXPECT_EQ(message->Bounds(), (TRect{56, 21, 30, 14}));
    EXPECT_EQ(dialog.ClientWidth(), 180);
    EXPECT_EQ(dialog.ClientHeight(), 97);
    const TControl* ok = Named(dialog, "OK");
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->Bounds(), (TRect{52, 60, 75, 25}));
}

TEST(DialogLayout, ATextTallerThanTheWorkAreaScrollsWithTheButtonsInside) {
    const std::string text = ManyFiles(200);
    TDialogForm dialog(BuildMessageDialog(text, TMsgDlgType::mtWarning, mbOK));
    EXPECT_LE(dialog.Height(), 768);
    EXPECT_LE(dialog.Width(), 1024);
    const TControl* message = Named(dialog, "Message");
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->Kind(), TControlKind::Memo);
    EXPECT_EQ(message->Caption(), text);  // the same text, all of it
    EXPECT_EQ(static_cast<const TMemo*>(message)->Lines().size(), 201u);
    const TControl* ok = Named(dialog, "OK");
    ASSERT_NE(ok, nullptr);
    EXPECT_GE(ok->Top(), message->Top() + message->Height());
    EXPECT_LE(ok->Top() + ok->Height(), dialog.ClientHeight());
    // As tall as the work area allows, not more.
    EXPECT_GT(dialog.Height(), 700);
}

TEST(DialogLayout, ATextThatJustFitsStaysALabel) {
    // 40 lines of 14 pixels: well within 768.
    TDialogForm dialog(BuildMessageDialog(ManyFiles(39), TMsgDlgType::mtWarning, mbYes | mbNo));
    EXPECT_EQ(Named(dialog, "Message")->Kind(), TControlKind::Label);
    EXPECT_EQ(dialog.ClientHeight(), 12 + 40 * 14 + 16 + 25 + 12);
}

}  // namespace
}  // namespace qz
