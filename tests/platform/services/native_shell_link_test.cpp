// The native .lnk writer, read back by lnkinfo (liblnk-utils): every field we
// write is checked, for ASCII and for Windows-1251 paths.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>

#include "ScratchFolder.h"
#include "WineRunner.h"
#include "platform/services/FileSystem.h"
#include "platform/services/Shell.h"

namespace qz {
namespace {

using test::ScopedEnv;

// The "name : value" lines of lnkinfo's report (names trimmed), and the
// lines of its summary ("Contains ...") under the name "flags".
std::map<std::string, std::string> LnkInfo(const std::string& hostPath, const char* codePage) {
    // Stays empty if the command can't be started; the fields then read as empty strings and the
    // comparisons in the tests fail.
    std::map<std::string, std::string> fields;
    // The code page tells lnkinfo how to decode the link's 8-bit strings. Error output is merged
    // in so that it goes through the same parsing.
    FILE* pipe = popen(("lnkinfo -c " + std::string(codePage) + " '" + hostPath + "' 2>&1").c_str(), "r");
    if (pipe == nullptr) return fields;
    char line[2048];
    while (fgets(line, sizeof line, pipe) != nullptr) {
        std::string text(line);
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
        // Report lines are indented with tabs. A line that is empty, or holds nothing but tabs,
        // has no other character and is skipped.
        const size_t first = text.find_first_not_of('\t');
        if (first == std::string::npos) continue;
        text = text.substr(first);
        if (text.rfind("Contains ", 0) == 0) {
            // Joined in the order of the report, so that one comparison covers the whole set and
            // an unexpected extra line fails it too.
            fields["flags"] += text + ";";
            continue;
        }
        // Splits at the first colon followed by a space, so a drive colon in a value stays whole:
        // "Local path : C:\x" gives the name "Local path" and the value "C:\x". Headings without
        // such a pair are skipped, and a repeated name keeps its last value.
        const size_t colon = text.find(": ");
        if (colon == std::string::npos) continue;
        std::string name = text.substr(0, colon);
        while (!name.empty() && (name.back() == '\t' || name.back() == ' ')) name.pop_back();
        fields[name] = text.substr(colon + 2);
    }
    pclose(pipe);
    return fields;
}

bool HaveLnkInfo() { return std::system("command -v lnkinfo >/dev/null 2>&1") == 0; }

TEST(NativeShellLink, LnkInfoReadsEveryField) {
    if (!HaveLnkInfo()) GTEST_SKIP() << "lnkinfo (liblnk-utils) is not installed";
    test::ScratchFolder folder;
    // This file in the root of the drive supplies the volume label, expected below without its
    // line break. It is written before the shortcut is made, since the label is stored in the
    // link.
    std::ofstream(folder.HostRoot() + "/drive_c/.windows-label") << "QZDISK\n";
    ASSERT_TRUE(EnsureDirectory("C:\\windows\\system32"));
    // The content is five bytes long, which is the file size expected from the link.
    ASSERT_TRUE(test::WriteWholeFile("C:\\windows\\system32\\cleanrun.exe", "MZ..."));
    ASSERT_TRUE(EnsureDirectory("C:\\QZ4\\UNINST"));
    ASSERT_TRUE(CreateShortcut("C:\\windows\\system32\\cleanrun.exe", "\"C:\\QZ4\\UNINST\\qzforomp1_0.log\"",
                               "C:\\windows\\system32", "C:\\QZ4\\UNINST\\QZforOpenMPUninstall.lnk"));
    auto info = LnkInfo(folder.HostRoot() + "/drive_c/QZ4/UNINST/QZforOpenMPUninstall.lnk", "windows-1252");
    EXPECT_EQ(info["flags"],
              "Contains a relative path string;Contains a working directory string;"
              "Contains a command line arguments string;");
    EXPECT_EQ(info["Local path"], "C:\\windows\\system32\\cleanrun.exe");
    // Counted from the link's own folder: two steps up from C:\QZ4\UNINST to the root of the
    // drive, then down to the target.
    EXPECT_EQ(info["Relative path"], "..\\..\\windows\\system32\\cleanrun.exe");
    EXPECT_EQ(info["Working directory"], "C:\\windows\\system32");
    EXPECT_EQ(info["Command line arguments"], "\"C:\\QZ4\\UNINST\\qzforomp1_0.log\"");
    EXPECT_EQ(info["Drive type"], "Fixed (3)");
    EXPECT_EQ(info["Drive serial number"], "0x00000000");
    EXPECT_EQ(info["Volume label"], "QZDISK");
    EXPECT_EQ(info["File size"], "5 bytes");
    // 0x20 is the Windows archive attribute, the one an ordinary file carries.
    EXPECT_EQ(info["File attribute flags"], "0x00000020");
    // The time is that of the file just written and differs from run to run, so only its presence
    // is checked.
    EXPECT_NE(info["Modification time"], "Not set (0)");
    EXPECT_EQ(info["Icon index"], "0");
    // This lnkinfo reports the show command and hot key from the wrong fields
    // (it does so for links the shell wrote too); ShellLinkFormat's own test
    // checks those bytes.
}

TEST(NativeShellLink, Cp1251PathsAndAMissingTarget) {
    if (!HaveLnkInfo()) GTEST_SKIP() << "lnkinfo (liblnk-utils) is not installed";
    test::ScratchFolder folder;
    // The byte strings for paths below are in 1251, the second of the two code pages.
    ScopedEnv pages("QZ_CODEPAGES", "866,1251");
    ASSERT_TRUE(EnsureDirectory("C:\\\xCF\xF0\xEE\xE3\xF0\xE0\xEC\xEC\xFB"));  // Программы
    // C:\QZ4 was never made, so the target doesn't exist. The shortcut must be written all the
    // same, with the size and time left at zero.
    ASSERT_TRUE(CreateShortcut("C:\\QZ4\\\xE7\xE0\xE4\xE0\xF7\xE8.exe", "-l ru", "",      // задачи.exe
                               "C:\\\xCF\xF0\xEE\xE3\xF0\xE0\xEC\xEC\xFB\\QZ.lnk"));
    const std::string linkFile = folder.HostRoot() + "/drive_c/\xD0\x9F\xD1\x80\xD0\xBE\xD0\xB3\xD1\x80\xD0\xB0"
                                                     "\xD0\xBC\xD0\xBC\xD1\x8B/QZ.lnk";
    ASSERT_TRUE(std::filesystem::exists(linkFile)) << "the link's name is UTF-8 on disk";
    auto info = LnkInfo(linkFile, "windows-1251");
    // The link was made from 1251 bytes, but lnkinfo decodes them with the code page it was given
    // and prints UTF-8.
    const std::string target = "C:\\QZ4\\\xD0\xB7\xD0\xB0\xD0\xB4\xD0\xB0\xD1\x87\xD0\xB8.exe";  // in UTF-8
    EXPECT_EQ(info["Local path"], target);
    // The link lies one folder below the root of the drive, hence a single step up.
    EXPECT_EQ(info["Relative path"], "..\\QZ4\\\xD0\xB7\xD0\xB0\xD0\xB4\xD0\xB0\xD1\x87\xD0\xB8.exe");
    EXPECT_EQ(info["Command line arguments"], "-l ru");
    // Uses count because the index operator would insert an empty string and hide the difference
    // between a missing field and an empty one.
    EXPECT_EQ(info.count("Working directory"), 0u) << "an empty working directory is not stored";
    EXPECT_EQ(info["File size"], "0 bytes");
    EXPECT_EQ(info["Modification time"], "Not set (0)");
}

TEST(NativeShellLink, LongPathIsCutAndMissingFolderFails) {
    test::ScratchFolder folder;
    const std::string base = folder.Path() + "\\";
    // Pads the name so that the whole path has exactly the greatest length allowed. The scratch
    // path must be shorter than that limit, or the subtraction would wrap around.
    const std::string cut = base + std::string(kMaxShortcutPathLength - base.size(), 'n');
    // All of "tail.lnk" lies past the limit, so the link is expected under the cut name, without
    // its extension.
    ASSERT_TRUE(CreateShortcut("C:\\t.exe", "", "", cut + "tail.lnk"));
    EXPECT_TRUE(FileIsThere(cut));
    // The folder of the link is not made on demand; the call reports failure instead.
    EXPECT_FALSE(CreateShortcut("C:\\t.exe", "", "", folder.Path("no-dir\\x.lnk")));
}

TEST(NativeShellLink, WineReadsItThroughIShellLinkA) {
    // An empty reader path means that the program was not built, so the test is skipped as it is
    // without Wine.
    if (!test::WineIsInstalled() || std::string(QZ_LNK_READ_EXE).empty()) {
        GTEST_SKIP() << "wine or the MinGW compiler for the reader is not installed";
    }
    test::ScratchFolder folder;
    ASSERT_TRUE(EnsureDirectory("C:\\QZ4\\UNINST"));
    ASSERT_TRUE(test::WriteWholeFile("C:\\QZ4\\cleanrun.exe", "MZ"));
    // The arguments hold quotes, a backslash path and a switch after them, to show that they come
    // back unaltered as one string.
    ASSERT_TRUE(CreateShortcut("C:\\QZ4\\cleanrun.exe", "\"C:\\QZ4\\UNINST\\qz.log\" -x", "C:\\QZ4",
                               "C:\\QZ4\\UNINST\\u.lnk"));
    // Wine sees this machine root's drive C: through Z:.
    const std::string link = "Z:" + folder.HostRoot() + "/drive_c/QZ4/UNINST/u.lnk";
    int exitCode = 0;
    const std::string output =
        test::RunUnderWine(test::ShellQuoted(QZ_LNK_READ_EXE) + " " + test::ShellQuoted(link), exitCode);
    // The reader's output is shown on failure, and the text is compared only once the reader has
    // succeeded.
    ASSERT_EQ(exitCode, 0) << output;
    EXPECT_EQ(output,  // a Windows console program ends its lines with CR LF
              "path=C:\\QZ4\\cleanrun.exe\r\n"
              "arguments=\"C:\\QZ4\\UNINST\\qz.log\" -x\r\n"
              "workdir=C:\\QZ4\r\n");
}

}  // namespace
}  // namespace qz
