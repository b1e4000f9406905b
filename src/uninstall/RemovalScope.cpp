#include "uninstall/RemovalScope.h"

#include "platform/services/CodePage.h"
#include "platform/services/FileSystem.h"
#include "platform/services/MachineInfo.h"

namespace qz {

namespace {

bool StartsWithDrive(const std::string& path) {
    const unsigned char letter = static_cast<unsigned char>(path.empty() ? 0 : path[0] & ~0x20);
    return path.size() >= 3 && letter >= 'A' && letter <= 'Z' && path[1] == ':' && path[2] == '\\';
}

// Characters no plain Windows path holds: wildcards, quotes, bars, angle
// brackets, control characters, a colon after the drive (a data stream), "/".
bool HasForbiddenCharacter(const std::string& path) {
    for (size_t i = 0; i < path.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(path[i]);
        if (c < 0x20 || c == 0x7F) return true;
        if (std::string_view("*?\"<>|/").find(static_cast<char>(c)) != std::string_view::npos) return true;
        if (c == ':' && i != 1) return true;
    }
    return false;
}

// The names after the drive ("C:\a\b" gives a, b).
std::vector<std::string> NamesOf(const std::string& path) {
    std::vector<std::string> names;
    size_t start = 3;
    while (start <= path.size()) {
        const size_t end = std::min(path.find('\\', start), path.size());
        names.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    return names;
}

// "..", ".", a name of dots and blanks only, or one that Windows would cut
// short (a trailing dot or blank) could name another file than it reads.
bool IsMisleadingName(const std::string& name) {
    if (name.empty()) return true;
    if (name.find_first_not_of(". ") == std::string::npos) return true;
    return name.back() == '.' || name.back() == ' ';
}

bool HasDotDot(const std::string& path) {
    for (const std::string& name : NamesOf(path))
        if (name == "..") return true;
    return false;
}

}  // namespace

std::string ParentOf(const std::string& path) {
    const size_t last = path.find_last_of('\\');
    return last == std::string::npos ? std::string() : path.substr(0, last);
}

bool IsBelow(const std::string& path, const std::string& root) {
    if (root.empty() || path.size() <= root.size() + 1 || path[root.size()] != '\\') return false;
    return SameTextIgnoreCase(path.substr(0, root.size()), root);
}

TRemovalScope ScopeOfLog(const std::string& logPath) {
    TRemovalScope scope;
    scope.ProgramsDir = SpecialFolderPath(SpecialFolder::Programs);
    scope.DesktopDir = SpecialFolderPath(SpecialFolder::DesktopDirectory);
    scope.WindowsDir = ParentOf(SystemDirectory());
    const std::string uninstallDir = ParentOf(logPath);
    const std::string installDir = ParentOf(uninstallDir);
    const bool inUninst = SameTextIgnoreCase(uninstallDir.substr(uninstallDir.find_last_of('\\') + 1), "UNINST");
    if (inUninst && StartsWithDrive(logPath) && installDir.size() > 2) scope.InstallDir = installDir;
    return scope;
}

std::string TreeOf(const TRemovalScope& scope, const std::string& path) {
    if (IsBelow(path, scope.WindowsDir)) return {};
    for (const std::string* root : {&scope.InstallDir, &scope.ProgramsDir, &scope.DesktopDir})
        if (IsBelow(path, *root)) return *root;
    return {};
}

std::string RefusalOf(const TRemovalScope& scope, const std::string& line) {
    if (!StartsWithDrive(line) || HasForbiddenCharacter(line)) return "not an absolute path";
    if (HasDotDot(line)) return "has a .. component";
    for (const std::string& name : NamesOf(line))
        if (IsMisleadingName(name)) return "not an absolute path";
    const std::string tree = TreeOf(scope, line);
    if (tree.empty()) return "lies outside the installation's folders";
    if (!LinkOnTheWay(tree, line.substr(tree.size() + 1)).empty()) return "leads through a link";
    if (DirectoryIsThere(line)) return "names a directory";
    return {};
}

}  // namespace qz
