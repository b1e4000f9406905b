// Archives made by Info-ZIP zip (every level, encrypted, streamed with data
// descriptors, split volumes renamed to numbered volumes, long encrypted
// members) extract identical to their sources; missing volumes end the run.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <thread>

#include "ArchiveTestSupport.h"
#include "archive/UnZipper.h"

namespace qz {
namespace {

namespace fs = std::filesystem;

// The folder counts as made only when its stamp file exists, and an empty string is the answer
// otherwise. Callers must test for empty before building paths, since an empty prefix would give
// paths such as "/tree-0.zip".
std::string FixtureDir() {
    const std::string dir = std::string(QZ_TEST_BINARY_DIR) + "/reader_fixtures";
    return test::Exists(dir + "/stamp") ? dir : std::string();
}

// Relative path (with '/') and content of every file below root.
std::map<std::string, test::Bytes> FilesBelow(const fs::path& root) {
    std::map<std::string, test::Bytes> files;
    // The iterator throws when root does not exist, so a caller that expects no files still needs
    // the folder itself to be there. Directories are passed over, so an empty one leaves no trace
    // in the map.
    for (const auto& entry : fs::recursive_directory_iterator(root))
        if (entry.is_regular_file())
            files[fs::relative(entry.path(), root).generic_string()] = test::ReadFile(entry.path().string());
    return files;
}

// Extracts archive with every directory into a fresh folder; the count.
int ExtractAll(const std::string& archive, const std::string& into, const std::string& password = "") {
    // A new unzipper for each call keeps handlers, password and open volumes of one extraction out
    // of the next. No handler is set, so the count is the only report the caller gets.
    TUnZipper zip;
    zip.SetZipName(archive);
    zip.SetDestDir(into);
    zip.SetDoAll(true);
    zip.SetRecreateDirs(true);
    zip.SetOverwriteMode(TUZOverwriteMode::Always);
    zip.SetPassword(password);
    return zip.UnZip();
}

// Shared ground for the tests that read the prepared archives. Google Test builds a new object for
// each test, so dir starts empty every time and sources is read again from the fixture tree.
class InfoZip : public ::testing::Test {
protected:
    void SetUp() override {
        fixtures = FixtureDir();
        // The skip returns from SetUp at once, so the tree is not looked for under an empty path,
        // and Google Test then leaves the test body out.
        if (fixtures.empty()) GTEST_SKIP() << "fixtures not made (no zip program)";
        sources = FilesBelow(fs::path(fixtures) / "tree");
    }
    std::string fixtures;
    std::map<std::string, test::Bytes> sources;
    test::TempDir dir;
};

TEST_F(InfoZip, EveryLevelEncryptedAndStreamedArchivesExtractIdentically) {
    struct Case {
        std::string archive;
        std::string password;
    };
    std::vector<Case> cases;
    for (int level = 0; level <= 9; ++level) cases.push_back({"tree-" + std::to_string(level) + ".zip", ""});
    cases.push_back({"tree-enc.zip", "fixture-pw"});
    cases.push_back({"streamed.zip", ""});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.archive);
        // Each archive gets its own folder, named after it, so files left by an earlier archive
        // cannot make a later comparison succeed.
        const std::string into = dir / c.archive;
        const int count = ExtractAll(fixtures + "/" + c.archive, into, c.password);
        EXPECT_EQ(count, 10) << "5 files and 5 directory entries";
        EXPECT_EQ(FilesBelow(into), sources);
        // The map comparison sees regular files only, so a lost empty directory would go unnoticed
        // without this check.
        EXPECT_TRUE(fs::is_directory(fs::path(into) / "empty dir"));
        // A cross-check of the fixture itself: unzip tests the same archive and must exit with 0,
        // which tells a bad archive apart from a bad extraction. The password option is left out
        // for plain archives.
        if (test::HaveInfoZip()) {
            const std::string pw = c.password.empty() ? "" : " -P " + c.password;
            EXPECT_EQ(test::RunHost("unzip -tqq" + pw + " '" + fixtures + "/" + c.archive + "'"), 0);
        }
    }
}

TEST_F(InfoZip, AWrongPasswordSkipsEveryEncryptedFile) {
    TUnZipper zip;
    int skipped = 0;
    zip.OnSkippingFile = [&](TUnZipper&, TSkipReason reason, const std::string&, int) {
        // The comparison adds 1 or 0, so a file skipped for some other reason leaves the total
        // below the 5 expected.
        skipped += reason == TSkipReason::srBadPassword;
    };
    zip.SetZipName(fixtures + "/tree-enc.zip");
    zip.SetDestDir(dir / "wrong");
    zip.SetDoAll(true);
    zip.SetRecreateDirs(true);
    zip.SetPassword("not-the-password");
    EXPECT_EQ(zip.UnZip(), 5) << "only the directory entries";
    EXPECT_EQ(skipped, 5);
    // Listing this folder works only because the directory entries were still extracted into it.
    // The check then shows that no partly decoded file stayed behind.
    EXPECT_TRUE(FilesBelow(dir / "wrong").empty());
}

// Encrypted members too long for the decryption ahead of whole members are
// decrypted a chunk ahead of their decoding: deflated and stored ones decode
// as their sources, and one damaged in its middle (its decoding stops early,
// the helper may be mid-chunk) fails its check without disturbing the
// members after it.
TEST(InfoZipLong, LongEncryptedMembersDecodeAndADamagedOneLeavesTheNextIntact) {
    // This test builds its own archive, so it needs the zip program but not the prepared fixtures.
    if (!test::HaveInfoZip()) GTEST_SKIP() << "no zip program";
    test::TempDir dir;
    const fs::path src = fs::path(dir / "src");
    fs::create_directories(src);
    static const char* const kWords[] = {"alpha", "omega", "thread", "chunk", "key", "cipher", "block", "zip"};
    std::string text;
    // The fixed seed makes the content the same on each run, so a failure can be repeated. The
    // unsigned arithmetic wraps at 32 bits by definition.
    uint32_t seed = 12345;
    while (text.size() < 3'000'000) {
        seed = seed * 1103515245u + 12345u;
        // Words from a list of eight repeat often enough for zip to deflate this text, while the
        // numbers mixed in keep it from being one simple pattern.
        text += kWords[(seed >> 16) % 8];
        text += (seed >> 8) % 13 == 0 ? '\n' : ' ';
        if ((seed >> 20) % 5 == 0) text += std::to_string(seed % 100000);
    }
    // The size is taken from the prefetch limit plus 500,000 bytes, so this member stays above the
    // limit even if the constant changes.
    test::Bytes noise(static_cast<size_t>(TMemberPrefetch::kLargestMember) + 500'000);
    // Each byte advances the generator once and keeps bits 23 to 30 of the new seed. Such noise
    // does not compress, so zip stores it instead of deflating it.
    for (uint8_t& b : noise) b = static_cast<uint8_t>((seed = seed * 1103515245u + 12345u) >> 23);
    test::WriteFile((src / "a-text.txt").string(), test::ToBytes(text));
    test::WriteFile((src / "b-noise.bin").string(), noise);
    // Dropping the first 1000 characters makes this text differ from a-text.txt in both length and
    // content, so mixing up the two members would show.
    test::WriteFile((src / "c-text.txt").string(), test::ToBytes(text.substr(1000)));
    const std::string archive = dir / "long.zip";
    // Changing into the folder first keeps the stored names free of a path. The order of the names
    // matters too: the member damaged later has an intact one on either side.
    ASSERT_EQ(test::RunHost("cd '" + src.string() + "' && zip -q -P long-pw '" + archive +
                            "' a-text.txt b-noise.bin c-text.txt"),
              0);
    EXPECT_EQ(ExtractAll(archive, dir / "out", "long-pw"), 3);
    EXPECT_EQ(FilesBelow(dir / "out"), FilesBelow(src));

    test::Bytes damaged = test::ReadFile(archive);
    // Inside the noise's data past its first chunk, counted from its name in
    // its local header.
    const std::string noiseName = "b-noise.bin";
    // The first match is the one in the local header, because the central directory, which repeats
    // the name, comes after all member data.
    const auto noiseAt = std::search(damaged.begin(), damaged.end(), noiseName.begin(), noiseName.end());
    // This must stop the test when the name is not found, as the next step moves 300,000 bytes on
    // from the position and writes there.
    ASSERT_NE(noiseAt, damaged.end());
    *(noiseAt + 300'000) ^= 0x40;
    test::WriteFile(dir / "damaged.zip", damaged);
    TUnZipper zip;
    std::vector<std::string> skipped;
    zip.OnSkippingFile = [&](TUnZipper&, TSkipReason, const std::string& name, int) { skipped.push_back(name); };
    zip.SetZipName(dir / "damaged.zip");
    zip.SetDestDir(dir / "out2");
    zip.SetDoAll(true);
    zip.SetPassword("long-pw");
    EXPECT_EQ(zip.UnZip(), 2);
    EXPECT_EQ(skipped, std::vector<std::string>{"b-noise.bin"});
    // Data was already decoded before the check failed, so this makes sure the unfinished file
    // does not remain on disk.
    EXPECT_FALSE(test::Exists(dir / "out2/b-noise.bin"));
    EXPECT_EQ(test::ReadFile(dir / "out2/a-text.txt"), test::ToBytes(text));
    EXPECT_EQ(test::ReadFile(dir / "out2/c-text.txt"), test::ToBytes(text.substr(1000)));
}

// Small encrypted members are decrypted ahead on a helper thread with its own
// handle of the archive. Whatever it meets, the extraction comes out as
// without it: a run where the helper fills its budget while the first file
// is handled, members appended under a second password (the helper read them
// with the first), and one damaged member among intact ones.
TEST(InfoZipSmall, SmallEncryptedMembersDecryptedAheadExtractAsWithoutTheHelper) {
    if (!test::HaveInfoZip()) GTEST_SKIP() << "no zip program";
    test::TempDir dir;
    const fs::path src = fs::path(dir / "src");
    fs::create_directories(src / "t");
    uint32_t seed = 777;
    std::vector<std::string> first, second;
    for (int i = 0; i < 24; ++i) {
        // The 24 members have 450,000 to 450,023 bytes and do not compress, so together they put
        // about 10.8 MB of encrypted data in front of the helper. The differing lengths would also
        // reveal swapped members.
        test::Bytes noise(450'000 + i);
        for (uint8_t& b : noise) b = static_cast<uint8_t>((seed = seed * 1103515245u + 12345u) >> 23);
        first.push_back("n" + std::to_string(i) + ".bin");
        test::WriteFile((src / first.back()).string(), noise);
    }
    // File i holds i * 37 numbers: t/0.txt is empty, t/1.txt has 37 and t/59.txt has 2183. The
    // empty one covers a member that has no content to decrypt.
    for (int i = 0; i < 60; ++i) {
        std::string text;
        // The first 30 texts join the noise files, making 54 members for password "one"; the other
        // 30 are for password "two".
        for (int w = 0; w < i * 37; ++w) text += std::to_string((seed = seed * 1103515245u + 12345u) >> 20) + ' ';
        (i < 30 ? first : second).push_back("t/" + std::to_string(i) + ".txt");
        test::WriteFile((src / (i < 30 ? first : second).back()).string(), test::ToBytes(text));
    }
    const auto zipFiles = [&](const std::string& archive, const std::string& password,
                              const std::vector<std::string>& files) {
        std::string command = "cd '" + src.string() + "' && zip -q -P " + password + " '" + archive + "'";
        for (const std::string& f : files) command += " '" + f + "'";
        return test::RunHost(command);
    };
    const std::string archive = dir / "small.zip";
    ASSERT_EQ(zipFiles(archive, "one", first), 0);
    // zip adds to an archive that already exists, so this second call must come after the first
    // and leaves one archive with two passwords.
    ASSERT_EQ(zipFiles(archive, "two", second), 0);

    TUnZipper zip;
    int askedForAnother = 0;
    zip.OnBadPassword = [&](TUnZipper&, int, std::string& password) {
        // The handler answers through the reference. As 30 members need "two" and only one
        // question is expected, the answer has to stay in force for the members that follow.
        ++askedForAnother;
        password = "two";
    };
    zip.OnEndUnZip = [](TUnZipper&, int index, const std::string&) {
        // The pause only gives the helper time to run ahead. None of the expected results depends
        // on how far it gets.
        if (index == 0) std::this_thread::sleep_for(std::chrono::milliseconds(300));
    };
    zip.SetZipName(archive);
    zip.SetDestDir(dir / "out");
    zip.SetDoAll(true);
    zip.SetRecreateDirs(true);
    zip.SetPassword("one");
    // 24 noise files and 60 texts make 84. The files were named one by one to zip, so no directory
    // entries add to the count.
    EXPECT_EQ(zip.UnZip(), 84);
    EXPECT_EQ(askedForAnother, 1);
    EXPECT_EQ(FilesBelow(dir / "out"), FilesBelow(src));

    test::Bytes damaged = test::ReadFile(archive);
    // A byte of the data of t/10.txt, past its local header (found by its
    // name) and its encryption header.
    const std::string name = "t/10.txt";
    const auto at = std::search(damaged.begin(), damaged.end(), name.begin(), name.end());
    ASSERT_NE(at, damaged.end());
    // The flipped bit lies 80 bytes past the end of the name, beyond any short extra field and the
    // 12-byte encryption header. With 370 numbers in t/10.txt, its data reaches well past that
    // point.
    damaged[static_cast<size_t>(at - damaged.begin()) + name.size() + 80] ^= 0x10;
    test::WriteFile(dir / "damaged.zip", damaged);
    TUnZipper selected;
    std::vector<std::string> skipped;
    selected.OnSkippingFile = [&](TUnZipper&, TSkipReason, const std::string& file, int) { skipped.push_back(file); };
    selected.SetZipName(dir / "damaged.zip");
    selected.SetDestDir(dir / "out2");
    selected.SetDoAll(false);
    selected.SetRecreateDirs(true);
    selected.SetPassword("one");
    // The masks use a backslash because member names are held that way. "t\1*" matches t\1.txt and
    // t\10.txt to t\19.txt, 11 members, and the damaged one brings that down to 10; 24 + 10 = 34.
    selected.SetFilesList({"n*", "t\\1*"});
    EXPECT_EQ(selected.UnZip(), 34);  // 24 noise files and t/1, t/11 to t/19
    // An assertion that ends the test is needed here, since front() on an empty vector is
    // undefined.
    ASSERT_FALSE(skipped.empty());
    EXPECT_EQ(skipped.front(), "t\\10.txt");
    EXPECT_FALSE(test::Exists(dir / "out2/t/10.txt"));
    EXPECT_EQ(test::ReadFile(dir / "out2/n23.bin"), test::ReadFile((src / "n23.bin").string()));
    EXPECT_EQ(test::ReadFile(dir / "out2/t/11.txt"), test::ReadFile((src / "t/11.txt").string()));
    EXPECT_FALSE(test::Exists(dir / "out2/t/2.txt"));
}

// Copies the numbered volumes into a folder of the test, without those listed.
std::string CopyVolumes(const std::string& fixtures, const test::TempDir& dir, const std::vector<int>& leaveOut) {
    const fs::path target = fs::path(dir / "set");
    fs::create_directories(target);
    for (const auto& entry : fs::directory_iterator(fixtures)) {
        const std::string name = entry.path().filename().string();
        // rfind with position 0 tests for a prefix. vol.zip passes it and is copied with the
        // numbered files, while vol.count is no volume and stays behind.
        if (name.rfind("vol.", 0) != 0 || name == "vol.count") continue;
        bool skip = false;
        // The number is appended to "vol.00", so leaveOut can name volumes 1 to 9 only; 10 would
        // give "vol.0010" and match nothing.
        for (int n : leaveOut) skip |= name == "vol.00" + std::to_string(n);
        if (!skip) fs::copy_file(entry.path(), target / name);
    }
    return (target / "vol.zip").string();
}

TEST_F(InfoZip, NumberedVolumesListAndExtractAcrossTheSet) {
    const std::string archive = CopyVolumes(fixtures, dir, {});
    TUnZipper zip;
    zip.SetZipName(archive);
    // Sorting by name is chosen on purpose: it puts "bin\" first in the listing, and it is an
    // order the extraction below has to set aside and then restore.
    zip.SetSortMode(TZipSortMode::ByName);
    zip.OpenArchive();
    EXPECT_EQ(zip.VolumeMode(), TVolumeMode::vmNumberedFiles);
    EXPECT_GT(zip.EndCentral().ThisDiskNumber, 1);
    EXPECT_EQ(zip.Count(), 10);
    EXPECT_EQ(zip.FullName(0), "bin\\");
    zip.CloseArchive();

    zip.SetDestDir(dir / "out");
    zip.SetDoAll(true);
    zip.SetRecreateDirs(true);
    std::vector<int> disks;
    // One entry is noted for each member started. Several members may begin on the same volume, so
    // equal neighbours are fine and only a step back to an earlier volume breaks the sorted check.
    zip.OnStartUnZip = [&](TUnZipper& z, int, const std::string&, bool&) { disks.push_back(z.CurrentDisk()); };
    EXPECT_EQ(zip.UnZip(), 10);
    EXPECT_EQ(FilesBelow(dir / "out"), sources);
    EXPECT_TRUE(std::is_sorted(disks.begin(), disks.end())) << "members are visited volume by volume";
    EXPECT_EQ(zip.SortMode(), TZipSortMode::ByName) << "the sort mode is restored after the run";
}

TEST_F(InfoZip, AMissingVolumeEndsTheRunInsteadOfBeingAskedForForever) {
    const std::string archive = CopyVolumes(fixtures, dir, {2});
    TUnZipper zip;
    zip.SetZipName(archive);
    zip.SetDestDir(dir / "out");
    zip.SetDoAll(true);
    zip.SetRecreateDirs(true);
    try {
        zip.UnZip();
        // FAIL records the failure and returns without throwing by default. An exception of
        // another type is not caught below and fails the test as well.
        FAIL() << "the missing volume was not noticed";
    } catch (const EIncompleteZip& e) {
        // The number and the file name are checked apart, so that the message tells the user both
        // which volume is wanted and which file was looked for.
        EXPECT_NE(e.Message().find("Volume 2 of the archive is missing"), std::string::npos) << e.Message();
        EXPECT_NE(e.Message().find("vol.002\" does not exist"), std::string::npos) << e.Message();
    }
}

TEST_F(InfoZip, AHandlerThatGivesNoNameCancelsAndOneThatRenamesIsFollowed) {
    const std::string archive = CopyVolumes(fixtures, dir, {});
    fs::rename(fs::path(dir / "set") / "vol.002", fs::path(dir / "set") / "second.part");
    TUnZipper zip;
    zip.SetZipName(archive);
    zip.SetDestDir(dir / "out");
    zip.SetDoAll(true);
    zip.SetRecreateDirs(true);
    std::vector<int> asked;
    zip.OnGetNextDisk = [&](TUnZipper&, int disk, std::string& name) {
        asked.push_back(disk);
        // The proposed name supplies the folder. Without a separator find_last_of gives npos, and
        // npos + 1 wraps to 0, so the folder is empty and the name stays relative.
        const std::string folder = name.substr(0, name.find_last_of("\\/") + 1);
        name = disk == 2 ? folder + "second.part" : folder + "vol.00" + std::to_string(disk);
    };
    EXPECT_EQ(zip.UnZip(), 10);
    EXPECT_EQ(FilesBelow(dir / "out"), sources);
    // The files alone would not prove that the handler was used, so volume 2 must appear among the
    // questions. It may be asked for more than once.
    EXPECT_NE(std::find(asked.begin(), asked.end(), 2), asked.end());

    zip.SetZipName(archive);
    zip.OnGetNextDisk = [](TUnZipper&, int, std::string& name) { name.clear(); };
    // The files of the first run are still in the folder, and Always keeps them from affecting how
    // the second run ends.
    zip.SetOverwriteMode(TUZOverwriteMode::Always);
    EXPECT_THROW(zip.UnZip(), EUserCanceled);
}

TEST(CorpusVolumes, TheSecureZipSplitSetExtractsAsNumberedVolumes) {
    QZ_REQUIRE_CORPUS();
    // .z01 ... .z05 become .001 ... .005; the last volume keeps the .zip name
    // and is also volume 6 (.006).
    test::TempDir dir;
    const fs::path set = fs::path(dir / "set");
    fs::create_directories(set);
    for (int i = 1; i <= 5; ++i)
        fs::copy_file(test::CorpusPath("sz_split.z0" + std::to_string(i)), set / ("sz_split.00" + std::to_string(i)));
    fs::copy_file(test::CorpusPath("sz_split.zip"), set / "sz_split.zip");
    fs::copy_file(test::CorpusPath("sz_split.zip"), set / "sz_split.006");
    TUnZipper zip;
    zip.SetZipName((set / "sz_split.zip").string());
    zip.SetDestDir(dir / "out");
    zip.SetDoAll(true);
    zip.SetRecreateDirs(true);
    zip.OpenArchive();
    // Maps each member name to its index, so the expected rows can come in any order.
    std::map<std::string, int> byName;
    for (int i = 0; i < zip.Count(); ++i) byName[zip.FullName(i)] = i;
    int rows = 0;
    for (const test::ExpectedMember& row : test::ReadExpectedTsv()) {
        if (row.archive.rfind("sz_split.zip", 0) != 0) continue;
        ++rows;
        std::string name = row.member;
        // The table writes names with '/', the unzipper gives them with a backslash, so the copy
        // is converted before the lookup.
        SlashesToBackslashes(name);
        const auto found = byName.find(name);
        // Ends the test for an unknown name, because found is dereferenced right after.
        ASSERT_NE(found, byName.end()) << row.member;
        EXPECT_EQ(zip.Member(found->second).UncompressedSize, row.size) << row.member;
        EXPECT_EQ(zip.Member(found->second).CRC32, row.crc) << row.member;
    }
    // Guards against a loop that matches no rows and so passes without checking anything.
    EXPECT_EQ(rows, 12);
    zip.CloseArchive();
    EXPECT_EQ(zip.UnZip(), zip.Count());
    for (const test::ExpectedMember& row : test::ReadExpectedTsv()) {
        if (row.archive.rfind("sz_split.zip", 0) != 0) continue;
        const test::Bytes data = test::ReadFile(dir / ("out/" + row.member));
        EXPECT_EQ(static_cast<int64_t>(data.size()), row.size) << row.member;
        // The checksum is computed from the extracted file, whereas the loop above compared only
        // what the archive's directory records.
        EXPECT_EQ(test::Crc32Of(data), row.crc) << row.member;
    }
}

}  // namespace
}  // namespace qz
