#include "uninstall/CleanrunTexts.h"

#include "setup/TextFormat.h"
#include "setup/Windows1251.h"

namespace qz {

TCleanrunTexts CleanrunTexts(const std::string& systemLanguage) {
    TCleanrunTexts texts;
    if (systemLanguage == "ru") {
        texts.russian = true;
        texts.FmtLogUnreadable = Utf8ToWindows1251(u8"Не удается прочитать журнал удаления.\r\n%s");
        texts.FmtNoHeader = Utf8ToWindows1251(
            u8"Файл \"%s\" не является журналом удаления: в нем нет строки заголовка. Удаление невозможно.");
        texts.Usage = Utf8ToWindows1251(
            u8"Запуск: cleanrun \"полный путь журнала удаления\" [/S] [/LOG=\"файл\"]");
        texts.FmtMoreFiles = Utf8ToWindows1251(u8"... и еще файлов: %s");
        texts.Yes = Utf8ToWindows1251(u8"Да");
        texts.No = Utf8ToWindows1251(u8"Нет");
        texts.ErrorCaption = Utf8ToWindows1251(u8"Ошибка");
        return texts;
    }
    texts.FmtLogUnreadable = "The uninstall log cannot be read.\r\n%s";
    texts.FmtNoHeader = "The file \"%s\" is not an uninstall log: it has no header line. Nothing can be uninstalled.";
    texts.Usage = "Usage: cleanrun \"full path of the uninstall log\" [/S] [/LOG=\"file\"]";
    texts.FmtMoreFiles = "... and %s more files";
    texts.Yes = "&Yes";
    texts.No = "&No";
    texts.ErrorCaption = "Error";
    return texts;
}

std::string NotRemovedMessage(const TCleanrunTexts& texts, const std::string& heading,
                              const std::vector<std::string>& notRemoved, size_t maxShown) {
    std::string message = heading;
    const size_t shown = std::min(maxShown, notRemoved.size());
    for (size_t i = 0; i < shown; ++i) message += "\r\n" + notRemoved[i];
    if (shown < notRemoved.size())
        message += "\r\n" + FormatText(texts.FmtMoreFiles, {std::to_string(notRemoved.size() - shown)});
    return message;
}

bool HasCyrillic(const std::string& text) {
    for (char c : text) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (u >= 0xC0 || u == 0xA8 || u == 0xB8) return true;
    }
    return false;
}

}  // namespace qz
