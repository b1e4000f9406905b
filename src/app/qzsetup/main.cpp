// The setup program: reads its switches, settles a first interface language
// and runs the setup (SetupProgram.h); its exit code tells how it ended. The
// definition and the language live here, for the whole program: made before
// the application object, they outlive the windows it owns.
#include "SetupProgram.h"
#include "gui/PlatformTexts.h"
#include "platform/services/MachineInfo.h"
#include "setup/Language.h"
#include "setup/SetupDefinition.h"
#include "setup/SetupSwitches.h"

int main() {
    static const qz::TSetupSwitches switches = qz::ParseSetupSwitches(qz::CommandLineArguments());
    static qz::TInterfaceLanguage language = qz::DetectStartLanguage();
    qz::ReplaceAllPlatformTexts(language);
    static qz::SetupDefinition definition;
    return qz::RunSetupProgram(switches, definition, language);
}
