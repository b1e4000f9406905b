// The main setup window: title, description, copyright and version, the
// destination with Browse, and the About, License, Install and Exit buttons.
// Its creation builds the setup definition and the other windows.
#pragma once
#include <functional>
#include <string>

#include "platform/ui/Forms.h"

namespace qz {

class TInstF2;
class TInstF3;
class TInstF4;

class TInstF1 : public TForm {
public:
    // What the installation layer adds to the window: the progress window it
    // runs in (created hidden at creation step 21; a plain TInstF3 when not
    // set) and the Install command (nothing when not set).
    struct Hooks {
        std::function<TInstF3&()> createProgressWindow;
        std::function<void(TInstF1&)> install;
    };

    explicit TInstF1(Hooks hooks = {});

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

    // The windows made at creation step 21 (null when creation stopped earlier).
    TInstF2* InstF2 = nullptr;
    TInstF3* InstF3 = nullptr;
    TInstF4* InstF4 = nullptr;

    // Creation steps 1 to 25.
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

    Hooks hooks_;
};

}  // namespace qz
