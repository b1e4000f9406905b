#include "DemoForms.h"

#include "platform/ui/Application.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ReplaceableTexts.h"
#include "../SavedPlatformTexts.h"

namespace qz::demo {
namespace {

TFont Arial(int height, bool bold = false, bool italic = false, TColor color = clWindowText) {
    TFont font;
    font.name = "Arial";
    font.height = height;
    font.bold = bold;
    font.italic = italic;
    font.cyrillic = true;
    font.color = color;
    return font;
}

constexpr TColor kTitleBlue = 0xC00000;

}  // namespace

void UseEnglishPlatformTexts(bool english) {
    static const char* const kEnglish[kPlatformTextCount] = {
        "The specified directory does not exist. Create it?", "Select Directory", "Directory &Name:",
        "D&rives:", "&Directories:", "&Files: (*.*)", "Ne&twork...", "Cancel", "&Yes", "&No", "Warning",
        "Error", "Information", "Confirm", "Cancel", "&Yes", "&No", "Repeat", "Next",
    };
    // The platform's own texts, as the first call (at the start) finds them.
    static const std::vector<std::string> kDefaults = test::CurrentPlatformTexts();
    test::RestorePlatformTexts(kDefaults);
    if (!english) return;
    for (int row = 1; row <= kPlatformTextCount; ++row)
        SetPlatformText(static_cast<PlatformText>(row), kEnglish[row - 1]);
}

// ---- TTextForm

TTextForm::TTextForm()
    : TForm("TextForm"),
      memo(Add<TMemo>("Memo1")),
      panel(Add<TPanel>("Panel1", 0, 0, 0, 47)),
      ok(panel.Add<TButton>("Button1", 196, 12, 76, 25)) {
    SetCaption("Demo text");
    SetBorderStyle(TFormBorderStyle::bsSizeable);
    SetBorderIcons(biSystemMenu | biMaximize);
    SetMinimumSize(244, 244);
    SetPosition(TPosition::poScreenCenter);
    SetKeyPreview(true);
    TFont font;
    font.cyrillic = true;
    SetFont(font);
    SetClientSize(280, 200);
    panel.SetAlign(TAlign::alBottom);
    memo.SetAlign(TAlign::alClient);
    ok.SetCaption("OK");
    ok.SetDefault(true);
    ok.SetModalResult(mrOk);
    ok.SetAnchors(akRight | akTop);
    OnKeyDown = [this](uint16_t& key, unsigned) {
        if (key == vkEscape) Close();
    };
    OnShow = [this] { memo.ScrollToStart(); };
}

// ---- TBusyForm

TBusyForm::TBusyForm()
    : TForm("BusyForm"),
      panel(Add<TPanel>("Panel1")),
      stage(panel.Add<TLabel>("Label1", 16, 13)),
      bar(panel.Add<TProgressBar>("ProgressBar1", 2, 37, 316, 16)) {
    SetBorderStyle(TFormBorderStyle::bsNone);
    SetPosition(TPosition::poScreenCenter);
    SetFont(Arial(11));
    SetClientSize(320, 65);
    panel.SetAlign(TAlign::alClient);
    panel.SetBevelWidth(2);
    stage.SetCaption("Working...");
    OnCloseQuery = [](bool& canClose) { canClose = false; };
    OnActivate = [this] { Work(); };
}

void TBusyForm::Work() {
    for (int position = 0; position <= 100; position += 25) {
        bar.SetPosition(position);
        ProcessMessages();
    }
    while (MessageDlg("The file C:\\demo\\locked.dll is in use. Press Repeat to try again or Next to skip it.",
                      TMsgDlgType::mtWarning, mbRetry | mbIgnore) != mrIgnore) {
    }
    Hide();
    MessageDlg("The demonstration is complete.", TMsgDlgType::mtInformation, mbOK);
    Application().Terminate();
}

// ---- TDemoForm

TDemoForm::TDemoForm()
    : TForm("DemoForm"),
      shadow(Add<TLabel>("Label1", 18, 13, 380, 30)),
      title(Add<TLabel>("Label2", 16, 12, 380, 30)),
      prompt(Add<TLabel>("Label3", 16, 62)),
      edit(Add<TEdit>("Edit1", 150, 58, 170, 22)),
      browse(Add<TButton>("Button1", 330, 56, 80, 27)),
      rule(Add<TBevel>("Bevel1", 8, 90, 404, 9)),
      english(Add<TRadioButton>("RadioButton1", 16, 110, 113, 17)),
      russian(Add<TRadioButton>("RadioButton2", 16, 134, 113, 17)),
      list(Add<TCheckListBox>("CheckListBox1", 150, 108, 170, 52)),
      bar(Add<TProgressBar>("ProgressBar1", 16, 172, 394, 16)),
      messages(Add<TButton>("Button2", 16, 204, 90, 27)),
      modal(Add<TButton>("Button3", 116, 204, 90, 27)),
      run(Add<TButton>("Button4", 216, 204, 90, 27)),
      exit(Add<TButton>("Button5", 320, 204, 90, 27)) {
    SetCaption("Platform demo");
    SetBorderStyle(TFormBorderStyle::bsDialog);
    SetPosition(TPosition::poScreenCenter);
    SetKeyPreview(true);
    SetFont(Arial(11));
    SetClientSize(424, 243);

    for (TLabel* label : {&shadow, &title}) {
        label->SetAutoSize(false);
        label->SetTransparent(true);
        label->SetCaption("Platform demo");
    }
    shadow.SetFont(Arial(24, true, true, clGray));
    title.SetFont(Arial(24, true, true, kTitleBlue));
    prompt.SetFont(Arial(12));
    prompt.SetCaption("Destination:");
    edit.SetLeft(prompt.Left() + prompt.Width() + 20);
    edit.SetText("C:\\Demo");
    browse.SetCaption("&Browse...");
    rule.SetShape(TBevelShape::bsBottomLine);
    english.SetCaption("English");
    russian.SetCaption("Russian");
    english.SetChecked(true);
    list.AddItem("First item");
    list.AddItem("Second item");
    list.AddItem("Third item");
    list.SetChecked(0, true);
    messages.SetCaption("&Messages");
    modal.SetCaption("&Text...");
    run.SetCaption("&Run");
    exit.SetCaption("E&xit");
    run.SetDefault(true);
    SetActiveControl(&run);

    timer.SetInterval(100);
    timer.OnTimer = [this] {
        bar.SetPosition(bar.Position() + 10);
        if (bar.Position() >= 100) timer.SetEnabled(false);
    };
    OnShow = [this] { timer.SetEnabled(true); };

    browse.OnClick = [this] {
        std::string directory = edit.Text();
        if (SelectDirectory(directory, sdAllowCreate | sdPrompt)) edit.SetText(directory);
    };
    english.OnClick = [] { UseEnglishPlatformTexts(true); };
    russian.OnClick = [] { UseEnglishPlatformTexts(false); };
    messages.OnClick = [this] { ShowMessages(); };
    modal.OnClick = [this] { ShowText(); };
    run.OnClick = [] {
        TBusyForm busy;
        busy.ShowModal();
    };
    exit.OnClick = [this] { Close(); };
    OnKeyDown = [this](uint16_t& key, unsigned) {
        if (key == vkF1) ShowText();
        if (key == vkEscape) Close();
    };
    OnCloseQuery = [](bool& canClose) {
        canClose = MessageDlg("Do you want to quit the demonstration?", TMsgDlgType::mtConfirmation,
                              mbYes | mbNo) == mrYes;
    };
}

void TDemoForm::ShowMessages() {
    MessageDlg("A warning.", TMsgDlgType::mtWarning, mbOK);
    MessageDlg("An error.", TMsgDlgType::mtError, mbOK);
    // In Russian (Windows-1251): "Svedeniya: / vtoraya stroka."
    MessageDlg(russian.Checked() ? "\xD1\xE2\xE5\xE4\xE5\xED\xE8\xFF:\r\n\xE2\xF2\xEE\xF0\xE0\xFF "
                                   "\xF1\xF2\xF0\xEE\xEA\xE0."
                                 : "Some information:\r\nthe second line.",
               TMsgDlgType::mtInformation, mbOK);
    MessageDlg("A question with three answers?", TMsgDlgType::mtConfirmation, mbYes | mbNo | mbCancel);
    MessageDlg("Old components are installed. Continue?", TMsgDlgType::mtWarning, mbYes | mbNo);
    MessageDlg("A retry question: Repeat or Next?", TMsgDlgType::mtWarning, mbRetry | mbIgnore);
}

void TDemoForm::ShowText() {
    textForm_.memo.Clear();
    textForm_.memo.AddLine("Checked items: " + std::to_string(list.Checked(0) + list.Checked(1) + list.Checked(2)));
    textForm_.memo.AddLine("Destination: " + edit.Text());
    textForm_.memo.AddLine("");
    textForm_.memo.AddLine("This window can be resized; the OK button keeps its distance to the right edge.");
    textForm_.ShowModal();
}

}  // namespace qz::demo
