// A scratch Windows machine for the installation scenarios (native backend):
// the system directory with the uninstaller, the base product in
// C:\Program Files\QZ4 with a finishing program that records how it was
// started, the setup folder with a data archive, the Start-menu and desktop
// folders, the transcript of dialogs, and a definition built as the program
// builds it (the machine's own: each scenario starts with a fresh one).
#pragma once
#include <string>
#include <vector>

#include "ScratchFolder.h"
#include "install/InstallationClient.h"
#include "install/SetupJournal.h"
#include "setup/SetupDefinition.h"

namespace qz::test {

class ScenarioMachine {
public:
    // language "en" or "ru"; archive: a file name of the scenario archives,
    // copied to the setup folder as qzsetup.dat.
    explicit ScenarioMachine(const std::string& language, const std::string& archive = "product.dat");

    // Builds the definition again in language (a later run of the program).
    void BuildDefinition(const std::string& language);
    // Replaces the data archive by another of the scenario archives.
    void UseArchive(const std::string& archive);

    // Runs the installation with its questions and messages as the
    // platform's dialogs (DialogRun.cpp); gives the progress range and final
    // position.
    struct Progress {
        int max = 0;
        int position = 0;
    };
    Progress RunInstallation();
    // Runs the installation with the client given; its outcome.
    TRunOutcome RunInstallation(TInstallationClient& client);
    // The same, each step noted in journal.
    TRunOutcome RunInstallation(TInstallationClient& client, TSetupJournal& journal);

    // The dialogs shown so far: the texts and answers in ANSI, as the
    // transcript writes them (each CR LF as the four characters \r\n).
    struct Dialog {
        std::string text;
        std::string answer;
    };
    std::vector<Dialog> Dialogs() const;
    // "dir|arguments" recorded by the finishing program; empty when it was not
    // started. Waits up to 10 s for the record, whether or not it is expected.
    std::string FinishingProgramStart() const;

    // Windows paths.
    std::string InstallDir() const { return "C:\\Program Files\\QZ4"; }
    std::string Install(const std::string& relative) const { return InstallDir() + "\\" + relative; }
    std::string SystemDir() const;
    std::string System(const std::string& name) const { return SystemDir() + "\\" + name; }
    std::string ProgramsDir() const;
    std::string DesktopDir() const;
    std::string SetupDir() const { return "C:\\setup"; }

    // Files on disk: contents ("<none>" when absent), lines of a text file.
    static std::string Read(const std::string& path);
    static void Write(const std::string& path, const std::string& content, int32_t dosDate = 0);
    // Every file below a directory, as Windows paths relative to it, sorted.
    static std::vector<std::string> FilesBelow(const std::string& dir);
    // The host folder of a Windows path (to change host permissions).
    static std::string HostPath(const std::string& path);

    SetupDefinition d;

private:
    ScratchFolder folder_;
    ScopedEnv transcript_;
    ScopedEnv codePages_;
};

}  // namespace qz::test
