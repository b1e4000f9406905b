// A member passes only when its data decodes, in a method the reader knows,
// to exactly the size its record gives and to its CRC: a method the reader
// does not decode (AES is method 99) is skipped with its own reason and never
// CRC-checked, and output shorter or longer than the record says fails the
// member whatever the CRC says. No output of a failed member stays behind.
#include <gtest/gtest.h>

#include <filesystem>

#include "ArchiveTestSupport.h"
#include "archive/UnZipper.h"

namespace qz {
namespace {

using test::Bytes;

struct Case {
    const char* title;
    test::ZipEntry member;
    uint32_t claimedSize;  // the uncompressed size both records give
    TSkipReason reason;
};

test::ZipEntry Member(const char* name, const std::string& data, uint16_t method, uint16_t flags,
                      uint32_t crc) {
    test::ZipEntry e = test::Entry(name, test::ToBytes(data));
    e.method = method;
    e.flags = flags;
    e.useCrcOverride = true;
    e.crcOverride = crc;
    return e;
}

std::vector<Case> Cases() {
    const uint32_t helloCrc = test::Crc32Of(test::ToBytes("hello"));
    return {
        {"AES (method 99) with a stored CRC of 0", Member("aes.txt", "0123456789abcdef", 99, 1, 0), 16,
         TSkipReason::srUnsupportedMethod},
        {"method 99 not encrypted", Member("m99.txt", "xyz", 99, 0, 0), 3, TSkipReason::srUnsupportedMethod},
        {"method 7", Member("m7.txt", "xyz", 7, 0, 0), 3, TSkipReason::srUnsupportedMethod},
        {"method 9 with an empty file's CRC", Member("m9.txt", "", 9, 0, 0), 0, TSkipReason::srUnsupportedMethod},
        {"shorter than its record, right CRC", Member("short.txt", "hello", 0, 0, helloCrc), 10,
         TSkipReason::srDataError},
        {"longer than its record, CRC of what fits", Member("long.txt", "hello world", 0, 0, 0), 5,
         TSkipReason::srDataError},
    };
}

// The archive: the case's member, then good.txt.
Bytes ArchiveOf(const Case& c) {
    test::ZipWriter w;
    w.Add(c.member);
    w.Add(test::Entry("good.txt", test::ToBytes("good")));
    Bytes bytes = w.Build();
    test::PutLE32(bytes, w.localOffsets[0] + 22, c.claimedSize);
    test::PutLE32(bytes, w.centralOffsets[0] + 24, c.claimedSize);
    return bytes;
}

TEST(MemberSizeAndMethod, FailingMembersAreSkippedWithTheirReason) {
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.title);
        test::TempDir dir;
        test::WriteFile(dir / "a.zip", ArchiveOf(c));
        TUnZipper zip;
        zip.SetZipName(dir / "a.zip");
        zip.SetDestDir(dir / "out");
        zip.SetDoAll(true);
        zip.SetPassword("any");
        std::vector<TSkipReason> skipped;
        int badCrc = 0;
        int badPassword = 0;
        std::vector<std::string> ended;
        zip.OnSkippingFile = [&](TUnZipper& z, TSkipReason reason, const std::string&, int) {
            skipped.push_back(reason);
            EXPECT_FALSE(z.SkipDetail().empty());
        };
        zip.OnBadCRC = [&](TUnZipper&, uint32_t, uint32_t, int) { ++badCrc; };
        zip.OnBadPassword = [&](TUnZipper&, int, std::string&) { ++badPassword; };
        zip.OnEndUnZip = [&](TUnZipper& z, int index, const std::string&) { ended.push_back(z.FullName(index)); };
        EXPECT_EQ(zip.UnZip(), 1);
        EXPECT_EQ(skipped, std::vector<TSkipReason>{c.reason});
        EXPECT_EQ(badCrc, 0);
        EXPECT_EQ(badPassword, 0) << "no password is tried on data the reader cannot decode";
        EXPECT_EQ(ended, std::vector<std::string>{"good.txt"});
        EXPECT_FALSE(std::filesystem::exists(dir.Path() / "out" / c.member.name));
    }
}

TEST(MemberSizeAndMethod, TestingGivesTheSameVerdicts) {
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.title);
        test::TempDir dir;
        test::WriteFile(dir / "a.zip", ArchiveOf(c));
        TUnZipper zip;
        zip.SetZipName(dir / "a.zip");
        zip.SetDoAll(true);
        zip.SetTestOnly(true);
        std::vector<TSkipReason> skipped;
        zip.OnSkippingFile = [&](TUnZipper&, TSkipReason reason, const std::string&, int) {
            skipped.push_back(reason);
        };
        EXPECT_EQ(zip.UnZip(), 1);
        EXPECT_EQ(skipped, std::vector<TSkipReason>{c.reason});
    }
}

}  // namespace
}  // namespace qz
