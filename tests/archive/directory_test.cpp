// The component's directory: reading the end record and central records,
// rebuilding by scanning local headers, comments, the view and its orders,
// and the failures with their messages.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include "ArchiveTestSupport.h"
#include "archive/UnZipper.h"

namespace qz {
namespace {

using test::Bytes;
using test::Entry;
using test::ZipEntry;
using test::ZipWriter;

// Opens path with a fresh component and gives it for inspection.
std::unique_ptr<TUnZipper> Open(const std::string& path,
                                TIncompleteZipMode mode = TIncompleteZipMode::izAssumeMulti) {
    // The mode is set before OpenArchive because it decides what happens when no end record is
    // found. An exception from OpenArchive leaves this helper and ends the calling test, so
    // callers get a component whose directory has been read.
    auto zip = std::make_unique<TUnZipper>();
    zip->SetIncompleteZipMode(mode);
    zip->SetZipName(path);
    zip->OpenArchive();
    return zip;
}

// Names come in the order of the view, so the same call also serves to check sorting.
std::vector<std::string> ListedNames(TUnZipper& zip) {
    std::vector<std::string> names;
    for (int i = 0; i < zip.Count(); ++i) names.push_back(zip.FullName(i));
    return names;
}

// Passes only if OpenArchive throws an E whose whole message equals the expected text. An
// exception of an unrelated type is not caught here and fails the test that called. FAIL returns
// from this helper only, so the caller's later checks still run.
template <typename E>
void ExpectFailure(TUnZipper& zip, const std::string& message) {
    try {
        zip.OpenArchive();
        FAIL() << "no exception, expected " << message;
    } catch (const E& e) {
        EXPECT_EQ(e.Message(), message);
    }
}

TEST(Directory, ListsMembersWithTheirFieldsAndComments) {
    test::TempDir dir;
    ZipWriter w;
    ZipEntry readme = Entry("docs/readme.txt", test::ToBytes("hello"));
    readme.comment = "the readme";
    w.Add(readme);
    w.Add(Entry("docs/"));
    w.Add(Entry("top.bin", Bytes(300, 7)));
    w.comment = "archive comment";
    test::WriteFile(dir / "a.zip", w.Build());
    auto zip = Open(dir / "a.zip");
    // The writer stores '/' and the reader shows '\'. A folder keeps its closing separator, which
    // is why its FileName below is empty: nothing follows the last '\'.
    EXPECT_EQ(ListedNames(*zip), (std::vector<std::string>{"docs\\readme.txt", "docs\\", "top.bin"}));
    EXPECT_EQ(zip->FileName(0), "readme.txt");
    EXPECT_EQ(zip->FileName(1), "");
    EXPECT_EQ(zip->Member(2).UncompressedSize, 300);
    EXPECT_EQ(zip->FileComment(0), "the readme");
    EXPECT_EQ(zip->FileComment(2), "");
    EXPECT_EQ(zip->ZipComment(), "archive comment");
    EXPECT_FALSE(zip->ScannedLocalHeaders());
    EXPECT_EQ(zip->VolumeMode(), TVolumeMode::vmNone);
    // Index 3 is the first one past the three members. The try block is there to compare the
    // message; the negative index below needs only the exception type.
    try {
        zip->FileName(3);
        FAIL();
    } catch (const EListError& e) {
        EXPECT_EQ(e.Message(), "Index 3 is out of range");
    }
    EXPECT_THROW(zip->FullName(-1), EListError);
}

TEST(Directory, AnEmptyArchiveReadsAsAnEmptyDirectory) {
    test::TempDir dir;
    ZipWriter w;
    w.comment = "nothing here";
    test::WriteFile(dir / "empty.zip", w.Build());
    auto zip = Open(dir / "empty.zip");
    EXPECT_EQ(zip->Count(), 0);
    EXPECT_EQ(zip->ZipComment(), "nothing here");
}

TEST(Directory, WithoutEndRecordItFailsOrScansAsTheModeSays) {
    test::TempDir dir;
    ZipWriter w;
    w.Add(Entry("one.txt", test::ToBytes("1")));
    w.Add(Entry("two.txt", test::ToBytes("22")));
    Bytes bytes = w.Build();
    // The cut keeps the local headers and the central records and drops just the end record. The
    // scan can therefore still complete its members from the central records, as the
    // ExternalAttributes check shows.
    bytes.resize(w.endRecordOffset);  // central directory without its end record
    test::WriteFile(dir / "noend.zip", bytes);
    // The fixed part of an end record takes 22 bytes, so a file of 21 cannot hold one.
    test::WriteFile(dir / "tiny.zip", Bytes(21, 'x'));

    TUnZipper zip;
    zip.SetZipName(dir / "tiny.zip");
    ExpectFailure<EIncompleteZip>(zip, "Incomplete Zip File");
    // A failed open also clears the name, so each later step has to set ZipName again before it
    // opens.
    EXPECT_EQ(zip.ZipName(), "");
    EXPECT_EQ(zip.Count(), 0);

    zip.SetZipName(dir / "noend.zip");
    int asked = 0;
    // The handler receives the current mode by reference, and what it leaves there decides how
    // this open goes on: izAssumeMulti would fail as above, izAssumeBad starts the scan.
    zip.OnInCompleteZip = [&](TUnZipper&, TIncompleteZipMode& mode) {
        ++asked;
        EXPECT_EQ(mode, TIncompleteZipMode::izAssumeMulti);
        mode = TIncompleteZipMode::izAssumeBad;
    };
    zip.OpenArchive();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(zip.IncompleteZipMode(), TIncompleteZipMode::izAssumeBad) << "the handler changes the property";
    EXPECT_TRUE(zip.ScannedLocalHeaders());
    EXPECT_EQ(ListedNames(zip), (std::vector<std::string>{"one.txt", "two.txt"}));
    EXPECT_EQ(zip.Member(1).ExternalAttributes, 0x20u) << "completed from the central record";

    // With no handler the mode it left behind, izAssumeBad, applies. The same 21 bytes that gave
    // EIncompleteZip before are now scanned, no member is found, and the error becomes
    // EBadZipFile.
    zip.OnInCompleteZip = nullptr;
    zip.SetZipName(dir / "tiny.zip");
    ExpectFailure<EBadZipFile>(zip, "Not a valid zip file!");
    EXPECT_EQ(zip.ZipName(), "");
}

// An archive of n stored members of size bytes each behind a prefix whose
// offsets were not adjusted (as when data is put in front of an archive).
Bytes PrefixedArchive(size_t prefix, int n, size_t size, ZipWriter& w) {
    // The writer belongs to the caller, who can read localOffsets from it after the build and can
    // choose beforehand whether the offsets count the prefix.
    w.prefix = Bytes(prefix, 'M');
    for (int i = 0; i < n; ++i) w.Add(Entry("m" + std::to_string(i) + ".bin", Bytes(size, static_cast<uint8_t>(i))));
    return w.Build();
}

TEST(Directory, APrefixedArchiveIsScannedFromByteZeroOrFrom14000ForDotEXE) {
    test::TempDir dir;
    ZipWriter w;
    // A local header of 30 bytes, a name of 6 and 3000 bytes of data put the members about 3036
    // bytes apart: near 5000, 8036, 11072, 14108 and so on. A scan from 14000 thus misses m0 to m2
    // and finds m3 first.
    const Bytes bytes = PrefixedArchive(5000, 6, 3000, w);
    for (const char* name : {"setup.exe", "SETUP.EXE", "data.zip"}) test::WriteFile(dir / name, bytes);

    auto lower = Open(dir / "setup.exe");
    ASSERT_TRUE(lower->ScannedLocalHeaders());
    ASSERT_EQ(lower->Count(), 6);
    EXPECT_EQ(lower->Member(0).LocalHeaderOffset, 5000u);
    EXPECT_EQ(lower->Member(0).VersionMadeBy, 0) << "central records with shifted offsets match none";

    // Only the upper-case extension brings the later start; the bytes are the same as in
    // setup.exe, which listed all six members.
    auto upper = Open(dir / "SETUP.EXE");
    std::vector<std::string> expected;
    for (size_t i = 0; i < 6; ++i)
        if (w.localOffsets[i] >= 14000) expected.push_back("m" + std::to_string(i) + ".bin");
    // These two guards keep the comparison meaningful: the 14000 limit must drop some members and
    // leave others. They matter when the prefix or the member size is changed.
    ASSERT_FALSE(expected.empty());
    ASSERT_LT(expected.size(), 6u);
    EXPECT_EQ(ListedNames(*upper), expected);

    EXPECT_EQ(Open(dir / "data.zip")->Count(), 6);
}

TEST(Directory, APrefixWithAdjustedOffsetsNeedsNoScan) {
    test::TempDir dir;
    ZipWriter w;
    // The stored offsets now count the 2000 bytes in front, so the central directory lies where
    // the end record says and is read directly.
    w.adjustOffsetsForPrefix = true;
    test::WriteFile(dir / "sfx.exe", PrefixedArchive(2000, 3, 10, w));
    auto zip = Open(dir / "sfx.exe");
    EXPECT_FALSE(zip->ScannedLocalHeaders());
    EXPECT_EQ(zip->Count(), 3);
    EXPECT_EQ(zip->Member(0).LocalHeaderOffset, 2000u);
}

TEST(Directory, ScanningFindsTheDataDescriptorsOfMembersWithAZeroLocalSize) {
    test::TempDir dir;
    const Bytes compressed = {0x03, 0x00};  // a deflate stream of nothing
    ZipWriter w;
    // The prefix is not counted in the stored offsets, so the end record points 100 bytes too low
    // and the directory has to be rebuilt by scanning.
    w.prefix = Bytes(100, 0);
    ZipEntry withDescriptor = Entry("dd.txt", test::ToBytes("data"));
    // Bit 3 announces a data descriptor behind the data. The size and CRC checked at the end must
    // come from there, as the local header does not give them.
    withDescriptor.flags = 0x0008;
    w.Add(Entry("first.txt", test::ToBytes("first")));
    w.Add(withDescriptor);
    w.Add(Entry("after.txt", test::ToBytes("after")));
    test::WriteFile(dir / "dd.zip", w.Build());
    auto zip = Open(dir / "dd.zip");
    ASSERT_TRUE(zip->ScannedLocalHeaders());
    EXPECT_EQ(ListedNames(*zip), (std::vector<std::string>{"first.txt", "dd.txt", "after.txt"}))
        << "the scan goes on after the data descriptor; a central record whose stale offset leads to another "
           "member's header does not rename it";
    EXPECT_EQ(zip->Member(1).CompressedSize, 4);
    EXPECT_EQ(zip->Member(1).CRC32, test::Crc32Of(test::ToBytes("data")));
}

TEST(Directory, CentralRecordsCompleteScannedMembersWhenOffsetsAgree) {
    // The central directory's offset is wrong but the member offsets are right.
    test::TempDir dir;
    ZipWriter w;
    ZipEntry e = Entry("a.txt", test::ToBytes("abc"));
    e.externalAttributes = 0x01;
    w.Add(e);
    Bytes bytes = w.Build();
    // Byte 16 of the end record starts the central directory's offset. The value 3 leads into the
    // first local header, which forces the scan, while the offsets inside the central records stay
    // right.
    test::PutLE32(bytes, w.endRecordOffset + 16, 3);
    test::WriteFile(dir / "offset.zip", bytes);
    auto zip = Open(dir / "offset.zip");
    ASSERT_TRUE(zip->ScannedLocalHeaders());
    ASSERT_EQ(zip->Count(), 1);
    // Local headers hold neither external attributes nor the version made by, so these two values
    // prove that the scanned member was matched with its central record.
    EXPECT_EQ(zip->Member(0).ExternalAttributes, 0x01u);
    EXPECT_EQ(zip->Member(0).VersionMadeBy, 20);
}

TEST(Directory, DuplicateRecordsAndUnreadableRecordsFail) {
    test::TempDir dir;
    ZipWriter w;
    w.Add(Entry("a.txt", test::ToBytes("a")));
    w.Add(Entry("b.txt", test::ToBytes("b")));
    Bytes bytes = w.Build();
    Bytes duplicate = bytes;
    // Byte 42 of a central record starts its local header offset. The record of b.txt now leads to
    // offset 0, where a.txt starts.
    test::PutLE32(duplicate, w.centralOffsets[1] + 42, static_cast<uint32_t>(w.localOffsets[0]));
    test::WriteFile(dir / "dup.zip", duplicate);
    TUnZipper zip;
    zip.SetZipName(dir / "dup.zip");
    ExpectFailure<EBadZipFile>(zip, "Members \"a.txt\" and \"b.txt\" start at the same local header (offset 0): "
                                    "members sharing data are refused (a possible zip bomb)");
    EXPECT_EQ(zip.Count(), 0);

    // One entry more than the directory holds: the record after the last is
    // the end record, which must not become a member at offset 0.
    Bytes tooMany = bytes;
    // Byte 10 of the end record holds the total number of entries: 3 is claimed where two records
    // exist.
    test::PutLE16(tooMany, w.endRecordOffset + 10, 3);
    test::WriteFile(dir / "count.zip", tooMany);
    zip.SetZipName(dir / "count.zip");
    ExpectFailure<EBadZipFile>(zip, "Not a valid zip file!");
    EXPECT_EQ(zip.Count(), 0);
    EXPECT_EQ(zip.ZipName(), "");
}

TEST(Directory, ZipNameChangesAndFileDatesDecideWhenTheDirectoryIsReadAgain) {
    test::TempDir dir;
    ZipWriter one;
    one.Add(Entry("one.txt"));
    ZipWriter two;
    two.Add(Entry("one.txt"));
    two.Add(Entry("two.txt"));
    test::WriteFile(dir / "x.zip", one.Build());
    TUnZipper zip;
    zip.SetZipName(dir / "x.zip");
    EXPECT_EQ(zip.Count(), 0) << "setting the name reads nothing";
    zip.OpenArchive();
    zip.CloseArchive();
    // Closing the archive keeps the directory that was read.
    EXPECT_EQ(zip.Count(), 1);

    // Everything but the last five characters is taken from ZipName, so the two names differ in
    // letter case alone, "x.zip" against "X.ZIP", however the component keeps the path.
    std::string sameInOtherCase = dir / "X.ZIP";
    sameInOtherCase.replace(0, sameInOtherCase.size() - 5, zip.ZipName().substr(0, zip.ZipName().size() - 5));
    zip.SetZipName(sameInOtherCase);
    EXPECT_EQ(zip.Count(), 1) << "the same name in other letter case keeps the directory";

    test::WriteFile(dir / "x.zip", two.Build());
    // The date is moved by hand because a rewrite this soon after the first could leave the file
    // with the same time stamp. Without a changed date the old directory would be kept.
    std::filesystem::last_write_time(dir.Path() / "x.zip",
                                     std::filesystem::last_write_time(dir.Path() / "x.zip") + std::chrono::hours(25));
    zip.OpenArchive();
    EXPECT_EQ(zip.Count(), 2) << "a changed file date reads the directory again";
}

#ifndef _WIN32  // on Windows the open archive denies writers
// An archive kept open between runs and rewritten in place (the same size):
// once its date changed, the directory is read again from the file.
TEST(Directory, AnArchiveKeptOpenIsReadAgainWhenItsDateChanges) {
    test::TempDir dir;
    // Both first names have five letters and the data sizes are fixed, so the two archives are
    // equally long and the size cannot give the change away.
    auto build = [](const std::string& firstName) {
        ZipWriter w;
        w.Add(Entry(firstName, Bytes(70000, 'a')));
        w.Add(Entry("b.bin", Bytes(61050, 'b')));
        return w.Build();
    };
    test::WriteFile(dir / "x.zip", build("a.bin"));
    TUnZipper zip;
    zip.SetKeepZipOpen(true);
    zip.SetZipName(dir / "x.zip");
    zip.SetDestDir(dir / "out");
    zip.SetFilesList({"a.bin"});
    // This run reads the directory and, with KeepZipOpen set, leaves the archive open for the
    // rewrite that follows.
    ASSERT_EQ(zip.UnZip(), 1);

    test::WriteFile(dir / "x.zip", build("z.bin"));
    std::filesystem::last_write_time(dir.Path() / "x.zip",
                                     std::filesystem::last_write_time(dir.Path() / "x.zip") + std::chrono::hours(25));
    zip.OpenArchive();
    // A set, because the test is about which members are listed and not about their order.
    std::set<std::string> names;
    for (int i = 0; i < zip.Count(); ++i) names.insert(zip.FileName(i));
    EXPECT_EQ(names, (std::set<std::string>{"b.bin", "z.bin"}));
}
#endif

TEST(Directory, TheViewFollowsTheSortModeAndByNoneIsTheDirectoryItself) {
    test::TempDir dir;
    ZipWriter w;
    w.Add(Entry("b.txt", Bytes(10)));
    w.Add(Entry("A.txt", Bytes(30)));
    w.Add(Entry("a.txt", Bytes(20)));
    test::WriteFile(dir / "s.zip", w.Build());
    TUnZipper zip;
    zip.SetSortMode(TZipSortMode::ByName);
    zip.SetZipName(dir / "s.zip");
    zip.OpenArchive();
    // Letter case only breaks the tie: plain byte order would put "A.txt" first, and so would
    // keeping the directory's order for names equal but for case.
    EXPECT_EQ(ListedNames(zip), (std::vector<std::string>{"a.txt", "A.txt", "b.txt"}));
    zip.ApplySortMode(TZipSortMode::ByUnCompressedSize);
    // Sizes run from the largest down: 30, 20, 10.
    EXPECT_EQ(ListedNames(zip), (std::vector<std::string>{"A.txt", "a.txt", "b.txt"}));
    zip.ApplySortMode(TZipSortMode::ByNone);
    EXPECT_EQ(ListedNames(zip), (std::vector<std::string>{"b.txt", "A.txt", "a.txt"}));
    EXPECT_EQ(zip.SortMode(), TZipSortMode::ByNone);
}

#ifndef _WIN32
// The OEM code page of the native backend follows QZ_CODEPAGES for the test.
class ScopedCodePages {
public:
    // The old value is copied into a string before setenv, since the pointer from getenv may not
    // outlive a change to the environment.
    explicit ScopedCodePages(const char* pages) {
        if (const char* old = std::getenv("QZ_CODEPAGES")) old_ = old;
        setenv("QZ_CODEPAGES", pages, 1);
    }
    ~ScopedCodePages() {
        // An empty old_ stands for a variable that was not set, so it is removed again instead of
        // being set to an empty text.
        if (old_.empty()) {
            unsetenv("QZ_CODEPAGES");
        } else {
            setenv("QZ_CODEPAGES", old_.c_str(), 1);
        }
    }

private:
    std::string old_;
};

TEST(Directory, OemNamesReadInTheAnsiCodePage) {
    test::TempDir dir;
    ZipWriter w;
    w.Add(Entry("\x8F\x90\x88\x82\x85\x92/\xAF\xE0\xA8\xA2\xA5\xE2.txt"));  // ПРИВЕТ/привет.txt in 866
    w.Add(Entry("\x84\x94\x81.txt"));                                       // äöü.txt in 437
    test::WriteFile(dir / "oem.zip", w.Build());
    {
        // Declared before zip, so the code pages stay in force until zip is destroyed, whether
        // names are converted on opening or when asked for. The first page is the OEM one, the
        // second the ANSI one: byte 8F in 866 becomes CF in 1251.
        ScopedCodePages pages("866,1251");
        auto zip = Open(dir / "oem.zip");
        EXPECT_EQ(zip->FullName(0), "\xCF\xD0\xC8\xC2\xC5\xD2\\\xEF\xF0\xE8\xE2\xE5\xF2.txt");
    }
    {
        // The same file is opened afresh under another pair of pages. Only the second name is
        // checked, as the first was written in 866; byte 84 in 437 becomes E4 in 1252.
        ScopedCodePages pages("437,1252");
        auto zip = Open(dir / "oem.zip");
        EXPECT_EQ(zip->FullName(1), "\xE4\xF6\xFC.txt");
    }
}
#endif

}  // namespace
}  // namespace qz
