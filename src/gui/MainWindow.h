// The main setup window: title, description, copyright and version, the
// destination with Browse, and the About, License, Install and Exit buttons.
// Its creation completes the program's setup definition (in the interface
// language it settles) and makes the other windows.
#pragma once
#include <functional>
#include <string>

#include "platform/ui/Forms.h"

namespace qz {

class TInstF2;
class TInstF3;
class TInstF4;
struct SetupDefinition;
struct TInterfaceLanguage;

class TInstF1 : public TForm {
public:
    // What the program adds to the window: the Install command, which the
    // Install button and the automatic run press (nothing when not set).
    // On a Russian system, the language chosen without the language window
    // (the program's switches); the window asks when it is not set.
    struct Hooks {
        std::function<void(TInstF1&)> install;
        std::function<std::string()> language;
    };

    // definition and language: the program's, for the window's lifetime.
    TInstF1(SetupDefinition& definition, TInterfaceLanguage& language, Hooks hooks = {});

    TLabel& Label2;   // title shadow
    TLabel& Label1;   // title
    TLabel& Label3;   // subtitle
    TLabel& Label4;   // copyright
    TLabel& Label5;   // version
    TBevel& Bevel1;
    TLabel& Label6;   // destination prompt
    TEdit& Edit1;     // destination
    TButton& Button3; // Browse
    TBevel& Bevel2;
    TButton& Button1; // About (tag 1)
    TButton& Button2; // License (tag 2)
    TButton& Button4; // Install
    TButton& Button5; // Exit
    TTimer Timer1;    // the automatic Install

    // The other windows, made hidden during creation (null when creation
    // stopped at a missing data archive).
    TInstF2* InstF2 = nullptr;
    TInstF3* InstF3 = nullptr;
    TInstF4* InstF4 = nullptr;

    // The program's setup definition.
    SetupDefinition& Setup() const { return definition_; }

    // Builds the definition and fills the window, in a fixed order.
    void FormCreate();

    // Event reactions.
    void FormShow();
    void Timer1Timer();
    void Button3Click();            // Browse
    void TextButtonClick(int tag);  // About, License
    void Button4Click();            // Install
    void FormKeyDown(uint16_t& key, unsigned shift);
    void FormCloseQuery(bool& canClose);

private:
    bool CheckArchives();
    void PlaceDestinationField();
    void SetButtonTexts();
    void CreateOtherWindows();

    SetupDefinition& definition_;
    TInterfaceLanguage& language_;
    Hooks hooks_;
};

}  // namespace qz
