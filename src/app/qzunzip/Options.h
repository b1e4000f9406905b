// The command line of qzunzip.
#pragma once
#include <string>
#include <vector>

#include "archive/UnZipper.h"

namespace qz::qzunzip {

struct Options {
    bool list = false;       // -l
    bool test = false;       // -t
    TZipSortMode sortMode = TZipSortMode::ByNone;  // -s MODE
    std::string destDir;     // -d DIR
    std::string password;    // -P PASSWORD
    bool hasPassword = false;
    TUZOverwriteMode overwrite = TUZOverwriteMode::Prompt;  // -o Always, -n Never
    bool junkPaths = false;  // -j
    std::string archive;
    std::vector<std::string> patterns;
};

// Parses the arguments after the program name; false with a message in error
// when they are not usable.
bool ParseOptions(const std::vector<std::string>& args, Options& options, std::string& error);

const char* UsageText();

}  // namespace qz::qzunzip
