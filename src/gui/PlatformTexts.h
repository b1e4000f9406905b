// The 19 texts of the platform's own dialogs (directory selection dialog,
// message dialog captions and buttons) that follow the interface language,
// and the change of the interface language that carries them along.
#pragma once
#include <array>
#include <string>
#include <string_view>

#include "platform/ui/ReplaceableTexts.h"

namespace qz {

struct TInterfaceLanguage;

// One row of the platform text table: the platform text and its two twins.
struct PlatformTextRow {
    PlatformText text;  // the table holds every platform text, in the order of replacement
    std::u8string_view russian;
    std::string_view english;
};

const std::array<PlatformTextRow, 19>& PlatformTextTable();

// From now on the platform shows, for that row, the Russian text when the
// language is "ru" and the English text otherwise.
void ReplacePlatformText(const TInterfaceLanguage& language, PlatformText text, const std::string& russian,
                         const std::string& english);

// Replaces every row of the table, in its order.
void ReplaceAllPlatformTexts(const TInterfaceLanguage& language);

// SetLanguage, and when the language changed, every platform text after it.
void SwitchLanguage(TInterfaceLanguage& language, const std::string& code);

}  // namespace qz
