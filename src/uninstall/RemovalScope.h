// Which lines of an uninstall log the uninstaller may remove. The log is
// outside input, so a line is removed only when it is a plain absolute path of
// a file below one of the trees the installation wrote to: the destination
// (the folder holding UNINST), the user's Start-menu Programs folder and the
// desktop folder, never the Windows directory, and never through a link.
#pragma once
#include <string>
#include <vector>

namespace qz {

struct TRemovalScope {
    std::string InstallDir;   // the folder that holds the UNINST directory
    std::string ProgramsDir;  // the Start-menu Programs folder (may be empty)
    std::string DesktopDir;   // the desktop folder (may be empty)
    std::string WindowsDir;   // the parent of the system directory: never touched
};

// The scope of a log at InstallDir\UNINST\<name>, with the machine's folders.
// Empty InstallDir when the log does not lie in a folder named UNINST below a
// folder that is not a drive's root (then nothing may be removed).
TRemovalScope ScopeOfLog(const std::string& logPath);

// The directory part of a path (before its last backslash); empty when none.
std::string ParentOf(const std::string& path);

// True when path lies strictly below root (letter case ignored).
bool IsBelow(const std::string& path, const std::string& root);

// The tree of the scope that path lies strictly below, empty when none (or
// when it lies in the Windows directory).
std::string TreeOf(const TRemovalScope& scope, const std::string& path);

// Why the log line must not be removed ("not an absolute path", "has a ..
// component", "names a directory", "lies outside the installation's
// folders", "leads through a link"); empty when it may be removed.
std::string RefusalOf(const TRemovalScope& scope, const std::string& line);

}  // namespace qz
