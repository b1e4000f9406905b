#include "gui/ProgressWindow.h"

#include "gui/ReaderDialogs.h"
#include "install/InstallationRun.h"
#include "platform/ui/Application.h"
#include "platform/ui/Dialogs.h"

namespace qz {

TInstF3::TInstF3(SetupDefinition& definition)
    : TForm("InstF3"),
      Panel1(Add<TPanel>("Panel1")),
      Label1(Panel1.Add<TLabel>("Label1", 16, 13)),
      ProgressBar1(Panel1.Add<TProgressBar>("ProgressBar1", 2, 37, 628, 16)),
      definition_(definition) {
    SetClientSize(632, 65);
    SetBorderStyle(TFormBorderStyle::bsNone);
    SetBorderIcons(0);
    TFont font;
    font.name = "Arial";
    font.height = 11;
    font.cyrillic = true;
    SetFont(font);
    Panel1.SetAlign(TAlign::alClient);
    Panel1.SetBevelWidth(2);
    Label1.SetCaption("Copying...");
    ProgressBar1.SetMin(0);
    ProgressBar1.SetMax(100);

    OnActivate = [this] { FormShow(); };
    OnCloseQuery = [this](bool& canClose) { FormCloseQuery(canClose); };
}

void TInstF3::FormCloseQuery(bool& CanClose) { CanClose = false; }

void TInstF3::FormShow() {
    if (started_) return;
    started_ = true;
    TInstallationRun run(definition_, excludedDirs_, *this);
    if (journal_ != nullptr) run.SetJournal(*journal_);
    run.Execute();
}

// The run's extraction component: the reader's own prompts are set up here.
void TInstF3::ConfigureExtraction(TUnZipper& UnZipper1) { InstallReaderDialogs(UnZipper1); }

void TInstF3::SetProgressMax(int max) { ProgressBar1.SetMax(max); }

void TInstF3::SetProgressPosition(int position) { ProgressBar1.SetPosition(position); }

void TInstF3::ShowStage(const std::string& text) { Label1.SetCaption(text); }

void TInstF3::ProcessPendingMessages() { ProcessMessages(); }

bool TInstF3::AskRetryFileInUse(const std::string& question) {
    if (unattendedRetry_) return unattendedRetry_->TryAgain(question);
    return MessageDlg(question, TMsgDlgType::mtWarning, mbRetry | mbIgnore) != mrIgnore;
}

void TInstF3::ShowDataCopyError(const std::string& text) { MessageDlg(text, TMsgDlgType::mtError, mbOK); }

void TInstF3::CloseProgress() { Hide(); }

void TInstF3::ShowFinalMessage(const std::string& text) { MessageDlg(text, TMsgDlgType::mtInformation, mbOK); }

void TInstF3::RunEnded(const TRunOutcome& outcome) {
    outcome_ = outcome;
    EndProgram();
}

void TInstF3::EndProgram() { Application().Terminate(); }

}  // namespace qz
