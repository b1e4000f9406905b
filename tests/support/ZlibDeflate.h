// Raw deflate streams made by zlib, for the tests and benchmarks that decode
// them with the reader's inflate (the caller links zlib).
#pragma once
#include <zlib.h>

#include <cstdint>
#include <vector>

namespace qz::test {

inline std::vector<uint8_t> ZlibDeflate(const std::vector<uint8_t>& in, int level, int strategy = Z_DEFAULT_STRATEGY,
                                        int memLevel = 8) {
    z_stream z{};
    deflateInit2(&z, level, Z_DEFLATED, -15, memLevel, strategy);
    std::vector<uint8_t> out(deflateBound(&z, static_cast<uLong>(in.size())) + 16);
    z.next_in = const_cast<Bytef*>(in.data());
    z.avail_in = static_cast<uInt>(in.size());
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

}  // namespace qz::test
