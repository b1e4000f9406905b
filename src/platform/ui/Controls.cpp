#include "platform/ui/Controls.h"

#include "platform/ui/Forms.h"
#include "platform/ui/Backend.h"
#include "platform/ui/TextHelpers.h"

namespace qz {

// ---- TControl

TControl::TControl(TControlKind kind, std::string name) : kind_(kind), name_(std::move(name)) {}

TControl::~TControl() { backend::ControlDestroyed(*this); }

TForm* TControl::Form() const {
    const TControl* control = this;
    while (control->parent_) control = control->parent_;
    return dynamic_cast<TForm*>(const_cast<TControl*>(control));
}

void TControl::SetBounds(int left, int top, int width, int height) {
    const TRect old = bounds_;
    bounds_ = TRect{left, top, width, height};
    if (old == bounds_) return;
    Changed(UiChange::Bounds);
    if (old.width != width || old.height != height) Resized(old.width, old.height);
}

void TControl::SetAlign(TAlign align) {
    align_ = align;
    if (parent_) parent_->Realign();
}

void TControl::SetVisible(bool visible) {
    if (visible_ == visible) return;
    visible_ = visible;
    Changed(UiChange::Visible);
    if (parent_ && align_ != TAlign::alNone) parent_->Realign();
}

void TControl::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    Changed(UiChange::Enabled);
}

void TControl::SetCaption(std::string caption) {
    if (caption_ == caption) return;
    caption_ = std::move(caption);
    Changed(UiChange::Caption);
    TextChanged();
}

const TFont& TControl::Font() const {
    if (font_) return *font_;
    if (parent_) return parent_->Font();
    static const TFont defaultFont;
    return defaultFont;
}

void TControl::SetFont(TFont font) {
    font_ = std::move(font);
    Changed(UiChange::Font);
    TextChanged();
}

void TControl::SetColor(TColor color) {
    color_ = color;
    Changed(UiChange::Color);
}

void TControl::SetFocus() {
    if (TForm* form = Form()) form->SetActiveControl(this);
}

void TControl::Changed(UiChange what) { backend::ControlChanged(*this, what); }

// ---- TWinContainer

TWinContainer::~TWinContainer() {
    // Children go first, while their parent still exists for the backend.
    while (!controls_.empty()) controls_.pop_back();
}

void TWinContainer::Adopt(std::unique_ptr<TControl> control, TRect bounds) {
    control->parent_ = this;
    control->bounds_ = bounds;
    TControl& adopted = *control;
    controls_.push_back(std::move(control));
    adopted.TextChanged();
    backend::ControlChanged(adopted, UiChange::State);
}

void TWinContainer::Realign() {
    int top = 0;
    int bottom = ClientHeight();
    const int width = ClientWidth();
    for (const auto& child : controls_) {
        if (!child->Visible()) continue;
        if (child->Align() == TAlign::alTop) {
            child->SetBounds(0, top, width, child->Height());
            top += child->Height();
        }
    }
    for (auto it = controls_.rbegin(); it != controls_.rend(); ++it) {
        TControl& child = **it;
        if (child.Visible() && child.Align() == TAlign::alBottom) {
            bottom -= child.Height();
            child.SetBounds(0, bottom, width, child.Height());
        }
    }
    for (const auto& child : controls_)
        if (child->Visible() && child->Align() == TAlign::alClient)
            child->SetBounds(0, top, width, bottom > top ? bottom - top : 0);
}

void TWinContainer::Resized(int oldWidth, int oldHeight) {
    const int dx = ClientWidth() - oldWidth;
    const int dy = ClientHeight() - oldHeight;
    for (const auto& child : controls_) {
        if (child->Align() != TAlign::alNone) continue;
        TRect r = child->Bounds();
        const unsigned anchors = child->Anchors();
        if (anchors & akRight) {
            if (anchors & akLeft) r.width += dx;
            else r.left += dx;
        }
        if (anchors & akBottom) {
            if (anchors & akTop) r.height += dy;
            else r.top += dy;
        }
        child->SetBounds(r.left, r.top, r.width, r.height);
    }
    Realign();
}

// ---- TLabel

void TLabel::SetAutoSize(bool autoSize) {
    autoSize_ = autoSize;
    AdjustSize();
}

void TLabel::SetWordWrap(bool wordWrap) {
    wordWrap_ = wordWrap;
    Changed(UiChange::State);
    AdjustSize();
}

void TLabel::SetAlignment(TAlignment alignment) {
    alignment_ = alignment;
    Changed(UiChange::State);
}

void TLabel::SetTransparent(bool transparent) {
    transparent_ = transparent;
    Changed(UiChange::State);
}

void TLabel::AdjustSize() {
    if (!autoSize_ || !Parent()) return;
    const auto size = backend::MeasureText(Font(), Caption(), wordWrap_ ? Width() : 0);
    if (wordWrap_) SetHeight(size.height);
    else SetBounds(Left(), Top(), size.width, size.height);
}

// ---- TButton

void TButton::SetDefault(bool isDefault) {
    default_ = isDefault;
    Changed(UiChange::State);
}

void TButton::Click() {
    if (!Visible() || !Enabled()) return;
    TForm* form = Form();
    if (form) form->answer = StripAccessKey(Caption());
    if (OnClick) OnClick();
    if (form && modalResult_ != mrNone) {
        form->answer = StripAccessKey(Caption());
        form->SetModalResult(modalResult_);
    }
}

// ---- TRadioButton

void TRadioButton::SetChecked(bool checked) {
    if (checked_ == checked) return;
    checked_ = checked;
    if (checked && Parent()) {
        for (const auto& sibling : Parent()->Controls())
            if (sibling.get() != this && sibling->Kind() == TControlKind::RadioButton)
                static_cast<TRadioButton&>(*sibling).SetChecked(false);
    }
    Changed(UiChange::State);
}

void TRadioButton::Click() {
    if (!Visible() || !Enabled()) return;
    SetChecked(true);
    if (OnClick) OnClick();
}

// ---- TBevel, TPanel

void TBevel::SetShape(TBevelShape shape) {
    shape_ = shape;
    Changed(UiChange::State);
}

void TPanel::SetBevelWidth(int width) {
    bevelWidth_ = width;
    Changed(UiChange::State);
}

// ---- TEdit, TMemo

void TEdit::UserChangedText(std::string text) {
    SetCaption(std::move(text));
    if (OnChange) OnChange();
}

void TMemo::Clear() {
    lines_.clear();
    SetCaption({});
}

void TMemo::AddLine(const std::string& line) {
    lines_.push_back(line);
    SetCaption(lines_.size() == 1 ? line : Caption() + "\r\n" + line);
}

void TMemo::ScrollToStart() {
    SetFocus();
    Changed(UiChange::State);
}

// ---- TCheckListBox

void TCheckListBox::AddItem(std::string text) {
    items_.push_back({std::move(text), false});
    Changed(UiChange::Caption);
}

void TCheckListBox::Clear() {
    items_.clear();
    Changed(UiChange::Caption);
}

void TCheckListBox::SetChecked(int index, bool checked) {
    items_.at(index).checked = checked;
    Changed(UiChange::State);
}

void TCheckListBox::UserSetChecked(int index, bool checked) {
    SetChecked(index, checked);
    if (OnClickCheck) OnClickCheck();
}

// ---- TListBox

void TListBox::SetItems(std::vector<std::string> items) {
    items_ = std::move(items);
    itemIndex_ = -1;
    Changed(UiChange::Caption);
}

void TListBox::SetItemIndex(int index) {
    itemIndex_ = index >= 0 && index < static_cast<int>(items_.size()) ? index : -1;
    Changed(UiChange::State);
}

void TListBox::UserSelect(int index, bool doubleClick) {
    SetItemIndex(index);
    if (OnClick) OnClick();
    if (doubleClick && OnDblClick) OnDblClick();
}

// ---- TProgressBar

void TProgressBar::SetMin(int min) {
    min_ = min;
    Changed(UiChange::State);
}

void TProgressBar::SetMax(int max) {
    max_ = max;
    Changed(UiChange::State);
}

// The bar is redrawn only when it moves.
void TProgressBar::SetPosition(int position) {
    const int clamped = position < min_ ? min_ : position > max_ ? max_ : position;
    if (clamped == position_) return;
    position_ = clamped;
    Changed(UiChange::State);
}

}  // namespace qz
