// The Win32 dialogs: message dialogs as our own form, the open-file dialog of
// the system, and the file system as the directory selection dialog sees it.
#include <windows.h>
#include <commdlg.h>

#include <algorithm>

#include "../Dialogs.h"
#include "../UiBackend.h"
#include "../UiDialogForm.h"
#include "../UiScript.h"
#include "../UiTranscript.h"

namespace qz {

int ShowDialogModel(const DialogModel& model) {
    TDialogForm dialog(model);
    return dialog.ShowModal();
}

bool OpenFileDialog(const std::string& title, const std::string& filter, const std::string& initialDir,
                    std::string& fileName) {
    std::string filters = filter;
    std::replace(filters.begin(), filters.end(), '|', '\0');
    filters.append(2, '\0');
    char buffer[MAX_PATH] = "";
    OPENFILENAMEA dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.lpstrFilter = filters.c_str();
    dialog.lpstrFile = buffer;
    dialog.nMaxFile = MAX_PATH;
    dialog.lpstrInitialDir = initialDir.c_str();
    dialog.lpstrTitle = title.c_str();
    dialog.Flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY;
    const bool chosen = GetOpenFileNameA(&dialog) != FALSE;
    if (chosen) fileName = buffer;
    WriteTranscript({"dialog", title, initialDir + "\r\n" + filter, {"&Open", "Cancel"},
                     chosen ? "Open " + fileName : std::string("Cancel")});
    return chosen;
}

namespace backend {

bool DirectoryExists(const std::string& path) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool MakeDirectories(const std::string& path) {
    if (path.empty() || DirectoryExists(path)) return !path.empty();
    const size_t slash = path.find_last_of('\\');
    if (slash != std::string::npos && slash > 2) MakeDirectories(path.substr(0, slash));
    CreateDirectoryA(path.c_str(), nullptr);
    return DirectoryExists(path);
}

void ListDirectory(const std::string& path, std::vector<std::string>& directories, std::vector<std::string>& files) {
    WIN32_FIND_DATAA found;
    const std::string pattern = path + (path.empty() || path.back() != '\\' ? "\\*" : "*");
    HANDLE search = FindFirstFileA(pattern.c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return;
    do {
        const std::string name = found.cFileName;
        if (name == "." || name == "..") continue;
        (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY ? directories : files).push_back(name);
    } while (FindNextFileA(search, &found));
    FindClose(search);
    std::sort(directories.begin(), directories.end());
    std::sort(files.begin(), files.end());
}

std::vector<std::string> DriveRoots() {
    std::vector<std::string> roots;
    const DWORD drives = GetLogicalDrives();
    for (int letter = 0; letter < 26; ++letter)
        if (drives & (1u << letter)) roots.push_back(std::string(1, static_cast<char>('A' + letter)) + ":\\");
    return roots;
}

}  // namespace backend
}  // namespace qz
