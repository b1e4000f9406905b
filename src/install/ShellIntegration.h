// Shell integration at the end of a run: file associations, the Start-menu
// program group, shortcut files, and starting the finishing program.
#pragma once
#include <string>
#include <vector>

namespace qz {

class TChangeJournal;
struct SetupDefinition;
struct TRunState;
struct TLink;

// Writes the six HKEY_CLASSES_ROOT default values of one association, in
// order, each recorded in the change journal first; the first failing write
// ends it silently. Returns the keys written, each with its value ("key = value").
std::vector<std::string> RegisterFileExt(TChangeJournal& changes, const std::string& Ext, const std::string& Dir, const std::string& ExeName,
                     const std::string& Description, int IconIndex);

// Saves a shortcut file (path cut to 199 characters) that starts Target with
// Arguments in WorkDir; true when the file was saved.
bool CreateShellLink(const std::string& Target, const std::string& Arguments, const std::string& WorkDir,
                     const std::string& LinkFile);

// Window modes of RunProgram.
enum TRunMode { rmNormal = 0, rmMaximized = 1, rmMinimized = 2, rmMinNoActive = 3 };

// Starts File with Params in Dir without waiting; true when it was started.
bool RunProgram(const std::string& File, const std::string& Params, const std::string& Dir, int Mode);

// When StartMenu is on, creates the program group (one level) if it is
// missing; a failure becomes the run's GroupError paragraph.
void CreateProgramGroup(TChangeJournal& changes, const SetupDefinition& definition, TRunState& state);

// Makes the shortcut of one entry. Returns false when the entry is skipped by
// the Desktop and StartMenu switches (no progress then). A missing or empty
// target removes its shortcut file and itself; a created shortcut is added
// to the uninstall list; a failure to LinksNotCreated. An earlier shortcut of
// the same name is set aside through the change journal.
bool PlaceShortcut(TChangeJournal& changes, const SetupDefinition& definition, TRunState& state, const TLink& link);

}  // namespace qz
