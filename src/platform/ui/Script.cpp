/*
 * Turns script text into a list of steps and moves a cursor along it as the program shows windows.
 * Loading parses line by line and ends the program at the first malformed one. Next looks at the
 * pending step without taking it and Consume moves past it, so code that carries out a step must
 * also consume it. The expect steps are consumed here, in OnShown and OnProgramEnd; a mismatch
 * goes to Fail, which does not return.
 */
#include "platform/ui/Script.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/ui/Forms.h"
#include "platform/ui/TextHelpers.h"

namespace qz {
namespace {

// Splits "word rest" at the first blank; rest is empty when there is none.
void SplitWord(const std::string& text, std::string& word, std::string& rest) {
    const size_t blank = text.find(' ');
    word = text.substr(0, blank);
    rest = blank == std::string::npos ? std::string() : text.substr(blank + 1);
}

std::string Trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t");
    // Without this return, a text of blanks only would pass npos to substr, which throws.
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The value is everything after the first blank: "Files My report" gives the target "Files" and
// the value "My report". A null what makes the value optional.
bool ParseTargetAndValue(const std::string& rest, ScriptStep& step, std::string& error,
                         const char* what) {
    SplitWord(rest, step.target, step.value);
    if (step.target.empty() || (what && step.value.empty())) {
        error = std::string("expected a control name") + (what ? std::string(" and ") + what : "");
        return false;
    }
    return true;
}

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

}  // namespace

// A malformed line also returns true, with error filled, so the caller must look at error before
// using the step. On false, step is left untouched. A good line does not clear error, so it has to
// be empty on entry.
bool ParseScriptLine(const std::string& rawLine, ScriptStep& step, std::string& error) {
    std::string line = rawLine;
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
    const std::string trimmed = Trimmed(line);
    if (trimmed.empty() || trimmed[0] == '#') return false;
    step = ScriptStep{};
    step.source = trimmed;

    std::string action = line;
    // The first tab ends the action: "Yes<TAB>Delete" presses Yes and expects a text beginning
    // with "Delete". Only the action is trimmed; blanks in the expected part count.
    const size_t tab = line.find('\t');
    if (tab != std::string::npos) {
        action = line.substr(0, tab);
        step.expected = line.substr(tab + 1);
    }
    action = Trimmed(action);
    std::string keyword, rest;
    SplitWord(action, keyword, rest);

    // Keywords match in lower case only, and most need an operand; a line that fits no branch
    // names a button. So "close" is the close box, while "Close" or a bare "press" is a button to
    // press.
    if (keyword == "press" && !rest.empty()) {
        step.kind = StepKind::Press;
        step.target = rest;
    } else if (keyword == "type" && !rest.empty()) {
        step.kind = StepKind::Type;
        // The typed text is everything after the control name, blanks included.
        const size_t blank = rest.find(' ');
        step.target = rest.substr(0, blank);
        step.value = blank == std::string::npos ? std::string() : rest.substr(blank + 1);
    } else if ((keyword == "tick" || keyword == "untick") && !rest.empty()) {
        step.kind = keyword == "tick" ? StepKind::Tick : StepKind::Untick;
        if (!ParseTargetAndValue(rest, step, error, "an item")) return true;
    } else if (keyword == "key" && !rest.empty()) {
        step.kind = StepKind::Key;
        step.target = rest;
    } else if (keyword == "close" && rest.empty()) {
        step.kind = StepKind::Close;
    } else if (keyword == "wait" && !rest.empty()) {
        step.kind = StepKind::Wait;
        step.value = rest;
        if (rest.find_first_not_of("0123456789") != std::string::npos)
            error = "wait needs a number of milliseconds";
    } else if (keyword == "expect") {
        std::string what, text;
        SplitWord(rest, what, text);
        if (what == "dialog") {
            step.kind = StepKind::ExpectDialog;
        } else if (what == "window") {
            step.kind = StepKind::ExpectWindow;
        } else if (what == "end" && text.empty()) {
            step.kind = StepKind::ExpectEnd;
        } else {
            error = "expect needs \"dialog <text>\", \"window <text>\" or \"end\"";
        }
        // An expect step takes its text from the action, which replaces anything that followed a
        // tab.
        step.expected = text;
    } else {
        // An answer line: the caption or name of the button to press.
        step.kind = StepKind::Press;
        step.target = action;
    }
    return true;
}

Script& Script::Active() {
    // Loaded once, at the first call; changing QZ_ANSWERS after that has no effect.
    static Script script = [] {
        Script loaded;
        const char* path = std::getenv("QZ_ANSWERS");
        if (path && *path) loaded.LoadFile(path);
        return loaded;
    }();
    return script;
}

void Script::LoadText(const std::string& text, const std::string& sourceName) {
    steps_.clear();
    next_ = 0;
    // Set before the parsing loop, because Fail puts this name in front of its message.
    sourceName_ = sourceName;
    std::istringstream lines(text);
    std::string line;
    // The count includes blank and comment lines, so that a reported number matches the line in
    // the file.
    for (int number = 1; std::getline(lines, line); ++number) {
        ScriptStep step;
        std::string error;
        if (!ParseScriptLine(line, step, error)) continue;
        step.line = number;
        if (!error.empty()) Fail(&step, error);
        steps_.push_back(step);
    }
}

void Script::LoadFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        std::fprintf(stderr, "answers: cannot read \"%s\"\n", path.c_str());
        std::exit(kScriptFailureExitCode);
    }
    std::ostringstream text;
    text << file.rdbuf();
    LoadText(text.str(), path);
}

const ScriptStep* Script::Next() const { return next_ < steps_.size() ? &steps_[next_] : nullptr; }

void Script::Consume() {
    if (next_ < steps_.size()) ++next_;
}

// A pending step that is not an expect step stays pending, for the code that will answer the
// window. One window takes at most one expect step, so two expect steps in a row need two windows.
void Script::OnShown(const std::string& kind, const std::string& caption, const std::string& text) {
    const ScriptStep* step = Next();
    if (!step) return;
    const std::string shown = kind + " " + Quoted(AnsiToUtf8(caption)) + " with the text " +
                              Quoted(AnsiToUtf8(text));
    if (step->kind == StepKind::ExpectEnd) Fail(step, "the program should end here, but a " + shown + " appeared");
    if (step->kind != StepKind::ExpectDialog && step->kind != StepKind::ExpectWindow) return;
    const std::string wanted = step->kind == StepKind::ExpectDialog ? "dialog" : "window";
    if (wanted != kind) Fail(step, "expected a " + wanted + ", but a " + shown + " appeared");
    CheckExpected(*step, caption, text);
    Consume();
}

// The script is UTF-8 and the window's texts are ANSI, so both are converted before comparing. A
// match of either the text or the caption is enough, and an empty expectation accepts everything.
void Script::CheckExpected(const ScriptStep& step, const std::string& caption, const std::string& text) {
    if (step.expected.empty()) return;
    const std::string utf8Text = AnsiToUtf8(text);
    const std::string utf8Caption = AnsiToUtf8(caption);
    if (TextBeginsWith(utf8Text, step.expected) || TextBeginsWith(utf8Caption, step.expected)) return;
    Fail(&step, "expected the text to begin with " + Quoted(step.expected) + ", but " +
                    Quoted(utf8Caption) + " shows " + Quoted(utf8Text));
}

void Script::OnProgramEnd() {
    const ScriptStep* step = Next();
    // Just one "expect end" is taken; a step written after it is still pending and fails below.
    if (step && step->kind == StepKind::ExpectEnd) {
        Consume();
        step = Next();
    }
    if (step) Fail(step, "the program ended before this step was taken");
}

void Script::Fail(const ScriptStep* step, const std::string& message) const {
    std::string where = sourceName_.empty() ? "script" : sourceName_;
    // Gives, for example, "answers.txt:4: Yes" in front of the message.
    if (step) where += ":" + std::to_string(step->line) + ": " + step->source;
    // _Exit does not flush the standard streams, so buffered output would be lost without this.
    std::fflush(stdout);
    std::fprintf(stderr, "%s: %s\n", where.c_str(), message.c_str());
    std::fflush(stderr);
    // At once: the failing step may lie deep inside a window's handler.
    std::_Exit(kScriptFailureExitCode);
}

unsigned KeyCodeOf(const std::string& name) {
    const std::string key = StripAccessKey(name);
    struct Named {
        const char* name;
        unsigned code;
    };
    static const Named keys[] = {
        {"Enter", vkReturn}, {"Return", vkReturn}, {"Escape", vkEscape}, {"Esc", vkEscape},
        {"Tab", vkTab}, {"Space", vkSpace}, {"Backspace", vkBack},
    };
    // NamesControl ignores letter case here, so "enter" and "ENTER" work too.
    for (const Named& named : keys)
        if (NamesControl(key, named.name, "")) return named.code;
    // The length leaves room for one or two digits: "F12" gives 12 and so vkF1 + 11, while "F13"
    // fails the range check and gives 0.
    if (key.size() >= 2 && key.size() <= 3 && (key[0] == 'F' || key[0] == 'f')) {
        const int number = std::atoi(key.c_str() + 1);
        if (number >= 1 && number <= 12) return vkF1 + number - 1;
    }
    return 0;
}

}  // namespace qz
