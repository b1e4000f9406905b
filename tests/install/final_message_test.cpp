// The final message of a finished run: success, and every combination of the
// four kinds of problems, with the texts exact in both languages.
#include <gtest/gtest.h>

#include "InstallTestSupport.h"
#include "install/FinalMessage.h"
#include "install/RunState.h"

namespace qz {
namespace {

using test::Ansi;
using test::Utf8;

// The literal texts one language gives for the same failures.
struct LanguageTexts {
    const char* language;
    const char* installedOk;
    const char* shortcutsPlaced;
    const char* finishNote;
    const char* installed;
    const char* notUpdated;
    const char* notCreated;
    const char* group;
    const char* links;
    const char* problems;
};

const LanguageTexts kEnglish{
    "en",
    "The QZ for OpenMP system is installed successfully.",
    "Shortcuts of the QZ for OpenMP system are placed in the \"QZ for OpenMP\" program group of the Start Menu.",
    "\r\nTo complete the installation, the QZ4Setup program will be launched, which can be closed immediately "
    "after its successful launch.",
    "The QZ for OpenMP system is installed.\r\n",
    "Could not update the following files: \r\n\"D:\\QZ4\\a.dll\", \"D:\\QZ4\\LIB\\b.dll\".\r\n",
    "Could not create the following files: \r\n\"D:\\QZ4\\QZ.INI\".\r\n",
    "Could not create the \"QZ for OpenMP\" program group.\r\n",
    "Could not create the following shortcuts: \r\n\"D:\\QZ4\\UNINST\\QZforOpenMPUninstall\".\r\n",
    "These problems may lead to an unproper work of QZ for OpenMP.\r\nWe recommend to you to reload your "
    "computer and repeat the installation of the QZ for OpenMP system.",
};

const LanguageTexts kRussian{
    "ru",
    "Установка задачника QZ for OpenMP успешно завершена.",
    "Ярлыки задачника QZ for OpenMP помещены в группу \"QZ for OpenMP\" раздела \"Программы\" меню \"Пуск\".",
    "\r\nДля завершения установки будет запущена программа QZ4Setup, которую можно закрыть сразу после ее "
    "успешного запуска.",
    "Установка задачника QZ for OpenMP завершена.\r\n",
    "Не удалось обновить следующие файлы: \r\n\"D:\\QZ4\\a.dll\", \"D:\\QZ4\\LIB\\b.dll\".\r\n",
    "Не удалось создать следующие файлы: \r\n\"D:\\QZ4\\QZ.INI\".\r\n",
    "Не удалось создать программную группу \"QZ for OpenMP\".\r\n",
    "Не удалось создать следующие ярлыки: \r\n\"D:\\QZ4\\UNINST\\QZforOpenMPUninstall\".\r\n",
    "Из-за указанных проблем задачник QZ for OpenMP может работать не вполне корректно.\r\nРекомендуется "
    "перезагрузить компьютер и повторно выполнить установку задачника QZ for OpenMP.",
};

class FinalMessageTest : public testing::TestWithParam<const LanguageTexts*> {
protected:
    void SetUp() override { definition = test::BuiltDefinition(GetParam()->language); }

    // The run's failure texts for the combination given by the bits of mask:
    // 1 files not updated, 2 files not created, 4 program group, 8 shortcuts.
    TRunState StateWith(unsigned mask) {
        TRunState state;
        if (mask & 1) {
            AppendFailure(state.NotUpdatedFiles, "D:\\QZ4\\a.dll");
            AppendFailure(state.NotUpdatedFiles, "D:\\QZ4\\LIB\\b.dll");
        }
        if (mask & 2) AppendFailure(state.NotCreatedFiles, "D:\\QZ4\\QZ.INI");
        if (mask & 4) state.GroupError = Ansi(GetParam()->group);
        if (mask & 8) AppendFailure(state.LinksNotCreated, "D:\\QZ4\\UNINST\\QZforOpenMPUninstall");
        MakeFailureParagraphs(*d, state);
        return state;
    }

    SetupDefinition definition;
    SetupDefinition* d = &definition;
};

TEST_P(FinalMessageTest, SuccessWithShortcutsAndFinishingProgram) {
    const LanguageTexts& t = *GetParam();
    const TRunState state = StateWith(0);
    EXPECT_EQ(Utf8(ComposeFinalMessage(*d, state, true)),
              std::string(t.installedOk) + "\r\n" + t.shortcutsPlaced + t.finishNote);
    EXPECT_EQ(Utf8(ComposeFinalMessage(*d, state, false)), std::string(t.installedOk) + "\r\n" + t.shortcutsPlaced);
    d->StartMenu = false;
    EXPECT_EQ(Utf8(ComposeFinalMessage(*d, state, true)), std::string(t.installedOk) + t.finishNote);
    d->StartMenu = true;
    d->LinkCount = 0;
    EXPECT_EQ(Utf8(ComposeFinalMessage(*d, state, false)), t.installedOk);
}

TEST_P(FinalMessageTest, EveryCombinationOfProblems) {
    const LanguageTexts& t = *GetParam();
    for (unsigned mask = 1; mask < 16; ++mask) {
        const TRunState state = StateWith(mask);
        std::string expected = t.installed;
        if (mask & 4) {
            // The group problem replaces the list of shortcuts and the group line.
            if (mask & 1) expected += t.notUpdated;
            if (mask & 2) expected += t.notCreated;
            expected += t.group;
        } else {
            expected += std::string(t.shortcutsPlaced) + "\r\n";
            if (mask & 1) expected += t.notUpdated;
            if (mask & 2) expected += t.notCreated;
            if (mask & 8) expected += t.links;
        }
        expected += t.problems;
        // The finishing program is never announced after problems.
        EXPECT_EQ(Utf8(ComposeFinalMessage(*d, state, true)), expected) << "problems " << mask;
        EXPECT_FALSE(Problems(state).empty());
    }
}

TEST_P(FinalMessageTest, ProblemsWithoutStartMenuLeaveOutTheShortcutLine) {
    const LanguageTexts& t = *GetParam();
    d->StartMenu = false;
    EXPECT_EQ(Utf8(ComposeFinalMessage(*d, StateWith(1), false)),
              std::string(t.installed) + t.notUpdated + t.problems);
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, FinalMessageTest, testing::Values(&kEnglish, &kRussian),
                         [](const auto& info) { return std::string(info.param->language); });

TEST(FailureParagraph, EmptyListGivesNoParagraph) {
    EXPECT_EQ(FailureParagraph("Could not update: \r\n%s.", ""), "");
    EXPECT_EQ(FailureParagraph("List: %s.", "\"a\", "), "List: \"a\".\r\n");
}

}  // namespace
}  // namespace qz
