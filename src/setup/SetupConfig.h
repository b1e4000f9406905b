// The setup configuration file beside the setup program (same name, ".ini"):
// destination, automatic run, dialogs, shortcuts, finishing program and the
// archive directories not to install.
#pragma once
#include <string>

namespace qz {

struct SetupDefinition;

// Sets the configuration fields to their defaults, then reads the file when it
// exists. ProgramFilesDir must be known ("%PROGRAMFILESDIR%" in InstallDir).
// A file that cannot be read leaves what was read up to then; no message.
void ReadSetupConfig(const std::string& configFile, SetupDefinition& definition);

// Replaces the first "%PROGRAMFILESDIR%" (any letter case) by programFilesDir.
std::string ExpandProgramFilesDir(const std::string& text, const std::string& programFilesDir);

}  // namespace qz
