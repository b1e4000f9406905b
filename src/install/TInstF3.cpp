#include "install/TInstF3.h"

#include "gui/ReaderDialogs.h"
#include "install/AbortInstallation.h"
#include "install/FileRoutines.h"
#include "install/FinalMessage.h"
#include "install/PlaceFile.h"
#include "install/PlacementRules.h"
#include "install/Progress.h"
#include "install/RunMacros.h"
#include "install/ShellIntegration.h"
#include "install/UninstallLog.h"
#include "platform/ui/Application.h"
#include "platform/ui/Dialogs.h"
#include "platform/services/FileSystem.h"
#include "platform/services/MachineInfo.h"
#include "setup/SetupDefinition.h"

namespace qz {

TInstF3::TInstF3()
    : TForm("InstF3"),
      Panel1(Add<TPanel>("Panel1")),
      Label1(Panel1.Add<TLabel>("Label1", 16, 13)),
      ProgressBar1(Panel1.Add<TProgressBar>("ProgressBar1", 2, 37, 628, 16)) {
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

    InstallReaderDialogs(UnZipper1);
    UnZipper1.SetRecreateDirs(true);
    UnZipper1.SetOverwriteMode(TUZOverwriteMode::Always);
    UnZipper1.SetDoAll(true);
    UnZipper1.OnTotalPercentDone = [this](TUnZipper& s, int p) { UnZipper1TotalPercentDone(s, p); };
    UnZipper1.OnEndUnZip = [this](TUnZipper& s, int i, const std::string& n) { UnZipper1EndUnZip(s, i, n); };
    // Every member must arrive intact and stay below the staging directory;
    // anything else ends the run as a damaged archive.
    UnZipper1.OnStartUnZipInfo = [this](TUnZipper& s, int n, int64_t b, bool& stop) {
        CheckMemberNames(s, n, b, stop);
    };
    UnZipper1.OnBadCRC = [this](TUnZipper&, uint32_t, uint32_t, int i) { RejectMember(i, "its data failed the check"); };
    UnZipper1.OnBadPassword = [this](TUnZipper&, int i, std::string&) { RejectMember(i, "its password check failed"); };
    UnZipper1.OnSkippingFile = [this](TUnZipper&, TSkipReason, const std::string&, int i) {
        RejectMember(i, "it was skipped");
    };
    UnZipper1.Loaded();

    OnActivate = [this] { FormShow(); };
    OnCloseQuery = [this](bool& canClose) { FormCloseQuery(canClose); };
}

void TInstF3::FormCloseQuery(bool& CanClose) { CanClose = false; }

void TInstF3::UnZipper1TotalPercentDone(TUnZipper&, int Percent) {
    ProgressBar1.SetPosition(VolumePosition(CurrentVolume, Percent));
}

void TInstF3::FormShow() {
    if (started_) return;
    started_ = true;
    StartRun();
}

void TInstF3::StartRun() {
    SetupDefinition& definition = Definition();
    ProcessMessages();
    ExpandRunMacros(definition);
    UnZipper1.SetPassword(definition.ArchivePassword);
    UnZipper1.SetDestDir(StagingDir());
    ProgressBar1.SetPosition(0);
    ProgressBar1.SetMax(ProgressMax(definition));
    Run = TRunState{};
    CurrentVolume = 1;  // the volume the data-copy error names if the run cannot begin
    if (!PrepareWorkingDirectories()) {
        AbortInstallation(Run);
        return;
    }
    CopySetupProgram();
    Run.UninstallList.push_back(UninstallHeader(definition));
    for (int i = 0; i < definition.ExtraLogCount; ++i)
        Run.UninstallList.push_back(ExpandInstallDir(definition.ExtraLogEntries[i]));
    Run.Finished = false;
    ExtractVolumes();
    if (!Run.Finished) AbortInstallation(Run);
}

// The directories of DirList (failures ignored), then the uninstall and the
// staging directory, without which the run cannot go on.
bool TInstF3::PrepareWorkingDirectories() {
    const SetupDefinition& definition = Definition();
    for (int i = 0; i < definition.DirCount; ++i)
        if (!DirectoryIsThere(definition.DirList[i])) EnsureDirectory(definition.DirList[i]);
    const std::string uninstallDir = definition.InstallDir + "\\UNINST";
    if (!DirectoryIsThere(uninstallDir)) CreateSingleDirectory(uninstallDir);
    if (!DirectoryIsThere(StagingDir())) CreateSingleDirectory(StagingDir());
    return DirectoryIsThere(uninstallDir) && DirectoryIsThere(StagingDir());
}

void TInstF3::CopySetupProgram() {
    const std::string& copyName = Definition().SetupCopyName;
    if (copyName.empty()) return;
    const std::string copy = StagingDir() + '\\' + copyName;
    CopyFileTo(OwnProgramPath(), copy);
    ClearReadOnly(copy);
}

void TInstF3::ExtractVolumes() {
    const SetupDefinition& definition = Definition();
    for (int volume = 1; volume <= definition.ArchiveCount; ++volume) {
        try {
            CurrentVolume = volume;
            UnZipper1.SetZipName(definition.StartDir + '\\' + definition.ArchiveName + VolumeSuffix(volume));
            UnZipper1.UnZip();
        } catch (const std::exception&) {
            // The volume could not be read or a member was rejected; the abort
            // path reports it with the data-copy error.
            return;
        }
        if (Run.Finished) return;
    }
}

void TInstF3::CheckMemberNames(TUnZipper& Sender, int, int64_t, bool&) {
    for (int i = 0; i < Sender.Count(); ++i)
        if (!IsSafeMemberName(Sender.FullName(i))) RejectMember(i, "its name leaves the destination directory");
}

void TInstF3::RejectMember(int FileIndex, const std::string& reason) {
    throw EArchiveRejected("Archive member " + std::to_string(FileIndex) + " of " + UnZipper1.ZipName() +
                           " is not installed: " + reason + ".");
}

void TInstF3::UnZipper1EndUnZip(TUnZipper& Sender, int FileIndex, const std::string&) {
    const SetupDefinition& definition = Definition();
    Label1.SetCaption(definition.InstallTitle + definition.StageCopying);
    PlaceFile(Run, Sender.FullName(FileIndex));
    if (FileIndex == Sender.Count() - 1 && CurrentVolume == definition.ArchiveCount) FinishInstallation();
}

void TInstF3::CreateShortcuts() {
    const SetupDefinition& definition = Definition();
    for (int i = 0; i < definition.LinkCount; ++i) {
        if (!PlaceShortcut(definition, Run, definition.LinkList[i])) continue;
        ProgressBar1.SetPosition(ProgressBar1.Position() + kStepsPerShortcut);
        ProcessMessages();
    }
}

// Step 2 of the sequence (removing the staging directory) comes after the log
// is written: the staging area still holds the earlier versions of replaced
// files, which an abort caused by a failing log write must put back.
void TInstF3::FinishInstallation() {
    const SetupDefinition& definition = Definition();
    if (!definition.SetupCopyName.empty()) PlaceFile(Run, definition.SetupCopyName);
    Label1.SetCaption(definition.InstallTitle + definition.StageShortcuts);
    for (int i = 0; i < definition.FileExtCount; ++i) {
        const TFileExt& e = definition.FileExtList[i];
        RegisterFileExt(e.Ext, e.Dir, e.ExeName, e.Description, e.IconIndex);
    }
    CreateProgramGroup(definition, Run);
    CreateShortcuts();
    WriteUninstallLog(definition, Run.UninstallList);
    DeleteTree(StagingDir());
    Run.UninstallList.clear();
    Run.PlacedFiles.clear();
    Run.ReplacedFiles.clear();
    Run.Finished = true;
    Label1.SetCaption(definition.InstallTitle);
    Hide();
    ReportAndEnd();
}

void TInstF3::ReportAndEnd() {
    const SetupDefinition& definition = Definition();
    MakeFailureParagraphs(definition, Run);
    const bool problems = !Problems(Run).empty();
    const bool finishProgramRuns = !definition.FinishProgram.empty() && FileIsThere(definition.FinishProgram) &&
                                   definition.Run;
    if (problems || definition.FinalMessage)
        MessageDlg(ComposeFinalMessage(definition, Run, finishProgramRuns), TMsgDlgType::mtInformation, mbOK);
    if (!problems && finishProgramRuns)
        RunProgram(definition.FinishProgram, definition.FinishParams, definition.FinishDir, rmNormal);
    Application().Terminate();
}

}  // namespace qz
