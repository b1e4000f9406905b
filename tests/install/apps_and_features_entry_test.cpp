// The Apps & Features entry and the registration record a successful run
// leaves: the values Windows shows and uninstalls with, the size of what was
// placed, and the earlier state of every association key, the first
// installation's state surviving a second one.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "InstallScratch.h"
#include "install/AppsAndFeaturesEntry.h"
#include "platform/services/Registry.h"

namespace qz {
namespace {

using test::InstallScratch;

TEST(AppsAndFeaturesEntryTest, KeyHoldsWhatWindowsShowsAndUninstallsWith) {
    InstallScratch m;
    EnsureDirectory(m.Install("UNINST"));
    m.Make(m.Install("a.bin"), std::string(1500, 'a'));
    m.Make(m.Install("b.txt"), std::string(10, 'b'));
    RegisterUninstallEntry(m.Changes(), m.d, {m.Install("a.bin"), m.Install("b.txt")}, {});
    const std::string key = std::string(kUninstallKeys) + "\\QZ for OpenMP";
    const std::string command = "\"" + m.d.SystemDir + "\\cleanrun.exe\" \"" + m.Install("UNINST\\qzforomp1_0.log") + "\"";
    auto value = [&](const char* name) { return ReadRegistryString(RegistryRoot::LocalMachine, key, name); };
    EXPECT_EQ(value("DisplayName"), "QZ for OpenMP");
    EXPECT_EQ(value("Publisher"), "QZ for OpenMP team");
    EXPECT_EQ(value("InstallLocation"), m.d.InstallDir);
    EXPECT_EQ(value("UninstallString"), command);
    EXPECT_EQ(value("QuietUninstallString"), command + " /S");
    EXPECT_EQ(value("DisplayVersion").value_or("").rfind(m.d.Version, 0), 0u);
    EXPECT_EQ(ReadRegistrationRecord(m.d.InstallDir).UninstallKey, key);
#ifndef _WIN32
    const std::string registry = test::ReadWholeFile(test::ScratchFolder::WindowsPath(m.folder.HostRoot() + "/registry.reg"));
    for (const char* line : {"\"EstimatedSize\"=dword:00000002", "\"NoModify\"=dword:00000001", "\"NoRepair\"=dword:00000001"})
        EXPECT_NE(registry.find(line), std::string::npos) << line << " not in\n" << registry;
#endif
    DeleteRegistryKey(RegistryRoot::LocalMachine, key);
}

TEST(AppsAndFeaturesEntryTest, AssociationKeysAreRecordedAsTheyWereBeforeTheFirstInstallation) {
    InstallScratch m;
    EnsureDirectory(m.Install("UNINST"));
    const std::string ext =
        "qza" + std::to_string(std::chrono::system_clock::now().time_since_epoch().count() % 1000000007);
    WriteRegistryString(RegistryRoot::ClassesRoot, "." + ext, "", "someone else's");
    m.d.FileExtList[0] = TFileExt{ext, m.d.InstallDir, "QZ4OMP.exe", "QZ task", 0};
    m.d.FileExtCount = 1;
    const std::vector<TAssociationKey> first = AssociationsBefore(m.d);
    ASSERT_EQ(first.size(), 6u);
    EXPECT_TRUE(first[0].Existed);
    EXPECT_EQ(first[0].Default, "someone else's");
    for (size_t i = 1; i < first.size(); ++i) EXPECT_FALSE(first[i].Existed) << first[i].Key;
    RegisterUninstallEntry(m.Changes(), m.d, {}, first);
    WriteRegistryString(RegistryRoot::ClassesRoot, "." + ext, "", ext);  // as the run registers it
    const std::vector<TAssociationKey> second = AssociationsBefore(m.d);
    ASSERT_EQ(second.size(), 6u);
    EXPECT_EQ(second[0].Default, "someone else's");
    DeleteRegistryKey(RegistryRoot::ClassesRoot, "." + ext);
    DeleteRegistryKey(RegistryRoot::LocalMachine, std::string(kUninstallKeys) + "\\QZ for OpenMP");
}

}  // namespace
}  // namespace qz
