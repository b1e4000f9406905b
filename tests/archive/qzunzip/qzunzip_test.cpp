// qzunzip as a user runs it: the listing, testing and extraction, the exit
// statuses 0/1/2, messages naming the archive, and a password never echoed.
#include <gtest/gtest.h>

#include "ArchiveTestSupport.h"

namespace qz {
namespace {

struct RunResult {
    int status;
    std::string output;  // standard output and error
};

RunResult Qzunzip(const std::string& arguments, const test::TempDir& dir) {
    const std::string log = dir / "qzunzip.log";
    const int status = test::RunHost("cd '" + dir.Path().string() + "' && '" + QZUNZIP_PATH + "' " + arguments +
                                     " > '" + log + "' 2>&1 < /dev/null");
    const test::Bytes out = test::ReadFile(log);
    return {status, std::string(out.begin(), out.end())};
}

std::string Corpus(const std::string& archive) { return "'" + test::CorpusPath(archive) + "'"; }

TEST(Qzunzip, ListsMembersWithTheirFieldsAndTheArchiveComment) {
    QZ_REQUIRE_CORPUS();
    test::TempDir dir;
    const RunResult run = Qzunzip("-l " + Corpus("go_test.zip"), dir);
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.output.find("26         25 Defl    c3edd7c0 2010-09-05 12:12:02   test.txt"), std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("785        785 Stored  54d531fe"), std::string::npos);
    EXPECT_NE(run.output.find("This is a zipfile comment."), std::string::npos);

    const RunResult encrypted = Qzunzip("-l " + Corpus("py_enc1.zip"), dir);
    EXPECT_NE(encrypted.output.find("* test.txt"), std::string::npos) << encrypted.output;
}

TEST(Qzunzip, SortOrdersByName) {
    QZ_REQUIRE_CORPUS();
    test::TempDir dir;
    const RunResult bySize = Qzunzip("-l -s ByUnCompressedSize " + Corpus("go_test.zip"), dir);
    EXPECT_LT(bySize.output.find("gophercolor16x16.png"), bySize.output.find("test.txt"));
    EXPECT_EQ(Qzunzip("-l -s BySize " + Corpus("go_test.zip"), dir).status, 2);
}

TEST(Qzunzip, UnreadableArchivesGiveTheMessageWithTheNameAndStatus2) {
    test::TempDir dir;
    test::WriteFile(dir / "tiny.zip", test::Bytes(5, 'x'));
    const RunResult tiny = Qzunzip("-l tiny.zip", dir);
    EXPECT_EQ(tiny.status, 2);
    EXPECT_NE(tiny.output.find("tiny.zip: Incomplete Zip File"), std::string::npos) << tiny.output;
    const RunResult missing = Qzunzip("missing.zip", dir);
    EXPECT_EQ(missing.status, 2);
    EXPECT_NE(missing.output.find("missing.zip"), std::string::npos) << missing.output;
    EXPECT_EQ(Qzunzip("", dir).status, 2);
}

TEST(Qzunzip, ExtractionStatusesFollowWhatHappenedToTheMembers) {
    QZ_REQUIRE_CORPUS();
    test::TempDir dir;
    EXPECT_EQ(Qzunzip("-d out " + Corpus("go_test.zip"), dir).status, 0);
    EXPECT_EQ(test::ReadFile(dir / "out/test.txt").size(), 26u);
    const RunResult never = Qzunzip("-n -d out " + Corpus("go_test.zip"), dir);
    EXPECT_EQ(never.status, 1) << never.output;
    EXPECT_NE(never.output.find("skipped: test.txt"), std::string::npos);
    EXPECT_EQ(Qzunzip("-d out " + Corpus("go_test.zip"), dir).status, 1) << "no answer to the question is no";
    EXPECT_EQ(Qzunzip("-o -d out " + Corpus("go_test.zip"), dir).status, 0);
    EXPECT_EQ(Qzunzip("-o -d out " + Corpus("la_basic.zip"), dir).status, 1);
    EXPECT_EQ(Qzunzip("-t " + Corpus("la_basic.zip"), dir).status, 1);
    EXPECT_EQ(Qzunzip("-t " + Corpus("la_pad2.zip"), dir).status, 0);
}

TEST(Qzunzip, TestingWritesNothing) {
    QZ_REQUIRE_CORPUS();
    test::TempDir dir;
    const RunResult run = Qzunzip("-t -d out " + Corpus("go_test.zip"), dir);
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("2 of 2 members tested OK"), std::string::npos) << run.output;
    EXPECT_FALSE(test::Exists(dir / "out"));
    EXPECT_FALSE(test::Exists(dir / "test.txt"));
}

TEST(Qzunzip, PatternsAndJunkedDirectories) {
    QZ_REQUIRE_CORPUS();
    test::TempDir dir;
    const RunResult run = Qzunzip("-j -d flat " + Corpus("go_unix.zip") + " 'dir/*'", dir);
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(test::Exists(dir / "flat/bar"));
    EXPECT_FALSE(test::Exists(dir / "flat/hello"));
    EXPECT_FALSE(test::Exists(dir / "flat/dir"));
}

TEST(Qzunzip, PasswordsAreUsedButNeverShown) {
    QZ_REQUIRE_CORPUS();
    test::TempDir dir;
    const RunResult right = Qzunzip("-t -P 12345678 " + Corpus("la_trenc.zip"), dir);
    EXPECT_EQ(right.status, 0) << right.output;
    const RunResult wrong = Qzunzip("-t -P s3cr3t-w0rd " + Corpus("la_trenc.zip"), dir);
    EXPECT_EQ(wrong.status, 1);
    EXPECT_NE(wrong.output.find("wrong password"), std::string::npos);
    EXPECT_EQ(wrong.output.find("s3cr3t"), std::string::npos) << wrong.output;
    EXPECT_EQ(right.output.find("12345678"), std::string::npos) << right.output;
}

TEST(Qzunzip, ADamagedMemberIsReportedWithItsReasonBesideTheCrcFailure) {
    test::TempDir dir;
    const test::Bytes blockType3 = {0x07, 0x00, 0x00};
    test::ZipEntry damaged = test::Entry("d.txt", test::ToBytes("hello"));
    damaged.method = 8;
    damaged.compressed = &blockType3;
    test::ZipWriter w;
    w.Add(damaged);
    test::WriteFile(dir / "bad.zip", w.Build());
    const RunResult run = Qzunzip("-t bad.zip", dir);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.output.find("bad CRC: d.txt (computed 00000000, stored 3610a686); data error: invalid deflate "
                              "block type"),
              std::string::npos)
        << run.output;
}

// A member that cannot be written and one whose data the archive cuts off:
// each named with its reason, status 1, the others extracted, nothing partial.
TEST(Qzunzip, MembersThatCannotBeWrittenOrReadAreSkippedAndTheRunGoesOn) {
    test::TempDir dir;
    test::ZipWriter w;
    w.Add(test::Entry("big.bin", test::Bytes(100000, 'b')));
    w.Add(test::Entry("d.txt", test::ToBytes("data")));
    w.Add(test::Entry("z.txt", test::ToBytes("last")));
    test::Bytes bytes = w.Build();
    test::PutLE32(bytes, w.centralOffsets[0] + 20, 200000);  // more data than the archive holds
    test::PutLE32(bytes, w.centralOffsets[0] + 24, 200000);
    test::WriteFile(dir / "hostile.zip", bytes);
    std::filesystem::create_directories(dir.Path() / "out" / "d.txt");
    const RunResult run = Qzunzip("-o -d out hostile.zip", dir);
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find("skipped: big.bin (damaged data: the archive ends inside the member's data)"),
              std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("skipped: d.txt (output file cannot be opened: "), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("1 of 3 members extracted"), std::string::npos) << run.output;
    EXPECT_EQ(test::ReadFile(dir / "out/z.txt"), test::ToBytes("last"));
    EXPECT_FALSE(test::Exists(dir / "out/big.bin"));
}

// A link already in the destination is not written through: the member
// behind it is named as unsafe, status 1, and the rest is extracted.
TEST(Qzunzip, AMemberBehindALinkInTheDestinationIsSkippedAsUnsafe) {
    test::TempDir dir;
    test::ZipWriter w;
    w.Add(test::Entry("d/f.txt", test::ToBytes("ours")));
    w.Add(test::Entry("z.txt", test::ToBytes("last")));
    test::WriteFile(dir / "linked.zip", w.Build());
    std::filesystem::create_directories(dir.Path() / "out");
    std::filesystem::create_directories(dir.Path() / "outside");
    std::filesystem::create_symlink(dir.Path() / "outside", dir.Path() / "out" / "d");
    const RunResult run = Qzunzip("-o -d out linked.zip", dir);
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find("skipped: d\\f.txt (unsafe name: \"out\\d\" is a link already in the destination"),
              std::string::npos)
        << run.output;
    EXPECT_FALSE(test::Exists(dir / "outside/f.txt"));
    EXPECT_EQ(test::ReadFile(dir / "out/z.txt"), test::ToBytes("last"));
}

// An AES-encrypted member (method 99) whose stored CRC is 0 is no empty file.
TEST(Qzunzip, AnUnknownMethodIsSkippedWithItsReasonWhateverItsCrc) {
    test::TempDir dir;
    test::ZipEntry aes = test::Entry("secret.txt", test::ToBytes("ciphertext"));
    aes.method = 99;
    aes.flags = 1;
    aes.useCrcOverride = true;
    aes.crcOverride = 0;
    test::ZipWriter w;
    w.Add(aes);
    test::WriteFile(dir / "aes.zip", w.Build());
    const RunResult run = Qzunzip("-d out -P pw aes.zip", dir);
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find("skipped: secret.txt (unsupported compression method: compression method 99 is not "
                              "supported)"),
              std::string::npos)
        << run.output;
    EXPECT_FALSE(test::Exists(dir / "out/secret.txt"));
}

// Names and comments with control characters and escape sequences reach the
// terminal escaped, in the listing and in the extraction lines.
TEST(Qzunzip, ControlCharactersInNamesAndCommentsArePrintedEscaped) {
    test::TempDir dir;
    test::ZipEntry evil = test::Entry("evil\x1b[2J\rname\x7f.txt", test::ToBytes("x"));
    evil.comment = "member\x1b]0;owned\x07 comment\n";
    test::ZipWriter w;
    w.Add(evil);
    w.comment = "line one\r\nline two\x1b[31m red\x9b";
    test::WriteFile(dir / "esc.zip", w.Build());
    const RunResult list = Qzunzip("-l esc.zip", dir);
    const RunResult test = Qzunzip("-t esc.zip", dir);
    for (const RunResult* run : {&list, &test}) {
        EXPECT_EQ(run->output.find('\x1b'), std::string::npos) << run->output;
        EXPECT_EQ(run->output.find('\r'), std::string::npos) << run->output;
        EXPECT_EQ(run->output.find('\x07'), std::string::npos) << run->output;
        EXPECT_NE(run->output.find("evil\\x1b[2J\\x0dname\\x7f.txt"), std::string::npos) << run->output;
    }
    EXPECT_EQ(list.status, 0);
    EXPECT_EQ(test.status, 0);
    EXPECT_NE(list.output.find("comment: member\\x1b]0;owned\\x07 comment\\x0a"), std::string::npos) << list.output;
    EXPECT_NE(list.output.find("line one\nline two\\x1b[31m red"), std::string::npos) << list.output;
    EXPECT_NE(test.output.find("testing: evil\\x1b"), std::string::npos) << test.output;
}

TEST(Qzunzip, EveryCorpusArchiveListsAndTests) {
    QZ_REQUIRE_CORPUS();
    // Listing reads every archive but the one without an end record; testing
    // gives 0 exactly for the archives whose members all extract.
    test::TempDir dir;
    for (const char* archive : {"cc_bla.zip", "pk204ex.zip", "hw_shr.zip", "hw_imp.zip", "z2_red.zip", "ex_r.zip"}) {
        EXPECT_EQ(Qzunzip("-l " + Corpus(archive), dir).status, 0) << archive;
        EXPECT_EQ(Qzunzip("-t " + Corpus(archive), dir).status, 0) << archive;
    }
    EXPECT_EQ(Qzunzip("-l " + Corpus("go_notzip.bin"), dir).status, 2);
    EXPECT_EQ(Qzunzip("-t " + Corpus("la_strong.zip"), dir).status, 1);
}

}  // namespace
}  // namespace qz
