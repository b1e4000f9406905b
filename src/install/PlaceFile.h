// Placement of one extracted file: from the staging directory to the
// destination tree or the system directory, replacing, keeping or leaving an
// existing file by the rules of the run, with the user's help for a file in use.
#pragma once
#include <string>

#include "platform/services/Exceptions.h"

namespace qz {

struct TRunState;

// Raised when an archive member cannot be installed safely or was rejected by
// the extraction component (bad name, failed check); it ends the volume loop,
// and the run then ends through the data-copy error.
QZ_DECLARE_EXCEPTION(EArchiveRejected, Exception);

// The staging directory of the run: InstallDir + "\TEMP".
std::string StagingDir();

// Places the staging copy of memberName (a relative path with backslashes).
// An existing destination file is moved aside into the staging area before
// the new one is moved in, so that an aborted run can put it back. Outcomes
// are recorded in state (uninstall list, failure texts, files written and
// replaced) and in the definition's DirList (directories created). Raises
// EArchiveRejected for a member name that would leave its destination root.
void PlaceFile(TRunState& state, const std::string& memberName);

}  // namespace qz
