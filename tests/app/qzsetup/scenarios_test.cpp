// Scenarios of the setup program up to the moment Install is pressed: start,
// language, the missing data archive, the main window's keys and buttons.
// Each runs the real program; the transcript lists what was shown, in the
// order in which it went away (a modal window before the main window).
#include <gtest/gtest.h>

#include "ScenarioRun.h"

namespace qz::test {
namespace {

const char* const kMain = "QZ4forOMP Install";
const char* const kMainRu = "QZ4forOMP Install - Программа установки";
const char* const kConfirmExit = "If you exit now, QZ for OpenMP will not be installed.";
const char* const kConfirmExitRu = "Вы хотите выйти из программы,\\r\\nне выполнив установку задачника?";

// What one transcript line must show: kind, caption, the beginning of the
// text (may be empty) and, when given, the buttons and the answer.
struct Shown {
    std::string kind, caption, textStart, buttons = "*", answer = "*";
};

struct Scenario {
    std::string name;
    ScenarioSetup setup;
    std::vector<Shown> expected;
    // Every scenario here ends before an installation: the user leaves (2),
    // or the program cannot start (1).
    int exitCode = 2;
};

std::map<std::string, std::string> EnglishFiles() {
    return {{"inst.dat", "PK\x05\x06"}, {"readme_en.txt", "About\r\ntext\r\n"}, {"license_en.txt", "License\r\n"},
            {"readme.txt", "\xCE \xEF\xF0\xEE\xE3\xF0\xE0\xEC\xEC\xE5\r\n"}, {"license.txt", "\xCB\r\n"}};
}

std::map<std::string, std::string> Without(std::map<std::string, std::string> files,
                                           std::initializer_list<const char*> names) {
    for (const char* name : names) files.erase(name);
    return files;
}

Shown MainWindow(const std::string& buttons = "*", const std::string& caption = kMain) {
    return {"window", caption, "Korvath for OpenMP", buttons, "*"};
}
Shown ConfirmExit(const std::string& answer) { return {"dialog", "Confirm", kConfirmExit, "Yes|No", answer}; }

// The base product in the folder "base" of the current directory, where the
// switch /DIR=base installs.
std::map<std::string, std::string> BaseProduct() {
    std::map<std::string, std::string> files;
    for (const char* file : {"results.dat", "QZ4Setup.exe", "QZ4Demo.exe", "QZ4Load.exe", "QZ4Res.exe",
                             "readme_en.txt", "LIB/QZ4_.txt", "LIB/QZ4__.txt", "demo.dat", "QZ4Ext20.exe",
                             "LIB/xQZ4ZMinmax_ru.dll", "QZ4Ext22.exe", "CPPCODE1/c_cpp_properties.json"})
        files[std::string("base/") + file] = "base product\r\n";
    return files;
}

const std::string kAllButtons = "Browse...|About QZ for OpenMP|License agreement|Install|Exit";
const std::string kClose = "close\nexpect dialog If you exit now\nYes\nexpect end\n";

std::vector<Scenario> Scenarios() {
    return {
        {"EnglishStartToTheWaitingWindow",
         {.files = EnglishFiles(), .answers = std::string("expect window ") + kMain + "\n" + kClose},
         {ConfirmExit("Yes"), MainWindow(kAllButtons)}},
        {"EscapeThenNoThenYes",
         {.files = EnglishFiles(),
          .answers = "key Escape\nexpect dialog If you exit now\nNo\nkey Escape\nexpect dialog If you exit now\n"
                     "Yes\nexpect end\n"},
         {ConfirmExit("No"), ConfirmExit("Yes"), MainWindow()}},
        {"ExitButtonThenYes",
         {.files = EnglishFiles(), .answers = "press Exit\nexpect dialog If you exit now\nYes\nexpect end\n"},
         {ConfirmExit("Yes"), MainWindow()}},
        {"F1OpensTheAboutText",
         {.files = EnglishFiles(), .answers = "key F1\nexpect window About QZ for OpenMP [readme_en.txt]\nOK\n" + kClose},
         {{"window", "About QZ for OpenMP [readme_en.txt]", "About text", "OK", "OK"}, ConfirmExit("Yes"),
          MainWindow(kAllButtons)}},
        {"F1OpensTheLicenseWithoutReadme",
         {.files = Without(EnglishFiles(), {"readme_en.txt"}),
          .answers = "key F1\nexpect window License agreement [license_en.txt]\nkey Escape\n" + kClose},
         {{"window", "License agreement [license_en.txt]", "License", "OK", "*"}, ConfirmExit("Yes"),
          MainWindow("Browse...|License agreement|Install|Exit")}},
        {"F1DoesNothingWithoutTextFiles",
         {.files = Without(EnglishFiles(), {"readme_en.txt", "license_en.txt"}), .answers = "key F1\n" + kClose},
         {ConfirmExit("Yes"), MainWindow("Browse...|Install|Exit")}},
        {"AboutAndLicenseButtons",
         {.files = EnglishFiles(),
          .answers = "press License agreement\nexpect window License agreement\nOK\n"
                     "press About QZ for OpenMP\nexpect window About QZ for OpenMP\nOK\n" + kClose},
         {{"window", "License agreement [license_en.txt]", "License", "OK", "OK"},
          {"window", "About QZ for OpenMP [readme_en.txt]", "About text", "OK", "OK"}, ConfirmExit("Yes"),
          MainWindow()}},
        {"BrowseCancelledAndAccepted",
         {.files = EnglishFiles(),
          .answers = "press Browse...\nexpect dialog C:\\Program Files\ntype DirEdit C:\\windows\nOK\n"
                     "press Browse...\nexpect dialog C:\\windows\nCancel\n"
                     "press Browse...\nexpect dialog C:\\windows\ntype DirEdit C:\\Tasks\\QZ\nOK\n"
                     "expect dialog The specified directory does not exist. Create it?\nYes\n"
                     "press Browse...\nexpect dialog C:\\Program Files\nCancel\n" + kClose},
         {{"dialog", "Select Directory", "C:\\Program Files", "OK|Cancel", "OK C:\\windows"},
          {"dialog", "Select Directory", "C:\\windows", "OK|Cancel", "Cancel"},
          {"dialog", "Confirm", "The specified directory does not exist. Create it?", "Yes|No", "Yes"},
          {"dialog", "Select Directory", "C:\\windows", "OK|Cancel", "OK C:\\Tasks\\QZ"},
          {"dialog", "Select Directory", "C:\\Program Files", "OK|Cancel", "Cancel"}, ConfirmExit("Yes"),
          MainWindow()}},
        {"ConfiguredDestinationReplacesTheDefault",
         {.files = [] {
              auto files = EnglishFiles();
              files["inst.ini"] = "[Main]\r\nInstallDir=%ProgramFilesDir%\r\n";
              return files;
          }(),
          .answers = "press Browse...\nexpect dialog C:\\Program Files\nCancel\n" + kClose},
         {{"dialog", "Select Directory", "C:\\Program Files", "OK|Cancel", "Cancel"}, ConfirmExit("Yes"),
          MainWindow()}},
        {"MissingDataArchiveEndsTheProgram",
         {.files = Without(EnglishFiles(), {"inst.dat"}),
          .answers = "expect dialog The inst.dat file is not found. Installation will be terminated.\nOK\nexpect end\n"},
         {{"dialog", "Error", "The inst.dat file is not found. Installation will be terminated.", "OK", "OK"}},
         1},
        {"MissingDataArchiveInRussian",
         {.locale = "ru_RU.UTF-8", .files = Without(EnglishFiles(), {"inst.dat"}),
          .answers = "expect window Language\nOK\nexpect dialog Не найден файл inst.dat.\nOK\nexpect end\n"},
         {{"window", "Language", "Выберите язык:", "OK", "OK"},
          {"dialog", "Ошибка",
           "Не найден файл inst.dat.\\r\\nВыполнить установку задачника QZ for OpenMP невозможно.", "OK", "OK"}},
         1},
        {"RussianSystemAnsweredRussian",
         {.locale = "ru_RU.UTF-8", .arguments = {"-len"}, .files = EnglishFiles(),
          .answers = "expect window Language\nOK\nexpect window QZ4forOMP Install - Программа\n"
                     "key F1\nexpect window Описание задачника [файл readme.txt]\nOK\n"
                     "key Escape\nexpect dialog Вы хотите выйти\nДа\nexpect end\n"},
         {{"window", "Language", "Выберите язык:", "OK", "OK"},
          {"window", "Описание задачника [файл readme.txt]", "О программе", "OK", "OK"},
          {"dialog", "Подтверждение", kConfirmExitRu, "Да|Нет", "Да"},
          MainWindow("Обзор...|Описание задачника|Лицензионное соглашение|Установка|Выход", kMainRu)}},
        {"RussianSystemAnsweredEnglish",
         {.locale = "ru_RU.UTF-8", .arguments = {"-lru"}, .files = EnglishFiles(),
          .answers = "expect window Language\npress English\nOK\nexpect window QZ4forOMP Install\n" + kClose},
         {{"window", "Language", "Выберите язык:", "OK", "OK"}, ConfirmExit("Yes"), MainWindow(kAllButtons)}},
        {"OtherSystemsAreEnglishWhateverTheCommandLine",
         {.locale = "zh_CN.UTF-8", .arguments = {"-lru"}, .files = EnglishFiles(),
          .currentDirFiles = {{"qz.ini", "[LocaleInfo]\r\nLocale=ru\r\n"}},
          .answers = std::string("expect window ") + kMain + "\n" + kClose},
         {ConfirmExit("Yes"), MainWindow(kAllButtons)}},
        // The switches. The data archive here is empty: a run ends in the
        // data-copy error (4), which the unattended modes answer unseen.
        {"SilentShowsOnlyTheProgressWindow",
         {.arguments = {"/SILENT", "/SUPPRESSMSGBOXES", "/DIR=base"}, .files = EnglishFiles(),
          .currentDirFiles = BaseProduct()},
         {{"window", "", "QZ for OpenMP Install: data reading...", "*", "*"}},
         4},
        {"VerySilentShowsNothing",
         {.arguments = {"-verysilent", "-dir=base"}, .files = EnglishFiles(), .currentDirFiles = BaseProduct()},
         {},
         4},
        {"SilentWithoutSuppressStillShowsTheError",
         {.arguments = {"/SILENT", "/DIR=base"}, .files = EnglishFiles(), .currentDirFiles = BaseProduct(),
          .answers = "OK\tData-copy error.\n"},
         {{"dialog", "Error", "Data-copy error.", "OK", "OK"},
          {"window", "", "QZ for OpenMP Install: data reading...", "*", "*"}},
         4},
        {"VerySilentRefusedDestinationShowsNothing",
         {.arguments = {"/VERYSILENT", "/DIR=elsewhere"}, .files = EnglishFiles()}, {}, 3},
        {"LangSwitchSkipsTheLanguageWindow",
         {.locale = "ru_RU.UTF-8", .arguments = {"/LANG=en"}, .files = EnglishFiles(),
          .answers = std::string("expect window ") + kMain + "\n" + kClose},
         {ConfirmExit("Yes"), MainWindow(kAllButtons)}},
        {"HelpListsTheSwitchesAndExitCodes",
         {.arguments = {"/?"}, .files = EnglishFiles(), .answers = "expect dialog Switches of the setup program\nOK\n"},
         {{"dialog", "Information", "Switches of the setup program", "OK", "OK"}},
         0},
        {"UnknownSwitchIsNamed",
         {.arguments = {"/Quiet"}, .files = EnglishFiles(), .answers = "expect dialog The switch \"/Quiet\"\nOK\n"},
         {{"dialog", "Error", "The switch \"/Quiet\" is unknown.", "OK", "OK"}},
         1},
        {"VerySilentBadSwitchShowsNothing", {.arguments = {"/VERYSILENT", "/DIR"}, .files = EnglishFiles()}, {}, 1},
        {"VerySilentMissingArchiveShowsNothing",
         {.arguments = {"/VERYSILENT"}, .files = Without(EnglishFiles(), {"inst.dat"})}, {}, 1},
    };
}

void PrintTo(const Scenario& scenario, std::ostream* out) { *out << scenario.name; }

class SetupScenario : public testing::TestWithParam<Scenario> {};

bool Matches(const std::string& pattern, const std::string& actual) { return pattern == "*" || pattern == actual; }

TEST_P(SetupScenario, ShowsWhatItShould) {
    const Scenario& scenario = GetParam();
    if (!ScenarioRun::CanUseLocale(scenario.setup.locale))
        GTEST_SKIP() << "runs where the system's locale is " << scenario.setup.locale;
    ScenarioRun run;
    const ScenarioResult result = run.Run(scenario.setup);
    const std::string shown = Describe(result.shown);
    ASSERT_EQ(result.exitCode, scenario.exitCode) << result.errors << shown;
    ASSERT_EQ(result.shown.size(), scenario.expected.size()) << shown;
    for (size_t i = 0; i < result.shown.size(); ++i) {
        const ShownLine& line = result.shown[i];
        const Shown& want = scenario.expected[i];
        EXPECT_EQ(line.kind, want.kind) << "line " << i << "\n" << shown;
        EXPECT_EQ(line.caption, want.caption) << "line " << i << "\n" << shown;
        EXPECT_EQ(line.text.rfind(want.textStart, 0), 0u) << "line " << i << "\n" << shown;
        EXPECT_TRUE(Matches(want.buttons, line.buttons)) << "line " << i << " buttons\n" << shown;
        EXPECT_TRUE(Matches(want.answer, line.answer)) << "line " << i << " answer\n" << shown;
    }
}

INSTANTIATE_TEST_SUITE_P(Program, SetupScenario, testing::ValuesIn(Scenarios()),
                         [](const testing::TestParamInfo<Scenario>& info) { return info.param.name; });

}  // namespace
}  // namespace qz::test
