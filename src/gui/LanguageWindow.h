// The language window: asks a user on a Russian system whether the setup
// program speaks English or Russian.
#pragma once
#include <cstdint>
#include <string>

#include "platform/ui/Forms.h"

namespace qz {

class TSelLangForm : public TForm {
public:
    // Preselects Russian when the system's user-interface language is Russian.
    TSelLangForm();
    explicit TSelLangForm(uint16_t uiLanguageId);

    TBevel& Bevel1;
    TLabel& Label1;
    TRadioButton& RadioButton1;  // "English"
    TRadioButton& RadioButton2;  // Russian
    TButton& Button1;            // OK

    // "en" when the English option is selected, else "ru".
    std::string ChosenLanguage() const;

private:
    void FormCreate(uint16_t uiLanguageId);
};

// Shows the language window modally and returns "en" or "ru", whichever way
// it was closed; the window is destroyed afterwards.
std::string AskLanguage();

}  // namespace qz
