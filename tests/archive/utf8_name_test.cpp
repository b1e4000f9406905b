// Names flagged UTF-8 (general purpose bit 11) are decoded as UTF-8 and
// converted to the system's code page; one with a character the code page
// lacks is skipped (srUnrepresentableName), never written under a name of
// question marks. Names without the flag stay OEM.
#include <gtest/gtest.h>

#include <filesystem>

#include "ArchiveTestSupport.h"
#include "archive/UnZipper.h"
#include "platform/services/CodePage.h"

namespace qz {
namespace {

test::ZipEntry Named(const std::string& name, uint16_t flags) {
    test::ZipEntry e = test::Entry(name, test::ToBytes("content"));
    e.flags = flags;
    return e;
}

struct Result {
    int count = 0;
    std::vector<std::string> names;    // FullName of every member
    std::vector<TSkipReason> skipped;
};

Result Extract(const std::vector<test::ZipEntry>& entries, const test::TempDir& dir) {
    test::ZipWriter w;
    for (const test::ZipEntry& e : entries) w.Add(e);
    test::WriteFile(dir / "u8.zip", w.Build());
    TUnZipper zip;
    zip.SetZipName(dir / "u8.zip");
    zip.SetDestDir(dir / "out");
    zip.SetDoAll(true);
    Result result;
    zip.OnSkippingFile = [&](TUnZipper&, TSkipReason reason, const std::string&, int) {
        result.skipped.push_back(reason);
    };
    result.count = zip.UnZip();
    for (int i = 0; i < zip.Count(); ++i) result.names.push_back(zip.FullName(i));
    return result;
}

TEST(Utf8Names, AFlaggedNameIsDecodedAsUtf8) {
    test::TempDir dir;
    const std::string cafe = "caf\xc3\xa9.txt";  // café.txt in UTF-8
    if (AnsiToUtf8(Utf8ToAnsi(cafe)) != cafe) GTEST_SKIP() << "the system's code page has no e acute";
    const Result result = Extract({Named(cafe, 0x0800)}, dir);
    EXPECT_EQ(result.count, 1);
    ASSERT_EQ(result.names.size(), 1u);
    EXPECT_EQ(result.names[0], Utf8ToAnsi(cafe));
    EXPECT_EQ(result.names[0].size(), 8u) << "one character, one byte of the code page";
    EXPECT_TRUE(result.skipped.empty());
}

TEST(Utf8Names, AFlaggedNameTheCodePageCannotHoldIsSkipped) {
    test::TempDir dir;
    const std::string world = "\xe4\xb8\x96\xe7\x95\x8c.txt";  // 世界.txt
    const Result result = Extract({Named(world, 0x0800), Named("plain.txt", 0)}, dir);
    EXPECT_EQ(result.count, 1);
    EXPECT_EQ(result.skipped, std::vector<TSkipReason>{TSkipReason::srUnrepresentableName});
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "out" / "??.txt"));
    EXPECT_TRUE(std::filesystem::exists(dir.Path() / "out" / "plain.txt"));
}

TEST(Utf8Names, WithoutTheFlagTheNameStaysOem) {
    test::TempDir dir;
    const std::string bytes = "caf\x82.txt";  // é in code page 437
    const Result result = Extract({Named(bytes, 0)}, dir);
    EXPECT_EQ(result.count, 1);
    std::string expected = bytes;
    OemToAnsi(expected);
    ASSERT_EQ(result.names.size(), 1u);
    EXPECT_EQ(result.names[0], expected);
}

}  // namespace
}  // namespace qz
