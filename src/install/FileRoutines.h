// Small file routines of the installation run: clearing the read-only
// attribute and removing a directory tree.
#pragma once
#include <string>

namespace qz {

// Clears the read-only attribute of the file when it is set; other attributes
// stay. Nothing happens when the file is not there.
void ClearReadOnly(const std::string& path);

// Removes dir with everything in it, read-only files included, as far as it
// can: what cannot be deleted stays with the directories that hold it.
void DeleteTree(const std::string& dir);

}  // namespace qz
