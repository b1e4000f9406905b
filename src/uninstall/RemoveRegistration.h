// The registry part of uninstalling: the Apps & Features key of the
// installation goes (only when its InstallLocation is this destination, so a
// doctored record cannot take another program's entry), and every association
// key is put back as it was before, the latest written first.
#pragma once
#include <functional>
#include <string>

namespace qz {

// Reads the installation's registration record, undoes it and deletes the
// record file. Each step is told to note. Returns false when something could
// not be undone (the record file then stays).
bool RemoveRegistration(const std::string& installDir, const std::function<void(const std::string&)>& note);

}  // namespace qz
