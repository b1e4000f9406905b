// The uninstaller's course and exit codes with its dialogs answered by the
// test: Yes removes and reports, No changes nothing, a missing or headerless
// log is an error, /S asks and shows nothing; the command line, the own texts
// in both languages and the bounded list of what was left; the activity log.
#include <gtest/gtest.h>

#include "UninstallScratch.h"
#include "uninstall/Cleanrun.h"
#include "setup/Windows1251.h"

namespace qz {
namespace {

using test::UninstallScratch;

struct Shown {
    std::vector<std::string> lines;  // "ask|title|text", "inform|title|text", "error|text"
};

TCleanrunDialogs Answering(Shown& shown, bool yes) {
    TCleanrunDialogs dialogs;
    dialogs.askYesNo = [&shown, yes](const std::string& t, const std::string& q) {
        shown.lines.push_back("ask|" + t + "|" + q);
        return yes;
    };
    dialogs.inform = [&shown](const std::string& t, const std::string& x) { shown.lines.push_back("inform|" + t + "|" + x); };
    dialogs.error = [&shown](const std::string& x) { shown.lines.push_back("error|" + x); };
    return dialogs;
}

TCleanrunOptions Options(const std::string& log, bool silent = false) {
    TCleanrunOptions options;
    options.LogPath = log;
    options.Silent = silent;
    return options;
}

TEST(CleanrunCourseTest, YesRemovesAndSaysDone) {
    UninstallScratch m;
    m.Make(m.Install("a.txt"), "ours");
    m.WriteLog({m.Install("a.txt")});
    Shown shown;
    EXPECT_EQ(RunCleanrun(Options(m.LogPath()), CleanrunTexts("en"), Answering(shown, true)), ceAllRemoved);
    EXPECT_EQ(shown.lines, (std::vector<std::string>{"ask|Uninstall|Remove it?", "inform|Uninstall|Removed."}));
    EXPECT_FALSE(FileIsThere(m.Install("a.txt")));
}

TEST(CleanrunCourseTest, NoChangesNothing) {
    UninstallScratch m;
    m.Make(m.Install("a.txt"), "ours");
    m.WriteLog({m.Install("a.txt")});
    Shown shown;
    EXPECT_EQ(RunCleanrun(Options(m.LogPath()), CleanrunTexts("en"), Answering(shown, false)), ceDeclined);
    EXPECT_EQ(shown.lines, std::vector<std::string>{"ask|Uninstall|Remove it?"});
    EXPECT_TRUE(FileIsThere(m.Install("a.txt")));
    EXPECT_TRUE(FileIsThere(m.LogPath()));
}

TEST(CleanrunCourseTest, LeftFilesAreListedUnderTheHeading) {
    UninstallScratch m;
    m.WriteLog({"C:\\elsewhere\\x.txt"});
    Shown shown;
    EXPECT_EQ(RunCleanrun(Options(m.LogPath()), CleanrunTexts("en"), Answering(shown, true)), ceSomeLeft);
    EXPECT_EQ(shown.lines.back(), "inform|Uninstall|Left:\r\nC:\\elsewhere\\x.txt");
}

TEST(CleanrunCourseTest, UnusableLogsEndWithCodeThreeAndTheOwnText) {
    UninstallScratch m;
    m.Make(m.Install("UNINST\\bare.log"), "C:\\QZ4\\a.txt\r\n");
    m.Make(m.Install("LIB\\qz.log"), std::string(test::kHeader) + "\r\n");
    struct Case {
        std::string log;
        std::string language;
        std::string begins;
    };
    const Case cases[] = {
        {m.Install("UNINST\\missing.log"), "en", "The uninstall log cannot be read.\r\nThe uninstall log \""},
        {m.Install("UNINST\\bare.log"), "en", "The file \"" + m.Install("UNINST\\bare.log") + "\" is not an uninstall log"},
        {m.Install("LIB\\qz.log"), "en", "The file \"" + m.Install("LIB\\qz.log") + "\" is not an uninstall log"},
        {m.Install("UNINST\\missing.log"), "ru", Utf8ToWindows1251(u8"Не удается прочитать журнал удаления.")},
    };
    for (const Case& c : cases) {
        Shown shown;
        EXPECT_EQ(RunCleanrun(Options(c.log), CleanrunTexts(c.language), Answering(shown, true)), ceNoLog);
        ASSERT_EQ(shown.lines.size(), 1u) << c.log;
        EXPECT_EQ(shown.lines[0].rfind("error|" + c.begins, 0), 0u) << shown.lines[0];
        Shown silent;
        EXPECT_EQ(RunCleanrun(Options(c.log, true), CleanrunTexts(c.language), Answering(silent, true)), ceNoLog);
        EXPECT_TRUE(silent.lines.empty());
    }
}

TEST(CleanrunCourseTest, SilentRemovesWithoutAnyDialogAndRecordsWhatItDid) {
    UninstallScratch m;
    m.Make(m.Install("a.txt"), "ours");
    m.WriteLog({m.Install("a.txt"), "C:\\elsewhere\\x.txt"});
    TCleanrunOptions options = Options(m.LogPath(), true);
    options.ActivityLog = m.folder.Path("activity.log");
    Shown shown;
    EXPECT_EQ(RunCleanrun(options, CleanrunTexts("en"), Answering(shown, false)), ceSomeLeft);
    EXPECT_TRUE(shown.lines.empty());
    EXPECT_FALSE(FileIsThere(m.Install("a.txt")));
    const std::string record = UninstallScratch::Read(options.ActivityLog);
    EXPECT_EQ(record.rfind("\xEF\xBB\xBF", 0), 0u);
    for (const std::string& says : {"removed: " + m.Install("a.txt"), std::string("not removed: C:\\elsewhere\\x.txt"),
                                    std::string("exit code 1")})
        EXPECT_NE(record.find(says), std::string::npos) << says << " not in\n" << record;
}

TEST(CleanrunOptionsTest, LogPathAndSwitches) {
    struct Case {
        std::vector<std::string> arguments;
        std::string log;
        bool silent;
        std::string activity;
        bool error;
    };
    const Case cases[] = {
        {{"C:\\QZ4\\UNINST\\qz.log"}, "C:\\QZ4\\UNINST\\qz.log", false, "", false},
        {{"\"C:\\QZ4\\UNINST\\qz.log\""}, "C:\\QZ4\\UNINST\\qz.log", false, "", false},
        {{"C:\\a.log", "/S"}, "C:\\a.log", true, "", false},
        {{"-s", "C:\\a.log", "/log=\"C:\\u.txt\""}, "C:\\a.log", true, "C:\\u.txt", false},
        {{"/LOG=C:\\u.txt", "C:\\a.log"}, "C:\\a.log", false, "C:\\u.txt", false},
        {{}, "", false, "", true},
        {{"/S"}, "", true, "", true},
        {{"C:\\a.log", "/X"}, "C:\\a.log", false, "", true},
        {{"C:\\a.log", "C:\\b.log"}, "C:\\a.log", false, "", true},
        {{"C:\\a.log", "/LOG="}, "C:\\a.log", false, "", true},
    };
    for (const Case& c : cases) {
        const TCleanrunOptions options = ParseCleanrunArguments(c.arguments);
        EXPECT_EQ(options.LogPath, c.log);
        EXPECT_EQ(options.Silent, c.silent);
        EXPECT_EQ(options.ActivityLog, c.activity);
        EXPECT_EQ(!options.Error.empty(), c.error) << options.Error;
    }
}

TEST(CleanrunTextsTest, ListIsBoundedAndTheRestCounted) {
    std::vector<std::string> left;
    for (int i = 0; i < 25; ++i) left.push_back("C:\\QZ4\\f" + std::to_string(i));
    const std::string english = NotRemovedMessage(CleanrunTexts("en"), "Left:", left, 20);
    EXPECT_EQ(std::count(english.begin(), english.end(), '\n'), 21);
    EXPECT_NE(english.find("C:\\QZ4\\f19"), std::string::npos);
    EXPECT_EQ(english.find("C:\\QZ4\\f20"), std::string::npos);
    EXPECT_NE(english.find("\r\n... and 5 more files"), std::string::npos);
    const std::string russian = NotRemovedMessage(CleanrunTexts("ru"), "Left:", left, 20);
    EXPECT_NE(russian.find(Utf8ToWindows1251(u8"... и еще файлов: 5")), std::string::npos);
    EXPECT_EQ(NotRemovedMessage(CleanrunTexts("en"), "Left:", {"C:\\a"}, 20), "Left:\r\nC:\\a");
    // The uninstaller's own bound: its dialog scrolls, so a long list is shown whole.
    std::vector<std::string> many;
    for (int i = 0; i < 300; ++i) many.push_back("C:\\QZ4\\g" + std::to_string(i));
    const std::string whole = NotRemovedMessage(CleanrunTexts("en"), "Left:", many, kMaxListedFiles);
    EXPECT_EQ(std::count(whole.begin(), whole.end(), '\n'), 300);
    EXPECT_NE(whole.find("\r\nC:\\QZ4\\g299"), std::string::npos);
    EXPECT_EQ(whole.find("more files"), std::string::npos);
    EXPECT_FALSE(CleanrunTexts("ch").russian);
    EXPECT_TRUE(HasCyrillic(Utf8ToWindows1251(u8"Удаление QZ")));
    EXPECT_FALSE(HasCyrillic("Uninstall QZ"));
}

}  // namespace
}  // namespace qz
