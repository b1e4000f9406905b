// The controls of a form, described by their properties so that each backend
// can realise them: natively they are plain objects that draw nothing; on
// Windows each is a real child window. Geometry is in pixels at 96 DPI,
// relative to the parent's client area. Texts are 8-bit ANSI; in captions an
// "&" marks the access key of the next letter.
//
// Controls are made by their parent and owned by it:
//     TButton& ok = form.Add<TButton>("Button1", 180, 11, 75, 25);
//     ok.SetCaption("OK"); ok.SetDefault(true); ok.SetModalResult(mrOk);
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/Dialogs.h"

namespace qz {

class TForm;
class TWinContainer;

// A colour: 0x00BBGGRR, or one of the system colours below.
using TColor = uint32_t;
constexpr TColor clBlack = 0x000000;
constexpr TColor clGray = 0x808080;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clNavy = 0x800000;
constexpr TColor clBtnFace = 0x80000000u | 15;    // the dialog background
constexpr TColor clWindow = 0x80000000u | 5;      // the background of edits and lists
constexpr TColor clWindowText = 0x80000000u | 8;  // the normal text colour
constexpr TColor clDefault = 0x20000000u;         // "the parent's colour"
inline bool IsSystemColor(TColor color) { return (color & 0x80000000u) != 0; }

struct TFont {
    std::string name = "MS Sans Serif";
    int height = 11;        // character height in pixels (the VCL's negative Height)
    bool bold = false;
    bool italic = false;
    bool cyrillic = false;  // the Cyrillic character set (RUSSIAN_CHARSET)
    TColor color = clWindowText;
};

// Placement inside the parent: alNone keeps Left/Top/Width/Height; alTop and
// alBottom take the parent's full width at the top or bottom edge (their
// height is kept); alClient fills what the aligned siblings leave.
enum class TAlign { alNone, alTop, alBottom, alClient };
enum class TAlignment { taLeftJustify, taRightJustify, taCenter };

// Edges a control keeps its distance to when the parent is resized.
enum TAnchor : unsigned { akLeft = 1, akTop = 2, akRight = 4, akBottom = 8 };

enum class TControlKind {
    Form, Label, Button, RadioButton, Bevel, Panel, Edit, Memo, CheckListBox, ProgressBar, ListBox,
};

// What changed in a control, for the backend.
enum class UiChange { Bounds, Visible, Enabled, Caption, Font, Color, State };

struct TRect {
    int left = 0, top = 0, width = 0, height = 0;
    int right() const { return left + width; }
    int bottom() const { return top + height; }
    bool operator==(const TRect&) const = default;
};

// The base of every control: name, geometry, visibility, enabled state,
// caption, tag and font.
class TControl {
public:
    TControl(TControlKind kind, std::string name);
    virtual ~TControl();
    TControl(const TControl&) = delete;
    TControl& operator=(const TControl&) = delete;

    TControlKind Kind() const { return kind_; }
    const std::string& Name() const { return name_; }
    TWinContainer* Parent() const { return parent_; }
    TForm* Form() const;  // the form this control lies on

    int Left() const { return bounds_.left; }
    int Top() const { return bounds_.top; }
    int Width() const { return bounds_.width; }
    int Height() const { return bounds_.height; }
    const TRect& Bounds() const { return bounds_; }
    void SetBounds(int left, int top, int width, int height);
    void SetLeft(int left) { SetBounds(left, Top(), Width(), Height()); }
    void SetTop(int top) { SetBounds(Left(), top, Width(), Height()); }
    void SetWidth(int width) { SetBounds(Left(), Top(), width, Height()); }
    void SetHeight(int height) { SetBounds(Left(), Top(), Width(), height); }

    TAlign Align() const { return align_; }
    void SetAlign(TAlign align);
    unsigned Anchors() const { return anchors_; }
    void SetAnchors(unsigned anchors) { anchors_ = anchors; }

    bool Visible() const { return visible_; }
    void SetVisible(bool visible);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);

    // The caption of labels, buttons and panels; the text of edits and memos.
    const std::string& Caption() const { return caption_; }
    void SetCaption(std::string caption);

    int Tag() const { return tag_; }
    void SetTag(int tag) { tag_ = tag; }

    // The control's own font, or its parent's when none was set.
    const TFont& Font() const;
    void SetFont(TFont font);
    // The background colour; clDefault means the parent's.
    TColor Color() const { return color_; }
    void SetColor(TColor color);

    // Gives this control the keyboard focus (on Windows; natively remembered).
    void SetFocus();

    // The backend's realisation of this control (the window handle on
    // Windows); backends only.
    void* handle = nullptr;

protected:
    // Tells the backend that a property changed.
    void Changed(UiChange what);
    // A label measures itself again when its text or font changes.
    virtual void TextChanged() {}
    // A container moves its children when its size changed.
    virtual void Resized(int /*oldWidth*/, int /*oldHeight*/) {}

private:
    friend class TWinContainer;
    friend class TForm;
    friend struct UiBackendAccess;
    TControlKind kind_;
    std::string name_;
    TWinContainer* parent_ = nullptr;
    TRect bounds_;
    TAlign align_ = TAlign::alNone;
    unsigned anchors_ = akLeft | akTop;
    bool visible_ = true;
    bool enabled_ = true;
    std::string caption_;
    int tag_ = 0;
    std::optional<TFont> font_;
    TColor color_ = clDefault;
};

// A control that holds other controls: the form and the panel.
class TWinContainer : public TControl {
public:
    using TControl::TControl;
    ~TWinContainer() override;

    // Makes a child control owned by this container. Position and size are
    // relative to this container's client area.
    template <class T>
    T& Add(std::string name, int left = 0, int top = 0, int width = 0, int height = 0) {
        auto control = std::make_unique<T>(std::move(name));
        T& made = *control;
        Adopt(std::move(control), TRect{left, top, width, height});
        return made;
    }

    const std::vector<std::unique_ptr<TControl>>& Controls() const { return controls_; }
    // The client area's size (the form's client size, the panel's size).
    virtual int ClientWidth() const { return Width(); }
    virtual int ClientHeight() const { return Height(); }
    // Places the aligned children again (after a size change).
    void Realign();

protected:
    void Resized(int oldWidth, int oldHeight) override;

private:
    void Adopt(std::unique_ptr<TControl> control, TRect bounds);
    std::vector<std::unique_ptr<TControl>> controls_;
};

// A static text. Auto size: the label takes the size of its text when the
// caption or font changes (word wrap: only the height, at the current width).
class TLabel : public TControl {
public:
    explicit TLabel(std::string name) : TControl(TControlKind::Label, std::move(name)) {}
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool autoSize);
    bool WordWrap() const { return wordWrap_; }
    void SetWordWrap(bool wordWrap);
    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment alignment);
    // Transparent labels show what lies beneath them instead of a background.
    bool Transparent() const { return transparent_; }
    void SetTransparent(bool transparent);
    // Measures the caption and applies the auto size.
    void AdjustSize();

protected:
    void TextChanged() override { AdjustSize(); }

private:
    bool autoSize_ = true;
    bool wordWrap_ = false;
    TAlignment alignment_ = TAlignment::taLeftJustify;
    bool transparent_ = false;
};

// A push button. Default: Enter presses it; Cancel: Escape presses it. A
// modal result other than mrNone ends the modal show of its form with that
// result after OnClick.
class TButton : public TControl {
public:
    explicit TButton(std::string name) : TControl(TControlKind::Button, std::move(name)) {}
    bool Default() const { return default_; }
    void SetDefault(bool isDefault);
    bool Cancel() const { return cancel_; }
    void SetCancel(bool isCancel) { cancel_ = isCancel; }
    int ModalResult() const { return modalResult_; }
    void SetModalResult(int result) { modalResult_ = result; }
    std::function<void()> OnClick;
    // Presses the button as a user would (nothing when hidden or disabled).
    void Click();

private:
    bool default_ = false;
    bool cancel_ = false;
    int modalResult_ = mrNone;
};

// An option (radio) button; checking one unchecks its siblings.
class TRadioButton : public TControl {
public:
    explicit TRadioButton(std::string name) : TControl(TControlKind::RadioButton, std::move(name)) {}
    bool Checked() const { return checked_; }
    void SetChecked(bool checked);
    std::function<void()> OnClick;
    std::function<void()> OnDblClick;
    void Click();  // checks it and fires OnClick

private:
    bool checked_ = false;
};

// A bevel: a sunken frame, or only its bottom line (a rule).
enum class TBevelShape { bsBox, bsBottomLine };
class TBevel : public TControl {
public:
    explicit TBevel(std::string name) : TControl(TControlKind::Bevel, std::move(name)) {}
    TBevelShape Shape() const { return shape_; }
    void SetShape(TBevelShape shape);

private:
    TBevelShape shape_ = TBevelShape::bsBox;
};

// A panel: a container, usually aligned to the bottom or the client area,
// with an optional raised bevel of the given width (0: no border).
class TPanel : public TWinContainer {
public:
    explicit TPanel(std::string name) : TWinContainer(TControlKind::Panel, std::move(name)) {}
    int BevelWidth() const { return bevelWidth_; }
    void SetBevelWidth(int width);

private:
    int bevelWidth_ = 0;
};

// A one-line edit field; Caption() is its text.
class TEdit : public TControl {
public:
    explicit TEdit(std::string name) : TControl(TControlKind::Edit, std::move(name)) {}
    const std::string& Text() const { return Caption(); }
    void SetText(std::string text) { SetCaption(std::move(text)); }
    std::function<void()> OnChange;
    // The text as the user changed it (fires OnChange); backends and scripts.
    void UserChangedText(std::string text);
};

// A multi-line read-only text with word wrap and a vertical scroll bar; the
// lines are joined with CR LF in Caption(). Enter is not taken as text (it
// presses the form's default button).
class TMemo : public TControl {
public:
    explicit TMemo(std::string name) : TControl(TControlKind::Memo, std::move(name)) {}
    void Clear();
    void AddLine(const std::string& line);
    const std::vector<std::string>& Lines() const { return lines_; }
    // Puts the caret at the beginning so that the first line is in view.
    void ScrollToStart();

private:
    std::vector<std::string> lines_;
};

// A list of items with check boxes.
class TCheckListBox : public TControl {
public:
    explicit TCheckListBox(std::string name) : TControl(TControlKind::CheckListBox, std::move(name)) {}
    struct Item {
        std::string text;
        bool checked = false;
    };
    int Count() const { return static_cast<int>(items_.size()); }
    const Item& ItemAt(int index) const { return items_.at(index); }
    void AddItem(std::string text);
    void Clear();
    bool Checked(int index) const { return items_.at(index).checked; }
    // Sets a mark from the program: OnClickCheck is not fired.
    void SetChecked(int index, bool checked);
    // The user changed a mark: sets it and fires OnClickCheck.
    void UserSetChecked(int index, bool checked);
    std::function<void()> OnClickCheck;

private:
    std::vector<Item> items_;
};

// A plain list of texts with one selected item (the directory dialog's lists).
class TListBox : public TControl {
public:
    explicit TListBox(std::string name) : TControl(TControlKind::ListBox, std::move(name)) {}
    const std::vector<std::string>& Items() const { return items_; }
    void SetItems(std::vector<std::string> items);
    int ItemIndex() const { return itemIndex_; }
    void SetItemIndex(int index);
    // The user selected or double-clicked an item (backends and scripts).
    void UserSelect(int index, bool doubleClick);
    std::function<void()> OnClick;
    std::function<void()> OnDblClick;

private:
    std::vector<std::string> items_;
    int itemIndex_ = -1;
};

// A progress bar from Min to Max.
class TProgressBar : public TControl {
public:
    explicit TProgressBar(std::string name) : TControl(TControlKind::ProgressBar, std::move(name)) {}
    int Min() const { return min_; }
    int Max() const { return max_; }
    int Position() const { return position_; }
    void SetMin(int min);
    void SetMax(int max);
    void SetPosition(int position);

private:
    int min_ = 0;
    int max_ = 100;
    int position_ = 0;
};

}  // namespace qz
