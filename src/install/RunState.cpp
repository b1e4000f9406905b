#include "install/RunState.h"

namespace qz {

void AppendFailure(std::string& failures, const std::string& path) {
    failures += '"';
    failures += path;
    failures += "\", ";
}

}  // namespace qz
