// Scenarios where files or the archive fail: a file in use answered Retry
// then Ignore, and runs ended by a damaged archive, which must leave the
// machine as it was (replaced files restored, placed files and created
// directories gone, nothing outside the destination, the uninstall directory left).
#include <gtest/gtest.h>

#include <filesystem>

#include "LockedDirectory.h"
#include "ScenarioMachine.h"
#include "ScenarioText.h"
#include "ScriptedAnswers.h"
#include "platform/services/FileSystem.h"

namespace qz {
namespace {

using test::ScenarioMachine;
using test::Transcribed;

TEST(FileInUse, RetryAskesAgainAndIgnoreKeepsTheOldFile) {
    ScenarioMachine m("en");
    m.Write(m.Install("LIB\\qzomp.txt"), "old notes, in use");
    test::LockedDirectory lock(m.HostPath(m.Install("LIB")));
    if (!lock.Locked()) GTEST_SKIP() << "a directory cannot be locked on this machine";
    const test::ScriptedAnswers answers("Retry\nIgnore\n");
    m.RunInstallation();

    const std::string retry =
        "Could not update the \"C:\\Program Files\\QZ4\\LIB\\qzomp.txt\" file. It seems likely that the file is used by "
        "one of the executing applications. Close all applications, except the install program, and press the "
        "\"Repeat\" button. If file updating fails again, press the \"Next\" button.";
    const std::vector<ScenarioMachine::Dialog> dialogs = m.Dialogs();
    ASSERT_EQ(dialogs.size(), 3u);
    EXPECT_EQ(dialogs[0].text, retry);
    EXPECT_EQ(dialogs[1].text, retry);
    EXPECT_EQ(dialogs[2].text,
              Transcribed("The QZ for OpenMP system is installed.\r\nShortcuts of the QZ for OpenMP system are placed "
                          "in the \"QZ for OpenMP\" program group of the Start Menu.\r\nCould not update the "
                          "following files: \r\n\"C:\\Program Files\\QZ4\\LIB\\qzomp.txt\", \"C:\\Program "
                          "Files\\QZ4\\LIB\\SUB\\DEEP\\deep.txt\".\r\nThese problems may lead to an unproper work of "
                          "QZ for OpenMP.\r\nWe recommend to you to reload your computer and repeat the installation "
                          "of the QZ for OpenMP system."));
    EXPECT_EQ(m.Read(m.Install("LIB\\qzomp.txt")), "old notes, in use");
    EXPECT_EQ(m.FinishingProgramStart(), "");  // never after problems
    EXPECT_EQ(m.Read(m.Install("zz_last.txt")), "the last member\n");
}

struct DamagedArchiveCase {
    const char* archive;
};

class DamagedArchive : public testing::TestWithParam<DamagedArchiveCase> {};

TEST_P(DamagedArchive, EndsWithTheDataCopyErrorAndLeavesTheMachineAsItWas) {
    ScenarioMachine m("en", GetParam().archive);
    m.Write(m.System("qzfresh.dll"), "system file of the base");
    const std::vector<std::string> before = m.FilesBelow("C:\\");
    const std::string baseReadme = m.Read(m.Install("readme_en.txt"));

    m.RunInstallation();

    const std::vector<ScenarioMachine::Dialog> dialogs = m.Dialogs();
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].text,
              "Data-copy error. It seems likely that the install application is not in the administrator mode or the "
              "qzsetup.dat file is corrupted. Installation will be terminated.");
    EXPECT_EQ(m.FilesBelow("C:\\"), before);  // nothing added anywhere, nothing taken away
    EXPECT_EQ(m.Read(m.Install("readme_en.txt")), baseReadme);
    EXPECT_EQ(m.Read(m.System("qzfresh.dll")), "system file of the base");
    EXPECT_FALSE(DirectoryIsThere(m.Install("NEWDIR")));
    EXPECT_FALSE(DirectoryIsThere(m.Install("TEMP")));
    EXPECT_FALSE(DirectoryIsThere(m.Install("UNINST")));  // made for the run's journal only
    EXPECT_EQ(m.FinishingProgramStart(), "");
}

INSTANTIATE_TEST_SUITE_P(
    RejectedMembers, DamagedArchive,
    testing::Values(DamagedArchiveCase{"badpassword.dat"}, DamagedArchiveCase{"badcrc.dat"},
                    DamagedArchiveCase{"badcrc-plain.dat"}, DamagedArchiveCase{"dotdot.dat"},
                    DamagedArchiveCase{"drive.dat"}, DamagedArchiveCase{"rooted.dat"},
                    DamagedArchiveCase{"control.dat"}),
    [](const auto& info) {
        std::string name = info.param.archive;
        name = name.substr(0, name.find('.'));
        for (char& c : name)
            if (c == '-') c = '_';
        return name;
    });

TEST(MissingArchive, EndsWithTheDataCopyError) {
    ScenarioMachine m("ru");
    std::filesystem::remove(m.HostPath(m.SetupDir() + "\\qzsetup.dat"));
    m.RunInstallation();
    ASSERT_EQ(m.Dialogs().size(), 1u);
    EXPECT_EQ(m.Dialogs()[0].text,
              Transcribed("Ошибка при копировании данных. В Windows Vista и Windows 8 данная ошибка, вероятнее всего, "
                          "связана с тем, что программа установки была запущена не от имени администратора. Возможно "
                          "также, что испорчен файл qzsetup.dat.\r\nПродолжение установки невозможно."));
}

}  // namespace
}  // namespace qz
