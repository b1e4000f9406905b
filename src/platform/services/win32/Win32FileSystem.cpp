// Files and directories of FileSystem.h over the Win32 ANSI calls.
#include <windows.h>

#include <algorithm>

#include "platform/services/FileSystem.h"

namespace qz {

bool FileIsThere(const std::string& path) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool DirectoryIsThere(const std::string& path) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool IsLinkAt(const std::string& path) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

std::string LinkOnTheWay(const std::string& top, const std::string& relative) {
    std::string path = top.substr(0, top.find_last_not_of("\\/") + 1);
    for (size_t at = 0; at < relative.size();) {
        const size_t end = std::min(relative.find_first_of("\\/", at), relative.size());
        const std::string name = relative.substr(at, end - at);
        at = end + 1;
        if (name.empty() || name == ".") continue;
        if (name == "..") break;
        path += "\\" + name;
        const DWORD attributes = GetFileAttributesA(path.c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES) break;
        if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) return path;
        if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) break;
    }
    return {};
}

bool EnsureDirectory(const std::string& path) {
    if (path.empty()) return false;
    if (DirectoryIsThere(path)) return true;
    const size_t last = path.find_last_of("\\/", path.find_last_not_of("\\/"));
    if (last != std::string::npos && last > 0 && path.substr(0, last).back() != ':') {
        EnsureDirectory(path.substr(0, last));
    }
    CreateDirectoryA(path.c_str(), nullptr);
    return DirectoryIsThere(path);
}

uint32_t GetFileAttributesOf(const std::string& path) { return GetFileAttributesA(path.c_str()); }

bool SetFileAttributesOf(const std::string& path, uint32_t attributes) {
    return SetFileAttributesA(path.c_str(), attributes) != 0;
}

int32_t FileDosDateTime(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    FILETIME local{};
    WORD date = 0, time = 0;
    if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data) ||
        (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ||
        !FileTimeToLocalFileTime(&data.ftLastWriteTime, &local) || !FileTimeToDosDateTime(&local, &date, &time)) {
        return -1;
    }
    return static_cast<int32_t>((static_cast<uint32_t>(date) << 16) | time);
}

std::string CurrentDirectory() {
    char buffer[MAX_PATH + 1] = {};
    const DWORD length = GetCurrentDirectoryA(sizeof buffer, buffer);
    return length > 0 && length < sizeof buffer ? std::string(buffer, length) : std::string();
}

std::string CurrentDirOf(int drive) {
    if (drive <= 0 || drive > 26) return CurrentDirectory();
    // The full path of "X:" is the current directory of drive X.
    const char relative[3] = {static_cast<char>('A' + drive - 1), ':', '\0'};
    char buffer[MAX_PATH + 1] = {};
    const DWORD length = GetFullPathNameA(relative, sizeof buffer, buffer, nullptr);
    return length > 0 && length < sizeof buffer ? std::string(buffer, length) : std::string(relative) + "\\";
}

DriveType DriveTypeOf(const std::string& root) {
    switch (GetDriveTypeA(root.c_str())) {
        case DRIVE_NO_ROOT_DIR: return DriveType::NoRootDir;
        case DRIVE_REMOVABLE: return DriveType::Removable;
        case DRIVE_FIXED: return DriveType::Fixed;
        case DRIVE_REMOTE: return DriveType::Remote;
        case DRIVE_CDROM: return DriveType::CdRom;
        case DRIVE_RAMDISK: return DriveType::RamDisk;
        default: return DriveType::Unknown;
    }
}

std::string VolumeLabelOf(const std::string& root) {
    char label[MAX_PATH + 1] = {};
    DWORD serial = 0, maxLength = 0, flags = 0;
    // No error box for an empty removable drive.
    const UINT previous = SetErrorMode(SEM_FAILCRITICALERRORS);
    const BOOL ok = GetVolumeInformationA(root.c_str(), label, sizeof label, &serial, &maxLength, &flags, nullptr, 0);
    SetErrorMode(previous);
    return ok ? std::string(label).substr(0, 13) : std::string();
}

}  // namespace qz
