// How the native backend takes the script's steps in a waiting window.
#pragma once
#include <string>

namespace qz {
class TForm;

namespace native {

// The window waits for input: lets the think time pass, then takes the next
// step, or with none left, closes the window the way an absent user's run
// must end (a modal window by its default button or close box, the main
// window by its close box).
void WaitForInput(TForm& form, bool isMainForm);

}  // namespace native
}  // namespace qz
