// File and directory queries of FileSystem.h on a scratch folder.
#include <gtest/gtest.h>

#include "ScratchFolder.h"
#include "platform/services/FileSystem.h"

namespace qz {
namespace {

using test::ScratchFolder;

TEST(FileSystem, ExistenceOfFilesAndDirectories) {
    ScratchFolder folder;
    ASSERT_TRUE(test::WriteWholeFile(folder.Path("file.txt"), "x"));
    ASSERT_TRUE(EnsureDirectory(folder.Path("a\\b\\c")));
    struct Case {
        std::string path;
        bool file;
        bool directory;
    };
    const Case cases[] = {
        {folder.Path("file.txt"), true, false},  {folder.Path("a\\b\\c"), false, true},
        {folder.Path("a\\b\\c\\"), false, true}, {folder.Path("a/b"), false, true},
        {folder.Path("absent"), false, false},   {folder.Path("file.txt\\x"), false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(FileIsThere(c.path), c.file);
        EXPECT_EQ(DirectoryIsThere(c.path), c.directory);
    }
    EXPECT_FALSE(EnsureDirectory(folder.Path("file.txt\\sub"))) << "a file stands in the way";
    EXPECT_FALSE(EnsureDirectory(""));
}

TEST(FileSystem, ReadOnlyAttribute) {
    ScratchFolder folder;
    const std::string name = folder.Path("ro.txt");
    ASSERT_TRUE(test::WriteWholeFile(name, "x"));
    const uint32_t before = GetFileAttributesOf(name);
    ASSERT_NE(before, kInvalidFileAttributes);
    EXPECT_EQ(before & (faReadOnly | faDirectory), 0u);
    ASSERT_TRUE(SetFileAttributesOf(name, before | faReadOnly));
    EXPECT_NE(GetFileAttributesOf(name) & faReadOnly, 0u);
    ASSERT_TRUE(SetFileAttributesOf(name, before & ~faReadOnly));
    EXPECT_EQ(GetFileAttributesOf(name) & faReadOnly, 0u);
    EXPECT_NE(GetFileAttributesOf(folder.Path()) & faDirectory, 0u);
    EXPECT_EQ(GetFileAttributesOf(folder.Path("absent")), kInvalidFileAttributes);
    EXPECT_FALSE(SetFileAttributesOf(folder.Path("absent"), faReadOnly));
}

TEST(FileSystem, DrivesAndCurrentDirectory) {
    ScratchFolder folder;
    const std::string current = CurrentDirectory();
    ASSERT_GE(current.size(), 3u);
    EXPECT_EQ(current[1], ':');
    EXPECT_TRUE(DirectoryIsThere(current));
    EXPECT_EQ(CurrentDirOf(0), current);
    EXPECT_EQ(DriveTypeOf("C:\\"), DriveType::Fixed);
    EXPECT_EQ(DriveTypeOf(current.substr(0, 3)), DriveType::Fixed);
    EXPECT_LE(VolumeLabelOf("C:\\").size(), 13u);
}

}  // namespace
}  // namespace qz
