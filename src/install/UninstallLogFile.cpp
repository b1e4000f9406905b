#include "install/UninstallLog.h"

#include "install/ChangeJournal.h"
#include "platform/services/Exceptions.h"
#include "platform/services/FileSystem.h"
#include "platform/services/StringList.h"
#include "setup/SetupDefinition.h"

namespace qz {

void WriteUninstallLog(TChangeJournal& changes, const SetupDefinition& definition, const std::vector<std::string>& uninstallList) {
    const std::string path = UninstallLogPath(definition);
    TStringList log;
    if (FileIsThere(path)) {
        log.LoadFromFile(path);
        const std::vector<std::string> merged = MergeLogLines(log.Lines(), uninstallList);
        log.Clear();
        for (const std::string& line : merged) log.Add(line);
    } else {
        for (const std::string& line : uninstallList) log.Add(line);
    }
    if (!changes.MakeRoomFor(path)) throw Exception("The uninstall log " + path + " could not be set aside.");
    log.SaveToFile(path);
}

}  // namespace qz
