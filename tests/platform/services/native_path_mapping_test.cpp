// The native backend's mapping of Windows paths to host paths below the
// machine root: drive letters, host paths, separators, letter case, and
// 8-bit names in UTF-8 on disk.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "ScratchFolder.h"
#include "platform/FileSystem.h"
#include "platform/native/PathMapping.h"

namespace qz {
namespace {

using native::HostPathOf;
using native::WindowsPathOfHost;
using test::ScopedEnv;
using test::ScratchFolder;

void Touch(const std::string& hostPath) {
    std::filesystem::create_directories(std::filesystem::path(hostPath).parent_path());
    std::ofstream(hostPath) << "x";
}

TEST(PathMapping, MachineRootComesFromTheFirstSetting) {
    struct Case {
        const char* machineRoot;
        const char* winePrefix;
        const char* expected;
    };
    const Case cases[] = {{"/m/root", "/w/prefix", "/m/root"},
                          {nullptr, "/w/prefix", "/w/prefix"},
                          {"", "/w/prefix", "/w/prefix"},
                          {nullptr, nullptr, "/home/someone/.wine"}};
    ScopedEnv home("HOME", "/home/someone");
    for (const Case& c : cases) {
        ScopedEnv root("QZ_MACHINE_ROOT", c.machineRoot);
        ScopedEnv prefix("WINEPREFIX", c.winePrefix);
        EXPECT_EQ(native::MachineRoot(), c.expected);
    }
}

TEST(PathMapping, DriveLettersHostPathsAndSeparators) {
    ScratchFolder folder;
    const std::string root = folder.HostRoot();
    struct Case {
        const char* windows;
        std::string host;
    };
    const Case cases[] = {
        {"C:\\Program Files\\QZ4\\a.txt", root + "/drive_c/Program Files/QZ4/a.txt"},
        {"c:/windows/system32", root + "/drive_c/windows/system32"},
        {"D:\\data", root + "/drive_d/data"},
        {"C:\\", root + "/drive_c"},
        {"C:", root + "/drive_c"},
        {"C:\\a\\.\\b\\..\\c\\\\d\\", root + "/drive_c/a/c/d"},
        {"Z:\\tmp\\x", "/tmp/x"},
        {"z:\\", "/"},
        {"/tmp/x\\y", "/tmp/x/y"},
    };
    for (const Case& c : cases) EXPECT_EQ(HostPathOf(c.windows), c.host) << c.windows;
}

TEST(PathMapping, NamesResolveWithoutRegardToLetterCase) {
    ScratchFolder folder;
    const std::string drive = folder.HostRoot() + "/drive_c";
    Touch(drive + "/Program Files/QZ4/ReadMe.TXT");
    EXPECT_EQ(HostPathOf("C:\\PROGRAM FILES\\qz4\\readme.txt"), drive + "/Program Files/QZ4/ReadMe.TXT");
    // A missing part keeps its spelling; the parts before it are resolved.
    EXPECT_EQ(HostPathOf("c:\\program files\\New\\File.txt"), drive + "/Program Files/New/File.txt");
    EXPECT_TRUE(FileIsThere("C:\\program files\\QZ4\\README.txt"));
    // An exact match wins over another entry that differs only in case.
    Touch(drive + "/Program Files/QZ4/readme.txt");
    EXPECT_EQ(HostPathOf("C:\\Program Files\\QZ4\\readme.txt"), drive + "/Program Files/QZ4/readme.txt");
}

TEST(PathMapping, EightBitNamesAreUtf8OnDisk) {
    ScratchFolder folder;
    const std::string drive = folder.HostRoot() + "/drive_c";
    struct Case {
        const char* codePages;
        const char* ansi;
        const char* utf8;
    };
    const Case cases[] = {
        {"866,1251", "\xCF\xF0\xE8\xEC\xE5\xF0.txt", "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xBC\xD0\xB5\xD1\x80.txt"},  // Пример
        {"437,1252", "Caf\xE9 \xC4rger.txt", "Caf\xC3\xA9 \xC3\x84rger.txt"},                               // Café Ärger
    };
    for (const Case& c : cases) {
        ScopedEnv pages("QZ_CODEPAGES", c.codePages);
        EXPECT_EQ(HostPathOf(std::string("C:\\") + c.ansi), drive + "/" + c.utf8);
        EXPECT_EQ(WindowsPathOfHost(drive + "/" + c.utf8), std::string("C:\\") + c.ansi);
    }
    // Letter case beyond ASCII: an upper-case Cyrillic name finds the lower-case entry.
    ScopedEnv pages("QZ_CODEPAGES", "866,1251");
    Touch(drive + "/\xD0\xBF\xD0\xB0\xD0\xBF\xD0\xBA\xD0\xB0/f");  // папка
    EXPECT_TRUE(FileIsThere("C:\\\xCF\xC0\xCF\xCA\xC0\\F"));        // ПАПКА\F
}

TEST(PathMapping, HostPathsAppearOnTheirDrive) {
    ScratchFolder folder;
    const std::string drive = folder.HostRoot() + "/drive_c";
    std::filesystem::create_directories(drive + "/work");
    EXPECT_EQ(WindowsPathOfHost("/usr/bin/env"), "Z:\\usr\\bin\\env");
    EXPECT_EQ(WindowsPathOfHost("/"), "Z:\\");
    EXPECT_EQ(WindowsPathOfHost(drive + "/work/x.txt"), "C:\\work\\x.txt");
    EXPECT_EQ(WindowsPathOfHost(drive), "C:\\");
    // The current directory and relative names go the same way.
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(drive + "/work");
    EXPECT_EQ(CurrentDirectory(), "C:\\work");
    EXPECT_EQ(HostPathOf("sub\\f.txt"), drive + "/work/sub/f.txt");
    EXPECT_EQ(HostPathOf("\\top.txt"), drive + "/top.txt");
    std::filesystem::current_path("/tmp");
    EXPECT_EQ(CurrentDirectory().substr(0, 3), "Z:\\");
    std::filesystem::current_path(previous);
}

}  // namespace
}  // namespace qz
