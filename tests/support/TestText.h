// Helpers of the setup and installation tests: Windows-1251 texts made
// readable as UTF-8, and a fresh interface language for each test.
#pragma once
#include <string>

#include "setup/Language.h"
#include "setup/SetupDefinition.h"
#include "setup/Windows1251.h"

namespace qz::test {

// The UTF-8 form of an 8-bit Windows-1251 text, as a plain std::string.
inline std::string Utf8(const std::string& ansi) {
    const std::u8string u = Windows1251ToUtf8(ansi);
    return std::string(u.begin(), u.end());
}

// Windows-1251 of a UTF-8 text written in a plain literal.
inline std::string Ansi(const std::string& utf8) {
    return Utf8ToWindows1251(std::u8string_view(reinterpret_cast<const char8_t*>(utf8.data()), utf8.size()));
}

// A fresh interface language set to code ("en" or "ru"; empty: none yet).
inline TInterfaceLanguage LanguageOf(const std::string& code) {
    TInterfaceLanguage language;
    if (!code.empty()) SetLanguage(language, code);
    return language;
}

}  // namespace qz::test
