// The standard folders of drive C: of the machine root, as wineboot lays out a
// new Wine prefix. They are created the first time drive C: of a root is used,
// so that a bare root behaves like a fresh Windows machine.
#pragma once
#include <string>

namespace qz::native {

// The user's name as Wine uses it for C:\users\<name>.
std::string MachineUserName();

// Windows paths of the standard folders.
std::string SystemFolderPath();    // C:\windows\system32
std::string ProgramsFolderPath();  // C:\users\<user>\AppData\Roaming\Microsoft\Windows\Start Menu\Programs
std::string DesktopFolderPath();   // C:\users\<user>\Desktop

// Creates the standard folders (with C:\Program Files) once per machine root.
void EnsureMachineLayout();

}  // namespace qz::native
