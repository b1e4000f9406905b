// The change journal on real files: a rolled-back run leaves the machine as it
// was (replaced files back with their dates and read-only attribute, new files
// and directories gone, the earlier log and registry values back), a committed
// run leaves no set-aside copy, and an interrupted run's journal found at the
// next start is rolled back, or completed when it was committed.
#include <gtest/gtest.h>

#include "InstallScratch.h"
#include "install/ChangeJournal.h"
#include "install/FileRoutines.h"
#include "install/PlaceFile.h"
#include "install/RunState.h"
#include "platform/services/Registry.h"

namespace qz {
namespace {

using test::InstallScratch;

TEST(DeleteTree, RemovesEverythingReadOnlyFilesIncluded) {
    InstallScratch m;
    const std::string tree = m.Install("TEMP");
    m.Make(tree + "\\a.txt", "a");
    m.Make(tree + "\\sub\\deeper\\b.txt", "b");
    m.Make(tree + "\\keep\\inner\\locked.txt", "ro");
    m.MakeReadOnly(tree + "\\keep\\inner\\locked.txt");
    EnsureDirectory(tree + "\\empty");
    DeleteTree(tree);
    EXPECT_FALSE(DirectoryIsThere(tree));
    DeleteTree(m.Install("not-there"));  // nothing to do, no error
}

class ChangeJournalTest : public testing::Test {
protected:
    void SetUp() override {
        m.Make(m.Install("base.dll"), "base product", test::DosDate(2003, 3, 3));
        m.Make(m.Install("locked.dll"), "read-only earlier", test::DosDate(2004, 4, 4));
        m.MakeReadOnly(m.Install("locked.dll"));
        m.Make(m.System("shared.dll"), "old shared", test::DosDate(2001, 1, 1));
        m.Make(m.Install("results.dat"), "user's results");
        m.d.KeepFileCount = 1;  // RESULTS.DAT
        ASSERT_TRUE(m.changes.Begin(m.d.InstallDir));
    }

    void PlaceStaged(const std::string& member, const std::string& content, bool readOnly = false) {
        m.Make(m.Staged(member), content, test::DosDate(2026, 1, 1));
        if (readOnly) m.MakeReadOnly(m.Staged(member));
        PlaceFile(m.Placement(run), member);
    }

    // A run's worth of changes: replaced, read-only, kept, system, deep and new files.
    void PlaceEverything() {
        PlaceStaged("base.dll", "add-on version");
        PlaceStaged("base.dll", "second copy");  // the same file twice
        PlaceStaged("locked.dll", "new read-only", true);
        PlaceStaged("RESULTS.DAT", "fresh");
        PlaceStaged("SYSTEM\\shared.dll", "new shared");
        PlaceStaged("SYSTEM\\brand-new.dll", "new system file");
        PlaceStaged("A\\B\\C\\deep.txt", "deep", true);
        PlaceStaged("LIB\\lib.txt", "lib");
    }

    void ExpectAsBefore() {
        EXPECT_EQ(m.Read(m.Install("base.dll")), "base product");
        EXPECT_EQ(FileDosDateTime(m.Install("base.dll")), test::DosDate(2003, 3, 3));
        EXPECT_EQ(m.Read(m.Install("locked.dll")), "read-only earlier");
        EXPECT_EQ(FileDosDateTime(m.Install("locked.dll")), test::DosDate(2004, 4, 4));
        EXPECT_NE(GetFileAttributesOf(m.Install("locked.dll")) & faReadOnly, 0u);
        EXPECT_EQ(m.Read(m.Install("results.dat")), "user's results");
        EXPECT_EQ(m.Read(m.System("shared.dll")), "old shared");
        EXPECT_FALSE(FileIsThere(m.System("brand-new.dll")));
        EXPECT_FALSE(DirectoryIsThere(m.Install("A")));
        EXPECT_FALSE(DirectoryIsThere(m.Install("LIB")));
        EXPECT_FALSE(DirectoryIsThere(m.Install("UNINST")));  // made for the journal only
        EXPECT_EQ(ListDirectory(m.d.InstallDir).size(), 4u);  // the three files and TEMP
        EXPECT_EQ(ListDirectory(m.d.SystemDir).size(), 1u);
    }

    InstallScratch m;
    TRunState run;
};

TEST_F(ChangeJournalTest, RollbackPutsEveryFileBackWithDatesAndAttributes) {
    PlaceEverything();
    ASSERT_EQ(m.Read(m.Install("base.dll")), "second copy");
    ASSERT_EQ(m.Read(m.Install("A\\B\\C\\deep.txt")), "deep");
    const TJournalReplay replay = m.changes.Rollback();
    EXPECT_TRUE(replay.left.empty());
    EXPECT_FALSE(replay.committed);
    ExpectAsBefore();
}

TEST_F(ChangeJournalTest, AJournalLeftByAKilledRunIsRolledBackAtTheNextStart) {
    PlaceEverything();
    // The run ends here without a word: its journal stays on disk.
    const TRecovery recovery = RecoverInterruptedRun(m.d.InstallDir);
    EXPECT_TRUE(recovery.found);
    EXPECT_TRUE(recovery.replay.left.empty());
    ExpectAsBefore();
    EXPECT_FALSE(RecoverInterruptedRun(m.d.InstallDir).found);  // nothing twice
}

TEST_F(ChangeJournalTest, ARecordTornByACrashIsIgnored) {
    PlaceStaged("base.dll", "add-on version");
    // A record cut off while being written: its change was never made.
    ASSERT_TRUE(AppendToDisk(ChangeJournalPath(m.d.InstallDir), "N\t" + m.Install("results.d")));
    EXPECT_TRUE(RecoverInterruptedRun(m.d.InstallDir).replay.left.empty());
    EXPECT_EQ(m.Read(m.Install("base.dll")), "base product");
    EXPECT_EQ(m.Read(m.Install("results.dat")), "user's results");
}

TEST_F(ChangeJournalTest, CommitKeepsTheNewFilesAndRemovesTheSetAsideCopies) {
    PlaceEverything();
    const TJournalReplay replay = m.changes.Commit();
    EXPECT_TRUE(replay.committed);
    EXPECT_TRUE(replay.left.empty());
    EXPECT_EQ(m.Read(m.Install("base.dll")), "second copy");
    EXPECT_EQ(m.Read(m.Install("locked.dll")), "new read-only");
    EXPECT_EQ(m.Read(m.System("brand-new.dll")), "new system file");
    EXPECT_FALSE(FileIsThere(ChangeJournalPath(m.d.InstallDir)));
    // base.dll, locked.dll, results.dat, TEMP (not the run's), UNINST, A, LIB: no copy left beside them.
    EXPECT_EQ(ListDirectory(m.d.InstallDir).size(), 7u);
    EXPECT_EQ(ListDirectory(m.d.SystemDir).size(), 2u);
}

TEST_F(ChangeJournalTest, ACommittedJournalFoundAtStartIsCompletedNotUndone) {
    PlaceEverything();
    // Killed after the commit record, before the set-aside copies went.
    ASSERT_TRUE(AppendToDisk(ChangeJournalPath(m.d.InstallDir), "C\t$\r\n"));
    const TRecovery recovery = RecoverInterruptedRun(m.d.InstallDir);
    EXPECT_TRUE(recovery.replay.committed);
    EXPECT_EQ(m.Read(m.Install("base.dll")), "second copy");
    EXPECT_EQ(ListDirectory(m.d.SystemDir).size(), 2u);
    EXPECT_FALSE(FileIsThere(ChangeJournalPath(m.d.InstallDir)));
}

TEST_F(ChangeJournalTest, RegistryValuesAndKeysComeBack) {
    WriteRegistryString(RegistryRoot::ClassesRoot, "qzjournaltest", "", "earlier text");
    WriteRegistryDword(RegistryRoot::ClassesRoot, "qzjournaltest", "Size", 7);
    m.changes.WriteString(RegistryRoot::ClassesRoot, "qzjournaltest", "", "new text");
    m.changes.WriteDword(RegistryRoot::ClassesRoot, "qzjournaltest", "Size", 9);
    m.changes.WriteString(RegistryRoot::ClassesRoot, "qzjournaltest", "Added", "x");
    m.changes.WriteString(RegistryRoot::ClassesRoot, "qzjournalnew\\Shell\\Open", "", "y");
    EXPECT_TRUE(m.changes.Rollback().left.empty());
    EXPECT_EQ(ReadRegistryString(RegistryRoot::ClassesRoot, "qzjournaltest", ""), "earlier text");
    EXPECT_EQ(ReadRegistryDword(RegistryRoot::ClassesRoot, "qzjournaltest", "Size"), 7u);
    EXPECT_FALSE(ReadRegistryString(RegistryRoot::ClassesRoot, "qzjournaltest", "Added").has_value());
    EXPECT_FALSE(RegistryKeyExists(RegistryRoot::ClassesRoot, "qzjournalnew"));
    DeleteRegistryKey(RegistryRoot::ClassesRoot, "qzjournaltest");
}

TEST_F(ChangeJournalTest, AFileThatCannotBeSetAsideIsNeverTouchedByTheRollback) {
    // The set-aside name is taken by nothing, but the rename fails: the
    // journal's record of it must not make the rollback delete the file.
    const std::string aside = m.changes.SetAside(m.Install("missing.dll"));
    EXPECT_TRUE(aside.empty());
    m.Make(m.Install("missing.dll"), "made later by someone else");
    EXPECT_TRUE(m.changes.Rollback().left.empty());
    EXPECT_EQ(m.Read(m.Install("missing.dll")), "made later by someone else");
}

}  // namespace
}  // namespace qz
