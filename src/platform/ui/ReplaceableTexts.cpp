/*
 * Keeps one table of texts, filled with the defaults at first use, which callers read and
 * overwrite by number. Reads and replacements share the same index function and the same
 * function-local table, so the next read sees a replacement.
 */
#include "platform/ui/ReplaceableTexts.h"

#include <array>

namespace qz {
namespace {

// Defaults: the Russian texts in Windows-1251, in table order.
const std::array<const char*, kPlatformTextCount> kDefaults = {
    "\xD3\xEA\xE0\xE7\xE0\xED\xED\xFB\xE9 \xEA\xE0\xF2\xE0\xEB\xEE\xE3 \xED\xE5 "
    "\xF1\xF3\xF9\xE5\xF1\xF2\xE2\xF3\xE5\xF2. \xD1\xEE\xE7\xE4\xE0\xF2\xFC \xE5\xE3\xEE?",
    "\xC2\xFB\xE1\xEE\xF0 \xEA\xE0\xF2\xE0\xEB\xEE\xE3\xE0",
    "\xC8\xEC\xFF \xEA\xE0\xF2\xE0\xEB\xEE\xE3\xE0:",
    "\xC4\xE8\xF1\xEA\xE8:",
    "\xCA\xE0\xF2\xE0\xEB\xEE\xE3\xE8:",
    "\xD4\xE0\xE9\xEB\xFB: (*.*)",
    "\xD1\xE5\xF2\xFC...",
    "\xCE\xF2\xEC\xE5\xED\xE0",
    "\xC4\xE0",
    "\xCD\xE5\xF2",
    "\xCF\xF0\xE5\xE4\xF3\xEF\xF0\xE5\xE6\xE4\xE5\xED\xE8\xE5",
    "\xCE\xF8\xE8\xE1\xEA\xE0",
    "\xC8\xED\xF4\xEE\xF0\xEC\xE0\xF6\xE8\xFF",
    "\xCF\xEE\xE4\xF2\xE2\xE5\xF0\xE6\xE4\xE5\xED\xE8\xE5",
    "\xCE\xF2\xEC\xE5\xED\xE0",
    "\xC4\xE0",
    "\xCD\xE5\xF2",
    "\xCF\xEE\xE2\xF2\xEE\xF0",
    "\xC4\xE0\xEB\xE5\xE5",
};

// Built on the first call, so that constructors of other statics can already ask for a text.
std::array<std::string, kPlatformTextCount>& Texts() {
    static std::array<std::string, kPlatformTextCount> texts = [] {
        std::array<std::string, kPlatformTextCount> initial;
        for (int i = 0; i < kPlatformTextCount; ++i) initial[i] = kDefaults[i];
        return initial;
    }();
    return texts;
}

// Numbers start at 1 and rows at 0: MsgIgnoreButton, 19, gives row 18. A number outside 1 to 19
// falls back to row 0, for replacements as well as reads.
size_t IndexOf(PlatformText which) {
    const int row = static_cast<int>(which);
    return row >= 1 && row <= kPlatformTextCount ? static_cast<size_t>(row - 1) : 0;
}

}  // namespace

// The reference points into the table, so a later SetPlatformText for the same text changes what
// it shows.
const std::string& GetPlatformText(PlatformText which) { return Texts()[IndexOf(which)]; }

void SetPlatformText(PlatformText which, std::string text) {
    Texts()[IndexOf(which)] = std::move(text);
}

}  // namespace qz
