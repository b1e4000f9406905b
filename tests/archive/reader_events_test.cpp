// The component's events beyond the run's progress: the outcome of every
// decoded member (a damaged deflate stream reaches the host as a data error
// with its reason), the questions and notices without a handler (the answers
// of a console program: Cancel, No, nothing shown) and with one, archives
// read from a stream instead of a file, a handler that removes the output
// folders while the run goes on, one that sends a member elsewhere, and one
// that creates the output files itself and takes them back to close.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "ArchiveTestSupport.h"
#include "archive/UnZipper.h"
#include "platform/services/FileStream.h"
#include "platform/services/MemoryStream.h"

namespace qz {
namespace {

using test::Bytes;
using test::Entry;
using test::ZipEntry;
using test::ZipWriter;

// Prepare is mostly handed a temporary archive that is gone before UnZip runs, so the tests rely
// on the stream keeping its own bytes.
std::unique_ptr<TStream> StreamOf(const Bytes& bytes) { return std::make_unique<TMemoryStream>(bytes); }

// One OnMemberOutcome call; the tests expect the reason to be empty exactly when the member is
// good.
struct Outcome {
    int index;
    TMemberOutcome outcome;
    std::string reason;
};

// GoogleTest builds a new fixture for each test, so the records start empty, but a test that runs
// several archives must clear them itself. Members are destroyed in reverse order, so zip goes
// before dir, the folder it writes into.
class ReaderEvents : public ::testing::Test {
protected:
    test::TempDir dir;
    // Initialised from dir, so it must stay declared after it.
    std::string out = dir / "out";
    TUnZipper zip;
    std::vector<Outcome> outcomes;
    int badCrc = 0;
    std::vector<std::string> ended;
    std::vector<TSkipReason> skipped;

    // Assigning a handler replaces the one before, so a test that wants its own version of one of
    // these four must set it after this call; handlers not named here survive it. The records are
    // not cleared, and the overwrite mode is left as it was.
    void Prepare(const Bytes& archive) {
        zip.OnMemberOutcome = [this](TUnZipper&, int index, TMemberOutcome outcome, const std::string& reason) {
            outcomes.push_back({index, outcome, reason});
        };
        zip.OnBadCRC = [this](TUnZipper&, uint32_t, uint32_t, int) { ++badCrc; };
        zip.OnEndUnZip = [this](TUnZipper&, int, const std::string& name) { ended.push_back(name); };
        zip.OnSkippingFile = [this](TUnZipper&, TSkipReason reason, const std::string&, int) {
            skipped.push_back(reason);
        };
        zip.OpenArchiveStream(StreamOf(archive), "a.zip");
        zip.SetDestDir(out);
        zip.SetDoAll(true);
        // Members with a folder in their name must land below out under that same folder, because
        // Content looks them up by their full relative path.
        zip.SetRecreateDirs(true);
    }
    // The order of the entries is the order of the member indexes the events report, starting at
    // 0.
    static Bytes ArchiveOf(const std::vector<ZipEntry>& entries) {
        ZipWriter w;
        for (const ZipEntry& e : entries) w.Add(e);
        return w.Build();
    }
    std::string Content(const std::string& relative) const {
        const Bytes b = test::ReadFile(out + "/" + relative);
        return std::string(b.begin(), b.end());
    }
};

// A member of method 8 whose compressed bytes are given; its data (for the
// stored CRC and size) is "hello".
ZipEntry Deflated(const Bytes& compressed) {
    ZipEntry e = Entry("d.txt", test::ToBytes("hello"));
    e.method = 8;
    // A pointer, not a copy: the caller's bytes must live until the archive has been built.
    e.compressed = &compressed;
    return e;
}

TEST_F(ReaderEvents, EveryDecodedMemberReportsItsOutcomeAndADamagedDeflateStreamItsReason) {
    struct Case {
        const char* what;
        Bytes compressed;
        TMemberOutcome outcome;
        const char* reason;  // a part of the reason text
    };
    // The first row is the one that decodes. The third differs from it only in the two bytes after
    // the length, the fifth only in lacking the last three bytes, so each shows one kind of
    // damage; the two cut streams must end as moTruncated, not as moDataError.
    const Case cases[] = {
        {"one final stored block", {0x01, 0x05, 0x00, 0xFA, 0xFF, 'h', 'e', 'l', 'l', 'o'},
         TMemberOutcome::moGood, ""},
        {"block type 3", {0x07, 0x00, 0x00}, TMemberOutcome::moDataError, "invalid deflate block type"},
        {"stored length against a wrong complement", {0x01, 0x05, 0x00, 0x00, 0x00, 'h', 'e', 'l', 'l', 'o'},
         TMemberOutcome::moDataError, "complement"},
        {"too many literal/length codes", {0xFD, 0x00, 0x00}, TMemberOutcome::moDataError, "too many"},
        {"cut inside the stored block", {0x01, 0x05, 0x00, 0xFA, 0xFF, 'h', 'e'}, TMemberOutcome::moTruncated,
         "ends inside a stored block"},
        {"cut inside the first block header", {0x05}, TMemberOutcome::moTruncated, "block header"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // All cases share one fixture, so what the previous case recorded has to go, or the counts
        // below would add up over the loop.
        outcomes.clear();
        badCrc = 0;
        ended.clear();
        Prepare(ArchiveOf({Deflated(c.compressed)}));
        // The first case leaves d.txt in out, and each later case has a member of the same name.
        // Without this mode the overwrite question would get its default no, and the member would
        // be skipped before its damaged data is decoded.
        zip.SetOverwriteMode(TUZOverwriteMode::Always);
        const bool good = c.outcome == TMemberOutcome::moGood;
        EXPECT_EQ(zip.UnZip(), good ? 1 : 0);
        ASSERT_EQ(outcomes.size(), 1u);
        EXPECT_EQ(outcomes[0].index, 0);
        EXPECT_EQ(outcomes[0].outcome, c.outcome) << OutcomeName(outcomes[0].outcome) << ": " << outcomes[0].reason;
        // Finding an empty string succeeds in any text, so for the good case this proves nothing;
        // the next check is the one that requires its reason to be empty.
        EXPECT_NE(outcomes[0].reason.find(c.reason), std::string::npos) << outcomes[0].reason;
        EXPECT_EQ(outcomes[0].reason.empty(), good);
        EXPECT_EQ(badCrc, good ? 0 : 1) << "the CRC check still decides and reports as before";
        EXPECT_EQ(ended.size(), good ? 1u : 0u);
    }
}

TEST_F(ReaderEvents, TheOtherMethodsReportTheirOutcomeToo) {
    ZipEntry unknown = Entry("m9.bin", test::ToBytes("xyz"));
    unknown.method = 9;
    ZipEntry longer = Entry("long.txt", Bytes(20000, 'x'));
    ZipWriter w;
    w.Add(Entry("plain.txt", test::ToBytes("plain")));
    w.Add(unknown);
    w.Add(longer);
    Bytes bytes = w.Build();
    // The offsets are used once Build has laid out the archive, and index 2 is the third member
    // added. Only the directory is changed: the member still stores 20000 bytes, so the expected
    // "longer than" shows that the directory's size is the limit.
    test::PutLE32(bytes, w.centralOffsets[2] + 24, 100);  // uncompressed size 100 in the directory
    Prepare(bytes);
    std::vector<std::pair<std::string, std::string>> notices;
    zip.OnShowNotice = [&](TUnZipper&, const std::string& text, const std::string& caption) {
        notices.emplace_back(text, caption);
    };
    EXPECT_EQ(zip.UnZip(), 1);
    // Every member reports an outcome, the one whose method is unknown included, although only
    // plain.txt counts in UnZip's result.
    ASSERT_EQ(outcomes.size(), 3u);
    EXPECT_EQ(outcomes[0].outcome, TMemberOutcome::moGood);
    EXPECT_EQ(outcomes[1].outcome, TMemberOutcome::moUnsupportedMethod);
    EXPECT_EQ(outcomes[1].reason, "compression method 9 is not supported");
    EXPECT_EQ(outcomes[2].outcome, TMemberOutcome::moDataError);
    EXPECT_NE(outcomes[2].reason.find("longer than"), std::string::npos) << outcomes[2].reason;
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0], std::make_pair(std::string("Unknown Compression Method"), std::string("Zip Error")));
    EXPECT_EQ(badCrc, 1) << "the unknown method is skipped with its own reason, its CRC never compared";
}

TEST_F(ReaderEvents, ALocalHeaderWithoutItsSignatureIsADataErrorAndSkipped) {
    ZipWriter w;
    w.Add(Entry("a.txt", test::ToBytes("alpha")));
    Bytes bytes = w.Build();
    // The directory stays intact, so the archive still opens and lists a.txt; the damage shows
    // only when the member itself is read, which is why UnZip returns 0 instead of throwing.
    test::PutLE32(bytes, w.localOffsets[0], 0x12345678);
    Prepare(bytes);
    EXPECT_EQ(zip.UnZip(), 0) << "no member's data is read from behind a header that is not one";
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_EQ(outcomes[0].outcome, TMemberOutcome::moDataError);
    EXPECT_NE(outcomes[0].reason.find("signature"), std::string::npos) << outcomes[0].reason;
}

TEST_F(ReaderEvents, WithoutHandlersTheQuestionsGetCancelOrNoAndNoticesAreNotShown) {
    try {
        // A name ending in "?" asks for a file instead of naming one. With no handler the question
        // counts as cancelled, which reaches the caller as an exception.
        zip.SetZipName("C:\\nowhere\\?");
        FAIL();
    } catch (const EUserCanceled& e) {
        EXPECT_EQ(e.Message(), "User canceled setting zip file name.");
    }
    // A valid folder goes in first so that the check after the cancelled question can show that it
    // was kept.
    zip.SetDestDir("C:\\kept");
    try {
        zip.SetDestDir("?");
        FAIL();
    } catch (const EUserCanceled& e) {
        EXPECT_EQ(e.Message(), "User canceled Set Desination Directory");
    }
    EXPECT_EQ(zip.DestDir(), "C:\\kept");

    ZipEntry unknown = Entry("m9.bin", test::ToBytes("xyz"));
    unknown.method = 9;
    Prepare(ArchiveOf({Entry("a.txt", test::ToBytes("new")), unknown}));
    // The existing file is what raises the overwrite question; its old content afterwards proves
    // that the default answer left it alone.
    test::WriteFile(out + "/a.txt", test::ToBytes("old"));
    EXPECT_EQ(zip.UnZip(), 0) << "the overwrite question is answered no; the unknown method is skipped";
    EXPECT_EQ(Content("a.txt"), "old");
    EXPECT_EQ(skipped, (std::vector<TSkipReason>{TSkipReason::srNoOverwrite, TSkipReason::srUnsupportedMethod}));
}

TEST_F(ReaderEvents, HandlersAnswerTheQuestions) {
    std::string askedIn;
    // The handler answers through the name parameter and returns true to say that a choice was
    // made.
    zip.OnAskZipName = [&](TUnZipper&, const std::string& initialDir, std::string& name) {
        askedIn = initialDir;
        name = "C:\\chosen.zip";
        return true;
    };
    zip.SetZipName("?");
    // A lone "?" gives no folder to start in, so the question starts at the root of drive C.
    EXPECT_EQ(askedIn, "C:\\");
    EXPECT_EQ(zip.ZipName(), "C:\\chosen.zip");
    zip.OnAskDestDir = [](TUnZipper&, std::string& directory) {
        directory = "C:\\picked\\";
        return true;
    };
    zip.SetDestDir("?");
    // The trailing backslash of the handler's answer is dropped.
    EXPECT_EQ(zip.DestDir(), "C:\\picked");

    Prepare(ArchiveOf({Entry("docs/a.txt", test::ToBytes("new"))}));
    test::WriteFile(out + "/docs/a.txt", test::ToBytes("old"));
    std::vector<std::string> asked;
    zip.OnAskOverwrite = [&](TUnZipper&, int index, const std::string& name) {
        EXPECT_EQ(index, 0);
        asked.push_back(name);
        return true;
    };
    EXPECT_EQ(zip.UnZip(), 1);
    // The question carries the bare file name, without the docs folder.
    EXPECT_EQ(asked, std::vector<std::string>{"a.txt"});
    EXPECT_EQ(Content("docs/a.txt"), "new");

    bool hostAsked = false;
    // OnAskOverwrite stays set for the second run. The file from the first run raises the question
    // again, and since this handler settles it with no, asked must stay at one entry.
    zip.OnPromptForOverwrite = [&](TUnZipper&, bool& overwrite, int, std::string&) {
        hostAsked = true;
        overwrite = false;
    };
    EXPECT_EQ(zip.UnZip(), 0);
    EXPECT_TRUE(hostAsked) << "the host's own handler comes first";
    EXPECT_EQ(asked.size(), 1u);
}

TEST_F(ReaderEvents, AScanReportsBusyAndPollsMessagesWhenAsked) {
    ZipWriter w;
    w.prefix = Bytes(30000, 0);  // unadjusted offsets: the directory is rebuilt by scanning
    w.Add(Entry("a.txt", test::ToBytes("alpha")));
    const Bytes bytes = w.Build();
    std::vector<bool> busy;
    int polls = 0;
    zip.OnBusy = [&](TUnZipper&, bool b) { busy.push_back(b); };
    zip.OnProcessMessages = [&](TUnZipper&) { ++polls; };
    zip.OpenArchiveStream(StreamOf(bytes), "scan.zip");
    // Opened on its own, before any extraction, so that the busy events and polls counted here
    // belong to the scan alone.
    zip.OpenArchive();
    EXPECT_TRUE(zip.ScannedLocalHeaders());
    EXPECT_EQ(busy, (std::vector<bool>{true, false}));
    EXPECT_GT(polls, 0) << "30000 bytes without a 'P' pass the poll interval";
    polls = 0;
    zip.SetDoProcessMessages(false);
    // This test never calls Prepare and sets no output folder, so the members are only checked,
    // not written.
    zip.SetTestOnly(true);
    zip.SetDoAll(true);
    EXPECT_EQ(zip.UnZip(), 1);
    EXPECT_EQ(polls, 0);
}

TEST_F(ReaderEvents, AnArchiveFromAStreamReadsAsTheSameFileDoes) {
    ZipWriter w;
    ZipEntry commented = Entry("docs/a.txt", test::ToBytes("alpha"));
    commented.comment = "first";
    w.Add(commented);
    w.Add(Entry("b.txt", test::ToBytes("beta")));
    w.comment = "archive comment";
    const Bytes bytes = w.Build();
    test::WriteFile(dir / "a.zip", bytes);

    TUnZipper fromFile;
    fromFile.SetZipName(dir / "a.zip");
    fromFile.OpenArchive();
    zip.OpenArchiveStream(StreamOf(bytes), "memory.zip");
    EXPECT_TRUE(zip.ReadsFromStream());
    EXPECT_EQ(zip.ZipName(), "memory.zip");
    zip.OpenArchive();
    // Fatal on a mismatch, because the loop below asks both readers for the same indexes.
    ASSERT_EQ(zip.Count(), fromFile.Count());
    for (int i = 0; i < zip.Count(); ++i) {
        EXPECT_EQ(zip.FullName(i), fromFile.FullName(i));
        EXPECT_EQ(zip.FileComment(i), fromFile.FileComment(i));
    }
    zip.CloseArchive();
    EXPECT_EQ(zip.ZipComment(), "archive comment") << "the stream stays after CloseArchive";
    zip.SetDestDir(out);
    zip.SetDoAll(true);
    zip.SetRecreateDirs(true);
    EXPECT_EQ(zip.UnZip(), 2);
    EXPECT_EQ(Content("docs/a.txt"), "alpha");
    EXPECT_EQ(Content("b.txt"), "beta");

    zip.SetZipName(dir / "a.zip");
    EXPECT_FALSE(zip.ReadsFromStream()) << "a name drops the stream";
    // Setting a name does not open the archive: a.zip holds two members, yet the count is 0.
    EXPECT_EQ(zip.Count(), 0);
    zip.OpenArchiveStream(StreamOf(bytes));
    // Unlike CloseArchive above, this lets go of the stream as well.
    zip.ClearArchive();
    EXPECT_FALSE(zip.ReadsFromStream());
}

TEST_F(ReaderEvents, AStreamHasNoFurtherVolumes) {
    ZipEntry second = Entry("b.txt", test::ToBytes("beta"));
    // Disks count from 0 in the records but from 1 in the message: a.txt lies on disk 0, so the
    // volume reported missing is volume 1.
    second.disk = 1;
    ZipWriter w;
    w.Add(Entry("a.txt", test::ToBytes("alpha")));
    w.Add(second);
    Bytes bytes = w.Build();
    test::PutLE16(bytes, w.endRecordOffset + 4, 1);  // this is disk 1 (the second) of a set
    test::PutLE16(bytes, w.endRecordOffset + 6, 1);  // and holds the directory
    int asked = 0;
    zip.OnGetNextDisk = [&](TUnZipper&, int, std::string&) { ++asked; };
    Prepare(bytes);
    try {
        zip.UnZip();
        FAIL() << "a volume was found";
    } catch (const EIncompleteZip& e) {
        EXPECT_EQ(e.Message(),
                  "Volume 1 of the archive is missing: an archive read from memory has no further volumes");
    }
    // The host is not asked for another disk, since a stream has no place to look for one.
    EXPECT_EQ(asked, 0);
}

// The reader looks at each output folder once a run; a handler that takes
// the folder away after a member (as a program moving its output elsewhere
// may) does not cost the next member of that folder.
TEST_F(ReaderEvents, AFolderRemovedByAHandlerIsMadeAgainForTheNextMember) {
    Prepare(ArchiveOf({Entry("d/e/a.txt", test::ToBytes("one")), Entry("d/e/b.txt", test::ToBytes("two")),
                       Entry("d/e/c.txt", test::ToBytes("three"))}));
    int removals = 0;
    // Replaces the handler Prepare set, so it has to fill ended itself. The folder is left in
    // place after the last member so that its content can be read below.
    zip.OnEndUnZip = [&](TUnZipper&, int index, const std::string& name) {
        ended.push_back(name);
        if (index < 2) removals += static_cast<int>(std::filesystem::remove_all(out + "/d"));
    };
    EXPECT_EQ(zip.UnZip(), 3);
    EXPECT_EQ(removals, 6);  // d, e and the file, twice
    EXPECT_EQ(ended.size(), 3u);
    EXPECT_TRUE(skipped.empty());
    EXPECT_EQ(Content("d/e/c.txt"), "three");
}

// A handler may send a member's output to a path of its own, whose folder
// it made: the component makes none of its own for it, and the later events
// name that path. Where no file can be made, the member goes to the
// component's own path after all, without a second question.
TEST_F(ReaderEvents, AHandlerSendsAMemberElsewhereAndAPathThatCannotBeMadeFallsBack) {
    Prepare(ArchiveOf({Entry("d/a.txt", test::ToBytes("one")), Entry("d/b.txt", test::ToBytes("two"))}));
    const std::string elsewhere = dir / "elsewhere";
    std::filesystem::create_directories(elsewhere);
    std::vector<int> asked;
    std::vector<std::string> started;
    // Starts as true so that the check fails unless the handler really ran for the second member
    // and found no folder.
    bool ownFolderBeforeTheSecond = true;
    zip.OnRedirectOutput = [&](TUnZipper&, int index, std::string& path) {
        asked.push_back(index);
        if (index == 1) ownFolderBeforeTheSecond = std::filesystem::exists(out + "/d");
        // The division binds before the plus, so this is the path of b.txt in a folder that nobody
        // makes, and creating the file there must fail.
        path = index == 0 ? elsewhere + "/a.txt" : dir / "missing" + "/b.txt";
    };
    zip.OnStartUnZip = [&](TUnZipper&, int, const std::string& name, bool&) { started.push_back(name); };
    EXPECT_EQ(zip.UnZip(), 2);
    EXPECT_EQ(asked, (std::vector<int>{0, 1}));
    EXPECT_FALSE(ownFolderBeforeTheSecond);
    EXPECT_EQ(ended.size(), 2u);
    EXPECT_EQ(ended[0], elsewhere + "/a.txt");
    // Three starts for two members: b.txt is announced at the path that failed and again at the
    // fallback, while asked shows that the redirect question came only once.
    EXPECT_EQ(started, (std::vector<std::string>{elsewhere + "/a.txt", dir / "missing" + "/b.txt", ended[1]}));
    EXPECT_TRUE(skipped.empty());
    const Bytes a = test::ReadFile(elsewhere + "/a.txt");
    EXPECT_EQ(std::string(a.begin(), a.end()), "one");
    EXPECT_EQ(Content("d/b.txt"), "two");
    EXPECT_FALSE(std::filesystem::exists(out + "/d/a.txt"));
}

// Files a handler created are given back open once their member came out
// whole, before its end is reported; a member that fails its check is not:
// its file is closed and removed by the component, as its own would be.
TEST_F(ReaderEvents, AFileTheHandlerCreatedIsGivenBackOpenOnlyWhenItsMemberCameOutWhole) {
    ZipEntry damaged = Entry("b.txt", test::ToBytes("two"));
    // The data is intact and only the recorded CRC is wrong, so the member fails at its check,
    // with its file already created.
    damaged.crcOverride = 0x12345678;
    damaged.useCrcOverride = true;
    Prepare(ArchiveOf({Entry("a.txt", test::ToBytes("one")), damaged, Entry("c.txt", test::ToBytes("three"))}));
    const std::string elsewhere = dir / "elsewhere";
    std::filesystem::create_directories(elsewhere);
    const char* const names[] = {"a.txt", "b.txt", "c.txt"};
    zip.OnRedirectOutput = [&](TUnZipper&, int index, std::string& path) { path = elsewhere + "/" + names[index]; };
    // Kept only to compare identity: the streams belong to the component once returned, so these
    // pointers must not be followed.
    std::vector<const TFileStream*> created;
    zip.OnTakeCreatedOutput = [&](TUnZipper&, int, const std::string& path) {
        auto file = std::make_unique<TFileStream>(path, fmCreate | fmExclusive);
        created.push_back(file.get());
        return file;
    };
    std::vector<int> givenBack;
    std::vector<std::string> contentWhenGiven;
    size_t endedWhenGiven = 0;
    // Ownership comes back with the call, so the file closes when the handler returns, before the
    // test reads it below.
    zip.OnGiveBackWrittenOutput = [&](TUnZipper&, int index, std::unique_ptr<TFileStream> file) {
        givenBack.push_back(index);
        // The first file returned is the first created, the second is the third created, because
        // the one for b.txt is never given back.
        EXPECT_EQ(file.get(), created[givenBack.size() == 1 ? 0 : 2]);
        // Seeking to the end yields the size: "one" gives 5 - 2 = 3, "three" gives 5 - 0 = 5.
        EXPECT_EQ(file->Seek(0, soFromEnd), 5 - 2 * static_cast<int>(index == 0)) << "open, all of it written";
        endedWhenGiven = ended.size();
    };
    EXPECT_EQ(zip.UnZip(), 2);
    EXPECT_EQ(created.size(), 3u);
    EXPECT_EQ(givenBack, (std::vector<int>{0, 2}));
    // Holds the value from the last call, for c.txt: only a.txt had ended by then, as b.txt
    // failed. Had the end of c.txt been reported first, this would be 2.
    EXPECT_EQ(endedWhenGiven, 1u) << "given back before its end is reported";
    const Bytes a = test::ReadFile(elsewhere + "/a.txt");
    const Bytes c = test::ReadFile(elsewhere + "/c.txt");
    EXPECT_EQ(std::string(a.begin(), a.end()), "one");
    EXPECT_EQ(std::string(c.begin(), c.end()), "three");
    EXPECT_FALSE(std::filesystem::exists(elsewhere + "/b.txt"));
    EXPECT_EQ(badCrc, 1);
}

}  // namespace
}  // namespace qz
