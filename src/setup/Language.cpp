#include "setup/Language.h"

#include "platform/services/AsciiText.h"

namespace qz {

bool SetLanguage(TInterfaceLanguage& language, const std::string& code) {
    const std::string lower = LowerAscii(code);
    if ((lower != "ru" && lower != "en") || lower == language.current) return false;
    language.current = lower;
    return true;
}

std::string ChooseText(const TInterfaceLanguage& language, const std::string& russian, const std::string& english) {
    return language.current == "ru" ? russian : english;
}

std::string NormalizeLanguageCode(const std::string& code) {
    const std::string lower = LowerAscii(code);
    return lower == "ru" || lower == "en" ? lower : std::string();
}

std::string LanguageCodeOfName(const std::string& englishLanguageName) {
    if (englishLanguageName == "Russian") return "ru";
    if (englishLanguageName == "Chinese (Simplified)") return "ch";
    return "en";
}

std::string LanguageOfArguments(const std::vector<std::string>& arguments) {
    for (const std::string& argument : arguments) {
        if (LowerAscii(argument.substr(0, 2)) == "-l")
            return NormalizeLanguageCode(argument.substr(2));
    }
    return {};
}

}  // namespace qz
