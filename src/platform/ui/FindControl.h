// Finding a form's controls by the names a script uses: a button or option
// button by caption or name, an edit or list by name, a list item by text.
#pragma once
#include <string>

#include "platform/ui/Forms.h"

namespace qz {

// The visible control of one of the kinds (bits of 1 << TControlKind) whose
// caption or name the script names; nullptr when there is none.
TControl* FindScriptControl(const TWinContainer& container, const std::string& scriptName, unsigned kinds);

constexpr unsigned KindBit(TControlKind kind) { return 1u << static_cast<unsigned>(kind); }

// The captions of the form's controls of those kinds, for error messages.
std::string ListControls(const TWinContainer& container, unsigned kinds);

// The index of the item the script names: its text (letter case ignored) or
// "#n" counting from 1; -1 when none.
int FindListItem(const TCheckListBox& list, const std::string& scriptItem);

}  // namespace qz
