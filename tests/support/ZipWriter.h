// A small ZIP writer for the tests: hand-made archives, stored or with data
// compressed elsewhere, and deliberately damaged ones (fields falsified after
// Build through the offsets it reports). Independent of the reader under test.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace qz::test {

using Bytes = std::vector<uint8_t>;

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

namespace detail {

// CRC-32 of ZIP, bit by bit (not the reader's table).
inline uint32_t ZipCrc32(const Bytes& data) {
    uint32_t crc = 0xFFFFFFFFu;
    for (uint8_t byte : data) {
        crc ^= byte;
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

}  // namespace detail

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
        const uint32_t crc = e.useCrcOverride ? e.crcOverride : detail::ZipCrc32(e.data);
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
        detail::Append32(out, e.useCrcOverride ? e.crcOverride : detail::ZipCrc32(e.data));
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

}  // namespace qz::test
