// Files created ahead on the helper thread: each handed out once, in any
// order the reader asks for them, also before the helper has come to it;
// a file that cannot be created is not handed out, nor one whose name
// exists by then (which is left as it was); whatever is not taken is gone
// once the helper stops, however far it had come; the files given back to
// close are all closed by then, however many.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ScratchFolder.h"
#include "install/FilesCreatedAhead.h"
#include "platform/services/FileSystem.h"

namespace qz {
namespace {

std::vector<std::string> NumberedPaths(const test::ScratchFolder& folder, int count) {
    std::vector<std::string> paths;
    for (int i = 0; i < count; ++i) paths.push_back(folder.Path("f" + std::to_string(i) + ".txt"));
    return paths;
}

TEST(FilesCreatedAhead, EachFileIsHandedOutOnceAndWhatIsNotTakenIsDeleted) {
    test::ScratchFolder folder;
    const std::string first = folder.Path("first.txt");
    const std::string unmakeable = folder.Path("no such folder\\file.txt");
    const std::string untaken = folder.Path("untaken.txt");
    const std::string last = folder.Path("last.txt");
    TFilesCreatedAhead ahead;
    ahead.Start({first, unmakeable, untaken, last});

    std::unique_ptr<TFileStream> file = ahead.Take(first);
    ASSERT_TRUE(file);
    EXPECT_EQ(file->Write("written", 7), 7);
    file.reset();
    EXPECT_EQ(ahead.Take(first), nullptr) << "handed out once";
    EXPECT_EQ(ahead.Take(unmakeable), nullptr) << "left for the reader, who meets the failure itself";
    EXPECT_EQ(ahead.Take(folder.Path("never given.txt")), nullptr);
    EXPECT_TRUE(ahead.Take(last));  // the helper has come past the untaken one
    EXPECT_TRUE(FileIsThere(untaken));

    ahead.Stop();
    EXPECT_EQ(test::ReadWholeFile(first), "written");
    EXPECT_TRUE(FileIsThere(last));
    EXPECT_FALSE(FileIsThere(untaken)) << "created and not taken";
}

TEST(FilesCreatedAhead, AFileThatAppearedAfterItsNameWasFoundNewIsLeftAlone) {
    test::ScratchFolder folder;
    const std::string appeared = folder.Path("appeared.txt");
    const std::string otherCase = folder.Path("Other Case.txt");
    test::WriteWholeFile(appeared, "someone else's");
    test::WriteWholeFile(otherCase, "also someone else's");
    TFilesCreatedAhead ahead;
    ahead.Start({appeared, folder.Path("other case.TXT")});
    EXPECT_EQ(ahead.Take(appeared), nullptr) << "left for the reader, who asks about it itself";
    ahead.Stop();
    EXPECT_EQ(test::ReadWholeFile(appeared), "someone else's") << "neither emptied nor deleted";
    EXPECT_EQ(test::ReadWholeFile(otherCase), "also someone else's");
}

TEST(FilesCreatedAhead, TheReaderWaitsForAFileTheHelperHasNotComeToYet) {
    test::ScratchFolder folder;
    const std::vector<std::string> paths = NumberedPaths(folder, 300);
    TFilesCreatedAhead ahead;
    ahead.Start(paths);
    EXPECT_TRUE(ahead.Take(paths.back()));
    EXPECT_TRUE(ahead.Take(paths.front())) << "an earlier one after a later one";
    EXPECT_TRUE(ahead.Take(paths[150]));
}

TEST(FilesCreatedAhead, StoppingOrStartingAgainLeavesNoUntakenFileWhereverTheHelperWas) {
    test::ScratchFolder folder;
    const std::vector<std::string> paths = NumberedPaths(folder, 300);
    const std::vector<std::string> others = {folder.Path("other.txt")};
    TFilesCreatedAhead ahead;
    for (int round = 0; round < 20; ++round) {
        ahead.Start(paths);
        if (round % 2 == 0) ahead.Start(others);
        ahead.Stop();
        for (const std::string& path : paths) ASSERT_FALSE(FileIsThere(path)) << path << " in round " << round;
        ASSERT_FALSE(FileIsThere(others[0]));
    }
}

// A file whose closing is counted.
class TCountedFile : public TFileStream {
public:
    TCountedFile(const std::string& path, int& closed) : TFileStream(path, fmCreate), closed_(closed) {}
    ~TCountedFile() override { ++closed_; }

private:
    int& closed_;
};

TEST(FilesCreatedAhead, FilesGivenBackAreAllClosedWhenTheHelperStops) {
    test::ScratchFolder folder;
    int closed = 0;
    TFilesCreatedAhead ahead;
    ahead.Close(std::make_unique<TCountedFile>(folder.Path("before.txt"), closed));
    EXPECT_EQ(closed, 1) << "no helper runs: closed at once";
    for (const size_t count : {size_t{3}, TFilesCreatedAhead::kClosesPerWakeUp * 2 + 1}) {
        SCOPED_TRACE(count);
        closed = 0;
        test::ScratchFolder round;
        const std::vector<std::string> paths = NumberedPaths(round, static_cast<int>(count) + 5);
        ahead.Start(paths);
        for (size_t i = 0; i < count; ++i) {
            ASSERT_TRUE(ahead.Take(paths[i]));
            ahead.Close(std::make_unique<TCountedFile>(round.Path("given" + std::to_string(i) + ".txt"), closed));
        }
        ahead.Stop();
        EXPECT_EQ(closed, static_cast<int>(count));
    }
}

}  // namespace
}  // namespace qz
