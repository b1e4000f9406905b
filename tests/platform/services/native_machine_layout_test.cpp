// The native machine: the standard folders a bare root gets, where they are,
// and the language of the locale.
#include <gtest/gtest.h>

#include <filesystem>

#include "ScratchFolder.h"
#include "platform/services/FileSystem.h"
#include "platform/services/MachineInfo.h"

namespace qz {
namespace {

using test::ScopedEnv;

// The paths and folders expected here follow from an empty scratch root: the lookups come first,
// then the disk is checked for the folders they name.
TEST(NativeMachine, BareRootGetsTheFoldersOfAWinePrefix) {
    test::ScratchFolder folder;
    // The user name becomes part of the profile paths, so it is pinned; otherwise the expected
    // strings would depend on the account running the test.
    ScopedEnv user("USER", "tester");
    EXPECT_EQ(SystemDirectory(), "C:\\windows\\system32");
    EXPECT_EQ(SpecialFolderPath(SpecialFolder::Programs),
              "C:\\users\\tester\\AppData\\Roaming\\Microsoft\\Windows\\Start Menu\\Programs");
    EXPECT_EQ(SpecialFolderPath(SpecialFolder::DesktopDirectory), "C:\\users\\tester\\Desktop");
    const std::string drive = folder.HostRoot() + "/drive_c";
    for (const char* path : {"/windows/system32", "/Program Files", "/users/tester/Desktop",
                             "/users/tester/AppData/Roaming/Microsoft/Windows/Start Menu/Programs"}) {
        EXPECT_TRUE(std::filesystem::is_directory(drive + path)) << path;
    }
    EXPECT_FALSE(std::filesystem::exists(drive + "/Program Files (x86)"));
}

TEST(NativeMachine, RootThatDoesNotExistYet) {
    test::ScratchFolder folder;
    const std::string root = folder.HostRoot() + "/new machine";
    // Points the machine at a folder nobody has made, inside the scratch folder so that it is
    // cleaned up with it.
    ScopedEnv machineRoot("QZ_MACHINE_ROOT", root.c_str());
    // A mere question about a folder is enough to make the root with its standard folders, as the
    // next check on the host shows.
    EXPECT_TRUE(DirectoryIsThere("C:\\Program Files"));
    EXPECT_TRUE(std::filesystem::is_directory(root + "/drive_c/windows/system32"));
}

TEST(NativeMachine, ExistingFoldersInOtherLetterCaseAreUsed) {
    test::ScratchFolder folder;
    ScopedEnv user("USER", "tester");
    const std::string drive = folder.HostRoot() + "/drive_c";
    // Made before the first call that uses this root, so that the layout step meets folders
    // already there in capitals.
    std::filesystem::create_directories(drive + "/Windows/System32");
    EXPECT_TRUE(std::filesystem::is_directory(drive + "/Windows/System32"));
    // Called for its effect on the disk, not its result. The check after it needs a host file
    // system that tells letter case apart.
    SystemDirectory();
    EXPECT_FALSE(std::filesystem::exists(drive + "/windows")) << "no second windows folder";
}

TEST(NativeMachine, LanguageFromTheLocale) {
    struct Case {
        const char* lang;
        const char* name;
        uint16_t id;
    };
    const Case cases[] = {{"ru_RU.UTF-8", "Russian", 0x0419},
                          {"zh_CN.UTF-8", "Chinese (Simplified)", 0x0804},
                          {"de_DE.UTF-8", "English", 0x0409}};
    for (const Case& c : cases) {
        // LC_ALL and LC_MESSAGES outrank LANG, so both are cleared or the host's own locale could
        // decide the result. The German case shows the fallback to English.
        ScopedEnv all("LC_ALL", nullptr), messages("LC_MESSAGES", nullptr), lang("LANG", c.lang);
        EXPECT_EQ(SystemLanguageEnglishName(), c.name);
        EXPECT_EQ(SystemUiLanguage(), c.id);
    }
}

}  // namespace
}  // namespace qz
