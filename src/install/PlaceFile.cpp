#include "install/PlaceFile.h"

#include "install/ChangeJournal.h"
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

// Creates the destination's directory when it is missing and records it (not
// its parents) in DirList, in upper case, unless an equal entry is there or
// the list is full. A directory that cannot be created is not recorded.
void EnsureDestinationDirectory(const TPlacement& placement, const std::string& dir) {
    if (DirectoryIsThere(dir)) return;
    if (!placement.changes.CreateDirectories(dir)) return;
    SetupDefinition& definition = placement.definition;
    const std::string upper = UpperAscii(dir);
    for (int i = 0; i < definition.DirCount; ++i)
        if (UpperAscii(definition.DirList[i]) == upper) return;
    if (definition.DirCount >= definition.DirList.kCapacity) return;
    definition.DirList[definition.DirCount++] = upper;
}

bool AskRetry(const TPlacement& placement, const std::string& dest) {
    const SetupDefinition& definition = placement.definition;
    return placement.retryFileInUse(FormatText(definition.FmtUpdateRetry, {dest, definition.ProductName}));
}

// Moves src to dest. An existing dest is first set aside (asking the user to
// retry while it is in use) and put back when the new file cannot be moved in.
bool ReplaceFile(const TPlacement& placement, const std::string& src, const std::string& dest) {
    std::string aside;
    if (FileIsThere(dest)) {
        aside = placement.changes.SetAside(dest);
        while (aside.empty()) {
            if (!AskRetry(placement, dest)) return false;
            aside = placement.changes.SetAside(dest);
        }
    } else {
        placement.changes.MakeRoomFor(dest);
    }
    if (!MoveFileTo(src, dest)) {
        if (!aside.empty()) RenameOnSameVolume(aside, dest);
        return false;
    }
    if (!aside.empty()) placement.state.ReplacedFiles.push_back({dest, aside});
    return true;
}

// A kept file: an existing one stays untouched, a missing one is created.
// False when it was missing and could not be created.
bool PlaceKeptFile(const TPlacement& placement, const std::string& src, const std::string& dest, bool& written) {
    written = false;
    if (FileIsThere(dest)) {
        DeleteFileAt(src);
        return true;
    }
    placement.changes.MakeRoomFor(dest);
    written = MoveFileTo(src, dest);
    return written;
}

void Note(const TPlacement& placement, const std::string& text) {
    if (placement.journal != nullptr) placement.journal->Note(text);
}

}  // namespace

void PlaceFile(const TPlacement& placement, const std::string& memberName) {
    if (!IsSafeMemberName(memberName))
        throw EArchiveRejected("The archive member name \"" + memberName + "\" leaves the destination directory.");
    if (IsExcludedDir(placement.excludedDirs, DirectoryPart(memberName))) {
        Note(placement, "Skipped (excluded directory): " + memberName);
        return;
    }

    SetupDefinition& definition = placement.definition;
    TRunState& state = placement.state;
    const std::string src = StagingDir(definition) + '\\' + memberName;
    const std::string dest = DestinationOf(definition, memberName);
    const bool systemMember = IsSystemMember(memberName);
    if (systemMember && FileIsThere(dest) && !IsCoreLibrary(dest) && !IsStrictlyNewer(src, dest)) {
        Note(placement, "Kept (the system's copy is not older): " + dest);
        return;
    }

    EnsureDestinationDirectory(placement, DirectoryPart(dest));

    bool written = true;
    const bool existed = FileIsThere(dest);
    if (!IsKeptFile(definition, memberName)) {
        if (!ReplaceFile(placement, src, dest)) {
            AppendFailure(state.NotUpdatedFiles, dest);
            DeleteFileAt(src);
            Note(placement, "Not updated (the file could not be replaced): " + dest);
            return;
        }
    } else if (!PlaceKeptFile(placement, src, dest, written)) {
        AppendFailure(state.NotCreatedFiles, dest);
        DeleteFileAt(src);
        Note(placement, "Not created (the file could not be created): " + dest);
        return;
    }
    Note(placement, std::string(!written ? "Kept (present already): " : existed ? "Replaced: " : "Placed: ") + dest);
    if (systemMember) return;
    state.UninstallList.push_back(dest);
    if (written) state.PlacedFiles.push_back(dest);
}

}  // namespace qz
