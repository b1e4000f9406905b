#include "gui/InstallCommand.h"

#include <vector>

#include "gui/EnvironmentWindow.h"
#include "gui/MainWindow.h"
#include "gui/ProgressWindow.h"
#include "install/DestinationChecks.h"
#include "install/ExcludedDirs.h"
#include "install/InstallationRun.h"
#include "install/SetupJournal.h"
#include "install/SilentClient.h"
#include "platform/ui/Dialogs.h"
#include "setup/SetupDefinition.h"

namespace qz {

namespace {

// The destination checks' refusals and question as message dialogs.
class DestinationDialogs : public TDestinationClient {
public:
    void ShowRefusalWarning(const std::string& text) override {
        refused = true;
        MessageDlg(text, TMsgDlgType::mtWarning, mbOK);
    }
    void ShowRefusalError(const std::string& text) override {
        refused = true;
        MessageDlg(text, TMsgDlgType::mtError, mbOK);
    }
    bool ConfirmOldComponents(const std::string& text) override {
        return MessageDlg(text, TMsgDlgType::mtWarning, mbYes | mbNo) == mrYes;
    }
    void ShowRecovery(const std::string& text, bool complete) override {
        recovered = true;
        MessageDlg(text, complete ? TMsgDlgType::mtInformation : TMsgDlgType::mtWarning, mbOK);
    }
    bool refused = false;
    bool recovered = false;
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

TSetupExitCode Install(TInstF1& window, TSetupJournal& journal) {
    return InstallFrom(window.Setup(), window.Edit1.Text(), window.Bounds(), *window.InstF4, *window.InstF3, journal);
}

TSetupExitCode Install(TInstF1& window) { return Install(window, NoJournal()); }

TSetupExitCode InstallFrom(SetupDefinition& definition, const std::string& destination, const TRect& mainFrame,
                           TInstF4& environments, TInstF3& progress) {
    return InstallFrom(definition, destination, mainFrame, environments, progress, NoJournal());
}

TSetupExitCode InstallFrom(SetupDefinition& definition, const std::string& destination, const TRect& mainFrame,
                           TInstF4& environments, TInstF3& progress, TSetupJournal& journal) {
    DestinationDialogs dialogs;
    if (!AcceptDestination(definition, destination, dialogs, journal))
        return AfterRecovery(dialogs.recovered, dialogs.refused ? ecDestinationRefused : ecCancelled);

    if (definition.EnvCount > 0 && definition.SelectDialog && environments.ShowModal() == mrCancel) {
        journal.Note("The choice of environments was cancelled");
        return AfterRecovery(dialogs.recovered, ecCancelled);
    }
    progress.SetExcludedDirs(BuildExcludedDirs(definition, EnvironmentChecks(environments)));

    PlaceProgressWindow(definition, mainFrame, progress);
    progress.SetJournal(journal);
    progress.ShowModal();
    return AfterRecovery(dialogs.recovered, ExitCodeOf(progress.Outcome()));
}

TSetupExitCode InstallWithoutWindows(SetupDefinition& definition, const std::string& destination,
                                     const TInstF4& environments, TSetupJournal& journal) {
    DestinationDialogs dialogs;
    if (!AcceptDestination(definition, destination, dialogs, journal))
        return AfterRecovery(dialogs.recovered, dialogs.refused ? ecDestinationRefused : ecCancelled);
    TSilentClient client;
    TInstallationRun run(definition, BuildExcludedDirs(definition, EnvironmentChecks(environments)), client);
    run.SetJournal(journal);
    return AfterRecovery(dialogs.recovered, ExitCodeOf(run.Execute()));
}

bool RecoverAtStart(const SetupDefinition& definition, const std::string& destination, TSetupJournal& journal) {
    DestinationDialogs dialogs;
    return RecoverDestination(definition, destination, dialogs, journal);
}

}  // namespace qz
