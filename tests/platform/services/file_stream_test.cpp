// TFileStream: open modes, reading, writing, seeking, sizes, times and the
// errors raised for files that cannot be opened or created.
#include <gtest/gtest.h>

#include "ScratchFolder.h"
#include "platform/services/Exceptions.h"
#include "platform/services/FileStream.h"
#include "platform/services/FileSystem.h"

namespace qz {
namespace {

using test::ScratchFolder;

TEST(FileStream, WritesReadsAndSeeks) {
    ScratchFolder folder;
    const std::string name = folder.Path("data.bin");
    {
        TFileStream out(name, fmCreate);
        EXPECT_EQ(out.Write("0123456789", 10), 10);
        EXPECT_EQ(out.Size(), 10);
    }
    TFileStream in(name, fmOpenRead | fmShareDenyWrite);
    struct SeekCase {
        int32_t offset;
        int origin;
        int32_t position;
    };
    const SeekCase cases[] = {
        {3, soFromBeginning, 3}, {2, soFromCurrent, 5}, {-1, soFromEnd, 9},
        {-4, soFromCurrent, 5},  {20, soFromBeginning, 20}, {0, soFromEnd, 10},
        {-1, soFromBeginning, -1},  // before the start: refused
        {0, 7, -1},                 // unknown origin: refused
    };
    for (const SeekCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.offset) + "/" + std::to_string(c.origin));
        EXPECT_EQ(in.Seek(c.offset, c.origin), c.position);
    }
    in.SetPosition(6);
    char buffer[8] = {};
    EXPECT_EQ(in.Read(buffer, 8), 4);
    EXPECT_EQ(std::string(buffer, 4), "6789");
    EXPECT_EQ(in.Position(), 10) << "reads move the position";
    EXPECT_EQ(in.Read(buffer, 8), 0);
    EXPECT_EQ(in.Write("x", 1), 0) << "a stream opened for reading takes no bytes";
    EXPECT_EQ(in.FileName(), name);
}

TEST(FileStream, CreateTruncatesAndSetSizeCutsOrExtends) {
    ScratchFolder folder;
    const std::string name = folder.Path("size.bin");
    ASSERT_TRUE(test::WriteWholeFile(name, "long old content"));
    {
        TFileStream stream(name, fmCreate);
        EXPECT_EQ(stream.Size(), 0);
        stream.Write("abcdef", 6);
        stream.SetSize(3);
        EXPECT_EQ(stream.Position(), 3);
        stream.SetSize(5);
        EXPECT_EQ(stream.Size(), 5);
    }
    EXPECT_EQ(test::ReadWholeFile(name), std::string("abc\0\0", 5));
    TFileStream readWrite(name, fmOpenReadWrite);
    readWrite.SetPosition(1);
    readWrite.Write("Z", 1);
    EXPECT_EQ(readWrite.Position(), 2) << "writes move the position";
    readWrite.SetPosition(0);
    char buffer[5] = {};
    EXPECT_EQ(readWrite.Read(buffer, 5), 5);
    EXPECT_EQ(std::string(buffer, 3), "aZc");
}

TEST(FileStream, ErrorsNameTheFileAndTheReason) {
    ScratchFolder folder;
    const std::string missing = folder.Path("missing.bin");
    const std::string noFolder = folder.Path("no-such-folder\\new.bin");
    const std::string existing = folder.Path("existing.bin");
    { TFileStream make(existing, fmCreate); }
    struct ErrorCase {
        std::string name;
        unsigned mode;
        bool create;
    };
    const ErrorCase cases[] = {{missing, fmOpenRead, false},
                               {missing, fmOpenReadWrite | fmShareDenyNone, false},
                               {noFolder, fmCreate, true},
                               {existing, fmCreate | fmExclusive, true},
                               {folder.Path("EXISTING.BIN"), fmCreate | fmExclusive, true},
                               {folder.Path(), fmOpenRead, false}};
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string prefix = std::string(c.create ? "Cannot create file \"" : "Cannot open file \"") + c.name + "\". ";
        try {
            TFileStream stream(c.name, c.mode);
            ADD_FAILURE() << "opened";
        } catch (const EFCreateError& error) {
            EXPECT_TRUE(c.create);
            EXPECT_EQ(error.Message().rfind(prefix, 0), 0u) << error.Message();
            EXPECT_GT(error.Message().size(), prefix.size()) << "the reason is given";
        } catch (const EFOpenError& error) {
            EXPECT_FALSE(c.create);
            EXPECT_EQ(error.Message().rfind(prefix, 0), 0u) << error.Message();
            EXPECT_GT(error.Message().size(), prefix.size()) << "the reason is given";
        }
    }
}

TEST(FileStream, DosDateTimeRoundTrips) {
    ScratchFolder folder;
    const std::string name = folder.Path("dated.txt");
    // 2021-06-15 13:45:20 and 1999-12-31 23:59:58, both even seconds.
    for (int32_t stamp : {static_cast<int32_t>((41u << 25 | 6u << 21 | 15u << 16) | (13u << 11 | 45u << 5 | 10u)),
                          static_cast<int32_t>((19u << 25 | 12u << 21 | 31u << 16) | (23u << 11 | 59u << 5 | 29u))}) {
        {
            TFileStream stream(name, fmCreate);
            ASSERT_TRUE(stream.SetDosDateTime(stamp));
            EXPECT_EQ(stream.GetDosDateTime(), stamp);
        }
        EXPECT_EQ(FileDosDateTime(name), stamp);
    }
    TFileStream stream(name, fmOpenReadWrite);
    EXPECT_FALSE(stream.SetDosDateTime(static_cast<int32_t>(41u << 25 | 13u << 21 | 1u << 16))) << "month 13";
    EXPECT_EQ(FileDosDateTime(folder.Path("absent.txt")), -1);
}

// Attributes set through a file open for writing end as those set through its
// path: a DOS value, nothing at all, and a Unix zip's value (mode bits in the
// high word); the written data and date stay, and read-only sticks after close.
TEST(FileStream, AttributesThroughTheOpenFileMatchThoseThroughItsPath) {
    ScratchFolder folder;
    const int32_t stamp = static_cast<int32_t>((41u << 25 | 6u << 21 | 15u << 16) | (13u << 11 | 45u << 5 | 10u));
    const uint32_t cases[] = {static_cast<uint32_t>(faReadOnly | faArchive), 0u, static_cast<uint32_t>(faArchive),
                              0x81A40000u};
    for (uint32_t attributes : cases) {
        SCOPED_TRACE(std::to_string(attributes));
        const std::string byHandle = folder.Path("handle-" + std::to_string(attributes) + ".txt");
        const std::string byPath = folder.Path("path-" + std::to_string(attributes) + ".txt");
        {
            TFileStream stream(byHandle, fmCreate);
            ASSERT_EQ(stream.Write("payload", 7), 7);
            ASSERT_TRUE(stream.SetDosDateTime(stamp));
            EXPECT_TRUE(stream.SetAttributes(attributes));
        }
        {
            TFileStream stream(byPath, fmCreate);
            ASSERT_EQ(stream.Write("payload", 7), 7);
        }
        EXPECT_TRUE(SetFileAttributesOf(byPath, attributes));
        EXPECT_EQ(GetFileAttributesOf(byHandle), GetFileAttributesOf(byPath));
        EXPECT_EQ((GetFileAttributesOf(byHandle) & faReadOnly) != 0, (attributes & faReadOnly) != 0);
        EXPECT_EQ(FileDosDateTime(byHandle), stamp);
        EXPECT_EQ(FileSizeOf(byHandle), 7);
        (void)SetFileAttributesOf(byHandle, faArchive);  // the scratch folder can go
        (void)SetFileAttributesOf(byPath, faArchive);
    }
}

}  // namespace
}  // namespace qz
