// The on-disk records: the end record search, central records and local
// headers, and how names are split and converted.
#include <gtest/gtest.h>

#include "ArchiveTestSupport.h"
#include "archive/ZipRecords.h"
#include "platform/services/MemoryStream.h"

namespace qz {
namespace {

using test::Bytes;
using test::ZipEntry;
using test::ZipWriter;

// Builds small archives in memory and reads them back through the end record, central record and
// local header readers. This writer holds a file of five bytes and a directory entry, and is
// returned unbuilt so that a test can still set a comment. Build comes first in the tests, and the
// offsets kept by the writer then say where a record should be found. Failure cases damage or cut
// the built bytes and check what the reader leaves behind.
ZipWriter TwoMembers() {
    ZipWriter w;
    w.Add(test::Entry("docs/readme.txt", test::ToBytes("hello")));
    w.Add(test::Entry("docs/"));
    return w;
}

TEST(EndRecord, FoundWithItsFieldsAndCommentPosition) {
    ZipWriter w = TwoMembers();
    w.comment = "an archive comment";
    TMemoryStream s(w.Build());
    TEndCentral end;
    ASSERT_TRUE(end.FindEndRecord(s));
    EXPECT_EQ(end.TotalEntries, 2);
    EXPECT_EQ(end.EntriesThisDisk, 2);
    EXPECT_EQ(end.CentralDirOffset, w.centralOffsets[0]);
    EXPECT_EQ(end.ZipCommentLength, 18);
    // The comment is the last thing in the archive, so its position is the stream size less its 18
    // bytes.
    EXPECT_EQ(end.ZipCommentPosition, s.Size() - 18);
    EXPECT_TRUE(end.HasComment());
}

TEST(EndRecord, CommentUpToTheWindowEdgeAndBeyond) {
    // 65528-byte window: a record with a comment of 65506 bytes just fits.
    for (size_t commentLength : {size_t{65506}, size_t{65507}, size_t{65535}}) {
        SCOPED_TRACE(commentLength);
        ZipWriter w = TwoMembers();
        w.comment.assign(commentLength, 'c');
        TMemoryStream s(w.Build());
        TEndCentral end;
        // The record's fixed part is 22 bytes, and 22 + 65506 = 65528 fills the window exactly.
        // One more comment byte pushes the signature's first byte out of the window, and the
        // record is not found.
        EXPECT_EQ(end.FindEndRecord(s), commentLength <= 65506);
    }
}

TEST(EndRecord, TheSignatureNearestTheEndWinsAlsoInsideAStoredMember) {
    ZipWriter inner = TwoMembers();
    // The inner archive is stored uncompressed, so its signatures appear byte for byte inside the
    // outer one. The entry counts, 1 outside and 2 inside, show which end record was found.
    const Bytes innerZip = inner.Build();  // ends with an end record of its own
    ZipWriter outer;
    outer.Add(test::Entry("inner.zip", innerZip));
    const Bytes bytes = outer.Build();
    TMemoryStream s(bytes);
    TEndCentral end;
    ASSERT_TRUE(end.FindEndRecord(s));
    EXPECT_EQ(end.TotalEntries, 1);
    EXPECT_EQ(end.CentralDirOffset, outer.centralOffsets[0]);

    // Without an intact end record of its own, the archive ends in a stored
    // member whose end record is then the one nearest the end of the file.
    Bytes damaged = bytes;
    // Breaking one signature byte is enough: the search passes over the outer record and goes on
    // back to the inner one.
    damaged[outer.endRecordOffset] = 'X';
    TMemoryStream d(damaged);
    TEndCentral fromMember;
    ASSERT_TRUE(fromMember.FindEndRecord(d));
    EXPECT_EQ(fromMember.TotalEntries, 2);
}

TEST(EndRecord, ShortOrSignatureFreeStreamsHaveNone) {
    // 0 and 21 bytes are too short for the 22-byte record; 22 and 1000 are long enough but hold no
    // signature.
    for (size_t size : {size_t{0}, size_t{21}, size_t{22}, size_t{1000}}) {
        TMemoryStream s(Bytes(size, 0));
        TEndCentral end;
        EXPECT_FALSE(end.FindEndRecord(s)) << size;
    }
    Bytes just(22, 0);
    test::PutLE32(just, 0, kEndRecordSignature);
    TMemoryStream s(just);
    TEndCentral end;
    EXPECT_TRUE(end.FindEndRecord(s));
}

TEST(CentralRecord, ReadsFieldsSplitsTheNameAndStandsAfterTheComment) {
    ZipWriter w;
    ZipEntry e = test::Entry("docs/readme.txt", test::ToBytes("hello"));
    e.comment = "member comment";
    e.externalAttributes = 0x21;
    e.flags = 0x0001;
    w.Add(e);
    w.Add(test::Entry("next"));
    TMemoryStream s(w.Build());
    s.Seek(static_cast<int32_t>(w.centralOffsets[0]), soFromBeginning);
    TZipHeaderInfo r;
    // The reader takes the stream pointer by reference because it may switch it to the next
    // volume, so a separate variable is needed even when there is only one stream.
    TStream* stream = &s;
    ASSERT_TRUE(r.ReadCentralRecord(stream));
    EXPECT_EQ(r.Directory(), "docs\\");
    EXPECT_EQ(r.FileName(), "readme.txt");
    // The length covers directory and file name together: 5 for "docs\" plus 10 for "readme.txt".
    EXPECT_EQ(r.FileNameLength, 15);
    EXPECT_EQ(r.UncompressedSize, 5);
    EXPECT_EQ(r.CRC32, test::Crc32Of(test::ToBytes("hello")));
    EXPECT_EQ(r.ExternalAttributes, 0x21u);
    EXPECT_EQ(r.FileCommentLength, 14);
    EXPECT_TRUE(r.Encrypted());
    EXPECT_FALSE(r.FileComment().has_value()) << "comments are read on demand";
    EXPECT_EQ(r.CentralRecordOffset, w.centralOffsets[0]);
    // The 14 comment bytes are not loaded but must still be skipped, or the next read would start
    // inside the comment instead of at the next record.
    EXPECT_EQ(s.Position(), static_cast<int32_t>(w.centralOffsets[1]));
}

TEST(CentralRecord, AFailedReadLeavesStreamAndRecordAsTheyWere) {
    ZipWriter w = TwoMembers();
    Bytes bytes = w.Build();
    const int32_t at = static_cast<int32_t>(w.centralOffsets[1]);
    struct Case {
        const char* what;
        size_t cut;  // bytes kept
        bool badSignature;
    };
    // The fixed part of a central record is 46 bytes, so a cut at 20 falls inside it, while a cut
    // at 48 leaves two of the five bytes of "docs/". The signature case keeps all bytes and spoils
    // just the first one.
    const Case cases[] = {{"signature", bytes.size(), true},
                          {"fixed part cut", static_cast<size_t>(at) + 20, false},
                          {"name cut", static_cast<size_t>(at) + 48, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes b(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(c.cut));
        if (c.badSignature) b[static_cast<size_t>(at)] = 'Q';
        TMemoryStream s(b);
        s.Seek(at, soFromBeginning);
        TZipHeaderInfo r;
        TStream* stream = &s;
        EXPECT_FALSE(r.ReadCentralRecord(stream));
        EXPECT_EQ(s.Position(), at);
        // These are the values of a freshly cleared record, so a failed read must not store fields
        // it had already taken in before the failure.
        EXPECT_EQ(r.CompressionMethod, 8);
        EXPECT_EQ(r.CRC32, 0xFFFFFFFFu);
        EXPECT_EQ(r.ExternalAttributes, 0x20u);
    }
}

TEST(CentralRecord, AFixedPartCutByTheEndOfAVolumeContinuesOnTheNext) {
    ZipWriter w = TwoMembers();
    Bytes bytes = w.Build();
    const size_t at = w.centralOffsets[0];
    // The splits fall before the signature, inside it, right after it and within the remaining
    // fixed part, so the reader has to join the pieces from both streams.
    for (size_t split : {at, at + 2, at + 4, at + 30}) {
        SCOPED_TRACE(split - at);
        TMemoryStream first(Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(split)));
        TMemoryStream second(Bytes(bytes.begin() + static_cast<std::ptrdiff_t>(split), bytes.end()));
        first.Seek(static_cast<int32_t>(at), soFromBeginning);
        TStream* stream = &first;
        TZipHeaderInfo r;
        ASSERT_TRUE(r.ReadCentralRecord(stream, [&]() -> TStream* { return &second; }));
        // After the switch the caller must go on with this pointer; the first stream has nothing
        // more to give.
        EXPECT_EQ(stream, &second);
        EXPECT_EQ(r.FullName(), "docs\\readme.txt");
    }
}

TEST(LocalHeader, ReadsFieldsAndStandsAfterTheName) {
    ZipWriter w = TwoMembers();
    TMemoryStream s(w.Build());
    TZipHeaderInfo r;
    ASSERT_TRUE(r.ReadLocalHeader(s));
    EXPECT_EQ(r.FullName(), "docs\\readme.txt");
    EXPECT_EQ(r.CompressedSize, 5);
    // A local header has no such field. A cleared record holds 20 here and 0x20 in the attributes,
    // so the zeros show that the read overwrites both.
    EXPECT_EQ(r.VersionMadeBy, 0);
    EXPECT_EQ(r.ExternalAttributes, 0u);
    EXPECT_EQ(r.LocalHeaderOffset, 0u);
    // 30 bytes of fixed part plus 15 of name; the member's data starts here.
    EXPECT_EQ(s.Position(), 30 + 15);
    // One byte further on there is no signature, and the failed read must put the position back.
    s.Seek(1, soFromBeginning);
    EXPECT_FALSE(r.ReadLocalHeader(s));
    EXPECT_EQ(s.Position(), 1);
}

TEST(ZipHeaderInfo, NamesSplitAtTheLastBackslashOrColon) {
    struct Case {
        const char* name;
        const char* directory;
        const char* file;
    };
    // A name split at a colon gains a backslash: "C:abs.txt" has 9 characters but is kept as "C:\"
    // and "abs.txt", 10 in all. FileNameLength has to count the stored parts, not the text passed
    // in.
    const Case cases[] = {{"docs\\readme.txt", "docs\\", "readme.txt"},
                          {"docs\\", "docs\\", ""},
                          {"plain", "", "plain"},
                          {"C:abs.txt", "C:\\", "abs.txt"},
                          {"a\\b\\c", "a\\b\\", "c"}};
    for (const Case& c : cases) {
        TZipHeaderInfo r;
        r.SetName(c.name);
        EXPECT_EQ(r.Directory(), c.directory) << c.name;
        EXPECT_EQ(r.FileName(), c.file) << c.name;
        EXPECT_EQ(r.FileNameLength, r.Directory().size() + r.FileName().size());
    }
}

TEST(ZipHeaderInfo, ClearedValuesAndAssign) {
    TZipHeaderInfo a;
    EXPECT_EQ(a.VersionMadeBy, 20);
    EXPECT_EQ(a.InternalAttributes, 1);
    EXPECT_EQ(a.ExternalAttributes, 0x20u);
    EXPECT_EQ(a.CRC32, 0xFFFFFFFFu);
    a.SetName("x\\y.txt");
    a.SetFileComment(std::string("note"));
    a.LocalHeaderOffset = 77;
    TZipHeaderInfo b;
    b.Assign(a);
    EXPECT_EQ(b.FullName(), "x\\y.txt");
    EXPECT_EQ(b.FileComment().value_or(""), "note");
    EXPECT_EQ(b.FileCommentLength, 4);
    EXPECT_EQ(b.LocalHeaderOffset, 77u);
    TEndCentral end;
    // Assign accepts the argument's type at compile time, so a record of another kind is refused
    // only at run time, by an exception.
    EXPECT_THROW(b.Assign(end), Exception);
}

TEST(ZipHeaderInfo, DatesAreRepairedWhenRead) {
    ZipWriter w;
    ZipEntry e = test::Entry("a");
    // All bits set puts the month, hour, minute and seconds out of range at once, and the year
    // above the repair's limit of 2099.
    e.dosDateTime = 0xFFFFFFFFu;
    w.Add(e);
    const Bytes bytes = w.Build();
    TMemoryStream s(bytes);
    TZipHeaderInfo local;
    ASSERT_TRUE(local.ReadLocalHeader(s));
    EXPECT_EQ(local.DateTime, (119u << 25) | (12u << 21) | (31u << 16) | (23u << 11) | (59u << 5) | 29u);
    s.Seek(static_cast<int32_t>(w.centralOffsets[0]), soFromBeginning);
    TZipHeaderInfo central;
    TStream* stream = &s;
    ASSERT_TRUE(central.ReadCentralRecord(stream));
    // Both readers must repair in the same way, or the two records of one member would disagree
    // about its date.
    EXPECT_EQ(central.DateTime, local.DateTime);
}

}  // namespace
}  // namespace qz
