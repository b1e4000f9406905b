// The setup program: settles a first interface language, creates the main
// setup window (which completes the setup definition and makes the other
// windows) and runs the message loop until the program is told to end. The
// definition and the language live here, for the whole program: made before
// the application object, they outlive the windows it owns.
#include "gui/InstallCommand.h"
#include "gui/MainWindow.h"
#include "gui/PlatformTexts.h"
#include "platform/ui/Application.h"
#include "setup/Language.h"
#include "setup/SetupDefinition.h"

int main() {
    static qz::TInterfaceLanguage language = qz::DetectStartLanguage();
    qz::ReplaceAllPlatformTexts(language);
    static qz::SetupDefinition definition;
    qz::Application().Initialize();
    qz::Application().CreateForm<qz::TInstF1>(definition, language, qz::TInstF1::Hooks{.install = qz::Install});
    qz::Application().Run();
    return 0;
}
