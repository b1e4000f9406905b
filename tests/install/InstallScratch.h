// A scratch machine for tests of the run on real files: a destination, a
// system directory and the staging directory in a fresh folder, with helpers
// to make files (content and date) and to look at them afterwards.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "MachineFiles.h"
#include "ScratchFolder.h"
#include "InstallTestSupport.h"
#include "platform/services/AsciiText.h"
#include "platform/services/FileStream.h"
#include "install/ChangeJournal.h"
#include "install/PlaceFile.h"
#include "install/RunState.h"
#include "platform/services/FileSystem.h"

namespace qz::test {

// DOS date-time of a day at noon.
constexpr int32_t DosDate(int year, int month, int day) {
    return static_cast<int32_t>((static_cast<uint32_t>(year - 1980) << 25) | (static_cast<uint32_t>(month) << 21) |
                                (static_cast<uint32_t>(day) << 16) | (12u << 11));
}

class InstallScratch {
public:
    explicit InstallScratch(const std::string& language = "en") : d(BuiltDefinition(language)) {
        d.InstallDir = folder.Path("QZ4");
        d.SystemDir = folder.Path("SYS");
        d.StartDir = folder.Path("setup");
        for (const std::string& dir : {d.InstallDir + "\\TEMP", d.SystemDir, d.StartDir}) EnsureDirectory(dir);
        d.DirCount = 0;
    }

    std::string Install(const std::string& relative) const { return d.InstallDir + "\\" + relative; }
    std::string Staged(const std::string& relative) const { return d.InstallDir + "\\TEMP\\" + relative; }
    std::string System(const std::string& relative) const { return d.SystemDir + "\\" + relative; }

    // Writes a file with its directories; a date when given.
    static void Make(const std::string& path, const std::string& content, int32_t dosDate = 0) {
        MakeMachineFile(path, content, dosDate);
    }
    static std::string Read(const std::string& path) { return ReadMachineFile(path); }
    static void MakeReadOnly(const std::string& path) { MakeMachineFileReadOnly(path); }

    // The placement of files of one run on this machine: nothing excluded
    // unless a case says so; a file in use is never retried, and the
    // questions asked are kept. Changes go to the scratch's change journal
    // (which records nothing until a case begins it).
    TPlacement Placement(TRunState& run) {
        return TPlacement{d, excluded, run,
                          [this](const std::string& question) {
                              questions.push_back(question);
                              return false;
                          },
                          Changes()};
    }

    ScratchFolder folder;
    SetupDefinition d;
    std::vector<std::string> excluded;
    std::vector<std::string> questions;
    TChangeJournal& Changes() { return *journal; }
    // The run ends here as a killed one does: its change journal stays on
    // disk as it stands, neither committed nor rolled back, and the file is
    // closed with the process's other files.
    void KillRun() { journal.emplace(); }

    std::optional<TChangeJournal> journal{std::in_place};
};

}  // namespace qz::test
