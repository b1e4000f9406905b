// Files and directories of FileSystem.h on the host, below the machine root.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <vector>

#include "platform/services/FileSystem.h"
#include "platform/services/native/AnsiText.h"
#include "platform/services/native/DosDateTime.h"
#include "platform/services/native/FolderEntries.h"
#include "platform/services/native/PathMapping.h"

namespace qz {
namespace {

bool StatOf(const std::string& path, struct stat& info) {
    std::string hostPath;
    return native::StatHostPath(path, hostPath, info);
}

constexpr mode_t kWriteBits = S_IWUSR | S_IWGRP | S_IWOTH;

// The drive letter of a root such as "C:\" (upper case), or 0.
char DriveLetterOf(const std::string& root) {
    if (root.size() < 2 || root[1] != ':') return 0;
    const char letter = static_cast<char>(root[0] & ~0x20);
    return letter >= 'A' && letter <= 'Z' ? letter : 0;
}

// Makes path and the missing folders above it, one prefix of the path at a
// time from the top, as written.
void MakeEachLevel(const std::string& path) {
    const size_t last = path.find_last_of("\\/", path.find_last_not_of("\\/"));
    if (last != std::string::npos && last > 0 && path.substr(0, last).back() != ':') {
        EnsureDirectory(path.substr(0, last));
    }
    mkdir(native::HostPathOf(path).c_str(), 0777);
}

// Makes the folders names (ANSI), each in the one before, below the existing
// host folder. Each is made and entered through the handle of its parent, so
// that the cost of a level does not grow with the depth it lies at.
void MakeBelow(const std::string& host, const std::vector<std::string>& names) {
    int parent = open(host.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    for (size_t i = 0; i < names.size() && parent >= 0; ++i) {
        const std::string name = native::AnsiToUtf8(names[i]);
        if (mkdirat(parent, name.c_str(), 0777) != 0 && errno != EEXIST) break;
        if (i + 1 == names.size()) break;
        const int made = openat(parent, name.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        close(parent);
        parent = made;
    }
    if (parent >= 0) close(parent);
}

// The names path gives (ANSI), leaving out its drive; false when one of them
// is "." or "..".
bool PlainNamesOf(const std::string& path, size_t& count) {
    count = 0;
    size_t at = path.size() >= 2 && path[1] == ':' ? 2 : 0;
    while (at < path.size()) {
        const size_t end = std::min(path.find_first_of("\\/", at), path.size());
        const std::string name = path.substr(at, end - at);
        if (name == "." || name == "..") return false;
        if (!name.empty()) ++count;
        at = end + 1;
    }
    return true;
}

}  // namespace

bool FileIsThere(const std::string& path) {
    struct stat info {};
    return StatOf(path, info) && !S_ISDIR(info.st_mode);
}

bool DirectoryIsThere(const std::string& path) {
    struct stat info {};
    return StatOf(path, info) && S_ISDIR(info.st_mode);
}

// The last name is looked up as HostPathOf does and then not followed.
bool IsLinkAt(const std::string& path) {
    struct stat info {};
    return lstat(native::HostPathOf(path).c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

// Each level is looked at through the handle of the one above it, without
// following links, so that a deep path costs the same per level. A name
// missing as written is looked for without regard to case, as HostPathOf does.
std::string LinkOnTheWay(const std::string& top, const std::string& relative) {
    std::string host = native::HostPathOf(top);
    std::string windows = top.substr(0, top.find_last_not_of("\\/") + 1);
    int folder = open(host.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    std::string link;
    for (size_t at = 0; folder >= 0 && at < relative.size();) {
        const size_t end = std::min(relative.find_first_of("\\/", at), relative.size());
        const std::string name = relative.substr(at, end - at);
        at = end + 1;
        if (name.empty() || name == ".") continue;
        if (name == "..") break;
        windows += "\\" + name;
        std::string entry = native::AnsiToUtf8(name);
        struct stat info {};
        if (fstatat(folder, entry.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
            bool searched = false;
            const auto other = native::FindEntryIgnoringCase(host, name, searched);
            if (!other || fstatat(folder, other->c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) break;
            entry = *other;
        }
        if (S_ISLNK(info.st_mode)) {
            link = windows;
            break;
        }
        if (!S_ISDIR(info.st_mode)) break;
        const int next = openat(folder, entry.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        close(folder);
        folder = next;
        host += "/" + entry;
    }
    if (folder >= 0) close(folder);
    return link;
}

// The folders path names are made from the top down, each name as written,
// below the deepest one that exists. That one is found once, and each folder
// made is the parent of the next: a deep path costs one lookup and one mkdir
// per missing level, not a resolution of the whole path per level.
bool EnsureDirectory(const std::string& path) {
    if (path.empty()) return false;
    if (DirectoryIsThere(path)) return true;
    std::string host;
    std::vector<std::string> missing;
    native::SplitAtExisting(path, host, missing);
    size_t given = 0;
    if (!PlainNamesOf(path, given) || missing.size() > given) {
        // "." and "..", or a current directory that is gone: each prefix of
        // the path as written is made on its own.
        MakeEachLevel(path);
    } else {
        MakeBelow(host, missing);
    }
    return DirectoryIsThere(path);
}

uint32_t GetFileAttributesOf(const std::string& path) {
    struct stat info {};
    if (!StatOf(path, info)) return kInvalidFileAttributes;
    uint32_t attributes = S_ISDIR(info.st_mode) ? faDirectory : faArchive;
    if ((info.st_mode & kWriteBits) == 0) attributes |= faReadOnly;
    return attributes;
}

bool SetFileAttributesOf(const std::string& path, uint32_t attributes) {
    std::string hostPath;
    struct stat info {};
    if (!native::StatHostPath(path, hostPath, info)) return false;
    // Only the read-only bit has a host meaning: it takes away all write permissions.
    const mode_t mode = (attributes & faReadOnly) ? (info.st_mode & ~kWriteBits) : (info.st_mode | S_IWUSR);
    if ((mode & 07777) == (info.st_mode & 07777)) return true;  // nothing to change
    return chmod(hostPath.c_str(), mode & 07777) == 0;
}

int32_t FileDosDateTime(const std::string& path) {
    struct stat info {};
    if (!StatOf(path, info) || S_ISDIR(info.st_mode)) return -1;
    return native::DosDateTimeOf(info.st_mtime);
}

std::string CurrentDirectory() { return native::CurrentWindowsDirectory(); }

std::string CurrentDirOf(int drive) {
    const std::string current = CurrentDirectory();
    if (drive <= 0 || drive > 26) return current;
    const char letter = static_cast<char>('A' + drive - 1);
    if (DriveLetterOf(current) == letter) return current;
    return std::string{letter, ':', '\\'};
}

DriveType DriveTypeOf(const std::string& root) {
    const char letter = DriveLetterOf(root);
    if (letter == 0) return DriveType::NoRootDir;
    struct stat info {};
    const bool present = stat(native::DriveFolder(letter).c_str(), &info) == 0 && S_ISDIR(info.st_mode);
    return present ? DriveType::Fixed : DriveType::NoRootDir;
}

std::string VolumeLabelOf(const std::string& root) {
    // Wine keeps a drive's label in the file .windows-label at the drive's root.
    const char letter = DriveLetterOf(root);
    if (letter == 0) return {};
    std::ifstream file(native::DriveFolder(letter) + "/.windows-label");
    std::string label;
    std::getline(file, label);
    while (!label.empty() && (label.back() == '\r' || label.back() == '\n')) label.pop_back();
    return label.substr(0, 13);
}

}  // namespace qz
