#include "install/DestinationDirs.h"

#include <algorithm>

#include "install/PlacementRules.h"
#include "platform/services/CodePage.h"
#include "platform/services/FileSystem.h"

namespace qz {

std::vector<std::string> TDestinationDirs::MissingOnTheWay(const std::string& dir) {
    std::vector<std::string> missing;
    for (std::string d = dir; !d.empty() && !Known(d); d = DirectoryPart(d)) {
        if (DirectoryIsThere(d)) {
            known_.emplace(AnsiUpperCase(d), false);
            break;
        }
        missing.push_back(d);
    }
    std::reverse(missing.begin(), missing.end());
    return missing;
}

void TDestinationDirs::WillExist(const std::vector<std::string>& dirs) {
    for (const std::string& dir : dirs) known_[AnsiUpperCase(dir)] = true;
}

void TDestinationDirs::Forget(const std::string& dir) { known_.erase(AnsiUpperCase(dir)); }

bool TDestinationDirs::FreshName(const std::string& path) {
    const std::string upper = AnsiUpperCase(path);
    const bool firstPlan = planned_.insert(upper).second;
    const auto dir = known_.find(DirectoryPart(upper));
    return firstPlan && dir != known_.end() && dir->second;
}

bool TDestinationDirs::Known(const std::string& dir) const { return known_.count(AnsiUpperCase(dir)) != 0; }

}  // namespace qz
