// The earlier versions of destination files that an installation replaced,
// kept in UNINST\BACKUP so that uninstalling gives them back. The folder holds
// one file per earlier version, named by a number, and the index INDEX.TXT:
// one line "number|original full path" per file, in the system's code page.
// The uninstall log is left as it is; an uninstaller that does not know the
// folder simply leaves it.
#pragma once
#include <string>
#include <vector>

namespace qz {

struct TBackupEntry {
    std::string Copy;      // the file's name in the backup folder: a decimal number
    std::string Original;  // where it came from and goes back to
};

// InstallDir + "\UNINST\BACKUP" and its index file.
std::string BackupDir(const std::string& installDir);
std::string BackupIndexPath(const std::string& installDir);

// The index's entries; none when it is absent or unreadable. Lines that are
// not "number|path" are left out.
std::vector<TBackupEntry> ReadBackupIndex(const std::string& installDir);
// Writes the index; raises qz::Exception naming the file and reason on failure.
void WriteBackupIndex(const std::string& installDir, const std::vector<TBackupEntry>& entries);

// The entry for original (letter case ignored), or nullptr.
const TBackupEntry* FindBackup(const std::vector<TBackupEntry>& entries, const std::string& original);

}  // namespace qz
