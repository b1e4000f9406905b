#include "install/UninstallLog.h"

#include <algorithm>

#include "platform/services/CodePage.h"
#include "setup/SetupDefinition.h"

namespace qz {

std::string UninstallHeader(const SetupDefinition& definition) {
    std::string header;
    for (int i = 0; i < 4; ++i) header += definition.UninstallTexts[i] + "|";
    return header;
}

std::string UninstallLogPath(const SetupDefinition& definition) {
    return definition.InstallDir + "\\UNINST\\" + definition.LogName;
}

std::vector<std::string> MergeLogLines(std::vector<std::string> existing,
                                       const std::vector<std::string>& uninstallList) {
    if (uninstallList.empty()) return existing;
    if (!existing.empty()) existing.front() = uninstallList.front();
    for (size_t i = 1; i < uninstallList.size(); ++i) {
        const std::string& line = uninstallList[i];
        const bool present = std::any_of(existing.begin(), existing.end(), [&](const std::string& old) {
            return SameTextIgnoreCase(old, line);
        });
        if (!present) existing.push_back(line);
    }
    return existing;
}

}  // namespace qz
