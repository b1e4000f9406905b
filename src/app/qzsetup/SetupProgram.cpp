#include "SetupProgram.h"

#include <cstdio>
#include <memory>
#include <optional>

#include "gui/InstallCommand.h"
#include "gui/MainWindow.h"
#include "gui/ProgressWindow.h"
#include "install/SetupLogFile.h"
#include "platform/services/CodePage.h"
#include "platform/services/Exceptions.h"
#include "platform/services/MachineInfo.h"
#include "platform/services/PhaseTimes.h"
#include "platform/ui/Application.h"
#include "platform/ui/Dialogs.h"
#include "setup/Language.h"
#include "setup/SetupConfig.h"
#include "setup/SetupDefinition.h"
#include "setup/SetupPaths.h"
#include "setup/SetupSwitches.h"

namespace qz {
namespace {

constexpr uint16_t kRussianUiLanguage = 0x0419;

const char* OutcomeWords(TSetupExitCode code) {
    switch (code) {
        case ecInstalled: return "installed with no problem";
        case ecCannotStart: return "could not start";
        case ecCancelled: return "cancelled before the installation";
        case ecDestinationRefused: return "the destination was refused";
        case ecRolledBack: return "the installation failed and was rolled back";
        case ecInstalledWithProblems: return "installed with problems";
        case ecRecovered: return "an interrupted earlier installation was recovered";
    }
    return "unknown";
}

// A message that a person at the screen sees (unless the dialogs are
// suppressed) and that standard error and the log keep.
void Tell(TSetupJournal& journal, const std::string& text, TMsgDlgType type) {
    journal.Note(OneLine(text));
    std::fputs((AnsiToUtf8(text) + "\n").c_str(), stderr);
    MessageDlg(text, type, mbOK);
}

TSetupExitCode Ended(TSetupJournal& journal, TSetupExitCode code) {
    journal.Note(std::string("Outcome: ") + OutcomeWords(code) + "; exit code " + std::to_string(code));
    return code;
}

void NoteStart(TSetupJournal& journal, const TInterfaceLanguage& language) {
    journal.Note("Setup program started: " + OwnProgramPath());
    std::string switches;
    for (const std::string& argument : CommandLineArguments()) switches += (switches.empty() ? "" : " ") + argument;
    journal.Note("Command line: " + (switches.empty() ? std::string("(no switches)") : switches));
    char uiLanguage[16];
    std::snprintf(uiLanguage, sizeof uiLanguage, "%04X", SystemUiLanguage());
    journal.Note("System language: " + language.system + " (" + SystemLanguageEnglishName() +
                 "), user-interface language 0x" + uiLanguage);
}

void NoteDefinition(TSetupJournal& journal, const SetupDefinition& definition, const TInterfaceLanguage& language) {
    journal.Note("Product: " + definition.ProductName + ", version " + definition.Version);
    journal.Note("Interface language: " + language.current);
    journal.Note("Data archive: " + ArchiveVolumePath(definition, 1));
}

// The language on a Russian system when the language window is not to ask:
// the /LANG switch, or in an unattended mode the window's own preselection.
std::optional<std::string> LanguageWithoutWindow(const TSetupSwitches& switches) {
    if (!switches.lang.empty()) return switches.lang;
    if (switches.Unattended()) return std::string(SystemUiLanguage() == kRussianUiLanguage ? "ru" : "en");
    return std::nullopt;
}

// Install pressed at once: with the progress window, or with no window at all.
TSetupExitCode InstallAtOnce(const TSetupSwitches& switches, TInstF1& window, TSetupJournal& journal) {
    SetupDefinition& definition = window.Setup();
    definition.SelectDialog = false;  // the environments as configured
    journal.Note(switches.verySilent ? "Unattended installation without windows"
                                     : "Unattended installation with the progress window");
    if (switches.verySilent) return InstallWithoutWindows(definition, window.Edit1.Text(), *window.InstF4, journal);
    if (switches.DialogsSuppressed()) window.InstF3->AnswerUnattended();
    return InstallFrom(definition, window.Edit1.Text(), window.Bounds(), *window.InstF4, *window.InstF3, journal);
}

TSetupExitCode RunWithJournal(const TSetupSwitches& switches, SetupDefinition& definition,
                              TInterfaceLanguage& language, TSetupJournal& journal) {
    NoteStart(journal, language);
    if (!switches.error.empty()) {
        Tell(journal, switches.error + "\r\n\r\n" + SetupUsageText(), TMsgDlgType::mtError);
        return Ended(journal, ecCannotStart);
    }
    if (switches.help) {
        Tell(journal, SetupUsageText(), TMsgDlgType::mtInformation);
        return Ended(journal, ecInstalled);
    }
    TSetupExitCode code = ecCancelled;  // leaving the main window without a run
    TInstF1::Hooks hooks;
    hooks.install = [&code, &journal](TInstF1& window) { code = Install(window, journal); };
    if (const std::optional<std::string> chosen = LanguageWithoutWindow(switches))
        hooks.language = [chosen] { return *chosen; };
    TInstF1& window = [&]() -> TInstF1& {
        TPhaseTimer timer("definition and main window");
        return Application().CreateForm<TInstF1>(definition, language, hooks);
    }();
    if (window.InstF3 == nullptr) {
        journal.Note("Data archive missing: " + ArchiveVolumePath(definition, 1));
        return Ended(journal, ecCannotStart);
    }
    NoteDefinition(journal, definition, language);
    if (switches.dir) window.Edit1.SetText(ExpandProgramFilesDir(*switches.dir, definition.ProgramFilesDir));
    if (switches.noRun) definition.Run = false;
    const bool recovered = RecoverAtStart(definition, window.Edit1.Text(), journal);
    if (switches.Unattended()) return Ended(journal, AfterRecovery(recovered, InstallAtOnce(switches, window, journal)));
    Application().Run();
    return Ended(journal, AfterRecovery(recovered, code));
}

}  // namespace

TSetupExitCode RunSetupProgram(const TSetupSwitches& switches, SetupDefinition& definition,
                               TInterfaceLanguage& language) {
    TPhaseTimer timer("setup program");
    // A run without windows never starts the window system (under Wine the
    // desktop process, some 0.4 s of a short installation).
    Application().Initialize(switches.verySilent ? TApplication::Screen::NoWindows : TApplication::Screen::Windows);
    SetMessageDialogsSuppressed(switches.DialogsSuppressed());
    if (switches.log.empty()) return RunWithJournal(switches, definition, language, NoJournal());
    std::unique_ptr<TSetupLogFile> log;
    try {
        log = std::make_unique<TSetupLogFile>(switches.log);
    } catch (const Exception& error) {
        Tell(NoJournal(), "The setup log cannot be written. " + error.Message(), TMsgDlgType::mtError);
        return ecCannotStart;
    }
    return RunWithJournal(switches, definition, language, *log);
}

}  // namespace qz
