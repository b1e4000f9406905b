// The machine's locale as the native backend sees it: the locale name from the
// environment (LC_ALL, LC_MESSAGES, LANG, the first one set) and what follows
// from it, the way a Windows machine of that language is set up.
#pragma once
#include <cstdint>
#include <string>

#include "platform/services/CodePageTables.h"

namespace qz::native {

// The locale name, e.g. "ru_RU.UTF-8"; empty when none is set.
std::string LocaleName();

// English name of the language: "Russian", "Chinese (Simplified)" or "English".
std::string LanguageEnglishName();
// Windows language id of the user interface: 0x0419, 0x0804 or 0x0409.
uint16_t UiLanguageId();

// The code pages in effect: from QZ_CODEPAGES ("866,1251") when set to two
// known code pages, else 866/1251 for a Russian locale and 437/1252 otherwise.
struct CodePages {
    const OemCodePage* oem;
    const AnsiCodePage* ansi;
};
CodePages ActiveCodePages();

}  // namespace qz::native
