#include "setup/SetupConfig.h"

#include "platform/services/Exceptions.h"
#include "platform/services/FileSystem.h"
#include "platform/services/IniFile.h"
#include "setup/SetupDefinition.h"
#include "platform/services/AsciiText.h"

namespace qz {
namespace {

constexpr int kMaxExcludeDirs = 20;

bool ReadFlag(const TIniFile& ini, const char* section, const char* key, bool defaultValue) {
    return ini.ReadInteger(section, key, defaultValue ? 1 : 0) != 0;
}

void SetDefaults(SetupDefinition& d) {
    d.ConfigInstallDir.clear();
    d.AutoRun = false;
    d.SelectDialog = true;
    d.FinalMessage = true;
    d.StartMenu = true;
    d.Desktop = true;
    d.Run = true;
    d.Params.clear();
    d.ExcludeDirCount = 0;
}

void ReadValues(const TIniFile& ini, SetupDefinition& d) {
    d.ConfigInstallDir = ExpandProgramFilesDir(ini.ReadString("Main", "InstallDir", ""), d.ProgramFilesDir);
    d.AutoRun = ReadFlag(ini, "Main", "AutoRun", false);
    d.SelectDialog = ReadFlag(ini, "Main", "SelectDialog", true);
    d.FinalMessage = ReadFlag(ini, "Main", "FinalMessage", true);
    d.StartMenu = ReadFlag(ini, "Links", "StartMenu", true);
    d.Desktop = ReadFlag(ini, "Links", "Desktop", true);
    d.Run = ReadFlag(ini, "Setup", "Run", true);
    // Read for completeness; the main window replaces it with the language switch.
    d.Params = ini.ReadString("Setup", "Params", "");
    for (int i = 1; i <= kMaxExcludeDirs; ++i) {
        const std::string entry = ini.ReadString("ExcludeDir", std::to_string(i), "");
        if (entry.empty()) break;
        d.ExcludeDir[d.ExcludeDirCount] = entry;
        ++d.ExcludeDirCount;
    }
}

}  // namespace

std::string ExpandProgramFilesDir(const std::string& text, const std::string& programFilesDir) {
    static const std::string macro = "%PROGRAMFILESDIR%";
    const size_t at = UpperAscii(text).find(macro);
    if (at == std::string::npos) return text;
    return text.substr(0, at) + programFilesDir + text.substr(at + macro.size());
}

void ReadSetupConfig(const std::string& configFile, SetupDefinition& definition) {
    SetDefaults(definition);
    if (!FileIsThere(configFile)) return;
    try {
        ReadValues(TIniFile(configFile), definition);
    } catch (const Exception&) {
        // An unreadable configuration file is optional input: what was read stays.
    }
}

}  // namespace qz
