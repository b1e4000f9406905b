#include "uninstall/CleanrunOptions.h"

#include "platform/services/AsciiText.h"

namespace qz {

namespace {

// A value with its surrounding double quotes (when the caller's splitting left them) removed.
std::string Unquoted(std::string text) {
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"') return text.substr(1, text.size() - 2);
    if (!text.empty() && text.front() == '"') text.erase(0, 1);
    return text;
}

bool IsSwitch(const std::string& argument) {
    return argument.size() >= 2 && (argument[0] == '/' || argument[0] == '-') && argument[1] != '/';
}

}  // namespace

TCleanrunOptions ParseCleanrunArguments(const std::vector<std::string>& arguments) {
    TCleanrunOptions options;
    for (const std::string& argument : arguments) {
        const std::string upper = UpperAscii(argument);
        if (IsSwitch(argument) && upper.substr(1) == "S") {
            options.Silent = true;
        } else if (IsSwitch(argument) && upper.substr(1, 4) == "LOG=") {
            options.ActivityLog = Unquoted(argument.substr(5));
            if (options.ActivityLog.empty()) options.Error = "/LOG= needs a file name.";
        } else if (IsSwitch(argument)) {
            options.Error = "Unknown switch " + argument + ".";
        } else if (options.LogPath.empty()) {
            options.LogPath = TrimSpaceAndControls(Unquoted(argument));
        } else {
            options.Error = "More than one uninstall log given: " + argument + ".";
        }
    }
    if (options.LogPath.empty() && options.Error.empty()) options.Error = "No uninstall log given.";
    return options;
}

}  // namespace qz
