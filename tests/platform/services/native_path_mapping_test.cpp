// The native backend's mapping of Windows paths to host paths below the
// machine root: drive letters, host paths, separators, letter case, and
// 8-bit names in UTF-8 on disk.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "ScratchFolder.h"
#include "platform/services/FileSystem.h"
#include "platform/services/native/PathMapping.h"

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

// A folder searched once is remembered; what others change in it afterwards
// (made, renamed, removed, the folder itself replaced) must still be found.
TEST(PathMapping, ChangesMadeAfterAFolderWasSearchedAreSeen) {
    ScratchFolder folder;
    const std::string drive = folder.HostRoot() + "/drive_c";
    const std::string work = drive + "/a/work";
    std::filesystem::create_directories(work);
    EXPECT_EQ(HostPathOf("C:\\a\\work\\readme.txt"), work + "/readme.txt");
    Touch(work + "/ReadMe.TXT");
    EXPECT_EQ(HostPathOf("C:\\a\\work\\README.txt"), work + "/ReadMe.TXT");
    std::filesystem::rename(work + "/ReadMe.TXT", work + "/Notes.txt");
    EXPECT_EQ(HostPathOf("C:\\a\\work\\readme.TXT"), work + "/readme.TXT");
    EXPECT_EQ(HostPathOf("C:\\a\\work\\NOTES.TXT"), work + "/Notes.txt");
    std::filesystem::remove(work + "/Notes.txt");
    EXPECT_EQ(HostPathOf("C:\\a\\work\\NOTES.TXT"), work + "/NOTES.TXT");
    // The folder's parent moved away and another folder made in its place.
    std::filesystem::rename(drive + "/a", drive + "/b");
    Touch(work + "/New.txt");
    EXPECT_EQ(HostPathOf("C:\\a\\work\\NEW.TXT"), work + "/New.txt");
    EXPECT_EQ(HostPathOf("C:\\b\\work\\new.txt"), drive + "/b/work/new.txt");
}

// Many folders searched in turn: the oldest are let go, and each folder still
// resolves names made in it since.
TEST(PathMapping, ManyFoldersSearchedInTurnStayCorrect) {
    ScratchFolder folder;
    const std::string drive = folder.HostRoot() + "/drive_c";
    const int folders = 100;
    for (int round = 0; round < 2; ++round) {
        for (int i = 0; i < folders; ++i) {
            const std::string name = "f" + std::to_string(i);
            std::filesystem::create_directories(drive + "/" + name);
            const std::string file = "File" + std::to_string(round) + ".txt";
            EXPECT_EQ(HostPathOf("C:\\" + name + "\\" + file), drive + "/" + name + "/" + file);
            Touch(drive + "/" + name + "/" + file);
            EXPECT_EQ(HostPathOf("C:\\" + name + "\\FILE" + std::to_string(round) + ".TXT"),
                      drive + "/" + name + "/" + file);
        }
    }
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
    // Letter case beyond ASCII: an upper-case Cyrillic name finds the lower-case
    // entry, also when the folder was last searched in another code page.
    Touch(drive + "/\xD0\xBF\xD0\xB0\xD0\xBF\xD0\xBA\xD0\xB0/f");  // папка
    {
        ScopedEnv western("QZ_CODEPAGES", "437,1252");
        EXPECT_FALSE(FileIsThere("C:\\\xCF\xC0\xCF\xCA\xC0\\F"));
    }
    ScopedEnv pages("QZ_CODEPAGES", "866,1251");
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
    {
        // The same current directory seen from another machine root lies on Z:.
        ScopedEnv otherRoot("QZ_MACHINE_ROOT", "/nonexistent-machine-root");
        EXPECT_EQ(CurrentDirectory().substr(0, 3), "Z:\\");
        EXPECT_EQ(CurrentDirectory(), WindowsPathOfHost(drive + "/work"));
        EXPECT_EQ(HostPathOf("sub\\f.txt"), drive + "/work/sub/f.txt");
    }
    EXPECT_EQ(CurrentDirectory(), "C:\\work");
    std::filesystem::current_path("/tmp");
    EXPECT_EQ(CurrentDirectory().substr(0, 3), "Z:\\");
    std::filesystem::current_path(previous);
}

}  // namespace
}  // namespace qz
