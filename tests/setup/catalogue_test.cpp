// The message catalogue and the product constants, resolved in each language.
#include <gtest/gtest.h>

#include <cctype>

#include "TestText.h"
#include "platform/services/Exceptions.h"
#include "setup/TextFormat.h"

namespace qz {
namespace {

using test::Ansi;
using test::LanguageOf;
using test::Utf8;

SetupDefinition BuiltIn(const TInterfaceLanguage& language) {
    SetupDefinition d;
    d.SystemDir = "C:\\windows\\system32";
    d.ProgramsDir = "C:\\users\\u\\Start Menu\\Programs";
    StoreMessageTexts(d, language);
    StoreProductConstants(d, language);
    return d;
}

SetupDefinition BuiltIn(const std::string& language) {
    return BuiltIn(LanguageOf(language));
}

struct FormattedCase {
    const char* language;
    std::string SetupDefinition::*text;
    std::vector<std::string> (*arguments)(const SetupDefinition&);
    const char* expected;  // UTF-8
};

std::vector<std::string> NounGen(const SetupDefinition& d) { return {d.ProductNounGen}; }
std::vector<std::string> NounGenName(const SetupDefinition& d) { return {d.ProductNounGen, d.ProductName}; }
std::vector<std::string> Problems(const SetupDefinition& d) {
    return {d.ProductNoun, d.ProductName, d.ProductNounGen, d.ProductName};
}
std::vector<std::string> Shortcuts(const SetupDefinition& d) {
    return {d.ProductNounGen, d.ProductName, d.ProgramGroup.substr(1)};
}
std::vector<std::string> Missing(const SetupDefinition& d) { return {"inst.dat", d.ProductNounGen, d.ProductName}; }
std::vector<std::string> VersionDate(const SetupDefinition&) { return {"1.9", "05.03.2026"}; }
std::vector<std::string> DirNoun(const SetupDefinition& d) { return {"D:\\QZ4", d.ProductNounGen}; }
std::vector<std::string> Name(const SetupDefinition& d) { return {d.ProductName}; }

class CatalogueFormatTest : public testing::TestWithParam<FormattedCase> {};

TEST_P(CatalogueFormatTest, FormatsWithItsArguments) {
    const FormattedCase& c = GetParam();
    const SetupDefinition d = BuiltIn(c.language);
    EXPECT_EQ(Utf8(FormatText(d.*c.text, c.arguments(d))), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    BothLanguages, CatalogueFormatTest,
    testing::Values(
        FormattedCase{"en", &SetupDefinition::FmtAboutButton, NounGen, "About QZ for OpenMP"},
        FormattedCase{"ru", &SetupDefinition::FmtAboutButton, NounGen, "Описание задачника"},
        FormattedCase{"en", &SetupDefinition::FmtInstalledOk, NounGenName,
                      "The QZ for OpenMP system is installed successfully."},
        FormattedCase{"ru", &SetupDefinition::FmtInstalledOk, NounGenName,
                      "Установка задачника QZ for OpenMP успешно завершена."},
        FormattedCase{"en", &SetupDefinition::FmtProblems, Problems,
                      "These problems may lead to an unproper work of QZ for OpenMP.\r\n"
                      "We recommend to you to reload your computer and repeat the installation of "
                      "the QZ for OpenMP system."},
        FormattedCase{"ru", &SetupDefinition::FmtProblems, Problems,
                      "Из-за указанных проблем задачник QZ for OpenMP может работать не вполне "
                      "корректно.\r\nРекомендуется перезагрузить компьютер и повторно выполнить "
                      "установку задачника QZ for OpenMP."},
        FormattedCase{"en", &SetupDefinition::FmtShortcutsPlaced, Shortcuts,
                      "Shortcuts of the QZ for OpenMP system are placed in the \"QZ for OpenMP\" "
                      "program group of the Start Menu."},
        FormattedCase{"ru", &SetupDefinition::FmtShortcutsPlaced, Shortcuts,
                      "Ярлыки задачника QZ for OpenMP помещены в группу \"QZ for OpenMP\" раздела "
                      "\"Программы\" меню \"Пуск\"."},
        FormattedCase{"en", &SetupDefinition::FmtInstalled, NounGenName, "The QZ for OpenMP system is installed."},
        FormattedCase{"ru", &SetupDefinition::FmtInstalled, NounGenName, "Установка задачника QZ for OpenMP завершена."},
        FormattedCase{"en", &SetupDefinition::FmtArchiveMissing, Missing,
                      "The inst.dat file is not found. Installation will be terminated."},
        FormattedCase{"ru", &SetupDefinition::FmtArchiveMissing, Missing,
                      "Не найден файл inst.dat.\r\nВыполнить установку задачника QZ for OpenMP невозможно."},
        FormattedCase{"en", &SetupDefinition::FmtConfirmExit, NounGen,
                      "If you exit now, QZ for OpenMP will not be installed. Are you sure you want to "
                      "exit and cancel installation?"},
        FormattedCase{"ru", &SetupDefinition::FmtConfirmExit, NounGen,
                      "Вы хотите выйти из программы,\r\nне выполнив установку задачника?"},
        FormattedCase{"en", &SetupDefinition::FmtVersion, VersionDate, "Version 1.9 (Build 05.03.2026)"},
        FormattedCase{"ru", &SetupDefinition::FmtVersion, VersionDate, "Версия 1.9 от 05.03.2026"},
        FormattedCase{"en", &SetupDefinition::FmtReadOnlyDir, DirNoun,
                      "The \"D:\\QZ4\" directory is read-only. Choose other directory."},
        FormattedCase{"ru", &SetupDefinition::FmtCannotCreateDir, DirNoun,
                      "Невозможно создать каталог \"D:\\QZ4\".\r\nВыберите другой каталог для установки задачника."},
        FormattedCase{"en", &SetupDefinition::FmtReadmeCaption, NounGen, "About QZ for OpenMP [readme_en.txt]"},
        FormattedCase{"ru", &SetupDefinition::FmtReadmeCaption, NounGen, "Описание задачника [файл readme.txt]"},
        FormattedCase{"en", &SetupDefinition::FmtInstallTitle, Name, "QZ for OpenMP Install"},
        FormattedCase{"ru", &SetupDefinition::FmtInstallTitle, Name, "Установка QZ for OpenMP"}));

// Every format text of the catalogue, with the argument list its user passes.
TEST(Catalogue, EveryFormatTextTakesItsArgumentsInBothLanguages) {
    for (const char* language : {"en", "ru"}) {
        const SetupDefinition d = BuiltIn(language);
        const std::vector<std::string> one = {"x"};
        const std::vector<std::string> two = {"x", "y"};
        for (const std::string* text :
             {&d.FmtNotUpdated, &d.FmtNotCreated, &d.FmtLinksNotCreated, &d.FmtGroupError, &d.FmtDataCopyError})
            EXPECT_NO_THROW(FormatText(*text, one)) << language << ": " << Utf8(*text);
        EXPECT_NO_THROW(FormatText(d.FmtUpdateRetry, two)) << language;
    }
}

TEST(Catalogue, TextsAreResolvedOnceInTheLanguageOfTheirTime) {
    TInterfaceLanguage language = LanguageOf("ru");
    const SetupDefinition d = BuiltIn(language);
    SetLanguage(language, "en");
    EXPECT_EQ(Utf8(d.CaptionExit), "Выход");
    EXPECT_EQ(Utf8(d.WindowCaption), "QZ4forOMP Install - Программа установки");
    EXPECT_EQ(d.AppTitle, "QZforOMP Install");
    EXPECT_EQ(d.TitleText, "Korvath for OpenMP");
}

TEST(Catalogue, RussianTextsAreWindows1251) {
    const SetupDefinition d = BuiltIn("ru");
    EXPECT_EQ(d.CaptionInstall, "\xD3\xF1\xF2\xE0\xED\xEE\xE2\xEA\xE0");  // "Установка"
    EXPECT_EQ(Utf8(d.EnvPrompt), "\r\n          Выберите программные среды,\r\n          в которых будет использоваться задачник:\r\n");
    EXPECT_EQ(Utf8(d.OldVersionMessage),
              "Перед установкой данной версии задачника QZ for OpenMP необходимо удалить ранее "
              "установленную версию (команда \"Пуск | Программы | Korvath 4 | Удаление Korvath 4\").");
    EXPECT_EQ(Utf8(d.BaseMissingMessage),
              "Для успешной установки задачника QZ for OpenMP необходимо, чтобы в указанном каталоге "
              "уже был установлен базовый вариант задачника Korvath версии не ниже 4.23.\r\nВ каталоге "
              "\"%InstallDir%\" базовый вариант задачника требуемой версии не найден.");
}

TEST(Catalogue, EnglishTextsAreAscii) {
    const SetupDefinition d = BuiltIn("en");
    for (const std::string* text : {&d.CopyrightText, &d.MsgOldComponents, &d.FinishNote, &d.EnvPrompt,
                                    &d.OldVersionMessage, &d.BaseMissingMessage, &d.SubtitleText})
        for (char c : *text) EXPECT_TRUE(static_cast<unsigned char>(c) < 0x80) << *text;
    EXPECT_EQ(d.EnvPrompt, "\r\n          Select environments to use\r\n          QZ for MPI:\r\n");
    EXPECT_EQ(d.UninstallTexts[3], "QZ for OpenMP is uninstalled but the following files are not deleted:");
    EXPECT_EQ(d.StageReading, ": data reading...");
    EXPECT_FALSE(d.CopyrightText.empty());
}

TEST(ProductConstants, ListsCountsAndDormantEntries) {
    const SetupDefinition d = BuiltIn("en");
    EXPECT_EQ(d.RequiredFileCount, 13);
    EXPECT_EQ(d.RequiredFiles[0], "results.dat");
    EXPECT_EQ(d.RequiredFiles[12], "CPPCODE1\\c_cpp_properties.json");
    EXPECT_EQ(d.KeepFileCount, 0);
    EXPECT_EQ(d.KeepFiles[2], "QZ4VMAKE.INI");
    EXPECT_EQ(d.DirCount, 1);
    EXPECT_EQ(d.DirList[0], "%InstallDir%\\LIB");
    EXPECT_EQ(d.ExtraLogCount, 0);
    EXPECT_EQ(d.ExtraLogEntries[1], "%InstallDir%\\LIB\\a");
    EXPECT_EQ(d.FileExtCount, 0);
    EXPECT_EQ(d.EnvCount, 0);
    EXPECT_EQ(d.EnvNames[8], "Code::Blocks 13 (C++)");
    EXPECT_EQ(d.EnvCodes[3], "VCNET3");
    EXPECT_EQ(d.EnvExtraHeight, 185);
    EXPECT_FALSE(d.EnvAllowNone);
    EXPECT_EQ(d.ProgramGroup, "\\QZ for OpenMP");
    EXPECT_EQ(d.FinishProgram, "%InstallDir%\\qz4setup.exe");
    EXPECT_EQ(d.FinishDir, "%InstallDir%");
    EXPECT_TRUE(d.FinishParams.empty() && d.SetupCopyName.empty() && d.OldVersionDir.empty());
    EXPECT_EQ(d.ProductNoun, "system");
}

TEST(ProductConstants, UninstallShortcutsStartCleanrunWithTheLog) {
    const SetupDefinition d = BuiltIn("en");
    ASSERT_EQ(d.LinkCount, 2);
    const char* const argument = "\"%InstallDir%\\UNINST\\qzforomp1_0.log\"";
    const TLink& inTree = d.LinkList[0];
    EXPECT_EQ(inTree.Target, "C:\\windows\\system32\\cleanrun.exe");
    EXPECT_EQ(inTree.Arguments, argument);
    EXPECT_EQ(inTree.WorkDir, "C:\\windows\\system32");
    EXPECT_EQ(inTree.Folder, "%InstallDir%\\UNINST");
    EXPECT_EQ(inTree.Name, "QZforOpenMPUninstall");
    const TLink& inGroup = d.LinkList[1];
    EXPECT_EQ(inGroup.Arguments, argument);
    EXPECT_EQ(inGroup.Folder, "C:\\users\\u\\Start Menu\\Programs\\QZ for OpenMP");
    EXPECT_EQ(inGroup.Name, "QZ for OpenMP Uninstall");
}

TEST(ProductConstants, PasswordIsTheBuildSettingOf34Digits) {
    const SetupDefinition d = BuiltIn("en");
    ASSERT_EQ(d.ArchivePassword.size(), 34u);
    for (char c : d.ArchivePassword) EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(c)));
}

TEST(FixedLists, IndexOutsideTheCapacityRaises) {
    SetupDefinition d;
    EXPECT_NO_THROW(d.LinkList[50]);
    EXPECT_THROW(d.LinkList[51], EListError);
    EXPECT_THROW(d.RequiredFiles[-1], EListError);
    EXPECT_THROW(d.UninstallTexts[4], EListError);
}

TEST(VolumeSuffix, EmptyForTheFirstVolumeElseTheNumber) {
    EXPECT_EQ(VolumeSuffix(1), "");
    EXPECT_EQ(VolumeSuffix(2), "2");
    EXPECT_EQ(VolumeSuffix(13), "13");
}

}  // namespace
}  // namespace qz
