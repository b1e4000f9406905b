// The product constants and the bilingual message catalogue of this build.
// Russian texts are written here in UTF-8 and converted to Windows-1251 when
// they are resolved; English texts are ASCII.
#include <string>
#include <string_view>

#include "setup/Language.h"
#include "setup/SetupDefinition.h"
#include "setup/Windows1251.h"

#ifndef QZ_ARCHIVE_PASSWORD_VALUE
#error "QZ_ARCHIVE_PASSWORD_VALUE must be defined by the build"
#endif

namespace qz {
namespace {

// Resolves text pairs in one language.
class TextPairs {
public:
    explicit TextPairs(const TInterfaceLanguage& language) : language_(language) {}
    std::string operator()(std::u8string_view russian, std::string_view english) const {
        return ChooseText(language_, Utf8ToWindows1251(russian), std::string(english));
    }

private:
    const TInterfaceLanguage& language_;
};

}  // namespace

void StoreMessageTexts(SetupDefinition& d, const TInterfaceLanguage& language) {
    const TextPairs Pair(language);
    // Main window and start-up.
    d.AppTitle = "QZforOMP Install";
    d.WindowCaption = Pair(u8"QZ4forOMP Install - Программа установки", "QZ4forOMP Install");
    d.TitleText = "Korvath for OpenMP";
    d.SubtitleText = Pair(u8"Электронный задачник по OpenMP-программированию",
                          "Electronic book of training tasks on OpenMP");
    // Short: it shares its line with the version label.
    d.CopyrightText = Pair(u8"(c) 2007-2026, авторы задачника", "(c) 2007-2026, QZ for OpenMP team");
    d.DestinationPrompt = Pair(u8"Задачник будет установлен в следующем каталоге:",
                               "Select the directory where you would like QZ for OpenMP to be installed:");
    d.FmtVersion = Pair(u8"Версия %s от %s", "Version %s (Build %s)");
    d.DateFormat = "dd.mm.yyyy";
    d.FmtAboutButton = Pair(u8"Описание %s", "About QZ for OpenMP");
    d.CaptionLicense = Pair(u8"Лицензионное соглашение", "License agreement");
    d.CaptionBrowse = Pair(u8"Обзор...", "Browse...");
    d.CaptionInstall = Pair(u8"Установка", "Install");
    d.CaptionExit = Pair(u8"Выход", "Exit");
    d.FmtArchiveMissing = Pair(u8"Не найден файл %s.\r\nВыполнить установку %s %s невозможно.",
                               "The %s file is not found. Installation will be terminated.");
    d.FmtConfirmExit = Pair(u8"Вы хотите выйти из программы,\r\nне выполнив установку %s?",
                            "If you exit now, QZ for OpenMP will not be installed. Are you sure you "
                            "want to exit and cancel installation?");

    // Text viewer.
    d.FmtReadmeCaption = Pair(u8"Описание %s [файл readme.txt]", "About QZ for OpenMP [readme_en.txt]");
    d.ReadmeFile = Pair(u8"readme.txt", "readme_en.txt");
    d.LicenseCaption = Pair(u8"Лицензионное соглашение [файл license.txt]",
                            "License agreement [license_en.txt]");
    d.LicenseFile = Pair(u8"license.txt", "license_en.txt");

    // Install launch.
    d.FmtInstallTitle = Pair(u8"Установка %s", "QZ for OpenMP Install");
    d.StageReading = Pair(u8": чтение данных...", ": data reading...");
    d.MsgOldComponents = Pair(
        u8"На вашем компьютере обнаружены старые версии некоторых компонентов задачника Korvath. "
        u8"Их замена на новые не должна вызвать проблем. Однако, если вы пользуетесь системой Orvane "
        u8"с номером версии 2.4 или ниже, то замена компонентов может привести к некорректной работе "
        u8"задачника, интегрированного в систему Orvane. Для того чтобы избежать проблем, мы "
        u8"настоятельно рекомендуем использовать версию системы Orvane, выпущенную не ранее 2006 года, "
        u8"с номером 2.5 или выше (номер версии системы Orvane и время ее выпуска отображаются в "
        u8"информационном окне, которое можно вызвать командой меню \"Помощь | О программе\").\r\n"
        u8"Продолжить установку задачника, выполнив замену его старых компонентов на новые?",
        "The old versions of some Korvath components were found on your computer. It will be "
        "modified, but using Orvane version 2.4 or lower will lead to unproper work of Korvath in the "
        "Orvane environment (in the other environments Korvath will work correctly). To avoid this "
        "problem you should use Orvane version 2.5 or higher. Do you want to continue installation of "
        "Korvath with replacement of the old components by the new ones?");
    d.FmtCannotCreateDir = Pair(u8"Невозможно создать каталог \"%s\".\r\nВыберите другой каталог для установки %s.",
                                "Could not create the \"%s\" directory. Choose other directory.");
    d.FmtReadOnlyDir = Pair(u8"Каталог \"%s\" закрыт на запись.\r\nВыберите другой каталог для установки %s.",
                            "The \"%s\" directory is read-only. Choose other directory.");

    // Environment window.
    d.CaptionCancel = Pair(u8"Отмена", "Cancel");

    // Installation run.
    d.StageCopying = Pair(u8": копирование файлов...", ": copying files...");
    d.StageShortcuts = Pair(u8": создание ярлыков...", ": creating shortcuts...");
    d.FmtDataCopyError = Pair(
        u8"Ошибка при копировании данных. В Windows Vista и Windows 8 данная ошибка, вероятнее всего, "
        u8"связана с тем, что программа установки была запущена не от имени администратора. Возможно "
        u8"также, что испорчен файл %s.\r\nПродолжение установки невозможно.",
        "Data-copy error. It seems likely that the install application is not in the administrator "
        "mode or the %s file is corrupted. Installation will be terminated.");
    d.FmtUpdateRetry = Pair(
        u8"Ошибка при обновлении файла \"%s\". Возможно, прежняя версия файла используется в одном из "
        u8"работающих приложений. Закройте все приложения, кроме программы установки %s, и повторите "
        u8"попытку обновления, нажав кнопку \"Повтор\".\r\nПри повторном возникновении ошибки нажмите "
        u8"кнопку \"Далее\".",
        "Could not update the \"%s\" file. It seems likely that the file is used by one of the "
        "executing applications. Close all applications, except the install program, and press the "
        "\"Repeat\" button. If file updating fails again, press the \"Next\" button.");
    d.FmtRecovered = Pair(u8"Предыдущая установка в каталог %s была прервана; измененные ею файлы восстановлены.",
                          "The previous installation into %s was interrupted; the files it changed have been "
                          "restored.");
    d.FmtRecoveryIncomplete = Pair(
        u8"Предыдущая установка в каталог %s была прервана; измененные ею файлы восстановлены не полностью. "
        u8"Не удалось восстановить:\r\n%s",
        "The previous installation into %s was interrupted; the files it changed could not all be restored. "
        "Left as they are:\r\n%s");
    d.FmtGroupError = Pair(u8"Не удалось создать программную группу \"%s\".",
                           "Could not create the \"%s\" program group.");
    d.FmtNotUpdated = Pair(u8"Не удалось обновить следующие файлы: \r\n%s.",
                           "Could not update the following files: \r\n%s.");
    d.FmtNotCreated = Pair(u8"Не удалось создать следующие файлы: \r\n%s.",
                           "Could not create the following files: \r\n%s.");
    d.FmtLinksNotCreated = Pair(u8"Не удалось создать следующие ярлыки: \r\n%s.",
                                "Could not create the following shortcuts: \r\n%s.");
    d.FmtInstalledOk = Pair(u8"Установка %s %s успешно завершена.", "The %1:s %0:s is installed successfully.");
    d.FmtShortcutsPlaced = Pair(
        u8"Ярлыки %s %s помещены в группу \"%s\" раздела \"Программы\" меню \"Пуск\".",
        "Shortcuts of the %1:s %0:s are placed in the \"%2:s\" program group of the Start Menu.");
    d.FmtInstalled = Pair(u8"Установка %s %s завершена.", "The %1:s %0:s is installed.");
    d.FmtProblems = Pair(
        u8"Из-за указанных проблем %s %s может работать не вполне корректно.\r\n"
        u8"Рекомендуется перезагрузить компьютер и повторно выполнить установку %s %s.",
        "These problems may lead to an unproper work of %1:s.\r\n"
        "We recommend to you to reload your computer and repeat the installation of the %3:s %2:s.");
}

void StoreProductConstants(SetupDefinition& d, const TInterfaceLanguage& language) {
    const TextPairs Pair(language);
    d.ArchivePassword = QZ_ARCHIVE_PASSWORD_VALUE;
    d.ProductName = "QZ for OpenMP";
    d.ProductNoun = Pair(u8"задачник", "system");
    d.ProductNounGen = Pair(u8"задачника", "system");
    d.LogName = "qzforomp1_0.log";
    d.ProgramGroup = "\\QZ for OpenMP";
    d.FinishProgram = "%InstallDir%\\qz4setup.exe";
    d.FinishParams = "";
    d.FinishDir = "%InstallDir%";
    d.FinishNote = Pair(u8"\r\nДля завершения установки будет запущена программа QZ4Setup, которую можно "
                        u8"закрыть сразу после ее успешного запуска.",
                        "\r\nTo complete the installation, the QZ4Setup program will be launched, which "
                        "can be closed immediately after its successful launch.");
    d.SetupCopyName = "";
    d.OldVersionDir = "";
    d.OldVersionMessage =
        ChooseText(language, Utf8ToWindows1251(u8"Перед установкой данной версии ") + d.ProductNounGen + " " +
                       d.ProductName +
                       Utf8ToWindows1251(u8" необходимо удалить ранее установленную версию (команда "
                                         u8"\"Пуск | Программы | Korvath 4 | Удаление Korvath 4\")."),
                   "Before installing Korvath 4 you have to uninstall its previous version (\"Start | "
                   "Programs | Uninstall Korvath 4\").");

    d.UninstallTexts[0] = Pair(u8"Удаление QZ for OpenMP", "Uninstall QZ for OpenMP");
    d.UninstallTexts[1] = Pair(u8"Удалить задачник QZ for OpenMP и связанные с ним компоненты?",
                               "Do you want to uninstall QZ for OpenMP?");
    d.UninstallTexts[2] = Pair(u8"Задачник QZ for OpenMP полностью удален.",
                               "QZ for OpenMP is completely uninstalled.");
    d.UninstallTexts[3] = Pair(u8"Задачник QZ for OpenMP удален, за исключением следующих файлов:",
                               "QZ for OpenMP is uninstalled but the following files are not deleted:");

    const char* const required[] = {
        "results.dat", "QZ4Setup.exe", "QZ4Demo.exe", "QZ4Load.exe", "QZ4Res.exe",
        "readme_en.txt", "LIB\\QZ4_.txt", "LIB\\QZ4__.txt", "demo.dat", "QZ4Ext20.exe",
        "LIB\\xQZ4ZMinmax_ru.dll", "QZ4Ext22.exe", "CPPCODE1\\c_cpp_properties.json"};
    d.RequiredFileCount = 0;
    for (const char* file : required) d.RequiredFiles[d.RequiredFileCount++] = file;

    d.BaseMissingMessage = ChooseText(language,
        Utf8ToWindows1251(u8"Для успешной установки ") + d.ProductNounGen + " " + d.ProductName +
            Utf8ToWindows1251(u8" необходимо, чтобы в указанном каталоге уже был установлен базовый "
                              u8"вариант задачника Korvath версии не ниже 4.23.\r\nВ каталоге "
                              u8"\"%InstallDir%\" базовый вариант задачника требуемой версии не найден."),
        "You need previously install the basic variant of Korvath of version 4.23 or higher in the "
        "specified directory.");

    // Dormant: files that would be kept when already present.
    d.KeepFiles[0] = "RESULTS.DAT";
    d.KeepFiles[1] = "QZ.INI";
    d.KeepFiles[2] = "QZ4VMAKE.INI";
    d.KeepFileCount = 0;

    d.DirList[0] = "%InstallDir%\\LIB";
    d.DirCount = 1;

    // Dormant: extra lines for the uninstall log.
    d.ExtraLogEntries[0] = "%InstallDir%\\SAMPLES\\a";
    d.ExtraLogEntries[1] = "%InstallDir%\\LIB\\a";
    d.ExtraLogCount = 0;

    const std::string cleanrun = d.SystemDir + "\\cleanrun.exe";
    const std::string logArgument = "\"%InstallDir%\\UNINST\\" + d.LogName + "\"";
    d.LinkList[0] = {cleanrun, logArgument, d.SystemDir, "%InstallDir%\\UNINST", "QZforOpenMPUninstall"};
    d.LinkList[1] = {cleanrun, logArgument, d.SystemDir, d.ProgramsDir + d.ProgramGroup,
                     "QZ for OpenMP Uninstall"};
    d.LinkCount = 2;

    // Dormant in this build: the environments the archives could offer.
    const char* const environments[][2] = {
        {"Borland Delphi 7", "DELPHI7"},
        {"Borland Delphi 2006", "DELPHI10"},
        {"Free Pascal Lazarus 1", "LAZARUS1"},
        {"Microsoft Visual Studio 2008 (C++)", "VCNET3"},
        {"Microsoft Visual Studio 2010 (C++)", "VCNET4"},
        {"Microsoft Visual Studio 2012 (C++)", "VCNET5"},
        {"Microsoft Visual Studio 2013 (C++)", "VCNET6"},
        {"Microsoft Visual Studio 2015 (C++)", "VCNET7"},
        {"Code::Blocks 13 (C++)", "CBLOCKS13"}};
    int slot = 0;
    for (const auto& environment : environments) {
        d.EnvNames[slot] = environment[0];
        d.EnvCodes[slot] = environment[1];
        ++slot;
    }
    d.EnvCount = 0;
    d.EnvExtraHeight = 185;
    d.EnvAllowNone = false;
    d.EnvCaption = Pair(u8"Выбор программных сред", "Environments");
    d.EnvPrompt = Pair(u8"\r\n          Выберите программные среды,\r\n          в которых будет использоваться задачник:\r\n",
                       "\r\n          Select environments to use\r\n          QZ for MPI:\r\n");
}

}  // namespace qz
