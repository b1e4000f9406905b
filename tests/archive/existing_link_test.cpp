// Links already in the destination: a symbolic link to a file or a folder on
// the way of a member could make the reader write wherever it points. Every
// member whose way down passes an existing link is skipped as unsafe, also
// when the link stays inside the destination: the reader does not judge where
// a link leads (it could be changed between the check and the write), so it
// follows none. A link is found also in a folder that an earlier member of
// the run passed through. The destination itself may be a link: it is the
// caller's choice. Host symbolic links exist on the native backend only.
#include <gtest/gtest.h>

#ifndef _WIN32
#include "ArchiveTestSupport.h"
#include "archive/UnZipper.h"

namespace qz {
namespace {

namespace fs = std::filesystem;

struct LinkCase {
    const char* what;
    const char* linkAt;      // below the destination
    const char* pointsTo;    // relative to the test folder
    bool toFolder;           // the target is made as a folder (else as a file, unless dangling)
    const char* member;      // stored name
    const char* mustNotExist;  // relative to the test folder: what writing through would make
    const char* before = "";   // a member extracted first, through the same folders
};

const LinkCase kCases[] = {
    {"a file link pointing outside", "f.txt", "outside/victim.txt", false, "f.txt", ""},
    {"a dangling file link pointing outside", "g.txt", "outside/new.txt", false, "g.txt", "outside/new.txt"},
    {"a folder link pointing outside", "d", "outside", true, "d/f.txt", "outside/f.txt"},
    {"a folder link below a real folder", "real/d", "outside", true, "real/d/e/f.txt", "outside/e"},
    {"a folder link found in another letter case", "Up", "outside", true, "UP/f.txt", "outside/f.txt"},
    {"a folder entry through a folder link", "d", "outside", true, "d/sub/", "outside/sub"},
    {"a folder link that stays inside", "in", "out/real", true, "in/f.txt", "out/real/f.txt"},
    {"a file link beside a member extracted before", "f.txt", "outside/victim.txt", false, "f.txt", "", "first.txt"},
    {"a file link in a folder a member passed before", "real/f.txt", "outside/new.txt", false, "real/f.txt",
     "outside/new.txt", "real/first.txt"},
    {"a folder link in a folder a member passed before", "real/d", "outside", true, "real/d/f.txt", "outside/f.txt",
     "real/first.txt"},
};

class ExistingLink : public ::testing::TestWithParam<LinkCase> {};

TEST_P(ExistingLink, TheMemberIsSkippedAsUnsafeAndTheRestExtracted) {
    const LinkCase& c = GetParam();
    test::TempDir dir;
    const fs::path out = dir.Path() / "out";
    fs::create_directories(out / "real");
    fs::create_directories(dir.Path() / "outside");
    test::WriteFile(dir / "outside/victim.txt", test::ToBytes("theirs"));
    if (c.toFolder) fs::create_directories(dir.Path() / c.pointsTo);
    fs::create_symlink(dir.Path() / c.pointsTo, out / c.linkAt);

    test::ZipWriter w;
    const std::string before = c.before;
    if (!before.empty()) w.Add(test::Entry(before, test::ToBytes("first")));
    const std::string member = c.member;
    w.Add(member.back() == '/' ? test::Entry(member) : test::Entry(member, test::ToBytes("ours")));
    w.Add(test::Entry("plain/ok.txt", test::ToBytes("fine")));
    test::WriteFile(dir / "a.zip", w.Build());

    TUnZipper zip;
    std::vector<std::pair<TSkipReason, std::string>> skipped;
    std::string detail;
    zip.OnSkippingFile = [&](TUnZipper& z, TSkipReason reason, const std::string& name, int) {
        skipped.emplace_back(reason, name);
        detail = z.SkipDetail();
    };
    zip.SetZipName(dir / "a.zip");
    zip.SetDestDir(out.string());
    zip.SetDoAll(true);
    zip.SetRecreateDirs(true);
    zip.SetOverwriteMode(TUZOverwriteMode::Always);
    EXPECT_EQ(zip.UnZip(), before.empty() ? 1 : 2) << c.what;
    ASSERT_EQ(skipped.size(), 1u) << c.what;
    EXPECT_EQ(skipped[0].first, TSkipReason::srUnsafeName) << c.what;
    EXPECT_NE(detail.find("is a link already in the destination"), std::string::npos) << c.what << ": " << detail;
    EXPECT_EQ(test::ReadFile(dir / "outside/victim.txt"), test::ToBytes("theirs")) << c.what;
    if (*c.mustNotExist != '\0') {
        EXPECT_FALSE(test::Exists(dir / c.mustNotExist)) << c.what;
    }
    EXPECT_TRUE(fs::is_symlink(out / c.linkAt)) << c.what << ": the link itself stays";
    EXPECT_EQ(test::ReadFile((out / "plain/ok.txt").string()), test::ToBytes("fine")) << c.what;
    if (!before.empty()) {
        EXPECT_EQ(test::ReadFile((out / before).string()), test::ToBytes("first")) << c.what;
    }
}

INSTANTIATE_TEST_SUITE_P(Table, ExistingLink, ::testing::ValuesIn(kCases));

TEST(ExistingLinkTop, ADestinationThatIsItselfALinkIsUsed) {
    test::TempDir dir;
    fs::create_directories(dir.Path() / "real");
    fs::create_symlink(dir.Path() / "real", dir.Path() / "dest");
    test::ZipWriter w;
    w.Add(test::Entry("a/b.txt", test::ToBytes("kept")));
    test::WriteFile(dir / "a.zip", w.Build());
    TUnZipper zip;
    zip.SetZipName(dir / "a.zip");
    zip.SetDestDir(dir / "dest");
    zip.SetDoAll(true);
    zip.SetRecreateDirs(true);
    EXPECT_EQ(zip.UnZip(), 1);
    EXPECT_EQ(test::ReadFile(dir / "real/a/b.txt"), test::ToBytes("kept"));
}

}  // namespace
}  // namespace qz
#endif
