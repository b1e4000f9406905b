// TInstF3: the progress window of the installation run. Shown modally by
// Install, it runs the whole installation when it becomes active: it unpacks
// every data archive volume into the staging directory, places each file as
// soon as it is extracted, finishes with shell integration, the uninstall log
// and one final message, or undoes everything after an archive failure. The
// program ends after the run either way.
#pragma once
#include <string>

#include "archive/UnZipper.h"
#include "install/RunState.h"
#include "platform/ui/Forms.h"

namespace qz {

class TInstF3 : public TForm {
public:
    TInstF3();

    TPanel& Panel1;
    TLabel& Label1;
    TProgressBar& ProgressBar1;
    TUnZipper UnZipper1;

    // The run's state: the uninstall list, the failure texts, Finished, and
    // what was written and replaced.
    TRunState Run;

    // Bound to the window's activation: starts the run on the first activation only.
    void FormShow();
    void UnZipper1TotalPercentDone(TUnZipper& Sender, int Percent);
    void UnZipper1EndUnZip(TUnZipper& Sender, int FileIndex, const std::string& FName);
    // The window cannot be closed.
    void FormCloseQuery(bool& CanClose);
    // The finishing sequence, after the last member of the last volume.
    void FinishInstallation();

private:
    void StartRun();
    bool PrepareWorkingDirectories();
    void CopySetupProgram();
    void ExtractVolumes();
    void CreateShortcuts();
    void ReportAndEnd();

    // Archive checks that end the run through the data-copy error.
    void CheckMemberNames(TUnZipper& Sender, int NumFiles, int64_t TotalBytes, bool& StopNow);
    [[noreturn]] void RejectMember(int FileIndex, const std::string& reason);

    bool started_ = false;
};

}  // namespace qz
