// The uninstall log that the separate uninstaller reads: a header line of four
// texts each followed by "|", then one full path per line. A later
// installation into the same destination merges its lines into the old log.
#pragma once
#include <string>
#include <vector>

namespace qz {

class TChangeJournal;
struct SetupDefinition;

// The header line: the four UninstallTexts, each followed by a bar.
std::string UninstallHeader(const SetupDefinition& definition);

// The full path of the log file: InstallDir + "\UNINST\" + LogName.
std::string UninstallLogPath(const SetupDefinition& definition);

// Merges the lines of this run (header first) into the lines of an existing
// log: the old header is replaced when the old log has any line, and every
// later line of this run is appended unless an equal line (letter case
// ignored) is there already.
std::vector<std::string> MergeLogLines(std::vector<std::string> existing,
                                       const std::vector<std::string>& uninstallList);

// Writes uninstallList to the log file, merging with an existing log, which
// is set aside through the change journal first. Raises qz::Exception naming
// the file and the reason when the log cannot be read, set aside or written.
void WriteUninstallLog(TChangeJournal& changes, const SetupDefinition& definition, const std::vector<std::string>& uninstallList);

}  // namespace qz
