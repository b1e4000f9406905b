// Shortcuts under Windows (Wine): the files CreateShortcut saves and the files
// of our own .lnk encoding (which the native backend writes) both read back
// through IShellLinkA with the target, arguments and working directory given.
#include <gtest/gtest.h>
#include <windows.h>
#include <objidl.h>
#include <shlobj.h>

#include "ScratchFolder.h"
#include "platform/CodePage.h"
#include "platform/FileSystem.h"
#include "platform/Shell.h"
#include "platform/ShellLinkFormat.h"

namespace qz {
namespace {

struct LoadedLink {
    bool loaded = false;
    std::string path, arguments, workingDirectory;
};

LoadedLink LoadThroughShellLink(const std::string& linkFile) {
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

TEST(Win32ShellLink, CreatedShortcutReadsBack) {
    test::ScratchFolder folder;
    const std::string target = folder.Path("cleanrun.exe");
    ASSERT_TRUE(test::WriteWholeFile(target, "MZ"));
    const std::string link = folder.Path("QZ for OpenMP Uninstall.lnk");
    ASSERT_TRUE(CreateShortcut(target, "\"C:\\QZ4\\UNINST\\qz.log\"", folder.Path(), link));
    const LoadedLink loaded = LoadThroughShellLink(link);
    ASSERT_TRUE(loaded.loaded);
    EXPECT_TRUE(SameTextIgnoreCase(loaded.path, target)) << loaded.path;
    EXPECT_EQ(loaded.arguments, "\"C:\\QZ4\\UNINST\\qz.log\"");
    EXPECT_EQ(loaded.workingDirectory, folder.Path());
    EXPECT_FALSE(CreateShortcut(target, "", "", folder.Path("no-dir\\x.lnk")));
}

TEST(Win32ShellLink, LongShortcutPathIsCut) {
    test::ScratchFolder folder;
    const std::string target = folder.Path("t.exe");
    ASSERT_TRUE(test::WriteWholeFile(target, "MZ"));
    const std::string cut = folder.Path(std::string(kMaxShortcutPathLength - folder.Path().size() - 1, 'n'));
    ASSERT_EQ(cut.size(), kMaxShortcutPathLength);
    ASSERT_TRUE(CreateShortcut(target, "", "", cut + "tail.lnk"));
    EXPECT_TRUE(FileIsThere(cut));
}

TEST(Win32ShellLink, OurEncodingReadsBack) {
    test::ScratchFolder folder;
    const std::string target = folder.Path("bin\\qz.exe");
    ASSERT_TRUE(EnsureDirectory(folder.Path("bin")));
    ASSERT_TRUE(test::WriteWholeFile(target, "MZ"));
    const std::string linkFile = folder.Path("links\\qz.lnk");
    ASSERT_TRUE(EnsureDirectory(folder.Path("links")));
    ShellLinkFields fields;
    fields.localBasePath = target;
    const std::string relative = RelativeLinkPath(linkFile, target);
    EXPECT_EQ(relative, "..\\bin\\qz.exe");
    fields.relativePath.assign(relative.begin(), relative.end());
    fields.workingDirectory = u"C:\\Work Dir";
    fields.arguments = u"-l ru \"two words\"";
    fields.fileAttributes = FILE_ATTRIBUTE_ARCHIVE;
    fields.fileSize = 2;
    const std::vector<uint8_t> bytes = EncodeShellLink(fields);
    ASSERT_TRUE(test::WriteWholeFile(linkFile, std::string(bytes.begin(), bytes.end())));
    const LoadedLink loaded = LoadThroughShellLink(linkFile);
    ASSERT_TRUE(loaded.loaded);
    EXPECT_TRUE(SameTextIgnoreCase(loaded.path, target)) << loaded.path;
    EXPECT_EQ(loaded.arguments, "-l ru \"two words\"");
    EXPECT_EQ(loaded.workingDirectory, "C:\\Work Dir");
}

}  // namespace
}  // namespace qz
