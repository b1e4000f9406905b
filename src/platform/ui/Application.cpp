#include "platform/ui/Application.h"

#include "platform/ui/Forms.h"
#include "platform/ui/Backend.h"
#include "platform/ui/Script.h"

namespace qz {

TApplication::TApplication() = default;
TApplication::~TApplication() = default;

TApplication& Application() {
    static TApplication application;
    return application;
}

const std::string& ApplicationTitle() { return Application().Title(); }

void ProcessMessages() { backend::ProcessMessages(); }

void TApplication::Initialize(Screen screen) { backend::Initialize(screen == Screen::NoWindows); }

void TApplication::Adopt(std::unique_ptr<TForm> form) {
    TForm& adopted = *form;
    forms_.push_back(std::move(form));
    if (!mainForm_) mainForm_ = &adopted;
    adopted.DoCreate();
}

void TApplication::Run() {
    if (mainForm_ && !terminated_) backend::RunMainLoop(*mainForm_);
    Script::Active().OnProgramEnd();
}

void TApplication::Terminate() { terminated_ = true; }

void TApplication::SetTitle(std::string title) { title_ = std::move(title); }

}  // namespace qz
