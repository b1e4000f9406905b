#include "gui/MainWindow.h"

#include "gui/EnvironmentWindow.h"
#include "gui/LanguageWindow.h"
#include "gui/PlatformTexts.h"
#include "gui/ProgressWindow.h"
#include "gui/TextViewer.h"
#include "platform/services/Exceptions.h"
#include "platform/services/FileSystem.h"
#include "platform/services/MachineInfo.h"
#include "platform/ui/Application.h"
#include "platform/ui/Dialogs.h"
#include "setup/Language.h"
#include "setup/SetupConfig.h"
#include "setup/SetupDefinition.h"
#include "setup/SetupPaths.h"
#include "setup/TextFormat.h"

namespace qz {
namespace {

constexpr TColor kTitleColor = 0xC00000;  // blue 192
constexpr int kPromptToFieldGap = 20;

TFont Arial(int height, bool boldItalic = false) {
    return TFont{.name = "Arial", .height = height, .bold = boldItalic, .italic = boldItalic, .cyrillic = true};
}

// A label of fixed size: it keeps its design size whatever its text.
void FixLabelSize(TLabel& label, int width, int height) {
    label.SetAutoSize(false);
    label.SetBounds(label.Left(), label.Top(), width, height);
}

void SetFontColor(TLabel& label, TColor color) {
    TFont font = label.Font();
    font.color = color;
    label.SetFont(font);
}

}  // namespace

TInstF1::TInstF1(SetupDefinition& definition, TInterfaceLanguage& language, Hooks hooks)
    : TForm("InstF1"),
      Label2(Add<TLabel>("Label2", 24, 19, 639, 35)),
      Label1(Add<TLabel>("Label1", 22, 18, 639, 35)),
      Label3(Add<TLabel>("Label3", 22, 64, 651, 24)),
      Label4(Add<TLabel>("Label4", 22, 104, 639, 21)),
      Label5(Add<TLabel>("Label5", 22, 103, 639, 21)),
      Bevel1(Add<TBevel>("Bevel1", 9, 137, 663, 9)),
      Label6(Add<TLabel>("Label6", 22, 168, 0, 0)),
      Edit1(Add<TEdit>("Edit1", 336, 165, 234, 22)),
      Button3(Add<TButton>("Button3", 584, 163, 80, 27)),
      Bevel2(Add<TBevel>("Bevel2", 9, 198, 663, 10)),
      Button1(Add<TButton>("Button1", 16, 224, 192, 27)),
      Button2(Add<TButton>("Button2", 223, 224, 192, 27)),
      Button4(Add<TButton>("Button4", 457, 224, 95, 27)),
      Button5(Add<TButton>("Button5", 569, 224, 95, 27)),
      definition_(definition),
      language_(language),
      hooks_(std::move(hooks)) {
    SetClientSize(681, 267);
    SetBorderStyle(TFormBorderStyle::bsDialog);
    SetPosition(TPosition::poScreenCenter);
    SetFont(Arial(11));
    SetKeyPreview(true);

    FixLabelSize(Label2, 639, 35);
    FixLabelSize(Label1, 639, 35);
    for (TLabel* label : {&Label2, &Label1}) {
        label->SetTransparent(true);
        label->SetFont(Arial(29, true));
    }
    SetFontColor(Label2, clGray);
    FixLabelSize(Label3, 651, 24);
    Label3.SetFont(Arial(20));
    FixLabelSize(Label4, 639, 21);
    Label4.SetAlignment(TAlignment::taRightJustify);
    Label4.SetFont(Arial(15));
    FixLabelSize(Label5, 639, 21);
    Label5.SetTransparent(true);
    Label5.SetFont(Arial(17));
    Bevel1.SetShape(TBevelShape::bsBottomLine);
    Bevel2.SetShape(TBevelShape::bsBottomLine);
    Label6.SetAutoSize(true);
    Label6.SetFont(Arial(12));
    Button1.SetTag(tkAbout);
    Button2.SetTag(tkLicense);
    Button4.SetDefault(true);
    SetActiveControl(&Button4);
    Timer1.SetEnabled(false);
    Timer1.SetInterval(200);

    Timer1.OnTimer = [this] { Timer1Timer(); };
    Button3.OnClick = [this] { Button3Click(); };
    Button1.OnClick = [this] { TextButtonClick(Button1.Tag()); };
    Button2.OnClick = [this] { TextButtonClick(Button2.Tag()); };
    Button4.OnClick = [this] { Button4Click(); };
    Button5.OnClick = [this] { Close(); };
    OnCreate = [this] { FormCreate(); };
    OnShow = [this] { FormShow(); };
    OnKeyDown = [this](uint16_t& key, unsigned shift) { FormKeyDown(key, shift); };
    OnCloseQuery = [this](bool& canClose) { FormCloseQuery(canClose); };
}

// The order matters: the configuration needs the Program Files directory,
// the texts the language, the shortcuts the system folders, and the archive
// check may end the program before any other window exists.
void TInstF1::FormCreate() {
    SetupDefinition& d = definition_;
    const std::string programPath = OwnProgramPath();
    d.StartDir = StartDirOf(programPath);
    d.ProgramFilesDir = FindProgramFilesDir(RegistryProgramFilesDir());
    ReadSetupConfig(ConfigFileOf(programPath), d);
    d.SystemDir = SystemDirectory();
    d.ProgramsDir = SpecialFolderPath(SpecialFolder::Programs);
    d.DesktopDir = SpecialFolderPath(SpecialFolder::DesktopDirectory);
    d.ArchiveCount = 1;  // the data archive is one volume
    for (TLabel* label : {&Label1, &Label3, &Label4, &Label5}) SetFontColor(*label, kTitleColor);
    d.FileExtCount = 0;
    // The language: asked on a Russian system, English elsewhere.
    SwitchLanguage(language_, language_.system != "ru" ? std::string("en")
                              : hooks_.language ? hooks_.language()
                                                : AskLanguage());
    d.Params = "-l" + language_.current;  // the finishing program speaks the same language
    StoreMessageTexts(d, language_);
    Application().SetTitle(d.AppTitle);
    SetCaption(d.WindowCaption);
    Label1.SetCaption(d.TitleText);
    Label3.SetCaption(d.SubtitleText);
    Label4.SetCaption(d.CopyrightText);
    Label6.SetCaption(d.DestinationPrompt);
    d.Version = "1.9";
    Edit1.SetText(d.ProgramFilesDir + "\\QZ4");  // the default destination
    StoreProductConstants(d, language_);
    d.FileExtCount = 0;  // this product registers no file types
    PlaceDestinationField();
    d.ArchiveName = ArchiveNameOf(programPath);
    if (!CheckArchives()) return;
    Label2.SetCaption(Label1.Caption());  // the title's shadow
    Label5.SetCaption(VersionLabelText(d));
    SetButtonTexts();
    d.InstallTitle = FormatText(d.FmtInstallTitle, {d.ProductName});
    // About and License only when their files are beside the program.
    if (!FileIsThere(d.StartDir + "\\" + d.ReadmeFile)) {
        Button1.SetVisible(false);
        Button2.SetLeft(Button1.Left());
    }
    if (!FileIsThere(d.StartDir + "\\" + d.LicenseFile)) Button2.SetVisible(false);
    CreateOtherWindows();
    InstF4->FillEnvironmentWindow(d);
    if (!d.ConfigInstallDir.empty()) Edit1.SetText(d.ConfigInstallDir);  // the configured destination wins
}

void TInstF1::PlaceDestinationField() {
    const int right = Edit1.Left() + Edit1.Width();
    const int left = Label6.Left() + Label6.Width() + kPromptToFieldGap;
    Edit1.SetBounds(left, Edit1.Top(), right - left, Edit1.Height());
}

bool TInstF1::CheckArchives() {
    const SetupDefinition& d = definition_;
    for (int n = 1; n <= d.ArchiveCount; ++n) {
        if (FileIsThere(ArchiveVolumePath(d, n))) continue;
        MessageDlg(FormatText(d.FmtArchiveMissing, {d.ArchiveName + VolumeSuffix(n), d.ProductNounGen, d.ProductName}),
                   TMsgDlgType::mtError, mbOK);
        // The main window never comes into view: the loop ends before it starts.
        Application().Terminate();
        return false;
    }
    return true;
}

void TInstF1::SetButtonTexts() {
    const SetupDefinition& d = definition_;
    Button1.SetCaption(FormatText(d.FmtAboutButton, {d.ProductNounGen}));
    Button2.SetCaption(d.CaptionLicense);
    Button3.SetCaption(d.CaptionBrowse);
    Button4.SetCaption(d.CaptionInstall);
    Button5.SetCaption(d.CaptionExit);
}

void TInstF1::CreateOtherWindows() {
    InstF2 = &Application().CreateForm<TInstF2>(definition_);
    InstF3 = &Application().CreateForm<TInstF3>(definition_);
    InstF4 = &Application().CreateForm<TInstF4>();
}

void TInstF1::FormShow() {
    if (definition_.AutoRun) Timer1.SetEnabled(true);
}

void TInstF1::Timer1Timer() {
    Timer1.SetEnabled(false);
    Button4Click();
}

void TInstF1::Button3Click() {
    std::string dir = Edit1.Text();
    if (!DirectoryIsThere(dir)) dir = definition_.ProgramFilesDir;
    // A typed directory that does not exist is accepted after the question, not created.
    if (SelectDirectory(dir, sdAllowCreate | sdPrompt)) Edit1.SetText(dir);
}

void TInstF1::TextButtonClick(int tag) {
    try {
        InstF2->ShowText(tag);
    } catch (const Exception& error) {
        MessageDlg(error.Message(), TMsgDlgType::mtError, mbOK);
    }
}

void TInstF1::Button4Click() {
    if (hooks_.install) hooks_.install(*this);
}

void TInstF1::FormKeyDown(uint16_t& key, unsigned) {
    if (key == vkF1) {
        if (Button1.Visible()) TextButtonClick(Button1.Tag());
        else if (Button2.Visible()) TextButtonClick(Button2.Tag());
        key = 0;
    } else if (key == vkEscape) {
        key = 0;
        Close();
    }
}

void TInstF1::FormCloseQuery(bool& canClose) {
    const SetupDefinition& d = definition_;
    canClose = MessageDlg(FormatText(d.FmtConfirmExit, {d.ProductNounGen}), TMsgDlgType::mtConfirmation,
                          mbYes | mbNo) == mrYes;
}

}  // namespace qz
