// The environment window: the programming environments the data archives
// offer, each with a check mark; unticked ones are not installed.
#pragma once
#include "platform/ui/Forms.h"

namespace qz {

struct SetupDefinition;

class TInstF4 : public TForm {
public:
    TInstF4();

    TLabel& StaticText1;
    TPanel& Panel1;
    TCheckListBox& CheckListBox1;
    TButton& Button1;  // OK
    TButton& Button2;  // Cancel

    // Fills the window from the definition: caption, prompt and size when
    // environments are offered, one checked item per environment, unchecked
    // when the configuration excludes its directory.
    void FillEnvironmentWindow(const SetupDefinition& definition);

    // Enables OK when at least one item is checked.
    void CheckListBox1Click();

private:
    void FormShow();
};

}  // namespace qz
