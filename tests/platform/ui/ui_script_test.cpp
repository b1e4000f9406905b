// The script format: how lines become steps, how steps are checked, and how a
// failing step ends the program with a message naming its line.
#include <gtest/gtest.h>

#include "platform/ui/Script.h"

namespace qz {
namespace {

struct LineCase {
    const char* line;
    StepKind kind;
    const char* target;
    const char* value;
    const char* expected;
};

TEST(ScriptLine, EveryKindOfStep) {
    const LineCase cases[] = {
        {"OK", StepKind::Press, "OK", "", ""},
        {"Yes\tThe specified directory", StepKind::Press, "Yes", "", "The specified directory"},
        {"  Next  \r", StepKind::Press, "Next", "", ""},
        {"press Browse...", StepKind::Press, "Browse...", "", ""},
        {"press Install\tQZ for", StepKind::Press, "Install", "", "QZ for"},
        {"type Edit1 C:\\Program Files\\QZ4", StepKind::Type, "Edit1", "C:\\Program Files\\QZ4", ""},
        {"type Edit1 ", StepKind::Type, "Edit1", "", ""},
        {"tick CheckListBox1 Visual C++ 6", StepKind::Tick, "CheckListBox1", "Visual C++ 6", ""},
        {"untick CheckListBox1 #2", StepKind::Untick, "CheckListBox1", "#2", ""},
        {"key F1", StepKind::Key, "F1", "", ""},
        {"close", StepKind::Close, "", "", ""},
        {"wait 250", StepKind::Wait, "", "250", ""},
        {"expect dialog The base product", StepKind::ExpectDialog, "", "", "The base product"},
        {"expect window QZ for OpenMP", StepKind::ExpectWindow, "", "", "QZ for OpenMP"},
        {"expect end", StepKind::ExpectEnd, "", "", ""},
        {"Close", StepKind::Press, "Close", "", ""},  // keywords are lower case
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.line);
        ScriptStep step;
        std::string error;
        ASSERT_TRUE(ParseScriptLine(c.line, step, error));
        EXPECT_EQ(error, "");
        EXPECT_EQ(step.kind, c.kind);
        EXPECT_EQ(step.target, c.target);
        EXPECT_EQ(step.value, c.value);
        EXPECT_EQ(step.expected, c.expected);
    }
}

TEST(ScriptLine, BlankCommentAndMalformedLines) {
    ScriptStep step;
    std::string error;
    EXPECT_FALSE(ParseScriptLine("", step, error));
    EXPECT_FALSE(ParseScriptLine("   \r", step, error));
    EXPECT_FALSE(ParseScriptLine("# a comment", step, error));
    for (const char* bad : {"wait soon", "expect something", "expect end now", "tick CheckListBox1"}) {
        error.clear();
        EXPECT_TRUE(ParseScriptLine(bad, step, error)) << bad;
        EXPECT_NE(error, "") << bad;
    }
}

TEST(Script, StepsInOrderWithTheirLines) {
    Script script;
    script.LoadText("# answers\nYes\n\nexpect end\n", "answers.txt");
    ASSERT_NE(script.Next(), nullptr);
    EXPECT_EQ(script.Next()->target, "Yes");
    EXPECT_EQ(script.Next()->line, 2);
    script.Consume();
    EXPECT_EQ(script.Next()->kind, StepKind::ExpectEnd);
    EXPECT_EQ(script.Next()->line, 4);
    script.OnProgramEnd();  // an expected end is fine
    EXPECT_EQ(script.Next(), nullptr);
}

TEST(ScriptDeathTest, FailuresNameTheLineAndWhatWasShown) {
    const auto expectFailure = [](const std::string& text, auto action, const std::string& message) {
        EXPECT_EXIT(
            {
                Script script;
                script.LoadText(text, "s.txt");
                action(script);
            },
            ::testing::ExitedWithCode(kScriptFailureExitCode), message);
    };
    expectFailure("expect dialog Hello", [](Script& s) { s.OnShown("window", "Main", "Welcome"); },
                  "s.txt:1: expect dialog Hello: expected a dialog, but a window \"Main\"");
    expectFailure("\nexpect dialog Hello", [](Script& s) { s.OnShown("dialog", "Error", "Goodbye"); },
                  "s.txt:2: .*begin with \"Hello\", but \"Error\" shows \"Goodbye\"");
    expectFailure("expect end", [](Script& s) { s.OnShown("dialog", "Error", "Oops"); },
                  "should end here, but a dialog \"Error\"");
    expectFailure("OK\nYes", [](Script& s) { s.OnProgramEnd(); }, "s.txt:1: OK: the program ended before");
    expectFailure("wait x", [](Script&) {}, "s.txt:1: wait x: wait needs a number");
}

TEST(Script, ExpectedTextMatchesCaptionOrTextWithAnyLineBreaks) {
    Script script;
    script.LoadText("expect dialog First\\r\\nSecond\nexpect window Platform\n", "s.txt");
    script.OnShown("dialog", "Information", "First\r\nSecond line");
    script.OnShown("window", "Platform demo", "Title");
    EXPECT_EQ(script.Next(), nullptr);
}

}  // namespace
}  // namespace qz
