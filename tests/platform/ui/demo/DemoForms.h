// The demonstration program's forms: one of each kind of control, a modal
// resizable text form, and a borderless busy form that refuses to close.
#pragma once
#include "platform/ui/Forms.h"

namespace qz::demo {

// Resizable text form: a read-only memo above a bottom panel with OK.
class TTextForm : public TForm {
public:
    TTextForm();
    TMemo& memo;
    TPanel& panel;
    TButton& ok;
};

// Borderless busy form: a progress bar run from OnActivate; it cannot be
// closed, it ends the program when done.
class TBusyForm : public TForm {
public:
    TBusyForm();
    TPanel& panel;
    TLabel& stage;
    TProgressBar& bar;

private:
    void Work();
};

// The main form.
class TDemoForm : public TForm {
public:
    TDemoForm();
    TLabel& shadow;
    TLabel& title;
    TLabel& prompt;
    TEdit& edit;
    TButton& browse;
    TBevel& rule;
    TRadioButton& english;
    TRadioButton& russian;
    TCheckListBox& list;
    TProgressBar& bar;
    TButton& messages;
    TButton& modal;
    TButton& run;
    TButton& exit;
    TTimer timer;

private:
    void ShowMessages();
    void ShowText();
    TTextForm textForm_;
};

// Sets the platform texts to English or back to their Russian defaults.
void UseEnglishPlatformTexts(bool english);

}  // namespace qz::demo
