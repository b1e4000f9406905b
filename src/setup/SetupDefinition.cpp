#include "setup/SetupDefinition.h"

namespace qz {

std::string VolumeSuffix(int n) { return n == 1 ? std::string() : std::to_string(n); }

}  // namespace qz
