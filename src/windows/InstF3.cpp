#include "windows/InstF3.h"

namespace qz {

TInstF3::TInstF3()
    : TForm("InstF3"),
      Panel1(Add<TPanel>("Panel1")),
      Label1(Panel1.Add<TLabel>("Label1", 16, 13, 0, 0)),
      ProgressBar1(Panel1.Add<TProgressBar>("ProgressBar1", 2, 37, 628, 16)) {
    SetClientSize(632, 65);
    SetBorderStyle(TFormBorderStyle::bsNone);
    SetBorderIcons(0);
    SetFont(TFont{.name = "Arial", .height = 11, .cyrillic = true});
    Panel1.SetAlign(TAlign::alClient);
    Panel1.SetBevelWidth(2);
    Label1.SetCaption("Copying...");
    ProgressBar1.SetMin(0);
    ProgressBar1.SetMax(100);
    // The user can neither close nor cancel the run.
    OnCloseQuery = [](bool& canClose) { canClose = false; };
}

}  // namespace qz
