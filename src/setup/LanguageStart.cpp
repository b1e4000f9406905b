// The start-up determination of the interface language and the system
// language, from the machine's locale, the command line and the locale file.
#include "platform/services/Exceptions.h"
#include "platform/services/FileSystem.h"
#include "setup/Language.h"
#include "platform/services/IniFile.h"
#include "platform/services/MachineInfo.h"

namespace qz {

std::string SystemLanguageCode() { return LanguageCodeOfName(SystemLanguageEnglishName()); }

std::string LanguageOfLocaleFile(const std::string& directory) {
    if (directory.empty()) return {};
    try {
        const std::string file = directory + (directory.back() == '\\' ? "" : "\\") + "qz.ini";
        if (!FileIsThere(file)) return {};
        return NormalizeLanguageCode(TIniFile(file).ReadString("LocaleInfo", "Locale", ""));
    } catch (const Exception&) {
        return {};  // the locale file is optional input
    }
}

std::string StartLanguageCode(const std::vector<std::string>& arguments, const std::string& currentDirectory) {
    std::string code = LanguageOfArguments(arguments);
    if (code.empty()) code = LanguageOfLocaleFile(currentDirectory);
    return code.empty() ? "en" : code;
}

TInterfaceLanguage DetectStartLanguage() {
    TInterfaceLanguage language;
    language.system = SystemLanguageCode();
    std::string directory;
    try {
        directory = CurrentDirectory();
    } catch (const Exception&) {
        // An unknown current directory means no locale file.
    }
    SetLanguage(language, StartLanguageCode(CommandLineArguments(), directory));
    return language;
}

}  // namespace qz
