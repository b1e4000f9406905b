// The integrity checks of the directory and the local headers: a local header
// that names another file than its central record is not extracted; the scan
// of an archive written as a stream (data descriptors, no central directory)
// finds every member with its sizes from the descriptors; bytes after the end
// record are not the archive comment.
#include <gtest/gtest.h>

#include "ArchiveTestSupport.h"
#include "archive/UnZipper.h"

namespace qz {
namespace {

using test::Bytes;
using test::ZipWriter;

struct RunResult {
    int count = 0;
    std::vector<std::pair<TSkipReason, std::string>> skipped;  // reason, detail
    std::vector<std::string> ended;
};

RunResult Extract(TUnZipper& zip, const std::string& out) {
    RunResult run;
    zip.SetDestDir(out);
    zip.SetDoAll(true);
    zip.SetOverwriteMode(TUZOverwriteMode::Always);
    zip.OnSkippingFile = [&](TUnZipper& z, TSkipReason reason, const std::string&, int) {
        run.skipped.emplace_back(reason, z.SkipDetail());
    };
    zip.OnEndUnZip = [&](TUnZipper& z, int index, const std::string&) { run.ended.push_back(z.FullName(index)); };
    run.count = zip.UnZip();
    return run;
}

TEST(ArchiveIntegrity, ALocalHeaderNamingAnotherFileIsNotExtracted) {
    test::TempDir dir;
    ZipWriter w;
    w.Add(test::Entry("a.txt", test::ToBytes("alpha")));
    w.Add(test::Entry("b.txt", test::ToBytes("beta")));
    Bytes bytes = w.Build();
    bytes[w.localOffsets[0] + 30] = 'x';  // the local header says x.txt
    test::WriteFile(dir / "a.zip", bytes);
    TUnZipper zip;
    zip.SetZipName(dir / "a.zip");
    const RunResult run = Extract(zip, dir / "out");
    EXPECT_EQ(run.count, 1);
    ASSERT_EQ(run.skipped.size(), 1u);
    EXPECT_EQ(run.skipped[0].first, TSkipReason::srDataError);
    EXPECT_NE(run.skipped[0].second.find("names another file"), std::string::npos) << run.skipped[0].second;
    EXPECT_EQ(run.ended, std::vector<std::string>{"b.txt"});
    EXPECT_FALSE(test::Exists(dir / "out/a.txt"));
}

// data as one stored deflate block (method 8 without a compressor).
Bytes StoredDeflate(const Bytes& data) {
    Bytes out{0x01, 0, 0, 0, 0};
    test::PutLE16(out, 1, static_cast<uint16_t>(data.size()));
    test::PutLE16(out, 3, static_cast<uint16_t>(~data.size()));
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

// Five members written as a stream (sizes in data descriptors), stored and
// deflated, with the central directory and end record cut off.
Bytes StreamedArchive(std::vector<Bytes>& contents) {
    ZipWriter w;
    for (int i = 0; i < 5; ++i) {
        contents.push_back(test::ToBytes("member " + std::to_string(i) + " " + std::string(200 * i, 'a' + i)));
        test::ZipEntry e = test::Entry("m" + std::to_string(i) + ".txt", contents.back());
        e.flags = 0x0008;
        static std::vector<Bytes> deflated(5);
        if (i % 2 == 1) {
            deflated[static_cast<size_t>(i)] = StoredDeflate(contents.back());
            e.method = 8;
            e.compressed = &deflated[static_cast<size_t>(i)];
        }
        w.Add(e);
    }
    Bytes bytes = w.Build();
    bytes.resize(w.centralOffsets[0]);
    return bytes;
}

TEST(ArchiveIntegrity, TheScanOfAStreamedArchiveFindsEveryMember) {
    test::TempDir dir;
    std::vector<Bytes> contents;
    test::WriteFile(dir / "streamed.zip", StreamedArchive(contents));
    TUnZipper zip;
    zip.SetZipName(dir / "streamed.zip");
    zip.SetIncompleteZipMode(TIncompleteZipMode::izAssumeBad);
    zip.SetRecreateDirs(true);
    const RunResult run = Extract(zip, dir / "out");
    EXPECT_TRUE(zip.ScannedLocalHeaders());
    EXPECT_EQ(run.count, 5);
    EXPECT_TRUE(run.skipped.empty());
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(test::ReadFile(dir / ("out/m" + std::to_string(i) + ".txt")), contents[static_cast<size_t>(i)]) << i;
}

TEST(ArchiveIntegrity, BytesAfterTheEndRecordAreNotTheComment) {
    test::TempDir dir;
    const struct {
        const char* comment;
        const char* junk;
    } cases[] = {{"", "JUNK AFTER THE END"}, {"the comment", "JUNK AFTER THE END"}, {"the comment", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.comment) + " | " + c.junk);
        ZipWriter w;
        w.Add(test::Entry("a.txt", test::ToBytes("alpha")));
        w.comment = c.comment;
        Bytes bytes = w.Build();
        const Bytes junk = test::ToBytes(c.junk);
        bytes.insert(bytes.end(), junk.begin(), junk.end());
        test::WriteFile(dir / "c.zip", bytes);
        TUnZipper zip;
        zip.SetZipName(dir / "c.zip");
        zip.OpenArchive();
        EXPECT_EQ(zip.ZipComment(), c.comment);
        EXPECT_EQ(zip.Count(), 1);
    }
}

}  // namespace
}  // namespace qz
