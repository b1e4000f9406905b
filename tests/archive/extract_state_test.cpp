// The machinery every method shares: input refills across volumes, premature
// ends, cancellation, the output block's size check and progress events, and
// the method dispatch.
#include <gtest/gtest.h>

#include "DecodeHarness.h"
#include "archive/ZipErrors.h"

namespace qz::test {
namespace {

Bytes Pattern(size_t n) {
    Bytes b(n);
    for (size_t i = 0; i < n; ++i) b[i] = static_cast<uint8_t>((i * 7 + i / 251) & 0xFF);
    return b;
}

// A deflate stream of data as stored blocks of at most 65,535 bytes.
Bytes StoredBlocks(const Bytes& data) {
    TBitWriter w;
    size_t at = 0;
    do {
        const size_t n = std::min<size_t>(data.size() - at, 65535);
        w.Put(at + n == data.size(), 1);
        w.Put(0, 2);
        Bytes block = w.Finish();
        w = TBitWriter();
        for (const uint8_t b : block) w.Put(b, 8);
        w.Put(static_cast<uint32_t>(n), 16);
        w.Put(static_cast<uint32_t>(~n & 0xFFFF), 16);
        w.PutBytes(Bytes(data.begin() + at, data.begin() + at + n));
        at += n;
    } while (at < data.size());
    return w.Finish();
}

struct TVolumeCase {
    const char* name;
    uint16_t method;
};

class VolumeContinuation : public ::testing::TestWithParam<TVolumeCase> {};

TEST_P(VolumeContinuation, MemberSplitOverThreeVolumesDecodes) {
    const Bytes plain = Pattern(40000);
    const Bytes data = GetParam().method == 0 ? plain : StoredBlocks(plain);
    const size_t cut1 = 12345, cut2 = 20001;
    TMemoryStream v1(Bytes(data.begin(), data.begin() + cut1));
    TMemoryStream v2(Bytes(data.begin() + cut1, data.begin() + cut2));
    TMemoryStream v3(Bytes(data.begin() + cut2, data.end()));
    TTestHost host;
    host.Method = GetParam().method;
    host.Compressed = static_cast<int32_t>(data.size());
    host.Uncompressed = static_cast<int32_t>(plain.size());
    host.MultiVolume = true;
    host.Volumes = {&v2, &v3};
    TMemoryStream target;
    auto state = std::make_unique<TExtractState>(host);
    state->StartMember(&v1, &target);
    ASSERT_TRUE(state->ExpandMember().Good());
    EXPECT_EQ(target.Bytes(), plain);
    EXPECT_EQ(~host.Running, Crc32Of(plain));
    EXPECT_EQ(state->ArchiveStream, &v3);
    EXPECT_TRUE(host.Volumes.empty());
}

INSTANTIATE_TEST_SUITE_P(Methods, VolumeContinuation,
                         ::testing::Values(TVolumeCase{"stored", 0}, TVolumeCase{"deflated", 8}),
                         [](const auto& info) { return std::string(info.param.name); });

// Decodes a member whose directory says compressedSize bytes while the
// archive holds only the bytes of data.
TDecodeOutcome DecodeShort(TTestHost& host, uint16_t method, const Bytes& data, int32_t compressedSize,
                           int32_t size) {
    host.Method = method;
    host.Compressed = compressedSize;
    host.Uncompressed = size;
    TMemoryStream archive(data), target;
    TExtractState state(host);
    TDecodeOutcome out;
    try {
        state.StartMember(&archive, &target);
        state.ExpandMember();
    } catch (const std::exception& e) {
        out.Error = e.what();
    }
    out.Output = target.Bytes();
    return out;
}

TEST(ExtractState, ShortArchiveIsPrematureEndUnlessAnotherVolumeMayFollow) {
    const Bytes plain = Pattern(20000);
    for (const uint16_t method : {uint16_t{0}, uint16_t{8}}) {
        const Bytes data = method == 0 ? plain : StoredBlocks(plain);
        const Bytes cut(data.begin(), data.begin() + 17000);
        const auto size = static_cast<int32_t>(data.size());
        TTestHost single;
        auto out = DecodeShort(single, method, cut, size, 20000);
        EXPECT_EQ(out.Error, "Premature end of file reached") << method;
        EXPECT_EQ(out.Output.size(), method == 0 ? 16000u : 0u) << method;

        TTestHost multi;
        multi.MultiVolume = true;  // but no further volume is handed out
        out = DecodeShort(multi, method, cut, size, 20000);
        EXPECT_EQ(out.Error, "User Aborted Operation") << method;
    }
}

TEST(ExtractState, CancellationIsPolledAtEveryRefillAndCleared) {
    const Bytes plain = Pattern(50000);
    for (const uint16_t method : {uint16_t{0}, uint16_t{8}}) {
        for (const bool process : {true, false}) {
            TTestHost host;
            host.Process = process;
            int refills = 0;
            host.OnProcess = [&] {
                if (++refills == 2) host.Cancel = true;
            };
            if (!process) host.Cancel = true;  // set before the run, seen at the first refill
            const auto out = Decode(method, method == 0 ? plain : StoredBlocks(plain), 50000, 0, "", 0, 0, &host);
            EXPECT_EQ(out.Error, "User Aborted Operation");
            EXPECT_FALSE(host.Cancel);
            EXPECT_EQ(host.ProcessCalls, process ? 2 : 0);
            // Stored output is written block by block; deflate's waits for
            // the window to fill.
            EXPECT_EQ(out.Output.size(), process && method == 0 ? 16000u : 0u) << method;
        }
    }
}

TEST(ExtractState, OutputBeyondTheDeclaredSizeIsRefusedBeforeTheBlockIsWritten) {
    const Bytes plain = Pattern(40000);
    for (const uint16_t method : {uint16_t{0}, uint16_t{8}}) {
        const Bytes data = method == 0 ? plain : StoredBlocks(plain);
        auto exact = Decode(method, data, 40000);
        EXPECT_EQ(exact.Error, "");
        EXPECT_EQ(exact.Output, plain);
        auto smaller = Decode(method, data, 39999);
        EXPECT_EQ(smaller.Error, "File is larger than uncompressed size!");
        EXPECT_EQ(smaller.Output, Bytes(plain.begin(), plain.begin() + 32000));
        EXPECT_EQ(~smaller.Crc, ~Crc32Of(Bytes(plain.begin(), plain.begin() + 32000)));
    }
}

TEST(ExtractState, ProgressEventsFireAfterEveryBlock) {
    const Bytes plain = Pattern(40000);
    TTestHost host;
    host.Percents = true;
    host.Total = 80000;
    host.Done = 0;
    const auto out = Decode(0, plain, 40000, 0, "", 0, 0, &host);
    EXPECT_EQ(out.Error, "");
    EXPECT_EQ(host.FilePercents, (std::vector<int>{40, 80, 100}));
    EXPECT_EQ(host.TotalPercents, (std::vector<int>{20, 40, 50}));
    EXPECT_EQ(host.Done, 40000);

    TTestHost silent;  // without handlers the total is not counted
    Decode(0, plain, 40000, 0, "", 0, 0, &silent);
    EXPECT_EQ(silent.Done, 0);
}

TEST(ExtractState, EmptyMembersAndUnknownMethods) {
    for (const auto& [method, data] : std::vector<std::pair<uint16_t, Bytes>>{{0, {}}, {8, {0x03, 0x00}}}) {
        const auto out = Decode(method, data, 0);
        EXPECT_EQ(out.Error, "");
        EXPECT_TRUE(out.Output.empty());
        EXPECT_EQ(out.Crc, 0u);
    }
    for (const uint16_t method : {uint16_t{7}, uint16_t{9}, uint16_t{12}, uint16_t{99}}) {
        TTestHost host;
        host.Method = method;
        host.Compressed = 4;
        TMemoryStream archive(Bytes{1, 2, 3, 4}), target;
        TExtractState state(host);
        state.StartMember(&archive, &target);
        EXPECT_EQ(state.ExpandMember().Outcome, TMemberOutcome::moUnsupportedMethod);
        EXPECT_TRUE(target.Bytes().empty());
        EXPECT_EQ(archive.Position(), 0);
    }
}

// A file that takes only part of each write, like a full disk.
class TShortWriteStream : public TMemoryStream {
public:
    int32_t Write(const void* buffer, int32_t count) override { return TMemoryStream::Write(buffer, count / 2); }
};

TEST(ExtractState, ShortWriteIsAnError) {
    TTestHost host;
    host.Method = 0;
    host.Compressed = 100;
    host.Uncompressed = 100;
    TMemoryStream archive(Pattern(100));
    TShortWriteStream target;
    TExtractState state(host);
    state.StartMember(&archive, &target);
    EXPECT_THROW(state.ExpandMember(), EStreamError);
}

}  // namespace
}  // namespace qz::test
