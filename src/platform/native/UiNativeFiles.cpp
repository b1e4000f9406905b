// The directory selection dialog's view of the file system on the native
// backend. Windows paths are taken as host paths with slashes until the
// machine root of the file services is linked in.
#include <algorithm>
#include <filesystem>
#include <system_error>

#include "../UiBackend.h"

namespace qz::backend {
namespace {

std::filesystem::path HostPath(const std::string& windowsPath) {
    std::string path = windowsPath;
    std::replace(path.begin(), path.end(), '\\', '/');
    return std::filesystem::path(path);
}

}  // namespace

bool DirectoryExists(const std::string& path) {
    std::error_code error;
    return std::filesystem::is_directory(HostPath(path), error);
}

bool MakeDirectories(const std::string& path) {
    std::error_code error;
    std::filesystem::create_directories(HostPath(path), error);
    return DirectoryExists(path);
}

void ListDirectory(const std::string& path, std::vector<std::string>& directories, std::vector<std::string>& files) {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(HostPath(path), error)) {
        const std::string name = entry.path().filename().string();
        (entry.is_directory(error) ? directories : files).push_back(name);
    }
    std::sort(directories.begin(), directories.end());
    std::sort(files.begin(), files.end());
}

std::vector<std::string> DriveRoots() { return {"C:\\"}; }

}  // namespace qz::backend
