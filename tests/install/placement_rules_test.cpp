// The rules that decide where a member goes: excluded directories, system
// members, core libraries, kept files, safe names and destinations.
#include <gtest/gtest.h>

#include "InstallTestSupport.h"
#include "install/ExcludedDirs.h"
#include "install/PlacementRules.h"

namespace qz {
namespace {

class PlacementRulesTest : public testing::Test {
protected:
    SetupDefinition definition = test::BuiltDefinition("en");
    SetupDefinition* d = &definition;
};

TEST_F(PlacementRulesTest, ExcludedDirectoryIsTheFirstComponentInAnyCase) {
    const std::vector<std::string> excluded = {"VCNET3"};
    EXPECT_TRUE(IsExcludedDir(excluded, "VCNET3"));
    EXPECT_TRUE(IsExcludedDir(excluded, "vcnet3\\b"));
    EXPECT_TRUE(IsExcludedDir(excluded, " vcnet3 "));
    EXPECT_FALSE(IsExcludedDir(excluded, ""));  // a member at the top is never excluded
    EXPECT_FALSE(IsExcludedDir(excluded, "LIB\\VCNET3"));
    EXPECT_FALSE(IsExcludedDir(excluded, "VCNET30"));
    // VCNET3.TXT at the top has an empty directory part.
    EXPECT_FALSE(IsExcludedDir(excluded, DirectoryPart("VCNET3.TXT")));
    EXPECT_TRUE(IsExcludedDir(excluded, DirectoryPart("VCNET3\\a.h")));
}

TEST_F(PlacementRulesTest, ExcludedDirsFromUncheckedEnvironmentsAndOtherEntries) {
    d->EnvCount = 3;
    d->EnvCodes[0] = "DELPHI7";
    d->EnvCodes[1] = "VCNET3";
    d->EnvCodes[2] = "vcnet4";
    d->ExcludeDirCount = 3;
    d->ExcludeDir[0] = "vcnet3";  // an environment code: its check mark decides
    d->ExcludeDir[1] = "Samples";
    d->ExcludeDir[2] = "VCNET4";
    EXPECT_EQ(BuildExcludedDirs(*d, {true, true, false}), (std::vector<std::string>{"VCNET4", "SAMPLES"}));
    EXPECT_EQ(BuildExcludedDirs(*d, {false, true, true}), (std::vector<std::string>{"DELPHI7", "SAMPLES"}));
    d->EnvCount = 0;  // no environments: every configured entry is excluded
    EXPECT_EQ(BuildExcludedDirs(*d, {}), (std::vector<std::string>{"VCNET3", "SAMPLES", "VCNET4"}));
}

TEST_F(PlacementRulesTest, SystemMemberAndItsDestination) {
    EXPECT_TRUE(IsSystemMember("SYSTEM\\qz4.dll"));
    EXPECT_TRUE(IsSystemMember("system\\sub\\x.dll"));
    EXPECT_FALSE(IsSystemMember("SYSTEM32\\x.dll"));
    EXPECT_FALSE(IsSystemMember("LIB\\SYSTEM\\x.dll"));
    EXPECT_FALSE(IsSystemMember("SYSTEM"));
    EXPECT_EQ(DestinationOf(*d, "SYSTEM\\qz4.dll"), "C:\\WINDOWS\\system32\\qz4.dll");
    EXPECT_EQ(DestinationOf(*d, "system\\sub\\x.dll"), "C:\\WINDOWS\\system32\\sub\\x.dll");
    EXPECT_EQ(DestinationOf(*d, "LIB\\QZ4.DLL"), "D:\\QZ4\\LIB\\QZ4.DLL");
    EXPECT_EQ(DestinationOf(*d, "a.txt"), "D:\\QZ4\\a.txt");
    const std::string longName(250, 'n');
    EXPECT_EQ(DestinationOf(*d, "SYSTEM\\" + longName), "C:\\WINDOWS\\system32\\" + longName.substr(0, 200));
}

TEST_F(PlacementRulesTest, CoreLibraryByAnyOccurrenceOfTheName) {
    EXPECT_TRUE(IsCoreLibrary("C:\\WINDOWS\\system32\\qz4.dll"));
    EXPECT_TRUE(IsCoreLibrary("C:\\WINDOWS\\system32\\QZ4Tools.dll"));
    EXPECT_TRUE(IsCoreLibrary("C:\\WINDOWS\\system32\\xqz4.dll"));
    EXPECT_FALSE(IsCoreLibrary("C:\\WINDOWS\\system32\\qz5.dll"));
    EXPECT_FALSE(IsCoreLibrary("C:\\WINDOWS\\system32\\qz4.dl"));
}

TEST_F(PlacementRulesTest, KeptFilesOnlyAmongTheEntriesInEffect) {
    EXPECT_FALSE(IsKeptFile(*d, "RESULTS.DAT"));  // the product's list is dormant
    d->KeepFileCount = 2;
    EXPECT_TRUE(IsKeptFile(*d, "results.dat"));
    EXPECT_TRUE(IsKeptFile(*d, "Qz.Ini"));
    EXPECT_FALSE(IsKeptFile(*d, "QZ4VMAKE.INI"));    // third entry, not in effect
    EXPECT_FALSE(IsKeptFile(*d, "LIB\\QZ.INI"));     // whole relative names only
}

TEST(MemberNameSafety, NamesThatStayBelowTheirRoot) {
    for (const char* name : {"a.txt", "LIB\\QZ4.DLL", "LIB/sub/x.h", "SYSTEM\\qz4.dll", "dir\\", "a..b\\c",
                             "..a", ".profile"})
        EXPECT_TRUE(IsSafeMemberName(name)) << name;
}

TEST(MemberNameSafety, NamesThatCouldLeaveOrBreakTheLog) {
    const std::string withNewline = std::string("LIB\\a") + '\n' + "b.txt";
    const std::string withTab = std::string("a") + '\t' + "b";
    const std::string withDelete = std::string("a") + '\x7f';
    for (const std::string& name :
         {std::string(""), std::string("..\\evil.txt"), std::string("LIB\\..\\..\\evil.txt"),
          std::string("../evil.txt"), std::string("LIB/../../x"), std::string("\\abs.txt"), std::string("/abs.txt"),
          std::string("C:\\x.txt"), std::string("C:x.txt"), std::string("a.txt:stream"), std::string("a\\\\b"),
          std::string("a\\.\\b"), std::string("a\\...\\b"), std::string("a\\. .\\b"), withNewline, withTab,
          withDelete, std::string("a.dll.qz~1"), std::string("LIB/A.DLL.QZ~2"), std::string("CON"), std::string("nul.txt"),
          std::string("LIB\\COM1.dat"), std::string("lpt9"), std::string("a."), std::string("b "), std::string("prn\\x.txt")})
        EXPECT_FALSE(IsSafeMemberName(name)) << name;
}

}  // namespace
}  // namespace qz
