// The base product's files kept for the uninstaller: a replaced destination
// file's earlier version goes into UNINST\BACKUP with its date; a second
// installation keeps the first backup and adds only base files it replaces
// for the first time; files that were the add-on's already and system files
// are not kept.
#include <gtest/gtest.h>

#include "InstallScratch.h"
#include "install/KeepReplacedFiles.h"
#include "install/UninstallLog.h"
#include "uninstall/ReplacedFilesBackup.h"

namespace qz {
namespace {

using test::DosDate;
using test::InstallScratch;

class KeepReplacedFilesTest : public testing::Test {
protected:
    // One run placing the staged files named, then the log and the backup as
    // the finishing sequence writes them.
    void Run(const std::vector<std::string>& members) {
        TRunState run;
        run.UninstallList.push_back(UninstallHeader(m.d));
        for (const std::string& member : members) {
            m.Make(m.Staged(member), "add-on " + member, DosDate(2026, 3, 2));
            PlaceFile(m.Placement(run), member);
        }
        const std::vector<std::string> earlier = EarlierLoggedFiles(m.d);
        WriteUninstallLog(m.Changes(), m.d, run.UninstallList);
        KeepReplacedFiles(m.Changes(), m.d, run.ReplacedFiles, earlier);
    }
    std::string Backup(const std::string& copy) const { return BackupDir(m.d.InstallDir) + "\\" + copy; }

    InstallScratch m;
};

TEST_F(KeepReplacedFilesTest, FirstInstallationKeepsTheBaseVersionWithItsDate) {
    EnsureDirectory(m.Install("UNINST"));
    m.Make(m.Install("LIB\\QZ4_.txt"), "base", DosDate(2024, 5, 20));
    Run({"LIB\\QZ4_.txt", "LIB\\new.txt"});
    const std::vector<TBackupEntry> index = ReadBackupIndex(m.d.InstallDir);
    ASSERT_EQ(index.size(), 1u);
    EXPECT_EQ(index[0].Original, m.Install("LIB\\QZ4_.txt"));
    EXPECT_EQ(m.Read(Backup(index[0].Copy)), "base");
    EXPECT_EQ(FileDosDateTime(Backup(index[0].Copy)), DosDate(2024, 5, 20));
    EXPECT_EQ(m.Read(m.Install("LIB\\QZ4_.txt")), "add-on LIB\\QZ4_.txt");
}

TEST_F(KeepReplacedFilesTest, SecondInstallationKeepsTheFirstBackup) {
    EnsureDirectory(m.Install("UNINST"));
    m.Make(m.Install("LIB\\QZ4_.txt"), "base", DosDate(2024, 5, 20));
    m.Make(m.Install("LIB\\QZ4__.txt"), "base 2", DosDate(2024, 5, 20));
    Run({"LIB\\QZ4_.txt", "LIB\\new.txt"});
    Run({"LIB\\QZ4_.txt", "LIB\\new.txt", "LIB\\QZ4__.txt"});
    const std::vector<TBackupEntry> index = ReadBackupIndex(m.d.InstallDir);
    ASSERT_EQ(index.size(), 2u);
    EXPECT_EQ(m.Read(Backup(FindBackup(index, m.Install("LIB\\QZ4_.txt"))->Copy)), "base");
    EXPECT_EQ(m.Read(Backup(FindBackup(index, m.Install("lib\\qz4__.TXT"))->Copy)), "base 2");
    EXPECT_EQ(FindBackup(index, m.Install("LIB\\new.txt")), nullptr);
}

TEST_F(KeepReplacedFilesTest, SystemFilesAndNewFilesMakeNoBackup) {
    EnsureDirectory(m.Install("UNINST"));
    m.Make(m.System("qz4.dll"), "old system library", DosDate(2005, 1, 1));
    Run({"SYSTEM\\qz4.dll", "LIB\\new.txt"});
    EXPECT_TRUE(ReadBackupIndex(m.d.InstallDir).empty());
    EXPECT_FALSE(DirectoryIsThere(BackupDir(m.d.InstallDir)));
}

}  // namespace
}  // namespace qz
