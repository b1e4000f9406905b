// A client of the installation run for the scenarios: the questions and
// messages become message dialogs of the platform (recorded in the scenario's
// transcript and answered by its script, as the setup program's are), the
// progress and the outcome are kept for the checks. It ends no program.
#pragma once
#include <string>

#include "install/InstallationClient.h"
#include "platform/ui/Dialogs.h"

namespace qz::test {

class DialogClient : public TInstallationClient {
public:
    void ConfigureExtraction(TUnZipper&) override {}
    void SetProgressMax(int max) override { progressMax = max; }
    void SetProgressPosition(int position) override {
        progressPosition = position < 0 ? 0 : position > progressMax ? progressMax : position;
    }
    void ShowStage(const std::string& text) override { stage = text; }
    void ProcessPendingMessages() override {}
    bool AskRetryFileInUse(const std::string& question) override {
        return MessageDlg(question, TMsgDlgType::mtWarning, mbRetry | mbIgnore) != mrIgnore;
    }
    void ShowDataCopyError(const std::string& text) override { MessageDlg(text, TMsgDlgType::mtError, mbOK); }
    void CloseProgress() override {}
    void ShowFinalMessage(const std::string& text) override {
        MessageDlg(text, TMsgDlgType::mtInformation, mbOK);
    }
    void RunEnded(const TRunOutcome& ended) override { outcome = ended; }

    int progressMax = 0;
    int progressPosition = 0;
    std::string stage;
    TRunOutcome outcome;
};

}  // namespace qz::test
