// Fuzz target: shrunk member data, declared as 1 MB.
#include "FuzzHost.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    qz::fuzz::DecodeMember(1, 0, 1 << 20, data, size);
    return 0;
}
