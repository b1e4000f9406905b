#include "install/UndoInstallation.h"

#include "install/FileRoutines.h"
#include "install/PlaceFile.h"
#include "install/RunState.h"
#include "platform/services/FileSystem.h"
#include "setup/SetupDefinition.h"

namespace qz {

namespace {

constexpr int kDirectoryPasses = 4;

void RestoreReplacedFiles(TRunState& state) {
    for (auto it = state.ReplacedFiles.rbegin(); it != state.ReplacedFiles.rend(); ++it) {
        DeleteFileAt(it->Original);
        if (!MoveFileTo(it->Aside, it->Original)) PreserveAside(it->Aside);
    }
    state.ReplacedFiles.clear();
}

}  // namespace

void UndoInstallation(const SetupDefinition& definition, TRunState& state) {
    for (const std::string& placed : state.PlacedFiles) DeleteFileAt(placed);
    state.PlacedFiles.clear();
    RestoreReplacedFiles(state);
    state.UninstallList.clear();
    DeleteTree(StagingDir(definition));
    RemoveEmptyDirectory(definition.InstallDir);
    for (int pass = 0; pass < kDirectoryPasses; ++pass)
        for (int i = 0; i < definition.DirCount; ++i) RemoveEmptyDirectory(definition.DirList[i]);
    // The parents created with a recorded directory, which DirList leaves out.
    for (auto it = state.CreatedDirs.rbegin(); it != state.CreatedDirs.rend(); ++it) RemoveEmptyDirectory(*it);
    state.CreatedDirs.clear();
}

}  // namespace qz
