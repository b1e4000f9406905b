// Runs the setup program once in a fresh folder: the program copied beside
// its files, its own current directory and machine root, an answer script, a
// system locale and arguments; gives back its exit code and transcript.
#pragma once
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace qz::test {

// One line of the transcript, UTF-8 ("\r\n" as written there).
struct ShownLine {
    std::string kind, caption, text, buttons, answer;
};

struct ScenarioSetup {
    std::string locale = "en_US.UTF-8";                 // the system's locale
    std::vector<std::string> arguments = {};               // after the program name
    std::map<std::string, std::string> files = {};         // beside the program: name -> bytes
    std::map<std::string, std::string> currentDirFiles = {};// in the current directory
    std::string answers = {};                              // the script
};

struct ScenarioResult {
    int exitCode = -1;
    std::vector<ShownLine> shown;
    std::string errors;  // the program's standard error
};

class ScenarioRun {
public:
    ScenarioRun();
    ~ScenarioRun();

    // Where the program lies (host path); files may be added before Run.
    const std::filesystem::path& ProgramDir() const { return programDir_; }
    const std::filesystem::path& MachineRoot() const { return machineRoot_; }
    // The program's file name: "inst" natively, "inst.exe" on Windows.
    static std::string ProgramName();

    ScenarioResult Run(const ScenarioSetup& setup);

    // Natively every locale can be given to the program; on Windows the
    // program runs in the system's own, so only scenarios of that language run.
    static bool CanUseLocale(const std::string& locale);

private:
    std::filesystem::path base_, programDir_, currentDir_, machineRoot_;
};

// The transcript lines in a readable form for failure messages.
std::string Describe(const std::vector<ShownLine>& shown);

}  // namespace qz::test
