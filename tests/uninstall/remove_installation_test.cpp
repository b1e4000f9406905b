// The removal on real files: listed files go (read-only ones too, missing ones
// count), folders left empty go up to but not including the trees' roots, the
// program group goes, the log and UNINST go; refused lines and files that
// cannot be deleted are listed and stay; earlier versions come back with
// their dates and attributes, and only into the destination.
#include <gtest/gtest.h>

#include "UninstallScratch.h"
#include "uninstall/RemoveInstallation.h"
#include "uninstall/ReplacedFilesBackup.h"
#ifndef _WIN32
#include "../install/scenarios/LockedDirectory.h"
#endif

namespace qz {
namespace {

using test::UninstallScratch;

constexpr int32_t kBaseDate = static_cast<int32_t>((44u << 25) | (5u << 21) | (20u << 16) | (9u << 11));

class RemoveInstallationTest : public testing::Test {
protected:
    TRemovalResult Remove() {
        const TUninstallLog log = ReadUninstallLog(m.LogPath());
        return RemoveInstallation(m.LogPath(), log, m.Scope(), [this](const std::string& line) { notes.push_back(line); });
    }
    UninstallScratch m;
    std::vector<std::string> notes;
};

TEST_F(RemoveInstallationTest, RemovesFilesEmptyFoldersGroupLogAndUninst) {
    const std::string group = m.Scope().ProgramsDir + "\\QZ removal test " + std::to_string(reinterpret_cast<uintptr_t>(this));
    const std::vector<std::string> ours = {m.Install("A\\B\\c.txt"), m.Install("A\\d.txt"), m.Install("LIB\\new.dll"),
                                           m.Install("UNINST\\Uninstall.lnk"), group + "\\Uninstall.lnk"};
    for (const std::string& file : ours) m.Make(file, "ours");
    m.MakeReadOnly(ours[0]);
    m.Make(m.Install("LIB\\base.txt"), "the base product's");
    m.WriteLog({ours[0], ours[1], m.Install("gone.txt"), ours[2], ours[3], ours[4]});

    const TRemovalResult result = Remove();
    EXPECT_TRUE(result.NotRemoved.empty());
    EXPECT_EQ(result.Removed, 6);
    for (const std::string& file : ours) EXPECT_FALSE(FileIsThere(file)) << file;
    for (const char* dir : {"A\\B", "A", "UNINST"}) EXPECT_FALSE(DirectoryIsThere(m.Install(dir))) << dir;
    EXPECT_FALSE(DirectoryIsThere(group));
    EXPECT_TRUE(DirectoryIsThere(m.Scope().ProgramsDir));
    EXPECT_EQ(m.Read(m.Install("LIB\\base.txt")), "the base product's");
    EXPECT_TRUE(DirectoryIsThere(m.Install()));
}

TEST_F(RemoveInstallationTest, TamperedLinesAreListedAndTouchNothing) {
    test::ScratchFolder elsewhere(test::ScratchFolder::OnHost);
    const std::string outside = elsewhere.Path("precious.txt");
    m.Make(outside, "not ours");
    m.Make(m.Install("LIB\\base.txt"), "base");
    const std::vector<std::string> tampered = {outside, m.Install("LIB\\..\\..\\QZ4\\LIB\\base.txt"), m.Install("LIB"),
                                               "LIB\\base.txt", SystemDirectory() + "\\kernel32.dll"};
    m.WriteLog(tampered);
    const TRemovalResult result = Remove();
    EXPECT_EQ(result.NotRemoved, tampered);
    EXPECT_EQ(m.Read(outside), "not ours");
    EXPECT_EQ(m.Read(m.Install("LIB\\base.txt")), "base");
    EXPECT_FALSE(FileIsThere(m.LogPath()));
}

#ifndef _WIN32
TEST_F(RemoveInstallationTest, FileThatCannotBeDeletedIsListedAndTheRestRemoved) {
    m.Make(m.Install("BUSY\\held.dll"), "in use");
    m.Make(m.Install("free.txt"), "ours");
    m.WriteLog({m.Install("BUSY\\held.dll"), m.Install("free.txt")});
    std::vector<std::string> left;
    {
        test::LockedDirectory lock(m.folder.HostPath("QZ4/BUSY"));
        if (!lock.Locked()) GTEST_SKIP() << "no directory can be locked here";
        left = Remove().NotRemoved;
    }
    EXPECT_EQ(left, std::vector<std::string>{m.Install("BUSY\\held.dll")});
    EXPECT_EQ(m.Read(m.Install("BUSY\\held.dll")), "in use");
    EXPECT_FALSE(FileIsThere(m.Install("free.txt")));
    EXPECT_FALSE(FileIsThere(m.LogPath()));
}
#endif

TEST_F(RemoveInstallationTest, EarlierVersionsComeBackWithDateAndAttributes) {
    const std::string original = m.Install("LIB\\QZ4_.txt");
    m.Make(original, "our version");
    m.Make(BackupDir(m.Install()) + "\\1", "the base product's version", kBaseDate);
    m.MakeReadOnly(BackupDir(m.Install()) + "\\1");
    WriteBackupIndex(m.Install(), {{"1", original}});
    m.WriteLog({original});

    const TRemovalResult result = Remove();
    EXPECT_TRUE(result.NotRemoved.empty());
    EXPECT_EQ(result.Restored, 1);
    EXPECT_EQ(m.Read(original), "the base product's version");
    EXPECT_EQ(FileDosDateTime(original), kBaseDate);
    EXPECT_NE(GetFileAttributesOf(original) & faReadOnly, 0u);
    EXPECT_FALSE(DirectoryIsThere(m.Install("UNINST")));
}

TEST_F(RemoveInstallationTest, BackupEntriesOutsideTheDestinationStayInTheBackup) {
    test::ScratchFolder elsewhere(test::ScratchFolder::OnHost);
    const std::string outside = elsewhere.Path("planted.txt");
    m.Make(BackupDir(m.Install()) + "\\1", "planted");
    m.Make(BackupDir(m.Install()) + "\\2", "fine");
    WriteBackupIndex(m.Install(), {{"1", outside}, {"2", m.Install("LIB\\x.txt")}});
    m.WriteLog({});
    const TRemovalResult result = Remove();
    EXPECT_EQ(result.Restored, 1);
    EXPECT_FALSE(FileIsThere(outside));
    EXPECT_EQ(m.Read(m.Install("LIB\\x.txt")), "fine");
    const std::vector<TBackupEntry> left = ReadBackupIndex(m.Install());
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].Original, outside);
    EXPECT_TRUE(DirectoryIsThere(m.Install("UNINST")));
}

}  // namespace
}  // namespace qz
