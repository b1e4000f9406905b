#include "install/ShellIntegration.h"

#include "install/ChangeJournal.h"
#include "install/FinalMessage.h"
#include "install/RunState.h"
#include "platform/services/CodePage.h"
#include "platform/services/FileSystem.h"
#include "platform/services/Registry.h"
#include "platform/services/Shell.h"
#include "setup/SetupDefinition.h"
#include "setup/TextFormat.h"

namespace qz {

std::vector<std::string> RegisterFileExt(TChangeJournal& changes, const std::string& Ext, const std::string& Dir, const std::string& ExeName,
                                         const std::string& Description, int IconIndex) {
    const std::string program = Dir + '\\' + ExeName;
    const std::pair<std::string, std::string> entries[] = {
        {"." + Ext, Ext},
        {Ext, Description},
        {Ext + "\\DefaultIcon", program + "," + std::to_string(IconIndex)},
        {Ext + "\\Shell", "Open"},
        {Ext + "\\Shell\\Open", "Open"},
        {Ext + "\\Shell\\Open\\command", "\"" + program + "\" \"%1\""},
    };
    std::vector<std::string> written;
    try {
        for (const auto& [key, value] : entries) {
            changes.WriteString(RegistryRoot::ClassesRoot, key, "", value);
            written.push_back(key + " = " + value);
        }
    } catch (const EChangeJournal&) {
        throw;
    } catch (const Exception&) {
        // An association that cannot be registered is left as far as it got; not reported.
    }
    return written;
}

bool CreateShellLink(const std::string& Target, const std::string& Arguments, const std::string& WorkDir,
                     const std::string& LinkFile) {
    return CreateShortcut(Target, Arguments, WorkDir, LinkFile.substr(0, kMaxShortcutPathLength));
}

bool RunProgram(const std::string& File, const std::string& Params, const std::string& Dir, int Mode) {
    static constexpr ShowMode kModes[] = {ShowMode::Normal, ShowMode::Maximized, ShowMode::Minimized,
                                          ShowMode::MinimizedNoActivate};
    const ShowMode mode = Mode >= 0 && Mode <= 3 ? kModes[Mode] : ShowMode::Hidden;
    return StartProgram(File, Params, Dir, mode);
}

void CreateProgramGroup(TChangeJournal& changes, const SetupDefinition& definition, TRunState& state) {
    if (!definition.StartMenu) return;
    const std::string group = definition.ProgramsDir + definition.ProgramGroup;
    if (DirectoryIsThere(group) || changes.CreateDirectories(group)) return;
    state.GroupError = FormatText(definition.FmtGroupError + "\r\n", {GroupDisplayName(definition)});
}

namespace {

bool SkippedBySwitches(const SetupDefinition& definition, const TLink& link) {
    const std::string folder = AnsiUpperCase(link.Folder);
    if (!definition.Desktop && folder == AnsiUpperCase(definition.DesktopDir)) return true;
    const std::string programs = AnsiUpperCase(definition.ProgramsDir);
    return !definition.StartMenu && !programs.empty() && folder.find(programs) != std::string::npos;
}

}  // namespace

bool PlaceShortcut(TChangeJournal& changes, const SetupDefinition& definition, TRunState& state, const TLink& link) {
    if (SkippedBySwitches(definition, link)) return false;
    const std::string shortcut = link.Folder + '\\' + link.Name;
    const std::string linkFile = shortcut + ".lnk";
    if (FileSizeOf(link.Target) <= 0) {
        if (FileIsThere(linkFile)) changes.SetAside(linkFile);
        if (FileIsThere(link.Target)) changes.SetAside(link.Target);
    } else if (DirectoryIsThere(link.Folder) && changes.MakeRoomFor(linkFile.substr(0, kMaxShortcutPathLength)) &&
               CreateShellLink(link.Target, link.Arguments, link.WorkDir, linkFile)) {
        state.UninstallList.push_back(linkFile);
        state.PlacedFiles.push_back(linkFile);
    } else {
        AppendFailure(state.LinksNotCreated, shortcut);
    }
    return true;
}

}  // namespace qz
