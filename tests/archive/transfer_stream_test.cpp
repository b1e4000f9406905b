// The transfer layer under the buffered stream: it must behave exactly
// like the stream below it for any mix of reads, writes, seeks and size
// changes, reach that stream in large pieces, and report lost output.
#include <gtest/gtest.h>

#include <random>

#include "ArchiveTestSupport.h"
#include "archive/TransferStream.h"
#include "archive/BufferStream.h"
#include "platform/services/MemoryStream.h"

namespace qz {
namespace {

using test::Bytes;

// Counts the calls that reach the stream.
class TCountingStream : public TMemoryStream {
public:
    using TMemoryStream::TMemoryStream;
    int reads = 0, writes = 0;
    int32_t Read(void* buffer, int32_t count) override {
        ++reads;
        return TMemoryStream::Read(buffer, count);
    }
    int32_t Write(const void* buffer, int32_t count) override {
        ++writes;
        return TMemoryStream::Write(buffer, count);
    }
};

// Takes writes until its room is used up, then takes only part of one, like a
// full disk.
class TFullDiskStream : public TMemoryStream {
public:
    explicit TFullDiskStream(int32_t room) : room_(room) {}
    int32_t Write(const void* buffer, int32_t count) override {
        const int32_t n = std::min(count, room_);
        room_ -= n;
        return TMemoryStream::Write(buffer, n);
    }

private:
    int32_t room_;
};

Bytes Pattern(size_t n, unsigned seed) {
    Bytes b(n);
    for (size_t i = 0; i < n; ++i) b[i] = static_cast<uint8_t>((i * 131 + seed * 7 + i / 509) & 0xFF);
    return b;
}

// Random operations, sized around the transfer size, applied to the layer over
// one memory stream and to a second memory stream directly: every result and
// the final bytes must agree.
TEST(TransferStream, AnyMixOfOperationsBehavesLikeTheStreamBelow) {
    constexpr int32_t kT = TTransferStream::kTransferSize;
    for (unsigned seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 random(seed);
        auto pick = [&](int32_t low, int32_t high) {
            return std::uniform_int_distribution<int32_t>(low, high)(random);
        };
        const Bytes start = Pattern(static_cast<size_t>(pick(0, 3 * kT)), seed);
        TMemoryStream expected(start), inner(start);
        {
            TTransferStream subject(&inner);
            Bytes a, b;
            for (int step = 0; step < 60; ++step) {
                const int32_t size = pick(0, 1) ? pick(1, 9000) : pick(1, 2 * kT + 10);
                switch (pick(0, 5)) {
                    case 0:
                    case 1:
                        a.assign(static_cast<size_t>(size), 0);
                        b = a;
                        ASSERT_EQ(subject.Read(a.data(), size), expected.Read(b.data(), size));
                        ASSERT_EQ(a, b);
                        break;
                    case 2:
                    case 3: {
                        const Bytes data = Pattern(static_cast<size_t>(size), seed * 100 + step);
                        ASSERT_EQ(subject.Write(data.data(), size), expected.Write(data.data(), size));
                        break;
                    }
                    case 4: {
                        const int32_t end = expected.Size();
                        const int origin = pick(0, 2);
                        const int32_t target = pick(0, end + 1000);
                        const int32_t offset = origin == soFromBeginning ? target
                                               : origin == soFromCurrent ? target - expected.Position()
                                                                         : target - end;
                        ASSERT_EQ(subject.Seek(offset, origin), expected.Seek(offset, origin));
                        break;
                    }
                    default:
                        if (pick(0, 3) == 0) {
                            const int32_t newSize = pick(0, expected.Size() + kT);
                            subject.SetSize(newSize);
                            expected.SetSize(newSize);
                        }
                        ASSERT_EQ(subject.Size(), expected.Size());
                        break;
                }
                ASSERT_EQ(subject.Position(), expected.Position());
            }
            ASSERT_TRUE(subject.Flush());
        }
        EXPECT_EQ(inner.Bytes(), expected.Bytes());
    }
}

TEST(TransferStream, TheBufferedStreamReachesTheFileInWholeTransfers) {
    constexpr int32_t kSize = 1 << 20;
    const Bytes data = Pattern(kSize, 3);
    TCountingStream source(data), target;
    {
        TTransferStream in(&source), out(&target);
        TS_BufferStream reader(&in), writer(&out);
        Bytes piece(16000);
        int32_t n;
        while ((n = reader.Read(piece.data(), 16000)) > 0) ASSERT_EQ(writer.Write(piece.data(), n), n);
    }
    EXPECT_EQ(target.Bytes(), data);
    // One read per transfer, and the one that finds the end.
    EXPECT_EQ(source.reads, kSize / TTransferStream::kTransferSize + 1);
    EXPECT_EQ(target.writes, kSize / TTransferStream::kTransferSize);
}

// Like the directory at the end of an archive: small reads at many places in
// the last, short transfer are served by the one read that found the end.
TEST(TransferStream, ReadsNearTheEndReadTheFileOnce) {
    constexpr int32_t kSize = 100000;
    const Bytes data = Pattern(kSize, 4);
    TCountingStream file(data);
    TTransferStream in(&file);
    TS_BufferStream reader(&in);
    for (int32_t at = kSize - 2000; at < kSize; at += 40) {
        reader.Seek(at, soFromBeginning);
        uint8_t record[46] = {};
        const int32_t n = std::min(46, kSize - at);
        ASSERT_EQ(reader.Read(record, 46), n) << at;
        ASSERT_TRUE(std::equal(record, record + n, data.begin() + at)) << at;
    }
    EXPECT_EQ(file.reads, 1);
}

TEST(TransferStream, AfterForgettingTheReadAheadAChangedFileIsReadAfresh) {
    TMemoryStream file(Bytes(100, 'o'));
    TTransferStream s(&file);
    char c = 0;
    ASSERT_EQ(s.Read(&c, 1), 1);
    file.Seek(50, soFromBeginning);
    file.Write("N", 1);  // changed by someone else
    s.Seek(50, soFromBeginning);
    ASSERT_EQ(s.Read(&c, 1), 1);
    EXPECT_EQ(c, 'o') << "served from the read-ahead";
    s.ForgetReadAhead();
    s.Seek(50, soFromBeginning);
    ASSERT_EQ(s.Read(&c, 1), 1);
    EXPECT_EQ(c, 'N');

    s.Seek(100, soFromBeginning);
    EXPECT_EQ(s.Read(&c, 1), 0);
    file.Seek(100, soFromBeginning);
    file.Write("+", 1);  // grown by someone else
    EXPECT_EQ(s.Read(&c, 1), 0) << "the end found before";
    s.ForgetReadAhead();
    ASSERT_EQ(s.Read(&c, 1), 1);
    EXPECT_EQ(c, '+');
}

TEST(TransferStream, LostOutputFailsTheWriteThatFindsItAndEveryLaterOne) {
    constexpr int32_t kT = TTransferStream::kTransferSize;
    TFullDiskStream disk(kT / 2);
    TTransferStream s(&disk);
    const Bytes data = Pattern(kT, 5);
    EXPECT_EQ(s.Write(data.data(), kT / 4), kT / 4);
    EXPECT_EQ(s.Write(data.data(), kT), 0) << "its transfer did not fit";
    EXPECT_EQ(s.Write(data.data(), 10), 0);
    EXPECT_FALSE(s.Flush());
    EXPECT_EQ(disk.Bytes().size(), static_cast<size_t>(kT / 2));
}

}  // namespace
}  // namespace qz
