// Members whose data overlap (a zip bomb: many local headers sharing one
// stream of data) or run into the central directory are refused, each with a
// clear reason, before any of their data is decoded; the members in their own
// place still come out.
#include <gtest/gtest.h>

#include <filesystem>

#include "ArchiveTestSupport.h"
#include "archive/UnZipper.h"

namespace qz {
namespace {

using test::Bytes;
using test::ZipWriter;

// The central record of member i claims that its data (stored) is the
// span [from, to) of the archive, with the CRC of that span: a member that
// would pass every other check.
void ClaimSpan(Bytes& bytes, const ZipWriter& w, size_t i, size_t from, size_t to) {
    const Bytes span(bytes.begin() + static_cast<std::ptrdiff_t>(from), bytes.begin() + static_cast<std::ptrdiff_t>(to));
    const auto size = static_cast<uint32_t>(to - from);
    test::PutLE32(bytes, w.centralOffsets[i] + 16, test::Crc32Of(span));
    test::PutLE32(bytes, w.centralOffsets[i] + 20, size);
    test::PutLE32(bytes, w.centralOffsets[i] + 24, size);
}

size_t DataStart(const ZipWriter& w, size_t i, const std::string& name) { return w.localOffsets[i] + 30 + name.size(); }

struct Outcome {
    int count = 0;
    std::vector<std::pair<TSkipReason, std::string>> skipped;  // reason, detail
    std::vector<std::string> ended;
};

Outcome Extract(const Bytes& bytes, const test::TempDir& dir) {
    test::WriteFile(dir / "bomb.zip", bytes);
    TUnZipper zip;
    zip.SetZipName(dir / "bomb.zip");
    zip.SetDestDir(dir / "out");
    zip.SetDoAll(true);
    zip.SetOverwriteMode(TUZOverwriteMode::Always);
    Outcome outcome;
    zip.OnSkippingFile = [&](TUnZipper& z, TSkipReason reason, const std::string&, int) {
        outcome.skipped.emplace_back(reason, z.SkipDetail());
    };
    zip.OnEndUnZip = [&](TUnZipper& z, int index, const std::string&) { outcome.ended.push_back(z.FullName(index)); };
    outcome.count = zip.UnZip();
    return outcome;
}

// n members whose data each run from their own local header's end to the
// end of the last member's data, through the headers of all that follow.
Bytes SharedDataArchive(int n, ZipWriter& w) {
    for (int i = 0; i < n; ++i) w.Add(test::Entry("m" + std::to_string(i) + ".bin", Bytes(1000, 'k')));
    Bytes bytes = w.Build();
    const size_t lastEnd = DataStart(w, static_cast<size_t>(n - 1), "m" + std::to_string(n - 1) + ".bin") + 1000;
    for (int i = 0; i + 1 < n; ++i)
        ClaimSpan(bytes, w, static_cast<size_t>(i), DataStart(w, static_cast<size_t>(i), "m" + std::to_string(i) + ".bin"),
                  lastEnd);
    return bytes;
}

TEST(OverlappingMembers, MembersSharingDataAreRefusedTheLastOneComesOut) {
    test::TempDir dir;
    ZipWriter w;
    const Outcome outcome = Extract(SharedDataArchive(100, w), dir);
    EXPECT_EQ(outcome.count, 1);
    ASSERT_EQ(outcome.skipped.size(), 99u);
    for (const auto& [reason, detail] : outcome.skipped) {
        EXPECT_EQ(reason, TSkipReason::srOverlapping);
        EXPECT_NE(detail.find("zip bomb"), std::string::npos) << detail;
    }
    EXPECT_EQ(outcome.ended, std::vector<std::string>{"m99.bin"});
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "out" / "m0.bin"));
}

TEST(OverlappingMembers, DataRunningIntoTheCentralDirectoryIsRefused) {
    test::TempDir dir;
    ZipWriter w;
    w.Add(test::Entry("a.txt", test::ToBytes("alpha")));
    w.Add(test::Entry("last.txt", test::ToBytes("last")));
    Bytes bytes = w.Build();
    ClaimSpan(bytes, w, 1, DataStart(w, 1, "last.txt"), w.centralOffsets[0] + 10);
    const Outcome outcome = Extract(bytes, dir);
    EXPECT_EQ(outcome.count, 1);
    ASSERT_EQ(outcome.skipped.size(), 1u);
    EXPECT_EQ(outcome.skipped[0].first, TSkipReason::srOverlapping);
    EXPECT_NE(outcome.skipped[0].second.find("central directory"), std::string::npos) << outcome.skipped[0].second;
    EXPECT_EQ(outcome.ended, std::vector<std::string>{"a.txt"});
}

TEST(OverlappingMembers, MembersInTheirOwnPlaceWithDataDescriptorsPass) {
    test::TempDir dir;
    ZipWriter w;
    for (const char* name : {"a.txt", "b.txt", "c.txt"}) {
        test::ZipEntry e = test::Entry(name, test::ToBytes(std::string(name) + " data"));
        e.flags = 0x0008;
        w.Add(e);
    }
    const Outcome outcome = Extract(w.Build(), dir);
    EXPECT_EQ(outcome.count, 3);
    EXPECT_TRUE(outcome.skipped.empty());
}

}  // namespace
}  // namespace qz
