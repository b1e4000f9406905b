// Merging the lines of a run into the log of an earlier installation.
#include <gtest/gtest.h>

#include "InstallTestSupport.h"
#include "install/UninstallLog.h"
#include "platform/services/CodePage.h"

namespace qz {
namespace {

using Lines = std::vector<std::string>;

TEST(UninstallLogMerge, HeaderOfBothLanguages) {
    EXPECT_EQ(UninstallHeader(test::BuiltDefinition("en")),
              "Uninstall QZ for OpenMP|Do you want to uninstall QZ for OpenMP?|QZ for OpenMP is completely "
              "uninstalled.|QZ for OpenMP is uninstalled but the following files are not deleted:|");
    EXPECT_EQ(test::Utf8(UninstallHeader(test::BuiltDefinition("ru"))),
              "Удаление QZ for OpenMP|Удалить задачник QZ for OpenMP и связанные с ним компоненты?|Задачник QZ "
              "for OpenMP полностью удален.|Задачник QZ for OpenMP удален, за исключением следующих файлов:|");
}

TEST(UninstallLogMerge, NewHeaderOldLinesKeptNewLinesAppendedOnce) {
    const Lines old{"old header|", "D:\\QZ4\\a.txt", "D:\\QZ4\\LIB\\B.DLL"};
    const Lines run{"new header|", "d:\\qz4\\A.TXT", "D:\\QZ4\\c.txt", "D:\\QZ4\\lib\\b.dll", "D:\\QZ4\\c.txt"};
    EXPECT_EQ(MergeLogLines(old, run),
              (Lines{"new header|", "D:\\QZ4\\a.txt", "D:\\QZ4\\LIB\\B.DLL", "D:\\QZ4\\c.txt"}));
}

TEST(UninstallLogMerge, EmptyOldLogGetsTheEntriesButNoHeader) {
    EXPECT_EQ(MergeLogLines({}, {"header|", "D:\\QZ4\\a.txt"}), (Lines{"D:\\QZ4\\a.txt"}));
}

TEST(UninstallLogMerge, CyrillicLettersCompareWithoutCase) {
    test::UseRussianCodePages();
    if (AnsiUpperCase(test::Ansi("ф")) != test::Ansi("Ф")) GTEST_SKIP() << "the ANSI code page is not 1251";
    const std::string lower = test::Ansi("D:\\QZ4\\файл.txt");
    const std::string upper = test::Ansi("D:\\QZ4\\ФАЙЛ.TXT");
    EXPECT_EQ(MergeLogLines({"h|", lower}, {"h2|", upper}), (Lines{"h2|", lower}));
}

}  // namespace
}  // namespace qz
