// Throughput of the decoders on in-memory data: inflate, CRC-32 and
// decryption beside zlib and libdeflate (and a plain byte-at-a-time
// decryption loop), and each legacy method on corpus members. Bytes/s count
// decoded output bytes.
#include <benchmark/benchmark.h>
#include <libdeflate.h>
#include <zlib.h>

#include <map>
#include <memory>
#include <random>
#include <string>

#include "Corpus.h"
#include "DetachedHost.h"
#include "ZipDirectoryReader.h"
#include "ZlibDeflate.h"
#include "archive/Crc32.h"
#include "archive/ExtractState.h"
#include "platform/services/MemoryStream.h"

namespace qz {
namespace {

using test::Bytes;

// A host with nothing attached, decoding deflate unless told otherwise.
class TBenchHost : public test::TDetachedHost {
public:
    TBenchHost() { Method = 8; }
};

// Sample data: "text" (words with repeats, as source code or documents) or
// "mixed" (text, structured binary records and some noise).
Bytes SampleData(const std::string& kind, size_t size) {
    std::mt19937 rng(42);
    std::vector<std::string> words;
    for (int i = 0; i < 3000; ++i) {
        std::string w;
        for (int n = 2 + static_cast<int>(rng() % 9); n > 0; --n) w.push_back(static_cast<char>('a' + rng() % 26));
        words.push_back(w);
    }
    std::geometric_distribution<int> pick(0.004);
    Bytes out;
    out.reserve(size);
    while (out.size() < size) {
        if (kind == "mixed" && rng() % 4 == 0) {
            for (int r = 0; r < 64; ++r) {  // a record: counter, small values, a little noise
                const uint32_t v = static_cast<uint32_t>(out.size() / 16);
                for (int k = 0; k < 4; ++k) out.push_back(static_cast<uint8_t>(v >> (8 * k)));
                out.push_back(static_cast<uint8_t>(rng() % 4));
                out.push_back(static_cast<uint8_t>(rng()));
            }
            continue;
        }
        const std::string& w = words[static_cast<size_t>(std::min(pick(rng), 2999))];
        out.insert(out.end(), w.begin(), w.end());
        out.push_back(rng() % 12 == 0 ? '\n' : ' ');
    }
    out.resize(size);
    return out;
}

struct TDeflated {
    Bytes plain, packed;
};
const TDeflated& DeflatedSample(const std::string& kind) {
    static std::map<std::string, TDeflated> cache;
    auto& d = cache[kind];
    if (d.plain.empty()) {
        d.plain = SampleData(kind, 8 << 20);
        d.packed = test::ZlibDeflate(d.plain, 6);
    }
    return d;
}

// Our decoder of one member, from an in-memory archive; no output file.
void RunMember(TBenchHost& host, TExtractState& state, TMemoryStream& archive, const Bytes& packed, int32_t size) {
    archive.SetPosition(0);
    host.Compressed = static_cast<int32_t>(packed.size());
    host.Uncompressed = size;
    state.StartMember(&archive, nullptr);
    state.ExpandMember();
}

void BM_Inflate_Ours(benchmark::State& st, const char* kind) {
    const auto& d = DeflatedSample(kind);
    TBenchHost host;
    auto state = std::make_unique<TExtractState>(host);
    TMemoryStream archive(d.packed);
    for (auto _ : st) RunMember(host, *state, archive, d.packed, static_cast<int32_t>(d.plain.size()));
    if (~host.Running != ~Crc32Update(0xFFFFFFFFu, d.plain.data(), d.plain.size())) st.SkipWithError("wrong output");
    st.SetBytesProcessed(static_cast<int64_t>(st.iterations() * d.plain.size()));
}

void ZlibInflate(const Bytes& packed, Bytes& out) {
    z_stream z{};
    inflateInit2(&z, -15);
    z.next_in = const_cast<Bytef*>(packed.data());
    z.avail_in = static_cast<uInt>(packed.size());
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    inflate(&z, Z_FINISH);
    inflateEnd(&z);
}

void BM_Inflate_Zlib(benchmark::State& st, const char* kind) {
    const auto& d = DeflatedSample(kind);
    Bytes out(d.plain.size());
    for (auto _ : st) {
        ZlibInflate(d.packed, out);
        benchmark::DoNotOptimize(out.data());
    }
    st.SetBytesProcessed(static_cast<int64_t>(st.iterations() * d.plain.size()));
}

// zlib doing what our decoder does per member: inflate and CRC-32.
void BM_Inflate_ZlibPlusCrc(benchmark::State& st, const char* kind) {
    const auto& d = DeflatedSample(kind);
    Bytes out(d.plain.size());
    for (auto _ : st) {
        ZlibInflate(d.packed, out);
        benchmark::DoNotOptimize(crc32(0, out.data(), static_cast<uInt>(out.size())));
    }
    st.SetBytesProcessed(static_cast<int64_t>(st.iterations() * d.plain.size()));
}

void BM_Inflate_Libdeflate(benchmark::State& st, const char* kind) {
    const auto& d = DeflatedSample(kind);
    Bytes out(d.plain.size());
    libdeflate_decompressor* dec = libdeflate_alloc_decompressor();
    for (auto _ : st) {
        libdeflate_deflate_decompress(dec, d.packed.data(), d.packed.size(), out.data(), out.size(), nullptr);
        benchmark::DoNotOptimize(out.data());
    }
    libdeflate_free_decompressor(dec);
    st.SetBytesProcessed(static_cast<int64_t>(st.iterations() * d.plain.size()));
}

BENCHMARK_CAPTURE(BM_Inflate_Ours, text, "text");
BENCHMARK_CAPTURE(BM_Inflate_Zlib, text, "text");
BENCHMARK_CAPTURE(BM_Inflate_ZlibPlusCrc, text, "text");
BENCHMARK_CAPTURE(BM_Inflate_Libdeflate, text, "text");
BENCHMARK_CAPTURE(BM_Inflate_Ours, mixed, "mixed");
BENCHMARK_CAPTURE(BM_Inflate_Zlib, mixed, "mixed");
BENCHMARK_CAPTURE(BM_Inflate_ZlibPlusCrc, mixed, "mixed");
BENCHMARK_CAPTURE(BM_Inflate_Libdeflate, mixed, "mixed");

// --- CRC-32 ---------------------------------------------------------------

const Bytes& CrcSample() {
    static const Bytes data = SampleData("mixed", 1 << 20);
    return data;
}

void BM_Crc32_Ours(benchmark::State& st) {
    const Bytes& d = CrcSample();
    for (auto _ : st) benchmark::DoNotOptimize(Crc32Update(0xFFFFFFFFu, d.data(), d.size()));
    st.SetBytesProcessed(static_cast<int64_t>(st.iterations() * d.size()));
}

// Each CRC-32 path forced in turn; a path the processor lacks is skipped with
// its name.
void BM_Crc32_Path(benchmark::State& st, TCrc32Path path) {
    if (!ForceCrc32Path(path)) {
        st.SkipWithError((std::string("no ") + Crc32PathName(path) + " path on this processor").c_str());
        return;
    }
    const Bytes& d = CrcSample();
    for (auto _ : st) benchmark::DoNotOptimize(Crc32Update(0xFFFFFFFFu, d.data(), d.size()));
    st.SetBytesProcessed(static_cast<int64_t>(st.iterations()) * static_cast<int64_t>(d.size()));
    ForceCrc32Path(TCrc32Path::Automatic);
}

void BM_Crc32_Zlib(benchmark::State& st) {
    const Bytes& d = CrcSample();
    for (auto _ : st) benchmark::DoNotOptimize(crc32(0, d.data(), static_cast<uInt>(d.size())));
    st.SetBytesProcessed(static_cast<int64_t>(st.iterations() * d.size()));
}
void BM_Crc32_Libdeflate(benchmark::State& st) {
    const Bytes& d = CrcSample();
    for (auto _ : st) benchmark::DoNotOptimize(libdeflate_crc32(0, d.data(), d.size()));
    st.SetBytesProcessed(static_cast<int64_t>(st.iterations() * d.size()));
}
BENCHMARK(BM_Crc32_Ours);
BENCHMARK_CAPTURE(BM_Crc32_Path, sliced, TCrc32Path::Sliced);
BENCHMARK_CAPTURE(BM_Crc32_Path, clmul, TCrc32Path::Clmul);
BENCHMARK_CAPTURE(BM_Crc32_Path, wide_clmul, TCrc32Path::WideClmul);
BENCHMARK(BM_Crc32_Zlib);
BENCHMARK(BM_Crc32_Libdeflate);

// --- decryption -------------------------------------------------------------

void BM_Decrypt_Ours(benchmark::State& st) {
    Bytes d = CrcSample();
    TBenchHost host;
    TExtractState state(host);
    state.InitCipherKeys("benchmark password");
    for (auto _ : st) {
        state.DecryptBlock(d.data(), static_cast<int32_t>(d.size()));
        benchmark::DoNotOptimize(d.data());
    }
    st.SetBytesProcessed(static_cast<int64_t>(st.iterations() * d.size()));
}

// The cipher as the application note writes it: keys in a structure, one
// function call per step, one byte at a time.
struct TPlainKeys {
    uint32_t k0 = 305419896u, k1 = 591751049u, k2 = 878082192u;
};
uint32_t PlainCrcStep(uint32_t crc, uint8_t b) { return (crc >> 8) ^ CrcTables[0][(crc ^ b) & 0xFF]; }
void PlainUpdateKeys(TPlainKeys& k, uint8_t c) {
    k.k0 = PlainCrcStep(k.k0, c);
    k.k1 = (k.k1 + (k.k0 & 0xFF)) * 134775813u + 1;
    k.k2 = PlainCrcStep(k.k2, static_cast<uint8_t>(k.k1 >> 24));
}
uint8_t PlainDecryptByte(const TPlainKeys& k) {
    const uint32_t t = (k.k2 | 2) & 0xFFFF;
    return static_cast<uint8_t>((t * (t ^ 1)) >> 8);
}
__attribute__((noinline)) void PlainDecrypt(TPlainKeys& k, uint8_t* buffer, size_t n) {
    for (size_t i = 0; i < n; ++i) {
        buffer[i] ^= PlainDecryptByte(k);
        PlainUpdateKeys(k, buffer[i]);
    }
}

void BM_Decrypt_ByteLoop(benchmark::State& st) {
    Bytes d = CrcSample();
    TPlainKeys keys;
    for (auto _ : st) {
        PlainDecrypt(keys, d.data(), d.size());
        benchmark::DoNotOptimize(d.data());
    }
    st.SetBytesProcessed(static_cast<int64_t>(st.iterations() * d.size()));
}
BENCHMARK(BM_Decrypt_Ours);
BENCHMARK(BM_Decrypt_ByteLoop);

// --- legacy methods on corpus members ------------------------------------------

void BM_Legacy(benchmark::State& st, const char* archive, const char* member) {
    if (!test::HaveCorpus()) return st.SkipWithError("skipped: corpus not found");
    const Bytes zip = test::ReadFile(test::CorpusPath(archive));
    for (const auto& m : test::ReadZipDirectory(zip)) {
        if (m.Name != member) continue;
        const Bytes packed = test::MemberData(zip, m);
        TBenchHost host;
        host.Method = m.Method;
        host.Flags = m.Flags;
        auto state = std::make_unique<TExtractState>(host);
        TMemoryStream stream(packed);
        for (auto _ : st) RunMember(host, *state, stream, packed, static_cast<int32_t>(m.UncompressedSize));
        if (~host.Running != m.Crc) st.SkipWithError("wrong output");
        st.SetBytesProcessed(static_cast<int64_t>(st.iterations() * m.UncompressedSize));
        return;
    }
    st.SkipWithError("member not in the corpus");
}
BENCHMARK_CAPTURE(BM_Legacy, shrink, "hw_shr.zip", "TESTDAT3.TXT");
BENCHMARK_CAPTURE(BM_Legacy, reduce1, "pk080b1.zip", "TEST.BMP");
BENCHMARK_CAPTURE(BM_Legacy, reduce4, "pk080b4.zip", "TEST.BMP");
BENCHMARK_CAPTURE(BM_Legacy, implode8k3t, "cc_lorem.zip", "LOREM.TXT");
BENCHMARK_CAPTURE(BM_Legacy, implode4k2t, "pk110.zip", "TEST.BMP");

}  // namespace
}  // namespace qz

BENCHMARK_MAIN();
