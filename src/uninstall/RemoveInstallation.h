// The removal itself, once the user said Yes: every file the log lists (as
// far as RemovalScope allows), the earlier versions of replaced files put
// back, the folders left empty, the log and UNINST. No window: what happens is
// told line by line to a note function (the activity log).
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "uninstall/RemovalScope.h"
#include "uninstall/UninstallLogReader.h"

namespace qz {

using TNote = std::function<void(const std::string& line)>;

struct TRemovalResult {
    std::vector<std::string> NotRemoved;  // full paths (or log lines) left behind, in log order
    int Removed = 0;                      // files removed or already gone
    int Restored = 0;                     // earlier versions put back
};

// Removes the installation whose log lies at logPath:
//  1. each entry the scope allows: read-only cleared, deleted (one already
//     gone counts as removed); every other entry is listed as not removed;
//  2. every backed-up earlier version whose place is now free is moved back
//     (with its date and attributes), then the backup folder goes when empty;
//  3. the folders of removed files are removed upwards while empty, never the
//     roots of the scope (the destination, Programs, the desktop) or above;
//  4. the registry entries of the installation undone (RemoveRegistration);
//  5. the log itself (read-only cleared), then UNINST when empty.
TRemovalResult RemoveInstallation(const std::string& logPath, const TUninstallLog& log,
                                  const TRemovalScope& scope, const TNote& note);

}  // namespace qz
