// Undoing a failed run on real files (placed files gone, replaced files
// restored, kept files and extra log lines untouched, created directories
// removed in four passes) and the removal of the staging tree.
#include <gtest/gtest.h>

#include "InstallScratch.h"
#include "install/UndoInstallation.h"
#include "install/FileRoutines.h"
#include "install/PlaceFile.h"
#include "install/RunState.h"

namespace qz {
namespace {

using test::InstallScratch;

TEST(DeleteTree, RemovesEverythingButAReadOnlyFileAndTheDirectoriesAboveIt) {
    InstallScratch m;
    const std::string tree = m.Install("TEMP");
    m.Make(tree + "\\a.txt", "a");
    m.Make(tree + "\\sub\\deeper\\b.txt", "b");
    m.Make(tree + "\\keep\\inner\\locked.txt", "ro");
    m.Make(tree + "\\keep\\c.txt", "c");
    m.MakeReadOnly(tree + "\\keep\\inner\\locked.txt");
    EnsureDirectory(tree + "\\empty");
    DeleteTree(tree);
    EXPECT_EQ(m.Read(tree + "\\keep\\inner\\locked.txt"), "ro");  // attribute not cleared
    EXPECT_FALSE(FileIsThere(tree + "\\a.txt"));
    EXPECT_FALSE(FileIsThere(tree + "\\keep\\c.txt"));
    EXPECT_FALSE(DirectoryIsThere(tree + "\\sub"));
    EXPECT_FALSE(DirectoryIsThere(tree + "\\empty"));
    EXPECT_TRUE(DirectoryIsThere(tree + "\\keep\\inner"));
    DeleteTree(m.Install("not-there"));  // nothing to do, no error
}

class UndoTest : public testing::Test {
protected:
    void SetUp() override {
        m.Make(m.Install("UNINST\\old.log"), "earlier log");
        m.Make(m.Install("base.dll"), "base product");
        m.Make(m.System("shared.dll"), "old shared", test::DosDate(2001, 1, 1));
        m.Make(m.Install("results.dat"), "user's results");
        m.d.KeepFileCount = 1;  // RESULTS.DAT
    }

    void PlaceStaged(const std::string& member, const std::string& content) {
        m.Make(m.Staged(member), content);
        PlaceFile(m.Placement(run), member);
    }

    InstallScratch m;
    TRunState run;
};

TEST_F(UndoTest, NothingPlacedStaysAndNothingReplacedIsLost) {
    run.UninstallList = {"header|", m.Install("extra\\line")};  // an extra log line, never written
    PlaceStaged("base.dll", "add-on version");
    PlaceStaged("base.dll", "second copy");  // the same file twice: the first version comes back
    PlaceStaged("RESULTS.DAT", "fresh");
    PlaceStaged("SYSTEM\\shared.dll", "new shared");
    PlaceStaged("SYSTEM\\brand-new.dll", "new system file");
    PlaceStaged("A\\B\\C\\D\\deep.txt", "deep");
    PlaceStaged("A\\B\\C\\D\\E\\deeper.txt", "deeper");
    PlaceStaged("LIB\\lib.txt", "lib");
    // The uninstall log of the run, the created directories, then the undo.
    ASSERT_EQ(m.Read(m.Install("base.dll")), "second copy");
    m.d.DirList[m.d.DirCount++] = UpperAscii(m.Install("A"));
    m.d.DirList[m.d.DirCount++] = UpperAscii(m.Install("A\\B"));
    m.d.DirList[m.d.DirCount++] = UpperAscii(m.Install("A\\B\\C"));
    UndoInstallation(m.d, run);

    EXPECT_EQ(m.Read(m.Install("base.dll")), "base product");
    EXPECT_EQ(m.Read(m.Install("results.dat")), "user's results");
    EXPECT_EQ(m.Read(m.System("shared.dll")), "old shared");
    EXPECT_EQ(m.Read(m.System("brand-new.dll")), "new system file");  // system files stay
    EXPECT_FALSE(FileIsThere(m.Install("LIB\\lib.txt")));
    EXPECT_FALSE(DirectoryIsThere(m.Install("LIB")));
    // Recorded as A\B\C\D, A\B\C\D\E (by placement), then A, A\B, A\B\C:
    // four passes empty the whole chain of five.
    EXPECT_FALSE(DirectoryIsThere(m.Install("A")));
    EXPECT_FALSE(DirectoryIsThere(m.Install("TEMP")));
    EXPECT_EQ(m.Read(m.Install("UNINST\\old.log")), "earlier log");
    EXPECT_TRUE(DirectoryIsThere(m.d.InstallDir));  // the uninstall directory keeps it
    EXPECT_TRUE(run.UninstallList.empty());
}

TEST_F(UndoTest, FourPassesRemoveFourLevelsInTheWorstOrder) {
    for (const char* dir : {"P", "P\\Q", "P\\Q\\R", "P\\Q\\R\\S", "P\\Q\\R\\S\\T"}) {
        EnsureDirectory(m.Install(dir));
        m.d.DirList[m.d.DirCount++] = UpperAscii(m.Install(dir));  // parents first
    }
    UndoInstallation(m.d, run);
    EXPECT_FALSE(DirectoryIsThere(m.Install("P\\Q")));
    EXPECT_TRUE(DirectoryIsThere(m.Install("P")));  // a fifth level needs a fifth pass
}

TEST_F(UndoTest, ParentsCreatedWithARecordedDirectoryGoToo) {
    EnsureDirectory(m.Install("KEEP"));  // there before the run: stays
    PlaceStaged("X\\Y\\Z\\f.txt", "f");
    PlaceStaged("KEEP\\NEW\\g.txt", "g");
    ASSERT_EQ(m.d.DirCount, 2);  // only X\Y\Z and KEEP\NEW are recorded
    UndoInstallation(m.d, run);
    EXPECT_FALSE(DirectoryIsThere(m.Install("X")));
    EXPECT_FALSE(DirectoryIsThere(m.Install("KEEP\\NEW")));
    EXPECT_TRUE(DirectoryIsThere(m.Install("KEEP")));
}

TEST(UndoEmptyDestination, RemovesTheDestinationWhenNothingElseIsInIt) {
    InstallScratch m;
    TRunState run;
    m.Make(m.Staged("a.txt"), "a");
    PlaceFile(m.Placement(run), "a.txt");
    UndoInstallation(m.d, run);
    EXPECT_FALSE(DirectoryIsThere(m.d.InstallDir));
}

}  // namespace
}  // namespace qz
