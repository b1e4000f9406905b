// Placement in groups on real files: nothing of a group is written or changed
// while it is pending; draining writes its records and places its files in
// order; a full group is placed at once; the destination's same file twice
// in one group is placed in the order the members came, also in a folder the
// run created (where new files are not looked up); files written in place are
// planned a window ahead (new ones created at once) and readied one by one,
// and one that went to its staging copy after all is not placed and leaves
// the earlier file as it was.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "InstallScratch.h"
#include "install/PlacementGroup.h"
#include "install/RunState.h"

namespace qz {
namespace {

using test::InstallScratch;
using Lines = std::vector<std::string>;

class PlacementGroupTest : public testing::Test {
protected:
    void SetUp() override {
        m.Make(m.Install("base.dll"), "base product");
        ASSERT_TRUE(m.Changes().Begin(m.d.InstallDir));
        begun = FileSizeOf(ChangeJournalPath(m.d.InstallDir));
    }

    void Stage(const std::string& member, const std::string& content) {
        // As the run does before a member is extracted again.
        if (group.Holds(member)) group.Drain(m.Placement(run));
        m.Make(m.Staged(member), content);
        group.Add(m.Placement(run), member);
    }

    int64_t JournalSize() const { return FileSizeOf(ChangeJournalPath(m.d.InstallDir)); }

    InstallScratch m;
    TRunState run;
    TPlacementGroup group;
    int64_t begun = 0;
};

TEST_F(PlacementGroupTest, NothingHappensUntilTheGroupIsDrainedThenEverythingInOrder) {
    Stage("LIB\\lib.txt", "lib");
    Stage("base.dll", "add-on");
    Stage("LIB\\two.txt", "two");
    EXPECT_EQ(JournalSize(), begun) << "no record written while pending";
    EXPECT_FALSE(DirectoryIsThere(m.Install("LIB")));
    EXPECT_EQ(m.Read(m.Install("base.dll")), "base product");
    EXPECT_TRUE(group.Holds("lib\\LIB.TXT")) << "names compare as Windows compares them";
    EXPECT_TRUE(group.Holds("LIB/two.txt"));
    EXPECT_FALSE(group.Holds("LIB\\three.txt"));
    group.Drain(m.Placement(run));
    EXPECT_TRUE(group.Empty());
    EXPECT_GT(JournalSize(), begun);
    EXPECT_EQ(m.Read(m.Install("LIB\\lib.txt")), "lib");
    EXPECT_EQ(m.Read(m.Install("base.dll")), "add-on");
    EXPECT_EQ(run.UninstallList, (Lines{m.Install("LIB\\lib.txt"), m.Install("base.dll"), m.Install("LIB\\two.txt")}));
    ASSERT_EQ(m.d.DirCount, 1);  // LIB, once
    EXPECT_EQ(m.d.DirList[0], UpperAscii(m.Install("LIB")));
    group.Drain(m.Placement(run));  // nothing pending: nothing happens
    EXPECT_TRUE(m.Changes().Rollback().left.empty());
    EXPECT_EQ(m.Read(m.Install("base.dll")), "base product");
    EXPECT_FALSE(DirectoryIsThere(m.Install("LIB")));
}

TEST_F(PlacementGroupTest, TheSameFileTwiceIsReplacedTwiceInTheOrderItCame) {
    Stage("base.dll", "first copy");
    Stage("BASE.DLL", "second copy");
    group.Drain(m.Placement(run));
    EXPECT_EQ(m.Read(m.Install("base.dll")), "second copy");
    ASSERT_EQ(run.ReplacedFiles.size(), 2u);
    EXPECT_EQ(m.Read(run.ReplacedFiles[0].Aside), "base product");
    EXPECT_EQ(m.Read(run.ReplacedFiles[1].Aside), "first copy");
    EXPECT_TRUE(m.Changes().Rollback().left.empty());
    EXPECT_EQ(m.Read(m.Install("base.dll")), "base product");
}

TEST_F(PlacementGroupTest, TheSameFileAgainInAFolderTheRunCreatedReplacesTheRunsOwnCopy) {
    Stage("NEW\\first.txt", "first");
    Stage("NEW\\a.txt", "one");
    group.Drain(m.Placement(run));
    Stage("NEW\\b.txt", "b");
    Stage("new\\A.TXT", "two");
    group.Drain(m.Placement(run));
    EXPECT_EQ(m.Read(m.Install("NEW\\a.txt")), "two");
    EXPECT_TRUE(run.NotUpdatedFiles.empty());
    ASSERT_EQ(run.ReplacedFiles.size(), 1u);
    EXPECT_EQ(m.Read(run.ReplacedFiles[0].Aside), "one");
    EXPECT_TRUE(m.Changes().Rollback().left.empty());
    EXPECT_FALSE(DirectoryIsThere(m.Install("NEW")));
}

TEST_F(PlacementGroupTest, AFullGroupIsPlacedAtOnce) {
    for (size_t i = 0; i + 1 < TPlacementGroup::kMaxFiles; ++i) Stage("G\\f" + std::to_string(i) + ".txt", "f");
    EXPECT_EQ(JournalSize(), begun);
    EXPECT_FALSE(DirectoryIsThere(m.Install("G")));
    Stage("G\\last.txt", "last");
    EXPECT_TRUE(group.Empty());
    EXPECT_EQ(m.Read(m.Install("G\\last.txt")), "last");
    EXPECT_EQ(run.UninstallList.size(), TPlacementGroup::kMaxFiles);
    Stage("G\\next.txt", "next");
    EXPECT_FALSE(FileIsThere(m.Install("G\\next.txt")));
}

// The window's records are written before its first member; the files of
// new names have their folders made and are created ahead at once, while an
// earlier version is set aside only when its member begins. The run's reader
// writes each file in place, or to its staging copy when that fails
// (base.dll here): that one is not updated.
TEST_F(PlacementGroupTest, FilesWrittenInPlaceArePlannedAWindowAheadAndReadiedOneByOne) {
    const Lines names{"LIB\\a.txt", "", "base.dll", "SYSTEM\\sys.dll", "lib\\A.TXT"};
    group.PlanInPlace(m.Placement(run), 3, names);
    EXPECT_GT(JournalSize(), begun);
    EXPECT_TRUE(DirectoryIsThere(m.Install("LIB"))) << "made at once for a file of a new name";
    EXPECT_FALSE(group.InWindow(2));
    EXPECT_TRUE(group.InWindow(6));
    EXPECT_FALSE(group.InWindow(7)) << "the window ends before a name met twice";

    EXPECT_EQ(group.ReadyInPlace(m.Placement(run), 3), m.Install("LIB\\a.txt"));
    {
        // The reader writes the file created for it ahead.
        std::unique_ptr<TFileStream> created = group.TakeCreated(m.Install("LIB\\a.txt"));
        ASSERT_TRUE(created);
        EXPECT_EQ(created->Write("first", 5), 5);
    }
    EXPECT_EQ(group.TakeCreated(m.Install("base.dll")), nullptr) << "an existing file is replaced in its turn";
    EXPECT_TRUE(group.FinishInPlace(m.Placement(run), 3, m.Install("LIB\\a.txt")));
    EXPECT_EQ(group.ReadyInPlace(m.Placement(run), 4), "") << "a folder entry";
    EXPECT_EQ(group.ReadyInPlace(m.Placement(run), 5), m.Install("base.dll"));
    EXPECT_FALSE(FileIsThere(m.Install("base.dll"))) << "set aside";
    m.Make(m.Staged("base.dll"), "add-on");
    EXPECT_TRUE(group.FinishInPlace(m.Placement(run), 5, m.Staged("base.dll")));
    EXPECT_EQ(m.Read(m.Install("base.dll")), "base product");
    EXPECT_FALSE(FileIsThere(m.Staged("base.dll")));
    EXPECT_NE(run.NotUpdatedFiles.find(m.Install("base.dll")), std::string::npos);
    EXPECT_EQ(group.ReadyInPlace(m.Placement(run), 6), "") << "a system file is staged";
    EXPECT_FALSE(group.FinishInPlace(m.Placement(run), 6, m.Staged("SYSTEM\\sys.dll")));

    group.PlanInPlace(m.Placement(run), 7, {"lib\\A.TXT"});
    EXPECT_EQ(group.ReadyInPlace(m.Placement(run), 7), m.Install("lib\\A.TXT"));
    m.Make(m.Install("lib\\A.TXT"), "second");
    EXPECT_TRUE(group.FinishInPlace(m.Placement(run), 7, m.Install("lib\\A.TXT")));
    EXPECT_EQ(m.Read(m.Install("LIB\\a.txt")), "second");
    ASSERT_EQ(run.ReplacedFiles.size(), 1u);
    EXPECT_EQ(m.Read(run.ReplacedFiles[0].Aside), "first");
    EXPECT_EQ(run.UninstallList, (Lines{m.Install("LIB\\a.txt"), m.Install("lib\\A.TXT")}));

    EXPECT_TRUE(m.Changes().Rollback().left.empty());
    EXPECT_EQ(m.Read(m.Install("base.dll")), "base product");
    EXPECT_FALSE(DirectoryIsThere(m.Install("LIB")));
}

}  // namespace
}  // namespace qz
