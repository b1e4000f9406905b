// The setup program: settles a first interface language, creates the main
// setup window (which builds the setup definition and the other windows) and
// runs the message loop until the program is told to end.
#include "platform/ui/Application.h"
#include "setup/Language.h"
#include "setup/SetupDefinition.h"
#include "gui/MainWindow.h"
#include "gui/InstallCommand.h"

int main() {
    qz::DetectStartLanguage();
    qz::Application().Initialize();
    // The installation layer's Install command; its progress window is the
    // main window's own (created hidden with it).
    qz::Application().CreateForm<qz::TInstF1>(qz::TInstF1::Hooks{.createProgressWindow = {}, .install = qz::Install});
    qz::Application().Run();
    qz::ResetDefinition();
    return 0;
}
