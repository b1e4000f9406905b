// Install: the command that starts an installation from the main window. It
// has the destination checked (refusals and the old-components question as
// dialogs), lets the user choose the environments, hands the excluded
// directories to the progress window and shows it, in which the installation
// run takes over. Each way it ends gives the program's exit code.
#pragma once
#include <string>

#include "setup/ExitCodes.h"

namespace qz {

class TInstF1;
class TInstF3;
class TInstF4;
class TSetupJournal;
struct SetupDefinition;
struct TRect;

// The Install command of the main window. Returns after a refusal (one
// message: ecDestinationRefused) or a declined question or cancelled
// environment choice (ecCancelled); otherwise shows the progress window
// modally, the run ends the program, and the run's exit code is returned.
// Each step is noted in the journal.
TSetupExitCode Install(TInstF1& window, TSetupJournal& journal);
TSetupExitCode Install(TInstF1& window);

// Install with its inputs spelled out: the program's definition, the
// destination field's text, the main window's frame (the progress window goes
// right below it), the environment window and the progress window.
TSetupExitCode InstallFrom(SetupDefinition& definition, const std::string& destination, const TRect& mainFrame,
                           TInstF4& environments, TInstF3& progress, TSetupJournal& journal);
TSetupExitCode InstallFrom(SetupDefinition& definition, const std::string& destination, const TRect& mainFrame,
                           TInstF4& environments, TInstF3& progress);

// The recovery of an interrupted run into the destination the program starts
// with, before the main window shows: its message as a dialog. True when
// there was one.
bool RecoverAtStart(const SetupDefinition& definition, const std::string& destination, TSetupJournal& journal);

// Install with no window at all: the destination's checks (their dialogs
// suppressed by the platform), the environments as configured, and the run
// through a client that shows nothing; a file in use gets the bounded retries.
TSetupExitCode InstallWithoutWindows(SetupDefinition& definition, const std::string& destination,
                                     const TInstF4& environments, TSetupJournal& journal);

}  // namespace qz
