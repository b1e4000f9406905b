// Answers for the dialogs of a scenario, one button per line, for the
// object's lifetime: what is left unused is dropped at its end.
#pragma once
#include <string>

#include "platform/ui/Script.h"

namespace qz::test {

class ScriptedAnswers {
public:
    explicit ScriptedAnswers(const std::string& answers) { Script::Active().LoadText(answers, "scenario"); }
    ~ScriptedAnswers() { Script::Active().LoadText("", "scenario"); }
    ScriptedAnswers(const ScriptedAnswers&) = delete;
    ScriptedAnswers& operator=(const ScriptedAnswers&) = delete;
};

}  // namespace qz::test
