#include "platform/services/native/FolderEntries.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "platform/services/native/AnsiText.h"
#include "platform/services/native/MachineLocale.h"

namespace qz::native {
namespace {

// The key of a UTF-8 entry name; nothing when the name does not round-trip
// through the code page, so that no ANSI name can stand for it (and every
// byte of a key is one the code page defines).
std::optional<std::string> EntryKey(const AnsiCodePage& page, const std::string& entry) {
    const std::string ansi = Utf8ToAnsi(entry);
    if (AnsiToUtf8(ansi) != entry) return std::nullopt;
    return AnsiUpperText(page, ansi);
}

bool IsDotEntry(const char* name) {
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

// The entries of one folder by key, as listed once (under the ANSI code page
// page) and changed since by the events of the folder's watch.
struct Folder {
    dev_t device = 0;
    ino_t inode = 0;
    const AnsiCodePage* page = nullptr;
    uint64_t lastUse = 0;
    std::string path;
    std::unordered_multimap<std::string, std::string> entries;

    // A name already there stays one entry: the listing may have seen a name
    // whose creation event comes after it, and a rename over a name reports
    // it as moved in.
    void Add(const std::string& name) {
        auto key = EntryKey(*page, name);
        if (key && Find(*key, name) == entries.end()) entries.emplace(std::move(*key), name);
    }
    void Remove(const std::string& name) {
        const auto key = EntryKey(*page, name);
        if (!key) return;
        if (const auto it = Find(*key, name); it != entries.end()) entries.erase(it);
    }

private:
    std::unordered_multimap<std::string, std::string>::iterator Find(const std::string& key, const std::string& name) {
        auto [first, last] = entries.equal_range(key);
        for (auto it = first; it != last; ++it) {
            if (it->second == name) return it;
        }
        return entries.end();
    }
};

// Lists folder into entries; false when it cannot be read.
bool ListFolder(const std::string& path, Folder& folder) {
    std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(path.c_str()), closedir);
    if (!dir) return false;
    while (const dirent* entry = readdir(dir.get())) {
        if (!IsDotEntry(entry->d_name)) folder.Add(entry->d_name);
    }
    return true;
}

std::optional<std::string> FindIn(const Folder& folder, const std::string& ansiName) {
    const auto it = folder.entries.find(AnsiUpperText(*folder.page, ansiName));
    if (it == folder.entries.end()) return std::nullopt;
    return it->second;
}

// Folders searched lately, each watched for entries made, removed or renamed
// by anyone; a folder whose watch reports itself gone, moved or overflowed is
// forgotten and listed afresh when next searched.
class FolderCache {
public:
    std::optional<std::string> Find(const std::string& path, const std::string& ansiName, bool& searched) {
        const std::lock_guard<std::mutex> lock(mutex_);
        searched = false;
        const AnsiCodePage& page = *ActiveCodePages().ansi;
        struct stat info {};
        if (stat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return std::nullopt;
        ApplyEvents();
        Folder* folder = Current(path, info, page);
        if (folder == nullptr) return FindUncached(path, info, page, ansiName, searched);
        searched = true;
        folder->lastUse = ++clock_;
        return FindIn(*folder, ansiName);
    }

private:
    static constexpr size_t MaxFolders = 64;
    static constexpr uint32_t EntryEvents = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO;
    static constexpr uint32_t GoneEvents = IN_DELETE_SELF | IN_MOVE_SELF | IN_UNMOUNT | IN_IGNORED;

    Folder* Current(const std::string& path, const struct stat& info, const AnsiCodePage& page) {
        const auto watch = watchOfPath_.find(path);
        if (watch == watchOfPath_.end()) return nullptr;
        const auto it = folders_.find(watch->second);
        if (it == folders_.end()) return nullptr;
        Folder& folder = it->second;
        if (folder.device != info.st_dev || folder.inode != info.st_ino || folder.page != &page) return nullptr;
        return &folder;
    }

    // Watches and lists the folder, keeping it when the watch could be made.
    std::optional<std::string> FindUncached(const std::string& path, const struct stat& info,
                                            const AnsiCodePage& page, const std::string& ansiName,
                                            bool& searched) {
        Folder folder;
        folder.device = info.st_dev;
        folder.inode = info.st_ino;
        folder.page = &page;
        folder.path = path;
        if (const auto stale = watchOfPath_.find(path); stale != watchOfPath_.end()) Unwatch(stale->second);
        // The watch comes before the listing, so that no change after the listing goes unseen.
        const int watch = Watch(path);
        if (!ListFolder(path, folder)) {
            if (watch >= 0) Unwatch(watch);
            return std::nullopt;
        }
        searched = true;
        std::optional<std::string> found = FindIn(folder, ansiName);
        if (watch >= 0) Keep(watch, std::move(folder));
        return found;
    }

    int Watch(const std::string& path) {
        if (events_ < 0) events_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (events_ < 0) return -1;
        if (folders_.size() >= MaxFolders) ForgetLeastRecentlyUsed();
        const int watch = inotify_add_watch(events_, path.c_str(), EntryEvents | GoneEvents | IN_ONLYDIR);
        // The same folder reached by another path shares its watch: list it afresh.
        if (watch >= 0) Forget(watch);
        return watch;
    }

    void Keep(int watch, Folder folder) {
        folder.lastUse = ++clock_;
        watchOfPath_[folder.path] = watch;
        folders_.emplace(watch, std::move(folder));
    }

    void Forget(int watch) {
        const auto it = folders_.find(watch);
        if (it == folders_.end()) return;
        const auto path = watchOfPath_.find(it->second.path);
        if (path != watchOfPath_.end() && path->second == watch) watchOfPath_.erase(path);
        folders_.erase(it);
    }

    void ForgetLeastRecentlyUsed() {
        auto oldest = folders_.begin();
        for (auto it = folders_.begin(); it != folders_.end(); ++it) {
            if (it->second.lastUse < oldest->second.lastUse) oldest = it;
        }
        Unwatch(oldest->first);
    }

    void Unwatch(int watch) {
        Forget(watch);
        inotify_rm_watch(events_, watch);
    }

    void ForgetAll() {
        for (const auto& [watch, folder] : folders_) inotify_rm_watch(events_, watch);
        folders_.clear();
        watchOfPath_.clear();
    }

    // Brings the remembered folders up to date with the events queued so far.
    void ApplyEvents() {
        if (events_ < 0) return;
        alignas(inotify_event) char buffer[16384];
        // A read gives every queued event that fits, so one that leaves room
        // for the largest event has emptied the queue.
        constexpr ssize_t Drained = sizeof buffer - (sizeof(inotify_event) + NAME_MAX + 1);
        for (ssize_t size = sizeof buffer; size > Drained;) {
            size = read(events_, buffer, sizeof buffer);
            if (size <= 0) return;
            for (ssize_t at = 0; at < size;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                Apply(*event);
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
    }

    void Apply(const inotify_event& event) {
        if (event.mask & IN_Q_OVERFLOW) return ForgetAll();
        const auto it = folders_.find(event.wd);
        if (it == folders_.end()) return;
        if (event.mask & GoneEvents) return Forget(event.wd);
        if (event.len == 0) return;
        const std::string name = event.name;
        if (event.mask & (IN_CREATE | IN_MOVED_TO)) it->second.Add(name);
        if (event.mask & (IN_DELETE | IN_MOVED_FROM)) it->second.Remove(name);
    }

    std::mutex mutex_;
    int events_ = -1;
    uint64_t clock_ = 0;
    std::unordered_map<int, Folder> folders_;
    std::unordered_map<std::string, int> watchOfPath_;
};

}  // namespace

std::optional<std::string> FindEntryIgnoringCase(const std::string& folder, const std::string& ansiName,
                                                 bool& searched) {
    static FolderCache cache;
    return cache.Find(folder, ansiName, searched);
}

}  // namespace qz::native
