#include "gui/InstallCommand.h"

#include <vector>

#include "install/ExcludedDirs.h"
#include "install/RunMacros.h"
#include "install/TInstF3.h"
#include "platform/ui/Dialogs.h"
#include "platform/services/FileStream.h"
#include "platform/services/FileSystem.h"
#include "setup/SetupDefinition.h"
#include "setup/TextFormat.h"
#include "gui/MainWindow.h"
#include "gui/EnvironmentWindow.h"

namespace qz {

namespace {

constexpr int kLastOldComponentsYear = 2005;

void Refuse(const std::string& text, TMsgDlgType type) { MessageDlg(text, type, mbOK); }

// Year of a DOS date-time: 1980 + the top seven bits.
int DosYear(int32_t dosDateTime) { return 1980 + static_cast<int>((static_cast<uint32_t>(dosDateTime) >> 25) & 0x7F); }

bool BaseProductPresent(const SetupDefinition& definition) {
    for (int i = 0; i < definition.RequiredFileCount; ++i)
        if (!FileIsThere(definition.InstallDir + '\\' + definition.RequiredFiles[i])) return false;
    return true;
}

std::vector<bool> EnvironmentChecks(const TInstF4& environments) {
    std::vector<bool> checks;
    for (int i = 0; i < environments.CheckListBox1.Count(); ++i)
        checks.push_back(environments.CheckListBox1.Checked(i));
    return checks;
}

void PlaceProgressWindow(const TRect& mainFrame, TInstF3& progress) {
    const SetupDefinition& definition = Definition();
    progress.SetFrameBounds(mainFrame.left, mainFrame.top + mainFrame.height, mainFrame.width, progress.Height());
    progress.ProgressBar1.SetWidth(progress.Width() - 10);
    progress.ProgressBar1.SetLeft(5);
    progress.Label1.SetCaption(definition.InstallTitle + definition.StageReading);
}

}  // namespace

bool CheckDestinationWritable(const std::string& Dir) {
    const std::string probe = Dir + "\\$$tfile$.tmp";
    try {
        TFileStream file(probe, fmCreate);
    } catch (const Exception&) {
        return false;
    }
    DeleteFileAt(probe);
    return true;
}

bool CheckOldComponents() {
    const std::string library = Definition().SystemDir + "\\qz4.dll";
    if (!FileIsThere(library) || DosYear(FileDosDateTime(library)) > kLastOldComponentsYear) return true;
    return MessageDlg(Definition().MsgOldComponents, TMsgDlgType::mtWarning, mbYes | mbNo) == mrYes;
}

void Install(TInstF1& window) { InstallFrom(window.Edit1.Text(), window.Bounds(), *window.InstF4, *window.InstF3); }

void InstallFrom(const std::string& destination, const TRect& mainFrame, TInstF4& environments, TInstF3& progress) {
    SetupDefinition& definition = Definition();
    if (!definition.OldVersionDir.empty() && DirectoryIsThere(definition.OldVersionDir))
        return Refuse(definition.OldVersionMessage, TMsgDlgType::mtWarning);

    std::string dir = destination;
    if (!dir.empty() && dir.back() == '\\') dir.pop_back();
    definition.InstallDir = dir;

    if (!BaseProductPresent(definition))
        return Refuse(ExpandInstallDir(definition.BaseMissingMessage), TMsgDlgType::mtError);
    if (!DirectoryIsThere(dir)) EnsureDirectory(dir);
    if (!DirectoryIsThere(dir))
        return Refuse(FormatText(definition.FmtCannotCreateDir, {dir, definition.ProductNounGen}),
                      TMsgDlgType::mtError);
    if (!CheckDestinationWritable(dir))
        return Refuse(FormatText(definition.FmtReadOnlyDir, {dir, definition.ProductNounGen}), TMsgDlgType::mtError);
    if (!CheckOldComponents()) return;

    if (definition.EnvCount > 0 && definition.SelectDialog && environments.ShowModal() == mrCancel) return;
    ExcludedDirs() = BuildExcludedDirs(definition, EnvironmentChecks(environments));

    PlaceProgressWindow(mainFrame, progress);
    progress.ShowModal();
}

}  // namespace qz
