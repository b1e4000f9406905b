#include "gui/PlatformTexts.h"

#include "setup/Language.h"
#include "setup/Windows1251.h"

namespace qz {

const std::array<PlatformTextRow, 19>& PlatformTextTable() {
    static const std::array<PlatformTextRow, 19> table = {{
        {PlatformText::DirCreateQuestion, u8"Указанный каталог не существует. Создать его?", "The specified directory does not exist. Create it?"},
        {PlatformText::DirCaption, u8"Выбор каталога", "Select Directory"},
        {PlatformText::DirNameLabel, u8"Имя каталога:", "Directory &Name:"},
        {PlatformText::DrivesLabel, u8"Диски:", "D&rives:"},
        {PlatformText::DirectoriesLabel, u8"Каталоги:", "&Directories:"},
        {PlatformText::FilesLabel, u8"Файлы: (*.*)", "&Files: (*.*)"},
        {PlatformText::NetworkButton, u8"Сеть...", "Ne&twork..."},
        {PlatformText::CancelButton, u8"Отмена", "Cancel"},
        {PlatformText::YesButton, u8"Да", "&Yes"},
        {PlatformText::NoButton, u8"Нет", "&No"},
        {PlatformText::WarningCaption, u8"Предупреждение", "Warning"},
        {PlatformText::ErrorCaption, u8"Ошибка", "Error"},
        {PlatformText::InformationCaption, u8"Информация", "Information"},
        {PlatformText::ConfirmCaption, u8"Подтверждение", "Confirm"},
        {PlatformText::MsgCancelButton, u8"Отмена", "Cancel"},
        {PlatformText::MsgYesButton, u8"Да", "&Yes"},
        {PlatformText::MsgNoButton, u8"Нет", "&No"},
        {PlatformText::MsgRetryButton, u8"Повтор", "Repeat"},
        {PlatformText::MsgIgnoreButton, u8"Далее", "Next"},
    }};
    return table;
}

void ReplacePlatformText(const TInterfaceLanguage& language, PlatformText text, const std::string& russian,
                         const std::string& english) {
    SetPlatformText(text, ChooseText(language, russian, english));
}

void ReplaceAllPlatformTexts(const TInterfaceLanguage& language) {
    for (const PlatformTextRow& row : PlatformTextTable())
        ReplacePlatformText(language, row.text, Utf8ToWindows1251(row.russian), std::string(row.english));
}

void SwitchLanguage(TInterfaceLanguage& language, const std::string& code) {
    if (SetLanguage(language, code)) ReplaceAllPlatformTexts(language);
}

}  // namespace qz
