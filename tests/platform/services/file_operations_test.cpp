// Copying, moving, deleting and listing files, with the outcomes of the
// Windows calls: read-only files are neither replaced nor deleted, a move never
// replaces its target.
#include <gtest/gtest.h>

#include <algorithm>

#include "ScratchFolder.h"
#include "platform/services/FileStream.h"
#include "platform/services/FileSystem.h"

namespace qz {
namespace {

using test::ScratchFolder;

void MakeReadOnly(const std::string& path) {
    ASSERT_TRUE(SetFileAttributesOf(path, GetFileAttributesOf(path) | faReadOnly));
}

TEST(FileOperations, CopyOverwritesAndKeepsTheTime) {
    ScratchFolder folder;
    const std::string from = folder.Path("from.txt"), to = folder.Path("to.txt");
    ASSERT_TRUE(test::WriteWholeFile(from, "new content"));
    const int32_t stamp = static_cast<int32_t>((30u << 25 | 3u << 21 | 4u << 16) | (5u << 11 | 6u << 5 | 7u));
    {
        TFileStream stream(from, fmOpenReadWrite);
        ASSERT_TRUE(stream.SetDosDateTime(stamp));
    }
    ASSERT_TRUE(test::WriteWholeFile(to, "old"));
    EXPECT_TRUE(CopyFileTo(from, to));
    EXPECT_EQ(test::ReadWholeFile(to), "new content");
    EXPECT_EQ(FileDosDateTime(to), stamp);
    EXPECT_EQ(FileSizeOf(to), 11);
    EXPECT_FALSE(CopyFileTo(folder.Path("absent.txt"), to));
    EXPECT_FALSE(CopyFileTo(from, folder.Path("no-dir\\x.txt")));
#ifndef _WIN32
    // Windows refuses a read-only target; Wine leaves that to the host's
    // permissions, which do not hold for root, so this runs natively only.
    MakeReadOnly(to);
    EXPECT_FALSE(CopyFileTo(from, to)) << "a read-only target is not replaced";
#endif
}

TEST(FileOperations, MoveFailsWhenTheTargetExists) {
    ScratchFolder folder;
    const std::string a = folder.Path("a.txt"), b = folder.Path("b.txt");
    ASSERT_TRUE(test::WriteWholeFile(a, "A"));
    ASSERT_TRUE(test::WriteWholeFile(b, "B"));
    EXPECT_FALSE(MoveFileTo(a, b));
    EXPECT_FALSE(MoveFileTo(a, folder.Path("B.TXT"))) << "names are the same without regard to case";
    EXPECT_EQ(test::ReadWholeFile(b), "B");
    ASSERT_TRUE(EnsureDirectory(folder.Path("sub")));
    EXPECT_TRUE(MoveFileTo(a, folder.Path("sub\\moved.txt")));
    EXPECT_FALSE(FileIsThere(a));
    EXPECT_EQ(test::ReadWholeFile(folder.Path("sub\\moved.txt")), "A");
    EXPECT_FALSE(MoveFileTo(a, folder.Path("again.txt"))) << "the source is gone";
    EXPECT_TRUE(MoveFileTo(folder.Path("sub"), folder.Path("renamed"))) << "a directory moves too";
    EXPECT_TRUE(FileIsThere(folder.Path("renamed\\moved.txt")));
#ifdef _WIN32
    // Windows resolves a target that climbs back up before renaming.
    EXPECT_TRUE(MoveFileTo(folder.Path("renamed\\moved.txt"), folder.Path("renamed\\..\\up.txt")));
    EXPECT_EQ(test::ReadWholeFile(folder.Path("up.txt")), "A");
#endif
}

TEST(FileOperations, DeleteAndRemoveDirectory) {
    ScratchFolder folder;
    const std::string file = folder.Path("f.txt"), locked = folder.Path("ro.txt");
    ASSERT_TRUE(test::WriteWholeFile(file, "x"));
    ASSERT_TRUE(test::WriteWholeFile(locked, "x"));
    MakeReadOnly(locked);
    ASSERT_TRUE(CreateSingleDirectory(folder.Path("d")));
    EXPECT_FALSE(CreateSingleDirectory(folder.Path("d"))) << "already there";
    EXPECT_FALSE(CreateSingleDirectory(folder.Path("x\\y"))) << "no parent";
    EXPECT_TRUE(DeleteFileAt(file));
    EXPECT_FALSE(FileIsThere(file));
    EXPECT_FALSE(DeleteFileAt(file));
    EXPECT_FALSE(DeleteFileAt(locked)) << "read-only";
    EXPECT_TRUE(FileIsThere(locked));
    EXPECT_FALSE(DeleteFileAt(folder.Path("d"))) << "a directory";
    ASSERT_TRUE(test::WriteWholeFile(folder.Path("d\\inner.txt"), "x"));
    EXPECT_FALSE(RemoveEmptyDirectory(folder.Path("d"))) << "not empty";
    EXPECT_TRUE(DeleteFileAt(folder.Path("d\\inner.txt")));
    EXPECT_TRUE(RemoveEmptyDirectory(folder.Path("d")));
    EXPECT_FALSE(DirectoryIsThere(folder.Path("d")));
    EXPECT_EQ(FileSizeOf(folder.Path("d")), -1);
}

TEST(FileOperations, ListDirectoryWithAttributes) {
    ScratchFolder folder;
    ASSERT_TRUE(test::WriteWholeFile(folder.Path("plain.txt"), "12345"));
    ASSERT_TRUE(test::WriteWholeFile(folder.Path("locked.dat"), ""));
    MakeReadOnly(folder.Path("locked.dat"));
    ASSERT_TRUE(EnsureDirectory(folder.Path("Sub")));
    std::vector<DirectoryEntry> entries = ListDirectory(folder.Path());
    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].name, "Sub");
    EXPECT_NE(entries[0].attributes & faDirectory, 0u);
    EXPECT_EQ(entries[1].name, "locked.dat");
    EXPECT_EQ(entries[1].attributes & (faReadOnly | faDirectory), faReadOnly);
    EXPECT_EQ(entries[2].name, "plain.txt");
    EXPECT_EQ(entries[2].attributes & (faReadOnly | faDirectory), 0u);
    EXPECT_EQ(entries[2].size, 5);
    EXPECT_EQ(entries[2].dosDateTime, FileDosDateTime(folder.Path("plain.txt")));
    EXPECT_TRUE(ListDirectory(folder.Path("absent")).empty());
}

}  // namespace
}  // namespace qz
