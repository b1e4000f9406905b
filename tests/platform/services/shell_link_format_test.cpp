// The .lnk encoding: the header, the LinkInfo layout and the relative path.
#include <gtest/gtest.h>

#include "platform/services/native/ShellLinkFormat.h"

namespace qz {
namespace {

uint32_t U32(const std::vector<uint8_t>& bytes, size_t at) {
    return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | static_cast<uint32_t>(bytes[at + 3]) << 24;
}

TEST(ShellLinkFormat, RelativePaths) {
    struct Case {
        const char* link;
        const char* target;
        const char* relative;
    };
    const Case cases[] = {
        {"C:\\QZ4\\UNINST\\u.lnk", "C:\\QZ4\\UNINST\\cleanrun.exe", ".\\cleanrun.exe"},
        {"C:\\QZ4\\UNINST\\u.lnk", "C:\\windows\\system32\\cleanrun.exe", "..\\..\\windows\\system32\\cleanrun.exe"},
        {"C:\\QZ4\\UNINST\\u.lnk", "c:\\qz4\\bin\\qz.exe", "..\\bin\\qz.exe"},
        {"C:\\u.lnk", "C:\\a\\b.exe", ".\\a\\b.exe"},
        {"C:\\QZ4\\u.lnk", "D:\\QZ4\\b.exe", ""},
        {"\\\\server\\share\\u.lnk", "C:\\b.exe", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(RelativeLinkPath(c.link, c.target), c.relative) << c.link << " " << c.target;
}

TEST(ShellLinkFormat, HeaderAndLinkInfo) {
    ShellLinkFields fields;
    fields.localBasePath = "C:\\QZ4\\qz.exe";
    fields.relativePath = u".\\qz.exe";
    fields.arguments = u"-l en";
    fields.fileSize = 1234;
    fields.volumeLabel = "DISK";
    const std::vector<uint8_t> bytes = EncodeShellLink(fields);
    ASSERT_GT(bytes.size(), 0x4Cu + 0x1Cu);
    EXPECT_EQ(U32(bytes, 0), 0x4Cu);
    EXPECT_EQ(U32(bytes, 4), 0x00021401u);                 // CLSID Data1
    EXPECT_EQ(U32(bytes, 0x14), 0x02u | 0x08 | 0x20 | 0x80);  // LinkInfo, relative path, arguments, Unicode
    EXPECT_EQ(U32(bytes, 0x34), 1234u);
    EXPECT_EQ(U32(bytes, 0x38), 0u);  // IconIndex
    EXPECT_EQ(U32(bytes, 0x3C), 1u);  // ShowCommand SW_SHOWNORMAL
    EXPECT_EQ(U32(bytes, 0x40), 0u);  // HotKey and Reserved1
    const size_t info = 0x4C;
    const uint32_t infoSize = U32(bytes, info);
    EXPECT_EQ(U32(bytes, info + 4), 0x1Cu);
    EXPECT_EQ(U32(bytes, info + 8), 1u);
    const uint32_t basePath = U32(bytes, info + 16);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&bytes[info + basePath])), "C:\\QZ4\\qz.exe");
    const uint32_t volume = U32(bytes, info + 12);
    EXPECT_EQ(U32(bytes, info + volume + 4), 3u);  // DRIVE_FIXED
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&bytes[info + volume + 16])), "DISK");
    // After LinkInfo: the relative path, the arguments, the terminal block.
    const size_t strings = info + infoSize;
    EXPECT_EQ(bytes[strings], 8u);
    EXPECT_EQ(bytes.size(), strings + 2 + 16 + 2 + 10 + 4);
    EXPECT_EQ(U32(bytes, bytes.size() - 4), 0u);
}

}  // namespace
}  // namespace qz
