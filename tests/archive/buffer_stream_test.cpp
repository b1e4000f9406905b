// The buffered stream: reads in pieces, the logical position while bytes wait
// in the buffer, switching between reading and writing, seeking.
#include <gtest/gtest.h>

#include "ArchiveTestSupport.h"
#include "archive/BufferStream.h"
#include "archive/StreamMessages.h"
#include "archive/LfnFileStream.h"
#include "platform/services/Exceptions.h"
#include "platform/services/MemoryStream.h"

namespace qz {
namespace {

using test::Bytes;

// The i / 251 term keeps the data from repeating every 256 bytes, as i * 7 alone would. Byte 0 is
// 0 and byte 256 is (1792 + 1) & 0xFF = 1, so a piece delivered from 256 bytes too early or too
// late shows up in the comparison.
Bytes Pattern(size_t n) {
    Bytes b(n);
    for (size_t i = 0; i < n; ++i) b[i] = static_cast<uint8_t>((i * 7 + i / 251) & 0xFF);
    return b;
}

TEST(BufferStream, ReadingInPiecesOfAnySizeGivesTheSameBytesAndEndsWithShortCounts) {
    test::TempDir dir;
    const Bytes data = Pattern(10000);
    test::WriteFile(dir / "data.bin", data);
    // The first three sizes divide 10,000 evenly, so their loop ends on a read that returns 0.
    // With 12,345 the very first read is already short and returns 10,000.
    for (int32_t piece : {1, 100, 10000, 12345}) {
        SCOPED_TRACE(piece);
        TLFNFileStream s(dir / "data.bin", fmOpenRead | fmShareDenyWrite);
        Bytes got;
        Bytes buf(static_cast<size_t>(piece));
        int32_t n;
        while ((n = s.Read(buf.data(), piece)) == piece) got.insert(got.end(), buf.begin(), buf.end());
        // Takes over the short last piece; n is 0 when the file ended exactly on a piece boundary,
        // and then nothing is added.
        got.insert(got.end(), buf.begin(), buf.begin() + n);
        EXPECT_EQ(got, data);
        EXPECT_EQ(s.Read(buf.data(), piece), 0);
        EXPECT_EQ(s.Position(), 10000);
    }
}

TEST(BufferStream, PendingOutputStaysBufferedUntilARealMoveAndPositionCountsIt) {
    TMemoryStream inner;
    TS_BufferStream s(&inner);
    EXPECT_EQ(s.Write("abcdef", 6), 6);
    EXPECT_EQ(s.Seek(0, soFromCurrent), 6);
    EXPECT_EQ(inner.Bytes().size(), 0u) << "Seek(0, 1) must not flush";
    EXPECT_EQ(s.Size(), 6);
    // Position 2 differs from the current 6, so this is a real move and the six pending bytes must
    // reach the inner stream first.
    EXPECT_EQ(s.Seek(2, soFromBeginning), 2);
    EXPECT_EQ(inner.Bytes().size(), 6u);
    EXPECT_EQ(s.Write("XY", 2), 2);
    char buf[8] = {};
    // After "XY" the logical position is 4 of 6, which leaves two bytes for a request of eight.
    // The pending "XY" must also have reached the inner stream, as the last check shows.
    EXPECT_EQ(s.Read(buf, 8), 2) << "a read right after writes continues at the logical position";
    EXPECT_EQ(std::string(buf, 2), "ef");
    EXPECT_EQ(std::string(inner.Bytes().begin(), inner.Bytes().end()), "abXYef");
}

TEST(BufferStream, SeekFromTheEndIgnoresTheSignAndOtherOriginsAreRefused) {
    TMemoryStream inner(Pattern(100));
    TS_BufferStream s(&inner);
    // The offset's magnitude is taken off the end: 100 - 10 = 90 for both signs, so no seek from
    // the end lands past it.
    EXPECT_EQ(s.Seek(-10, soFromEnd), 90);
    EXPECT_EQ(s.Seek(10, soFromEnd), 90);
    EXPECT_EQ(s.Seek(0, soFromEnd), 100);
    // The refusal has to be an Exception that is not an EStreamError. The handler for EStreamError
    // stands first, so that class fails the test whatever its message says.
    try {
        s.Seek(0, 3);
        FAIL() << "origin 3 accepted";
    } catch (const EStreamError&) {
        FAIL() << "wrong class";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "Invalid seek origin (3)");
    }
}

TEST(BufferStream, AWriteAfterReadsContinuesAtTheLogicalPositionAlsoAfterTheEnd) {
    TMemoryStream inner(test::ToBytes("0123456789"));
    TS_BufferStream s(&inner);
    char buf[4];
    ASSERT_EQ(s.Read(buf, 3), 3);
    EXPECT_EQ(s.Position(), 3);
    // The buffer may have read ahead of position 3, so the write must go back to the logical
    // position: "ab" replaces "34" and is not appended after the "9".
    EXPECT_EQ(s.Write("ab", 2), 2);
    EXPECT_EQ(s.Position(), 5);
    s.Seek(0, soFromEnd);
    char rest[16];
    EXPECT_EQ(s.Read(rest, 16), 0);
    EXPECT_EQ(s.Write("Z", 1), 1);
    EXPECT_EQ(s.Size(), 11);
    // Moving away pushes the pending "Z" out; without this seek the inner stream could still lack
    // it when its bytes are compared.
    s.Seek(0, soFromBeginning);
    EXPECT_EQ(std::string(inner.Bytes().begin(), inner.Bytes().end()), "012ab56789Z");
}

TEST(BufferStream, WritesLargerThanTheBufferArriveWholeAndInOrder) {
    test::TempDir dir;
    const Bytes data = Pattern(3 * TS_BufferStream::kCapacity + 17);
    {
        TLFNFileStream s(dir / "out.bin", fmCreate);
        // Five bytes first, so that the large write begins with a partly filled buffer and has to
        // cross several buffer boundaries out of step with its own data.
        EXPECT_EQ(s.Write(data.data(), 5), 5);
        EXPECT_EQ(s.Write(data.data() + 5, static_cast<int32_t>(data.size() - 5)), static_cast<int32_t>(data.size() - 5));
    }  // pending bytes are written when the stream is destroyed
    EXPECT_EQ(test::ReadFile(dir / "out.bin"), data);
}

// A memory stream that counts the reads and writes that reach it.
class CountingStream : public TMemoryStream {
public:
    using TMemoryStream::TMemoryStream;
    // Counts calls, not bytes, so a call that returns a short count or 0 adds one as well.
    int reads = 0;
    int writes = 0;
    int32_t Read(void* buffer, int32_t count) override {
        ++reads;
        return TMemoryStream::Read(buffer, count);
    }
    int32_t Write(const void* buffer, int32_t count) override {
        ++writes;
        return TMemoryStream::Write(buffer, count);
    }
};

TEST(BufferStream, ReadsAndWritesReachTheInnerStreamOneBufferAtATime) {
    CountingStream inner(Pattern(20000));
    TS_BufferStream s(&inner);
    // References, so the checks below see the counters as they stand at that moment and not a copy
    // taken before the reads.
    const int& fills = inner.reads;
    const int& flushes = inner.writes;
    Bytes buf(20000);
    EXPECT_EQ(s.Read(buf.data(), 20000), 20000);
    // With buffer-sized fills, three calls for 20,000 bytes fit a capacity from 6,667 to 9,999
    // bytes; a change of the capacity beyond that range changes this number.
    EXPECT_EQ(fills, 3);
    s.Write(buf.data(), 10);
    s.Seek(0, soFromBeginning);
    EXPECT_EQ(flushes, 1);
}

TEST(BufferStream, OpeningAMissingFileReportsTheNameAndReason) {
    test::TempDir dir;
    try {
        TLFNFileStream s(dir / "missing.zip", fmOpenRead | fmShareDenyWrite);
        FAIL();
    } catch (const EFOpenError& e) {
        EXPECT_NE(e.Message().find("missing.zip"), std::string::npos) << e.Message();
    }
}

TEST(StreamMessages, TheTableHoldsTheSevenTextsByNumber) {
    const char* texts[] = {"Seek error",
                           "Invalid seek origin (%d)",
                           "Putback overflow",
                           "Cannot find resource",
                           "Cannot access resource",
                           "Seek past end of resource stream",
                           "Cannot write to a resource stream"};
    // Message numbers start at 1 and the array at 0. Text 2 comes back with its %d unfilled;
    // putting the origin in is left to the code that raises the error.
    for (uint16_t n = 1; n <= 7; ++n) EXPECT_EQ(LoadStreamMessage("S_Stream", n), texts[n - 1]);
    EXPECT_EQ(LoadStreamMessage("s_stream", 1), "Seek error") << "names compare without regard to case";
    // An unknown number in a known table gives an empty text, while an unknown table name throws.
    EXPECT_EQ(LoadStreamMessage("S_Stream", 8), "");
    EXPECT_THROW(LoadStreamMessage("S_Nothing", 1), Exception);
    try {
        TS_StringResource r("S_Nothing");
        FAIL();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "No such string resource: S_Nothing");
    }
}

}  // namespace
}  // namespace qz
