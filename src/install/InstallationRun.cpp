#include "install/InstallationRun.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "install/FileRoutines.h"
#include "install/AppsAndFeaturesEntry.h"
#include "install/FinalMessage.h"
#include "install/KeepReplacedFiles.h"
#include "install/PlacementRules.h"
#include "install/Progress.h"
#include "install/RunMacros.h"
#include "install/SetupJournal.h"
#include "install/ShellIntegration.h"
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
    DrainBefore(UnZipper1.OnAskForDisk);
    DrainBefore(UnZipper1.OnAskOverwrite);
    DrainBefore(UnZipper1.OnShowNotice);
    UnZipper1.OnStartUnZip = [this](TUnZipper& s, int i, const std::string&, bool&) { UnZipper1StartUnZip(s, i); };
    UnZipper1.OnTotalPercentDone = [this](TUnZipper& s, int p) { UnZipper1TotalPercentDone(s, p); };
    UnZipper1.OnEndUnZip = [this](TUnZipper& s, int i, const std::string& n) { UnZipper1EndUnZip(s, i, n); };
    UnZipper1.OnRedirectOutput = [this](TUnZipper& s, int i, std::string& path) {
        UnZipper1RedirectOutput(s, i, path);
    };
    UnZipper1.OnTakeCreatedOutput = [this](TUnZipper&, int, const std::string& path) {
        return placing_.TakeCreated(path);
    };
    UnZipper1.OnGiveBackWrittenOutput = [this](TUnZipper&, int, std::unique_ptr<TFileStream> file) {
        placing_.CloseWritten(std::move(file));
    };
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

template <typename Handler>
void TInstallationRun::DrainBefore(Handler& handler) {
    if (!handler) return;
    handler = [this, shown = handler](auto&&... arguments) {
        DrainPlacements();
        return shown(std::forward<decltype(arguments)>(arguments)...);
    };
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
    placing_ = TPlacementGroup{};
    journal_->Note("Installation run into " + definition_.InstallDir + " (staging directory " + StagingDir(definition_) +
                   ")");
    currentVolume_ = 1;  // the volume the data-copy error names if the run cannot begin
    if (!changes_.Begin(definition_.InstallDir)) {
        Abort("The change journal " + ChangeJournalPath(definition_.InstallDir) + " could not be created.");
        return outcome_;
    }
    if (!PrepareWorkingDirectories()) {
        Abort("The directory " + definition_.InstallDir + "\\UNINST or " + StagingDir(definition_) +
              " could not be created.");
        return outcome_;
    }
    try {
        CopySetupProgram();
    } catch (const std::exception& error) {
        Abort(error.what());
        return outcome_;
    }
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

// The directories of DirList (failures ignored), then the staging directory,
// without which the run cannot go on (the journal made the uninstall directory).
bool TInstallationRun::PrepareWorkingDirectories() {
    try {
        for (int i = 0; i < definition_.DirCount; ++i) changes_.CreateDirectories(definition_.DirList[i]);
        return changes_.CreateScratchTree(StagingDir(definition_));
    } catch (const EChangeJournal& error) {
        journal_->Note(OneLine(error.Message()));
        return false;
    }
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
            placing_.ClearWindow();
            if (!Run.Finished) DrainPlacements();
        } catch (const std::exception& error) {
            placing_.ClearWindow();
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
                      changes_, journal_};
}

void TInstallationRun::DrainPlacements() {
    TPhaseTimer timer("placing files");
    placing_.Drain(Placement());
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

// A member extracted again over a staging copy still to be placed: that copy
// is placed first.
void TInstallationRun::UnZipper1StartUnZip(TUnZipper& Sender, int FileIndex) {
    if (FileIndex >= 0 && FileIndex < Sender.Count() && placing_.Holds(Sender.FullName(FileIndex))) DrainPlacements();
}

// The members of a window are planned before the first of them is
// extracted, so that most are written straight to their destination.
void TInstallationRun::UnZipper1RedirectOutput(TUnZipper& Sender, int FileIndex, std::string& FName) {
    TPhaseTimer timer("placing files");
    if (!placing_.InWindow(FileIndex)) {
        std::vector<std::string> names;
        const int end = std::min(Sender.Count(), FileIndex + static_cast<int>(2 * TPlacementGroup::kMaxFiles));
        for (int i = FileIndex; i < end; ++i)
            names.push_back(Sender.FileName(i).empty() ? std::string() : Sender.FullName(i));
        placing_.PlanInPlace(Placement(), FileIndex, names);
    }
    const std::string dest = placing_.ReadyInPlace(Placement(), FileIndex);
    if (!dest.empty()) FName = dest;
}

void TInstallationRun::UnZipper1EndUnZip(TUnZipper& Sender, int FileIndex, const std::string& FName) {
    client_.ShowStage(definition_.InstallTitle + definition_.StageCopying);
    {
        TPhaseTimer timer("placing files");
        if (!placing_.FinishInPlace(Placement(), FileIndex, FName))
            placing_.Add(Placement(), Sender.FullName(FileIndex));
    }
    if (FileIndex == Sender.Count() - 1 && currentVolume_ == definition_.ArchiveCount) FinishInstallation();
}

void TInstallationRun::RegisterAssociations() {
    for (int i = 0; i < definition_.FileExtCount; ++i) {
        const TFileExt& e = definition_.FileExtList[i];
        const std::vector<std::string> written = RegisterFileExt(changes_, e.Ext, e.Dir, e.ExeName, e.Description, e.IconIndex);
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
        if (!PlaceShortcut(changes_, definition_, Run, link)) {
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

// The change journal is committed only after the log is written and the
// registry entries are made: until then a failure rolls everything back.
// Committing removes the staging directory and the earlier versions of
// replaced files, except the base product's, which move into the
// uninstaller's backup just before.
void TInstallationRun::FinishInstallation() {
    TPhaseTimer timer("finishing");
    placing_.ClearWindow();
    DrainPlacements();
    if (!definition_.SetupCopyName.empty()) PlaceFile(Placement(), definition_.SetupCopyName);
    client_.ShowStage(definition_.InstallTitle + definition_.StageShortcuts);
    const std::vector<TAssociationKey> associationsBefore = AssociationsBefore(definition_);
    {
        TPhaseTimer shellTimer("associations");
        RegisterAssociations();
    }
    CreateProgramGroup(changes_, definition_, Run);
    if (!Run.GroupError.empty())
        journal_->Note("Program group not created: " + definition_.ProgramsDir + definition_.ProgramGroup);
    {
        TPhaseTimer shellTimer("shortcuts");
        CreateShortcuts();
    }
    const std::vector<std::string> earlierLogged = EarlierLoggedFiles(definition_);
    WriteUninstallLog(changes_, definition_, Run.UninstallList);
    journal_->Note("Uninstall log written: " + definition_.InstallDir + "\\UNINST\\" + definition_.LogName);
    {
        TPhaseTimer keepTimer("keeping replaced files");
        KeepReplacedFiles(changes_, definition_, Run.ReplacedFiles, earlierLogged);
    }
    {
        TPhaseTimer entryTimer("uninstall entry");
        RegisterUninstallEntry(changes_, definition_, Run.PlacedFiles, associationsBefore);
    }
    {
        TPhaseTimer commitTimer("committing the change journal");
        NoteLeft(changes_.Commit());
    }
    journal_->Note("Installation committed");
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
    // What was extracted before the failure is placed first, as the
    // rollback undoes it with the rest; when that fails too, what is still
    // pending is never made.
    try {
        DrainPlacements();
    } catch (const std::exception& error) {
        journal_->Note("Pending files not placed: " + OneLine(error.what()));
    }
    const std::string message =
        FormatText(definition_.FmtDataCopyError, {definition_.ArchiveName + VolumeSuffix(currentVolume_)});
    journal_->Note("Run aborted: " + OneLine(reason));
    journal_->Note("Data-copy error: " + OneLine(message));
    // Standard error gets the reason too, escaped as the setup log has it.
    std::fputs(("Installation aborted: " + EscapeUnsafe(OneLine(reason)) + "\n").c_str(), stderr);
    client_.ShowDataCopyError(message);
    const TJournalReplay replay = changes_.Rollback();
    NoteLeft(replay);
    journal_->Note(replay.left.empty() ? "Every change of the run was rolled back"
                                       : "The run was rolled back as far as it could be");
    Run.UninstallList.clear();
    Run.PlacedFiles.clear();
    Run.ReplacedFiles.clear();
    End(TRunOutcome{false, reason});
}

void TInstallationRun::NoteLeft(const TJournalReplay& replay) {
    for (const std::string& left : replay.left) {
        journal_->Note("Left as it is: " + left);
        std::fputs(("Left as it is: " + EscapeUnsafe(left) + "\n").c_str(), stderr);
    }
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
