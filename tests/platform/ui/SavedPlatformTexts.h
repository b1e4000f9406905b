// The platform's replaceable texts are one set per process: a test or the
// demonstration program that changes them keeps what it found and puts it back.
#pragma once
#include <string>
#include <vector>

#include "platform/ui/ReplaceableTexts.h"

namespace qz::test {

// Every replaceable text as it is now, in the table's order.
inline std::vector<std::string> CurrentPlatformTexts() {
    std::vector<std::string> texts;
    for (int row = 1; row <= kPlatformTextCount; ++row) texts.push_back(GetPlatformText(static_cast<PlatformText>(row)));
    return texts;
}

// Sets every text from a list made by CurrentPlatformTexts.
inline void RestorePlatformTexts(const std::vector<std::string>& texts) {
    for (int row = 1; row <= kPlatformTextCount; ++row)
        SetPlatformText(static_cast<PlatformText>(row), texts[static_cast<size_t>(row - 1)]);
}

// The texts found at construction are back after destruction.
class SavedPlatformTexts {
public:
    SavedPlatformTexts() : saved_(CurrentPlatformTexts()) {}
    ~SavedPlatformTexts() { RestorePlatformTexts(saved_); }
    SavedPlatformTexts(const SavedPlatformTexts&) = delete;
    SavedPlatformTexts& operator=(const SavedPlatformTexts&) = delete;

private:
    std::vector<std::string> saved_;
};

}  // namespace qz::test
