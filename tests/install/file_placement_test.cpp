// Placement of extracted files on real files: destinations, exclusion, system
// files by date, core libraries, kept files, DirList recording, replaced files
// moved aside, and names that would leave the destination.
#include <gtest/gtest.h>

#include "InstallScratch.h"
#include "install/FileRoutines.h"
#include "install/PlaceFile.h"
#include "install/RunState.h"

namespace qz {
namespace {

using test::DosDate;
using test::InstallScratch;
using Lines = std::vector<std::string>;

class FilePlacementTest : public testing::Test {
protected:
    InstallScratch m;
    TRunState run;
};

TEST_F(FilePlacementTest, NewFileGoesToTheDestinationAndIntoTheLog) {
    m.Make(m.Staged("A\\B\\new.txt"), "new");
    PlaceFile(m.Placement(run), "A\\B\\new.txt");
    EXPECT_EQ(m.Read(m.Install("A\\B\\new.txt")), "new");
    EXPECT_FALSE(FileIsThere(m.Staged("A\\B\\new.txt")));
    EXPECT_EQ(run.UninstallList, Lines{m.Install("A\\B\\new.txt")});
    EXPECT_EQ(run.PlacedFiles, Lines{m.Install("A\\B\\new.txt")});
    // Only the directory of the file is recorded, in upper case, once.
    ASSERT_EQ(m.d.DirCount, 1);
    EXPECT_EQ(m.d.DirList[0], UpperAscii(m.Install("A\\B")));
    m.Make(m.Staged("A\\B\\two.txt"), "2");
    m.Make(m.Staged("top.txt"), "top");
    PlaceFile(m.Placement(run), "A\\B\\two.txt");
    PlaceFile(m.Placement(run), "top.txt");
    EXPECT_EQ(m.d.DirCount, 1);
    EXPECT_EQ(m.Read(m.Install("top.txt")), "top");
}

TEST_F(FilePlacementTest, ExistingDirectoryIsNotRecordedAndAFullListRecordsNothingMore) {
    EnsureDirectory(m.Install("OLD"));
    m.Make(m.Staged("OLD\\a.txt"), "a");
    PlaceFile(m.Placement(run), "OLD\\a.txt");
    EXPECT_EQ(m.d.DirCount, 0);
    m.d.DirCount = m.d.DirList.kCapacity;
    m.Make(m.Staged("NEW\\b.txt"), "b");
    PlaceFile(m.Placement(run), "NEW\\b.txt");
    EXPECT_EQ(m.d.DirCount, m.d.DirList.kCapacity);
    EXPECT_EQ(m.Read(m.Install("NEW\\b.txt")), "b");
}

TEST_F(FilePlacementTest, ExcludedDirectoryLeavesTheStagingCopyAndRecordsNothing) {
    m.excluded = {"VCNET3"};
    m.Make(m.Staged("vcnet3\\b\\c.h"), "c");
    m.Make(m.Staged("VCNET3.TXT"), "t");
    PlaceFile(m.Placement(run), "vcnet3\\b\\c.h");
    PlaceFile(m.Placement(run), "VCNET3.TXT");
    EXPECT_TRUE(FileIsThere(m.Staged("vcnet3\\b\\c.h")));
    EXPECT_FALSE(DirectoryIsThere(m.Install("vcnet3")));
    EXPECT_EQ(run.UninstallList, Lines{m.Install("VCNET3.TXT")});
    EXPECT_EQ(m.d.DirCount, 0);
}

TEST_F(FilePlacementTest, ReadOnlyFileIsReplacedAndItsEarlierVersionKeptAside) {
    m.Make(m.Install("a.dll"), "old");
    m.MakeReadOnly(m.Install("a.dll"));
    m.Make(m.Staged("a.dll"), "new");
    PlaceFile(m.Placement(run), "a.dll");
    EXPECT_TRUE(m.questions.empty());  // moved aside at once: nothing to ask
    EXPECT_EQ(m.Read(m.Install("a.dll")), "new");
    ASSERT_EQ(run.ReplacedFiles.size(), 1u);
    EXPECT_EQ(run.ReplacedFiles[0].Original, m.Install("a.dll"));
    EXPECT_EQ(m.Read(run.ReplacedFiles[0].Aside), "old");
    EXPECT_EQ(run.UninstallList, Lines{m.Install("a.dll")});
    // The finished run discards the earlier versions with the staging directory.
    DeleteTree(m.d.InstallDir + "\\TEMP");
    EXPECT_FALSE(DirectoryIsThere(m.d.InstallDir + "\\TEMP"));
}

TEST_F(FilePlacementTest, FailedMoveOfTheNewFilePutsTheOldOneBack) {
    m.Make(m.Install("a.dll"), "old");
    PlaceFile(m.Placement(run), "a.dll");  // the staging copy is missing, so the move fails
    EXPECT_EQ(m.Read(m.Install("a.dll")), "old");
    EXPECT_EQ(run.NotUpdatedFiles, "\"" + m.Install("a.dll") + "\", ");
    EXPECT_TRUE(run.UninstallList.empty());
    EXPECT_TRUE(run.ReplacedFiles.empty());
}

TEST_F(FilePlacementTest, SystemFilesOnlyWhenNewerAndNeverLogged) {
    m.Make(m.System("same.dll"), "old same", DosDate(2010, 5, 5));
    m.Make(m.Staged("SYSTEM\\same.dll"), "new same", DosDate(2010, 5, 5));
    m.Make(m.System("newer.dll"), "old newer", DosDate(2010, 5, 5));
    m.Make(m.Staged("SYSTEM\\newer.dll"), "new newer", DosDate(2010, 5, 6));
    m.Make(m.Staged("system\\fresh.dll"), "fresh", DosDate(2001, 1, 1));
    for (const char* member : {"SYSTEM\\same.dll", "SYSTEM\\newer.dll", "system\\fresh.dll"}) PlaceFile(m.Placement(run), member);
    EXPECT_EQ(m.Read(m.System("same.dll")), "old same");
    EXPECT_TRUE(FileIsThere(m.Staged("SYSTEM\\same.dll")));  // left for the staging clean-up
    EXPECT_EQ(m.Read(m.System("newer.dll")), "new newer");
    EXPECT_EQ(m.Read(m.System("fresh.dll")), "fresh");
    EXPECT_TRUE(run.UninstallList.empty());
    EXPECT_TRUE(run.PlacedFiles.empty());
}

TEST_F(FilePlacementTest, CoreLibrariesReplaceEvenANewerCopy) {
    m.Make(m.System("qz4.dll"), "newer", DosDate(2020, 1, 1));
    m.Make(m.Staged("SYSTEM\\QZ4.DLL"), "ours", DosDate(2015, 1, 1));
    m.Make(m.System("QZ4Tools.dll"), "newer", DosDate(2020, 1, 1));
    m.Make(m.Staged("SYSTEM\\QZ4Tools.dll"), "ours", DosDate(2015, 1, 1));
    PlaceFile(m.Placement(run), "SYSTEM\\QZ4.DLL");
    PlaceFile(m.Placement(run), "SYSTEM\\QZ4Tools.dll");
    EXPECT_EQ(m.Read(m.System("qz4.dll")), "ours");
    EXPECT_EQ(m.Read(m.System("QZ4Tools.dll")), "ours");
    EXPECT_EQ(run.ReplacedFiles.size(), 2u);
    EXPECT_TRUE(run.UninstallList.empty());
}

TEST_F(FilePlacementTest, KeptFilesStayButAreLogged) {
    m.d.KeepFileCount = 2;  // RESULTS.DAT, QZ.INI
    m.Make(m.Install("results.dat"), "user's results");
    m.Make(m.Staged("RESULTS.DAT"), "empty results");
    m.Make(m.Staged("QZ.INI"), "defaults");
    PlaceFile(m.Placement(run), "RESULTS.DAT");
    PlaceFile(m.Placement(run), "QZ.INI");
    EXPECT_EQ(m.Read(m.Install("results.dat")), "user's results");
    EXPECT_FALSE(FileIsThere(m.Staged("RESULTS.DAT")));
    EXPECT_EQ(m.Read(m.Install("QZ.INI")), "defaults");
    EXPECT_EQ(run.UninstallList, (Lines{m.Install("RESULTS.DAT"), m.Install("QZ.INI")}));
    EXPECT_EQ(run.PlacedFiles, Lines{m.Install("QZ.INI")});  // only what this run wrote
}

TEST_F(FilePlacementTest, KeptFileThatCannotBeCreatedIsReported) {
    m.d.KeepFileCount = 2;
    PlaceFile(m.Placement(run), "QZ.INI");  // no staging copy
    EXPECT_EQ(run.NotCreatedFiles, "\"" + m.Install("QZ.INI") + "\", ");
    EXPECT_TRUE(run.UninstallList.empty());
}

TEST_F(FilePlacementTest, UnsafeNamesAreRejectedBeforeAnythingIsTouched) {
    m.Make(m.folder.Path("outside.txt"), "mine");
    m.Make(m.Staged("x.txt"), "x");
    for (const char* name : {"..\\outside.txt", "LIB\\..\\..\\outside.txt", "\\outside.txt", "C:\\outside.txt",
                             "a\nb.txt", "base.dll.qz~1", "CON", "nul.txt", "COM1.dat", "a.", "b "}) {
        EXPECT_THROW(PlaceFile(m.Placement(run), name), EArchiveRejected) << name;
    }
    EXPECT_EQ(m.Read(m.folder.Path("outside.txt")), "mine");
    EXPECT_TRUE(run.UninstallList.empty());
    EXPECT_EQ(m.d.DirCount, 0);
}

}  // namespace
}  // namespace qz
