// TInstF3: the progress window of the installation run. Shown modally by
// Install, it starts the run (TInstallationRun) when it becomes active and
// presents what the run reports: the stage above the bar, the bar itself,
// the questions and messages as dialogs. The program ends after the run
// either way.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "install/InstallationClient.h"
#include "install/UnattendedRetry.h"
#include "platform/ui/Forms.h"

namespace qz {

struct SetupDefinition;
class TSetupJournal;

class TInstF3 : public TForm, public TInstallationClient {
public:
    // definition: the program's, which the run completes.
    explicit TInstF3(SetupDefinition& definition);

    TPanel& Panel1;
    TLabel& Label1;
    TProgressBar& ProgressBar1;

    // The archive directories the run is not to install (set by Install).
    void SetExcludedDirs(std::vector<std::string> excludedDirs) { excludedDirs_ = std::move(excludedDirs); }
    // Where the run notes its steps (the setup log).
    void SetJournal(TSetupJournal& journal) { journal_ = &journal; }
    // No one is at the screen: a file in use gets the bounded retries instead
    // of the question (the other dialogs are suppressed by the platform).
    void AnswerUnattended(TUnattendedRetry retry = TUnattendedRetry()) { unattendedRetry_ = retry; }
    // How the run ended (not finished and no reason while it has not run).
    const TRunOutcome& Outcome() const { return outcome_; }

    // Bound to the window's activation: starts the run on the first activation only.
    void FormShow();
    // The window cannot be closed.
    void FormCloseQuery(bool& CanClose);

    // The run's reports.
    void ConfigureExtraction(TUnZipper& UnZipper1) override;
    void SetProgressMax(int max) override;
    void SetProgressPosition(int position) override;
    void ShowStage(const std::string& text) override;
    void ProcessPendingMessages() override;
    bool AskRetryFileInUse(const std::string& question) override;
    void ShowDataCopyError(const std::string& text) override;
    void CloseProgress() override;
    void ShowFinalMessage(const std::string& text) override;
    void RunEnded(const TRunOutcome& outcome) override;

protected:
    // The run has ended and its outcome is kept: the program is told to end.
    virtual void EndProgram();

private:
    SetupDefinition& definition_;
    std::vector<std::string> excludedDirs_;
    TRunOutcome outcome_;
    TSetupJournal* journal_ = nullptr;
    std::optional<TUnattendedRetry> unattendedRetry_;
    bool started_ = false;
};

}  // namespace qz
