// Every archive of the external corpus lists with the member names (converted
// from OEM), sizes, methods and CRCs that its expected.tsv gives.
#include <gtest/gtest.h>

#include <map>

#include "ArchiveTestSupport.h"
#include "archive/UnZipper.h"
#include "platform/services/CodePage.h"

namespace qz {
namespace {

// The stored name of a row as the reader shows it: raw bytes (name_hex when
// the table gives it), '/' made '\', OEM (or UTF-8 when flagged) converted to ANSI.
std::string ExpectedName(const test::ExpectedMember& row) {
    std::string raw = row.member;
    if (row.nameHex != "-") {
        const test::Bytes bytes = test::HexToBytes(row.nameHex);
        raw.assign(bytes.begin(), bytes.end());
    }
    return ConvertStoredName(raw, row.flags);
}

std::map<std::string, std::vector<test::ExpectedMember>> RowsByArchive() {
    std::map<std::string, std::vector<test::ExpectedMember>> rows;
    for (const test::ExpectedMember& row : test::ReadExpectedTsv()) rows[row.archive].push_back(row);
    return rows;
}

// Archives whose rows come from a reader that recovers what this one does not
// (they have their own tests below).
bool ListedDifferently(const std::string& archive) {
    return archive == "go_badbase.zip" || archive == "go_baddirsz.zip" || archive == "cc_sdd.zip" ||
           archive == "la_badeocd.zip";
}

// Archives whose classic records hold only the marks that send a reader to
// their ZIP64 records: refused as ZIP64 archives (own test below).
bool NeedsZip64(const std::string& archive) {
    return archive.rfind("go_zip64", 0) == 0 || archive == "la_badeocd.zip";
}

TEST(CorpusDirectory, EveryArchiveListsItsExpectedMembers) {
    QZ_REQUIRE_CORPUS();
    const auto rows = RowsByArchive();
    ASSERT_GT(rows.size(), 90u) << "corpus not found at " << QZ_CORPUS_DIR;
    for (const auto& [archive, members] : rows) {
        if (archive.find("(+") != std::string::npos || ListedDifferently(archive) || NeedsZip64(archive))
            continue;  // volumes: own test
        SCOPED_TRACE(archive);
        TUnZipper zip;
        // Without an end record the directory is rebuilt from local headers.
        zip.SetIncompleteZipMode(TIncompleteZipMode::izAssumeBad);
        zip.SetZipName(test::CorpusPath(archive));
        ASSERT_NO_THROW(zip.OpenArchive());
        std::map<std::string, int> byName;
        for (int i = 0; i < zip.Count(); ++i) byName[zip.FullName(i)] = i;
        for (const test::ExpectedMember& row : members) {
            SCOPED_TRACE(row.member);
            const auto found = byName.find(ExpectedName(row));
            ASSERT_NE(found, byName.end());
            const TZipHeaderInfo& m = zip.Member(found->second);
            EXPECT_EQ(m.UncompressedSize, row.size);
            EXPECT_EQ(m.CRC32, row.crc);
            EXPECT_EQ(m.CompressionMethod, row.method);
            EXPECT_EQ(m.Encrypted(), row.encrypted);
        }
    }
}

TEST(CorpusDirectory, ArchivesThatOtherReadersRecoverEndAsADirectoryOrAnError) {
    QZ_REQUIRE_CORPUS();
    for (const char* archive : {"go_badbase.zip", "go_baddirsz.zip"}) {
        SCOPED_TRACE(archive);
        TUnZipper zip;
        zip.SetZipName(test::CorpusPath(archive));
        try {
            zip.OpenArchive();
            for (int i = 0; i < zip.Count(); ++i) (void)zip.FullName(i);
        } catch (const Exception& e) {
            SUCCEED() << e.Message();
        }
    }
}

TEST(CorpusDirectory, StaleCentralOffsetsWithDataDescriptorsAreRebuiltWhole) {
    QZ_REQUIRE_CORPUS();
    // The central directory is not where the end record says; the scan finds
    // each local header, whose sizes are 0 because a data descriptor follows
    // the data, and takes the sizes from the descriptor.
    TUnZipper zip;
    zip.SetZipName(test::CorpusPath("cc_sdd.zip"));
    zip.OpenArchive();
    EXPECT_TRUE(zip.ScannedLocalHeaders());
    ASSERT_EQ(zip.Count(), 2);
    EXPECT_EQ(zip.FullName(0), "test1.xml");
    EXPECT_EQ(zip.Member(0).UncompressedSize, 610);
    EXPECT_EQ(zip.Member(0).CRC32, 0x0f54eacbu);
    EXPECT_EQ(zip.FullName(1), "test2.xml");
}

TEST(CorpusDirectory, ArchivesThatNeedTheirZip64RecordsAreRefusedAsSuch) {
    QZ_REQUIRE_CORPUS();
    // Their classic end record (la_badeocd) or member records (go_zip64*) hold
    // only 0xFFFF marks: read as they are, they gave sizes of -1 or a scan.
    for (const char* archive : {"go_zip64.zip", "go_zip64b.zip", "la_badeocd.zip"}) {
        SCOPED_TRACE(archive);
        TUnZipper zip;
        zip.SetZipName(test::CorpusPath(archive));
        try {
            zip.OpenArchive();
            ADD_FAILURE() << "read";
        } catch (const EBadZipFile& e) {
            EXPECT_NE(e.Message().find("ZIP64 archives are not supported"), std::string::npos) << e.Message();
        }
        EXPECT_EQ(zip.Count(), 0);
    }
}

TEST(CorpusDirectory, CommentsAndEmptyArchives) {
    QZ_REQUIRE_CORPUS();
    struct Case {
        const char* archive;
        int count;
        const char* comment;
    };
    const Case cases[] = {
        {"go_test.zip", 2, "This is a zipfile comment."},
        {"wr_enc.zip", 4, "password: 1"},
        {"z2_cmtgb.zip", 0, nullptr},
        {"la_jar.zip", -1, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.archive);
        TUnZipper zip;
        zip.SetZipName(test::CorpusPath(c.archive));
        zip.OpenArchive();
        if (c.count >= 0) {
            EXPECT_EQ(zip.Count(), c.count);
        }
        if (c.comment) {
            EXPECT_EQ(zip.ZipComment().substr(0, std::string(c.comment).size()), c.comment);
        }
    }
}

}  // namespace
}  // namespace qz
