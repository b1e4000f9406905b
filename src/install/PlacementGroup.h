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
//
// Most files are not staged at all: the reader writes them straight to their
// destination. Their placements are planned a window of members ahead, before
// the first of them is extracted, and their records reach the disk together;
// as each member's extraction begins its directories are made and an earlier
// file is set aside, and the reader then writes the new one in its place.
// Files of new names are readied at once when their window is planned, and
// a helper thread creates them while the reader decodes the members before
// them (TFilesCreatedAhead).
// Files with rules that need the extracted copy first (system files, kept
// files, excluded directories) are staged and placed as above.
#pragma once
#include <cstddef>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "install/DestinationDirs.h"
#include "install/FilesCreatedAhead.h"
#include "install/PlaceFile.h"

namespace qz {

class TPlacementGroup {
public:
    static constexpr size_t kMaxFiles = 256;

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

    // Starts a window of members written in place at firstIndex: memberNames
    // are the names of the members from firstIndex on, empty for a folder
    // entry. The window ends before a name or a destination that comes twice
    // and after kMaxFiles files written in place. Pending files are placed
    // first; the window's records reach the disk at once (EChangeJournal when
    // they cannot). Raises EArchiveRejected as PlanPlacement does.
    void PlanInPlace(const TPlacement& placement, int firstIndex, const std::vector<std::string>& memberNames);
    // Whether member index lies in the current window.
    bool InWindow(int index) const;
    // Readies the destination of member index for the reader (see
    // PrepareInPlace): the path to write it to, or empty when the member is
    // staged (not written in place, or its earlier file could not be set aside).
    std::string ReadyInPlace(const TPlacement& placement, int index);
    // After member index was extracted to path: its outcome is recorded when
    // it was planned in place (true); false when it is to be placed from
    // staging. A member planned in place but extracted elsewhere is not updated.
    bool FinishInPlace(const TPlacement& placement, int index, const std::string& path);
    // The file of a new name at path, created ahead for the reader; null
    // when it is to create it itself (see TFilesCreatedAhead).
    std::unique_ptr<TFileStream> TakeCreated(const std::string& path);
    // A file taken from TakeCreated, written: closed on the helper thread.
    void CloseWritten(std::unique_ptr<TFileStream> file);
    // Drops the window, files created ahead and not taken deleted, files
    // given to CloseWritten closed (a new archive volume is read, or the
    // extraction has ended).
    void ClearWindow();

private:
    struct TInPlaceFile {
        TPlannedFile plan;
        bool inPlace = false;  // false: the member is staged
        bool prepared = false;
        bool refused = false;  // its earlier file could not be set aside
        std::string aside;
    };
    TInPlaceFile* WindowEntry(int index);
    void WriteRecords(const TPlacement& placement);
    void CreateNewFilesAhead(const TPlacement& placement);

    std::vector<TPlannedFile> pending_;
    // The pending files' member names and destinations, in upper case.
    std::unordered_set<std::string> members_;
    std::unordered_set<std::string> destinations_;
    TDestinationDirs dirs_;
    int windowStart_ = 0;
    std::vector<TInPlaceFile> window_;
    std::unique_ptr<TFilesCreatedAhead> createdAhead_;
};

}  // namespace qz
