// Copying, moving, deleting and listing files natively, with the outcomes the
// Windows calls have (a read-only file is neither replaced nor deleted; a move
// never replaces an existing target).
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <memory>

#include "platform/services/FileSystem.h"
#include "platform/services/native/AnsiText.h"
#include "platform/services/native/DosDateTime.h"
#include "platform/services/native/PathMapping.h"

namespace qz {
namespace {

bool IsReadOnly(const struct stat& info) { return (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0; }

bool CopyBytes(int from, int to) {
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t got = read(from, buffer, sizeof buffer);
        if (got == 0) return true;
        if (got < 0) return false;
        for (ssize_t done = 0; done < got;) {
            const ssize_t put = write(to, buffer + done, static_cast<size_t>(got - done));
            if (put <= 0) return false;
            done += put;
        }
    }
}

// Copies the host file from to the host file to, with its times and mode.
bool CopyHostFile(const std::string& from, const std::string& to) {
    const int source = open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (source < 0) return false;
    struct stat info {};
    bool ok = fstat(source, &info) == 0 && S_ISREG(info.st_mode);
    const int target = ok ? open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666) : -1;
    ok = target >= 0 && CopyBytes(source, target);
    if (ok) {
        const timespec times[2] = {info.st_atim, info.st_mtim};
        futimens(target, times);
        fchmod(target, info.st_mode & 07777);
    }
    if (target >= 0) close(target);
    close(source);
    return ok;
}

DirectoryEntry EntryOf(const std::string& name, const struct stat& info) {
    uint32_t attributes = S_ISDIR(info.st_mode) ? faDirectory : faArchive;
    if (IsReadOnly(info)) attributes |= faReadOnly;
    const int64_t size = S_ISDIR(info.st_mode) ? 0 : static_cast<int64_t>(info.st_size);
    return {name, attributes, size, native::DosDateTimeOf(info.st_mtime)};
}

}  // namespace

int64_t FileSizeOf(const std::string& path) {
    struct stat info {};
    if (stat(native::HostPathOf(path).c_str(), &info) != 0 || S_ISDIR(info.st_mode)) return -1;
    return static_cast<int64_t>(info.st_size);
}

bool CopyFileTo(const std::string& from, const std::string& to) {
    const std::string target = native::HostPathOf(to);
    struct stat info {};
    if (stat(target.c_str(), &info) == 0 && (IsReadOnly(info) || S_ISDIR(info.st_mode))) return false;
    return CopyHostFile(native::HostPathOf(from), target);
}

bool MoveFileTo(const std::string& from, const std::string& to) {
    const std::string source = native::HostPathOf(from);
    const std::string target = native::HostPathOf(to);
    struct stat info {};
    if (lstat(source.c_str(), &info) != 0 || lstat(target.c_str(), &info) == 0) return false;
    if (rename(source.c_str(), target.c_str()) == 0) return true;
    // Another file system: a file is copied and then deleted.
    if (errno != EXDEV || S_ISDIR(info.st_mode) || !CopyHostFile(source, target)) return false;
    if (unlink(source.c_str()) != 0) {
        unlink(target.c_str());
        return false;
    }
    return true;
}

bool RenameOnSameVolume(const std::string& from, const std::string& to) {
    const std::string source = native::HostPathOf(from);
    const std::string target = native::HostPathOf(to);
    struct stat info {};
    if (lstat(source.c_str(), &info) != 0 || lstat(target.c_str(), &info) == 0) return false;
    return rename(source.c_str(), target.c_str()) == 0;
}

bool DeleteFileAt(const std::string& path) {
    const std::string host = native::HostPathOf(path);
    struct stat info {};
    if (lstat(host.c_str(), &info) != 0 || S_ISDIR(info.st_mode) || IsReadOnly(info)) return false;
    return unlink(host.c_str()) == 0;
}

bool CreateSingleDirectory(const std::string& path) {
    return mkdir(native::HostPathOf(path).c_str(), 0777) == 0;
}

bool RemoveEmptyDirectory(const std::string& path) { return rmdir(native::HostPathOf(path).c_str()) == 0; }

std::vector<DirectoryEntry> ListDirectory(const std::string& directory) {
    std::vector<DirectoryEntry> entries;
    const std::string host = native::HostPathOf(directory);
    std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(host.c_str()), closedir);
    if (!dir) return entries;
    while (const dirent* entry = readdir(dir.get())) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        struct stat info {};
        if (stat((host + "/" + name).c_str(), &info) != 0) continue;  // a dangling link
        entries.push_back(EntryOf(native::Utf8ToAnsi(name), info));
    }
    return entries;
}

}  // namespace qz
