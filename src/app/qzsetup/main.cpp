// The setup program: settles a first interface language, creates the main
// setup window (which builds the setup definition and the other windows) and
// runs the message loop until the program is told to end.
#include "platform/Application.h"
#include "setup/Language.h"
#include "setup/SetupDefinition.h"
#include "windows/InstF1.h"

int main() {
    qz::DetectStartLanguage();
    qz::Application().Initialize();
    // The installation layer plugs its progress window and Install command in here.
    qz::Application().CreateForm<qz::TInstF1>(qz::TInstF1::Hooks{});
    qz::Application().Run();
    qz::ResetDefinition();
    return 0;
}
