// Fixtures of the archive reader's tests: temporary directories, files, the
// ZIP writer for hand-made (and deliberately damaged) archives, the external
// corpus's expected.tsv, and Info-ZIP zip where the host has it.
#pragma once
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "Corpus.h"
#include "ScratchFolder.h"
#include "ZipWriter.h"

namespace qz::test {

Bytes ToBytes(const std::string& text);
uint32_t Crc32Of(const Bytes& data);

// A scratch folder on the host (ScratchFolder::OnHost) seen through host
// paths, as the reader takes them.
class TempDir {
public:
    const std::filesystem::path& Path() const { return folder_.Host(); }
    // A path below the directory as the component takes it.
    std::string operator/(const std::string& relative) const { return folder_.HostPath(relative); }

private:
    ScratchFolder folder_{ScratchFolder::OnHost};
};

void WriteFile(const std::string& path, const Bytes& bytes);
Bytes ReadFile(const std::string& path);
bool Exists(const std::string& path);

// One row of the corpus's expected.tsv.
struct ExpectedMember {
    std::string archive;
    std::string member;    // UTF-8 as the table shows it
    std::string nameHex;   // raw stored bytes, or "-"
    uint16_t flags = 0;    // general purpose bit flag (bit 11: the name is UTF-8)
    int method = 0;
    bool encrypted = false;
    int64_t size = 0;
    uint32_t crc = 0;
    std::string verifiedBy;
    std::string note;
};
std::vector<ExpectedMember> ReadExpectedTsv();
Bytes HexToBytes(const std::string& hex);

// Runs a shell command on the host (native builds only); its exit status.
int RunHost(const std::string& command);
// Whether Info-ZIP zip can be run (native builds with zip installed).
bool HaveInfoZip();

// ---- definitions ----

inline Bytes ToBytes(const std::string& text) { return Bytes(text.begin(), text.end()); }

inline uint32_t Crc32Of(const Bytes& data) { return detail::ZipCrc32(data); }

inline void WriteFile(const std::string& path, const Bytes& bytes) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream out(std::filesystem::path(path), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline Bytes ReadFile(const std::string& path) {
    std::ifstream in(std::filesystem::path(path), std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline bool Exists(const std::string& path) { return std::filesystem::exists(std::filesystem::path(path)); }

inline std::vector<ExpectedMember> ReadExpectedTsv() {
    std::ifstream in(std::filesystem::path(CorpusPath("expected.tsv")));
    std::vector<ExpectedMember> rows;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> f;
        std::stringstream fields(line);
        std::string field;
        while (std::getline(fields, field, '\t')) f.push_back(field);
        if (f.size() < 10) continue;
        ExpectedMember m;
        m.archive = f[0];
        m.member = f[1];
        m.method = std::atoi(f[2].c_str());
        m.encrypted = f[3] == "1";
        m.size = std::atoll(f[4].c_str());
        m.crc = static_cast<uint32_t>(std::stoul(f[5], nullptr, 16));
        m.verifiedBy = f[6];
        m.nameHex = f[8];
        if (f[7].rfind("0x", 0) == 0) m.flags = static_cast<uint16_t>(std::stoul(f[7], nullptr, 16));
        m.note = f[9];
        rows.push_back(m);
    }
    return rows;
}

inline Bytes HexToBytes(const std::string& hex) {
    Bytes out;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        out.push_back(static_cast<uint8_t>(std::stoul(hex.substr(i, 2), nullptr, 16)));
    return out;
}

inline int RunHost(const std::string& command) {
#ifdef _WIN32
    (void)command;
    return -1;
#else
    const int status = std::system(command.c_str());
    return status == -1 ? -1 : (status >> 8) & 0xFF;  // the exit status of the shell
#endif
}

inline bool HaveInfoZip() {
#ifdef _WIN32
    return false;
#else
    static const bool have = RunHost("command -v zip >/dev/null 2>&1 && command -v unzip >/dev/null 2>&1") == 0;
    return have;
#endif
}

}  // namespace qz::test
