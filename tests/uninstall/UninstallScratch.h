// A scratch machine for the uninstaller's tests: a destination with its UNINST
// folder and log, files made with content, date and attributes, and the scope
// the uninstaller derives from the log's place.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "MachineFiles.h"
#include "ScratchFolder.h"
#include "platform/services/FileStream.h"
#include "platform/services/FileSystem.h"
#include "platform/services/MachineInfo.h"
#include "platform/services/StringList.h"
#include "uninstall/RemovalScope.h"

namespace qz::test {

inline const char* const kHeader = "Uninstall|Remove it?|Removed.|Left:|";

class UninstallScratch {
public:
    UninstallScratch() { EnsureDirectory(Install("UNINST")); }

    std::string Install(const std::string& relative = "") const {
        return relative.empty() ? folder.Path("QZ4") : folder.Path("QZ4\\" + relative);
    }
    std::string LogPath() const { return Install("UNINST\\qz.log"); }
    TRemovalScope Scope() const { return ScopeOfLog(LogPath()); }

    // Writes a file with its folders, with a DOS date when given.
    static void Make(const std::string& path, const std::string& content, int32_t dosDate = 0) {
        MakeMachineFile(path, content, dosDate);
    }
    static std::string Read(const std::string& path) { return ReadMachineFile(path); }
    static void MakeReadOnly(const std::string& path) { MakeMachineFileReadOnly(path); }

    // The log: the header and the lines, CR LF after each.
    void WriteLog(const std::vector<std::string>& lines, const std::string& header = kHeader) const {
        std::string text = header + "\r\n";
        for (const std::string& line : lines) text += line + "\r\n";
        Make(LogPath(), text);
    }

    ScratchFolder folder;
};

}  // namespace qz::test
