// TInstallationRun: one installation, without any window. It unpacks every
// data archive volume with its extraction component, most files straight to
// their destination and the rest into the staging directory, and places the
// files a group at a time (TPlacementGroup); it finishes with shell
// integration, the uninstall log and one final message, or rolls everything
// back after a failure. Each change is recorded in its
// change journal first. What the user is to see and answer goes through its
// client (TInstallationClient), in the order the user sees it.
#pragma once
#include <string>
#include <vector>

#include "archive/UnZipper.h"
#include "install/ChangeJournal.h"
#include "install/InstallationClient.h"
#include "install/PlaceFile.h"
#include "install/PlacementGroup.h"
#include "install/RunState.h"

namespace qz {

struct SetupDefinition;
class TSetupJournal;

class TInstallationRun {
public:
    // definition: the program's setup definition, which the run completes
    // (macros expanded, directories it creates recorded in DirList).
    // excludedDirs: the upper-case top-level archive directories not to install.
    TInstallationRun(SetupDefinition& definition, std::vector<std::string> excludedDirs,
                     TInstallationClient& client);
    TInstallationRun(const TInstallationRun&) = delete;
    TInstallationRun& operator=(const TInstallationRun&) = delete;

    // Where the run notes each step (nothing is noted without one).
    void SetJournal(TSetupJournal& journal) { journal_ = &journal; }

    // Runs the installation to its end; the client has heard RunEnded with
    // the same outcome before this returns.
    TRunOutcome Execute();

    // The run's state: the uninstall list, the failure texts, Finished, and
    // what was written and replaced.
    const TRunState& State() const { return Run; }

private:
    void ConfigureUnZipper();
    bool PrepareWorkingDirectories();
    void CopySetupProgram();
    // Extracts the volumes in order; the reason of a failure, empty when none.
    std::string ExtractVolumes();
    TPlacement Placement();
    // Makes the pending placements before anything whose order matters.
    void DrainPlacements();
    // The client's handler of a reader's question or notice makes the
    // pending placements first.
    template <typename Handler>
    void DrainBefore(Handler& handler);

    // Handlers of the extraction component.
    void UnZipper1TotalPercentDone(TUnZipper& Sender, int Percent);
    void UnZipper1StartUnZip(TUnZipper& Sender, int FileIndex);
    void UnZipper1EndUnZip(TUnZipper& Sender, int FileIndex, const std::string& FName);
    void UnZipper1RedirectOutput(TUnZipper& Sender, int FileIndex, std::string& FName);
    // Archive checks that end the run through the data-copy error.
    void CheckMemberNames(TUnZipper& Sender, int NumFiles, int64_t TotalBytes, bool& StopNow);
    [[noreturn]] void RejectMember(int FileIndex, const std::string& reason);

    // The finishing sequence, after the last member of the last volume.
    void FinishInstallation();
    void RegisterAssociations();
    void CreateShortcuts();
    void ReportAndEnd();
    // The data-copy error naming the volume being read, the run rolled back.
    void Abort(const std::string& reason);
    // Notes what a commit or rollback of the change journal could not do.
    void NoteLeft(const TJournalReplay& replay);
    void End(TRunOutcome outcome);

    void SetProgressMax(int max);
    void MoveProgress(int position);

    SetupDefinition& definition_;
    const std::vector<std::string> excludedDirs_;
    TInstallationClient& client_;
    TSetupJournal* journal_;
    TRunState Run;
    // Every change the run makes to the machine, recorded before it is made.
    TChangeJournal changes_;
    // The extracted files whose placement is planned but not yet made.
    TPlacementGroup placing_;
    TUnZipper UnZipper1;
    // The number (from 1) of the archive volume being extracted.
    int currentVolume_ = 0;
    int progressMax_ = 0;
    int progressPosition_ = 0;
    // What decoding found wrong with the member just decoded (outcome and
    // reason); empty when it decoded cleanly.
    std::string decodeProblem_;
    TRunOutcome outcome_;
};

}  // namespace qz
