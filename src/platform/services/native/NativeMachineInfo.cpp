// Machine facts natively: the folders of the machine root, the language of the
// locale, and the program's path and arguments from /proc.
#include <unistd.h>

#include <fstream>
#include <iterator>

#include "platform/services/MachineInfo.h"
#include "platform/services/native/AnsiText.h"
#include "platform/services/native/MachineLayout.h"
#include "platform/services/native/MachineLocale.h"
#include "platform/services/native/PathMapping.h"

namespace qz {

// The layout call comes before the path is asked for, here and in SpecialFolderPath, so a caller
// gets the path only after that step has run.
std::string SystemDirectory() {
    native::EnsureMachineLayout();
    return native::SystemFolderPath();
}

std::string SpecialFolderPath(SpecialFolder folder) {
    native::EnsureMachineLayout();
    return folder == SpecialFolder::Programs ? native::ProgramsFolderPath() : native::DesktopFolderPath();
}

std::string SystemLanguageEnglishName() { return native::LanguageEnglishName(); }

uint16_t SystemUiLanguage() { return native::UiLanguageId(); }

std::string OwnProgramPath() {
    char buffer[4096];
    // readlink adds no terminating zero, so the text is built from the returned length. A failed
    // or empty read gives an empty path.
    const ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (length <= 0) return {};
    return native::WindowsPathOfHost(std::string(buffer, static_cast<size_t>(length)));
}

// The kernel ends each argument with a zero byte. For "app\0-x\0" start is 3, end is 6 and "-x" is
// stored; then start + 1 equals the size 7 and the loop ends. An empty argument between two zeros
// is kept as an empty string, and an unreadable file gives an empty list.
std::vector<std::string> CommandLineArguments() {
    std::ifstream file("/proc/self/cmdline", std::ios::binary);
    const std::string all((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::vector<std::string> arguments;
    size_t start = all.find('\0');  // after the program's name
    while (start != std::string::npos && start + 1 < all.size()) {
        const size_t end = all.find('\0', start + 1);
        arguments.push_back(native::Utf8ToAnsi(all.substr(start + 1, end - start - 1)));
        start = end;
    }
    return arguments;
}

}  // namespace qz
