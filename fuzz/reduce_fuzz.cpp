// Fuzz target: reduced member data. Input: method (2-5, from the low bits),
// declared size (16 bits, times 4), then the data.
#include "FuzzHost.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 3) return 0;
    const auto method = static_cast<uint16_t>(2 + (data[0] & 3));
    qz::fuzz::DecodeMember(method, 0, qz::fuzz::Size16(data + 1) * 4, data + 3, size - 3);
    return 0;
}
