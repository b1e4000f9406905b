// Every member of the external corpus extracts through the component to the
// size and CRC-32 of expected.tsv, except those this reader cannot give by
// design (strong encryption, damaged archives other readers patch up), which
// fail their check and leave no file; archives that need their ZIP64 records
// are refused as such.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "ArchiveTestSupport.h"
#include "archive/UnZipper.h"

namespace qz {
namespace {

const std::map<std::string, std::string> kPasswords = {
    {"z2_zc.zip", "test"},       {"py_enc1.zip", "python"},  {"py_enc2.zip", "12345"},
    {"la_trenc.zip", "12345678"}, {"pt_7zl.zip", "password"}, {"pt_7zls.zip", "password"},
    {"pt_7zw.zip", "password"},  {"pt_7zws.zip", "password"}, {"wr_enc.zip", "1"},
};

enum class Outcome { Extracts, Fails, Either };

// What this reader gives for a member of the table, and why.
Outcome ExpectedOutcome(const test::ExpectedMember& row) {
    if (row.archive == "la_strong.zip" || row.archive == "la_strongp.zip")  // strong encryption
        return row.encrypted ? Outcome::Fails : Outcome::Extracts;
    if (row.archive == "la_basic.zip" && row.member == "file2") return Outcome::Fails;  // its stored CRC is wrong
    // Damaged archives whose rows come from a reader that patches them up.
    if (row.archive == "go_badbase.zip" || row.archive == "go_baddirsz.zip" || row.archive == "cc_sdd.zip")
        return Outcome::Either;
    return Outcome::Extracts;
}

bool IsAscii(const std::string& s) {
    for (unsigned char c : s)
        if (c >= 0x80) return false;
    return true;
}

TEST(CorpusExtraction, EveryMemberExtractsToItsSizeAndCrc) {
    QZ_REQUIRE_CORPUS();
    std::map<std::string, std::vector<test::ExpectedMember>> rows;
    for (const test::ExpectedMember& row : test::ReadExpectedTsv())
        // Volumes and la_msdos have their own tests.
        if (row.archive.find("(+") == std::string::npos && row.archive != "la_msdos.zip")
            rows[row.archive].push_back(row);
    ASSERT_GT(rows.size(), 90u);
    for (const auto& [archive, members] : rows) {
        SCOPED_TRACE(archive);
        test::TempDir dir;
        TUnZipper zip;
        std::set<std::string> extracted;  // stored names of members that passed their check
        zip.OnEndUnZip = [&](TUnZipper& z, int index, const std::string&) { extracted.insert(z.FullName(index)); };
        zip.SetIncompleteZipMode(TIncompleteZipMode::izAssumeBad);
        zip.SetDoAll(true);
        zip.SetRecreateDirs(true);
        zip.SetOverwriteMode(TUZOverwriteMode::Always);
        const auto password = kPasswords.find(archive);
        if (password != kPasswords.end()) zip.SetPassword(password->second);
        zip.SetZipName(test::CorpusPath(archive));
        zip.SetDestDir(dir / "out");
        try {
            zip.UnZip();
        } catch (const Exception& e) {
            // Values only in ZIP64 records: the archive is refused as such.
            const bool zip64 = archive.rfind("go_zip64", 0) == 0 || archive == "la_badeocd.zip";
            if (!zip64 || e.Message().find("ZIP64 archives are not supported") == std::string::npos)
                ADD_FAILURE() << e.Message();
            continue;
        }
        for (const test::ExpectedMember& row : members) {
            SCOPED_TRACE(row.member);
            std::string stored = row.member;
            if (row.nameHex != "-") {
                const test::Bytes raw = test::HexToBytes(row.nameHex);
                stored.assign(raw.begin(), raw.end());
            }
            bool representable = true;
            const bool passed = extracted.count(ConvertStoredName(stored, row.flags, &representable)) == 1;
            // A UTF-8 name the system's code page cannot write is skipped.
            const Outcome outcome = representable ? ExpectedOutcome(row) : Outcome::Fails;
            if (outcome == Outcome::Fails) {
                EXPECT_FALSE(passed);
                EXPECT_FALSE(test::Exists(dir / ("out/" + row.member))) << "a failed member leaves no file";
            }
            if (outcome == Outcome::Extracts) {
                EXPECT_TRUE(passed);
            }
            if (!passed) continue;
            if (!IsAscii(row.member) || row.member.find('\\') != std::string::npos) continue;
            const test::Bytes data = test::ReadFile(dir / ("out/" + row.member));
            EXPECT_EQ(static_cast<int64_t>(data.size()), row.size);
            EXPECT_EQ(test::Crc32Of(data), row.crc);
        }
    }
}

TEST(CorpusExtraction, AFileAndADirectoryOfTheSameNameSkipTheMemberThatHasNoPlace) {
    QZ_REQUIRE_CORPUS();
    // la_msdos holds a file "def" and a member "def/foo".
    test::TempDir dir;
    TUnZipper zip;
    zip.SetZipName(test::CorpusPath("la_msdos.zip"));
    zip.SetDestDir(dir / "out");
    zip.SetDoAll(true);
    zip.SetRecreateDirs(true);
    std::vector<std::string> skipped;
    zip.OnSkippingFile = [&](TUnZipper&, TSkipReason reason, const std::string& name, int) {
        EXPECT_EQ(reason, TSkipReason::srFileOpenError);
        skipped.push_back(name);
    };
    EXPECT_EQ(zip.UnZip(), 5) << "every member but the one below the file";
    ASSERT_EQ(skipped.size(), 1u);
    EXPECT_NE(skipped[0].find("foo"), std::string::npos) << skipped[0];
    EXPECT_TRUE(test::Exists(dir / "out/abc"));
    zip.SetRecreateDirs(false);
    zip.SetOverwriteMode(TUZOverwriteMode::Always);
    skipped.clear();
    EXPECT_EQ(zip.UnZip(), 6) << "flat, every member has a place";
}

}  // namespace
}  // namespace qz
