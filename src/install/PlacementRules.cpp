#include "install/PlacementRules.h"

#include "archive/ReservedNames.h"
#include "install/RunMacros.h"
#include "platform/services/AsciiText.h"
#include "platform/services/CodePage.h"
#include "setup/SetupDefinition.h"

namespace qz {

std::string DirectoryPart(const std::string& path) {
    const size_t slash = path.rfind('\\');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

bool IsExcludedDir(const std::vector<std::string>& excludedDirs, const std::string& dir) {
    const std::string first = TrimSpaceAndControls(AnsiUpperCase(dir.substr(0, dir.find('\\'))));
    for (const std::string& excluded : excludedDirs)
        if (SameTextIgnoreCase(first, excluded)) return true;
    return false;
}

bool IsSystemMember(const std::string& memberName) {
    return UpperAscii(memberName.substr(0, 7)) == "SYSTEM\\";
}

bool IsKeptFile(const SetupDefinition& definition, const std::string& memberName) {
    const std::string upper = AnsiUpperCase(memberName);
    for (int i = 0; i < definition.KeepFileCount; ++i)
        if (AnsiUpperCase(definition.KeepFiles[i]) == upper) return true;
    return false;
}

bool IsCoreLibrary(const std::string& path) {
    const std::string upper = AnsiUpperCase(path);
    return upper.find("QZ4.DLL") != std::string::npos || upper.find("QZ4TOOLS.DLL") != std::string::npos;
}

namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// A component that Windows would read as the current or a parent directory
// once trailing dots and blanks are dropped.
bool IsDotsOnly(const std::string& component) {
    if (component.find('.') == std::string::npos) return false;
    return component.find_first_not_of(". ") == std::string::npos;
}

}  // namespace

bool IsSafeMemberName(const std::string& memberName) {
    if (memberName.empty() || IsSeparator(memberName.front())) return false;
    for (char c : memberName) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F || c == ':') return false;
    }
    size_t start = 0;
    while (start < memberName.size()) {
        size_t end = start;
        while (end < memberName.size() && !IsSeparator(memberName[end])) ++end;
        const std::string component = memberName.substr(start, end - start);
        if (component.empty() || IsDotsOnly(component)) return false;
        if (IsReservedOnWindows(component) || UpperAscii(component).find(UpperAscii(kAsideMark)) != std::string::npos)
            return false;
        start = end + 1;
    }
    return true;
}

std::string DestinationOf(const SetupDefinition& definition, const std::string& memberName) {
    if (IsSystemMember(memberName)) return definition.SystemDir + '\\' + memberName.substr(7, 200);
    return definition.InstallDir + '\\' + memberName;
}

}  // namespace qz

