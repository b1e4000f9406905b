// Files and directories of FileSystem.h on the host, below the machine root.
#include <sys/stat.h>

#include <cerrno>
#include <fstream>

#include "platform/services/FileSystem.h"
#include "platform/services/native/DosDateTime.h"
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

}  // namespace

bool FileIsThere(const std::string& path) {
    struct stat info {};
    return StatOf(path, info) && !S_ISDIR(info.st_mode);
}

bool DirectoryIsThere(const std::string& path) {
    struct stat info {};
    return StatOf(path, info) && S_ISDIR(info.st_mode);
}

bool EnsureDirectory(const std::string& path) {
    if (path.empty()) return false;
    if (DirectoryIsThere(path)) return true;
    const size_t last = path.find_last_of("\\/", path.find_last_not_of("\\/"));
    if (last != std::string::npos && last > 0 && path.substr(0, last).back() != ':') {
        EnsureDirectory(path.substr(0, last));
    }
    mkdir(native::HostPathOf(path).c_str(), 0777);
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
