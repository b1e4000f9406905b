// Small file routines of the installation run: clearing the read-only
// attribute and removing a directory tree as far as it can be removed.
#pragma once
#include <string>

namespace qz {

// Clears the read-only attribute of the file when it is set; other attributes
// stay. Nothing happens when the file is not there.
void ClearReadOnly(const std::string& path);

// Sets the read-only attribute of an earlier version that could not be put
// back, so that DeleteTree leaves it (and its directory) in the staging area.
void PreserveAside(const std::string& path);

// Removes dir with everything in it, as far as it can: files that cannot be
// deleted (a read-only file among them; its attribute is not cleared) stay,
// and so do the directories that hold them. Errors are ignored.
void DeleteTree(const std::string& dir);

}  // namespace qz
