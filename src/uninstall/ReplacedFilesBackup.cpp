#include "uninstall/ReplacedFilesBackup.h"

#include "platform/services/CodePage.h"
#include "platform/services/Exceptions.h"
#include "platform/services/FileSystem.h"
#include "platform/services/StringList.h"

namespace qz {

namespace {

bool IsNumber(const std::string& text) {
    return !text.empty() && text.size() <= 9 && text.find_first_not_of("0123456789") == std::string::npos;
}

}  // namespace

std::string BackupDir(const std::string& installDir) { return installDir + "\\UNINST\\BACKUP"; }

std::string BackupIndexPath(const std::string& installDir) { return BackupDir(installDir) + "\\INDEX.TXT"; }

std::vector<TBackupEntry> ReadBackupIndex(const std::string& installDir) {
    const std::string path = BackupIndexPath(installDir);
    std::vector<TBackupEntry> entries;
    if (!FileIsThere(path)) return entries;
    TStringList lines;
    try {
        lines.LoadFromFile(path);
    } catch (const Exception&) {
        return entries;
    }
    for (const std::string& line : lines.Lines()) {
        const size_t bar = line.find('|');
        if (bar == std::string::npos || !IsNumber(line.substr(0, bar)) || bar + 1 == line.size()) continue;
        entries.push_back({line.substr(0, bar), line.substr(bar + 1)});
    }
    return entries;
}

void WriteBackupIndex(const std::string& installDir, const std::vector<TBackupEntry>& entries) {
    TStringList lines;
    for (const TBackupEntry& entry : entries) lines.Add(entry.Copy + "|" + entry.Original);
    lines.SaveToFile(BackupIndexPath(installDir));
}

const TBackupEntry* FindBackup(const std::vector<TBackupEntry>& entries, const std::string& original) {
    for (const TBackupEntry& entry : entries)
        if (SameTextIgnoreCase(entry.Original, original)) return &entry;
    return nullptr;
}

}  // namespace qz
