// The uninstaller: reads the uninstall log named on its command line, asks
// the log's question and removes the installation (RunCleanrun). Its dialogs
// are the platform's message dialogs, their buttons in the log's language
// where the system can show it, its own texts in the system's language.
#include "platform/services/MachineInfo.h"
#include "platform/ui/Application.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ReplaceableTexts.h"
#include "platform/ui/Script.h"
#include "setup/Language.h"
#include "uninstall/Cleanrun.h"

namespace {

// Yes and No in Russian only for a Russian log on a Russian system.
void SetQuestionButtons(const qz::TCleanrunTexts& texts, const std::string& logText) {
    const qz::TCleanrunTexts english = qz::CleanrunTexts("en");
    const bool russian = texts.russian && qz::HasCyrillic(logText);
    qz::SetPlatformText(qz::PlatformText::MsgYesButton, russian ? texts.Yes : english.Yes);
    qz::SetPlatformText(qz::PlatformText::MsgNoButton, russian ? texts.No : english.No);
}

}  // namespace

int main() {
    const qz::TCleanrunTexts texts = qz::CleanrunTexts(qz::SystemLanguageCode());
    qz::Application().Initialize();
    qz::SetPlatformText(qz::PlatformText::ErrorCaption, texts.ErrorCaption);
    qz::TCleanrunDialogs dialogs;
    dialogs.askYesNo = [&](const std::string& title, const std::string& question) {
        SetQuestionButtons(texts, title + question);
        return qz::MessageBoxDlg(question, title, qz::mbYes | qz::mbNo) == qz::mrYes;
    };
    dialogs.inform = [](const std::string& title, const std::string& text) {
        qz::MessageBoxDlg(text, title, qz::mbOK);
    };
    dialogs.error = [](const std::string& text) { qz::MessageDlg(text, qz::TMsgDlgType::mtError, qz::mbOK); };
    const int code = qz::RunCleanrun(qz::ParseCleanrunArguments(qz::CommandLineArguments()), texts, dialogs);
    qz::Script::Active().OnProgramEnd();
    return code;
}
