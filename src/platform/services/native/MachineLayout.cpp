#include "platform/services/native/MachineLayout.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>

#include "platform/services/FileSystem.h"
#include "platform/services/native/AnsiText.h"
#include "platform/services/native/PathMapping.h"

namespace qz::native {

std::string MachineUserName() {
    const char* user = std::getenv("USER");
    if (user != nullptr && *user != '\0') return Utf8ToAnsi(user);
    const passwd* entry = getpwuid(getuid());
    return entry != nullptr ? Utf8ToAnsi(entry->pw_name) : std::string("user");
}

std::string SystemFolderPath() { return "C:\\windows\\system32"; }

std::string ProgramsFolderPath() {
    return "C:\\users\\" + MachineUserName() + "\\AppData\\Roaming\\Microsoft\\Windows\\Start Menu\\Programs";
}

std::string DesktopFolderPath() { return "C:\\users\\" + MachineUserName() + "\\Desktop"; }

void EnsureMachineLayout() {
    // Any thread may map a path; the folders are made once, by one of them
    // (recursively: making them maps their paths on the same thread).
    static std::recursive_mutex mutex;
    static std::string doneFor;
    const std::lock_guard<std::recursive_mutex> lock(mutex);
    const std::string root = MachineRoot();
    if (root == doneFor) return;
    doneFor = root;  // first, as creating the folders maps C: paths again
    std::error_code error;
    std::filesystem::create_directories(DriveFolder('C'), error);
    for (const std::string& folder :
         {SystemFolderPath(), std::string("C:\\Program Files"), ProgramsFolderPath(), DesktopFolderPath()}) {
        EnsureDirectory(folder);
    }
}

}  // namespace qz::native
