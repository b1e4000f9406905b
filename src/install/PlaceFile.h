// Placement of one extracted file: from the staging directory to the
// destination tree or the system directory, replacing, keeping or leaving an
// existing file by the rules of the run, with the user's help for a file in use.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/services/Exceptions.h"

namespace qz {

struct SetupDefinition;
struct TRunState;
class TChangeJournal;
class TSetupJournal;

// Raised when an archive member cannot be installed safely or was rejected by
// the extraction component (bad name, failed check); it ends the volume loop,
// and the run then ends through the data-copy error.
QZ_DECLARE_EXCEPTION(EArchiveRejected, Exception);

// The staging directory of the run: InstallDir + "\TEMP".
std::string StagingDir(const SetupDefinition& definition);

// What the placement of files works with: the definition (whose DirList it
// completes), the excluded directories, the run's state, and the question
// asked while an existing file cannot be moved aside (its text; true: try
// again), where each change is recorded before it is made, and where each
// file's outcome is noted (none when null).
struct TPlacement {
    SetupDefinition& definition;
    const std::vector<std::string>& excludedDirs;
    TRunState& state;
    std::function<bool(const std::string& question)> retryFileInUse;
    TChangeJournal& changes;
    TSetupJournal* journal = nullptr;
};

// Places the staging copy of memberName (a relative path with backslashes).
// An existing destination file is renamed aside through the change journal
// before the new one is moved in, so that a rollback can put it back. Outcomes
// are recorded in the run's state (uninstall list, failure texts, files
// written and replaced) and in the definition's DirList (directories
// created). Raises EArchiveRejected for a member name that would leave its
// destination root.
void PlaceFile(const TPlacement& placement, const std::string& memberName);

}  // namespace qz
