// The shell services: shortcut (.lnk) files and starting other programs.
#pragma once
#include <string>

namespace qz {

// A shortcut's file path is cut to this many characters when saved.
constexpr size_t kMaxShortcutPathLength = 199;

// Writes the shortcut file linkFile to target with the arguments and working
// directory given (the IShellLinkA object saved through IPersistFile on
// Windows; natively our own .lnk writer). True when the file was saved.
bool CreateShortcut(const std::string& target, const std::string& arguments, const std::string& workingDir,
                    const std::string& linkFile);

// How the started program's window is shown (nShow of ShellExecuteExA).
enum class ShowMode { Normal, Maximized, Minimized, MinimizedNoActivate, Hidden };

// Starts file with the parameters in the working directory dir and does not
// wait for it (ShellExecuteExA; natively a new process). True when it started.
bool StartProgram(const std::string& file, const std::string& parameters, const std::string& dir, ShowMode mode);

}  // namespace qz
