// Copying, moving, deleting and listing files over the Win32 ANSI calls.
#include <windows.h>

#include "platform/services/FileSystem.h"

namespace qz {

int64_t FileSizeOf(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data) ||
        (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        return -1;
    }
    return (static_cast<int64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

bool CopyFileTo(const std::string& from, const std::string& to) {
    return CopyFileA(from.c_str(), to.c_str(), FALSE) != 0;
}

bool MoveFileTo(const std::string& from, const std::string& to) {
    return MoveFileA(from.c_str(), to.c_str()) != 0;
}

bool RenameOnSameVolume(const std::string& from, const std::string& to) {
    return MoveFileExA(from.c_str(), to.c_str(), 0) != 0;
}

bool DeleteFileAt(const std::string& path) { return DeleteFileA(path.c_str()) != 0; }

bool CreateSingleDirectory(const std::string& path) { return CreateDirectoryA(path.c_str(), nullptr) != 0; }

bool RemoveEmptyDirectory(const std::string& path) { return RemoveDirectoryA(path.c_str()) != 0; }

std::vector<DirectoryEntry> ListDirectory(const std::string& directory) {
    std::vector<DirectoryEntry> entries;
    WIN32_FIND_DATAA data{};
    const HANDLE search = FindFirstFileA((directory + "\\*.*").c_str(), &data);
    if (search == INVALID_HANDLE_VALUE) return entries;
    do {
        const std::string name = data.cFileName;
        if (name == "." || name == "..") continue;
        FILETIME local{};
        WORD date = 0, time = 0;
        const bool dated = FileTimeToLocalFileTime(&data.ftLastWriteTime, &local) &&
                           FileTimeToDosDateTime(&local, &date, &time);
        entries.push_back({name, data.dwFileAttributes,
                           (static_cast<int64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow,
                           dated ? static_cast<int32_t>((static_cast<uint32_t>(date) << 16) | time) : -1});
    } while (FindNextFileA(search, &data));
    FindClose(search);
    return entries;
}

}  // namespace qz
