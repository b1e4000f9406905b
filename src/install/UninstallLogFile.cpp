#include "install/UninstallLog.h"

#include "install/FileRoutines.h"
#include "platform/services/FileSystem.h"
#include "platform/services/StringList.h"
#include "setup/SetupDefinition.h"

namespace qz {

void WriteUninstallLog(const SetupDefinition& definition, const std::vector<std::string>& uninstallList) {
    const std::string path = UninstallLogPath(definition);
    TStringList log;
    if (FileIsThere(path)) {
        ClearReadOnly(path);
        log.LoadFromFile(path);
        const std::vector<std::string> merged = MergeLogLines(log.Lines(), uninstallList);
        log.Clear();
        for (const std::string& line : merged) log.Add(line);
    } else {
        for (const std::string& line : uninstallList) log.Add(line);
    }
    log.SaveToFile(path);
}

}  // namespace qz
