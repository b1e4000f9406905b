// Finds a folder's entry by name without regard to letter case. The entries of
// recently searched folders are remembered and kept current by inotify, so that
// making many new files in one folder does not list the folder for each of them.
#pragma once
#include <optional>
#include <string>

namespace qz::native {

// The entry of the host folder (UTF-8 path) whose name equals ansiName (ANSI)
// without regard to case in the active code page; nothing when there is none.
// Entries whose UTF-8 names do not round-trip through the code page never match.
// searched tells whether the folder is a directory that could be read.
std::optional<std::string> FindEntryIgnoringCase(const std::string& folder, const std::string& ansiName,
                                                 bool& searched);

}  // namespace qz::native
