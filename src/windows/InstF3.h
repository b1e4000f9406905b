// The progress window's layout: a borderless strip under the main window with
// the stage text and the progress bar. It is created hidden with the main
// window; the installation run lives in a class derived from it.
#pragma once
#include "platform/Forms.h"

namespace qz {

class TInstF3 : public TForm {
public:
    TInstF3();

    TPanel& Panel1;
    TLabel& Label1;              // the stage text
    TProgressBar& ProgressBar1;
};

}  // namespace qz
