#include "platform/services/native/PathMapping.h"

#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/services/native/AnsiText.h"
#include "platform/services/native/FolderEntries.h"
#include "platform/services/native/MachineLayout.h"

namespace qz::native {
namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

bool IsDriveLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

bool Exists(const std::string& hostPath) {
    struct stat info {};
    return lstat(hostPath.c_str(), &info) == 0;
}

std::string JoinHost(const std::string& folder, const std::string& name) {
    return folder.empty() || folder.back() == '/' ? folder + name : folder + "/" + name;
}

// Splits at "\" and "/", dropping empty parts and "." and resolving "..".
std::vector<std::string> SplitComponents(const std::string& path, size_t start) {
    std::vector<std::string> parts;
    std::string current;
    auto finish = [&] {
        if (current == "..") {
            if (!parts.empty()) parts.pop_back();
        } else if (!current.empty() && current != ".") {
            parts.push_back(current);
        }
        current.clear();
    };
    for (size_t i = start; i < path.size(); ++i) {
        if (IsSeparator(path[i])) {
            finish();
        } else {
            current += path[i];
        }
    }
    finish();
    return parts;
}

std::string HostCurrentDirectory() {
    char buffer[PATH_MAX];
    return getcwd(buffer, sizeof buffer) != nullptr ? std::string(buffer) : std::string("/");
}

std::string Canonical(const std::string& hostPath) {
    char buffer[PATH_MAX];
    return realpath(hostPath.c_str(), buffer) != nullptr ? std::string(buffer) : hostPath;
}

// "X:\rest" when hostPath lies in folder (given canonically), else empty.
std::string UnderFolder(const std::string& hostPath, const std::string& folder, char letter) {
    if (hostPath.compare(0, folder.size(), folder) != 0) return {};
    if (hostPath.size() > folder.size() && hostPath[folder.size()] != '/') return {};
    std::string result{letter, ':', '\\'};
    for (const std::string& part : SplitComponents(hostPath, folder.size())) {
        result += Utf8ToAnsi(part) + "\\";
    }
    if (result.size() > 3) result.pop_back();
    return result;
}

// folder joined with the first count of parts (ANSI names), each as written.
std::string JoinAsWritten(const std::string& folder, const std::vector<std::string>& parts, size_t count) {
    std::string host = folder;
    for (size_t i = 0; i < count; ++i) host = JoinHost(host, AnsiToUtf8(parts[i]));
    return host;
}

// The names of a path (ANSI) in UTF-8, each after a "/", with where each
// begins: names i..k-1 are text.substr(begins[i], begins[k] - begins[i]).
struct ExactNames {
    std::string text;
    std::vector<size_t> begins;

    explicit ExactNames(const std::vector<std::string>& parts) {
        for (const std::string& part : parts) {
            begins.push_back(text.size());
            text += '/';
            text += AnsiToUtf8(part);
        }
        begins.push_back(text.size());
    }

    // host joined with names from..to-1 as written.
    std::string Below(const std::string& host, size_t from, size_t to) const {
        if (from == to) return host;
        const size_t skip = !host.empty() && host.back() == '/' ? 1 : 0;
        return host + text.substr(begins[from] + skip, begins[to] - begins[from] - skip);
    }
};

// How many names from first on exist below host as written: the most count
// for which host/names[first..first+count) can be lstat()ed. A path that
// exists has every prefix existing, so the count is found by stepping up from
// the deepest name in doubling steps and then halving: a few lookups however
// deep the path, and two when all but the last name exist.
size_t ExistingAsWritten(const std::string& host, const ExactNames& names, size_t first) {
    const size_t total = names.begins.size() - 1 - first;
    auto exists = [&](size_t count) {
        struct stat info {};
        return lstat(names.Below(host, first, first + count).c_str(), &info) == 0;
    };
    size_t missing = total + 1;  // a count known not to exist (total + 1: none yet)
    size_t known = 0;            // a count known to exist
    for (size_t step = 1; missing > 1; step *= 2) {
        const size_t next = missing > step ? missing - step : 0;
        if (next == 0 || exists(next)) {
            known = next;
            break;
        }
        missing = next;
    }
    while (missing - known > 1) {
        const size_t middle = known + (missing - known) / 2;
        if (exists(middle)) {
            known = middle;
        } else {
            missing = middle;
        }
    }
    return known;
}

// How many of parts (ANSI names) below folder exist, each found as written
// or else without regard to case; host receives the host path of those. The
// names after the first missing one are missing too: they are not looked up.
size_t ResolveExisting(const std::string& folder, const std::vector<std::string>& parts, std::string& host) {
    const ExactNames names(parts);
    host = folder;
    size_t done = 0;
    while (done < parts.size()) {
        const size_t exact = ExistingAsWritten(host, names, done);
        host = names.Below(host, done, done + exact);
        done += exact;
        if (done == parts.size()) break;
        // The next name is missing as written: an entry in another letter case, or nothing.
        bool searched = false;
        const auto entry = FindEntryIgnoringCase(host, parts[done], searched);
        if (!entry) break;
        host = JoinHost(host, *entry);
        ++done;
    }
    return done;
}

// The host path of parts (ANSI names) below folder, each resolved without
// regard to case. Most paths exist as written, or all but their last name do
// (a file about to be made): those take one or two lookups. Below a name that
// is missing in every letter case, the names are taken as written. When the
// path exists as written, found receives its lstat() status.
std::string ResolveComponents(const std::string& folder, const std::vector<std::string>& parts,
                              std::optional<struct stat>& found) {
    if (parts.empty()) return folder;
    const std::string exactParent = JoinAsWritten(folder, parts, parts.size() - 1);
    const std::string exact = JoinHost(exactParent, AnsiToUtf8(parts.back()));
    struct stat info {};
    if (lstat(exact.c_str(), &info) == 0) {
        found = info;
        return exact;
    }
    if (parts.size() > 1) {
        bool searched = false;
        const auto entry = FindEntryIgnoringCase(exactParent, parts.back(), searched);
        if (searched) return JoinHost(exactParent, entry.value_or(AnsiToUtf8(parts.back())));
    }
    std::string host;
    const size_t resolved = ResolveExisting(folder, parts, host);
    for (size_t i = resolved; i < parts.size(); ++i) host = JoinHost(host, AnsiToUtf8(parts[i]));
    return host;
}

}  // namespace

std::string MachineRoot() {
    for (const char* variable : {"QZ_MACHINE_ROOT", "WINEPREFIX"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0') return value;
    }
    const char* home = std::getenv("HOME");
    return std::string(home != nullptr ? home : "") + "/.wine";
}

std::string DriveFolder(char letter) {
    const char lower = static_cast<char>(letter | 0x20);
    if (lower == 'z') return "/";
    return MachineRoot() + "/drive_" + lower;
}

std::string CurrentWindowsDirectory() {
    // Mapping a host path looks at every drive folder: the result is kept for
    // as long as the current directory and the machine root stay the same.
    static std::mutex mutex;
    static std::string hostDirectory, machineRoot, windowsDirectory;
    const std::lock_guard<std::mutex> lock(mutex);
    std::string host = HostCurrentDirectory();
    std::string root = MachineRoot();
    if (host != hostDirectory || root != machineRoot || windowsDirectory.empty()) {
        windowsDirectory = WindowsPathOfHost(host);
        hostDirectory = std::move(host);
        machineRoot = std::move(root);
    }
    return windowsDirectory;
}

namespace {

// A Windows path made absolute: the host folder of its drive and its names below it.
struct DrivePath {
    std::string driveFolder;
    std::vector<std::string> parts;
};

DrivePath Locate(const std::string& windowsPath) {
    std::string absolute;
    if (windowsPath.size() >= 2 && IsDriveLetter(windowsPath[0]) && windowsPath[1] == ':') {
        absolute = windowsPath;
    } else if (!windowsPath.empty() && windowsPath[0] == '/') {
        absolute = "Z:" + windowsPath;
    } else {
        const std::string current = CurrentWindowsDirectory();
        absolute = !windowsPath.empty() && IsSeparator(windowsPath[0])
                       ? current.substr(0, 2) + windowsPath
                       : current + "\\" + windowsPath;
    }
    if ((absolute[0] | 0x20) == 'c') EnsureMachineLayout();
    return {DriveFolder(absolute[0]), SplitComponents(absolute, 2)};
}

// The host path of a Windows path; found as with ResolveComponents.
std::string Resolve(const std::string& windowsPath, std::optional<struct stat>& found) {
    const DrivePath path = Locate(windowsPath);
    return ResolveComponents(path.driveFolder, path.parts, found);
}

}  // namespace

void SplitAtExisting(const std::string& windowsPath, std::string& existingHost, std::vector<std::string>& missing) {
    DrivePath path = Locate(windowsPath);
    const size_t found = ResolveExisting(path.driveFolder, path.parts, existingHost);
    missing.assign(std::make_move_iterator(path.parts.begin() + static_cast<std::ptrdiff_t>(found)),
                   std::make_move_iterator(path.parts.end()));
}

std::string HostPathAsWritten(const std::string& windowsPath) {
    const DrivePath path = Locate(windowsPath);
    return JoinAsWritten(path.driveFolder, path.parts, path.parts.size());
}

std::string HostPathOf(const std::string& windowsPath) {
    std::optional<struct stat> found;
    return Resolve(windowsPath, found);
}

bool StatHostPath(const std::string& windowsPath, std::string& hostPath, struct stat& info) {
    std::optional<struct stat> found;
    hostPath = Resolve(windowsPath, found);
    if (found && !S_ISLNK(found->st_mode)) {
        info = *found;
        return true;
    }
    return stat(hostPath.c_str(), &info) == 0;
}

std::string WindowsPathOfHost(const std::string& hostPath) {
    const std::string absolute =
        !hostPath.empty() && hostPath[0] == '/' ? hostPath : JoinHost(HostCurrentDirectory(), hostPath);
    std::string normalized = "/";
    for (const std::string& part : SplitComponents(absolute, 0)) normalized = JoinHost(normalized, part);
    for (char letter = 'A'; letter < 'Z'; ++letter) {
        const std::string folder = DriveFolder(letter);
        if (!Exists(folder)) continue;
        std::string inDrive = UnderFolder(normalized, Canonical(folder), letter);
        if (inDrive.empty()) inDrive = UnderFolder(normalized, folder, letter);
        if (!inDrive.empty()) return inDrive;
    }
    return UnderFolder(normalized, "", 'Z');
}

}  // namespace qz::native
