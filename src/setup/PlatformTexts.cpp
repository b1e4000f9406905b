#include "setup/PlatformTexts.h"

#include "setup/Language.h"
#include "setup/Windows1251.h"

namespace qz {

const std::array<PlatformTextRow, 19>& PlatformTextTable() {
    static const std::array<PlatformTextRow, 19> table = {{
        {1, u8"Указанный каталог не существует. Создать его?", "The specified directory does not exist. Create it?"},
        {2, u8"Выбор каталога", "Select Directory"},
        {3, u8"Имя каталога:", "Directory &Name:"},
        {4, u8"Диски:", "D&rives:"},
        {5, u8"Каталоги:", "&Directories:"},
        {6, u8"Файлы: (*.*)", "&Files: (*.*)"},
        {7, u8"Сеть...", "Ne&twork..."},
        {8, u8"Отмена", "Cancel"},
        {9, u8"Да", "&Yes"},
        {10, u8"Нет", "&No"},
        {11, u8"Предупреждение", "Warning"},
        {12, u8"Ошибка", "Error"},
        {13, u8"Информация", "Information"},
        {14, u8"Подтверждение", "Confirm"},
        {15, u8"Отмена", "Cancel"},
        {16, u8"Да", "&Yes"},
        {17, u8"Нет", "&No"},
        {18, u8"Повтор", "Repeat"},
        {19, u8"Далее", "Next"},
    }};
    return table;
}

void ReplaceAllPlatformTexts() {
    for (const PlatformTextRow& row : PlatformTextTable())
        ReplacePlatformText(row.row, Utf8ToWindows1251(row.russian), std::string(row.english));
}

}  // namespace qz
