#include "setup/Language.h"

#include "setup/PlatformTexts.h"

namespace qz {
namespace {

struct LanguageState {
    std::string current;
    std::string system;
};

LanguageState& State() {
    static LanguageState state;
    return state;
}

}  // namespace

const std::string& CurrentLanguage() { return State().current; }
const std::string& SystemLanguage() { return State().system; }

void SetSystemLanguage(const std::string& code) { State().system = code; }

void ResetLanguageState() { State() = LanguageState{}; }

std::string LowerAscii(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

void SetLanguage(const std::string& code) {
    const std::string lower = LowerAscii(code);
    if ((lower != "ru" && lower != "en") || lower == State().current) return;
    State().current = lower;
    ReplaceAllPlatformTexts();
}

std::string ChooseText(const std::string& russian, const std::string& english) {
    return State().current == "ru" ? russian : english;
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
