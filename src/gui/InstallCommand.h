// Install: the command that starts an installation from the main window. It
// checks the destination in a fixed order, lets the user choose the
// environments, builds the excluded directories and shows the progress
// window, in which the installation run takes over.
#pragma once
#include <string>

namespace qz {

class TInstF1;
class TInstF3;
class TInstF4;
struct TRect;

// Creates the probe file Dir + "\$$tfile$.tmp" (truncating one left over) and
// deletes it again; false when it cannot be created.
bool CheckDestinationWritable(const std::string& Dir);

// False only when the system's qz4.dll is dated 2005 or earlier and the user
// declines the old-components warning.
bool CheckOldComponents();

// The Install command of the main window. Returns after a refusal (one
// message) or a cancelled environment choice; otherwise shows the progress
// window modally, and the run ends the program.
void Install(TInstF1& window);

// Install with its inputs spelled out: the destination field's text, the main
// window's frame (the progress window goes right below it), the environment
// window and the progress window.
void InstallFrom(const std::string& destination, const TRect& mainFrame, TInstF4& environments, TInstF3& progress);

}  // namespace qz
