// Registry values written under HKEY_CLASSES_ROOT (keys created as needed)
// and read back, as a file association is registered.
#include <gtest/gtest.h>

#include <chrono>

#include "ScratchFolder.h"
#include "platform/services/Registry.h"

namespace qz {
namespace {

TEST(Registry, WritesDefaultValuesCreatingKeysAndReadsThemBack) {
    test::ScratchFolder folder;  // natively a fresh machine root with an empty registry
    // A new extension each run: under Wine the prefix's registry outlives the test.
    const std::string ext =
        "qzt" + std::to_string(std::chrono::system_clock::now().time_since_epoch().count() % 1000000007);
    const struct {
        std::string key;
        std::string value;
    } entries[] = {
        {"." + ext, ext},
        {ext, "QZ test file"},
        {ext + "\\DefaultIcon", "C:\\Program Files\\QZ4\\qz.exe,-2"},
        {ext + "\\Shell", "Open"},
        {ext + "\\Shell\\Open", "Open"},
        {ext + "\\Shell\\Open\\command", "\"C:\\Program Files\\QZ4\\qz.exe\" \"%1\""},
    };
    EXPECT_FALSE(RegistryKeyExists(RegistryRoot::ClassesRoot, ext));
    for (const auto& entry : entries) WriteRegistryString(RegistryRoot::ClassesRoot, entry.key, "", entry.value);
    for (const auto& entry : entries) {
        EXPECT_EQ(ReadRegistryString(RegistryRoot::ClassesRoot, entry.key, ""), entry.value) << entry.key;
    }
    EXPECT_TRUE(RegistryKeyExists(RegistryRoot::ClassesRoot, "\\" + ext + "\\shell"));
    EXPECT_EQ(ReadRegistryString(RegistryRoot::ClassesRoot, ext + "\\SHELL\\open", ""), "Open");
    EXPECT_EQ(ReadRegistryString(RegistryRoot::ClassesRoot, ext + "\\Shell", "NoSuchValue"), std::nullopt);
    EXPECT_EQ(ReadRegistryString(RegistryRoot::ClassesRoot, ext + "\\NoSuchKey", ""), std::nullopt);
    // Writing again replaces the value.
    WriteRegistryString(RegistryRoot::ClassesRoot, ext + "\\Shell", "", "Edit");
    EXPECT_EQ(ReadRegistryString(RegistryRoot::ClassesRoot, ext + "\\Shell", ""), "Edit");
    EXPECT_FALSE(RegistryKeyExists(RegistryRoot::LocalMachine, "SOFTWARE\\QZ no such key"));
}

}  // namespace
}  // namespace qz
