// The undoing of a failed installation run: everything the run placed is
// removed and every file it replaced restored.
#pragma once

namespace qz {

struct SetupDefinition;
struct TRunState;

// Undoes the run on disk, in this order: deletes the files the run wrote in
// the destination tree; puts back the earlier versions of replaced files (the
// latest replacement first); forgets the uninstall list; removes the staging
// directory; tries to remove InstallDir (only when empty); then four passes
// over DirList, each trying to remove every entry; then every other directory
// the run created, innermost first. Errors are ignored; an
// earlier version that cannot be put back stays in the staging area, read-only.
void UndoInstallation(const SetupDefinition& definition, TRunState& state);

}  // namespace qz
