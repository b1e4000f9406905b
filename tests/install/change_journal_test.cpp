// The change journal on real files: a rolled-back run leaves the machine as it
// was (replaced files back with their dates and read-only attribute, new files
// and directories gone, the earlier log and registry values back), a committed
// run leaves no set-aside copy, and an interrupted run's journal found at the
// next start is rolled back, or completed when it was committed, also when
// it was killed within a group of placements.
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "InstallScratch.h"
#include "install/ChangeJournal.h"
#include "install/DestinationDirs.h"
#include "install/FileRoutines.h"
#include "install/PlaceFile.h"
#include "install/RunState.h"
#include "platform/services/DiskAppendFile.h"
#include "platform/services/Registry.h"

namespace qz {
namespace {

using test::InstallScratch;

// Appends text to the journal left by a killed run, as a run would have.
bool AppendToJournal(const std::string& installDir, const std::string& text) {
    TDiskAppendFile journal;
    return journal.Open(ChangeJournalPath(installDir)) && journal.Append(text) && journal.Flush() && journal.Close();
}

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
        ASSERT_TRUE(m.Changes().Begin(m.d.InstallDir));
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
    const TJournalReplay replay = m.Changes().Rollback();
    EXPECT_TRUE(replay.left.empty());
    EXPECT_FALSE(replay.committed);
    ExpectAsBefore();
}

TEST_F(ChangeJournalTest, AJournalLeftByAKilledRunIsRolledBackAtTheNextStart) {
    PlaceEverything();
    // The run ends here without a word: its journal stays on disk.
    m.KillRun();
    const TRecovery recovery = RecoverInterruptedRun(m.d.InstallDir);
    EXPECT_TRUE(recovery.found);
    EXPECT_TRUE(recovery.replay.left.empty());
    ExpectAsBefore();
    EXPECT_FALSE(RecoverInterruptedRun(m.d.InstallDir).found);  // nothing twice
}

TEST_F(ChangeJournalTest, ARecordTornByACrashIsIgnored) {
    PlaceStaged("base.dll", "add-on version");
    m.KillRun();
    // A record cut off while being written: its change was never made.
    ASSERT_TRUE(AppendToJournal(m.d.InstallDir, "N\t" + m.Install("results.d")));
    EXPECT_TRUE(RecoverInterruptedRun(m.d.InstallDir).replay.left.empty());
    EXPECT_EQ(m.Read(m.Install("base.dll")), "base product");
    EXPECT_EQ(m.Read(m.Install("results.dat")), "user's results");
}

TEST_F(ChangeJournalTest, CommitKeepsTheNewFilesAndRemovesTheSetAsideCopies) {
    PlaceEverything();
    const TJournalReplay replay = m.Changes().Commit();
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
    m.KillRun();
    ASSERT_TRUE(AppendToJournal(m.d.InstallDir, "C\t$\r\n"));
    const TRecovery recovery = RecoverInterruptedRun(m.d.InstallDir);
    EXPECT_TRUE(recovery.replay.committed);
    EXPECT_EQ(m.Read(m.Install("base.dll")), "second copy");
    EXPECT_EQ(ListDirectory(m.d.SystemDir).size(), 2u);
    EXPECT_FALSE(FileIsThere(ChangeJournalPath(m.d.InstallDir)));
}

TEST_F(ChangeJournalTest, RegistryValuesAndKeysComeBack) {
    WriteRegistryString(RegistryRoot::ClassesRoot, "qzjournaltest", "", "earlier text");
    WriteRegistryDword(RegistryRoot::ClassesRoot, "qzjournaltest", "Size", 7);
    m.Changes().WriteString(RegistryRoot::ClassesRoot, "qzjournaltest", "", "new text");
    m.Changes().WriteDword(RegistryRoot::ClassesRoot, "qzjournaltest", "Size", 9);
    m.Changes().WriteString(RegistryRoot::ClassesRoot, "qzjournaltest", "Added", "x");
    m.Changes().WriteString(RegistryRoot::ClassesRoot, "qzjournalnew\\Shell\\Open", "", "y");
    // Values below a key the run created take no records of their own: the
    // key's record takes them with it.
    const int64_t recorded = FileSizeOf(ChangeJournalPath(m.d.InstallDir));
    m.Changes().WriteString(RegistryRoot::ClassesRoot, "QZJOURNALNEW\\shell", "Name", "z");
    m.Changes().WriteDword(RegistryRoot::ClassesRoot, "qzjournalnew\\Shell\\Open\\Command", "Flags", 1);
    EXPECT_EQ(FileSizeOf(ChangeJournalPath(m.d.InstallDir)), recorded);
    m.Changes().WriteString(RegistryRoot::ClassesRoot, "qzjournaltest", "Later", "w");
    EXPECT_GT(FileSizeOf(ChangeJournalPath(m.d.InstallDir)), recorded);
    m.Changes().WriteValues(RegistryRoot::ClassesRoot, "qzjournaltest",
                            {{"Size", {}, 11u}, {"Both", "b", std::nullopt}, {"", "newest text", std::nullopt}});
    EXPECT_EQ(ReadRegistryDword(RegistryRoot::ClassesRoot, "qzjournaltest", "Size"), 11u);
    EXPECT_EQ(ReadRegistryString(RegistryRoot::ClassesRoot, "qzjournaltest", "Both"), "b");
    EXPECT_TRUE(m.Changes().Rollback().left.empty());
    EXPECT_EQ(ReadRegistryString(RegistryRoot::ClassesRoot, "qzjournaltest", ""), "earlier text");
    EXPECT_EQ(ReadRegistryDword(RegistryRoot::ClassesRoot, "qzjournaltest", "Size"), 7u);
    EXPECT_FALSE(ReadRegistryString(RegistryRoot::ClassesRoot, "qzjournaltest", "Added").has_value());
    EXPECT_FALSE(ReadRegistryString(RegistryRoot::ClassesRoot, "qzjournaltest", "Later").has_value());
    EXPECT_FALSE(ReadRegistryString(RegistryRoot::ClassesRoot, "qzjournaltest", "Both").has_value());
    EXPECT_FALSE(RegistryKeyExists(RegistryRoot::ClassesRoot, "qzjournalnew"));
    DeleteRegistryKey(RegistryRoot::ClassesRoot, "qzjournaltest");
}

// Files placed in a group: every record of the group reaches the disk before
// the first of its changes is made. A run killed after the records were
// written, or after any of the group's files was placed, is rolled back, the
// records of changes never made included.
class GroupKilledTest : public ChangeJournalTest, public testing::WithParamInterface<size_t> {};

TEST_P(GroupKilledTest, IsRolledBackWhateverOfItWasPlaced) {
    const std::vector<std::pair<std::string, std::string>> group = {
        {"base.dll", "add-on version"},     {"locked.dll", "new read-only"},
        {"RESULTS.DAT", "fresh"},           {"SYSTEM\\shared.dll", "new shared"},
        {"SYSTEM\\brand-new.dll", "new"}, {"A\\B\\C\\deep.txt", "deep"},
        {"LIB\\lib.txt", "lib"},          {"LIB\\two.txt", "two"}};
    TDestinationDirs dirs;
    std::vector<TPlannedFile> plans;
    for (const auto& [member, content] : group) {
        m.Make(m.Staged(member), content, test::DosDate(2026, 1, 1));
        plans.push_back(PlanPlacement(m.Placement(run), dirs, member));
    }
    m.Changes().WriteAnnounced();
    const size_t placed = std::min(GetParam(), plans.size());
    for (size_t i = 0; i < placed; ++i) CarryOut(m.Placement(run), dirs, plans[i]);
    if (placed == plans.size()) {
        ASSERT_EQ(m.Read(m.Install("LIB\\two.txt")), "two");
    }
    m.KillRun();
    const TRecovery recovery = RecoverInterruptedRun(m.d.InstallDir);
    EXPECT_TRUE(recovery.found);
    EXPECT_TRUE(recovery.replay.left.empty());
    ExpectAsBefore();
}

INSTANTIATE_TEST_SUITE_P(FilesPlaced, GroupKilledTest, testing::Range<size_t>(0, 9));

TEST_F(ChangeJournalTest, AFileThatCannotBeSetAsideIsNeverTouchedByTheRollback) {
    // The set-aside name is taken by nothing, but the rename fails: the
    // journal's record of it must not make the rollback delete the file.
    const std::string aside = m.Changes().SetAside(m.Install("missing.dll"));
    EXPECT_TRUE(aside.empty());
    m.Make(m.Install("missing.dll"), "made later by someone else");
    EXPECT_TRUE(m.Changes().Rollback().left.empty());
    EXPECT_EQ(m.Read(m.Install("missing.dll")), "made later by someone else");
}

}  // namespace
}  // namespace qz
