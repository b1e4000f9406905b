// The state of one installation run, held by the run: the lines of
// the uninstall log being built, the four failure texts of the final message,
// and what the run changed on disk so that a failed run can be undone.
#pragma once
#include <string>
#include <vector>

namespace qz {

// An existing file that a placement set aside before putting the new one in
// its place; the finishing sequence keeps it for the uninstaller or lets the
// commit of the change journal remove it.
struct TReplacedFile {
    std::string Original;  // where the file was and the new one now is
    std::string Aside;     // where the earlier version waits, beside it
};

struct TRunState {
    // Line 0 is the header; every later line is one thing the uninstaller removes.
    std::vector<std::string> UninstallList;
    std::string NotUpdatedFiles;
    std::string NotCreatedFiles;
    std::string LinksNotCreated;
    std::string GroupError;
    bool Finished = false;

    // Files this run wrote in the destination tree (kept files and extra log
    // lines are not among them).
    std::vector<std::string> PlacedFiles;
    // Earlier versions moved aside, in the order they were replaced.
    std::vector<TReplacedFile> ReplacedFiles;
};

// Appends one entry to a failure text: the path in double quotes, a comma and a blank.
void AppendFailure(std::string& failures, const std::string& path);

}  // namespace qz
