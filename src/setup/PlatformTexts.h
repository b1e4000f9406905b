// The 19 texts of the platform's own dialogs (directory selection dialog,
// message dialog captions and buttons) that follow the interface language.
#pragma once
#include <array>
#include <string>
#include <string_view>

#include "platform/ui/ReplaceableTexts.h"

namespace qz {

// One row of the platform text table: the platform text and its two twins.
struct PlatformTextRow {
    PlatformText text;  // rows 1 to 19, in the order of replacement
    std::u8string_view russian;
    std::string_view english;
};

const std::array<PlatformTextRow, 19>& PlatformTextTable();

// From now on the platform shows, for that row, the Russian text when the
// current language is "ru" and the English text otherwise.
void ReplacePlatformText(PlatformText text, const std::string& russian, const std::string& english);

// Replaces every row of the table, in its order.
void ReplaceAllPlatformTexts();

}  // namespace qz
