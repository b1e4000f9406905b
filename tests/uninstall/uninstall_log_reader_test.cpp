// Reading the uninstall log: the header's four texts, the three kinds of line
// end, blank lines, and the logs that cannot be used (missing, a directory,
// empty, without a header), each with the file named in the message.
#include <gtest/gtest.h>

#include "UninstallScratch.h"
#include "uninstall/UninstallLogReader.h"

namespace qz {
namespace {

using test::UninstallScratch;

TEST(LogHeaderTest, FourTextsEachEndedByABar) {
    struct Case {
        const char* line;
        bool header;
        const char* title;
        const char* heading;
    };
    // The fourth bar decides: "||||" is a header of four empty texts, while "|||" and "T|Q|D|H"
    // are one bar short. Text after the fourth bar is dropped, so "extra" does not become part of
    // the heading.
    const Case cases[] = {
        {"T|Q|D|H|", true, "T", "H"},
        {"T|Q|D|H|extra", true, "T", "H"},
        {"|||", false, "", ""},
        {"||||", true, "", ""},
        {"T|Q|D|H", false, "", ""},
        {"C:\\Program Files\\QZ4\\a.txt", false, "", ""},
        {"", false, "", ""},
    };
    for (const Case& c : cases) {
        TUninstallLog log;
        EXPECT_EQ(ParseLogHeader(c.line, log), c.header) << c.line;
        // For a rejected line only the return value is checked, not what the log then holds.
        if (!c.header) continue;
        EXPECT_EQ(log.Title, c.title);
        EXPECT_EQ(log.NotRemovedHeading, c.heading);
    }
}

TEST(UninstallLogReaderTest, ReadsHeaderAndEntriesWithAnyLineEnd) {
    UninstallScratch m;
    // The header ends in a lone CR, the first path in LF, the second in CRLF. The next CRLF makes
    // a blank line, which must yield no entry, and the last path has no line end yet must still be
    // read.
    m.Make(m.LogPath(), "Title|Question?|Done.|Left:|\rC:\\a\\one.txt\nC:\\a\\two.txt\r\n\r\nC:\\a\\three.txt");
    const TUninstallLog log = ReadUninstallLog(m.LogPath());
    EXPECT_EQ(log.Title, "Title");
    EXPECT_EQ(log.Question, "Question?");
    EXPECT_EQ(log.DoneMessage, "Done.");
    EXPECT_EQ(log.NotRemovedHeading, "Left:");
    EXPECT_EQ(log.Entries, (std::vector<std::string>{"C:\\a\\one.txt", "C:\\a\\two.txt", "C:\\a\\three.txt"}));
}

TEST(UninstallLogReaderTest, UnusableLogsNameTheFileAndTheProblem) {
    UninstallScratch m;
    struct Case {
        const char* name;
        const char* content;  // nullptr: no file
        bool directory;
        TLogProblem problem;
        const char* says;
    };
    // A missing file and a directory share the Unreadable problem, so only the message text tells
    // them apart. The file paths.log has content, but its first line holds no bars and so is no
    // header.
    const Case cases[] = {
        {"missing.log", nullptr, false, TLogProblem::Unreadable, "does not exist"},
        {"folder.log", nullptr, true, TLogProblem::Unreadable, "is a directory"},
        {"empty.log", "", false, TLogProblem::NoHeader, "no header"},
        {"paths.log", "C:\\QZ4\\a.txt\r\nC:\\QZ4\\b.txt\r\n", false, TLogProblem::NoHeader, "no header"},
    };
    for (const Case& c : cases) {
        const std::string path = m.Install("UNINST\\") + c.name;
        // An empty string still creates a file, of zero length, whereas nullptr creates none; that
        // separates the empty log from the missing one.
        if (c.content != nullptr) m.Make(path, c.content);
        if (c.directory) EnsureDirectory(path);
        try {
            ReadUninstallLog(path);
            // Reached only when nothing was thrown. It records the failure without leaving the
            // loop, so the remaining cases still run.
            ADD_FAILURE() << c.name << " was read";
        } catch (const EUninstallLogError& error) {
            EXPECT_EQ(error.Problem(), c.problem) << c.name;
            // The message must contain the full path as passed in, not just the file name.
            EXPECT_NE(error.Message().find(path), std::string::npos) << error.Message();
            EXPECT_NE(error.Message().find(c.says), std::string::npos) << error.Message();
        }
    }
}

}  // namespace
}  // namespace qz
