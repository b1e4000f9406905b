// What an installation run shows and asks, through whoever runs it: the
// progress window of the setup program, a run without windows, or a test
// that records every call. The run calls these in the order the user is to
// see them; a client only presents them.
#pragma once
#include <string>

#include "setup/ExitCodes.h"

namespace qz {

class TUnZipper;

// How a run ended. An aborted run has been undone on disk; its reason says
// what stopped it (the archive's or the file system's own message).
struct TRunOutcome {
    bool finished = false;
    std::string abortReason;
    // A finished run whose final message lists problems (files not updated or
    // not created, shortcuts or the program group not created).
    bool problems = false;
};

// The program's exit code after a run that ended so.
inline TSetupExitCode ExitCodeOf(const TRunOutcome& outcome) {
    if (!outcome.finished) return ecRolledBack;
    return outcome.problems ? ecInstalledWithProblems : ecInstalled;
}

class TInstallationClient {
public:
    virtual ~TInstallationClient() = default;

    // The extraction component, once, when the run is made: the client
    // installs the component's own prompts here (the questions the reader
    // itself may ask). The run's checks of damaged members are installed
    // after this call and take precedence.
    virtual void ConfigureExtraction(TUnZipper& unZipper) = 0;

    // The progress display: its range (from 0) and its position.
    virtual void SetProgressMax(int max) = 0;
    virtual void SetProgressPosition(int position) = 0;
    // The stage of the run in words (the product's install title and the stage).
    virtual void ShowStage(const std::string& text) = 0;
    // A point where the client may let pending window messages run.
    virtual void ProcessPendingMessages() = 0;

    // A file to replace is in use: the question; true to try again, false to
    // go on without replacing it.
    virtual bool AskRetryFileInUse(const std::string& question) = 0;
    // The data could not be copied: the error, before the run is undone.
    virtual void ShowDataCopyError(const std::string& text) = 0;
    // Everything is in place: the progress display is no longer needed.
    virtual void CloseProgress() = 0;
    // The final message of a finished run (only when there is one to show).
    virtual void ShowFinalMessage(const std::string& text) = 0;

    // The last call of a run: the program is to end.
    virtual void RunEnded(const TRunOutcome& outcome) = 0;
};

}  // namespace qz
