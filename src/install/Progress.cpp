#include "install/Progress.h"

#include "setup/SetupDefinition.h"

namespace qz {

int ProgressMax(const SetupDefinition& definition) {
    return definition.ArchiveCount * kStepsPerVolume + definition.LinkCount * kStepsPerShortcut;
}

}  // namespace qz
