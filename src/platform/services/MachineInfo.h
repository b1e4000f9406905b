// Facts about the machine and the running program: its folders, its language
// and the program's own path and arguments. Natively the folders lie on drive
// C: of the machine root as in a Wine prefix and are created when missing.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace qz {

// The Windows system directory (GetSystemDirectoryA), e.g. "C:\windows\system32".
std::string SystemDirectory();

enum class SpecialFolder { Programs, DesktopDirectory };
// The Start-menu Programs folder or the desktop folder of the user
// (SHGetSpecialFolderLocation + SHGetPathFromIDListA); empty when unavailable.
std::string SpecialFolderPath(SpecialFolder folder);

// English name of the system default locale's language (GetLocaleInfoA with
// LOCALE_SENGLANGUAGE), e.g. "Russian"; empty when unknown.
std::string SystemLanguageEnglishName();
// The system's user-interface language id (GetSystemDefaultUILanguage), e.g. 0x0419.
uint16_t SystemUiLanguage();

// Full path of the program's own file.
std::string OwnProgramPath();
// The command-line arguments after the program's name, as ParamStr(1..n) gives them.
std::vector<std::string> CommandLineArguments();

}  // namespace qz
