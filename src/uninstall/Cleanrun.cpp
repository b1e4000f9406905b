#include "uninstall/Cleanrun.h"

#include "setup/TextFormat.h"
#include "uninstall/ActivityLog.h"
#include "uninstall/RemoveInstallation.h"
#include "uninstall/UninstallLogReader.h"

namespace qz {

namespace {

std::string ProblemText(const TCleanrunTexts& texts, const EUninstallLogError& error, const std::string& path) {
    if (error.Problem() == TLogProblem::NoHeader) return FormatText(texts.FmtNoHeader, {path});
    return FormatText(texts.FmtLogUnreadable, {error.Message()});
}

// The course once the activity log is open.
int Uninstall(const TCleanrunOptions& options, const TCleanrunTexts& texts, const TCleanrunDialogs& dialogs,
              TActivityLog& record) {
    auto stop = [&](const std::string& message) {
        record.Write(message);
        if (!options.Silent) dialogs.error(message);
        record.Write("exit code 3");
        return static_cast<int>(ceNoLog);
    };
    if (!options.Error.empty()) return stop(options.Error + "\r\n" + texts.Usage);
    TUninstallLog log;
    try {
        log = ReadUninstallLog(options.LogPath);
    } catch (const EUninstallLogError& error) {
        record.Write(error.Message());
        return stop(ProblemText(texts, error, options.LogPath));
    }
    const TRemovalScope scope = ScopeOfLog(options.LogPath);
    if (scope.InstallDir.empty()) {
        EUninstallLogError error(TLogProblem::NoHeader, "");
        record.Write("The log does not lie in the UNINST folder of an installation.");
        return stop(ProblemText(texts, error, options.LogPath));
    }
    record.Write("log " + options.LogPath + ": " + std::to_string(log.Entries.size()) + " entries, destination " +
                 scope.InstallDir);
    if (!options.Silent && !dialogs.askYesNo(log.Title, log.Question)) {
        record.Write("the user said No; nothing was changed");
        record.Write("exit code 2");
        return ceDeclined;
    }
    const TRemovalResult result =
        RemoveInstallation(options.LogPath, log, scope, [&](const std::string& line) { record.Write(line); });
    record.Write(std::to_string(result.Removed) + " files removed, " + std::to_string(result.Restored) +
                 " earlier versions restored, " + std::to_string(result.NotRemoved.size()) + " left");
    const int code = result.NotRemoved.empty() ? ceAllRemoved : ceSomeLeft;
    if (!options.Silent) {
        dialogs.inform(log.Title, result.NotRemoved.empty()
                                      ? log.DoneMessage
                                      : NotRemovedMessage(texts, log.NotRemovedHeading, result.NotRemoved,
                                                          kMaxListedFiles));
    }
    record.Write("exit code " + std::to_string(code));
    return code;
}

}  // namespace

int RunCleanrun(const TCleanrunOptions& options, const TCleanrunTexts& texts, const TCleanrunDialogs& dialogs) {
    std::unique_ptr<TActivityLog> record;
    try {
        record = std::make_unique<TActivityLog>(options.ActivityLog);
    } catch (const Exception& error) {
        // Without its record the uninstaller still does its work.
        record = std::make_unique<TActivityLog>(std::string());
        if (!options.Silent) dialogs.error(error.Message());
    }
    record->Write("cleanrun: log \"" + options.LogPath + "\"" + (options.Silent ? ", silent" : ""));
    return Uninstall(options, texts, dialogs, *record);
}

}  // namespace qz
