// Letter case of the run's comparisons that the installation defines as
// ASCII-only (directory names of DirList, macro names).
#pragma once
#include <string>

namespace qz {

// Upper-cases the letters a to z only.
std::string UpperAscii(std::string text);

}  // namespace qz
