// The shell over COM's shell link object and ShellExecuteExA.
#include <windows.h>
#include <algorithm>
#include <objidl.h>
#include <shellapi.h>
#include <shlobj.h>

#include <thread>

#include "platform/services/Shell.h"

namespace qz {
namespace {

// Releases a COM interface when it goes out of scope.
template <typename Interface>
class ComRef {
public:
    ComRef() = default;
    ~ComRef() {
        if (pointer_ != nullptr) pointer_->Release();
    }
    ComRef(const ComRef&) = delete;
    ComRef& operator=(const ComRef&) = delete;
    Interface** Out() { return &pointer_; }
    Interface* operator->() const { return pointer_; }

private:
    Interface* pointer_ = nullptr;
};

int ShowCommand(ShowMode mode) {
    switch (mode) {
        case ShowMode::Normal: return SW_SHOW;
        case ShowMode::Maximized: return SW_SHOWMAXIMIZED;
        case ShowMode::Minimized: return SW_SHOWMINIMIZED;
        case ShowMode::MinimizedNoActivate: return SW_SHOWMINNOACTIVE;
        default: return SW_HIDE;
    }
}

bool SaveShellLink(const std::string& target, const std::string& arguments, const std::string& workingDir,
                   const std::string& linkFile) {
    ComRef<IShellLinkA> link;
    ComRef<IPersistFile> file;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                                reinterpret_cast<void**>(link.Out()))) ||
        FAILED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(file.Out())))) {
        return false;
    }
    if (FAILED(link->SetPath(target.c_str())) || FAILED(link->SetArguments(arguments.c_str())) ||
        FAILED(link->SetWorkingDirectory(workingDir.c_str()))) {
        return false;
    }
    wchar_t path[kMaxShortcutPathLength + 1] = {};
    const int length = MultiByteToWideChar(CP_ACP, 0, linkFile.data(),
                                           static_cast<int>(std::min(linkFile.size(), kMaxShortcutPathLength)),
                                           path, static_cast<int>(kMaxShortcutPathLength));
    path[length] = L'\0';
    return SUCCEEDED(file->Save(path, TRUE));
}

}  // namespace

bool CreateShortcut(const std::string& target, const std::string& arguments, const std::string& workingDir,
                    const std::string& linkFile) {
    // On a thread of its own in the multithreaded apartment, which the shell
    // link object supports: the caller's thread keeps its COM state, and COM
    // makes no hidden window for an apartment (under Wine the first window
    // brings up the desktop process, some 0.4 s, in a run that shows none).
    bool saved = false;
    std::thread worker([&] {
        const HRESULT started = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
        saved = SUCCEEDED(started) && SaveShellLink(target, arguments, workingDir, linkFile);
        if (SUCCEEDED(started)) CoUninitialize();
    });
    worker.join();
    return saved;
}

bool StartProgram(const std::string& file, const std::string& parameters, const std::string& dir, ShowMode mode) {
    SHELLEXECUTEINFOA info{};
    info.cbSize = sizeof info;
    // Failures are reported to the caller; the shell must not put up its own
    // error box, which would block an unattended run.
    info.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_FLAG_NO_UI;
    info.lpFile = file.c_str();
    info.lpParameters = parameters.c_str();
    info.lpDirectory = dir.c_str();
    info.nShow = ShowCommand(mode);
    if (!ShellExecuteExA(&info)) return false;
    // The program runs on its own; its handle is not needed.
    if (info.hProcess != nullptr) CloseHandle(info.hProcess);
    return true;
}

}  // namespace qz
