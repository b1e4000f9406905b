// The uninstall log on disk: a new log's exact bytes, and the merge with the
// log of an earlier installation (read-only, empty, other letter case).
#include <gtest/gtest.h>

#include "InstallScratch.h"
#include "install/UninstallLog.h"

namespace qz {
namespace {

using test::InstallScratch;

class UninstallLogFileTest : public testing::Test {
protected:
    void SetUp() override { EnsureDirectory(m.Install("UNINST")); }
    std::string LogPath() const { return m.Install("UNINST\\qzforomp1_0.log"); }
    InstallScratch m;
};

TEST_F(UninstallLogFileTest, NewLogHasTheHeaderAndOneLinePerEntryEachEndingWithCrLf) {
    WriteUninstallLog(m.Changes(), m.d, {UninstallHeader(m.d), "D:\\QZ4\\a.txt", "D:\\QZ4\\LIB\\b.dll"});
    EXPECT_EQ(m.Read(LogPath()),
              "Uninstall QZ for OpenMP|Do you want to uninstall QZ for OpenMP?|QZ for OpenMP is completely "
              "uninstalled.|QZ for OpenMP is uninstalled but the following files are not deleted:|\r\n"
              "D:\\QZ4\\a.txt\r\nD:\\QZ4\\LIB\\b.dll\r\n");
}

TEST_F(UninstallLogFileTest, ReadOnlyEarlierLogIsMergedAndRewritten) {
    m.Make(LogPath(), "old header|\nD:\\QZ4\\A.TXT\r\nD:\\QZ4\\old.txt\r");
    m.MakeReadOnly(LogPath());
    WriteUninstallLog(m.Changes(), m.d, {"new|", "d:\\qz4\\a.txt", "D:\\QZ4\\new.txt"});
    EXPECT_EQ(m.Read(LogPath()), "new|\r\nD:\\QZ4\\A.TXT\r\nD:\\QZ4\\old.txt\r\nD:\\QZ4\\new.txt\r\n");
}

TEST_F(UninstallLogFileTest, EmptyEarlierLogGetsTheEntriesWithoutHeader) {
    m.Make(LogPath(), "");
    WriteUninstallLog(m.Changes(), m.d, {"new|", "D:\\QZ4\\a.txt"});
    EXPECT_EQ(m.Read(LogPath()), "D:\\QZ4\\a.txt\r\n");
}

TEST_F(UninstallLogFileTest, LogThatCannotBeWrittenRaisesNamingTheFile) {
    m.d.LogName = "missing-dir\\x.log";
    try {
        WriteUninstallLog(m.Changes(), m.d, {"h|"});
        FAIL() << "no error";
    } catch (const Exception& e) {
        EXPECT_NE(std::string(e.what()).find("x.log"), std::string::npos) << e.what();
    }
}

}  // namespace
}  // namespace qz
