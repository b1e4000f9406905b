// Hands the setup layer's requests to the platform layer.
#include "setup/PlatformTexts.h"

namespace qz {

void ReplacePlatformText(int row, const std::string& russian, const std::string& english) {
    (void)row; (void)russian; (void)english;
}

}  // namespace qz
