// Machine facts over the Windows calls (ANSI throughout).
#include <windows.h>
#include <shlobj.h>

#include "platform/services/MachineInfo.h"

namespace qz {
namespace {

// The next argument of a command line as ParamStr reads it: blanks separate,
// double quotes group and are dropped, empty quotes before an argument are skipped.
const char* NextArgument(const char* p, std::string& argument) {
    for (;;) {
        while (*p != '\0' && static_cast<unsigned char>(*p) <= ' ') ++p;
        if (p[0] == '"' && p[1] == '"') {
            p += 2;
        } else {
            break;
        }
    }
    argument.clear();
    while (static_cast<unsigned char>(*p) > ' ') {
        if (*p == '"') {
            for (++p; *p != '\0' && *p != '"'; ++p) argument += *p;
            if (*p != '\0') ++p;
        } else {
            argument += *p++;
        }
    }
    return p;
}

}  // namespace

std::string SystemDirectory() {
    char buffer[300] = {};
    GetSystemDirectoryA(buffer, sizeof buffer);
    return buffer;
}

std::string SpecialFolderPath(SpecialFolder folder) {
    const int csidl = folder == SpecialFolder::Programs ? CSIDL_PROGRAMS : CSIDL_DESKTOPDIRECTORY;
    LPITEMIDLIST items = nullptr;
    if (FAILED(SHGetSpecialFolderLocation(nullptr, csidl, &items)) || items == nullptr) return {};
    char buffer[1000] = {};
    const BOOL ok = SHGetPathFromIDListA(items, buffer);
    CoTaskMemFree(items);
    return ok ? std::string(buffer) : std::string();
}

std::string SystemLanguageEnglishName() {
    char buffer[100] = {};
    const int length = GetLocaleInfoA(LOCALE_SYSTEM_DEFAULT, LOCALE_SENGLANGUAGE, buffer, sizeof buffer);
    return length > 0 ? std::string(buffer) : std::string();
}

uint16_t SystemUiLanguage() { return GetSystemDefaultUILanguage(); }

std::string OwnProgramPath() {
    char buffer[MAX_PATH + 1] = {};
    const DWORD length = GetModuleFileNameA(nullptr, buffer, MAX_PATH);
    return std::string(buffer, length);
}

std::vector<std::string> CommandLineArguments() {
    std::vector<std::string> arguments;
    std::string argument;
    const char* p = NextArgument(GetCommandLineA(), argument);  // the program's name
    for (;;) {
        p = NextArgument(p, argument);
        if (argument.empty() && *p == '\0') break;
        arguments.push_back(argument);
    }
    return arguments;
}

}  // namespace qz
