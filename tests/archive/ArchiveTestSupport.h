// Fixtures of the archive reader's tests: temporary directories, files, a
// small ZIP writer for hand-made (and deliberately damaged) archives, the
// external corpus's expected.tsv, and Info-ZIP zip where the host has it.
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>
#include <atomic>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

namespace qz::test {

using Bytes = std::vector<uint8_t>;

Bytes ToBytes(const std::string& text);
uint32_t Crc32Of(const Bytes& data);

// A fresh directory below the system's temporary directory, removed with
// everything in it at the end of the test.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& Path() const { return path_; }
    // A path below the directory as the component takes it.
    std::string operator/(const std::string& relative) const;

private:
    std::filesystem::path path_;
};

void WriteFile(const std::string& path, const Bytes& bytes);
Bytes ReadFile(const std::string& path);
bool Exists(const std::string& path);

// One member for ZipWriter. Data is stored (method 0) unless compressed is set.
struct ZipEntry {
    std::string name;                // stored bytes, '/' separated
    Bytes data;
    uint16_t method = 0;
    uint16_t flags = 0;              // bit 3 writes a data descriptor and zero sizes locally
    uint32_t dosDateTime = 0x3A6E63D6;  // 2009-03-14 12:30:44
    uint32_t externalAttributes = 0x20;
    std::string comment;
    const Bytes* compressed = nullptr;   // data as stored, when it differs from data
    uint32_t crcOverride = 0;
    bool useCrcOverride = false;
    uint16_t disk = 0;
};

inline ZipEntry Entry(const std::string& name, Bytes data = {}) {
    ZipEntry e;
    e.name = name;
    e.data = std::move(data);
    return e;
}

// Writes ZIP archives byte by byte; fields can be falsified after Build
// through the offsets it reports.
class ZipWriter {
public:
    Bytes prefix;           // bytes before the first local header (offsets not adjusted)
    std::string comment;    // archive comment
    bool adjustOffsetsForPrefix = false;

    void Add(const ZipEntry& entry) { entries_.push_back(entry); }
    Bytes Build();

    // Positions in the last Build.
    std::vector<size_t> localOffsets;
    std::vector<size_t> centralOffsets;
    size_t endRecordOffset = 0;

private:
    std::vector<ZipEntry> entries_;
};

void PutLE16(Bytes& b, size_t at, uint16_t v);
void PutLE32(Bytes& b, size_t at, uint32_t v);

// One row of the corpus's expected.tsv.
struct ExpectedMember {
    std::string archive;
    std::string member;    // UTF-8 as the table shows it
    std::string nameHex;   // raw stored bytes, or "-"
    int method = 0;
    bool encrypted = false;
    int64_t size = 0;
    uint32_t crc = 0;
    std::string verifiedBy;
    std::string note;
};
std::vector<ExpectedMember> ReadExpectedTsv();
std::string CorpusPath(const std::string& file);
Bytes HexToBytes(const std::string& hex);

// Runs a shell command on the host (native builds only); its exit status.
int RunHost(const std::string& command);
// Whether Info-ZIP zip can be run (native builds with zip installed).
bool HaveInfoZip();

// ---- definitions ----


inline Bytes ToBytes(const std::string& text) { return Bytes(text.begin(), text.end()); }

inline uint32_t Crc32Of(const Bytes& data) {
    uint32_t crc = 0xFFFFFFFFu;
    for (uint8_t byte : data) {
        crc ^= byte;
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

inline TempDir::TempDir() {
    static std::atomic<int> counter{0};
    const auto base = std::filesystem::temp_directory_path();
    for (;;) {
        path_ = base / ("qz-archive-test-" + std::to_string(std::rand()) + "-" + std::to_string(counter++));
        if (std::filesystem::create_directory(path_)) break;
    }
}

inline TempDir::~TempDir() {
    std::error_code ignored;
    // Read-only files made by the tests must not keep the directory alive.
    for (auto it = std::filesystem::recursive_directory_iterator(path_, ignored);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ignored))
        std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(path_, ignored);
}

inline std::string TempDir::operator/(const std::string& relative) const { return (path_ / relative).string(); }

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

inline void PutLE16(Bytes& b, size_t at, uint16_t v) {
    b[at] = static_cast<uint8_t>(v);
    b[at + 1] = static_cast<uint8_t>(v >> 8);
}

inline void PutLE32(Bytes& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
}

namespace detail {

inline void Append16(Bytes& b, uint16_t v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}

inline void Append32(Bytes& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

inline void AppendText(Bytes& b, const std::string& s) { b.insert(b.end(), s.begin(), s.end()); }

}  // namespace detail

inline Bytes ZipWriter::Build() {
    Bytes out = prefix;
    const size_t shift = adjustOffsetsForPrefix ? 0 : prefix.size();
    localOffsets.clear();
    centralOffsets.clear();
    for (const ZipEntry& e : entries_) {
        const Bytes& stored = e.compressed ? *e.compressed : e.data;
        const uint32_t crc = e.useCrcOverride ? e.crcOverride : Crc32Of(e.data);
        const bool descriptor = (e.flags & 0x0008) != 0;
        localOffsets.push_back(out.size());
        detail::Append32(out, 0x04034b50);
        detail::Append16(out, 20);
        detail::Append16(out, e.flags);
        detail::Append16(out, e.method);
        detail::Append32(out, e.dosDateTime);
        detail::Append32(out, descriptor ? 0 : crc);
        detail::Append32(out, descriptor ? 0 : static_cast<uint32_t>(stored.size()));
        detail::Append32(out, descriptor ? 0 : static_cast<uint32_t>(e.data.size()));
        detail::Append16(out, static_cast<uint16_t>(e.name.size()));
        detail::Append16(out, 0);
        detail::AppendText(out, e.name);
        out.insert(out.end(), stored.begin(), stored.end());
        if (descriptor) {
            detail::Append32(out, 0x08074b50);
            detail::Append32(out, crc);
            detail::Append32(out, static_cast<uint32_t>(stored.size()));
            detail::Append32(out, static_cast<uint32_t>(e.data.size()));
        }
    }
    const size_t centralStart = out.size();
    for (size_t i = 0; i < entries_.size(); ++i) {
        const ZipEntry& e = entries_[i];
        const Bytes& stored = e.compressed ? *e.compressed : e.data;
        centralOffsets.push_back(out.size());
        detail::Append32(out, 0x02014b50);
        detail::Append16(out, 20);
        detail::Append16(out, 20);
        detail::Append16(out, e.flags);
        detail::Append16(out, e.method);
        detail::Append32(out, e.dosDateTime);
        detail::Append32(out, e.useCrcOverride ? e.crcOverride : Crc32Of(e.data));
        detail::Append32(out, static_cast<uint32_t>(stored.size()));
        detail::Append32(out, static_cast<uint32_t>(e.data.size()));
        detail::Append16(out, static_cast<uint16_t>(e.name.size()));
        detail::Append16(out, 0);
        detail::Append16(out, static_cast<uint16_t>(e.comment.size()));
        detail::Append16(out, e.disk);
        detail::Append16(out, 0);
        detail::Append32(out, e.externalAttributes);
        detail::Append32(out, static_cast<uint32_t>(localOffsets[i] - shift));
        detail::AppendText(out, e.name);
        detail::AppendText(out, e.comment);
    }
    endRecordOffset = out.size();
    detail::Append32(out, 0x06054b50);
    detail::Append16(out, 0);
    detail::Append16(out, 0);
    detail::Append16(out, static_cast<uint16_t>(entries_.size()));
    detail::Append16(out, static_cast<uint16_t>(entries_.size()));
    detail::Append32(out, static_cast<uint32_t>(endRecordOffset - centralStart));
    detail::Append32(out, static_cast<uint32_t>(centralStart - shift));
    detail::Append16(out, static_cast<uint16_t>(comment.size()));
    detail::AppendText(out, comment);
    return out;
}

inline std::string CorpusPath(const std::string& file) {
    return (std::filesystem::path(QZ_CORPUS_DIR) / file).string();
}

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
