// The command-line switches of the setup program: the unattended modes, the
// destination, the interface language, the setup log, whether the finishing
// program runs, and the help. Read before anything is shown.
#pragma once
#include <optional>
#include <string>
#include <vector>

namespace qz {

struct TSetupSwitches {
    bool silent = false;            // no main or language window; the progress window shows
    bool verySilent = false;        // no window at all
    bool suppressMsgBoxes = false;  // every dialog takes its fixed unattended answer
    bool noRun = false;             // the finishing program is not started
    bool help = false;              // the switches and exit codes are shown, nothing else
    std::optional<std::string> dir; // the destination as given (%PROGRAMFILESDIR% not expanded)
    std::string lang;               // "en", "ru" or empty
    std::string log;                // the setup log file, or empty
    std::string error;              // why the command line is bad; empty when it is good

    // Install is pressed at once, with no main window.
    bool Unattended() const { return silent || verySilent; }
    // Dialogs are not shown but answered: very silent shows none at all;
    // /SUPPRESSMSGBOXES counts only in an unattended mode.
    bool DialogsSuppressed() const { return verySilent || (silent && suppressMsgBoxes); }
};

// Reads the switches from the arguments after the program's name. A switch
// begins with "/" or "-", its name in any letter case; a value follows "=",
// in double quotes or not. An argument beginning with "-l" that is no switch
// is the start-up language argument and is left to it. Anything else, an
// unknown switch or a switch without its value, makes the command line bad.
TSetupSwitches ParseSetupSwitches(const std::vector<std::string>& arguments);

// The message listing the switches and the exit codes (for /? and a bad switch).
std::string SetupUsageText();

}  // namespace qz
