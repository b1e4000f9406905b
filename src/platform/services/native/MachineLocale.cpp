#include "platform/services/native/MachineLocale.h"

#include <cstdlib>

namespace qz::native {
namespace {

bool StartsWith(const std::string& text, const char* prefix) {
    return text.rfind(prefix, 0) == 0;
}

bool IsRussian() { return StartsWith(LocaleName(), "ru"); }

// "866,1251" -> the two tables; false when the text names no known pair.
bool ParseCodePages(const char* text, CodePages& pages) {
    char* end = nullptr;
    const long oem = std::strtol(text, &end, 10);
    if (end == text || (*end != ',' && *end != ';')) return false;
    const long ansi = std::strtol(end + 1, nullptr, 10);
    const OemCodePage* oemPage = FindOemCodePage(static_cast<int>(oem));
    const AnsiCodePage* ansiPage = FindAnsiCodePage(static_cast<int>(ansi));
    if (oemPage == nullptr || ansiPage == nullptr) return false;
    pages = {oemPage, ansiPage};
    return true;
}

}  // namespace

std::string LocaleName() {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0') return value;
    }
    return {};
}

std::string LanguageEnglishName() {
    if (IsRussian()) return "Russian";
    if (StartsWith(LocaleName(), "zh_CN")) return "Chinese (Simplified)";
    return "English";
}

uint16_t UiLanguageId() {
    if (IsRussian()) return 0x0419;
    if (StartsWith(LocaleName(), "zh_CN")) return 0x0804;
    return 0x0409;
}

CodePages ActiveCodePages() {
    CodePages pages{};
    const char* setting = std::getenv("QZ_CODEPAGES");
    if (setting != nullptr && ParseCodePages(setting, pages)) return pages;
    if (IsRussian()) return {FindOemCodePage(866), FindAnsiCodePage(1251)};
    return {FindOemCodePage(437), FindAnsiCodePage(1252)};
}

}  // namespace qz::native
