// The text viewer's joining of a file's lines into paragraphs.
#include "gui/ParagraphJoin.h"

#include <gtest/gtest.h>

namespace qz {
namespace {

using Lines = std::vector<std::string>;

struct JoinCase {
    const char* name;
    const char* file;
    Lines expected;
};

class JoinParagraphsTest : public testing::TestWithParam<JoinCase> {};

TEST_P(JoinParagraphsTest, GivesViewerLines) {
    EXPECT_EQ(JoinParagraphs(SplitTextLines(GetParam().file)), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, JoinParagraphsTest,
    testing::Values(
        JoinCase{"Paragraphs", "First line\r\n  second line\r\n\r\n- item one\r\ncontinued\r\n",
                 {"First line second line", "", "- item one continued"}},
        JoinCase{"BlankOnlyLineAddsOneBlank", "a\r\n   \r\nb\r\n", {"a  b"}},
        JoinCase{"CopyrightAnyCase", "text\r\n  copyright 2026 me\r\nmore\r\n",
                 {"text", "  copyright 2026 me more"}},
        JoinCase{"CopyIsNoParagraph", "text\r\nCopy\r\n", {"text Copy"}},
        JoinCase{"TwoEmptyLines", "a\r\n\r\n\r\nb\r\n", {"a", "", "", "b"}},
        JoinCase{"EmptyFile", "", {}},
        JoinCase{"LastLineWithoutBreak", "a\r\nlast", {"a last"}},
        JoinCase{"FirstLineKeepsItsBlanks", "  indented  \r\n  next  \r\n", {"  indented   next"}},
        JoinCase{"StarItem", "* one\r\n* two\r\n  more\r\n", {"* one", "* two more"}},
        JoinCase{"BareLineEndings", "a\nb\rc\r\n\nd", {"a b c", "", "d"}},
        JoinCase{"TabsTrimmed", "a\r\n\tb\t\r\n", {"a b"}},
        JoinCase{"Windows1251BytesUntouched", "\xCF\xF0\xE8\xE2\xE5\xF2\r\n  \xEC\xE8\xF0\r\n",
                 {"\xCF\xF0\xE8\xE2\xE5\xF2 \xEC\xE8\xF0"}}),
    [](const testing::TestParamInfo<JoinCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qz
