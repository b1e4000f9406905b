// Every member of the external corpus (stored, shrunk, reduced with factors
// 1-4, imploded, deflated, encrypted) decodes to the size and CRC-32 that
// independent tools reproduced.
#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "DecodeHarness.h"

namespace qz::test {
namespace {

struct TCorpusRow {
    std::string Archive, Member, NameHex;
    int Method = 0;
    bool Encrypted = false;
    int64_t Size = 0;
    uint32_t Crc = 0;
    std::string VerifiedBy;
};

std::vector<TCorpusRow> ReadExpected() {
    std::ifstream f(std::string(QZ_CORPUS_DIR) + "/expected.tsv");
    std::vector<TCorpusRow> rows;
    std::string line;
    while (std::getline(f, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> cols;
        std::stringstream ss(line);
        for (std::string c; std::getline(ss, c, '\t');) cols.push_back(c);
        if (cols.size() < 9) continue;
        TCorpusRow r{cols[0], cols[1], cols[8], std::stoi(cols[2]), cols[3] == "1", std::stoll(cols[4]),
                     static_cast<uint32_t>(std::stoul(cols[5], nullptr, 16)), cols[6]};
        rows.push_back(r);
    }
    return rows;
}

std::string FromHex(const std::string& hex) {
    std::string s;
    for (size_t i = 0; i + 1 < hex.size(); i += 2) s.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return s;
}

// The corpus's known passwords of its traditionally encrypted archives.
const std::map<std::string, std::string> Passwords = {
    {"z2_zc.zip", "test"},      {"py_enc1.zip", "python"},  {"py_enc2.zip", "12345"},
    {"la_trenc.zip", "12345678"}, {"pt_7zl.zip", "password"}, {"pt_7zls.zip", "password"},
    {"pt_7zw.zip", "password"}, {"pt_7zws.zip", "password"}, {"wr_enc.zip", "1"},
};

TEST(CorpusDecode, EveryVerifiedMemberMatchesItsSizeAndCrc) {
    QZ_REQUIRE_CORPUS();
    const auto rows = ReadExpected();
    ASSERT_GT(rows.size(), 400u);
    std::map<std::string, std::vector<int>> perMethod;  // method -> {decoded, total}
    int decoded = 0, located = 0;
    std::string lastArchive;
    Bytes zip;
    std::vector<TZipMember> members;
    for (const auto& row : rows) {
        if (row.VerifiedBy == "none" || row.VerifiedBy.empty()) continue;  // damaged on purpose
        if (row.Archive != lastArchive) {
            zip = ReadFile(std::string(QZ_CORPUS_DIR) + "/" + row.Archive);
            members = ReadZipDirectory(zip);
            lastArchive = row.Archive;
        }
        const std::string name = row.NameHex != "-" ? FromHex(row.NameHex) : row.Member;
        const TZipMember* m = nullptr;
        for (const auto& candidate : members)
            if (candidate.Name == name) m = &candidate;
        if (m == nullptr || m->DataOffset < 0) continue;  // a directory this minimal reader cannot follow
        ++located;
        const auto password = Passwords.count(row.Archive) ? Passwords.at(row.Archive) : std::string();
        const auto out = DecodeMember(zip, *m, password);
        SCOPED_TRACE(row.Archive + " " + row.Member);
        EXPECT_TRUE(out.PasswordOk);
        EXPECT_EQ(out.Error, "");
        EXPECT_EQ(static_cast<int64_t>(out.Output.size()), row.Size);
        EXPECT_EQ(out.Crc, row.Crc);
        if (out.Crc == row.Crc && static_cast<int64_t>(out.Output.size()) == row.Size) ++decoded;
    }
    // All but the members of the split set and of two damaged directories are
    // reachable through this minimal directory reader.
    EXPECT_GE(located, 412);
    EXPECT_EQ(decoded, located);
}

}  // namespace
}  // namespace qz::test
