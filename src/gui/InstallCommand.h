// Install: the command that starts an installation from the main window. It
// has the destination checked (refusals and the old-components question as
// dialogs), lets the user choose the environments, hands the excluded
// directories to the progress window and shows it, in which the installation
// run takes over.
#pragma once
#include <string>

namespace qz {

class TInstF1;
class TInstF3;
class TInstF4;
struct SetupDefinition;
struct TRect;

// The Install command of the main window. Returns after a refusal (one
// message) or a cancelled environment choice; otherwise shows the progress
// window modally, and the run ends the program.
void Install(TInstF1& window);

// Install with its inputs spelled out: the program's definition, the
// destination field's text, the main window's frame (the progress window goes
// right below it), the environment window and the progress window.
void InstallFrom(SetupDefinition& definition, const std::string& destination, const TRect& mainFrame,
                 TInstF4& environments, TInstF3& progress);

}  // namespace qz
