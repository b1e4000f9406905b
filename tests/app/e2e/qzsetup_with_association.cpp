// The setup program with one file association in its definition ("qzt" files
// opened by QZ4Demo.exe of the destination), for the end-to-end scenario that
// checks the registry entries an installation makes. Otherwise it is qzsetup:
// the association is added when Install is pressed, after the main window
// has built the definition.
#include "gui/InstallCommand.h"
#include "gui/MainWindow.h"
#include "gui/PlatformTexts.h"
#include "platform/ui/Application.h"
#include "setup/Language.h"
#include "setup/SetupDefinition.h"

namespace {

void InstallWithAssociation(qz::TInstF1& window) {
    qz::SetupDefinition& definition = window.Setup();
    definition.FileExtCount = 1;
    definition.FileExtList[0] = qz::TFileExt{"qzt", "%InstallDir%", "QZ4Demo.exe", "QZ task", 1};
    qz::Install(window);
}

}  // namespace

int main() {
    static qz::TInterfaceLanguage language = qz::DetectStartLanguage();
    qz::ReplaceAllPlatformTexts(language);
    static qz::SetupDefinition definition;
    qz::Application().Initialize();
    qz::Application().CreateForm<qz::TInstF1>(definition, language,
                                              qz::TInstF1::Hooks{.install = InstallWithAssociation, .language = {}});
    qz::Application().Run();
    return 0;
}
