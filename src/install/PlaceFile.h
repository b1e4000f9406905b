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
class TDestinationDirs;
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

// What placing one member comes to, decided before any of it is done.
struct TPlannedFile {
    std::string src;   // the staging copy
    std::string dest;
    // When nothing is placed (an excluded directory, a system file kept):
    // the note saying so.
    std::string skipped;
    bool systemMember = false;
    bool kept = false;     // a kept file: an existing one stays untouched
    bool existed = false;  // a file was at dest when the plan was made
    // Where an existing file that is replaced is set aside.
    std::string aside;
    // The missing directories of dest, outermost first, to be created.
    std::vector<std::string> newDirs;
};

// Plans the placement of the staging copy of memberName (a relative path
// with backslashes) and announces its records to the change journal: they
// must reach the disk (TChangeJournal::WriteAnnounced) before CarryOut.
// dirs: the directories known to exist, which the plan's own join. Raises
// EArchiveRejected for a member name that would leave its destination root.
TPlannedFile PlanPlacement(const TPlacement& placement, TDestinationDirs& dirs, const std::string& memberName);

// Makes the changes of a planned placement. An existing destination file is
// renamed aside (asking the user to retry while it is in use) before the new
// one is moved in, so that a rollback can put it back. Outcomes are recorded
// in the run's state (uninstall list, failure texts, files written and
// replaced) and in the definition's DirList (directories created).
void CarryOut(const TPlacement& placement, TDestinationDirs& dirs, const TPlannedFile& plan);

// A planned file that the reader writes straight to its destination instead
// of the staging directory, CarryOut's work split around the writing. Before
// it: the plan's directories are made and an existing file is set aside
// (asking the user to retry while it is in use); aside gets the set-aside
// name (empty when nothing was there). False when a directory cannot be made
// or the user gave up: the member is then written to its staging copy and
// not placed.
bool PrepareInPlace(const TPlacement& placement, TDestinationDirs& dirs, const TPlannedFile& plan, std::string& aside);
// After the writing: the outcome recorded as CarryOut records it. written is
// false when the member went to its staging copy after all; an earlier file
// set aside (aside, as PrepareInPlace gave it) is then put back.
void CompleteInPlace(const TPlacement& placement, const TPlannedFile& plan, bool written, const std::string& aside);

// Places the staging copy of memberName at once: planned, its records
// written, carried out.
void PlaceFile(const TPlacement& placement, const std::string& memberName);

}  // namespace qz
