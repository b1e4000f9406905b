// The extraction run of the component: selection, output paths, overwrite
// rules and the prompt, passwords, unknown methods, CRC failures and member
// outcomes, the count UnZip returns, cancellation, unsafe stored names, and
// the answers of the questions without a handler. (The dialogs the setup
// program installs are tested in tests/gui/reader_dialogs_test.cpp.)
#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#endif

#include "ArchiveTestSupport.h"
#include "archive/UnZipper.h"
#include "platform/services/FileSystem.h"

namespace qz {
namespace {

using test::Bytes;
using test::Entry;
using test::ZipEntry;
using test::ZipWriter;

// Records the component's events.
struct Events {
    std::vector<std::string> ended;          // paths of OnEndUnZip
    std::vector<std::string> started;        // paths of OnStartUnZip
    std::vector<std::pair<TSkipReason, std::string>> skipped;
    std::vector<std::pair<uint32_t, uint32_t>> badCrc;
    int infoFiles = -1;
    int64_t infoBytes = -1;
    int lastTotalPercent = -1;

    void Connect(TUnZipper& zip) {
        zip.OnStartUnZipInfo = [this](TUnZipper&, int n, int64_t bytes, bool&) {
            infoFiles = n;
            infoBytes = bytes;
        };
        zip.OnStartUnZip = [this](TUnZipper&, int, const std::string& name, bool&) { started.push_back(name); };
        zip.OnEndUnZip = [this](TUnZipper&, int, const std::string& name) { ended.push_back(name); };
        zip.OnSkippingFile = [this](TUnZipper&, TSkipReason r, const std::string& name, int) {
            skipped.emplace_back(r, name);
        };
        zip.OnBadCRC = [this](TUnZipper&, uint32_t calc, uint32_t stored, int) { badCrc.emplace_back(calc, stored); };
        zip.OnTotalPercentDone = [this](TUnZipper&, int p) { lastTotalPercent = p; };
    }
};

class Extraction : public ::testing::Test {
protected:
    test::TempDir dir;
    std::string out = dir / "out";
    std::string archive = dir / "a.zip";
    TUnZipper zip;
    Events events;

    void MakeArchive(const std::vector<ZipEntry>& entries) {
        ZipWriter w;
        for (const ZipEntry& e : entries) w.Add(e);
        test::WriteFile(archive, w.Build());
    }
    void Prepare(bool recreateDirs = true) {
        events.Connect(zip);
        zip.SetZipName(archive);
        zip.SetDestDir(out);
        zip.SetDoAll(true);
        zip.SetRecreateDirs(recreateDirs);
    }
    std::string Out(const std::string& relative) const { return out + "/" + relative; }
    std::string Content(const std::string& relative) const {
        const Bytes b = test::ReadFile(Out(relative));
        return std::string(b.begin(), b.end());
    }
};

const std::vector<ZipEntry> kTree = {Entry("docs/a.txt", test::ToBytes("alpha")), Entry("docs/"),
                                     Entry("other/b.txt", test::ToBytes("beta")), Entry("top.txt", test::ToBytes("top"))};

TEST_F(Extraction, DefaultsOfANewComponent) {
    EXPECT_EQ(zip.ThisVersion(), 217);
    EXPECT_EQ(zip.SortMode(), TZipSortMode::ByNone);
    EXPECT_FALSE(zip.RecreateDirs());
    EXPECT_EQ(zip.OverwriteMode(), TUZOverwriteMode::Prompt);
    EXPECT_FALSE(zip.DoAll());
    EXPECT_EQ(zip.IncompleteZipMode(), TIncompleteZipMode::izAssumeMulti);
    EXPECT_FALSE(zip.KeepZipOpen());
    EXPECT_TRUE(zip.DoProcessMessages());
    EXPECT_TRUE(zip.RetainAttributes());
    EXPECT_TRUE(zip.CheckVolumeLabels());
    EXPECT_EQ(zip.VolumeMode(), TVolumeMode::vmNone);
    EXPECT_TRUE(static_cast<bool>(zip.OnGetNextDisk));
    zip.OnGetNextDisk = nullptr;
    zip.Loaded();
    EXPECT_TRUE(static_cast<bool>(zip.OnGetNextDisk)) << "Loaded puts the own handler back";
    zip.SetDestDir("C:\\out\\");
    EXPECT_EQ(zip.DestDir(), "C:\\out");
    zip.SetRootDir("docs");
    EXPECT_EQ(zip.RootDir(), "docs\\");
    zip.SetRootDir("");
    EXPECT_EQ(zip.RootDir(), "");
}

TEST_F(Extraction, RecreatedDirectoriesAndFlatOutput) {
    MakeArchive(kTree);
    Prepare(true);
    EXPECT_EQ(zip.UnZip(), 4);
    EXPECT_EQ(Content("docs/a.txt"), "alpha");
    EXPECT_EQ(Content("other/b.txt"), "beta");
    EXPECT_EQ(Content("top.txt"), "top");
    ASSERT_EQ(events.ended.size(), 3u);
    EXPECT_EQ(events.ended[0], out + "\\docs\\a.txt");
    EXPECT_EQ(zip.FullName(0), "docs\\a.txt");
    EXPECT_EQ(events.infoFiles, 4);
    EXPECT_EQ(events.infoBytes, 12);
    EXPECT_EQ(events.lastTotalPercent, 100);

    TUnZipper flat;
    flat.SetZipName(archive);
    flat.SetDestDir(dir / "flat");
    flat.SetDoAll(true);
    EXPECT_EQ(flat.UnZip(), 4) << "a directory entry is selected by DoAll and counts";
    EXPECT_TRUE(test::Exists(dir / "flat/a.txt"));
    EXPECT_TRUE(test::Exists(dir / "flat/b.txt"));
    EXPECT_FALSE(test::Exists(dir / "flat/docs"));
}

TEST_F(Extraction, RootDirIsDroppedFromStoredDirectories) {
    MakeArchive(kTree);
    Prepare(true);
    zip.SetRootDir("DOCS");
    zip.UnZip();
    EXPECT_EQ(Content("a.txt"), "alpha");
    EXPECT_EQ(Content("other/b.txt"), "beta");
}

TEST_F(Extraction, SelectionByPatternsWithoutDoAll) {
    MakeArchive(kTree);
    Prepare(true);
    zip.SetOverwriteMode(TUZOverwriteMode::Always);
    zip.SetDoAll(false);
    EXPECT_EQ(zip.UnZip(), 0) << "no pattern selects nothing";
    EXPECT_EQ(events.infoFiles, 0);
    EXPECT_FALSE(test::Exists(Out("top.txt")));

    zip.SetFilesList({"*.TXT"});
    EXPECT_EQ(zip.UnZip(), 3);
    zip.SetFilesList({"docs\\*", "nothing"});
    EXPECT_EQ(zip.UnZip(), 2) << "docs\\a.txt and the entry docs\\";
    zip.SetRecreateDirs(false);
    EXPECT_EQ(zip.UnZip(), 1) << "without RecreateDirs a directory entry is never selected";
}

TEST_F(Extraction, OverwriteNeverKeepsTheFileAndCountsOneLess) {
    MakeArchive(kTree);
    Prepare(true);
    test::WriteFile(Out("top.txt"), test::ToBytes("mine"));
    zip.SetOverwriteMode(TUZOverwriteMode::Never);
    EXPECT_EQ(zip.UnZip(), 3);
    EXPECT_EQ(Content("top.txt"), "mine");
    ASSERT_EQ(events.skipped.size(), 1u);
    EXPECT_EQ(events.skipped[0].first, TSkipReason::srNoOverwrite);
    EXPECT_EQ(events.skipped[0].second, "top.txt");
}

#ifndef _WIN32
// The last bytes of a file wait in the output buffers until it is closed: a
// full disk at that moment must fail the member, not pass it because the CRC
// of what was decoded is right; no partial file stays and the run goes on
// with the next member. The disk is made full by a limit on the size of the
// files a child process may write (its signal ignored, so that the write
// fails with EFBIG as on a full disk); the child reports the first check
// that failed as its exit status.
TEST_F(Extraction, AFullDiskAtTheLastBytesOfAFileSkipsTheMember) {
    MakeArchive({Entry("full.txt", test::ToBytes("the last bytes, more than the disk takes")),
                 Entry("next.txt", test::ToBytes("next"))});
    Prepare(true);
    std::filesystem::create_directories(out);
    zip.SetOverwriteMode(TUZOverwriteMode::Always);
    std::string detail;
    zip.OnSkippingFile = [&](TUnZipper& z, TSkipReason r, const std::string& name, int) {
        events.skipped.emplace_back(r, name);
        detail = z.SkipDetail();
    };
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{16, 16};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(9);
        const bool checks[] = {zip.UnZip() == 1,
                               events.skipped.size() == 1,
                               !events.skipped.empty() && events.skipped[0].first == TSkipReason::srFileOpenError,
                               detail.find("full.txt") != std::string::npos,
                               events.ended.size() == 1,
                               !test::Exists(Out("full.txt")),
                               Content("next.txt") == "next"};
        for (size_t i = 0; i < std::size(checks); ++i)
            if (!checks[i]) _exit(static_cast<int>(i) + 1);
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the check that failed in the child, counted from 1 (9: no limit)";
}
#endif

TEST_F(Extraction, StopNowAndSkip) {
    MakeArchive(kTree);
    Prepare(true);
    zip.OnStartUnZipInfo = [](TUnZipper&, int, int64_t, bool& stop) { stop = true; };
    EXPECT_EQ(zip.UnZip(), 4) << "StopNow: the selected members still count";
    EXPECT_FALSE(test::Exists(Out("top.txt")));

    test::WriteFile(Out("top.txt"), test::ToBytes("mine"));
    zip.OnStartUnZipInfo = nullptr;
    zip.OnStartUnZip = [](TUnZipper& z, int index, const std::string&, bool& skip) {
        skip = z.FileName(index) == "top.txt";
    };
    zip.SetOverwriteMode(TUZOverwriteMode::Always);
    EXPECT_EQ(zip.UnZip(), 4);
    EXPECT_EQ(Content("top.txt"), "mine");
    EXPECT_EQ(Content("docs/a.txt"), "alpha");
}

TEST_F(Extraction, ACrcMismatchIsReportedAndTheFileDeleted) {
    ZipEntry bad = Entry("bad.txt", test::ToBytes("payload"));
    bad.useCrcOverride = true;
    bad.crcOverride = 0x12345678;
    MakeArchive({bad, Entry("good.txt", test::ToBytes("fine"))});
    Prepare(true);
    EXPECT_EQ(zip.UnZip(), 1);
    ASSERT_EQ(events.badCrc.size(), 1u);
    EXPECT_EQ(events.badCrc[0].first, test::Crc32Of(test::ToBytes("payload")));
    EXPECT_EQ(events.badCrc[0].second, 0x12345678u);
    EXPECT_FALSE(test::Exists(Out("bad.txt")));
    EXPECT_EQ(Content("good.txt"), "fine");
}

TEST_F(Extraction, AReadOnlyMemberThatFailsItsCheckIsDeletedToo) {
    ZipEntry bad = Entry("ro.txt", test::ToBytes("payload"));
    bad.useCrcOverride = true;
    bad.crcOverride = 1;
    bad.externalAttributes = 0x21;
    MakeArchive({bad});
    Prepare(true);
    EXPECT_EQ(zip.UnZip(), 0);
    EXPECT_FALSE(test::Exists(Out("ro.txt")));
}

// The stored date is local time; a read-only member gets it too, although a
// read-only file can no longer be opened for writing once its attributes are set.
TEST_F(Extraction, ExtractedFilesTakeTheirMembersDateReadOnlyOnesToo) {
    ZipEntry plain = Entry("plain.txt", test::ToBytes("plain"));
    plain.dosDateTime = 0x32CF64D4;  // 2005-06-15 12:38:40
    ZipEntry locked = Entry("locked.txt", test::ToBytes("locked"));
    locked.dosDateTime = 0x3A6E63D6;  // 2009-03-14 12:30:44
    locked.externalAttributes = faReadOnly | faArchive;
    MakeArchive({plain, locked});
    Prepare(true);
    EXPECT_EQ(zip.UnZip(), 2);
    EXPECT_EQ(static_cast<uint32_t>(FileDosDateTime(Out("plain.txt"))), plain.dosDateTime);
    EXPECT_EQ(static_cast<uint32_t>(FileDosDateTime(Out("locked.txt"))), locked.dosDateTime);
    EXPECT_NE(GetFileAttributesOf(Out("locked.txt")) & faReadOnly, 0u);
}

TEST_F(Extraction, MoreDataThanTheUncompressedSizeIsCutAndFailsTheCheck) {
    ZipEntry longer = Entry("long.txt", Bytes(20000, 'x'));
    MakeArchive({longer});
    ZipWriter w;
    w.Add(longer);
    Bytes bytes = w.Build();
    test::PutLE32(bytes, w.centralOffsets[0] + 24, 100);  // uncompressed size 100 in the directory
    test::WriteFile(archive, bytes);
    Prepare(true);
    EXPECT_EQ(zip.UnZip(), 0);
    EXPECT_EQ(events.badCrc.size(), 1u);
    EXPECT_FALSE(test::Exists(Out("long.txt")));
}

TEST_F(Extraction, WrongPasswordsWithAndWithoutAHandler) {
    QZ_REQUIRE_CORPUS();
    archive = test::CorpusPath("py_enc1.zip");  // test.txt, stored, password "python"
    Prepare(true);
    zip.SetPassword("wrong");
    EXPECT_EQ(zip.UnZip(), 0);
    ASSERT_EQ(events.skipped.size(), 1u);
    EXPECT_EQ(events.skipped[0].first, TSkipReason::srBadPassword);
    EXPECT_FALSE(test::Exists(Out("test.txt")));

    int asked = 0;
    zip.OnBadPassword = [&](TUnZipper&, int index, std::string& password) {
        EXPECT_EQ(index, 0);
        EXPECT_EQ(password, asked == 0 ? "wrong" : "still wrong");
        password = ++asked == 1 ? "still wrong" : "python";
    };
    EXPECT_EQ(zip.UnZip(), 1);
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(zip.Password(), "python");
    EXPECT_EQ(Content("test.txt"), "zipfile.py encryption test");

    zip.SetPassword("nope");
    zip.OnBadPassword = [](TUnZipper&, int, std::string&) {};  // gives the same password back
    zip.SetOverwriteMode(TUZOverwriteMode::Always);
    events.skipped.clear();
    EXPECT_EQ(zip.UnZip(), 0);
    EXPECT_EQ(events.skipped.size(), 1u);
}

TEST_F(Extraction, CancellationEndsTheRunWithUserAborted) {
    MakeArchive({Entry("big.bin", Bytes(100000, 'b')), Entry("after.txt", test::ToBytes("x"))});
    Prepare(true);
    zip.OnStartUnZip = [](TUnZipper& z, int, const std::string&, bool&) { z.SetCancelRequested(true); };
    try {
        zip.UnZip();
        FAIL() << "not cancelled";
    } catch (const EUserCanceled& e) {
        EXPECT_EQ(e.Message(), "User Aborted Operation");
    }
    EXPECT_FALSE(zip.CancelRequested());
    EXPECT_FALSE(test::Exists(Out("after.txt")));
}

TEST_F(Extraction, StoredPathsNeverLeadOutsideTheDestination) {
    MakeArchive({Entry("../evil1.txt", test::ToBytes("1")), Entry("a/../../evil2.txt", test::ToBytes("2")),
                 Entry("a\\..\\..\\evil3.txt", test::ToBytes("3")), Entry("ok/../fine.txt", test::ToBytes("4")),
                 Entry("/abs/x.txt", test::ToBytes("5")), Entry("C:/abs/y.txt", test::ToBytes("6")),
                 Entry("a/.. /evil4.txt", test::ToBytes("7")), Entry("..", test::ToBytes("8"))});
    Prepare(true);
    EXPECT_EQ(zip.UnZip(), 2);
    int unsafe = 0;
    for (const auto& [reason, name] : events.skipped) unsafe += reason == TSkipReason::srUnsafeName;
    EXPECT_EQ(unsafe, 6);
    EXPECT_EQ(Content("abs/x.txt"), "5");
    EXPECT_EQ(Content("abs/y.txt"), "6");
    for (const char* name : {"evil1.txt", "evil2.txt", "evil3.txt", "evil4.txt"}) {
        EXPECT_FALSE(test::Exists(dir / name)) << name;
        EXPECT_FALSE(test::Exists(dir.Path().parent_path().string() + "/" + name)) << name;
    }
}

TEST_F(Extraction, AbsolutePathsWithAnEmptyDestDirAreRelativeToTheCurrentDirectory) {
    MakeArchive({Entry("/abs/x.txt", test::ToBytes("5")), Entry("C:/abs/y.txt", test::ToBytes("6"))});
    const auto saved = std::filesystem::current_path();
    std::filesystem::create_directories(dir.Path() / "cwd");
    std::filesystem::current_path(dir.Path() / "cwd");
    TUnZipper z;
    z.SetZipName(archive);
    z.SetDoAll(true);
    z.SetRecreateDirs(true);
    const int count = z.UnZip();
    std::filesystem::current_path(saved);
    EXPECT_EQ(count, 2);
    EXPECT_TRUE(test::Exists(dir / "cwd/abs/x.txt"));
    EXPECT_TRUE(test::Exists(dir / "cwd/abs/y.txt"));
}

TEST_F(Extraction, AScannedMemberWhoseSizesFollowItsDataIsSkippedNotWrittenEmpty) {
    ZipWriter w;
    w.prefix = Bytes(64, 0);  // unadjusted offsets: the directory is rebuilt by scanning
    ZipEntry streamed = Entry("dd.txt", test::ToBytes("streamed data"));
    streamed.flags = 0x0008;
    w.Add(Entry("first.txt", test::ToBytes("first")));
    w.Add(streamed);
    Bytes bytes = w.Build();
    // No data descriptor to be found after the data: its sizes stay unknown.
    test::PutLE32(bytes, w.localOffsets[1] + 30 + 6 + 13, 0);
    test::WriteFile(archive, bytes);
    Prepare(true);
    EXPECT_EQ(zip.UnZip(), 1);
    EXPECT_EQ(Content("first.txt"), "first");
    ASSERT_EQ(events.skipped.size(), 1u);
    EXPECT_EQ(events.skipped[0].first, TSkipReason::srUnknownSize);
    EXPECT_FALSE(test::Exists(Out("dd.txt")));
}

TEST_F(Extraction, AScannedMemberTakesItsSizesFromItsDataDescriptor) {
    ZipWriter w;
    w.prefix = Bytes(64, 0);
    ZipEntry streamed = Entry("dd.txt", test::ToBytes("streamed data"));
    streamed.flags = 0x0008;
    w.Add(Entry("first.txt", test::ToBytes("first")));
    w.Add(streamed);
    test::WriteFile(archive, w.Build());
    Prepare(true);
    EXPECT_EQ(zip.UnZip(), 2);
    EXPECT_TRUE(events.skipped.empty());
    EXPECT_EQ(Content("dd.txt"), "streamed data");
}

}  // namespace
}  // namespace qz
