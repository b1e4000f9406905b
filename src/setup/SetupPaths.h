// Names the setup program derives from its own path (start directory, data
// archive, configuration file), the Program Files search over the drives, and
// the version label's date of the data archive.
#pragma once
#include <cstdint>
#include <string>

namespace qz {

struct SetupDefinition;

// The directory part of a Windows path, without a trailing backslash
// ("C:\setup\inst.exe" -> "C:\setup", "C:\inst.exe" -> "C:").
std::string StartDirOf(const std::string& programPath);
// The file name part of a Windows path (after the last "\" or ":").
std::string FileNameOf(const std::string& path);

// The setup program's file name with ".dat" for ".exe": the first volume.
std::string ArchiveNameOf(const std::string& programPath);
// The setup configuration file: the program's full path with ".ini".
std::string ConfigFileOf(const std::string& programPath);
// Data archive volume n (from 1) of the definition, in StartDir.
std::string ArchiveVolumePath(const SetupDefinition& definition, int n);

// The Program Files directory: the registry's value when not empty; else the
// first of "L:\Program Files (x86)", "L:\Program Files" that exists for the
// drive letters C to Z; else the first existing drive root as "L:"; else empty.
std::string FindProgramFilesDir(const std::string& registryValue);

// The text value "ProgramFilesDir" of the key
// HKEY_LOCAL_MACHINE\SOFTWARE\Microsoft\Windows\CurrentVersion; empty when
// the key or the value is absent.
std::string RegistryProgramFilesDir();

// A DOS date-time (date in the high word) in the date format's terms: "dd",
// "d", "mm", "m", "yyyy", "yy"; other characters are copied.
std::string FormatDosDate(int32_t dosDateTime, const std::string& dateFormat);

// The version label: FmtVersion with Version and the first data archive's
// last-write date in DateFormat; empty when the archive cannot be dated.
std::string VersionLabelText(const SetupDefinition& definition);

}  // namespace qz
