// Copying, moving, deleting and listing files over the Win32 ANSI calls.
#include <windows.h>

#include <cstring>
#include <vector>

#include "platform/services/FileSystem.h"
#include "platform/services/win32/WideText.h"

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

namespace {

// The NT form of a path on a drive or a share (\??\C:\..., \??\UNC\...),
// as a rename through a handle takes it; empty for any other kind.
std::wstring NtPathOf(const std::string& path) {
    const std::wstring wide = win32::WideOf(path);
    if (wide.empty()) return {};
    const DWORD fullLength = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
    if (fullLength == 0) return {};
    std::wstring full(fullLength, L'\0');
    full.resize(GetFullPathNameW(wide.c_str(), fullLength, full.data(), nullptr));
    if (full.size() >= 3 && full[1] == L':' && full[2] == L'\\') return L"\\??\\" + full;
    if (full.size() > 2 && full.compare(0, 2, L"\\\\") == 0 && full[2] != L'?' && full[2] != L'.')
        return L"\\??\\UNC\\" + full.substr(2);
    return {};
}

// A rename through a handle of the source. MoveFile first opens the target's
// name to see whether it is taken, which under Wine means reading through
// the whole target folder; the rename itself finds that out anyway.
bool RenameThroughHandle(const std::string& from, const std::string& to) {
    const std::wstring target = NtPathOf(to);
    if (target.empty()) return false;
    const HANDLE source = CreateFileA(from.c_str(), DELETE | SYNCHRONIZE,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                      FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (source == INVALID_HANDLE_VALUE) return false;
    const DWORD nameBytes = static_cast<DWORD>(target.size() * sizeof(wchar_t));
    std::vector<unsigned char> buffer(sizeof(FILE_RENAME_INFO) + nameBytes);
    auto* info = reinterpret_cast<FILE_RENAME_INFO*>(buffer.data());
    info->ReplaceIfExists = FALSE;
    info->RootDirectory = nullptr;
    info->FileNameLength = nameBytes;
    std::memcpy(info->FileName, target.data(), nameBytes);
    const bool renamed =
        SetFileInformationByHandle(source, FileRenameInfo, info, static_cast<DWORD>(buffer.size())) != 0;
    CloseHandle(source);
    return renamed;
}

}  // namespace

// Whatever stopped the rename (another drive, a target that is taken), the
// system's move decides, copying across drives, and sets the error.
bool MoveFileTo(const std::string& from, const std::string& to) {
    return RenameThroughHandle(from, to) || MoveFileA(from.c_str(), to.c_str()) != 0;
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
