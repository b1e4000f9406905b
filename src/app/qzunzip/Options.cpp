/*
 * Turns the command line into an Options value and holds the usage text. ParseOptions walks the
 * arguments once, with switches first, then the archive, then patterns, and checks the combination
 * only after the walk. On failure it fills error and returns false, leaving in options whatever
 * was set up to that point.
 */
#include "app/qzunzip/Options.h"

namespace qz::qzunzip {

const char* UsageText() {
    return "Usage: qzunzip -l [-s MODE] ARCHIVE\n"
           "       qzunzip [-t] [-d DIR] [-P PASSWORD] [-o | -n] [-j] ARCHIVE [PATTERN ...]\n"
           "  -l  list the members          -s  sort order: ByName, ByFileName, ByDirectoryName,\n"
           "                                    ByDate, ByCompressedSize, ByUnCompressedSize, ByRate, ByNone\n"
           "  -t  test the members without keeping them\n"
           "  -d  extract into DIR (default: the current directory)\n"
           "  -P  the archive password\n"
           "  -o  overwrite existing files   -n  never overwrite   -j  drop stored directories\n"
           "Patterns: * ? and sets <a-z> <!a-z>; letters match without regard to case.\n";
}

bool ParseOptions(const std::vector<std::string>& args, Options& options, std::string& error) {
    size_t i = 0;
    // Takes the argument after the flag and moves i onto it, so the loop does not see it again.
    // The value is not examined: "-d -t" extracts into a directory named "-t".
    auto value = [&](const std::string& flag, std::string& out) {
        if (i + 1 >= args.size()) {
            error = "option " + flag + " needs a value";
            return false;
        }
        out = args[++i];
        return true;
    };
    for (; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Once the archive is known every argument is a pattern, even one starting with a dash, so
        // in "a.zip -t" the "-t" is a pattern and not the switch. A lone "-" is too short for a
        // switch and is taken as the archive.
        if (a.size() < 2 || a[0] != '-' || !options.archive.empty()) {
            if (options.archive.empty()) {
                options.archive = a;
            } else {
                options.patterns.push_back(a);
            }
            continue;
        }
        if (a == "-l") {
            options.list = true;
        } else if (a == "-t") {
            options.test = true;
        } else if (a == "-o") {
            // This and -n set the same field, so the later of the two wins.
            options.overwrite = TUZOverwriteMode::Always;
        } else if (a == "-n") {
            options.overwrite = TUZOverwriteMode::Never;
        } else if (a == "-j") {
            options.junkPaths = true;
        } else if (a == "-d") {
            if (!value(a, options.destDir)) return false;
        } else if (a == "-P") {
            if (!value(a, options.password)) return false;
            options.hasPassword = true;
        } else if (a == "-s") {
            std::string mode;
            if (!value(a, mode)) return false;
            if (!SortModeFromName(mode, options.sortMode)) {
                error = "unknown sort order " + mode;
                return false;
            }
        } else {
            error = "unknown option " + a;
            return false;
        }
    }
    if (options.archive.empty()) {
        error = "no archive given";
        return false;
    }
    if (options.list && (options.test || !options.patterns.empty())) {
        error = "-l takes only -s and the archive";
        return false;
    }
    return true;
}

}  // namespace qz::qzunzip
