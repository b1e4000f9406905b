// The native registry file: its REGEDIT4 text, values kept across writes,
// the Program Files value read from it, and the file imported by Wine's own
// regedit and read back with `wine reg query`.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "ScratchFolder.h"
#include "WineRunner.h"
#include "platform/services/Exceptions.h"
#include "platform/services/Registry.h"

namespace qz {
namespace {

// Binary mode keeps CR LF as it is on disk, which the exact comparisons below rely on. A file that
// can't be opened gives an empty string.
std::string HostFileText(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// Replaces the whole file without translating line ends. The temporary stream closes at the end of
// the statement, so the text is on disk before the next registry call.
void WriteHostFile(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

TEST(NativeRegistry, WritesARegedit4File) {
    test::ScratchFolder folder;
    // The leading backslash is not part of the key: the section below reads HKEY_CLASSES_ROOT\.qz.
    // An empty value name stands for the key's default value, written as @.
    WriteRegistryString(RegistryRoot::ClassesRoot, "\\.qz", "", "qz");
    WriteRegistryString(RegistryRoot::ClassesRoot, "qz\\Shell\\Open\\command", "", "\"C:\\QZ4\\qz.exe\" \"%1\"");
    WriteRegistryString(RegistryRoot::LocalMachine, "SOFTWARE\\QZ", "Name", "value");
    WriteRegistryString(RegistryRoot::ClassesRoot, ".QZ", "", "qz2");  // same key, other case
    // The whole text is compared, so a second section for .QZ would show. The key keeps its first
    // spelling and takes the last value, and quotes and backslashes inside values are escaped with
    // a backslash.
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
    // Without a registry file a key is simply absent and a value reads as nullopt; neither raises.
    EXPECT_FALSE(RegistryKeyExists(RegistryRoot::LocalMachine, key));
    EXPECT_EQ(ReadRegistryString(RegistryRoot::LocalMachine, key, "ProgramFilesDir"), std::nullopt);
    // Written past the registry functions after they have already looked once, so an earlier
    // answer of absent must not stick. The text differs on purpose from what the writer makes:
    // bare LF, a comment, Software in mixed case and a hex value continued on a second line.
    WriteHostFile(folder.HostRoot() + "/registry.reg",
                  "REGEDIT4\n\n; written by hand\n"
                  "[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion]\n"
                  "\"ProgramFilesDir\"=\"D:\\\\Programme\"\n"
                  "\"Build\"=dword:00000001\n"
                  "\"Blob\"=hex:01,02,\\\n  03\n");
    EXPECT_TRUE(RegistryKeyExists(RegistryRoot::LocalMachine, key));
    // No section names this key itself; it exists because a deeper key does.
    EXPECT_TRUE(RegistryKeyExists(RegistryRoot::LocalMachine, "SOFTWARE\\Microsoft"));
    EXPECT_EQ(ReadRegistryString(RegistryRoot::LocalMachine, key, "programfilesdir"), "D:\\Programme");
    EXPECT_EQ(ReadRegistryString(RegistryRoot::LocalMachine, key, "Build"), std::nullopt) << "not text";
    // A change under another root saves the file anew, so the values read from the hand-written
    // text must pass through that save.
    WriteRegistryString(RegistryRoot::ClassesRoot, ".qz", "", "qz");
    const std::string text = HostFileText(folder.HostRoot() + "/registry.reg");
    EXPECT_NE(text.find("\"Build\"=dword:00000001\r\n"), std::string::npos) << text;
    // The continued line is joined by dropping the backslash and the line break, while the two
    // spaces that began the second line stay: 01,02, and then two spaces and 03.
    EXPECT_NE(text.find("\"Blob\"=hex:01,02,  03\r\n"), std::string::npos) << text;
    EXPECT_EQ(ReadRegistryString(RegistryRoot::LocalMachine, key, "ProgramFilesDir"), "D:\\Programme");
}

// A writer killed between writing the new file and renaming it leaves the
// new file behind; the next change (a rollback that finds nothing to undo
// included) leaves no trace of it.
TEST(NativeRegistry, AHalfSavedFileOfAKilledWriterIsDiscarded) {
    test::ScratchFolder folder;
    const std::string registry = folder.HostRoot() + "/registry.reg";
    WriteRegistryString(RegistryRoot::ClassesRoot, ".qz", "", "qz");
    const std::string before = HostFileText(registry);
    // The pass without a change must run first: it compares the file with the text saved before
    // the loop, which the other pass alters by writing qz2.
    for (const bool changes : {false, true}) {
        // Planted afresh in each pass, and cut off in the middle of a section header as an
        // interrupted write would leave it.
        WriteHostFile(registry + ".new", "REGEDIT4\r\n\r\n[HKEY_CLA");
        if (changes) {
            WriteRegistryString(RegistryRoot::ClassesRoot, ".qz", "", "qz2");
        } else {
            // Deleting a value that isn't there counts as success and must leave the registry file
            // byte for byte the same.
            EXPECT_TRUE(DeleteRegistryValue(RegistryRoot::ClassesRoot, ".qz", "never written"));
            EXPECT_EQ(HostFileText(registry), before);
        }
        EXPECT_FALSE(std::filesystem::exists(registry + ".new")) << (changes ? "after a change" : "after no change");
    }
    EXPECT_EQ(ReadRegistryString(RegistryRoot::ClassesRoot, ".qz", ""), "qz2");
}

TEST(NativeRegistry, FailuresRaise) {
    test::ScratchFolder folder;
    WriteHostFile(folder.HostRoot() + "/registry.reg", "not a registry file\r\n");
    // The first line is not the REGEDIT4 header, so the write raises instead of replacing a file
    // it can't read.
    EXPECT_THROW(WriteRegistryString(RegistryRoot::ClassesRoot, ".qz", "", "qz"), ERegistryException);
    EXPECT_EQ(HostFileText(folder.HostRoot() + "/registry.reg"), "not a registry file\r\n") << "left as it was";
    // Cleared away so that the check after the two refused writes can tell whether either of them
    // created a file.
    std::filesystem::remove(folder.HostRoot() + "/registry.reg");
    // A line break would let the rest of a text read as entries of its own.
    EXPECT_THROW(WriteRegistryString(RegistryRoot::ClassesRoot, ".qz", "",
                                     "x\"\r\n\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE]\r\n@=\"y"),
                 ERegistryException);
    // In a key name the line break would end the section header early, so names are refused just
    // as values are.
    EXPECT_THROW(WriteRegistryString(RegistryRoot::ClassesRoot, ".qz\n[x]", "", "qz"), ERegistryException);
    EXPECT_FALSE(std::filesystem::exists(folder.HostRoot() + "/registry.reg"));
    // A folder that isn't empty takes the name of the new file. It can be neither opened for
    // writing nor removed by a plain remove, so the save has to fail.
    std::filesystem::create_directories(folder.HostRoot() + "/registry.reg.new/blocked");
    try {
        WriteRegistryString(RegistryRoot::ClassesRoot, ".qz", "", "qz");
        // Reached only if nothing was thrown. The try block is used in place of EXPECT_THROW
        // because the message is checked too.
        ADD_FAILURE() << "no error";
    } catch (const ERegistryException& error) {
        EXPECT_NE(error.Message().find("registry.reg"), std::string::npos) << error.Message();
    }
}

TEST(NativeRegistry, WineImportsTheFile) {
    if (!test::WineIsInstalled()) GTEST_SKIP() << "wine is not installed";
    test::ScratchFolder folder;
    const std::string value = "\"C:\\Program Files\\QZ4\\qz.exe\" \"%1\"";
    WriteRegistryString(RegistryRoot::ClassesRoot, ".qznative", "", "qznative");
    WriteRegistryString(RegistryRoot::ClassesRoot, "qznative\\Shell\\Open\\command", "", value);
    WriteRegistryString(RegistryRoot::ClassesRoot, "qznative\\DefaultIcon", "", "C:\\QZ4\\qz.exe,0");
    int exitCode = 0;
    // The /S switch keeps regedit from opening a dialog that would wait for an answer. Wine's Z:
    // is the host's root, so the host path follows it directly.
    test::RunUnderWine("regedit /S " + test::ShellQuoted("Z:" + folder.HostRoot() + "/registry.reg"), exitCode);
    // Stops here on a failed import, since the queries below would then say nothing about the
    // file.
    ASSERT_EQ(exitCode, 0);
    const struct {
        const char* key;
        std::string expected;
    } checks[] = {
        {"HKCR\\qznative\\Shell\\Open\\command", "REG_SZ    " + value},
        {"HKCR\\qznative\\DefaultIcon", "REG_SZ    C:\\QZ4\\qz.exe,0"},
        {"HKCR\\.qznative", "REG_SZ    qznative"},
    };
    for (const auto& check : checks) {
        // The /ve switch asks for the default value, which is the one each write above set by
        // passing an empty name.
        const std::string output = test::RunUnderWine("reg query " + test::ShellQuoted(check.key) + " /ve", exitCode);
        // Searches rather than compares, because reg query prints the key and the value's name
        // around the type and data.
        EXPECT_NE(output.find(check.expected), std::string::npos) << check.key << ":\n" << output;
    }
}

}  // namespace
}  // namespace qz
