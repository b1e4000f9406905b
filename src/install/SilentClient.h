// TSilentClient: the client of a run that shows nothing at all (the very
// silent mode). Progress and stages go nowhere, the reader's own questions
// keep their default answers (Cancel or No), a file in use is retried a
// bounded time and then left, and the messages are not shown: the run notes
// them in its journal. It keeps how the run ended.
#pragma once
#include "install/InstallationClient.h"
#include "install/UnattendedRetry.h"

namespace qz {

class TSilentClient : public TInstallationClient {
public:
    explicit TSilentClient(TUnattendedRetry retry = TUnattendedRetry()) : retry_(retry) {}

    const TRunOutcome& Outcome() const { return outcome_; }

    void ConfigureExtraction(TUnZipper&) override {}
    void SetProgressMax(int) override {}
    void SetProgressPosition(int) override {}
    void ShowStage(const std::string&) override {}
    void ProcessPendingMessages() override {}
    bool AskRetryFileInUse(const std::string& question) override { return retry_.TryAgain(question); }
    void ShowDataCopyError(const std::string&) override {}
    void CloseProgress() override {}
    void ShowFinalMessage(const std::string&) override {}
    void RunEnded(const TRunOutcome& outcome) override { outcome_ = outcome; }

private:
    TUnattendedRetry retry_;
    TRunOutcome outcome_;
};

}  // namespace qz
