// qzunzip: lists, tests and extracts ZIP archives with the setup program's
// archive reader.
#include <cstdio>
#include <string>
#include <vector>

#include "app/qzunzip/Extraction.h"
#include "app/qzunzip/Listing.h"
#include "app/qzunzip/Options.h"

int main(int argc, char** argv) {
    using namespace qz::qzunzip;
    const std::vector<std::string> args(argv + 1, argv + argc);
    Options options;
    std::string error;
    if (!ParseOptions(args, options, error)) {
        std::fprintf(stderr, "qzunzip: %s\n%s", error.c_str(), UsageText());
        return 2;
    }
    return options.list ? ListArchive(options) : ExtractArchive(options);
}
