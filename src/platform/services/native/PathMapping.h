// Maps the Windows paths used above the platform layer to host paths, the way
// Wine does: drive X: is the folder ROOT/drive_x of the machine root, Z: is the
// host's "/", a path beginning with "/" is a host path, "\" and "/" both
// separate, 8-bit ANSI names are UTF-8 on disk, and a name that does not exist
// in its exact letter case resolves to an entry matching it without regard to case.
#pragma once
#include <sys/stat.h>

#include <string>
#include <vector>

namespace qz::native {

// The machine root: $QZ_MACHINE_ROOT, else $WINEPREFIX, else ~/.wine.
std::string MachineRoot();

// Host folder of a drive letter ('A'..'Z', either case): ROOT/drive_x, or "/" for Z.
std::string DriveFolder(char letter);

// Host path (UTF-8) of a Windows path (ANSI). Relative paths are taken from the
// current directory; "." and ".." are resolved.
std::string HostPathOf(const std::string& windowsPath);

// The host path of a Windows path with every name taken as written (no lookup
// on disk): where a file that exists under that exact spelling is, for trying
// it before the lookups of HostPathOf.
std::string HostPathAsWritten(const std::string& windowsPath);

// HostPathOf with the status of what the path names (following a symbolic
// link, as stat() does), in one lookup when the path exists as written; false
// when nothing is there.
bool StatHostPath(const std::string& windowsPath, std::string& hostPath, struct stat& info);

// Splits a Windows path where it stops existing: existingHost receives the
// host path of its deepest folder that exists (each name resolved as
// HostPathOf does), missing the names below it (ANSI), none of which exists in
// any letter case. Takes a few lookups however deep the path, so that making
// a deep folder goes down once instead of resolving every level again.
void SplitAtExisting(const std::string& windowsPath, std::string& existingHost, std::vector<std::string>& missing);

// Windows path (ANSI) of the current directory.
std::string CurrentWindowsDirectory();

// Windows path (ANSI) under which the program sees a host path: X:\... when it
// lies in a drive folder of the machine root, else Z:\...
std::string WindowsPathOfHost(const std::string& hostPath);

}  // namespace qz::native
