// Shortcuts under Windows (Wine): the files CreateShortcut saves and the files
// of our own .lnk encoding (which the native backend writes) both read back
// through IShellLinkA with the target, arguments and working directory given.
#include <gtest/gtest.h>

#include "ScratchFolder.h"
#include "helpers/ShellLinkReader.h"
#include "platform/services/CodePage.h"
#include "platform/services/FileSystem.h"
#include "platform/services/Shell.h"
#include "platform/services/native/ShellLinkFormat.h"

namespace qz {
namespace {

using test::LoadedLink;
using test::LoadThroughShellLink;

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
