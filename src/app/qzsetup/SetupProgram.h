// The setup program's road from its command line to its exit code: the
// switches, the setup log, the main window's creation (which completes the
// definition), then either the attended run of the main window or Install
// pressed at once, with the progress window (silent) or with no window at all
// (very silent). Every way it ends is noted in the log with its exit code.
#pragma once
#include "setup/ExitCodes.h"

namespace qz {

struct SetupDefinition;
struct TInterfaceLanguage;
struct TSetupSwitches;

// definition and language: the program's, for its whole life.
TSetupExitCode RunSetupProgram(const TSetupSwitches& switches, SetupDefinition& definition,
                               TInterfaceLanguage& language);

}  // namespace qz
