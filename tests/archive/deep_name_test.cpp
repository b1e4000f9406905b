// Archives made by Info-ZIP zip from a tree of many levels extract it whole:
// one member at the bottom of a long name whose folders are all made at once,
// and the same tree with every folder stored as a member of its own.
#include <gtest/gtest.h>

#include "ArchiveTestSupport.h"
#include "archive/UnZipper.h"

namespace qz {
namespace {

namespace fs = std::filesystem;

// count levels of name, joined with '/'.
std::string Levels(const std::string& name, int count) {
    std::string path;
    for (int i = 0; i < count; ++i) path += (i > 0 ? "/" : "") + name;
    return path;
}

class DeepName : public ::testing::Test {
protected:
    void SetUp() override {
        if (!test::HaveInfoZip()) GTEST_SKIP() << "no zip program";
    }

    // Makes levels folders "a" with a file x (content) at the bottom below
    // dir/src and zips them (zipOptions as zip takes them) into dir/name.
    std::string MakeArchive(int levels, const std::string& zipOptions, const std::string& name) {
        // Made by the shell from inside src: the folders as one relative name.
        const std::string bottom = Levels("a", levels);
        const std::string archive = dir / name;
        const std::string command = "mkdir -p '" + (dir.Path() / "src").string() + "' && cd '" +
                                    (dir.Path() / "src").string() + "' && mkdir -p " + bottom + " && printf '" +
                                    std::string(content.begin(), content.end() - 1) + "\\n' > " + bottom +
                                    "/x && zip -q " + zipOptions + " '" + archive + "' a";
        EXPECT_EQ(test::RunHost(command), 0);
        return archive;
    }

    int Extract(const std::string& archive, const std::string& into) {
        TUnZipper zip;
        zip.SetZipName(archive);
        zip.SetDestDir(into);
        zip.SetDoAll(true);
        zip.SetRecreateDirs(true);
        zip.SetOverwriteMode(TUZOverwriteMode::Always);
        return zip.UnZip();
    }

    // Entries below a host folder at any depth.
    static size_t EntriesBelow(const fs::path& folder) {
        size_t count = 0;
        for ([[maybe_unused]] const auto& entry : fs::recursive_directory_iterator(folder)) ++count;
        return count;
    }

    test::TempDir dir;
    const test::Bytes content = test::ToBytes("at the bottom of the tree\n");
};

// 1,500 levels: 3,000 bytes of names, below the host's limit on a whole path
// (the backend's calls take full host paths).
TEST_F(DeepName, OneMemberAtTheBottomOfFifteenHundredLevels) {
    const int levels = 1500;
    const std::string archive = MakeArchive(levels, "-rD", "deep.zip");
    ASSERT_EQ(Extract(archive, dir / "out"), 1);
    const fs::path file = dir.Path() / "out" / Levels("a", levels) / "x";
    ASSERT_TRUE(fs::is_regular_file(file));
    EXPECT_EQ(test::ReadFile(file.string()), content);
    EXPECT_EQ(EntriesBelow(dir.Path() / "out"), static_cast<size_t>(levels) + 1);
    // Again over what is there: nothing new, the file rewritten.
    ASSERT_EQ(Extract(archive, dir / "out"), 1);
    EXPECT_EQ(test::ReadFile(file.string()), content);
    EXPECT_EQ(EntriesBelow(dir.Path() / "out"), static_cast<size_t>(levels) + 1);
}

TEST_F(DeepName, EveryFolderStoredOnItsOwn) {
    const int levels = 400;
    const std::string archive = MakeArchive(levels, "-r", "folders.zip");
    ASSERT_EQ(Extract(archive, dir / "out"), levels + 1);
    const fs::path file = dir.Path() / "out" / Levels("a", levels) / "x";
    ASSERT_TRUE(fs::is_regular_file(file));
    EXPECT_EQ(test::ReadFile(file.string()), content);
    EXPECT_EQ(EntriesBelow(dir.Path() / "out"), static_cast<size_t>(levels) + 1);
}

}  // namespace
}  // namespace qz
