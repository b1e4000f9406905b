// The INI reader: names without regard to case, trimming and quotes, the
// value length limit, and the integer reading with its hexadecimal forms.
#include <gtest/gtest.h>

#include "ScratchFolder.h"
#include "platform/services/IniFile.h"

namespace qz {
namespace {

TEST(IniFile, ParseIntegerRules) {
    struct Case {
        const char* text;
        bool ok;
        int32_t value;
    };
    const Case cases[] = {
        {"0", true, 0},          {"1", true, 1},           {"  42", true, 42},
        {"-17", true, -17},      {"+5", true, 5},          {"$1F", true, 31},
        {"x10", true, 16},       {"X10", true, 16},        {"0x1", true, 1},
        {"0XfF", true, 255},     {"-$10", true, -16},      {"$FFFFFFFF", true, -1},
        {"2147483647", true, 2147483647},                  {"-2147483648", true, INT32_MIN},
        {"2147483648", false, 0}, {"$100000000", false, 0}, {"", false, 0},
        {"   ", false, 0},       {"yes", false, 0},        {"true", false, 0},
        {"1 ", false, 0},        {"12a", false, 0},        {"0x", false, 0},
        {"$", false, 0},         {"-", false, 0},          {"$G1", false, 0},
        {"1.5", false, 0},       {"0b1", false, 0},        {"\t7", true, 7},
    };
    for (const Case& c : cases) {
        int32_t value = 12345;
        EXPECT_EQ(ParseInteger(c.text, value), c.ok) << '"' << c.text << '"';
        if (c.ok) {
            EXPECT_EQ(value, c.value) << '"' << c.text << '"';
        }
    }
}

TEST(IniFile, ReadsValuesWithoutRegardToCase) {
    test::ScratchFolder folder;
    const std::string name = folder.Path("setup.ini");
    ASSERT_TRUE(test::WriteWholeFile(name,
                                     "[Main]\r\n"
                                     "InstallDir = %ProgramFilesDir%\\Tasks  \r\n"
                                     "AutoRun=0x1\r\n"
                                     "SelectDialog=yes\r\n"
                                     "Quoted=\"  spaced  \"\r\n"
                                     "Empty=\r\n"
                                     "\r\n"
                                     "  [ links ]\n"
                                     "StartMenu=0\n"
                                     "Desktop=$10\n"
                                     "[ExcludeDir]\r\n"
                                     "1=VCNET3\r\n"
                                     "2=vc6\r\n"));
    const TIniFile ini(name);
    struct Case {
        const char* section;
        const char* key;
        const char* expected;
    };
    const Case cases[] = {
        {"Main", "InstallDir", "%ProgramFilesDir%\\Tasks"},
        {"MAIN", "installdir", "%ProgramFilesDir%\\Tasks"},
        {"main", "Quoted", "  spaced  "},
        {"Main", "Empty", ""},
        {"Main", "Missing", "dflt"},
        {"Links", "STARTMENU", "0"},
        {"Links", "AutoRun", "dflt"},  // keys belong to their own section
        {"ExcludeDir", "2", "vc6"},
        {"ExcludeDir", "3", "dflt"},
        {"NoSuchSection", "1", "dflt"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ini.ReadString(c.section, c.key, "dflt"), c.expected) << c.section << "/" << c.key;
    }
    EXPECT_EQ(ini.ReadInteger("Main", "AutoRun", 0), 1);
    EXPECT_EQ(ini.ReadInteger("Main", "SelectDialog", 7), 7);
    EXPECT_EQ(ini.ReadInteger("links", "desktop", 1), 16);
    EXPECT_EQ(ini.ReadInteger("Links", "StartMenu", 1), 0);
    EXPECT_EQ(ini.ReadInteger("Main", "Empty", -3), -3);
    EXPECT_EQ(ini.ReadInteger("Main", "Missing", 9), 9);
}

TEST(IniFile, MissingFileGivesDefaultsAndLongValuesAreCut) {
    test::ScratchFolder folder;
    EXPECT_EQ(TIniFile(folder.Path("absent.ini")).ReadString("Main", "InstallDir", "none"), "none");
    EXPECT_EQ(TIniFile(folder.Path("absent.ini")).ReadInteger("Main", "AutoRun", 5), 5);
    const std::string name = folder.Path("long.ini");
    const std::string longValue(3000, 'v');
    ASSERT_TRUE(test::WriteWholeFile(name, "[S]\r\nK=" + longValue + "\r\n"));
    EXPECT_EQ(TIniFile(name).ReadString("S", "K", ""), longValue.substr(0, TIniFile::kMaxValueLength));
}

}  // namespace
}  // namespace qz
