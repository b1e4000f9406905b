// Which log lines the uninstaller may remove: plain absolute paths of files
// below the destination, the Start-menu Programs folder or the desktop; never
// a relative path, a "..", a directory, a path outside those trees (a system
// file, a sibling that merely shares the destination's name as a prefix), and
// never through a link.
#include <gtest/gtest.h>

#include <filesystem>

#include "UninstallScratch.h"
#include "uninstall/RemovalScope.h"

namespace qz {
namespace {

using test::UninstallScratch;

TEST(RemovalScopeTest, LinesAreRemovedOnlyWhenPlainAndInsideTheTrees) {
    UninstallScratch m;
    const TRemovalScope scope = m.Scope();
    ASSERT_EQ(scope.InstallDir, m.Install());
    EnsureDirectory(m.Install("LIB"));
    const std::string dest = m.Install();
    struct Case {
        std::string line;
        const char* refusal;
    };
    const Case cases[] = {
        {dest + "\\LIB\\QZ4OMP.dll", ""},
        {dest + "\\not there yet.txt", ""},
        {scope.ProgramsDir + "\\QZ for OpenMP\\QZ for OpenMP Uninstall.lnk", ""},
        {scope.DesktopDir + "\\QZ.lnk", ""},
        {"QZ4\\LIB\\QZ4OMP.dll", "not an absolute path"},
        {"\\\\server\\share\\QZ4\\a.txt", "not an absolute path"},
        {"\\QZ4\\a.txt", "not an absolute path"},
        {dest + "\\LIB\\..\\..\\..\\boot.ini", "has a .. component"},
        {dest + "\\LIB\\.\\a.txt", "not an absolute path"},
        {dest + "\\LIB\\\\a.txt", "not an absolute path"},
        {dest + "\\a.txt.", "not an absolute path"},
        {dest + "\\a.txt ", "not an absolute path"},
        {dest + "\\a.txt:hidden", "not an absolute path"},
        {dest + "\\*.txt", "not an absolute path"},
        {dest + "/LIB/a.txt", "not an absolute path"},
        {dest + "\\LIB", "names a directory"},
        {dest, "lies outside the installation's folders"},
        {dest + "X\\a.txt", "lies outside the installation's folders"},
        {ParentOf(dest) + "\\other.txt", "lies outside the installation's folders"},
        {SystemDirectory() + "\\qz4.dll", "lies outside the installation's folders"},
        {scope.ProgramsDir, "lies outside the installation's folders"},
    };
    for (const Case& c : cases) EXPECT_EQ(RefusalOf(scope, c.line), c.refusal) << c.line;
}

TEST(RemovalScopeTest, OnlyALogInTheUninstFolderOfADestinationHasAScope) {
    UninstallScratch m;
    EXPECT_EQ(ScopeOfLog(m.Install("UNINST\\qz.log")).InstallDir, m.Install());
    EXPECT_EQ(ScopeOfLog(m.Install("uninst\\qz.log")).InstallDir, m.Install());
    EXPECT_EQ(ScopeOfLog(m.Install("LIB\\qz.log")).InstallDir, "");
    EXPECT_EQ(ScopeOfLog("C:\\UNINST\\qz.log").InstallDir, "");
    EXPECT_EQ(ScopeOfLog("qz.log").InstallDir, "");
    EXPECT_EQ(ScopeOfLog("UNINST\\qz.log").InstallDir, "");
}

TEST(RemovalScopeTest, AFolderThatIsALinkIsNeverGoneThrough) {
    UninstallScratch m;
    test::ScratchFolder outside(test::ScratchFolder::OnHost);
    UninstallScratch::Make(outside.Path("victim.txt"), "not ours");
    std::error_code error;
    std::filesystem::create_directory_symlink(outside.Host(), m.folder.Host() / "QZ4" / "LINKED", error);
    if (error) GTEST_SKIP() << "no symbolic link can be made here: " << error.message();
    const std::string through = m.Install("LINKED\\victim.txt");
    ASSERT_TRUE(FileIsThere(through));
    EXPECT_EQ(RefusalOf(m.Scope(), through), "leads through a link");
    std::filesystem::create_symlink(outside.Host() / "victim.txt", m.folder.Host() / "QZ4" / "file-link.txt", error);
    if (!error) {
        EXPECT_EQ(RefusalOf(m.Scope(), m.Install("file-link.txt")), "leads through a link");
    }
}

}  // namespace
}  // namespace qz
