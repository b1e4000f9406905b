#include "platform/ui/ShownForms.h"

#include <map>

#include "platform/ui/Forms.h"
#include "platform/ui/Script.h"
#include "platform/ui/Transcript.h"

namespace qz {
namespace {

struct ShownForm {
    std::string kind;
    std::string caption;
    std::string text;
    std::vector<std::string> buttons;
};

// Never destroyed: the forms it describes belong to the application object,
// which may outlive other statics.
// Keyed by the form's address as a control, so that a form can be forgotten
// from the base destructor, when only its control part is left.
std::map<const TControl*, ShownForm>& Shown() {
    static auto* shown = new std::map<const TControl*, ShownForm>;
    return *shown;
}

}  // namespace

void NoteFormShown(TForm& form) {
    Shown()[&form] = ShownForm{form.TranscriptKind(), form.Caption(), form.TranscriptText(), form.TranscriptButtons()};
    Script::Active().OnShown(form.TranscriptKind(), form.Caption(), form.TranscriptText());
}

void NoteFormHidden(TForm& form) {
    auto it = Shown().find(&form);
    if (it == Shown().end()) return;
    const ShownForm& shown = it->second;
    WriteTranscript({shown.kind, shown.caption, shown.text, shown.buttons, form.answer});
    Shown().erase(it);
}

void ForgetForm(const TControl& form) { Shown().erase(&form); }

}  // namespace qz
