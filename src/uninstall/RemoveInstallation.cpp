#include "uninstall/RemoveInstallation.h"

#include <algorithm>
#include <set>

#include "platform/services/AsciiText.h"
#include "platform/services/FileSystem.h"
#include "uninstall/RegistrationRecord.h"
#include "uninstall/RemoveRegistration.h"
#include "uninstall/ReplacedFilesBackup.h"

namespace qz {

namespace {

void ClearReadOnlyOf(const std::string& path) {
    const uint32_t attributes = GetFileAttributesOf(path);
    if (attributes != kInvalidFileAttributes && (attributes & faReadOnly) != 0)
        SetFileAttributesOf(path, attributes & ~static_cast<uint32_t>(faReadOnly));
}

// The removal's state: what is left, and the folders to try upwards.
class TRemoval {
public:
    TRemoval(const TRemovalScope& scope, const TNote& note) : scope_(scope), note_(note) {}

    void RemoveEntry(const std::string& entry) {
        const std::string refusal = RefusalOf(scope_, entry);
        if (!refusal.empty()) return Leave(entry, "refused: " + refusal);
        if (!FileIsThere(entry)) {
            note_("already gone: " + entry);
            return Removed(entry);
        }
        ClearReadOnlyOf(entry);
        if (!DeleteFileAt(entry)) return Leave(entry, "could not be deleted (in use or access denied)");
        note_("removed: " + entry);
        Removed(entry);
    }

    void RestoreBackups() {
        const std::string installDir = scope_.InstallDir;
        const std::vector<TBackupEntry> entries = ReadBackupIndex(installDir);
        std::vector<TBackupEntry> left;
        for (const TBackupEntry& entry : entries)
            if (!Restore(entry)) left.push_back(entry);
        const std::string dir = BackupDir(installDir);
        if (left.empty()) {
            DeleteFileAt(BackupIndexPath(installDir));
            if (RemoveEmptyDirectory(dir)) note_("removed the backup folder " + dir);
        } else if (left.size() != entries.size()) {
            try {
                WriteBackupIndex(installDir, left);
            } catch (const Exception& error) {
                note_("the backup index could not be rewritten: " + error.Message());
            }
        }
    }

    // The deepest folders first, so that a chain goes from the bottom up.
    void RemoveEmptyFolders() {
        std::vector<std::string> folders(folders_.begin(), folders_.end());
        std::sort(folders.begin(), folders.end(),
                  [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
        for (std::string folder : folders) {
            const std::string tree = TreeOf(scope_, folder + "\\x");
            while (IsBelow(folder, tree) && !IsLinkAt(folder) && RemoveEmptyDirectory(folder)) {
                note_("removed the empty folder " + folder);
                folder = ParentOf(folder);
            }
        }
    }

    void RemoveLog(const std::string& logPath) {
        ClearReadOnlyOf(logPath);
        if (FileIsThere(logPath) && !DeleteFileAt(logPath)) return Leave(logPath, "the log could not be deleted");
        note_("removed the log " + logPath);
        const std::string uninstallDir = ParentOf(logPath);
        if (RemoveEmptyDirectory(uninstallDir)) note_("removed the empty folder " + uninstallDir);
    }

    TRemovalResult result;

private:
    void Removed(const std::string& entry) {
        ++result.Removed;
        folders_.insert(ParentOf(entry));
    }

    void Leave(const std::string& entry, const std::string& why) {
        note_("not removed: " + entry + ": " + why);
        result.NotRemoved.push_back(entry);
    }

    // Only into the destination tree, to a free place, from a plain numbered copy.
    bool Restore(const TBackupEntry& entry) {
        const std::string copy = BackupDir(scope_.InstallDir) + "\\" + entry.Copy;
        const std::string refusal = RefusalOf(scope_, entry.Original);
        if (!refusal.empty() || TreeOf(scope_, entry.Original) != scope_.InstallDir) {
            note_("backup not restored: " + entry.Original + ": " + (refusal.empty() ? "outside the destination" : refusal));
            return false;
        }
        if (!FileIsThere(copy) || FileIsThere(entry.Original)) {
            note_("backup not restored: " + entry.Original + ": " +
                  (FileIsThere(copy) ? "a file is in its place" : "the copy is missing"));
            return false;
        }
        EnsureDirectory(ParentOf(entry.Original));
        if (!MoveFileTo(copy, entry.Original)) {
            note_("backup not restored: " + entry.Original + ": the copy could not be moved back");
            return false;
        }
        note_("restored the earlier version of " + entry.Original);
        ++result.Restored;
        return true;
    }

    const TRemovalScope& scope_;
    const TNote& note_;
    std::set<std::string> folders_;
};

}  // namespace

TRemovalResult RemoveInstallation(const std::string& logPath, const TUninstallLog& log,
                                  const TRemovalScope& scope, const TNote& note) {
    TRemoval removal(scope, note);
    for (const std::string& entry : log.Entries) removal.RemoveEntry(entry);
    removal.RestoreBackups();
    removal.RemoveEmptyFolders();
    if (!RemoveRegistration(scope.InstallDir, note)) removal.result.NotRemoved.push_back(RegistrationRecordPath(scope.InstallDir));
    removal.RemoveLog(logPath);
    return removal.result;
}

}  // namespace qz
