// Reads a shortcut file through the shell's own link object (IShellLinkA and
// IPersistFile), for the tests that check .lnk files under Windows or Wine.
#pragma once
#include <windows.h>
#include <objidl.h>
#include <shlobj.h>

#include <string>

namespace qz::test {

struct LoadedLink {
    bool loaded = false;
    std::string path, arguments, workingDirectory;
};

inline LoadedLink LoadThroughShellLink(const std::string& linkFile) {
    LoadedLink result;
    CoInitialize(nullptr);
    IShellLinkA* link = nullptr;
    IPersistFile* file = nullptr;
    if (SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                                   reinterpret_cast<void**>(&link))) &&
        SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file)))) {
        wchar_t wide[MAX_PATH] = {};
        MultiByteToWideChar(CP_ACP, 0, linkFile.c_str(), -1, wide, MAX_PATH);
        char text[1024] = {};
        if (SUCCEEDED(file->Load(wide, STGM_READ))) {
            result.loaded = true;
            link->GetPath(text, sizeof text, nullptr, SLGP_RAWPATH);
            result.path = text;
            link->GetArguments(text, sizeof text);
            result.arguments = text;
            link->GetWorkingDirectory(text, sizeof text);
            result.workingDirectory = text;
        }
    }
    if (file != nullptr) file->Release();
    if (link != nullptr) link->Release();
    return result;
}

}  // namespace qz::test
