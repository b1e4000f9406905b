// The rules that decide where an extracted archive member goes and whether it
// is placed: excluded directories, system members, core libraries, kept files,
// and the names that are safe to place at all.
#pragma once
#include <string>
#include <vector>

namespace qz {

struct SetupDefinition;

// Everything before the last backslash; empty when there is none.
std::string DirectoryPart(const std::string& path);

// True when the first component of dir (upper case, trimmed of blanks and
// control characters) is one of excludedDirs (upper-case names).
bool IsExcludedDir(const std::vector<std::string>& excludedDirs, const std::string& dir);
// True when the name begins with "SYSTEM\" (ASCII letters in any case).
bool IsSystemMember(const std::string& memberName);
// True when the upper-case name equals one of the definition's KeepFiles in effect.
bool IsKeptFile(const SetupDefinition& definition, const std::string& memberName);
// True when the upper-case path contains "QZ4.DLL" or "QZ4TOOLS.DLL".
bool IsCoreLibrary(const std::string& path);

// The mark in the names of set-aside copies (a file's name, the mark and a
// number); no archive member may carry it.
inline constexpr const char* kAsideMark = ".qz~";

// True when a member name stays inside the directory it is placed under: a
// relative path of backslash- or slash-separated components, none of them
// empty (but a trailing separator of a directory entry), "." or "..", or made
// of dots and blanks only or a name Windows does not create as given (a
// device name such as CON or nul.txt, a name ending in a dot or a blank); no
// drive or colon, no control character, and no set-aside copy's mark.
bool IsSafeMemberName(const std::string& memberName);

// The destination path of a member: SystemDir + "\" + the rest of a system
// member's name (at most 200 characters), else InstallDir + "\" + the name.
std::string DestinationOf(const SetupDefinition& definition, const std::string& memberName);

}  // namespace qz
