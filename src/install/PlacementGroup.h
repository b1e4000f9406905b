// TPlacementGroup: the files of an installation run placed a group at a
// time, so that the change journal reaches the disk once a group instead of
// once a file. A file's placement is planned as soon as its member has been
// extracted: its records are announced to the journal and its changes
// queued. When the group is full, or the run drains it, the records are
// written and flushed together, and only then are the changes made, in the
// order the files came; a crash in between leaves records whose changes were
// never made, which the rollback passes over. The run drains the group
// wherever the order matters: after each volume, before anything that may
// show a dialog, before a pending file's member is extracted again, at the
// finish and before an abort's rollback.
#pragma once
#include <cstddef>
#include <string>
#include <unordered_set>
#include <vector>

#include "install/DestinationDirs.h"
#include "install/PlaceFile.h"

namespace qz {

class TPlacementGroup {
public:
    static constexpr size_t kMaxFiles = 64;

    // Plans the placement of memberName's staging copy. A pending file of the
    // same staging copy or destination is placed first, and a full group at
    // once. Raises EArchiveRejected as PlanPlacement does.
    void Add(const TPlacement& placement, const std::string& memberName);
    // True when a pending file is placed from memberName's staging copy.
    bool Holds(const std::string& memberName) const;
    // Writes the pending files' records and makes their changes. Raises
    // EChangeJournal when the records cannot be written: none of the changes
    // is made then, and the group is empty.
    void Drain(const TPlacement& placement);
    bool Empty() const { return pending_.empty(); }

private:
    std::vector<TPlannedFile> pending_;
    // The pending files' member names and destinations, in upper case.
    std::unordered_set<std::string> members_;
    std::unordered_set<std::string> destinations_;
    TDestinationDirs dirs_;
};

}  // namespace qz
