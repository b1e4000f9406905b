// The code-page services of CodePage.h over the native backend's tables.
#include "platform/services/CodePage.h"

#include "platform/services/native/AnsiText.h"
#include "platform/services/native/MachineLocale.h"

namespace qz {

void OemToAnsi(std::string& text) {
    const native::CodePages pages = native::ActiveCodePages();
    const uint8_t* table = FindOemToAnsiTable(pages.oem->number, pages.ansi->number);
    for (char& c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) continue;
        // Pairs without a table of their own go through Unicode, '?' for what is missing.
        c = table != nullptr ? static_cast<char>(table[byte - 0x80])
                             : native::UnicodeToAnsi(pages.oem->unicode[byte - 0x80]);
    }
}

int CompareTextIgnoreCase(const std::string& a, const std::string& b) {
    const int order = native::AnsiCaseKey(a).compare(native::AnsiCaseKey(b));
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

std::string AnsiUpperCase(const std::string& text) {
    std::string result = text;
    for (char& c : result) c = native::AnsiUpper(c);
    return result;
}

std::string AnsiLowerCase(const std::string& text) {
    std::string result = text;
    for (char& c : result) c = native::AnsiLower(c);
    return result;
}

std::string AnsiToUtf8(const std::string& ansi) { return native::AnsiToUtf8(ansi); }
std::string Utf8ToAnsi(const std::string& utf8) { return native::Utf8ToAnsi(utf8); }

}  // namespace qz
