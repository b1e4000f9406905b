// The state of one installation run, held by the run: the lines of
// the uninstall log being built, the four failure texts of the final message,
// and what the run changed on disk so that a failed run can be undone.
#pragma once
#include <string>
#include <vector>

namespace qz {

// An existing file that a placement moved aside before putting the new one in
// its place; the abort path moves it back, the finishing sequence discards it.
struct TReplacedFile {
    std::string Original;  // where the file was and the new one now is
    std::string Aside;     // where the earlier version waits, in the staging area
};

struct TRunState {
    // Line 0 is the header; every later line is one thing the uninstaller removes.
    std::vector<std::string> UninstallList;
    std::string NotUpdatedFiles;
    std::string NotCreatedFiles;
    std::string LinksNotCreated;
    std::string GroupError;
    bool Finished = false;

    // Files this run wrote in the destination tree (the abort path deletes
    // exactly these; kept files and extra log lines are not among them).
    std::vector<std::string> PlacedFiles;
    // Earlier versions moved aside, in the order they were replaced.
    std::vector<TReplacedFile> ReplacedFiles;
    // Every directory this run created, each chain from the outermost to the
    // innermost (DirList records only the innermost); the abort path removes
    // them, innermost first.
    std::vector<std::string> CreatedDirs;
    // Number of files moved aside so far; names the next one.
    int AsideCount = 0;
};

// Appends one entry to a failure text: the path in double quotes, a comma and a blank.
void AppendFailure(std::string& failures, const std::string& path);

}  // namespace qz
