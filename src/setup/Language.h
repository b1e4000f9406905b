// The interface language of the setup program ("en" or "ru"): its start-up
// determination, the current and the system language, and the resolution of
// a (Russian, English) text pair. The program holds one TInterfaceLanguage and
// hands it to what resolves texts.
#pragma once
#include <string>
#include <vector>

namespace qz {

struct TInterfaceLanguage {
    std::string current;  // "ru" or "en"; empty until the first SetLanguage
    std::string system;   // "ru", "ch" or "en": the machine's own language
};

// Makes code current when it is "ru" or "en" (any letter case) and differs from
// the current one, and returns true then (the windows' own texts must follow).
// Anything else changes nothing and returns false.
bool SetLanguage(TInterfaceLanguage& language, const std::string& code);

// The Russian text when the current language is "ru", else the English one.
std::string ChooseText(const TInterfaceLanguage& language, const std::string& russian, const std::string& english);

// The code lower-cased when it is "ru" or "en", else the empty text.
std::string NormalizeLanguageCode(const std::string& code);

// "ru" for the language name "Russian", "ch" for "Chinese (Simplified)", "en"
// for any other name, the empty one included (exact comparison).
std::string LanguageCodeOfName(const std::string& englishLanguageName);
// LanguageCodeOfName of the system default locale's language.
std::string SystemLanguageCode();

// The code of the first argument beginning with "-l" (any case): the rest of
// it, lower-cased, when that is "ru" or "en", else empty; empty when no
// argument begins with "-l".
std::string LanguageOfArguments(const std::vector<std::string>& arguments);
// NormalizeLanguageCode of the "Locale" value of section "LocaleInfo" in the
// file directory + "\qz.ini"; empty when the file is absent or unreadable.
std::string LanguageOfLocaleFile(const std::string& directory);

// The start-up code: LanguageOfArguments, else LanguageOfLocaleFile of the
// current directory (when known), else "en".
std::string StartLanguageCode(const std::vector<std::string>& arguments, const std::string& currentDirectory);

// The start-up determination: the system language, and as the current one the
// command line's code, else the locale file's in the current directory, else "en".
TInterfaceLanguage DetectStartLanguage();

}  // namespace qz
