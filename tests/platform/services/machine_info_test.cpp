// Machine facts: the folders exist, the language is a known one, the own
// path names this test program.
#include <gtest/gtest.h>

#include "ScratchFolder.h"
#include "platform/services/CodePage.h"
#include "platform/services/FileSystem.h"
#include "platform/services/MachineInfo.h"

namespace qz {
namespace {

bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && SameTextIgnoreCase(text.substr(text.size() - end.size()), end);
}

TEST(MachineInfo, FoldersExist) {
    test::ScratchFolder folder;  // natively a bare machine root
    const std::string system = SystemDirectory();
    EXPECT_TRUE(EndsWith(system, "\\system32")) << system;
    EXPECT_TRUE(DirectoryIsThere(system)) << system;
    for (SpecialFolder special : {SpecialFolder::Programs, SpecialFolder::DesktopDirectory}) {
        const std::string path = SpecialFolderPath(special);
        EXPECT_EQ(path.substr(1, 2), ":\\") << path;
        EXPECT_TRUE(DirectoryIsThere(path)) << path;
    }
    EXPECT_TRUE(EndsWith(SpecialFolderPath(SpecialFolder::Programs), "\\Start Menu\\Programs"));
    EXPECT_TRUE(EndsWith(SpecialFolderPath(SpecialFolder::DesktopDirectory), "\\Desktop"));
}

TEST(MachineInfo, LanguageAndOwnPath) {
    const std::string language = SystemLanguageEnglishName();
    EXPECT_FALSE(language.empty());
    EXPECT_NE(SystemUiLanguage(), 0);
    const std::string own = OwnProgramPath();
    EXPECT_TRUE(EndsWith(own, "platform_services_tests") || EndsWith(own, "platform_services_tests.exe")) << own;
    EXPECT_TRUE(FileIsThere(own)) << own;
}

}  // namespace
}  // namespace qz
