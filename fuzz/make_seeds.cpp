// Writes the fuzz targets' seed inputs from the ZIP corpus: every member's
// data, framed as each target reads it.
//   fuzz_seeds CORPUS_DIR OUT_DIR   (writes OUT_DIR/<target>/<n>)
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>

#include "ZipDirectoryReader.h"
#include "ZipWriter.h"

namespace fs = std::filesystem;
using qz::test::Bytes;

namespace {

// The overlap shape of a zip bomb: members whose data each run from their own
// local header through the headers of all that follow, to the end of the last
// member's data (stored, with the CRC of that span).
Bytes OverlappingMembers() {
    qz::test::ZipWriter w;
    const int n = 4;
    for (int i = 0; i < n; ++i) w.Add(qz::test::Entry("m" + std::to_string(i), Bytes(64, static_cast<uint8_t>('a' + i))));
    Bytes zip = w.Build();
    const size_t end = w.localOffsets[n - 1] + 30 + 2 + 64;
    for (size_t i = 0; i + 1 < static_cast<size_t>(n); ++i) {
        const size_t from = w.localOffsets[i] + 30 + 2;
        const Bytes span(zip.begin() + static_cast<std::ptrdiff_t>(from), zip.begin() + static_cast<std::ptrdiff_t>(end));
        qz::test::PutLE32(zip, w.centralOffsets[i] + 16, qz::test::detail::ZipCrc32(span));
        qz::test::PutLE32(zip, w.centralOffsets[i] + 20, static_cast<uint32_t>(span.size()));
        qz::test::PutLE32(zip, w.centralOffsets[i] + 24, static_cast<uint32_t>(span.size()));
    }
    return zip;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: fuzz_seeds CORPUS_DIR OUT_DIR\n";
        return 2;
    }
    const std::map<std::string, std::string> passwords = {
        {"z2_zc.zip", "test"}, {"py_enc1.zip", "python"}, {"py_enc2.zip", "12345"}, {"la_trenc.zip", "12345678"},
        {"pt_7zl.zip", "password"}, {"wr_enc.zip", "1"}};
    std::map<std::string, int> counts;
    auto write = [&](const std::string& target, const Bytes& head, const Bytes& data) {
        const fs::path dir = fs::path(argv[2]) / target;
        fs::create_directories(dir);
        std::ofstream f(dir / std::to_string(counts[target]++), std::ios::binary);
        f.write(reinterpret_cast<const char*>(head.data()), static_cast<std::streamsize>(head.size()));
        f.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
    };
    for (const auto& entry : fs::directory_iterator(argv[1])) {
        if (entry.path().extension() != ".zip") continue;
        const Bytes zip = qz::test::ReadFile(entry.path().string());
        const std::string name = entry.path().filename().string();
        for (const auto& m : qz::test::ReadZipDirectory(zip)) {
            const Bytes data = qz::test::MemberData(zip, m);
            if (data.empty() || data.size() > 200000) continue;
            const auto size = static_cast<uint32_t>(std::min<int64_t>(m.UncompressedSize / 4, 0xFFFF));
            const uint8_t lo = size & 0xFF, hi = size >> 8;
            if (m.Flags & 1) {
                if (!passwords.count(name)) continue;
                const std::string& pw = passwords.at(name);
                Bytes head{static_cast<uint8_t>(m.Method == 8 ? 3 : m.Method == 6 ? 2 : m.Method == 1 ? 1 : 0),
                           static_cast<uint8_t>(pw.size())};
                head.insert(head.end(), pw.begin(), pw.end());
                write("encrypted_fuzz", head, data);
            } else if (m.Method == 8) {
                write("inflate_fuzz", {}, data);
            } else if (m.Method == 1) {
                write("shrink_fuzz", {}, data);
            } else if (m.Method >= 2 && m.Method <= 5) {
                write("reduce_fuzz", {static_cast<uint8_t>(m.Method - 2), lo, hi}, data);
            } else if (m.Method == 6) {
                write("implode_fuzz", {static_cast<uint8_t>(m.Flags & 6), lo, hi}, data);
            }
            if (m.Method == 0 || m.Method == 8) write("directory_fuzz", {}, zip);
        }
    }
    write("directory_fuzz", {}, OverlappingMembers());
    for (const auto& [target, n] : counts) std::cout << target << ": " << n << " seeds\n";
    return 0;
}
