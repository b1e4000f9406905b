// What both backends do when a form appears and goes away: the script checks
// what appeared, and the transcript gets the form's line when it goes away
// (with the caption and text it showed when it appeared).
#pragma once

namespace qz {
class TControl;
class TForm;

void NoteFormShown(TForm& form);
void NoteFormHidden(TForm& form);
// Forgets a form being destroyed, without a transcript line.
void ForgetForm(const TControl& form);

}  // namespace qz
