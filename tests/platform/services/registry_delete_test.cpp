// DWORD values, and keys and values deleted again, as the Apps & Features
// entry is made and the uninstaller takes it away: a deleted key takes every
// key below it, the root is never deleted, deleting what is not there
// succeeds; natively a registry left without keys is no file.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "ScratchFolder.h"
#include "platform/services/Registry.h"

namespace qz {
namespace {

TEST(RegistryDelete, DwordValuesAndKeysComeAndGo) {
    test::ScratchFolder folder;  // natively a fresh machine root with an empty registry
    const std::string key = "Software\\QZ test " +
                            std::to_string(std::chrono::system_clock::now().time_since_epoch().count() % 1000000007);
    constexpr RegistryRoot hklm = RegistryRoot::LocalMachine;
    WriteRegistryString(hklm, key, "DisplayName", "QZ for OpenMP");
    WriteRegistryDword(hklm, key, "EstimatedSize", 1234);
    WriteRegistryString(hklm, key + "\\Below", "", "below");
    EXPECT_EQ(ReadRegistryString(hklm, key, "EstimatedSize"), std::nullopt);  // not text
    EXPECT_TRUE(DeleteRegistryValue(hklm, key, "DisplayName"));
    EXPECT_EQ(ReadRegistryString(hklm, key, "DisplayName"), std::nullopt);
    EXPECT_TRUE(RegistryKeyExists(hklm, key));
    EXPECT_TRUE(DeleteRegistryValue(hklm, key, "never there"));
    EXPECT_TRUE(DeleteRegistryKey(hklm, key));
    EXPECT_FALSE(RegistryKeyExists(hklm, key));
    EXPECT_FALSE(RegistryKeyExists(hklm, key + "\\Below"));
    EXPECT_TRUE(DeleteRegistryKey(hklm, key));
    EXPECT_TRUE(DeleteRegistryValue(hklm, key, "DisplayName"));
    EXPECT_FALSE(DeleteRegistryKey(hklm, ""));
    EXPECT_FALSE(DeleteRegistryKey(hklm, "\\"));
#ifndef _WIN32
    EXPECT_FALSE(std::filesystem::exists(folder.HostRoot() + "/registry.reg"));
#endif
}

#ifndef _WIN32
TEST(RegistryDelete, NativeDwordIsWrittenAsRegeditDoes) {
    test::ScratchFolder folder;
    WriteRegistryDword(RegistryRoot::LocalMachine, "Software\\QZ", "NoModify", 1);
    WriteRegistryDword(RegistryRoot::LocalMachine, "Software\\QZ", "EstimatedSize", 0xABCDEF);
    EXPECT_EQ(test::ReadWholeFile(test::ScratchFolder::WindowsPath(folder.HostRoot() + "/registry.reg")),
              "REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\Software\\QZ]\r\n\"NoModify\"=dword:00000001\r\n"
              "\"EstimatedSize\"=dword:00abcdef\r\n");
}
#endif

}  // namespace
}  // namespace qz
