// Fuzz target: the archive directory reader. The input is written to a file
// and read as an archive (rebuilt from local headers when it has no end
// record); every member is listed with its comment and then tested.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "ReadWholeArchive.h"

namespace {

// One file per fuzzing process, rewritten for every input.
const std::string& InputPath() {
    static const std::string path = [] {
        std::random_device seed;
        return (std::filesystem::temp_directory_path() / ("qz-directory-fuzz-" + std::to_string(seed()) + ".zip"))
            .string();
    }();
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    {
        std::ofstream out(InputPath(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    try {
        qz::test::ReadWholeArchive(InputPath(), qz::TIncompleteZipMode::izAssumeBad);
    } catch (const qz::Exception&) {
        // The reader's own errors are the expected end of damaged input.
    }
    return 0;
}
