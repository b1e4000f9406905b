#include "gui/InstallCommand.h"

#include <vector>

#include "gui/EnvironmentWindow.h"
#include "gui/MainWindow.h"
#include "gui/ProgressWindow.h"
#include "install/DestinationChecks.h"
#include "install/ExcludedDirs.h"
#include "platform/ui/Dialogs.h"
#include "setup/SetupDefinition.h"

namespace qz {

namespace {

// The destination checks' refusals and question as message dialogs.
class DestinationDialogs : public TDestinationClient {
public:
    void ShowRefusalWarning(const std::string& text) override { MessageDlg(text, TMsgDlgType::mtWarning, mbOK); }
    void ShowRefusalError(const std::string& text) override { MessageDlg(text, TMsgDlgType::mtError, mbOK); }
    bool ConfirmOldComponents(const std::string& text) override {
        return MessageDlg(text, TMsgDlgType::mtWarning, mbYes | mbNo) == mrYes;
    }
};

std::vector<bool> EnvironmentChecks(const TInstF4& environments) {
    std::vector<bool> checks;
    for (int i = 0; i < environments.CheckListBox1.Count(); ++i)
        checks.push_back(environments.CheckListBox1.Checked(i));
    return checks;
}

void PlaceProgressWindow(const SetupDefinition& definition, const TRect& mainFrame, TInstF3& progress) {
    progress.SetFrameBounds(mainFrame.left, mainFrame.top + mainFrame.height, mainFrame.width, progress.Height());
    progress.ProgressBar1.SetWidth(progress.Width() - 10);
    progress.ProgressBar1.SetLeft(5);
    progress.Label1.SetCaption(definition.InstallTitle + definition.StageReading);
}

}  // namespace

void Install(TInstF1& window) {
    InstallFrom(window.Setup(), window.Edit1.Text(), window.Bounds(), *window.InstF4, *window.InstF3);
}

void InstallFrom(SetupDefinition& definition, const std::string& destination, const TRect& mainFrame,
                 TInstF4& environments, TInstF3& progress) {
    DestinationDialogs dialogs;
    if (!AcceptDestination(definition, destination, dialogs)) return;

    if (definition.EnvCount > 0 && definition.SelectDialog && environments.ShowModal() == mrCancel) return;
    progress.SetExcludedDirs(BuildExcludedDirs(definition, EnvironmentChecks(environments)));

    PlaceProgressWindow(definition, mainFrame, progress);
    progress.ShowModal();
}

}  // namespace qz
