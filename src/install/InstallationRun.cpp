#include "install/InstallationRun.h"

#include <algorithm>

#include "install/FileRoutines.h"
#include "install/AppsAndFeaturesEntry.h"
#include "install/FinalMessage.h"
#include "install/KeepReplacedFiles.h"
#include "install/PlacementRules.h"
#include "install/Progress.h"
#include "install/RunMacros.h"
#include "install/SetupJournal.h"
#include "install/ShellIntegration.h"
#include "install/UndoInstallation.h"
#include "install/UninstallLog.h"
#include "platform/services/FileSystem.h"
#include "platform/services/MachineInfo.h"
#include "platform/services/PhaseTimes.h"
#include "setup/SetupDefinition.h"
#include "setup/TextFormat.h"

namespace qz {

TInstallationRun::TInstallationRun(SetupDefinition& definition, std::vector<std::string> excludedDirs,
                                   TInstallationClient& client)
    : definition_(definition), excludedDirs_(std::move(excludedDirs)), client_(client), journal_(&NoJournal()) {
    ConfigureUnZipper();
}

// The one place where the run's extraction component is configured.
void TInstallationRun::ConfigureUnZipper() {
    UnZipper1.SetRecreateDirs(true);
    UnZipper1.SetOverwriteMode(TUZOverwriteMode::Always);
    UnZipper1.SetDoAll(true);
    // The component's own prompts are the client's concern.
    client_.ConfigureExtraction(UnZipper1);
    UnZipper1.OnTotalPercentDone = [this](TUnZipper& s, int p) { UnZipper1TotalPercentDone(s, p); };
    UnZipper1.OnEndUnZip = [this](TUnZipper& s, int i, const std::string& n) { UnZipper1EndUnZip(s, i, n); };
    // Every member must arrive intact and stay below the staging directory;
    // anything else ends the run as a damaged archive.
    UnZipper1.OnStartUnZipInfo = [this](TUnZipper& s, int n, int64_t b, bool& stop) {
        CheckMemberNames(s, n, b, stop);
    };
    // What decoding found in a damaged member goes with its failed check.
    UnZipper1.OnMemberOutcome = [this](TUnZipper&, int, TMemberOutcome outcome, const std::string& reason) {
        decodeProblem_ = outcome == TMemberOutcome::moGood ? std::string() : OutcomeName(outcome) + (" (" + reason + ")");
    };
    UnZipper1.OnBadCRC = [this](TUnZipper&, uint32_t, uint32_t, int i) { RejectMember(i, "its data failed the check"); };
    UnZipper1.OnBadPassword = [this](TUnZipper&, int i, std::string&) { RejectMember(i, "its password check failed"); };
    UnZipper1.OnSkippingFile = [this](TUnZipper&, TSkipReason, const std::string&, int i) {
        RejectMember(i, "it was skipped");
    };
    UnZipper1.Loaded();
}

TRunOutcome TInstallationRun::Execute() {
    TPhaseTimer timer("installation run");
    client_.ProcessPendingMessages();
    ExpandRunMacros(definition_);
    UnZipper1.SetPassword(definition_.ArchivePassword);
    UnZipper1.SetDestDir(StagingDir(definition_));
    MoveProgress(0);
    SetProgressMax(ProgressMax(definition_));
    Run = TRunState{};
    journal_->Note("Installation run into " + definition_.InstallDir + " (staging directory " + StagingDir(definition_) +
                   ")");
    currentVolume_ = 1;  // the volume the data-copy error names if the run cannot begin
    if (!PrepareWorkingDirectories()) {
        Abort("The directory " + definition_.InstallDir + "\\UNINST or " + StagingDir(definition_) +
              " could not be created.");
        return outcome_;
    }
    CopySetupProgram();
    Run.UninstallList.push_back(UninstallHeader(definition_));
    for (int i = 0; i < definition_.ExtraLogCount; ++i)
        Run.UninstallList.push_back(ExpandInstallDir(definition_, definition_.ExtraLogEntries[i]));
    Run.Finished = false;
    std::string failure = ExtractVolumes();
    if (Run.Finished) return outcome_;
    if (failure.empty()) failure = "The data archives ended before their last member was installed.";
    Abort(failure);
    return outcome_;
}

// The directories of DirList (failures ignored), then the uninstall and the
// staging directory, without which the run cannot go on.
bool TInstallationRun::PrepareWorkingDirectories() {
    for (int i = 0; i < definition_.DirCount; ++i)
        if (!DirectoryIsThere(definition_.DirList[i])) EnsureDirectory(definition_.DirList[i]);
    const std::string uninstallDir = definition_.InstallDir + "\\UNINST";
    const std::string stagingDir = StagingDir(definition_);
    if (!DirectoryIsThere(uninstallDir)) CreateSingleDirectory(uninstallDir);
    if (!DirectoryIsThere(stagingDir)) CreateSingleDirectory(stagingDir);
    return DirectoryIsThere(uninstallDir) && DirectoryIsThere(stagingDir);
}

void TInstallationRun::CopySetupProgram() {
    const std::string& copyName = definition_.SetupCopyName;
    if (copyName.empty()) return;
    const std::string copy = StagingDir(definition_) + '\\' + copyName;
    CopyFileTo(OwnProgramPath(), copy);
    ClearReadOnly(copy);
}

std::string TInstallationRun::ExtractVolumes() {
    for (int volume = 1; volume <= definition_.ArchiveCount; ++volume) {
        try {
            currentVolume_ = volume;
            const std::string path = definition_.StartDir + '\\' + definition_.ArchiveName + VolumeSuffix(volume);
            journal_->Note("Data archive volume " + std::to_string(volume) + ": " + path);
            TPhaseTimer volumeTimer("archive volume");
            UnZipper1.SetZipName(path);
            UnZipper1.UnZip();
        } catch (const std::exception& error) {
            // The volume could not be read or a member was rejected; the abort
            // path reports it with the data-copy error.
            return error.what();
        }
        if (Run.Finished) break;
    }
    return {};
}

TPlacement TInstallationRun::Placement() {
    return TPlacement{definition_, excludedDirs_, Run,
                      [this](const std::string& question) {
                          journal_->Note("File in use: " + OneLine(question));
                          const bool retry = client_.AskRetryFileInUse(question);
                          journal_->Note(retry ? "Answer: try again" : "Answer: go on without replacing the file");
                          return retry;
                      },
                      journal_};
}

void TInstallationRun::UnZipper1TotalPercentDone(TUnZipper&, int Percent) {
    MoveProgress(VolumePosition(currentVolume_, Percent));
}

void TInstallationRun::CheckMemberNames(TUnZipper& Sender, int, int64_t, bool&) {
    for (int i = 0; i < Sender.Count(); ++i)
        if (!IsSafeMemberName(Sender.FullName(i))) RejectMember(i, "its name leaves the destination directory");
}

void TInstallationRun::RejectMember(int FileIndex, const std::string& reason) {
    std::string message =
        "Archive member " + std::to_string(FileIndex) + " of " + UnZipper1.ZipName() + " is not installed: " + reason + ".";
    if (!decodeProblem_.empty()) message += " Decoding reported " + decodeProblem_ + ".";
    if (FileIndex >= 0 && FileIndex < UnZipper1.Count())
        message += " Its stored name is \"" + UnZipper1.FullName(FileIndex) + "\".";
    throw EArchiveRejected(message);
}

void TInstallationRun::UnZipper1EndUnZip(TUnZipper& Sender, int FileIndex, const std::string&) {
    client_.ShowStage(definition_.InstallTitle + definition_.StageCopying);
    {
        TPhaseTimer timer("placing a file");
        PlaceFile(Placement(), Sender.FullName(FileIndex));
    }
    if (FileIndex == Sender.Count() - 1 && currentVolume_ == definition_.ArchiveCount) FinishInstallation();
}

void TInstallationRun::RegisterAssociations() {
    for (int i = 0; i < definition_.FileExtCount; ++i) {
        const TFileExt& e = definition_.FileExtList[i];
        const std::vector<std::string> written = RegisterFileExt(e.Ext, e.Dir, e.ExeName, e.Description, e.IconIndex);
        for (const std::string& entry : written) journal_->Note("Registry entry: HKEY_CLASSES_ROOT\\" + entry);
        if (written.size() < 6) journal_->Note("File association ." + e.Ext + " could not be registered completely");
    }
}

void TInstallationRun::CreateShortcuts() {
    for (int i = 0; i < definition_.LinkCount; ++i) {
        const TLink& link = definition_.LinkList[i];
        const size_t listed = Run.UninstallList.size();
        const size_t failures = Run.LinksNotCreated.size();
        const std::string linkFile = link.Folder + '\\' + link.Name + ".lnk";
        if (!PlaceShortcut(definition_, Run, link)) {
            journal_->Note("Shortcut skipped by the configuration: " + linkFile);
            continue;
        }
        if (Run.UninstallList.size() > listed) journal_->Note("Shortcut created: " + linkFile + " -> " + link.Target);
        else if (Run.LinksNotCreated.size() > failures) journal_->Note("Shortcut not created: " + linkFile);
        else journal_->Note("Shortcut removed (its target is missing or empty): " + linkFile);
        MoveProgress(progressPosition_ + kStepsPerShortcut);
        client_.ProcessPendingMessages();
    }
}

// The staging directory goes only after the log is written: it still holds
// the earlier versions of replaced files, which an abort caused by a failing
// log write must put back. Once the log is written, the base product's
// versions among them move into the uninstaller's backup.
void TInstallationRun::FinishInstallation() {
    TPhaseTimer timer("finishing");
    if (!definition_.SetupCopyName.empty()) PlaceFile(Placement(), definition_.SetupCopyName);
    client_.ShowStage(definition_.InstallTitle + definition_.StageShortcuts);
    const std::vector<TAssociationKey> associationsBefore = AssociationsBefore(definition_);
    {
        TPhaseTimer shellTimer("associations");
        RegisterAssociations();
    }
    CreateProgramGroup(definition_, Run);
    if (!Run.GroupError.empty())
        journal_->Note("Program group not created: " + definition_.ProgramsDir + definition_.ProgramGroup);
    {
        TPhaseTimer shellTimer("shortcuts");
        CreateShortcuts();
    }
    const std::vector<std::string> earlierLogged = EarlierLoggedFiles(definition_);
    WriteUninstallLog(definition_, Run.UninstallList);
    journal_->Note("Uninstall log written: " + definition_.InstallDir + "\\UNINST\\" + definition_.LogName);
    {
        TPhaseTimer keepTimer("keeping replaced files");
        KeepReplacedFiles(definition_, Run.ReplacedFiles, earlierLogged);
    }
    {
        TPhaseTimer entryTimer("uninstall entry");
        RegisterUninstallEntry(definition_, Run.PlacedFiles, associationsBefore);
    }
    {
        TPhaseTimer stagingTimer("removing the staging dir");
        DeleteTree(StagingDir(definition_));
    }
    Run.UninstallList.clear();
    Run.PlacedFiles.clear();
    Run.ReplacedFiles.clear();
    Run.Finished = true;
    client_.ShowStage(definition_.InstallTitle);
    client_.CloseProgress();
    ReportAndEnd();
}

void TInstallationRun::ReportAndEnd() {
    MakeFailureParagraphs(definition_, Run);
    const bool problems = !Problems(Run).empty();
    const bool finishProgramRuns = !definition_.FinishProgram.empty() && FileIsThere(definition_.FinishProgram) &&
                                   definition_.Run;
    const std::string message = ComposeFinalMessage(definition_, Run, finishProgramRuns);
    journal_->Note("Final message: " + OneLine(message));
    if (problems || definition_.FinalMessage) client_.ShowFinalMessage(message);
    if (!problems && finishProgramRuns) {
        const bool started =
            RunProgram(definition_.FinishProgram, definition_.FinishParams, definition_.FinishDir, rmNormal);
        journal_->Note(std::string(started ? "Finishing program started: " : "Finishing program could not start: ") +
                       definition_.FinishProgram + " " + definition_.FinishParams);
    } else {
        journal_->Note("Finishing program not started");
    }
    End(TRunOutcome{true, {}, problems});
}

void TInstallationRun::Abort(const std::string& reason) {
    const std::string message =
        FormatText(definition_.FmtDataCopyError, {definition_.ArchiveName + VolumeSuffix(currentVolume_)});
    journal_->Note("Run aborted: " + OneLine(reason));
    journal_->Note("Data-copy error: " + OneLine(message));
    client_.ShowDataCopyError(message);
    UndoInstallation(definition_, Run);
    journal_->Note("What the run placed was removed again");
    End(TRunOutcome{false, reason});
}

void TInstallationRun::End(TRunOutcome outcome) {
    outcome_ = std::move(outcome);
    client_.RunEnded(outcome_);
}

void TInstallationRun::SetProgressMax(int max) {
    progressMax_ = max;
    client_.SetProgressMax(max);
}

// The position stays within the range, as a progress bar keeps it.
void TInstallationRun::MoveProgress(int position) {
    TPhaseTimer timer("progress");
    progressPosition_ = std::clamp(position, 0, std::max(progressMax_, 0));
    client_.SetProgressPosition(position);
}

}  // namespace qz
