// Archives the reader cannot read are refused with a message that says why
// (the 2 GB and 4 GB limits, ZIP64, a missing volume by name, two members of
// one local header), and an archive with more members than the old list limit
// of 65,520, or with a member count that wrapped past 65,535, is read whole.
#include <gtest/gtest.h>

#include <filesystem>

#include "ArchiveTestSupport.h"
#include "archive/UnZipper.h"

namespace qz {
namespace {

using test::Bytes;
using test::ZipWriter;

Bytes SmallArchive(ZipWriter& w) {
    w.Add(test::Entry("a.txt", test::ToBytes("alpha")));
    w.Add(test::Entry("b.txt", test::ToBytes("beta")));
    return w.Build();
}

// The message of the EBadZipFile or EIncompleteZip that reading the
// directory of path raises; empty when it reads.
std::string Refusal(const std::string& path) {
    TUnZipper zip;
    zip.SetZipName(path);
    try {
        zip.OpenArchive();
    } catch (const EBadZipFile& e) {
        return e.Message();
    } catch (const EIncompleteZip& e) {
        return e.Message();
    }
    return {};
}

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

int CountOf(const Bytes& bytes, const test::TempDir& dir) {
    test::WriteFile(dir / "many.zip", bytes);
    TUnZipper zip;
    zip.SetZipName(dir / "many.zip");
    zip.OpenArchive();
    return zip.Count();
}

Bytes ManyMembers(int count) {
    ZipWriter w;
    for (int i = 0; i < count; ++i) w.Add(test::Entry("m" + std::to_string(i)));
    return w.Build();
}

TEST(ArchiveRefusals, MoreThan65520MembersAreRead) {
    test::TempDir dir;
    EXPECT_EQ(CountOf(ManyMembers(65530), dir), 65530);
}

TEST(ArchiveRefusals, AMemberCountThatWrappedPast65535HidesNoMember) {
    test::TempDir dir;
    // The end record holds 70,000 modulo 65,536.
    EXPECT_EQ(CountOf(ManyMembers(70000), dir), 70000);
}

TEST(ArchiveRefusals, ACountLowerThanTheRecordsPresentHidesNoMember) {
    test::TempDir dir;
    ZipWriter w;
    Bytes bytes = SmallArchive(w);
    test::PutLE16(bytes, w.endRecordOffset + 8, 1);
    test::PutLE16(bytes, w.endRecordOffset + 10, 1);
    EXPECT_EQ(CountOf(bytes, dir), 2);
}

TEST(ArchiveRefusals, ArchivesOverTwoAndFourGigabytesNameTheLimit) {
    test::TempDir dir;
    ZipWriter w;
    const struct {
        const char* name;
        uintmax_t size;
        const char* limit;
    } cases[] = {{"two.zip", 2500000000u, "larger than 2 GB"},
                 {"four.zip", 4500000000u, "ZIP64 archives are not supported"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::WriteFile(dir / c.name, SmallArchive(w));
        std::filesystem::resize_file(dir.Path() / c.name, c.size);  // sparse: no disk space taken
        const std::string message = Refusal(dir / c.name);
        EXPECT_TRUE(Has(message, c.limit)) << message;
        EXPECT_TRUE(Has(message, c.name)) << message;
        EXPECT_TRUE(Has(message, std::to_string(c.size))) << message;
        std::filesystem::remove(dir.Path() / c.name);
    }
}

TEST(ArchiveRefusals, Zip64RecordsAreRefusedAsSuch) {
    test::TempDir dir;
    const struct {
        const char* title;
        void (*falsify)(Bytes&, const ZipWriter&);
    } cases[] = {
        {"a member's size", [](Bytes& b, const ZipWriter& w) { test::PutLE32(b, w.centralOffsets[1] + 20, 0xFFFFFFFF); }},
        {"a member's offset", [](Bytes& b, const ZipWriter& w) { test::PutLE32(b, w.centralOffsets[0] + 42, 0xFFFFFFFF); }},
        {"the directory's offset", [](Bytes& b, const ZipWriter& w) { test::PutLE32(b, w.endRecordOffset + 16, 0xFFFFFFFF); }},
        {"a locator before an end record with a count of 65535",
         [](Bytes& b, const ZipWriter& w) {
             test::PutLE16(b, w.endRecordOffset + 8, 0xFFFF);
             test::PutLE16(b, w.endRecordOffset + 10, 0xFFFF);
             Bytes locator(20, 0);
             test::PutLE32(locator, 0, 0x07064b50);
             b.insert(b.begin() + static_cast<std::ptrdiff_t>(w.endRecordOffset), locator.begin(), locator.end());
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        ZipWriter w;
        Bytes bytes = SmallArchive(w);
        c.falsify(bytes, w);
        test::WriteFile(dir / "z64.zip", bytes);
        const std::string message = Refusal(dir / "z64.zip");
        EXPECT_TRUE(Has(message, "ZIP64 archives are not supported")) << message;
    }
}

// zip writes ZIP64 records for data it reads from a pipe; small data also
// has its values in the classic records, and such an archive is read.
TEST(ArchiveRefusals, Zip64RecordsWhoseValuesFitTheClassicOnesAreRead) {
    if (!test::HaveInfoZip()) GTEST_SKIP() << "no zip program";
    test::TempDir dir;
    ASSERT_EQ(test::RunHost("cd '" + dir.Path().string() + "' && printf 'piped' | zip -q streamed.zip -"), 0);
    TUnZipper zip;
    zip.SetZipName(dir / "streamed.zip");
    zip.SetDestDir(dir / "out");
    zip.SetDoAll(true);
    EXPECT_EQ(zip.UnZip(), 1);
    EXPECT_EQ(test::ReadFile(dir / "out/-"), test::ToBytes("piped"));
}

TEST(ArchiveRefusals, TwoMembersOfOneLocalHeaderAreNamed) {
    test::TempDir dir;
    ZipWriter w;
    Bytes bytes = SmallArchive(w);
    test::PutLE32(bytes, w.centralOffsets[1] + 42, static_cast<uint32_t>(w.localOffsets[0]));
    test::WriteFile(dir / "dup.zip", bytes);
    const std::string message = Refusal(dir / "dup.zip");
    EXPECT_TRUE(Has(message, "\"a.txt\" and \"b.txt\" start at the same local header")) << message;
}

TEST(ArchiveRefusals, AMissingVolumeIsNamed) {
    test::TempDir dir;
    ZipWriter w;
    Bytes bytes = SmallArchive(w);
    test::PutLE16(bytes, w.endRecordOffset + 4, 1);  // the last of two volumes; the directory on the first
    test::PutLE16(bytes, w.endRecordOffset + 6, 0);
    test::WriteFile(dir / "part.zip", bytes);
    const std::string message = Refusal(dir / "part.zip");
    EXPECT_TRUE(Has(message, "Volume 1 of the archive is missing")) << message;
    EXPECT_TRUE(Has(message, "part.001\" does not exist")) << message;
}

}  // namespace
}  // namespace qz
