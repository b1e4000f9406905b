// The installation run without any window: a whole run over a scratch machine
// with a client that records every report, question and message. The files
// placed, the uninstall log, the sequence the user would see, and the runs
// that a damaged archive ends, each with its reason.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "LockedDirectory.h"
#include "RecordingClient.h"
#include "ScenarioMachine.h"
#include "platform/services/FileSystem.h"

namespace qz {
namespace {

using test::RecordingClient;
using test::ScenarioMachine;
using Lines = std::vector<std::string>;

const char kTitle[] = "QZ for OpenMP Install";  // the product's install title
const char kSuccess[] =
    "The QZ for OpenMP system is installed successfully.\r\nShortcuts of the QZ for OpenMP system are placed in the "
    "\"QZ for OpenMP\" program group of the Start Menu.\r\nTo complete the installation, the QZ4Setup program will "
    "be launched, which can be closed immediately after its successful launch.";
const char kDataCopyError[] =
    "Data-copy error. It seems likely that the install application is not in the administrator mode or the "
    "qzsetup.dat file is corrupted. Installation will be terminated.";

std::vector<int> Positions(const RecordingClient& client) {
    std::vector<int> positions;
    for (const std::string& text : client.Of("position")) positions.push_back(std::stoi(text));
    return positions;
}

TEST(RecordedRun, InstallsTheProductAndReportsEveryStepInOrder) {
    ScenarioMachine m("en");
    RecordingClient client;

    const TRunOutcome outcome = m.RunInstallation(client);

    EXPECT_TRUE(outcome.finished);
    EXPECT_EQ(outcome.abortReason, "");
    // Files in the destination and the system directory, the staging area gone.
    EXPECT_EQ(m.Read(m.Install("readme_en.txt")), "QZ for OpenMP add-on readme\n");
    EXPECT_EQ(m.Read(m.Install("LIB\\SUB\\DEEP\\deep.txt")), "deep file\n");
    EXPECT_EQ(m.Read(m.Install("NEWDIR\\A\\B\\nested.txt")), "nested file\n");
    EXPECT_EQ(m.Read(m.System("qzfresh.dll")), "system file, not there before\n");
    EXPECT_FALSE(DirectoryIsThere(m.Install("TEMP")));
    EXPECT_EQ(m.Read(m.Install("UNINST\\qzforomp1_0.log")),
              "Uninstall QZ for OpenMP|Do you want to uninstall QZ for OpenMP?|QZ for OpenMP is completely "
              "uninstalled.|QZ for OpenMP is uninstalled but the following files are not deleted:|\r\n" +
                  m.Install("readme_en.txt") + "\r\n" + m.Install("LIB\\qzomp.txt") + "\r\n" +
                  m.Install("LIB\\SUB\\DEEP\\deep.txt") + "\r\n" + m.Install("NEWDIR\\A\\B\\nested.txt") + "\r\n" +
                  m.Install("zz_last.txt") + "\r\n" + m.Install("UNINST\\QZforOpenMPUninstall.lnk") + "\r\n" +
                  m.ProgramsDir() + "\\QZ for OpenMP\\QZ for OpenMP Uninstall.lnk\r\n");
    EXPECT_EQ(m.FinishingProgramStart(), m.HostPath(m.InstallDir()) + "|-len");

    // The sequence without the bar's moves: the component configured,
    // messages let through, the bar's range, the stage at each of the nine
    // members, the shortcuts (messages let through after each of the two),
    // the progress closed, the final message, the end.
    const std::string copying = std::string("stage: ") + kTitle + ": copying files...";
    Lines expected{"configure: ", "pending: ", "max: 110"};
    expected.insert(expected.end(), 9, copying);
    expected.insert(expected.end(), {std::string("stage: ") + kTitle + ": creating shortcuts...", "pending: ",
                                     "pending: ", std::string("stage: ") + kTitle, "close: ",
                                     std::string("final: ") + kSuccess, "ended: finished"});
    EXPECT_EQ(client.Without("position"), expected) << testing::PrintToString(client.Lines());
    // The bar: from 0 up to the volume's end, then 5 steps per shortcut, each
    // followed by pending messages let through.
    const std::vector<int> positions = Positions(client);
    EXPECT_EQ(positions.front(), 0);
    EXPECT_TRUE(std::is_sorted(positions.begin(), positions.end()));
    ASSERT_GE(positions.size(), 4u);
    EXPECT_EQ(Lines(client.Lines().end() - 8, client.Lines().end() - 4),
              (Lines{"position: 105", "pending: ", "position: 110", "pending: "}));
    EXPECT_EQ(positions[positions.size() - 3], 100);  // the volume read to its end
    EXPECT_TRUE(m.Dialogs().empty());  // nothing was shown
}

TEST(RecordedRun, AFileInUseIsAskedAboutUntilTheClientGoesOn) {
    ScenarioMachine m("en");
    m.Write(m.Install("LIB\\qzomp.txt"), "old notes, in use");
    test::LockedDirectory lock(m.HostPath(m.Install("LIB")));
    if (!lock.Locked()) GTEST_SKIP() << "a directory cannot be locked on this machine";
    RecordingClient client({true, false});

    EXPECT_TRUE(m.RunInstallation(client).finished);

    const std::string question =
        "Could not update the \"C:\\Program Files\\QZ4\\LIB\\qzomp.txt\" file. It seems likely that the file is used "
        "by one of the executing applications. Close all applications, except the install program, and press the "
        "\"Repeat\" button. If file updating fails again, press the \"Next\" button.";
    EXPECT_EQ(client.Of("question"), (Lines{question, question}));
    ASSERT_EQ(client.Of("final").size(), 1u);
    EXPECT_NE(client.Of("final")[0].find("Could not update the following files: \r\n\"C:\\Program "
                                         "Files\\QZ4\\LIB\\qzomp.txt\""),
              std::string::npos);
    EXPECT_EQ(m.Read(m.Install("LIB\\qzomp.txt")), "old notes, in use");
}

struct AbortCase {
    const char* archive;  // a scenario archive; empty: none at all
    const char* reason;   // what the recorded reason holds
};

class RecordedAbort : public testing::TestWithParam<AbortCase> {};

TEST_P(RecordedAbort, UndoesTheRunAndRecordsItsReason) {
    const AbortCase& c = GetParam();
    ScenarioMachine m("en", *c.archive ? c.archive : "product.dat");
    if (!*c.archive) std::filesystem::remove(m.HostPath(m.SetupDir() + "\\qzsetup.dat"));
    const std::vector<std::string> before = m.FilesBelow("C:\\");
    RecordingClient client;

    const TRunOutcome outcome = m.RunInstallation(client);

    EXPECT_FALSE(outcome.finished);
    EXPECT_NE(outcome.abortReason.find(c.reason), std::string::npos) << outcome.abortReason;
    EXPECT_EQ(client.Of("error"), Lines{kDataCopyError});
    EXPECT_EQ(client.Of("ended"), Lines{"aborted: " + outcome.abortReason});
    EXPECT_TRUE(client.Of("final").empty());
    EXPECT_TRUE(client.Of("close").empty());
    const Lines& lines = client.Lines();
    EXPECT_EQ(lines[lines.size() - 2], std::string("error: ") + kDataCopyError);  // then the undo, then the end
    EXPECT_EQ(m.FilesBelow("C:\\"), before);  // nothing added anywhere, nothing taken away
    EXPECT_FALSE(DirectoryIsThere(m.Install("TEMP")));
    EXPECT_TRUE(m.Dialogs().empty());
}

INSTANTIATE_TEST_SUITE_P(
    DamagedArchives, RecordedAbort,
    testing::Values(AbortCase{"badcrc-plain.dat", "is not installed: its data failed the check."},
                    AbortCase{"baddeflate.dat", "its data failed the check. Decoding reported data error ("},
                    AbortCase{"badcrc.dat", "Archive member 0 of C:\\setup\\qzsetup.dat is not installed: "},
                    AbortCase{"badpassword.dat", "is not installed: its password check failed."},
                    AbortCase{"dotdot.dat", "is not installed: its name leaves the destination directory."},
                    AbortCase{"", "qzsetup.dat"}),
    [](const auto& info) {
        const std::string archive = info.param.archive;
        std::string name = archive.empty() ? std::string("missing") : archive.substr(0, archive.find('.'));
        std::replace(name.begin(), name.end(), '-', '_');
        return name;
    });

}  // namespace
}  // namespace qz
