#include "install/RunState.h"

namespace qz {

int CurrentVolume = 0;

void AppendFailure(std::string& failures, const std::string& path) {
    failures += '"';
    failures += path;
    failures += "\", ";
}

}  // namespace qz
