// The append-only file kept open: what is appended lands at the end, after
// what the file held, through one opening for many writes; failures are
// reported, not raised.
#include <gtest/gtest.h>

#include "ScratchFolder.h"
#include "platform/services/DiskAppendFile.h"
#include "platform/services/FileSystem.h"

namespace qz {
namespace {

using test::ScratchFolder;

TEST(DiskAppendFile, AppendsAfterWhatIsThereAndReachesTheFileWhenFlushed) {
    ScratchFolder folder;
    const std::string path = folder.Path("journal.txt");
    ASSERT_TRUE(test::WriteWholeFile(path, "first\r\n"));
    TDiskAppendFile file;
    EXPECT_FALSE(file.IsOpen());
    ASSERT_TRUE(file.Open(path));
    EXPECT_TRUE(file.IsOpen());
    EXPECT_TRUE(file.Append("second\r\n"));
    EXPECT_TRUE(file.Append(""));
    EXPECT_TRUE(file.Append("third\r\n"));
    EXPECT_TRUE(file.Flush());
    EXPECT_EQ(FileSizeOf(path), 22) << "on disk while still open";
    EXPECT_TRUE(file.Close());
    EXPECT_FALSE(file.IsOpen());
    EXPECT_EQ(test::ReadWholeFile(path), "first\r\nsecond\r\nthird\r\n");
    // Opened again, it goes on at the end.
    ASSERT_TRUE(file.Open(path));
    EXPECT_TRUE(file.Append("fourth\r\n"));
    EXPECT_TRUE(file.Close());
    EXPECT_EQ(test::ReadWholeFile(path), "first\r\nsecond\r\nthird\r\nfourth\r\n");
}

TEST(DiskAppendFile, AMissingFileIsCreatedAndFailuresAreReported) {
    ScratchFolder folder;
    TDiskAppendFile file;
    EXPECT_FALSE(file.Append("x")) << "nothing open";
    EXPECT_FALSE(file.Flush());
    EXPECT_TRUE(file.Close()) << "nothing to close";
    EXPECT_FALSE(file.Open(folder.Path("no-dir\\journal.txt")));
    EXPECT_FALSE(file.IsOpen());
    ASSERT_TRUE(file.Open(folder.Path("new.txt")));
    // Another file opened by the same object closes the first.
    ASSERT_TRUE(file.Open(folder.Path("other.txt")));
    EXPECT_TRUE(file.Append("o"));
    EXPECT_TRUE(file.Close());
    EXPECT_EQ(FileSizeOf(folder.Path("new.txt")), 0);
    EXPECT_EQ(test::ReadWholeFile(folder.Path("other.txt")), "o");
}

}  // namespace
}  // namespace qz
