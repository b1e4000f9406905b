// Forms and controls on the native backend: layout, keys, modal shows driven
// by a script, timers in virtual time and the transcript lines they leave.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/ui/Application.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Script.h"

namespace qz {
namespace {

// A transcript file of its own for one test.
class TranscriptFile {
public:
    TranscriptFile() : path_(std::string(QZ_TEST_BINARY_DIR) + "/ui_forms_test.tsv") {
        std::remove(path_.c_str());
        setenv("QZ_TRANSCRIPT", path_.c_str(), 1);
    }
    ~TranscriptFile() {
        unsetenv("QZ_TRANSCRIPT");
        std::remove(path_.c_str());
    }
    std::string Text() const {
        std::ifstream file(path_);
        std::ostringstream text;
        text << file.rdbuf();
        return text.str();
    }

private:
    std::string path_;
};

// A small dialog form: a label, an edit, a check list, OK (default) and
// Cancel (cancel) on a bottom panel.
class TSmallForm : public TForm {
public:
    TSmallForm()
        : TForm("SmallForm"),
          label(Add<TLabel>("Label1", 8, 8)),
          edit(Add<TEdit>("Edit1", 8, 30, 200, 22)),
          list(Add<TCheckListBox>("CheckListBox1")),
          panel(Add<TPanel>("Panel1", 0, 0, 0, 46)),
          ok(panel.Add<TButton>("Button1", 180, 11, 75, 25)),
          cancel(panel.Add<TButton>("Button2", 268, 11, 75, 25)) {
        SetCaption("Small");
        SetBorderStyle(TFormBorderStyle::bsDialog);
        SetClientSize(359, 200);
        panel.SetAlign(TAlign::alBottom);
        list.SetAlign(TAlign::alClient);
        label.SetCaption("Pick:");
        ok.SetCaption("OK");
        ok.SetDefault(true);
        ok.SetModalResult(mrOk);
        cancel.SetCaption("&Cancel");
        cancel.SetCancel(true);
        cancel.SetModalResult(mrCancel);
        list.AddItem("Alpha");
        list.AddItem("Beta");
    }
    TLabel& label;
    TEdit& edit;
    TCheckListBox& list;
    TPanel& panel;
    TButton& ok;
    TButton& cancel;
};

TEST(NativeForms, AlignedControlsAndAnchorsFollowTheClientSize) {
    TSmallForm form;
    EXPECT_EQ(form.panel.Bounds(), (TRect{0, 154, 359, 46}));
    EXPECT_EQ(form.list.Bounds(), (TRect{0, 0, 359, 154}));
    form.ok.SetAnchors(akRight | akTop);
    form.SetClientSize(459, 300);
    EXPECT_EQ(form.panel.Bounds(), (TRect{0, 254, 459, 46}));
    EXPECT_EQ(form.list.Bounds(), (TRect{0, 0, 459, 254}));
    EXPECT_EQ(form.ok.Left(), 280);    // anchored right: moved with the edge
    EXPECT_EQ(form.cancel.Left(), 268);  // anchored left: stays
    // The frame is the client area plus the border.
    form.SetFrameBounds(10, 20, form.Width() + 10, form.Height());
    EXPECT_EQ(form.ClientWidth(), 469);
}

TEST(NativeForms, AutoSizeLabelTakesTheSizeOfItsText) {
    TSmallForm form;
    const int width = form.label.Width();
    EXPECT_GT(width, 0);
    form.label.SetCaption("Pick one or more:");
    EXPECT_GT(form.label.Width(), width);
    form.label.SetAutoSize(false);
    form.label.SetCaption("x");
    EXPECT_GT(form.label.Width(), width);  // fixed size keeps its width
}

TEST(NativeForms, KeysReachThePreviewThenDefaultAndCancelButtons) {
    TSmallForm form;
    std::vector<uint16_t> seen;
    form.OnKeyDown = [&](uint16_t& key, unsigned) {
        seen.push_back(key);
        if (key == vkF1) key = 0;
    };
    form.KeyDown(vkReturn, 0);  // without key preview the form does not see it
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(form.ModalResult(), mrOk);
    form.SetModalResult(mrNone);
    form.SetKeyPreview(true);
    form.KeyDown(vkF1, 0);
    form.KeyDown(vkEscape, 0);
    EXPECT_EQ(seen, (std::vector<uint16_t>{vkF1, vkEscape}));
    EXPECT_EQ(form.ModalResult(), mrCancel);
    form.SetModalResult(mrNone);
    form.cancel.SetEnabled(false);  // a disabled cancel button is not pressed
    form.KeyDown(vkEscape, 0);
    EXPECT_EQ(form.ModalResult(), mrNone);
}

TEST(NativeForms, ModalShowTakesScriptedStepsAndIsWrittenWhenItCloses) {
    TranscriptFile transcript;
    TSmallForm form;
    int checks = 0;
    form.list.OnClickCheck = [&] { ++checks; };
    Script::Active().LoadText("expect window Small\ntype Edit1 C:\\Dir\ntick CheckListBox1 beta\nuntick CheckListBox1 #1\npress Cancel\n",
                              "steps");
    EXPECT_EQ(form.ShowModal(), mrCancel);
    EXPECT_EQ(form.edit.Text(), "C:\\Dir");
    EXPECT_FALSE(form.list.Checked(0));
    EXPECT_TRUE(form.list.Checked(1));
    EXPECT_EQ(checks, 2);
    EXPECT_EQ(transcript.Text(), "window\tSmall\tPick:\tOK|Cancel\tCancel\n");
}

TEST(NativeForms, UnscriptedModalEndsByDefaultButtonAndCloseQueryCanRefuse) {
    TranscriptFile transcript;
    TSmallForm form;
    Script::Active().LoadText("", "empty");
    EXPECT_EQ(form.ShowModal(), mrOk);
    int asked = 0;
    form.OnCloseQuery = [&](bool& canClose) { canClose = ++asked > 1; };
    Script::Active().LoadText("close\nclose\n", "steps");
    EXPECT_EQ(form.ShowModal(), mrCancel);  // the first close is refused
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(transcript.Text(),
              "window\tSmall\tPick:\tOK|Cancel\tOK\n"
              "window\tSmall\tPick:\tOK|Cancel\tclose\n");
}

TEST(NativeForms, TimersRunInVirtualTimeWhileAWindowWaits) {
    TranscriptFile transcript;
    TSmallForm form;
    TTimer timer;
    int ticks = 0;
    timer.SetInterval(200);
    timer.OnTimer = [&] {
        if (++ticks == 3) form.ok.Click();
    };
    form.OnShow = [&] { timer.SetEnabled(true); };
    Script::Active().LoadText("wait 450\n", "steps");
    // 450 ms bring two ticks; the third comes in the think time before the
    // unscripted default action, and presses OK itself.
    EXPECT_EQ(form.ShowModal(), mrOk);
    EXPECT_EQ(ticks, 3);
}

TEST(NativeFormsDeathTest, AMissingButtonNamesTheOnesThereAre) {
    EXPECT_EXIT(
        {
            TSmallForm form;
            Script::Active().LoadText("press Apply\n", "steps");
            form.ShowModal();
        },
        ::testing::ExitedWithCode(kScriptFailureExitCode),
        "steps:1: press Apply: window \"Small\" has no button \"Apply\"; its buttons: \"OK\", \"Cancel\"");
}

}  // namespace
}  // namespace qz
