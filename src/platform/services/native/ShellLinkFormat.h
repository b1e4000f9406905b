// The binary form of a shortcut (.lnk) file after the [MS-SHLLINK]
// documentation: a header, a LinkInfo with the target's local base path and
// volume, and the relative path, working directory and arguments as Unicode
// strings. Used by the native backend, which has no shell link object.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace qz {

struct ShellLinkFields {
    std::string localBasePath;       // the target's full path, ANSI
    std::u16string relativePath;     // e.g. u".\\setup.exe"; empty for none
    std::u16string workingDirectory;  // empty for none
    std::u16string arguments;        // empty for none
    // What is known of the target file (all zero when it does not exist).
    uint32_t fileAttributes = 0;
    uint32_t fileSize = 0;
    uint64_t creationTime = 0;  // FILETIME values: 100 ns since 1601 (UTC)
    uint64_t accessTime = 0;
    uint64_t writeTime = 0;
    // The volume of the target.
    uint32_t driveType = 3;  // DRIVE_FIXED
    uint32_t driveSerialNumber = 0;
    std::string volumeLabel;  // ANSI
};

std::vector<uint8_t> EncodeShellLink(const ShellLinkFields& fields);

// The path of target relative to the folder of linkFile, both full Windows
// paths, as the shell stores it (".\name" or "..\dir\name"); empty when they
// are on different drives.
std::string RelativeLinkPath(const std::string& linkFile, const std::string& target);

}  // namespace qz
