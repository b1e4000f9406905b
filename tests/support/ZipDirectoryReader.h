// A minimal reader of ZIP central directories for the decoder tests and the
// fuzz seeds: finds each member's data, sizes, flags and CRC. Independent of
// the component's own directory reader.
#pragma once
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace qz::test {

using Bytes = std::vector<uint8_t>;

inline Bytes ReadFile(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

// One member of a ZIP archive as its central directory describes it.
struct TZipMember {
    std::string Name;
    uint16_t Flags = 0, Method = 0;
    uint32_t Crc = 0, DateTime = 0;
    int64_t CompressedSize = 0, UncompressedSize = 0;
    int64_t DataOffset = -1;     // -1 when the local header was not found
};

inline uint32_t Le(const Bytes& b, size_t at, int width) {
    uint32_t v = 0;
    for (int i = 0; i < width; ++i) v |= uint32_t(b[at + i]) << (8 * i);
    return v;
}

// Reads the central directory of archive (nothing when there is none it can
// read: multi-volume sets, damaged directories).
inline std::vector<TZipMember> ReadZipDirectory(const Bytes& zip) {
    std::vector<TZipMember> members;
    if (zip.size() < 22) return members;
    size_t eocd = zip.size() - 22 + 1;
    do {
        if (eocd-- == 0) return members;
    } while (Le(zip, eocd, 4) != 0x06054b50);
    const uint32_t cdSize = Le(zip, eocd + 12, 4), cdOffset = Le(zip, eocd + 16, 4);
    if (cdSize > eocd) return members;
    // Data before the archive proper shifts every offset (unless a Zip64
    // record sits between the directory and its end record).
    const bool atOffset = cdOffset + 4 <= zip.size() && Le(zip, cdOffset, 4) == 0x02014b50;
    const int64_t delta = atOffset ? 0 : int64_t(eocd - cdSize) - cdOffset;
    size_t p = size_t(cdOffset + delta);
    while (p + 46 <= eocd && Le(zip, p, 4) == 0x02014b50) {
        TZipMember m;
        m.Flags = static_cast<uint16_t>(Le(zip, p + 8, 2));
        m.Method = static_cast<uint16_t>(Le(zip, p + 10, 2));
        m.DateTime = Le(zip, p + 12, 4);
        m.Crc = Le(zip, p + 16, 4);
        m.CompressedSize = Le(zip, p + 20, 4);
        m.UncompressedSize = Le(zip, p + 24, 4);
        const uint32_t nameLen = Le(zip, p + 28, 2), extraLen = Le(zip, p + 30, 2), commentLen = Le(zip, p + 32, 2);
        int64_t local = Le(zip, p + 42, 4);
        m.Name.assign(zip.begin() + p + 46, zip.begin() + p + 46 + nameLen);
        // Zip64 extra field: the sizes and offset that the fixed fields mark as 0xFFFFFFFF.
        for (size_t x = p + 46 + nameLen; x + 4 <= p + 46 + nameLen + extraLen;) {
            const uint32_t id = Le(zip, x, 2), len = Le(zip, x + 2, 2);
            if (id == 1) {
                size_t q = x + 4;
                if (m.UncompressedSize == 0xFFFFFFFF) m.UncompressedSize = Le(zip, q, 4), q += 8;
                if (m.CompressedSize == 0xFFFFFFFF) m.CompressedSize = Le(zip, q, 4), q += 8;
                if (local == 0xFFFFFFFF) local = Le(zip, q, 4);
            }
            x += 4 + len;
        }
        for (const int64_t at : {local + delta, local}) {
            if (at >= 0 && size_t(at) + 30 <= zip.size() && Le(zip, size_t(at), 4) == 0x04034b50) {
                m.DataOffset = at + 30 + Le(zip, size_t(at) + 26, 2) + Le(zip, size_t(at) + 28, 2);
                break;
            }
        }
        members.push_back(m);
        p += 46 + nameLen + extraLen + commentLen;
    }
    return members;
}

inline Bytes MemberData(const Bytes& zip, const TZipMember& m) {
    if (m.DataOffset < 0 || size_t(m.DataOffset + m.CompressedSize) > zip.size()) return {};
    return Bytes(zip.begin() + m.DataOffset, zip.begin() + m.DataOffset + m.CompressedSize);
}

}  // namespace qz::test
