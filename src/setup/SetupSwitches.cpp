#include "setup/SetupSwitches.h"

#include "platform/services/AsciiText.h"

namespace qz {
namespace {

enum class SwitchKind { Flag, Value };

struct SwitchRule {
    const char* name;  // upper case
    SwitchKind kind;
};

constexpr SwitchRule kSwitches[] = {
    {"SILENT", SwitchKind::Flag}, {"VERYSILENT", SwitchKind::Flag}, {"SUPPRESSMSGBOXES", SwitchKind::Flag},
    {"NORUN", SwitchKind::Flag},  {"?", SwitchKind::Flag},          {"HELP", SwitchKind::Flag},
    {"DIR", SwitchKind::Value},   {"LANG", SwitchKind::Value},      {"LOG", SwitchKind::Value},
};

const SwitchRule* FindSwitch(const std::string& upperName) {
    for (const SwitchRule& rule : kSwitches)
        if (upperName == rule.name) return &rule;
    return nullptr;
}

// One pair of double quotes around a value is taken off (a value passed on
// through a shell keeps them).
std::string Unquoted(std::string value) {
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') return value.substr(1, value.size() - 2);
    return value;
}

// The language argument of the start-up rule ("-lru"): not a switch here.
bool IsLanguageArgument(const std::string& argument) {
    return argument.size() >= 2 && argument[0] == '-' && (argument[1] == 'l' || argument[1] == 'L');
}

void Apply(TSetupSwitches& switches, const std::string& name, const std::string& value) {
    if (name == "SILENT") switches.silent = true;
    else if (name == "VERYSILENT") switches.verySilent = true;
    else if (name == "SUPPRESSMSGBOXES") switches.suppressMsgBoxes = true;
    else if (name == "NORUN") switches.noRun = true;
    else if (name == "?" || name == "HELP") switches.help = true;
    else if (name == "DIR") switches.dir = value;
    else if (name == "LOG") switches.log = value;
    else if (name == "LANG") switches.lang = LowerAscii(value);
}

// The error of one argument, empty when it is a good switch (then applied).
std::string ReadArgument(TSetupSwitches& switches, const std::string& argument) {
    if (argument.empty() || (argument[0] != '/' && argument[0] != '-'))
        return "The argument \"" + argument + "\" is not a switch.";
    const size_t equals = argument.find('=');
    const std::string name = UpperAscii(argument.substr(1, equals == std::string::npos ? std::string::npos : equals - 1));
    const SwitchRule* rule = FindSwitch(name);
    if (rule == nullptr) {
        if (IsLanguageArgument(argument)) return {};
        return "The switch \"" + argument + "\" is unknown.";
    }
    const bool hasValue = equals != std::string::npos;
    const std::string value = hasValue ? Unquoted(argument.substr(equals + 1)) : std::string();
    if (rule->kind == SwitchKind::Flag && hasValue) return "The switch \"" + argument + "\" takes no value.";
    if (rule->kind == SwitchKind::Value && value.empty())
        return "The switch \"" + argument + "\" needs a value after \"=\".";
    if (name == "LANG" && LowerAscii(value) != "en" && LowerAscii(value) != "ru")
        return "The switch \"" + argument + "\" takes the language en or ru.";
    Apply(switches, name, value);
    return {};
}

}  // namespace

TSetupSwitches ParseSetupSwitches(const std::vector<std::string>& arguments) {
    TSetupSwitches switches;
    for (const std::string& argument : arguments) {
        std::string error = ReadArgument(switches, argument);
        if (!error.empty() && switches.error.empty()) switches.error = std::move(error);
    }
    return switches;
}

std::string SetupUsageText() {
    return "Switches of the setup program (letter case does not matter; \"-\" may stand for \"/\"):\r\n"
           "/SILENT - no main window; the installation starts at once and shows its progress\r\n"
           "/VERYSILENT - no window at all; questions get their unattended answers\r\n"
           "/SUPPRESSMSGBOXES - every message gets its unattended answer\r\n"
           "/DIR=\"path\" - the destination directory (%PROGRAMFILESDIR% may be used)\r\n"
           "/LANG=en|ru - the interface language on a Russian system, without asking\r\n"
           "/LOG=\"file\" - writes a setup log (UTF-8)\r\n"
           "/NORUN - the finishing program is not started\r\n"
           "/? or /HELP - this message\r\n"
           "-l<language> - the start-up language (en or ru)\r\n"
           "\r\n"
           "Exit codes:\r\n"
           "0 - installed with no problem\r\n"
           "1 - could not start (data archive missing, bad switch)\r\n"
           "2 - cancelled by the user before the installation\r\n"
           "3 - the destination directory was refused\r\n"
           "4 - the installation failed and was rolled back\r\n"
           "5 - installed with problems (files, shortcuts or the program group)\r\n"
           "6 - an interrupted earlier installation was recovered";
}

}  // namespace qz
