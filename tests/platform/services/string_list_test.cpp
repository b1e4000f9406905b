// The string list: line ends when loading, CR LF when saving, errors, and
// the comparison of lines without regard to case.
#include <gtest/gtest.h>

#include "ScratchFolder.h"
#include "platform/services/Exceptions.h"
#include "platform/services/StringList.h"

namespace qz {
namespace {

TEST(StringList, LineEndsWhenLoading) {
    test::ScratchFolder folder;
    const std::string name = folder.Path("lines.txt");
    struct Case {
        std::string text;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"", {}},
        {"one", {"one"}},
        {"one\r\n", {"one"}},
        {"a\r\nb\rc\nd", {"a", "b", "c", "d"}},
        {"a\n\rb", {"a", "", "b"}},  // LF then CR: two line ends
        {"a\r\r\nb\n\n", {"a", "", "b", ""}},
        {"\r\n", {""}},
        {std::string("n\0ul\r\nx", 7), {std::string("n\0ul", 4), "x"}},
        {"\xC0\xE1\r\n|\t|", {"\xC0\xE1", "|\t|"}},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(test::WriteWholeFile(name, c.text));
        TStringList list;
        list.Add("old");
        list.LoadFromFile(name);
        EXPECT_EQ(list.Lines(), c.lines) << c.text;
    }
}

TEST(StringList, SavesEveryLineWithCrLf) {
    test::ScratchFolder folder;
    const std::string name = folder.Path("out.txt");
    TStringList list;
    list.Add("Uninstall|Question|");
    list.Add("");
    list.Add("C:\\QZ4\\a.txt");
    list.SaveToFile(name);
    EXPECT_EQ(test::ReadWholeFile(name), "Uninstall|Question|\r\n\r\nC:\\QZ4\\a.txt\r\n");
    TStringList again;
    again.LoadFromFile(name);
    EXPECT_EQ(again.Lines(), list.Lines());
    TStringList empty;
    empty.SaveToFile(name);
    EXPECT_EQ(test::ReadWholeFile(name), "");
}

TEST(StringList, ErrorsAndLookups) {
    test::ScratchFolder folder;
    TStringList list;
    EXPECT_THROW(list.LoadFromFile(folder.Path("absent.txt")), EFOpenError);
    EXPECT_THROW(list.SaveToFile(folder.Path("no-dir\\out.txt")), EFCreateError);
    list.Add("C:\\QZ4\\Readme.TXT");
    list.Add("second");
    EXPECT_EQ(list.IndexOf("c:\\qz4\\README.txt"), 0);
    EXPECT_EQ(list.IndexOf("SECOND"), 1);
    EXPECT_EQ(list.IndexOf("third"), -1);
    EXPECT_THROW(list[2], EListError);
    EXPECT_THROW(list[-1], EListError);
    EXPECT_THROW(list.Set(5, "x"), EListError);
    list.Set(1, "changed");
    EXPECT_EQ(list[1], "changed");
}

}  // namespace
}  // namespace qz
