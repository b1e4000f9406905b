#include "install/PlaceFile.h"

#include "install/ChangeJournal.h"
#include "install/DestinationDirs.h"
#include "install/PlacementRules.h"
#include "install/RunState.h"
#include "install/SetupJournal.h"
#include "platform/services/AsciiText.h"
#include "platform/services/FileSystem.h"
#include "setup/SetupDefinition.h"
#include "setup/TextFormat.h"

namespace qz {

std::string StagingDir(const SetupDefinition& definition) { return definition.InstallDir + "\\TEMP"; }

namespace {

// DOS date-times order chronologically as unsigned numbers (date in the high word).
bool IsStrictlyNewer(const std::string& candidate, const std::string& existing) {
    return static_cast<uint32_t>(FileDosDateTime(candidate)) > static_cast<uint32_t>(FileDosDateTime(existing));
}

// The missing directories on the way to dir, their records announced; none
// when the outermost would be a drive's root, which cannot be created.
std::vector<std::string> PlanDirectories(const TPlacement& placement, TDestinationDirs& dirs, const std::string& dir) {
    std::vector<std::string> missing = dirs.MissingOnTheWay(dir);
    if (missing.empty() || missing.front().size() <= 3) return {};
    dirs.WillExist(missing);
    for (const std::string& d : missing) placement.changes.AnnounceDirectory(d);
    return missing;
}

// Records the destination's directory, which the run created, in DirList,
// in upper case (not its parents), unless an equal entry is there or the
// list is full.
void RecordCreatedDirectory(SetupDefinition& definition, const std::string& dir) {
    const std::string upper = UpperAscii(dir);
    for (int i = 0; i < definition.DirCount; ++i)
        if (UpperAscii(definition.DirList[i]) == upper) return;
    if (definition.DirCount >= definition.DirList.kCapacity) return;
    definition.DirList[definition.DirCount++] = upper;
}

// Creates the planned directories, from the outermost; the destination's
// (the last) goes into DirList when it exists afterwards. A directory that
// cannot be created is not recorded. False when the destination's is missing.
bool CreateDirectories(const TPlacement& placement, TDestinationDirs& dirs, const std::vector<std::string>& newDirs) {
    if (newDirs.empty()) return true;
    for (size_t i = 0; i < newDirs.size(); ++i) {
        if (CreateSingleDirectory(newDirs[i])) continue;
        for (size_t j = i; j < newDirs.size(); ++j) dirs.Forget(newDirs[j]);
        if (!DirectoryIsThere(newDirs.back())) return false;
        break;
    }
    RecordCreatedDirectory(placement.definition, newDirs.back());
    return true;
}

bool AskRetry(const TPlacement& placement, const std::string& dest) {
    const SetupDefinition& definition = placement.definition;
    return placement.retryFileInUse(FormatText(definition.FmtUpdateRetry, {dest, definition.ProductName}));
}

// Sets an existing dest aside, asking the user to retry while it is in use;
// false when the user gives up. aside: the set-aside name, empty when there
// was nothing to set aside.
bool SetAsideExisting(const TPlacement& placement, const TPlannedFile& plan, std::string& aside) {
    aside.clear();
    if (!plan.existed) return true;
    if (RenameOnSameVolume(plan.dest, plan.aside)) aside = plan.aside;
    while (aside.empty()) {
        if (!AskRetry(placement, plan.dest)) return false;
        aside = placement.changes.SetAside(plan.dest);
    }
    return true;
}

// Moves the staging copy to dest. An existing dest is first set aside and
// put back when the new file cannot be moved in.
bool ReplaceFile(const TPlacement& placement, const TPlannedFile& plan) {
    std::string aside;
    if (!SetAsideExisting(placement, plan, aside)) return false;
    if (!MoveFileTo(plan.src, plan.dest)) {
        if (!aside.empty()) RenameOnSameVolume(aside, plan.dest);
        return false;
    }
    if (!aside.empty()) placement.state.ReplacedFiles.push_back({plan.dest, aside});
    return true;
}

// A kept file: an existing one stays untouched, a missing one is created.
// False when it was missing and could not be created.
bool PlaceKeptFile(const TPlannedFile& plan, bool& written) {
    written = false;
    if (plan.existed) {
        DeleteFileAt(plan.src);
        return true;
    }
    written = MoveFileTo(plan.src, plan.dest);
    return written;
}

void Note(const TPlacement& placement, const std::string& text) {
    if (placement.journal != nullptr) placement.journal->Note(text);
}

void NoteNotUpdated(const TPlacement& placement, const TPlannedFile& plan) {
    AppendFailure(placement.state.NotUpdatedFiles, plan.dest);
    DeleteFileAt(plan.src);
    Note(placement, "Not updated (the file could not be replaced): " + plan.dest);
}

// The outcome of a file that is in place: noted, and listed for the
// uninstaller unless it is a system file.
void RecordPlaced(const TPlacement& placement, const TPlannedFile& plan, bool written) {
    Note(placement,
         std::string(!written ? "Kept (present already): " : plan.existed ? "Replaced: " : "Placed: ") + plan.dest);
    if (plan.systemMember) return;
    placement.state.UninstallList.push_back(plan.dest);
    if (written) placement.state.PlacedFiles.push_back(plan.dest);
}

}  // namespace

TPlannedFile PlanPlacement(const TPlacement& placement, TDestinationDirs& dirs, const std::string& memberName) {
    if (!IsSafeMemberName(memberName))
        throw EArchiveRejected("The archive member name \"" + memberName + "\" leaves the destination directory.");
    TPlannedFile plan;
    if (IsExcludedDir(placement.excludedDirs, DirectoryPart(memberName))) {
        plan.skipped = "Skipped (excluded directory): " + memberName;
        return plan;
    }
    SetupDefinition& definition = placement.definition;
    plan.src = StagingDir(definition) + '\\' + memberName;
    plan.dest = DestinationOf(definition, memberName);
    plan.systemMember = IsSystemMember(memberName);
    // One look at the destination: whether a file is there, and its
    // attributes for the record of its rename; none in a directory the run
    // creates, until a second file of the same name comes.
    const uint32_t attributes = dirs.FreshName(plan.dest) ? kInvalidFileAttributes : GetFileAttributesOf(plan.dest);
    plan.existed = attributes != kInvalidFileAttributes && (attributes & faDirectory) == 0;
    if (plan.systemMember && plan.existed && !IsCoreLibrary(plan.dest) && !IsStrictlyNewer(plan.src, plan.dest)) {
        plan.skipped = "Kept (the system's copy is not older): " + plan.dest;
        return plan;
    }
    plan.newDirs = PlanDirectories(placement, dirs, DirectoryPart(plan.dest));
    plan.kept = IsKeptFile(definition, memberName);
    if (!plan.existed) placement.changes.AnnounceNewFile(plan.dest);
    else if (!plan.kept) plan.aside = placement.changes.AnnounceAside(plan.dest, attributes);
    return plan;
}

void CarryOut(const TPlacement& placement, TDestinationDirs& dirs, const TPlannedFile& plan) {
    if (!plan.skipped.empty()) {
        Note(placement, plan.skipped);
        return;
    }
    CreateDirectories(placement, dirs, plan.newDirs);
    bool written = true;
    if (!plan.kept) {
        if (!ReplaceFile(placement, plan)) {
            NoteNotUpdated(placement, plan);
            return;
        }
    } else if (!PlaceKeptFile(plan, written)) {
        AppendFailure(placement.state.NotCreatedFiles, plan.dest);
        DeleteFileAt(plan.src);
        Note(placement, "Not created (the file could not be created): " + plan.dest);
        return;
    }
    RecordPlaced(placement, plan, written);
}

bool PrepareInPlace(const TPlacement& placement, TDestinationDirs& dirs, const TPlannedFile& plan, std::string& aside) {
    aside.clear();
    return CreateDirectories(placement, dirs, plan.newDirs) && SetAsideExisting(placement, plan, aside);
}

void CompleteInPlace(const TPlacement& placement, const TPlannedFile& plan, bool written, const std::string& aside) {
    if (!written) {
        if (!aside.empty()) RenameOnSameVolume(aside, plan.dest);
        NoteNotUpdated(placement, plan);
        return;
    }
    if (!aside.empty()) placement.state.ReplacedFiles.push_back({plan.dest, aside});
    RecordPlaced(placement, plan, true);
}

void PlaceFile(const TPlacement& placement, const std::string& memberName) {
    TDestinationDirs dirs;
    const TPlannedFile plan = PlanPlacement(placement, dirs, memberName);
    placement.changes.WriteAnnounced();
    CarryOut(placement, dirs, plan);
}

}  // namespace qz
