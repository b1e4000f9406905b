// The run with no window at all (the very silent mode): nothing is asked, a
// file in use gets bounded retries and is then left and reported, and every
// step is noted in the journal: checks of the archive, each file placed or
// not updated, shortcuts, the uninstall log, the outcome; an abort notes the
// member and its reason, in the setup log with unsafe names escaped.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <sstream>

#include "LockedDirectory.h"
#include "ScenarioMachine.h"
#include "install/SetupLogFile.h"
#include "install/SilentClient.h"

namespace qz {
namespace {

using test::ScenarioMachine;

class RecordingJournal : public TSetupJournal {
public:
    void Note(const std::string& text) override { notes.push_back(text); }
    bool Has(const std::string& text) const { return std::find(notes.begin(), notes.end(), text) != notes.end(); }
    int CountOf(const std::string& text) const { return static_cast<int>(std::count(notes.begin(), notes.end(), text)); }
    bool AnyBeginsWith(const std::string& start) const {
        return std::any_of(notes.begin(), notes.end(), [&](const std::string& n) { return n.rfind(start, 0) == 0; });
    }
    std::vector<std::string> notes;
};

TSilentClient QuickClient() { return TSilentClient(TUnattendedRetry(TUnattendedRetry::kTries, std::chrono::milliseconds(0))); }

TEST(SilentRun, CleanRunNotesEveryStepAndShowsNothing) {
    ScenarioMachine m("en");
    TSilentClient client = QuickClient();
    RecordingJournal journal;
    const TRunOutcome outcome = m.RunInstallation(client, journal);
    EXPECT_EQ(ExitCodeOf(outcome), ecInstalled);
    EXPECT_TRUE(m.Dialogs().empty());
    for (const char* file : {"readme_en.txt", "LIB\\qzomp.txt", "LIB\\SUB\\DEEP\\deep.txt", "NEWDIR\\A\\B\\nested.txt",
                             "zz_last.txt"})
        EXPECT_TRUE(journal.Has("Placed: " + m.Install(file)) || journal.Has("Replaced: " + m.Install(file))) << file;
    EXPECT_TRUE(journal.Has("Placed: " + m.System("qz4.dll")) || journal.Has("Replaced: " + m.System("qz4.dll")));
    EXPECT_TRUE(journal.AnyBeginsWith("Shortcut created: " + m.Install("UNINST\\QZforOpenMPUninstall.lnk")));
    EXPECT_TRUE(journal.Has("Uninstall log written: " + m.Install("UNINST\\qzforomp1_0.log")));
    EXPECT_TRUE(journal.AnyBeginsWith("Final message: The QZ for OpenMP system is installed successfully."));
    EXPECT_TRUE(journal.AnyBeginsWith("Finishing program started: "));
}

TEST(SilentRun, FileInUseIsRetriedFiveTimesThenReportedWithExitFive) {
    ScenarioMachine m("en");
    m.Write(m.Install("LIB\\qzomp.txt"), "old notes, in use");
    test::LockedDirectory lock(m.HostPath(m.Install("LIB")));
    if (!lock.Locked()) GTEST_SKIP() << "a directory cannot be locked on this machine";
    TSilentClient client = QuickClient();
    RecordingJournal journal;
    const TRunOutcome outcome = m.RunInstallation(client, journal);
    EXPECT_EQ(ExitCodeOf(outcome), ecInstalledWithProblems);
    EXPECT_TRUE(outcome.problems);
    EXPECT_TRUE(m.Dialogs().empty());
    EXPECT_EQ(journal.CountOf("Answer: try again"), TUnattendedRetry::kTries);
    EXPECT_EQ(journal.CountOf("Answer: go on without replacing the file"), 1);
    EXPECT_TRUE(journal.Has("Not updated (the file could not be replaced): " + m.Install("LIB\\qzomp.txt")));
    EXPECT_TRUE(journal.AnyBeginsWith("Final message: The QZ for OpenMP system is installed. /"));
    EXPECT_TRUE(journal.Has("Finishing program not started"));
    EXPECT_EQ(m.Read(m.Install("LIB\\qzomp.txt")), "old notes, in use");
}

std::string HostFileText(const std::string& hostPath) {
    std::ifstream in(hostPath, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(SilentRun, AbortNotesTheMemberAndReasonEscapedInTheLog) {
    ScenarioMachine m("en", "control.dat");
    TSilentClient client = QuickClient();
    const std::string logPath = "C:\\setup.log";
    {
        TSetupLogFile log(logPath);
        const TRunOutcome outcome = m.RunInstallation(client, log);
        EXPECT_EQ(ExitCodeOf(outcome), ecRolledBack);
    }
    EXPECT_TRUE(m.Dialogs().empty());
    const std::string text = HostFileText(ScenarioMachine::HostPath(logPath));
    EXPECT_NE(text.find("Run aborted: Archive member 1 of C:\\setup\\qzsetup.dat is not installed: its name leaves the "
                        "destination directory. Its stored name is \"Q<07>\\evil.txt\"."),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("Data-copy error: Data-copy error."), std::string::npos) << text;
    EXPECT_NE(text.find("Every change of the run was rolled back"), std::string::npos) << text;
    EXPECT_EQ(text.find('\a'), std::string::npos);
}

}  // namespace
}  // namespace qz
