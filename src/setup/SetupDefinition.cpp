#include "setup/SetupDefinition.h"

namespace qz {

SetupDefinition& Definition() {
    static SetupDefinition definition;
    return definition;
}

void ResetDefinition() { Definition() = SetupDefinition{}; }

std::string VolumeSuffix(int n) { return n == 1 ? std::string() : std::to_string(n); }

}  // namespace qz
