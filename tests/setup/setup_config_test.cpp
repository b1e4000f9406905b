// The setup configuration file: keys, defaults, flags and the excluded directories.
#include "setup/SetupConfig.h"

#include <gtest/gtest.h>

#include "TempDir.h"
#include "setup/SetupDefinition.h"

namespace qz {
namespace {

// Read hands out a reference to the one definition_ of the fixture, so a later Read in the same
// test changes what an earlier reference shows.
class SetupConfigTest : public testing::Test {
protected:
    // Reads a configuration file with these lines into a fresh definition.
    const SetupDefinition& Read(const std::string& text) {
        // Starts from a new definition so that nothing read by an earlier call in the same test
        // survives into this one.
        definition_ = SetupDefinition{};
        definition_.ProgramFilesDir = "D:\\Program Files";
        // Values that the defaults must replace.
        definition_.AutoRun = true;
        // Each value set here is the opposite of the default that the tests expect. A key that was
        // skipped instead of being given its default would therefore show up.
        definition_.SelectDialog = definition_.FinalMessage = definition_.StartMenu = false;
        definition_.Desktop = definition_.Run = false;
        definition_.Params = "old";
        definition_.ExcludeDirCount = 7;
        // An empty text stands for a missing file. A file that exists but sets nothing therefore
        // needs some text, which is why DefaultsForAnEmptyFile passes a comment line.
        ReadSetupConfig(text.empty() ? dir_.Path("absent.ini") : dir_.Write("inst.ini", text), definition_);
        return definition_;
    }

    test::TempDir dir_;
    SetupDefinition definition_;
};

TEST_F(SetupConfigTest, DefaultsWithoutAFile) {
    const SetupDefinition& d = Read("");
    EXPECT_EQ(d.ConfigInstallDir, "");
    EXPECT_FALSE(d.AutoRun);
    EXPECT_TRUE(d.SelectDialog && d.FinalMessage && d.StartMenu && d.Desktop && d.Run);
    EXPECT_EQ(d.Params, "");
    EXPECT_EQ(d.ExcludeDirCount, 0);
}

TEST_F(SetupConfigTest, DefaultsForAnEmptyFile) {
    const SetupDefinition& d = Read("; nothing set\r\n");
    EXPECT_FALSE(d.AutoRun);
    EXPECT_TRUE(d.SelectDialog && d.FinalMessage && d.StartMenu && d.Desktop && d.Run);
    EXPECT_EQ(d.ExcludeDirCount, 0);
}

// Section and key names match in any letter case, as in [main], INSTALLDIR and autorun, while
// values such as DELPHI7 keep theirs. Keys in [ExcludeDir] count from 1 and the array from 0, so
// 1=vcnet3 lands in ExcludeDir[0].
TEST_F(SetupConfigTest, EveryKeyInItsSection) {
    const SetupDefinition& d = Read(
        "[main]\r\nINSTALLDIR=E:\\Tasks\r\nautorun=1\r\nSelectDialog=0\r\nFinalMessage=0\r\n"
        "[Links]\r\nStartMenu=0\r\nDesktop=0\r\n"
        "[Setup]\r\nRun=0\r\nParams=-x\r\n"
        "[ExcludeDir]\r\n1=vcnet3\r\n2=DELPHI7\r\n");
    EXPECT_EQ(d.ConfigInstallDir, "E:\\Tasks");
    EXPECT_TRUE(d.AutoRun);
    EXPECT_FALSE(d.SelectDialog || d.FinalMessage || d.StartMenu || d.Desktop || d.Run);
    EXPECT_EQ(d.Params, "-x");
    ASSERT_EQ(d.ExcludeDirCount, 2);
    EXPECT_EQ(d.ExcludeDir[0], "vcnet3");
    EXPECT_EQ(d.ExcludeDir[1], "DELPHI7");
}

// Any nonzero integer means true, also as hexadecimal with 0x or $, with a sign or after a blank.
// A value that is no integer gives the key's default. For AutoRun that default is false, so "yes"
// looks the same as "0"; the Desktop checks, with a default of true, tell the two apart.
TEST_F(SetupConfigTest, FlagValues) {
    struct Case { const char* value; bool autoRun; };
    const Case cases[] = {{"1", true}, {"0x1", true}, {"$10", true}, {"-1", true}, {" 2", true},
                          {"yes", false}, {"true", false}, {"0", false}, {"0x0", false}, {"", false}};
    for (const Case& c : cases)
        EXPECT_EQ(Read(std::string("[Main]\r\nAutoRun=") + c.value + "\r\n").AutoRun, c.autoRun) << c.value;
    EXPECT_FALSE(Read("[Links]\r\nDesktop=0\r\n").Desktop);
    EXPECT_TRUE(Read("[Links]\r\nDesktop=yes\r\n").Desktop);  // not an integer: the default
}

// The macro is replaced by the ProgramFilesDir that Read sets before it calls ReadSetupConfig.
// Only the full macro name counts, so %PROGRAMFILES% stays as it is.
TEST_F(SetupConfigTest, ProgramFilesMacroFirstOccurrenceAnyCase) {
    EXPECT_EQ(Read("[Main]\r\nInstallDir=%programfilesdir%\\Tasks\r\n").ConfigInstallDir, "D:\\Program Files\\Tasks");
    EXPECT_EQ(Read("[Main]\r\nInstallDir=%PROGRAMFILESDIR%\\a\\%ProgramFilesDir%\r\n").ConfigInstallDir,
              "D:\\Program Files\\a\\%ProgramFilesDir%");
    EXPECT_EQ(Read("[Main]\r\nInstallDir=X:\\%PROGRAMFILES%\r\n").ConfigInstallDir, "X:\\%PROGRAMFILES%");
}

// Numbers are tried upward from 1 until one has no value. Here 3 is missing, so 4=D is not taken
// and the count stays 2.
TEST_F(SetupConfigTest, ExcludeDirStopsAtTheFirstGap) {
    const SetupDefinition& d = Read("[ExcludeDir]\r\n1=A\r\n2=B\r\n4=D\r\n");
    ASSERT_EQ(d.ExcludeDirCount, 2);
    EXPECT_EQ(d.ExcludeDir[1], "B");
    // This Read refills the definition that d refers to, so the checks on d must come before it.
    EXPECT_EQ(Read("[ExcludeDir]\r\n1=\r\n2=B\r\n").ExcludeDirCount, 0);  // an empty value is a gap
}

// The file holds 22 entries, two more than are kept. Entries 21 and 22 are dropped without an
// error, and the last one kept, D20, sits at index 19.
TEST_F(SetupConfigTest, AtMostTwentyExcludeDirs) {
    std::string text = "[ExcludeDir]\r\n";
    for (int i = 1; i <= 22; ++i) text += std::to_string(i) + "=D" + std::to_string(i) + "\r\n";
    const SetupDefinition& d = Read(text);
    ASSERT_EQ(d.ExcludeDirCount, 20);
    EXPECT_EQ(d.ExcludeDir[19], "D20");
}

TEST(ExpandProgramFilesDir, ReplacesOnlyTheFirst) {
    EXPECT_EQ(ExpandProgramFilesDir("%ProgramFilesDir%", "C:"), "C:");
    EXPECT_EQ(ExpandProgramFilesDir("a%programfilesdir%b%PROGRAMFILESDIR%", "P"), "aPb%PROGRAMFILESDIR%");
    EXPECT_EQ(ExpandProgramFilesDir("none", "P"), "none");
}

}  // namespace
}  // namespace qz
