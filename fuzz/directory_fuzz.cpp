// Fuzz target: the archive directory reader. The input is read from memory as
// an archive (rebuilt from local headers when it has no end record); every
// member is listed with its comment and then tested.
#include <cstdint>
#include <vector>

#include "ReadWholeArchive.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        qz::test::ReadWholeArchive(std::vector<uint8_t>(data, data + size), qz::TIncompleteZipMode::izAssumeBad);
    } catch (const qz::Exception&) {
        // The reader's own errors are the expected end of damaged input.
    }
    return 0;
}
