// One member that cannot be written, or whose data cannot be read, never ends
// the run: it is skipped with its reason (srFileOpenError, srDataError), no
// partial output of it stays behind, and the members after it are extracted.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "ArchiveTestSupport.h"
#include "archive/UnZipper.h"

namespace qz {
namespace {

namespace fs = std::filesystem;
using test::Bytes;
using test::Entry;
using test::ZipWriter;

const Bytes kLast = test::ToBytes("the member after the bad one");

// One case: the archive's members (the last one is always "z.txt", which
// must come out), what is done to the archive bytes and to the destination
// before the run, and the reason the bad member is skipped with.
struct Case {
    const char* title;
    std::vector<test::ZipEntry> members;
    std::function<void(Bytes&, const ZipWriter&)> damage;
    std::function<void(const fs::path& out)> prepare;
    const char* skippedName;
    TSkipReason reason;
};

struct Skip {
    TSkipReason reason;
    std::string name;
    std::string detail;
};

class UnwritableMember : public ::testing::Test {
protected:
    test::TempDir dir;

    // Runs case c; gives what UnZip returned, with the skips and the ended members.
    int Run(const Case& c, std::vector<Skip>& skips, std::vector<std::string>& ended) {
        ZipWriter w;
        for (const test::ZipEntry& e : c.members) w.Add(e);
        w.Add(Entry("z.txt", kLast));
        Bytes bytes = w.Build();
        if (c.damage) c.damage(bytes, w);
        test::WriteFile(dir / "a.zip", bytes);
        const fs::path out = dir.Path() / "out";
        fs::create_directories(out);
        if (c.prepare) c.prepare(out);
        TUnZipper zip;
        zip.SetZipName(dir / "a.zip");
        zip.SetDestDir(dir / "out");
        zip.SetDoAll(true);
        zip.SetRecreateDirs(true);
        zip.SetOverwriteMode(TUZOverwriteMode::Always);
        zip.OnSkippingFile = [&](TUnZipper& z, TSkipReason r, const std::string& name, int) {
            skips.push_back({r, name, z.SkipDetail()});
        };
        zip.OnEndUnZip = [&](TUnZipper& z, int index, const std::string&) { ended.push_back(z.FullName(index)); };
        return zip.UnZip();
    }
};

// The central record of member i claims size bytes (compressed and not).
void ClaimSize(Bytes& bytes, const ZipWriter& w, size_t i, uint32_t size) {
    test::PutLE32(bytes, w.centralOffsets[i] + 20, size);
    test::PutLE32(bytes, w.centralOffsets[i] + 24, size);
}

std::vector<Case> Cases() {
    return {
        {"a member named .", {Entry(".", test::ToBytes("dot"))}, nullptr, nullptr, ".",
         TSkipReason::srFileOpenError},
        {"a member named a/.", {Entry("a/.", test::ToBytes("dot"))}, nullptr, nullptr, "a\\.",
         TSkipReason::srFileOpenError},
        {"a name longer than the system allows", {Entry(std::string(300, 'n') + ".txt", test::ToBytes("long"))},
         nullptr, nullptr, nullptr, TSkipReason::srFileOpenError},
        {"a file where a folder must be made",
         {Entry("f", test::ToBytes("file")), Entry("f/g.txt", test::ToBytes("below"))}, nullptr, nullptr,
         "f\\g.txt", TSkipReason::srFileOpenError},
        {"an existing folder in the way", {Entry("d.txt", test::ToBytes("data"))}, nullptr,
         [](const fs::path& out) { fs::create_directories(out / "d.txt" / "inside"); }, "d.txt",
         TSkipReason::srFileOpenError},
        {"a local header past the archive's end", {Entry("far.txt", test::ToBytes("far"))},
         [](Bytes& b, const ZipWriter& w) { test::PutLE32(b, w.centralOffsets[0] + 42, 0x00100000); }, nullptr,
         "far.txt", TSkipReason::srDataError},
        {"a local header without its signature", {Entry("sig.txt", test::ToBytes("sig"))},
         [](Bytes& b, const ZipWriter& w) { test::PutLE32(b, w.localOffsets[0], 0x12345678); }, nullptr, "sig.txt",
         TSkipReason::srDataError},
        {"data cut off by the archive's end", {Entry("big.bin", Bytes(100000, 'b'))},
         [](Bytes& b, const ZipWriter& w) { ClaimSize(b, w, 0, 200000); }, nullptr, "big.bin",
         TSkipReason::srDataError},
    };
}

TEST_F(UnwritableMember, IsSkippedWithItsReasonAndTheRunGoesOn) {
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.title);
        std::vector<Skip> skips;
        std::vector<std::string> ended;
        const int count = Run(c, skips, ended);
        ASSERT_EQ(skips.size(), 1u);
        EXPECT_EQ(skips[0].reason, c.reason);
        if (c.skippedName) {
            EXPECT_EQ(skips[0].name, c.skippedName);
        }
        EXPECT_FALSE(skips[0].detail.empty()) << "the reason beyond the skip reason";
        EXPECT_EQ(count, static_cast<int>(c.members.size())) << "all but the bad member";
        ASSERT_FALSE(ended.empty());
        EXPECT_EQ(ended.back(), "z.txt");
        EXPECT_EQ(test::ReadFile((dir.Path() / "out" / "z.txt").string()), kLast);
        fs::remove_all(dir.Path() / "out");
    }
}

TEST_F(UnwritableMember, NoPartialOutputOfDataCutOff) {
    const Case c = Cases().back();
    std::vector<Skip> skips;
    std::vector<std::string> ended;
    Run(c, skips, ended);
    EXPECT_FALSE(fs::exists(dir.Path() / "out" / "big.bin"));
}

// Read-only places stop the writer only when it is not the superuser.
bool ReadOnlyFolderStopsWriting(const fs::path& folder) {
    fs::create_directories(folder);
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec, fs::perm_options::replace);
    test::WriteFile((folder / "probe").string(), test::ToBytes("x"));
    const bool stopped = !fs::exists(folder / "probe");
    fs::remove(folder / "probe");
    return stopped;
}

TEST_F(UnwritableMember, AReadOnlyFolderInTheWaySkipsItsMembersOnly) {
    const fs::path locked = dir.Path() / "out" / "locked";
    if (!ReadOnlyFolderStopsWriting(locked)) {
        fs::permissions(locked, fs::perms::owner_all, fs::perm_options::replace);
        GTEST_SKIP() << "read-only folders do not stop this user (the superuser)";
    }
    const Case c{"a read-only folder", {Entry("locked/in.txt", test::ToBytes("in"))}, nullptr, nullptr,
                 "locked\\in.txt", TSkipReason::srFileOpenError};
    std::vector<Skip> skips;
    std::vector<std::string> ended;
    EXPECT_EQ(Run(c, skips, ended), 1);
    fs::permissions(locked, fs::perms::owner_all, fs::perm_options::replace);
    ASSERT_EQ(skips.size(), 1u);
    EXPECT_EQ(skips[0].reason, TSkipReason::srFileOpenError);
    EXPECT_EQ(ended, std::vector<std::string>{"z.txt"});
}

}  // namespace
}  // namespace qz
