#include "gui/LanguageWindow.h"

#include "platform/services/Exceptions.h"
#include "platform/services/MachineInfo.h"
#include "setup/Windows1251.h"

namespace qz {
namespace {

constexpr uint16_t kRussianUiLanguage = 0x0419;

}  // namespace

TSelLangForm::TSelLangForm() : TSelLangForm(SystemUiLanguage()) {}

TSelLangForm::TSelLangForm(uint16_t uiLanguageId)
    : TForm("SelLangForm"),
      Bevel1(Add<TBevel>("Bevel1", 9, 8, 193, 92)),
      Label1(Add<TLabel>("Label1", 32, 16, 0, 0)),
      RadioButton1(Add<TRadioButton>("RadioButton1", 40, 41, 113, 17)),
      RadioButton2(Add<TRadioButton>("RadioButton2", 40, 69, 113, 17)),
      Button1(Add<TButton>("Button1", 69, 114, 75, 25)) {
    SetClientSize(212, 149);
    SetBorderStyle(TFormBorderStyle::bsDialog);
    SetPosition(TPosition::poScreenCenter);
    SetCaption("Language");
    SetFont(TFont{.name = "Arial", .height = 11, .cyrillic = true});
    RadioButton1.SetCaption("English");
    Button1.SetCaption("OK");
    Button1.SetDefault(true);
    Button1.SetCancel(true);
    Button1.SetModalResult(mrOk);
    RadioButton1.OnDblClick = [this] { Close(); };
    RadioButton2.OnDblClick = [this] { Close(); };
    FormCreate(uiLanguageId);
}

void TSelLangForm::FormCreate(uint16_t uiLanguageId) {
    try {
        if (uiLanguageId == kRussianUiLanguage) {
            Label1.SetCaption(Utf8ToWindows1251(u8"Выберите язык:"));
            RadioButton2.SetCaption(Utf8ToWindows1251(u8"Русский"));
            RadioButton2.SetChecked(true);
            SetActiveControl(&RadioButton2);
        } else {
            Label1.SetCaption("Select a language:");
            RadioButton2.SetCaption("Russian");
            RadioButton1.SetChecked(true);
            SetActiveControl(&RadioButton1);
        }
    } catch (const Exception&) {
        // The window works with its design texts as well.
    }
}

std::string TSelLangForm::ChosenLanguage() const { return RadioButton1.Checked() ? "en" : "ru"; }

std::string AskLanguage() {
    TSelLangForm form;
    form.ShowModal();
    return form.ChosenLanguage();
}

}  // namespace qz
