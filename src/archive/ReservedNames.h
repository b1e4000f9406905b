// Names that Windows does not create as given, refused wherever a stored
// name becomes a file: by the archive reader and by the installation run.
#pragma once
#include <string>

namespace qz {

// A name component Windows does not create as given: a device name (CON,
// PRN, AUX, NUL, COM1 to COM9, LPT1 to LPT9), also with an extension, or a
// name ending in a dot or a space. "." and ".." are judged elsewhere.
bool IsReservedOnWindows(const std::string& component);

}  // namespace qz
