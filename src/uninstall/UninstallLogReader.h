// Reading the uninstall log that the setup program leaves in UNINST: a header
// line of four texts, each followed by a bar, then one full path per line, in
// the system's code page with CR, LF or CR LF line ends. The log is outside
// input: nothing here trusts its paths (RemovalScope decides about them).
#pragma once
#include <string>
#include <vector>

#include "platform/services/Exceptions.h"

namespace qz {

struct TUninstallLog {
    std::string Title;              // the uninstaller's window title
    std::string Question;           // its confirmation question
    std::string DoneMessage;        // its message when everything was removed
    std::string NotRemovedHeading;  // the heading of the list of files left
    std::vector<std::string> Entries;  // the lines after the header, blank lines left out
};

// Why a log cannot be used: it cannot be read, or its first line is no header.
enum class TLogProblem { Unreadable, NoHeader };

class EUninstallLogError : public Exception {
public:
    EUninstallLogError(TLogProblem problem, std::string message) : Exception(std::move(message)), problem_(problem) {}
    TLogProblem Problem() const { return problem_; }

private:
    TLogProblem problem_;
};

// Splits a header line into the four texts; false when the line does not hold
// four texts each ended by a bar (an empty text counts, a missing bar does not).
bool ParseLogHeader(const std::string& line, TUninstallLog& log);

// Reads the log file. Raises EUninstallLogError naming the file and the reason
// when it is missing or unreadable (Unreadable) or has no header (NoHeader).
TUninstallLog ReadUninstallLog(const std::string& path);

}  // namespace qz
