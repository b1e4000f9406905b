// The uninstaller's command line: the uninstall log's full path (the
// shortcuts give it in double quotes), and the switches /S (silent: no
// question, no message) and /LOG="file" (a UTF-8 record of what it did).
// Switches begin with "/" or "-", in any letter case.
#pragma once
#include <string>
#include <vector>

namespace qz {

struct TCleanrunOptions {
    std::string LogPath;
    bool Silent = false;
    std::string ActivityLog;  // empty: none
    std::string Error;        // what is wrong with the command line; empty when nothing
};

TCleanrunOptions ParseCleanrunArguments(const std::vector<std::string>& arguments);

}  // namespace qz
