// Fuzz target: imploded member data. Input: flags (bits 1 and 2: dictionary
// and literal tree), declared size (16 bits, times 4), then the data.
#include "FuzzHost.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 3) return 0;
    qz::fuzz::DecodeMember(6, static_cast<uint16_t>(data[0] & 6), qz::fuzz::Size16(data + 1) * 4, data + 3,
                           size - 3);
    return 0;
}
