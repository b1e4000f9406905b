#include "install/FileRoutines.h"

#include "platform/services/FileSystem.h"

namespace qz {

void ClearReadOnly(const std::string& path) {
    const uint32_t attributes = GetFileAttributesOf(path);
    if (attributes != kInvalidFileAttributes && (attributes & faReadOnly) != 0)
        SetFileAttributesOf(path, attributes & ~static_cast<uint32_t>(faReadOnly));
}

void DeleteTree(const std::string& dir) {
    for (const DirectoryEntry& entry : ListDirectory(dir)) {
        const std::string path = dir + '\\' + entry.name;
        if ((entry.attributes & faDirectory) != 0) {
            DeleteTree(path);
        } else {
            ClearReadOnly(path);
            DeleteFileAt(path);
        }
    }
    RemoveEmptyDirectory(dir);
}

}  // namespace qz
