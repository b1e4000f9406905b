#include "uninstall/UninstallLogReader.h"

#include "platform/services/FileSystem.h"
#include "platform/services/StringList.h"

namespace qz {

bool ParseLogHeader(const std::string& line, TUninstallLog& log) {
    std::string* texts[] = {&log.Title, &log.Question, &log.DoneMessage, &log.NotRemovedHeading};
    size_t start = 0;
    for (std::string* text : texts) {
        const size_t bar = line.find('|', start);
        if (bar == std::string::npos) return false;
        *text = line.substr(start, bar - start);
        start = bar + 1;
    }
    return true;
}

TUninstallLog ReadUninstallLog(const std::string& path) {
    if (DirectoryIsThere(path))
        throw EUninstallLogError(TLogProblem::Unreadable, "\"" + path + "\" is a directory, not an uninstall log.");
    if (!FileIsThere(path))
        throw EUninstallLogError(TLogProblem::Unreadable, "The uninstall log \"" + path + "\" does not exist.");
    TStringList lines;
    try {
        lines.LoadFromFile(path);
    } catch (const Exception& error) {
        throw EUninstallLogError(TLogProblem::Unreadable, error.Message());
    }
    TUninstallLog log;
    if (lines.Count() == 0 || !ParseLogHeader(lines[0], log))
        throw EUninstallLogError(TLogProblem::NoHeader,
                                 "The file \"" + path + "\" has no header line of an uninstall log.");
    for (int i = 1; i < lines.Count(); ++i)
        if (!lines[i].empty()) log.Entries.push_back(lines[i]);
    return log;
}

}  // namespace qz
