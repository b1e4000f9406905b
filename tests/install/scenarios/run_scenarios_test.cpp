// Scenarios of the installation run on the native backend: a whole run in the
// progress window over a scratch machine, with the dialogs, the files on disk,
// the uninstall log, the shortcuts, the registry and the finishing program
// checked afterwards.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "ScenarioMachine.h"
#include "ScenarioText.h"
#include "platform/services/FileSystem.h"
#include "platform/services/native/PathMapping.h"

namespace qz {
namespace {

using test::Ansi;
using test::ScenarioMachine;
using test::Transcribed;
using Lines = std::vector<std::string>;

constexpr int32_t DosDate(int year, int month, int day, int hour = 12) {
    return static_cast<int32_t>((static_cast<uint32_t>(year - 1980) << 25) | (static_cast<uint32_t>(month) << 21) |
                                (static_cast<uint32_t>(day) << 16) | (static_cast<uint32_t>(hour) << 11));
}

std::string LogOf(const ScenarioMachine& m) { return m.Read(m.Install("UNINST\\qzforomp1_0.log")); }

std::string JoinCrLf(const Lines& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
}

// What the product archive places in the destination tree, in archive order.
Lines PlacedByProduct(const ScenarioMachine& m) {
    return {m.Install("readme_en.txt"), m.Install("LIB\\qzomp.txt"), m.Install("LIB\\SUB\\DEEP\\deep.txt"),
            m.Install("NEWDIR\\A\\B\\nested.txt"), m.Install("zz_last.txt")};
}
std::string UninstallShortcut(const ScenarioMachine& m) { return m.Install("UNINST\\QZforOpenMPUninstall.lnk"); }
std::string GroupShortcut(const ScenarioMachine& m) {
    return m.ProgramsDir() + "\\QZ for OpenMP\\QZ for OpenMP Uninstall.lnk";
}

struct CleanInstallCase {
    const char* language;
    const char* finalMessage;  // UTF-8
    const char* header;        // UTF-8
};

class CleanInstall : public testing::TestWithParam<CleanInstallCase> {};

TEST_P(CleanInstall, PlacesEverythingReportsOnceAndStartsTheFinishingProgram) {
    const CleanInstallCase& c = GetParam();
    ScenarioMachine m(c.language);
    m.Write(m.System("qz4.dll"), "newer core library", DosDate(2020, 1, 1));
    m.Write(m.System("qzsame.dll"), "same date", DosDate(2015, 6, 1));
    m.Write(m.System("qznewer.dll"), "older", DosDate(2010, 1, 1));

    const ScenarioMachine::Progress progress = m.RunInstallation();

    const std::vector<ScenarioMachine::Dialog> dialogs = m.Dialogs();
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].text, Transcribed(c.finalMessage));
    EXPECT_EQ(m.FinishingProgramStart(), m.HostPath(m.InstallDir()) + "|-l" + c.language);
    EXPECT_EQ(progress.max, 110);
    EXPECT_EQ(progress.position, 110);

    EXPECT_EQ(m.Read(m.Install("readme_en.txt")), "QZ for OpenMP add-on readme\n");
    EXPECT_EQ(m.Read(m.Install("NEWDIR\\A\\B\\nested.txt")), "nested file\n");
    EXPECT_FALSE(DirectoryIsThere(m.Install("TEMP")));
    Lines log = PlacedByProduct(m);
    log.insert(log.begin(), Ansi(c.header));
    log.push_back(UninstallShortcut(m));
    log.push_back(GroupShortcut(m));
    EXPECT_EQ(LogOf(m), JoinCrLf(log));
    EXPECT_TRUE(FileIsThere(UninstallShortcut(m)));
    EXPECT_TRUE(FileIsThere(GroupShortcut(m)));

    // System files: the core library always, others only when newer.
    EXPECT_EQ(m.Read(m.System("qz4.dll")), "core library of the add-on\n");
    EXPECT_EQ(m.Read(m.System("qzsame.dll")), "same date");
    EXPECT_EQ(m.Read(m.System("qznewer.dll")), "system file, newer\n");
    EXPECT_EQ(m.Read(m.System("qzfresh.dll")), "system file, not there before\n");
}

INSTANTIATE_TEST_SUITE_P(
    BothLanguages, CleanInstall,
    testing::Values(
        CleanInstallCase{
            "en",
            "The QZ for OpenMP system is installed successfully.\r\nShortcuts of the QZ for OpenMP system are placed "
            "in the \"QZ for OpenMP\" program group of the Start Menu.\r\nTo complete the installation, the QZ4Setup "
            "program will be launched, which can be closed immediately after its successful launch.",
            "Uninstall QZ for OpenMP|Do you want to uninstall QZ for OpenMP?|QZ for OpenMP is completely "
            "uninstalled.|QZ for OpenMP is uninstalled but the following files are not deleted:|"},
        CleanInstallCase{
            "ru",
            "Установка задачника QZ for OpenMP успешно завершена.\r\nЯрлыки задачника QZ for OpenMP помещены в "
            "группу \"QZ for OpenMP\" раздела \"Программы\" меню \"Пуск\".\r\nДля завершения установки будет "
            "запущена программа QZ4Setup, которую можно закрыть сразу после ее успешного запуска.",
            "Удаление QZ for OpenMP|Удалить задачник QZ for OpenMP и связанные с ним компоненты?|Задачник QZ for "
            "OpenMP полностью удален.|Задачник QZ for OpenMP удален, за исключением следующих файлов:|"}),
    [](const auto& info) { return std::string(info.param.language); });

TEST(SecondInstall, MergesTheLogWithTheNewHeader) {
    ScenarioMachine m("en");
    m.RunInstallation();
    std::string log = LogOf(m);
    log += "C:\\Program Files\\QZ4\\from-an-add-on.txt\r\n";
    m.Write(m.Install("UNINST\\qzforomp1_0.log"), log);

    m.BuildDefinition("ru");
    m.RunInstallation();

    Lines expected = PlacedByProduct(m);
    expected.insert(expected.begin(), Ansi("Удаление QZ for OpenMP|Удалить задачник QZ for OpenMP и связанные с ним "
                                           "компоненты?|Задачник QZ for OpenMP полностью удален.|Задачник QZ for "
                                           "OpenMP удален, за исключением следующих файлов:|"));
    expected.push_back(UninstallShortcut(m));
    expected.push_back(GroupShortcut(m));
    expected.push_back("C:\\Program Files\\QZ4\\from-an-add-on.txt");
    EXPECT_EQ(LogOf(m), JoinCrLf(expected));
}

TEST(Switches, StartMenuAndDesktopOffSkipTheirShortcuts) {
    ScenarioMachine m("en");
    m.d.LinkCount = 3;
    m.d.LinkList[2] = TLink{m.d.LinkList[0].Target, "", m.d.SystemDir, m.DesktopDir(), "QZ on the desktop"};
    m.d.StartMenu = false;
    m.d.Desktop = false;
    const ScenarioMachine::Progress progress = m.RunInstallation();

    EXPECT_EQ(progress.max, 115);
    EXPECT_EQ(progress.position, 105);  // only the uninstall folder's shortcut counts
    EXPECT_FALSE(DirectoryIsThere(m.ProgramsDir() + "\\QZ for OpenMP"));
    EXPECT_FALSE(FileIsThere(m.DesktopDir() + "\\QZ on the desktop.lnk"));
    Lines log = PlacedByProduct(m);
    log.push_back(UninstallShortcut(m));
    EXPECT_NE(LogOf(m).find(JoinCrLf(log)), std::string::npos);
    ASSERT_EQ(m.Dialogs().size(), 1u);
    EXPECT_EQ(m.Dialogs()[0].text,
              "The QZ for OpenMP system is installed successfully.\\r\\nTo complete the installation, the QZ4Setup "
              "program will be launched, which can be closed immediately after its successful launch.");
}

TEST(Switches, DesktopOnMakesTheDesktopShortcut) {
    ScenarioMachine m("en");
    m.d.LinkCount = 3;
    m.d.LinkList[2] = TLink{m.d.LinkList[0].Target, "", m.d.SystemDir, m.DesktopDir(), "QZ on the desktop"};
    const ScenarioMachine::Progress progress = m.RunInstallation();
    EXPECT_EQ(progress.position, 115);
    EXPECT_TRUE(FileIsThere(m.DesktopDir() + "\\QZ on the desktop.lnk"));
}

TEST(MissingUninstaller, RemovesItsShortcutsAndStillSucceeds) {
    ScenarioMachine m("en");
    DeleteFileAt(m.System("cleanrun.exe"));
    m.Write(UninstallShortcut(m), "from an earlier installation");
    m.Write(GroupShortcut(m), "from an earlier installation");
    m.RunInstallation();
    EXPECT_FALSE(FileIsThere(UninstallShortcut(m)));
    EXPECT_FALSE(FileIsThere(GroupShortcut(m)));
    Lines log = PlacedByProduct(m);
    EXPECT_EQ(LogOf(m).substr(LogOf(m).find("\r\n") + 2), JoinCrLf(log));
    ASSERT_EQ(m.Dialogs().size(), 1u);
    EXPECT_EQ(m.Dialogs()[0].text.rfind("The QZ for OpenMP system is installed successfully.", 0), 0u);
}

TEST(Association, RegistersTheSixEntriesInTheRegistry) {
    ScenarioMachine m("en");
    m.d.FileExtCount = 1;
    m.d.FileExtList[0] = TFileExt{"qzt", "%InstallDir%", "QZ4Demo.exe", "QZ task", 1};
    m.RunInstallation();
    std::ifstream file(native::MachineRoot() + "/registry.reg", std::ios::binary);
    const std::string registry{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    for (const char* expected :
         {"[HKEY_CLASSES_ROOT\\.qzt]\r\n@=\"qzt\"", "[HKEY_CLASSES_ROOT\\qzt]\r\n@=\"QZ task\"",
          "[HKEY_CLASSES_ROOT\\qzt\\DefaultIcon]\r\n@=\"C:\\\\Program Files\\\\QZ4\\\\QZ4Demo.exe,1\"",
          "[HKEY_CLASSES_ROOT\\qzt\\Shell]\r\n@=\"Open\"", "[HKEY_CLASSES_ROOT\\qzt\\Shell\\Open]\r\n@=\"Open\"",
          "[HKEY_CLASSES_ROOT\\qzt\\Shell\\Open\\command]\r\n@=\"\\\"C:\\\\Program Files\\\\QZ4\\\\QZ4Demo.exe\\\" "
          "\\\"%1\\\"\""})
        EXPECT_NE(registry.find(expected), std::string::npos) << expected << "\nin\n" << registry;
}

}  // namespace
}  // namespace qz
