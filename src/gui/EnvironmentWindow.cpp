#include "gui/EnvironmentWindow.h"

#include "platform/services/CodePage.h"
#include "setup/SetupDefinition.h"

namespace qz {

TInstF4::TInstF4()
    : TForm("InstF4"),
      StaticText1(Add<TLabel>("StaticText1", 0, 0, 359, 13)),
      Panel1(Add<TPanel>("Panel1", 0, 320, 359, 46)),
      CheckListBox1(Add<TCheckListBox>("CheckListBox1")),
      Button1(Panel1.Add<TButton>("Button1", 180, 11, 75, 25)),
      Button2(Panel1.Add<TButton>("Button2", 268, 11, 75, 25)) {
    SetClientSize(359, 366);
    SetBorderStyle(TFormBorderStyle::bsDialog);
    SetPosition(TPosition::poScreenCenter);
    SetFont(TFont{.name = "Arial", .height = 11, .cyrillic = true});
    SetCaption("InstF4");
    StaticText1.SetAlign(TAlign::alTop);
    StaticText1.SetWordWrap(true);
    StaticText1.SetAutoSize(true);
    StaticText1.SetCaption("StaticText1");
    Panel1.SetAlign(TAlign::alBottom);
    Panel1.SetBevelWidth(0);
    CheckListBox1.SetAlign(TAlign::alClient);
    CheckListBox1.OnClickCheck = [this] { CheckListBox1Click(); };
    Button1.SetCaption("OK");
    Button1.SetDefault(true);
    Button1.SetModalResult(mrOk);
    Button2.SetCaption("Cancel");
    Button2.SetCancel(true);
    Button2.SetModalResult(mrCancel);
    OnShow = [this] { FormShow(); };
}

void TInstF4::FormShow() { CheckListBox1.SetFocus(); }

void TInstF4::CheckListBox1Click() {
    for (int i = 0; i < CheckListBox1.Count(); ++i) {
        if (CheckListBox1.Checked(i)) {
            Button1.SetEnabled(true);
            return;
        }
    }
    Button1.SetEnabled(false);
}

void TInstF4::FillEnvironmentWindow(const SetupDefinition& d) {
    if (d.EnvAllowNone) CheckListBox1.OnClickCheck = nullptr;
    if (d.EnvCount > 0) {
        SetCaption(d.EnvCaption);
        Button2.SetCaption(d.CaptionCancel);
        StaticText1.SetCaption(d.EnvPrompt);
        SetClientSize(ClientWidth(), Panel1.Height() + StaticText1.Height() + d.EnvExtraHeight);
    }
    for (int i = 0; i < d.EnvCount; ++i) CheckListBox1.AddItem(d.EnvNames[i]);
    for (int i = 0; i < d.EnvCount; ++i) {
        CheckListBox1.SetChecked(i, true);
        for (int j = 0; j < d.ExcludeDirCount; ++j)
            if (AnsiUpperCase(d.EnvCodes[i]) == AnsiUpperCase(d.ExcludeDir[j])) CheckListBox1.SetChecked(i, false);
    }
}

}  // namespace qz
