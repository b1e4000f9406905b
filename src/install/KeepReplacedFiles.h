// Giving the base product's files back: the earlier versions of destination
// files that a successful run replaced are kept in UNINST\BACKUP (with its
// index) for the uninstaller, instead of going with the staging directory.
// Only files that were not the add-on's own already are kept, and a file kept
// by an earlier installation is never overwritten with a later version.
#pragma once
#include <string>
#include <vector>

namespace qz {

class TChangeJournal;
struct SetupDefinition;
struct TReplacedFile;

// The lines of the uninstall log as an earlier installation left it (none
// when there is no log or it cannot be read): what was the add-on's already.
// Read before this run writes the log.
std::vector<std::string> EarlierLoggedFiles(const SetupDefinition& definition);

// Moves into the backup folder the earlier version of every replaced file
// below InstallDir that is neither in earlierLogged nor backed up already,
// and writes the index, each change recorded in the change journal. Errors
// other than the journal's are ignored: an earlier version that cannot be
// kept is removed by the commit, as it would be without a backup.
void KeepReplacedFiles(TChangeJournal& changes, const SetupDefinition& definition, const std::vector<TReplacedFile>& replaced,
                       const std::vector<std::string>& earlierLogged);

}  // namespace qz
