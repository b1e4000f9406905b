// The script of an unattended run: the steps in the file named by QZ_ANSWERS.
// An answer file holds one button per line ("Yes", or "Yes<TAB>beginning of
// the dialog's text"); a scenario adds keyword steps (press, type, tick,
// untick, key, close, wait, expect). docs/scenarios.md describes the format.
// Both backends take their steps from here; a failing step ends the program
// with exit status 3 and a message naming the script line.
#pragma once
#include <string>
#include <vector>

namespace qz {

enum class StepKind {
    Press,         // press a button (or option button) by caption or name
    Type,          // type a text into an edit field
    Tick,          // check an item of a check list box
    Untick,        // uncheck an item
    Key,           // press a key in the waiting window: Enter, Escape, F1, Tab...
    Close,         // the close box of the waiting window
    Wait,          // let virtual time pass (timers fire)
    ExpectDialog,  // the next thing shown is a dialog beginning with this text
    ExpectWindow,  // the next thing shown is a window beginning with this text
    ExpectEnd,     // the program ends here
};

struct ScriptStep {
    StepKind kind = StepKind::Press;
    std::string target;    // button caption/name, control name, key name (UTF-8)
    std::string value;     // typed text, list item, milliseconds (UTF-8)
    std::string expected;  // beginning of the text the window must show (UTF-8)
    int line = 0;          // line in the script file
    std::string source;    // the line as written
};

constexpr int kScriptFailureExitCode = 3;

class Script {
public:
    // The script of this run, read from QZ_ANSWERS at first use (empty when
    // the variable is not set). A file that cannot be read ends the program.
    static Script& Active();

    // Replaces the steps (tests and the scenario runner use these).
    void LoadText(const std::string& text, const std::string& sourceName);
    void LoadFile(const std::string& path);
    bool Loaded() const { return !sourceName_.empty(); }

    const ScriptStep* Next() const;  // the next step, nullptr when none is left
    void Consume();

    // A dialog or window appeared: a pending expect step must match it (by the
    // beginning of its text or caption), and an expected end is a failure.
    void OnShown(const std::string& kind, const std::string& caption, const std::string& text);
    // Checks the expected text of an answer step against what is shown.
    void CheckExpected(const ScriptStep& step, const std::string& caption, const std::string& text);
    // The program ends: every step must have been taken (an "expect end" may remain).
    void OnProgramEnd();

    // Ends the program: "<file>:<line>: <step>: <message>" on standard error.
    [[noreturn]] void Fail(const ScriptStep* step, const std::string& message) const;

private:
    std::vector<ScriptStep> steps_;
    size_t next_ = 0;
    std::string sourceName_;
};

// Parses one script line; false for blank and comment lines. A malformed
// line gives a clear message in error.
bool ParseScriptLine(const std::string& line, ScriptStep& step, std::string& error);

// The virtual-key code of a key name in a script ("Enter", "Escape", "F1"...),
// 0 when unknown.
unsigned KeyCodeOf(const std::string& name);

}  // namespace qz
