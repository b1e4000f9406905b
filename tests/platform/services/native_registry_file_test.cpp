// The native registry file: its REGEDIT4 text, values kept across writes,
// the Program Files value read from it, and the file imported by Wine's own
// regedit and read back with `wine reg query`.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "ScratchFolder.h"
#include "platform/Exceptions.h"
#include "platform/Registry.h"

namespace qz {
namespace {

std::string HostFileText(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

void WriteHostFile(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// Runs a shell command and returns its standard output.
std::string Output(const std::string& command) {
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return output;
    char buffer[4096];
    for (size_t got; (got = fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, got);
    pclose(pipe);
    return output;
}

TEST(NativeRegistry, WritesARegedit4File) {
    test::ScratchFolder folder;
    WriteRegistryString(RegistryRoot::ClassesRoot, "\\.qz", "", "qz");
    WriteRegistryString(RegistryRoot::ClassesRoot, "qz\\Shell\\Open\\command", "", "\"C:\\QZ4\\qz.exe\" \"%1\"");
    WriteRegistryString(RegistryRoot::LocalMachine, "SOFTWARE\\QZ", "Name", "value");
    WriteRegistryString(RegistryRoot::ClassesRoot, ".QZ", "", "qz2");  // same key, other case
    EXPECT_EQ(HostFileText(folder.HostRoot() + "/registry.reg"),
              "REGEDIT4\r\n"
              "\r\n[HKEY_CLASSES_ROOT\\.qz]\r\n@=\"qz2\"\r\n"
              "\r\n[HKEY_CLASSES_ROOT\\qz\\Shell\\Open\\command]\r\n"
              "@=\"\\\"C:\\\\QZ4\\\\qz.exe\\\" \\\"%1\\\"\"\r\n"
              "\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\QZ]\r\n\"Name\"=\"value\"\r\n");
}

TEST(NativeRegistry, ReadsTheProgramFilesValueAndKeepsOtherValues) {
    test::ScratchFolder folder;
    const std::string key = "\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion";
    EXPECT_FALSE(RegistryKeyExists(RegistryRoot::LocalMachine, key));
    EXPECT_EQ(ReadRegistryString(RegistryRoot::LocalMachine, key, "ProgramFilesDir"), std::nullopt);
    WriteHostFile(folder.HostRoot() + "/registry.reg",
                  "REGEDIT4\n\n; written by hand\n"
                  "[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion]\n"
                  "\"ProgramFilesDir\"=\"D:\\\\Programme\"\n"
                  "\"Build\"=dword:00000001\n"
                  "\"Blob\"=hex:01,02,\\\n  03\n");
    EXPECT_TRUE(RegistryKeyExists(RegistryRoot::LocalMachine, key));
    EXPECT_TRUE(RegistryKeyExists(RegistryRoot::LocalMachine, "SOFTWARE\\Microsoft"));
    EXPECT_EQ(ReadRegistryString(RegistryRoot::LocalMachine, key, "programfilesdir"), "D:\\Programme");
    EXPECT_EQ(ReadRegistryString(RegistryRoot::LocalMachine, key, "Build"), std::nullopt) << "not text";
    WriteRegistryString(RegistryRoot::ClassesRoot, ".qz", "", "qz");
    const std::string text = HostFileText(folder.HostRoot() + "/registry.reg");
    EXPECT_NE(text.find("\"Build\"=dword:00000001\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\"Blob\"=hex:01,02,  03\r\n"), std::string::npos) << text;
    EXPECT_EQ(ReadRegistryString(RegistryRoot::LocalMachine, key, "ProgramFilesDir"), "D:\\Programme");
}

TEST(NativeRegistry, FailuresRaise) {
    test::ScratchFolder folder;
    WriteHostFile(folder.HostRoot() + "/registry.reg", "not a registry file\r\n");
    EXPECT_THROW(WriteRegistryString(RegistryRoot::ClassesRoot, ".qz", "", "qz"), ERegistryException);
    EXPECT_EQ(HostFileText(folder.HostRoot() + "/registry.reg"), "not a registry file\r\n") << "left as it was";
    std::filesystem::remove(folder.HostRoot() + "/registry.reg");
    std::filesystem::create_directories(folder.HostRoot() + "/registry.reg.new/blocked");
    try {
        WriteRegistryString(RegistryRoot::ClassesRoot, ".qz", "", "qz");
        ADD_FAILURE() << "no error";
    } catch (const ERegistryException& error) {
        EXPECT_NE(error.Message().find("registry.reg"), std::string::npos) << error.Message();
    }
}

TEST(NativeRegistry, WineImportsTheFile) {
    if (std::system("command -v wine >/dev/null 2>&1") != 0) GTEST_SKIP() << "wine is not installed";
    test::ScratchFolder folder;
    const std::string value = "\"C:\\Program Files\\QZ4\\qz.exe\" \"%1\"";
    WriteRegistryString(RegistryRoot::ClassesRoot, ".qznative", "", "qznative");
    WriteRegistryString(RegistryRoot::ClassesRoot, "qznative\\Shell\\Open\\command", "", value);
    WriteRegistryString(RegistryRoot::ClassesRoot, "qznative\\DefaultIcon", "", "C:\\QZ4\\qz.exe,0");
    // A throw-away prefix of its own, made on first use.
    const std::string wine = "WINEPREFIX='" QZ_SERVICES_WINEPREFIX "' WINEDEBUG=-all "
                             "WINEDLLOVERRIDES='winemenubuilder.exe=d;mscoree,mshtml=' ";
    ASSERT_EQ(std::system((wine + "wine regedit /S 'Z:" + folder.HostRoot() + "/registry.reg' >/dev/null 2>&1").c_str()), 0);
    const std::string command = Output(wine + "wine reg query 'HKCR\\qznative\\Shell\\Open\\command' /ve 2>/dev/null");
    EXPECT_NE(command.find("REG_SZ    " + value), std::string::npos) << command;
    const std::string icon = Output(wine + "wine reg query 'HKCR\\qznative\\DefaultIcon' /ve 2>/dev/null");
    EXPECT_NE(icon.find("REG_SZ    C:\\QZ4\\qz.exe,0"), std::string::npos) << icon;
    const std::string extension = Output(wine + "wine reg query 'HKCR\\.qznative' /ve 2>/dev/null");
    EXPECT_NE(extension.find("REG_SZ    qznative"), std::string::npos) << extension;
}

}  // namespace
}  // namespace qz
