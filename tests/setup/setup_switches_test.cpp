// The command-line switches of the setup program: every switch in any letter
// case with either prefix, values with and without quotes, the start-up
// language argument left alone, and every kind of bad command line.
#include <gtest/gtest.h>

#include "setup/SetupSwitches.h"

namespace qz {
namespace {

struct SwitchCase {
    // Becomes part of the GoogleTest test name through the lambda at the end of the list, so it
    // must be unique there and consist of letters and digits.
    const char* name;
    std::vector<std::string> arguments;
    // All fields but error are compared with the parsed result; for error, only whether it is
    // empty counts, as told by bad.
    TSetupSwitches expected;
    bool bad = false;
};

// Builds an expected result from the default switches, so that a case states only what differs.
// The parameter is a plain function pointer, so the lambdas passed in must not capture anything.
TSetupSwitches With(void (*set)(TSetupSwitches&)) {
    TSetupSwitches s;
    set(s);
    return s;
}

class Switches : public testing::TestWithParam<SwitchCase> {};

// The switch fields are checked for bad command lines too. A rejected argument must therefore
// leave them at their defaults, and good switches beside it must still take effect: "/VERYSILENT"
// with "/BOGUS" gives both verySilent and an error.
TEST_P(Switches, ParseAsExpected) {
    const SwitchCase& c = GetParam();
    const TSetupSwitches s = ParseSetupSwitches(c.arguments);
    const TSetupSwitches& e = c.expected;
    EXPECT_EQ(!s.error.empty(), c.bad) << s.error;
    EXPECT_EQ(s.silent, e.silent);
    EXPECT_EQ(s.verySilent, e.verySilent);
    EXPECT_EQ(s.suppressMsgBoxes, e.suppressMsgBoxes);
    EXPECT_EQ(s.noRun, e.noRun);
    EXPECT_EQ(s.help, e.help);
    EXPECT_EQ(s.dir, e.dir);
    EXPECT_EQ(s.lang, e.lang);
    EXPECT_EQ(s.log, e.log);
}

// The quotes inside /DIR and /LOG values belong to the argument and must be gone from the result,
// while a macro in /DIR stays unexpanded. An empty quoted value is as bad as a missing one.
// "-lang=en" also begins with "-l" but is taken as a switch, whereas "-lxx" is passed over without
// an error. With a slash, "/lru" gets no such exemption and is an unknown switch.
INSTANTIATE_TEST_SUITE_P(
    Cases, Switches,
    testing::Values(
        SwitchCase{"None", {}, {}},
        SwitchCase{"Silent", {"/SILENT"}, With([](TSetupSwitches& s) { s.silent = true; })},
        SwitchCase{"SilentDashLowerCase", {"-silent"}, With([](TSetupSwitches& s) { s.silent = true; })},
        SwitchCase{"VerySilentSuppress", {"/VerySilent", "-SuppressMsgBoxes"}, With([](TSetupSwitches& s) {
                       s.verySilent = true;
                       s.suppressMsgBoxes = true;
                   })},
        SwitchCase{"NoRun", {"/norun"}, With([](TSetupSwitches& s) { s.noRun = true; })},
        SwitchCase{"QuestionMark", {"/?"}, With([](TSetupSwitches& s) { s.help = true; })},
        SwitchCase{"Help", {"-HELP"}, With([](TSetupSwitches& s) { s.help = true; })},
        SwitchCase{"DirPlain", {"/DIR=C:\\Korvath"}, With([](TSetupSwitches& s) { s.dir = "C:\\Korvath"; })},
        SwitchCase{"DirQuotedWithBlank", {"/dir=\"C:\\Program Files\\QZ4\""},
                   With([](TSetupSwitches& s) { s.dir = "C:\\Program Files\\QZ4"; })},
        SwitchCase{"DirMacroKept", {"/DIR=%PROGRAMFILESDIR%\\QZ4"},
                   With([](TSetupSwitches& s) { s.dir = "%PROGRAMFILESDIR%\\QZ4"; })},
        SwitchCase{"LangRu", {"/LANG=RU"}, With([](TSetupSwitches& s) { s.lang = "ru"; })},
        SwitchCase{"LangDashEn", {"-lang=en"}, With([](TSetupSwitches& s) { s.lang = "en"; })},
        SwitchCase{"Log", {"/LOG=\"C:\\setup log.txt\""}, With([](TSetupSwitches& s) { s.log = "C:\\setup log.txt"; })},
        SwitchCase{"LanguageArgumentsLeftAlone", {"-lru", "-LEN", "-l", "-lxx"}, {}},
        SwitchCase{"LanguageArgumentBesideSwitches", {"-lru", "/SILENT"},
                   With([](TSetupSwitches& s) { s.silent = true; })},
        SwitchCase{"UnknownSwitch", {"/QUIET"}, {}, true},
        SwitchCase{"SlashLIsNotTheLanguageRule", {"/lru"}, {}, true},
        SwitchCase{"NotASwitch", {"setup.ini"}, {}, true},
        SwitchCase{"EmptyArgument", {""}, {}, true},
        SwitchCase{"FlagWithValue", {"/SILENT=1"}, {}, true},
        SwitchCase{"DirWithoutValue", {"/DIR"}, {}, true},
        SwitchCase{"DirEmptyQuotes", {"/DIR=\"\""}, {}, true},
        SwitchCase{"LangOther", {"/LANG=de"}, {}, true},
        SwitchCase{"LogWithoutValue", {"/LOG="}, {}, true},
        SwitchCase{"GoodSwitchesKeptBesideABadOne", {"/VERYSILENT", "/BOGUS"},
                   With([](TSetupSwitches& s) { s.verySilent = true; }), true}),
    [](const testing::TestParamInfo<SwitchCase>& info) { return std::string(info.param.name); });

// Unattended and DialogsSuppressed are separate questions. "/SILENT" alone answers yes only to the
// first and needs "/SUPPRESSMSGBOXES" for the second, while "/VERYSILENT" suppresses dialogs by
// itself.
TEST(SwitchModes, UnattendedAndSuppressed) {
    EXPECT_FALSE(ParseSetupSwitches({}).Unattended());
    EXPECT_TRUE(ParseSetupSwitches({"/SILENT"}).Unattended());
    EXPECT_FALSE(ParseSetupSwitches({"/SILENT"}).DialogsSuppressed());
    EXPECT_TRUE(ParseSetupSwitches({"/SILENT", "/SUPPRESSMSGBOXES"}).DialogsSuppressed());
    EXPECT_TRUE(ParseSetupSwitches({"/VERYSILENT"}).DialogsSuppressed());
    // With the main window a person is at the screen: nothing is suppressed.
    EXPECT_FALSE(ParseSetupSwitches({"/SUPPRESSMSGBOXES"}).DialogsSuppressed());
}

// Both arguments are bad, and the message must contain the first. The test does not forbid naming
// "/BAR" as well.
TEST(SwitchModes, ErrorNamesTheFirstBadArgument) {
    const TSetupSwitches s = ParseSetupSwitches({"/FOO", "/BAR"});
    EXPECT_NE(s.error.find("/FOO"), std::string::npos) << s.error;
}

// The items are searched as plain text, so the usage text must write each exit code as a number, a
// blank, a hyphen and a blank. "/SILENT" needs its own entry, because its slash keeps it from
// matching inside "/VERYSILENT". A new switch or exit code is checked only once it is added to
// this list.
TEST(SwitchUsage, ListsEverySwitchAndExitCode) {
    const std::string text = SetupUsageText();
    for (const char* item : {"/SILENT", "/VERYSILENT", "/SUPPRESSMSGBOXES", "/DIR=", "/LANG=", "/LOG=", "/NORUN",
                             "/?", "/HELP", "0 - ", "1 - ", "2 - ", "3 - ", "4 - ", "5 - ", "6 - "})
        EXPECT_NE(text.find(item), std::string::npos) << item;
}

}  // namespace
}  // namespace qz
