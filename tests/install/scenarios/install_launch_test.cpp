// Install on the native backend: each refusal with its message (the user stays
// in the main window, nothing is installed), the old-components question
// answered No and Yes, and the progress window placed under the main window
// running the installation.
#include <gtest/gtest.h>

#include <chrono>

#include "LockedDirectory.h"
#include "ScenarioMachine.h"
#include "ScenarioText.h"
#include "ScriptedAnswers.h"
#include "gui/EnvironmentWindow.h"
#include "gui/InstallCommand.h"
#include "gui/ProgressWindow.h"
#include "install/DestinationChecks.h"
#include "platform/services/FileSystem.h"

namespace qz {
namespace {

using test::ScenarioMachine;
using test::Transcribed;

constexpr int32_t DosDate(int year, int month, int day) {
    return static_cast<int32_t>((static_cast<uint32_t>(year - 1980) << 25) | (static_cast<uint32_t>(month) << 21) |
                                (static_cast<uint32_t>(day) << 16) | (12u << 11));
}

const TRect kMainFrame{100, 50, 520, 400};

// The progress window of these cases: where the program would end after the
// run, the outcome is kept instead, so that the cases share one process.
class ProgressWindow : public TInstF3 {
public:
    using TInstF3::TInstF3;
    // An aborted run leaves the window up until the program ends: hidden here.
    void EndProgram() override {
        ended = Outcome();
        Hide();
    }
    TRunOutcome ended;
};

// Presses Install with destination in the field; true when the run started.
struct Launch {
    explicit Launch(ScenarioMachine& machine) : m(machine), progress(m.d) { environments.FillEnvironmentWindow(m.d); }
    // The exit code the press gives the program.
    TSetupExitCode Press(const std::string& destination) {
        return InstallFrom(m.d, destination, kMainFrame, environments, progress);
    }
    bool RunStarted() const { return FileIsThere(m.Install("zz_last.txt")); }

    ScenarioMachine& m;
    TInstF4 environments;
    ProgressWindow progress;
};

TEST(InstallRefusal, BaseProductMissingCreatesNothing) {
    ScenarioMachine m("ru");
    Launch launch(m);
    EXPECT_EQ(launch.Press("C:\\Program Files\\Other\\"), ecDestinationRefused);
    ASSERT_EQ(m.Dialogs().size(), 1u);
    EXPECT_EQ(m.Dialogs()[0].text,
              Transcribed("Для успешной установки задачника QZ for OpenMP необходимо, чтобы в указанном каталоге уже "
                          "был установлен базовый вариант задачника Korvath версии не ниже 4.23.\r\nВ каталоге "
                          "\"C:\\Program Files\\Other\" базовый вариант задачника требуемой версии не найден."));
    EXPECT_EQ(m.d.InstallDir, "C:\\Program Files\\Other");
    EXPECT_FALSE(DirectoryIsThere("C:\\Program Files\\Other"));
}

TEST(InstallRefusal, DestinationThatCannotBeCreated) {
    ScenarioMachine m("en");
    m.d.RequiredFileCount = 0;
    Launch launch(m);
    EXPECT_EQ(launch.Press(m.Install("results.dat\\sub")), ecDestinationRefused);  // below a file
    ASSERT_EQ(m.Dialogs().size(), 1u);
    EXPECT_EQ(m.Dialogs()[0].text,
              "Could not create the \"C:\\Program Files\\QZ4\\results.dat\\sub\" directory. Choose other directory.");
    EXPECT_FALSE(launch.RunStarted());
}

TEST(InstallRefusal, ReadOnlyDestination) {
    ScenarioMachine m("en");
    test::LockedDirectory lock(m.HostPath(m.InstallDir()));
    if (!lock.Locked()) GTEST_SKIP() << "a directory cannot be locked on this machine";
    Launch launch(m);
    EXPECT_EQ(launch.Press(m.InstallDir()), ecDestinationRefused);
    ASSERT_EQ(m.Dialogs().size(), 1u);
    EXPECT_EQ(m.Dialogs()[0].text, "The \"C:\\Program Files\\QZ4\" directory is read-only. Choose other directory.");
    EXPECT_FALSE(launch.RunStarted());
}

TEST(InstallRefusal, LeftOverProbeFileIsOverwrittenAndRemoved) {
    ScenarioMachine m("en");
    m.Write(m.Install("$$tfile$.tmp"), "left over");
    EXPECT_TRUE(CheckDestinationWritable(m.InstallDir()));
    EXPECT_FALSE(FileIsThere(m.Install("$$tfile$.tmp")));
}

const char kOldComponents[] =
    "The old versions of some Korvath components were found on your computer. It will be modified, but using "
    "Orvane version 2.4 or lower will lead to unproper work of Korvath in the Orvane environment (in the other "
    "environments Korvath will work correctly). To avoid this problem you should use Orvane version 2.5 or higher. "
    "Do you want to continue installation of Korvath with replacement of the old components by the new ones?";

TEST(OldComponents, NoKeepsTheUserInTheMainWindow) {
    ScenarioMachine m("en");
    m.Write(m.System("qz4.dll"), "old", DosDate(2005, 12, 31));
    const test::ScriptedAnswers answers("No\n");
    Launch launch(m);
    EXPECT_EQ(launch.Press(m.InstallDir() + "\\"), ecCancelled);
    ASSERT_EQ(m.Dialogs().size(), 1u);
    EXPECT_EQ(m.Dialogs()[0].text, kOldComponents);
    EXPECT_FALSE(launch.RunStarted());
    EXPECT_EQ(m.Read(m.System("qz4.dll")), "old");
}

TEST(OldComponents, YesStartsTheRunBelowTheMainWindow) {
    ScenarioMachine m("en");
    m.Write(m.System("qz4.dll"), "old", DosDate(2005, 12, 31));
    const test::ScriptedAnswers answers("Yes\n");
    Launch launch(m);
    EXPECT_EQ(launch.Press(m.InstallDir() + "\\"), ecInstalled);
    ASSERT_EQ(m.Dialogs().size(), 2u);
    EXPECT_EQ(m.Dialogs()[0].text, kOldComponents);
    EXPECT_EQ(m.Dialogs()[1].text.rfind("The QZ for OpenMP system is installed successfully.", 0), 0u);
    EXPECT_TRUE(launch.RunStarted());
    EXPECT_EQ(m.Read(m.System("qz4.dll")), "core library of the add-on\n");
    EXPECT_EQ(m.d.InstallDir, m.InstallDir());
    EXPECT_EQ(launch.progress.Left(), 100);
    EXPECT_EQ(launch.progress.Top(), 450);
    EXPECT_EQ(launch.progress.Width(), 520);
    EXPECT_EQ(launch.progress.ProgressBar1.Left(), 5);
    EXPECT_EQ(launch.progress.ProgressBar1.Width(), 510);
}

TEST(OldComponents, ALibraryFrom2006AsksNothing) {
    ScenarioMachine m("en");
    m.Write(m.System("qz4.dll"), "2006", DosDate(2006, 1, 1));
    Launch launch(m);
    EXPECT_EQ(launch.Press(m.InstallDir()), ecInstalled);
    ASSERT_EQ(m.Dialogs().size(), 1u);  // the final message only
    EXPECT_TRUE(launch.RunStarted());
}

// The exit code of a press that reaches the run follows the run's outcome.
TEST(InstallExitCode, AFileInUseGivesFiveAndADamagedArchiveFour) {
    {
        ScenarioMachine m("en");
        m.Write(m.Install("LIB\\qzomp.txt"), "in use");
        test::LockedDirectory lock(m.HostPath(m.Install("LIB")));
        if (!lock.Locked()) GTEST_SKIP() << "a directory cannot be locked on this machine";
        const test::ScriptedAnswers answers("Ignore\nOK\n");
        Launch launch(m);
        EXPECT_EQ(launch.Press(m.InstallDir()), ecInstalledWithProblems);
    }
    ScenarioMachine m("en", "badcrc.dat");
    Launch launch(m);
    EXPECT_EQ(launch.Press(m.InstallDir()), ecRolledBack);
}

// Unattended answers in the progress window: the file in use is retried the
// bounded number of times without a dialog, then left.
TEST(InstallExitCode, UnattendedProgressWindowAsksNothingAboutAFileInUse) {
    ScenarioMachine m("en");
    m.Write(m.Install("LIB\\qzomp.txt"), "in use");
    test::LockedDirectory lock(m.HostPath(m.Install("LIB")));
    if (!lock.Locked()) GTEST_SKIP() << "a directory cannot be locked on this machine";
    Launch launch(m);
    launch.progress.AnswerUnattended(TUnattendedRetry(2, std::chrono::milliseconds(0)));
    EXPECT_EQ(launch.Press(m.InstallDir()), ecInstalledWithProblems);
    ASSERT_EQ(m.Dialogs().size(), 1u);  // the final message only
    EXPECT_EQ(m.Dialogs()[0].text.rfind("The QZ for OpenMP system is installed.", 0), 0u);
    EXPECT_EQ(m.Read(m.Install("LIB\\qzomp.txt")), "in use");
}

}  // namespace
}  // namespace qz
