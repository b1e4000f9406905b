#include "install/ExcludedDirs.h"

#include "platform/services/CodePage.h"
#include "setup/SetupDefinition.h"

namespace qz {

namespace {

bool IsEnvironmentCode(const SetupDefinition& definition, const std::string& upperName) {
    for (int i = 0; i < definition.EnvCount; ++i)
        if (AnsiUpperCase(definition.EnvCodes[i]) == upperName) return true;
    return false;
}

}  // namespace

std::vector<std::string> BuildExcludedDirs(const SetupDefinition& definition,
                                           const std::vector<bool>& envChecked) {
    std::vector<std::string> dirs;
    for (size_t i = 0; i < envChecked.size(); ++i)
        if (!envChecked[i]) dirs.push_back(AnsiUpperCase(definition.EnvCodes[static_cast<int>(i)]));
    for (int i = 0; i < definition.ExcludeDirCount; ++i) {
        const std::string upper = AnsiUpperCase(definition.ExcludeDir[i]);
        if (!IsEnvironmentCode(definition, upper)) dirs.push_back(upper);
    }
    return dirs;
}

}  // namespace qz
