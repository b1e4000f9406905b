// Names derived from the setup program's path, the Program Files search and
// the version label's date.
#include "setup/SetupPaths.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>

#include "TempDir.h"
#include "TestText.h"
#include "platform/services/FileSystem.h"
#include "platform/services/Registry.h"
#include "setup/SetupDefinition.h"

namespace qz {
namespace {

// The folder ends before the last backslash, so a file in a drive's root gives "X:" without one.
// Only the last extension of the file name is cut: "my.setup.exe" becomes "my.setup.dat". The dot
// in the folder "a.b" does not count, so "D:\a.b\setup" still gives "setup.dat".
TEST(SetupPaths, NamesFromTheProgramPath) {
    struct Case { const char* program; const char* startDir; const char* archive; const char* config; };
    const Case cases[] = {
        {"C:\\setup\\inst.exe", "C:\\setup", "inst.dat", "C:\\setup\\inst.ini"},
        {"X:\\inst.exe", "X:", "inst.dat", "X:\\inst.ini"},
        {"D:\\a.b\\Setup.EXE", "D:\\a.b", "Setup.dat", "D:\\a.b\\Setup.ini"},
        {"D:\\a.b\\setup", "D:\\a.b", "setup.dat", "D:\\a.b\\setup.ini"},
        {"D:\\dir\\my.setup.exe", "D:\\dir", "my.setup.dat", "D:\\dir\\my.setup.ini"}};
    for (const Case& c : cases) {
        EXPECT_EQ(StartDirOf(c.program), c.startDir) << c.program;
        EXPECT_EQ(ArchiveNameOf(c.program), c.archive) << c.program;
        EXPECT_EQ(ConfigFileOf(c.program), c.config) << c.program;
    }
}

// Volume 1 has the plain archive name. A later volume has its number appended after the extension,
// so volume 3 is "setup.dat3".
TEST(SetupPaths, VolumesLieInStartDir) {
    SetupDefinition d;
    d.StartDir = "C:\\s";
    d.ArchiveName = "setup.dat";
    EXPECT_EQ(ArchiveVolumePath(d, 1), "C:\\s\\setup.dat");
    EXPECT_EQ(ArchiveVolumePath(d, 3), "C:\\s\\setup.dat3");
}

#ifdef _WIN32
// This reads the registry of the machine that runs the test, so the exact folder is unknown and
// only a value that is not empty can be expected.
TEST(SetupPaths, RegistryOfTheMachine) {
    EXPECT_FALSE(RegistryProgramFilesDir().empty());
}
#endif

// A registry value that is not empty is returned as given. The test makes no such folder.
TEST(SetupPaths, RegistryValueWinsOverTheDriveScans) {
    EXPECT_EQ(FindProgramFilesDir("E:\\Programme"), "E:\\Programme");
}

#ifndef _WIN32
// Drives are folders drive_<letter> under the machine root of the native backend.
class DriveScan : public testing::Test {
protected:
    void SetUp() override {
        const char* old = std::getenv("QZ_MACHINE_ROOT");
        saved_ = old != nullptr ? old : "";
        // Kept beside saved_ because an empty saved_ could mean either an unset variable or one
        // set to an empty string.
        hadRoot_ = old != nullptr;
        // Must come before the DirectoryIsThere call below, so that the new machine is laid out
        // under root_, where remove_all then clears its drive C.
        setenv("QZ_MACHINE_ROOT", root_.Host().c_str(), 1);
        // The backend lays out a new machine like a fresh Wine prefix, with
        // C:\Program Files; each test builds its own drives instead.
        DirectoryIsThere("C:\\");
        // Without this, C:\Program Files would exist in every test and win scans that expect a
        // later drive, such as the "E:" of FirstDriveRootNeedNotBeC.
        std::filesystem::remove_all(root_.Host() / "drive_c");
    }
    // Puts the variable back as it was, set or unset, so that tests run later in the same process
    // do not see this machine.
    void TearDown() override {
        if (hadRoot_) setenv("QZ_MACHINE_ROOT", saved_.c_str(), 1);
        else unsetenv("QZ_MACHINE_ROOT");
    }
    void MakeDirectory(const std::string& relative) { std::filesystem::create_directories(root_.Host() / relative); }

    test::TempDir root_;
    std::string saved_;
    bool hadRoot_ = false;
};

// Drive C exists but has neither folder, so the scan moves on to D. There both folders exist and
// the x86 one is preferred; E is not reached.
TEST_F(DriveScan, X86DirectoryWinsOnTheFirstDriveThatHasOne) {
    MakeDirectory("drive_c");
    MakeDirectory("drive_d/Program Files (x86)");
    MakeDirectory("drive_d/Program Files");
    MakeDirectory("drive_e/Program Files");
    EXPECT_EQ(FindProgramFilesDir(""), "D:\\Program Files (x86)");
}

// Drive order counts before the kind of folder: the plain folder on C beats the x86 one on D.
TEST_F(DriveScan, PlainProgramFilesWhenNoX86) {
    MakeDirectory("drive_c/Program Files");
    MakeDirectory("drive_d/Program Files (x86)");
    EXPECT_EQ(FindProgramFilesDir(""), "C:\\Program Files");
}

// F is created first, yet C is found, so the order is that of the letters. The result is the bare
// drive without a backslash.
TEST_F(DriveScan, FirstDriveRootWhenNoProgramFilesAnywhere) {
    MakeDirectory("drive_f");
    MakeDirectory("drive_c");
    EXPECT_EQ(FindProgramFilesDir(""), "C:");
}

// The folder on D would win a scan, so the final result shows that the registry value takes
// precedence. Before the value is written, the registry lookup gives an empty string.
TEST_F(DriveScan, RegistryValueFirst) {
    MakeDirectory("drive_d/Program Files");
    EXPECT_EQ(RegistryProgramFilesDir(), "");
    WriteRegistryString(RegistryRoot::LocalMachine, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion", "ProgramFilesDir",
                        "E:\\Programme");
    EXPECT_EQ(RegistryProgramFilesDir(), "E:\\Programme");
    EXPECT_EQ(FindProgramFilesDir(RegistryProgramFilesDir()), "E:\\Programme");
}

// "Programs" does not count as a Program Files folder, so E is chosen only as the first drive that
// exists.
TEST_F(DriveScan, FirstDriveRootNeedNotBeC) {
    MakeDirectory("drive_f");
    MakeDirectory("drive_e/Programs");
    EXPECT_EQ(FindProgramFilesDir(""), "E:");
}
#endif

TEST(VersionLabel, DateFormatTokens) {
    // A DOS date holds the years since 1980 from bit 9 up, the month in bits 5 to 8 and the day in
    // the low five bits. It fills the upper half of the stamp; the lower half, the time, is zero
    // here. For 2026 the year part is 46; from 2044 on it would reach the sign bit.
    const int32_t stamp = static_cast<int32_t>((((2026 - 1980) << 9) | (3 << 5) | 5) << 16);
    EXPECT_EQ(FormatDosDate(stamp, "dd.mm.yyyy"), "05.03.2026");
    EXPECT_EQ(FormatDosDate(stamp, "d/m/yy"), "5/3/26");
}

// SetUp names an archive but does not create it. A test that needs a date writes inst.dat itself,
// and the other relies on its absence.
class VersionLabelFromArchive : public testing::Test {
protected:
    void SetUp() override {
        SetupDefinition& d = definition_;
        StoreMessageTexts(d, test::LanguageOf("en"));
        d.Version = "1.9";
        d.StartDir = dir_.Path();
        d.ArchiveName = "inst.dat";
    }
    test::TempDir dir_;
    SetupDefinition definition_;
};

TEST_F(VersionLabelFromArchive, FromTheArchivesLastWriteDate) {
    dir_.Write("inst.dat", "PK");
    // Noon of 7 August 2025 in local time, far from any midnight.
    std::tm noon{};
    noon.tm_year = 2025 - 1900;
    // Months count from 0 in std::tm, so 7 is August.
    noon.tm_mon = 7;
    noon.tm_mday = 7;
    noon.tm_hour = 12;
    // Lets mktime work out whether daylight saving applies, so that the hour stays noon in local
    // time.
    noon.tm_isdst = -1;
    const auto when = std::chrono::system_clock::from_time_t(std::mktime(&noon));
    // The file clock may count from another starting point than the system clock, so the distance
    // from now is carried over instead of the time itself. The two calls to now() differ slightly,
    // which cannot matter twelve hours from midnight.
    std::filesystem::last_write_time(
        dir_.Host() / "inst.dat",
        std::filesystem::file_time_type::clock::now() + (when - std::chrono::system_clock::now()));
    EXPECT_EQ(VersionLabelText(definition_), "Version 1.9 (Build 07.08.2025)");
}

TEST_F(VersionLabelFromArchive, EmptyWhenTheArchiveCannotBeDated) {
    EXPECT_EQ(VersionLabelText(definition_), "");
}

}  // namespace
}  // namespace qz
