#include "platform/ui/Forms.h"

#include "platform/ui/Application.h"
#include "platform/ui/Backend.h"
#include "platform/ui/TextHelpers.h"

namespace qz {

TForm::TForm(std::string name) : TWinContainer(TControlKind::Form, std::move(name)) {
    SetColor(clBtnFace);
}

TForm::~TForm() = default;

void TForm::SetClientSize(int width, int height) {
    const int oldWidth = clientWidth_, oldHeight = clientHeight_;
    clientWidth_ = width;
    clientHeight_ = height;
    const auto extra = backend::FrameExtra(*this);
    UiBackendAccess::StoreBounds(*this, TRect{Left(), Top(), width + extra.width, height + extra.height});
    Changed(UiChange::Bounds);
    Resized(oldWidth, oldHeight);
}

void TForm::SetFrameBounds(int left, int top, int width, int height) {
    const auto extra = backend::FrameExtra(*this);
    const int oldWidth = clientWidth_, oldHeight = clientHeight_;
    clientWidth_ = width - extra.width;
    clientHeight_ = height - extra.height;
    UiBackendAccess::StoreBounds(*this, TRect{left, top, width, height});
    Changed(UiChange::Bounds);
    if (oldWidth != clientWidth_ || oldHeight != clientHeight_) Resized(oldWidth, oldHeight);
}

void TForm::SetBorderStyle(TFormBorderStyle style) {
    borderStyle_ = style;
    SetClientSize(clientWidth_, clientHeight_);  // the frame size follows
}

void TForm::SetActiveControl(TControl* control) {
    activeControl_ = control;
    if (control && showing_) backend::FocusControl(*control);
}

int TForm::ShowModal() {
    modalResult_ = mrNone;
    answer.clear();
    return backend::ShowModal(*this);
}

void TForm::Show() { backend::ShowForm(*this); }

void TForm::Hide() {
    if (answer.empty()) answer = "hide";
    backend::HideForm(*this);
}

void TForm::Close() {
    bool canClose = true;
    if (OnCloseQuery) OnCloseQuery(canClose);
    if (!canClose) return;
    if (answer.empty()) answer = "close";
    if (modal_) {
        if (modalResult_ == mrNone) modalResult_ = mrCancel;
        return;
    }
    backend::HideForm(*this);
    if (this == Application().MainForm()) Application().Terminate();
}

void TForm::SetModalResult(int result) { modalResult_ = result; }

TButton* TForm::DefaultButton() const {
    TButton* found = nullptr;
    std::function<void(const TWinContainer&)> search = [&](const TWinContainer& container) {
        for (const auto& control : container.Controls()) {
            if (found || !control->Visible()) continue;
            if (control->Kind() == TControlKind::Button && static_cast<TButton&>(*control).Default())
                found = static_cast<TButton*>(control.get());
            else if (control->Kind() == TControlKind::Panel)
                search(static_cast<const TWinContainer&>(*control));
        }
    };
    search(*this);
    return found && found->Enabled() ? found : nullptr;
}

TButton* TForm::CancelButton() const {
    TButton* found = nullptr;
    std::function<void(const TWinContainer&)> search = [&](const TWinContainer& container) {
        for (const auto& control : container.Controls()) {
            if (found || !control->Visible()) continue;
            if (control->Kind() == TControlKind::Button && static_cast<TButton&>(*control).Cancel())
                found = static_cast<TButton*>(control.get());
            else if (control->Kind() == TControlKind::Panel)
                search(static_cast<const TWinContainer&>(*control));
        }
    };
    search(*this);
    return found && found->Enabled() ? found : nullptr;
}

void TForm::KeyDown(uint16_t key, unsigned shift) {
    if (keyPreview_ && OnKeyDown) OnKeyDown(key, shift);
    if (key == vkReturn) {
        if (TButton* button = DefaultButton()) button->Click();
    } else if (key == vkEscape) {
        if (TButton* button = CancelButton()) button->Click();
    }
}

namespace {

void CollectTexts(const TWinContainer& container, std::string& text, std::vector<std::string>& buttons) {
    for (const auto& control : container.Controls()) {
        if (!control->Visible()) continue;
        switch (control->Kind()) {
            case TControlKind::Label:
            case TControlKind::Memo:
                if (!control->Caption().empty()) {
                    if (!text.empty()) text += "\r\n";
                    text += control->Caption();
                }
                break;
            case TControlKind::Button:
                buttons.push_back(control->Caption());
                break;
            case TControlKind::Panel:
                CollectTexts(static_cast<const TWinContainer&>(*control), text, buttons);
                break;
            default:
                break;
        }
    }
}

}  // namespace

std::string TForm::TranscriptText() const {
    std::string text;
    std::vector<std::string> buttons;
    CollectTexts(*this, text, buttons);
    return text;
}

std::vector<std::string> TForm::TranscriptButtons() const {
    std::string text;
    std::vector<std::string> buttons;
    CollectTexts(*this, text, buttons);
    return buttons;
}

void TForm::DoCreate() {
    if (created_) return;
    created_ = true;
    if (OnCreate) OnCreate();
}

// ---- TTimer

TTimer::TTimer() = default;

TTimer::~TTimer() { backend::TimerDestroyed(*this); }

void TTimer::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    backend::TimerChanged(*this);
}

void TTimer::SetInterval(unsigned milliseconds) {
    interval_ = milliseconds;
    backend::TimerChanged(*this);
}

}  // namespace qz
