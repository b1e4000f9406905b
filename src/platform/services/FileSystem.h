// Files and directories of the machine, named by Windows paths (drive letters,
// backslashes). The native backend maps them below a machine root.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace qz {

// File attribute bits, as Windows numbers them.
enum FileAttribute : uint32_t {
    faReadOnly = 0x01,
    faHidden = 0x02,
    faSysFile = 0x04,
    faVolumeID = 0x08,
    faDirectory = 0x10,
    faArchive = 0x20,
    faNormal = 0x80,
};
constexpr uint32_t kInvalidFileAttributes = 0xFFFFFFFFu;

enum class DriveType { Unknown, NoRootDir, Removable, Fixed, Remote, CdRom, RamDisk };

bool FileIsThere(const std::string& path);       // an existing file (not a directory)
bool DirectoryIsThere(const std::string& path);  // an existing directory
// True when the path itself (not what it leads to) is a symbolic link, a
// junction or another reparse point; false when nothing is there.
bool IsLinkAt(const std::string& path);
// The first name on the way from the folder top down to top\relative
// (relative: names separated by backslashes, top itself not looked at) that
// is a symbolic link, a junction or another reparse point, as top\names;
// empty when there is none. The walk stops at the first name that does not
// exist, since what is made below it is no link, and costs one lookup per
// level that exists.
std::string LinkOnTheWay(const std::string& top, const std::string& relative);
// Creates the directory and every missing parent; true when it exists afterwards.
bool EnsureDirectory(const std::string& path);

uint32_t GetFileAttributesOf(const std::string& path);  // kInvalidFileAttributes when absent
bool SetFileAttributesOf(const std::string& path, uint32_t attributes);
// Last-write time as a DOS date-time (local time), -1 when the file is absent.
int32_t FileDosDateTime(const std::string& path);

// Size of a file in bytes, -1 when there is no such file.
int64_t FileSizeOf(const std::string& path);

// The file operations below report success or failure, as the Windows calls do.
// Copies a file, replacing an existing target (CopyFileA, fail-if-exists false);
// the copy keeps the last-write time and attributes. A read-only target fails.
bool CopyFileTo(const std::string& from, const std::string& to);
// Moves or renames a file or directory (MoveFileA): fails when the target exists;
// a file moved to another drive is copied and then deleted.
bool MoveFileTo(const std::string& from, const std::string& to);
// Renames a file or directory on its own volume (MoveFileExA without
// MOVEFILE_COPY_ALLOWED; natively rename(2)): never copies, fails when the
// target exists, when the target is on another volume, and on Windows when
// the file is in use.
bool RenameOnSameVolume(const std::string& from, const std::string& to);
// Deletes a file (DeleteFileA): fails for a read-only file and for a directory.
bool DeleteFileAt(const std::string& path);
// Creates one directory whose parent exists (MkDir, CreateDirectoryA).
bool CreateSingleDirectory(const std::string& path);
// Removes an empty directory (RmDir, RemoveDirectoryA).
bool RemoveEmptyDirectory(const std::string& path);

// One entry of a directory listing, as FindFirst/FindNext give it.
struct DirectoryEntry {
    std::string name;     // without the directory
    uint32_t attributes;  // FileAttribute bits
    int64_t size;
    int32_t dosDateTime;  // last-write time, -1 when unknown
};
// The entries of a directory ("*.*" with every attribute kind), without "."
// and ".."; empty when the directory cannot be read.
std::vector<DirectoryEntry> ListDirectory(const std::string& directory);

std::string CurrentDirectory();
// Current directory of a drive: 0 = the current drive, 1 = A, 2 = B, ...
std::string CurrentDirOf(int drive);
// root: a drive letter, a colon and a backslash, as "C:\".
DriveType DriveTypeOf(const std::string& root);
// Label of the volume at that root, at most 13 characters; empty when unknown.
std::string VolumeLabelOf(const std::string& root);

}  // namespace qz
