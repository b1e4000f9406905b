// Files of a test machine made and read through the platform services: a file
// with its folders and a DOS date, a file's content (or "<none>" when it is
// not there), the read-only attribute.
#pragma once
#include <cstdint>
#include <string>

#include "ScratchFolder.h"
#include "platform/services/FileStream.h"
#include "platform/services/FileSystem.h"

namespace qz::test {

inline void MakeMachineFile(const std::string& path, const std::string& content, int32_t dosDate = 0) {
    EnsureDirectory(path.substr(0, path.rfind('\\')));
    TFileStream file(path, fmCreate);
    file.Write(content.data(), static_cast<int32_t>(content.size()));
    if (dosDate != 0) file.SetDosDateTime(dosDate);
}

inline std::string ReadMachineFile(const std::string& path) {
    return FileIsThere(path) ? ReadWholeFile(path) : "<none>";
}

inline void MakeMachineFileReadOnly(const std::string& path) {
    SetFileAttributesOf(path, GetFileAttributesOf(path) | faReadOnly);
}

}  // namespace qz::test
