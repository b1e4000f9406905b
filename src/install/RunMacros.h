// The path macros of the setup definition: "%INSTALLDIR%" and "%STARTDIR%"
// (letters in any case), and their expansion at the start of the run.
#pragma once
#include <string>

namespace qz {

struct SetupDefinition;

// Replaces every occurrence of macro, found without regard to the case of
// ASCII letters, by value. The text is scanned from left to right and the
// inserted value is not scanned again, so a value that itself holds the macro
// cannot make the replacement endless.
std::string ReplaceMacro(const std::string& text, const std::string& macro, const std::string& value);

// "%INSTALLDIR%" replaced by the definition's InstallDir.
std::string ExpandInstallDir(const SetupDefinition& definition, const std::string& text);
// "%STARTDIR%" replaced by StartDir, with a backslash appended when StartDir is
// a bare drive (exactly two characters, as "C:").
std::string ExpandStartDir(const SetupDefinition& definition, const std::string& text);

// At the start of the run: expands the macros of the definition in place
// (finishing program, its directory and parameters, DirList, the first four
// fields of each shortcut, the Dir of each file association).
void ExpandRunMacros(SetupDefinition& definition);

}  // namespace qz
