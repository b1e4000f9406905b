// Fuzz target: an encrypted member. Input: method (0, 1, 6 or 8 by the low
// bits), password length, password, then the 12-byte encryption header and
// the data; decoded whatever the check byte says.
#include "FuzzHost.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2 || size < 2u + data[1]) return 0;
    static const uint16_t methods[] = {0, 1, 6, 8};
    const std::string password(reinterpret_cast<const char*>(data + 2), data[1]);
    const size_t skip = 2u + data[1];
    qz::fuzz::DecodeMember(methods[data[0] & 3], 1, 1 << 18, data + skip, size - skip, &password);
    return 0;
}
