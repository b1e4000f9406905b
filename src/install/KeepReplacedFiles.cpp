#include "install/KeepReplacedFiles.h"

#include <algorithm>

#include "install/ChangeJournal.h"
#include "install/RunState.h"
#include "install/UninstallLog.h"
#include "platform/services/CodePage.h"
#include "platform/services/FileSystem.h"
#include "platform/services/StringList.h"
#include "setup/SetupDefinition.h"
#include "uninstall/RemovalScope.h"
#include "uninstall/ReplacedFilesBackup.h"

namespace qz {

namespace {

bool Listed(const std::vector<std::string>& lines, const std::string& path) {
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) { return SameTextIgnoreCase(line, path); });
}

int NextCopyNumber(const std::vector<TBackupEntry>& entries) {
    int next = 1;
    for (const TBackupEntry& entry : entries) next = std::max(next, std::stoi(entry.Copy) + 1);
    return next;
}

}  // namespace

std::vector<std::string> EarlierLoggedFiles(const SetupDefinition& definition) {
    const std::string path = UninstallLogPath(definition);
    if (!FileIsThere(path)) return {};
    TStringList log;
    try {
        log.LoadFromFile(path);
    } catch (const Exception&) {
        return {};
    }
    return log.Lines();
}

void KeepReplacedFiles(TChangeJournal& changes, const SetupDefinition& definition, const std::vector<TReplacedFile>& replaced,
                       const std::vector<std::string>& earlierLogged) {
    const std::string& installDir = definition.InstallDir;
    std::vector<TBackupEntry> entries = ReadBackupIndex(installDir);
    const size_t before = entries.size();
    int next = NextCopyNumber(entries);
    for (const TReplacedFile& file : replaced) {
        if (!IsBelow(file.Original, installDir) || Listed(earlierLogged, file.Original) ||
            FindBackup(entries, file.Original) != nullptr)
            continue;
        changes.CreateDirectories(BackupDir(installDir));
        const std::string copy = std::to_string(next);
        if (!changes.MoveAsideCopy(file.Aside, BackupDir(installDir) + "\\" + copy)) continue;
        entries.push_back({copy, file.Original});
        ++next;
    }
    if (entries.size() == before) return;
    try {
        if (changes.MakeRoomFor(BackupIndexPath(installDir))) WriteBackupIndex(installDir, entries);
    } catch (const EChangeJournal&) {
        throw;
    } catch (const Exception&) {
        // The copies stay; without their index the uninstaller leaves them.
    }
}

}  // namespace qz
