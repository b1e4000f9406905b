// The top-level archive directories whose members are not installed: built by
// Install from the environment choice and the configured exclusions, handed
// to the run, read by the placement of files.
#pragma once
#include <string>
#include <vector>

namespace qz {

struct SetupDefinition;

// Builds the list: the upper-case code of every environment whose item is not
// checked (envChecked holds one mark per environment, in definition order),
// then every ExcludeDir entry that is none of the environment codes.
std::vector<std::string> BuildExcludedDirs(const SetupDefinition& definition,
                                           const std::vector<bool>& envChecked);

}  // namespace qz
