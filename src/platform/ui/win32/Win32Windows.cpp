// The windows of forms and controls: creation with CreateWindowEx, property
// updates, painting of labels, bevels and panels (which have no window of
// their own, or paint themselves), and the messages controls send their
// parents.
#include <windows.h>
#include <commctrl.h>

#include <map>
#include <set>

#include "platform/ui/Application.h"
#include "platform/ui/Backend.h"
#include "platform/ui/DialogForm.h"
#include "platform/ui/NominalMetrics.h"
#include "platform/ui/win32/SystemLibrary.h"
#include "platform/ui/win32/Win32Backend.h"

namespace qz::win32 {
namespace {

const char* const kFormClass = "QzForm";
const char* const kPanelClass = "QzPanel";
constexpr int kCheckItemHeight = 13;
constexpr int kCheckBoxSize = 13;

int dpi = 96;                       // the screen's, read by EnsureInitialized
bool initialized = false;           // EnsureInitialized has run
bool measureWithoutScreen = false;  // until initialized: nominal metrics
bool updatingFromWindow = false;    // a change that comes from the window itself

// True while a run without windows has not started the window system.
bool MeasuringWithoutScreen() { return measureWithoutScreen && !initialized; }

HINSTANCE Instance() { return GetModuleHandleA(nullptr); }

bool IsGraphic(TControlKind kind) { return kind == TControlKind::Label || kind == TControlKind::Bevel; }

TColor BackgroundOf(const TControl& control) {
    if (control.Color() != clDefault) return control.Color();
    switch (control.Kind()) {
        case TControlKind::Edit:
        case TControlKind::Memo:
        case TControlKind::CheckListBox:
        case TControlKind::ListBox:
            return clWindow;
        default:
            return control.Parent() ? BackgroundOf(*control.Parent()) : clBtnFace;
    }
}

RECT ScaledRect(const TRect& r) { return RECT{Scale(r.left), Scale(r.top), Scale(r.right()), Scale(r.bottom())}; }

// ---- painting of graphic controls

void Line(HDC dc, int x1, int y1, int x2, int y2, int sysColor) {
    HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(sysColor));
    HGDIOBJ old = SelectObject(dc, pen);
    MoveToEx(dc, x1, y1, nullptr);
    LineTo(dc, x2, y2);
    SelectObject(dc, old);
    DeleteObject(pen);
}

// A frame of the given width: raised (light top-left) or lowered.
void Frame3D(HDC dc, RECT r, int width, bool raised) {
    const int light = raised ? COLOR_BTNHIGHLIGHT : COLOR_BTNSHADOW;
    const int dark = raised ? COLOR_BTNSHADOW : COLOR_BTNHIGHLIGHT;
    for (int i = 0; i < width; ++i) {
        Line(dc, r.left, r.bottom - 1, r.left, r.top, light);
        Line(dc, r.left, r.top, r.right - 1, r.top, light);
        Line(dc, r.right - 1, r.top, r.right - 1, r.bottom - 1, dark);
        Line(dc, r.right - 1, r.bottom - 1, r.left - 1, r.bottom - 1, dark);
        InflateRect(&r, -1, -1);
    }
}

void PaintLabel(HDC dc, const TLabel& label) {
    RECT r = ScaledRect(label.Bounds());
    if (!label.Transparent()) FillRect(dc, &r, BrushFor(BackgroundOf(label)));
    SetBkMode(dc, TRANSPARENT);
    HGDIOBJ oldFont = SelectObject(dc, FontFor(label.Font()));
    SetTextColor(dc, label.Enabled() ? ColorRefOf(label.Font().color) : GetSysColor(COLOR_GRAYTEXT));
    UINT format = DT_EXPANDTABS | DT_NOCLIP;
    if (label.WordWrap()) format |= DT_WORDBREAK;
    if (label.Alignment() == TAlignment::taRightJustify) format |= DT_RIGHT;
    if (label.Alignment() == TAlignment::taCenter) format |= DT_CENTER;
    DrawTextA(dc, label.Caption().c_str(), static_cast<int>(label.Caption().size()), &r, format);
    SelectObject(dc, oldFont);
}

void PaintBevel(HDC dc, const TBevel& bevel) {
    RECT r = ScaledRect(bevel.Bounds());
    if (bevel.Shape() == TBevelShape::bsBottomLine) {
        Line(dc, r.left, r.bottom - 2, r.right, r.bottom - 2, COLOR_BTNSHADOW);
        Line(dc, r.left, r.bottom - 1, r.right, r.bottom - 1, COLOR_BTNHIGHLIGHT);
    } else {
        Frame3D(dc, r, 1, false);
    }
}

void PaintDialogIcon(HDC dc, const TDialogForm& dialog) {
    LPCSTR icon = IDI_INFORMATION;
    switch (dialog.IconType()) {
        case TMsgDlgType::mtWarning: icon = IDI_WARNING; break;
        case TMsgDlgType::mtError: icon = IDI_ERROR; break;
        case TMsgDlgType::mtConfirmation: icon = IDI_QUESTION; break;
        case TMsgDlgType::mtInformation: icon = IDI_INFORMATION; break;
        case TMsgDlgType::mtCustom: return;
    }
    const RECT r = ScaledRect(TDialogForm::kIconRect);
    DrawIconEx(dc, r.left, r.top, LoadIconA(nullptr, icon), r.right - r.left, r.bottom - r.top, 0, nullptr,
               DI_NORMAL);
}

void PaintContainer(HWND window, TWinContainer& container) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    RECT client;
    GetClientRect(window, &client);
    FillRect(dc, &client, BrushFor(BackgroundOf(container)));
    if (container.Kind() == TControlKind::Panel) {
        const int bevel = static_cast<TPanel&>(container).BevelWidth();
        if (bevel > 0) Frame3D(dc, client, Scale(bevel) > 0 ? bevel : 1, true);
    }
    if (auto* dialog = dynamic_cast<TDialogForm*>(&container)) PaintDialogIcon(dc, *dialog);
    for (const auto& child : container.Controls()) {
        if (!child->Visible()) continue;
        if (child->Kind() == TControlKind::Label) PaintLabel(dc, static_cast<TLabel&>(*child));
        if (child->Kind() == TControlKind::Bevel) PaintBevel(dc, static_cast<TBevel&>(*child));
    }
    EndPaint(window, &paint);
}

// ---- the check list box

void DrawCheckItem(const DRAWITEMSTRUCT& item, TCheckListBox& list) {
    if (item.itemID == static_cast<UINT>(-1)) return;
    const bool selected = item.itemState & ODS_SELECTED;
    RECT r = item.rcItem;
    FillRect(item.hDC, &r, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    const int box = Scale(kCheckBoxSize);
    RECT boxRect{r.left + Scale(1), r.top + (r.bottom - r.top - box) / 2, 0, 0};
    boxRect.right = boxRect.left + box;
    boxRect.bottom = boxRect.top + box;
    const int index = static_cast<int>(item.itemID);
    const bool checked = index < list.Count() && list.Checked(index);
    DrawFrameControl(item.hDC, &boxRect, DFC_BUTTON, DFCS_BUTTONCHECK | (checked ? DFCS_CHECKED : 0));
    RECT text = r;
    text.left = boxRect.right + Scale(3);
    SetBkMode(item.hDC, TRANSPARENT);
    SetTextColor(item.hDC, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    HGDIOBJ oldFont = SelectObject(item.hDC, FontFor(list.Font()));
    if (index < list.Count()) {
        const std::string& caption = list.ItemAt(index).text;
        DrawTextA(item.hDC, caption.c_str(), static_cast<int>(caption.size()), &text,
                  DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    }
    SelectObject(item.hDC, oldFont);
    if (item.itemState & ODS_FOCUS) DrawFocusRect(item.hDC, &r);
}

LRESULT CALLBACK CheckListProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto original = reinterpret_cast<WNDPROC>(GetPropA(window, "QzOriginalProc"));
    auto* list = static_cast<TCheckListBox*>(ControlOf(window));
    if (list && (message == WM_LBUTTONDOWN || message == WM_LBUTTONDBLCLK)) {
        const LRESULT hit = SendMessageA(window, LB_ITEMFROMPOINT, 0, lParam);
        const int index = LOWORD(hit);
        const int x = static_cast<short>(LOWORD(lParam));
        if (!HIWORD(hit) && index < list->Count() && x < Scale(kCheckBoxSize + 2))
            list->UserSetChecked(index, !list->Checked(index));
    } else if (list && message == WM_KEYDOWN && wParam == VK_SPACE) {
        const int index = static_cast<int>(SendMessageA(window, LB_GETCURSEL, 0, 0));
        if (index >= 0 && index < list->Count()) list->UserSetChecked(index, !list->Checked(index));
        return 0;
    }
    return CallWindowProcA(original, window, message, wParam, lParam);
}

void FillListWindow(HWND window, const std::vector<std::string>& items) {
    SendMessageA(window, WM_SETREDRAW, FALSE, 0);
    SendMessageA(window, LB_RESETCONTENT, 0, 0);
    for (const std::string& item : items) SendMessageA(window, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
    SendMessageA(window, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(window, nullptr, TRUE);
}

std::vector<std::string> CheckListTexts(const TCheckListBox& list) {
    std::vector<std::string> texts;
    for (int i = 0; i < list.Count(); ++i) texts.push_back(list.ItemAt(i).text);
    return texts;
}

// ---- messages from controls to their parent

LRESULT OnCommand(WPARAM wParam, LPARAM lParam) {
    TControl* control = ControlOf(reinterpret_cast<HWND>(lParam));
    if (!control) return 0;
    const UINT code = HIWORD(wParam);
    switch (control->Kind()) {
        case TControlKind::Button:
            if (code == BN_CLICKED) static_cast<TButton*>(control)->Click();
            break;
        case TControlKind::RadioButton: {
            auto* radio = static_cast<TRadioButton*>(control);
            if (code == BN_CLICKED) radio->Click();
            if (code == BN_DOUBLECLICKED && radio->OnDblClick) radio->OnDblClick();
            break;
        }
        case TControlKind::Edit:
            if (code == EN_CHANGE && !updatingFromWindow) {
                const HWND window = WindowOf(*control);
                std::string text(static_cast<size_t>(GetWindowTextLengthA(window)) + 1, '\0');
                text.resize(static_cast<size_t>(GetWindowTextA(window, text.data(), static_cast<int>(text.size()))));
                if (text != control->Caption()) {
                    updatingFromWindow = true;
                    static_cast<TEdit*>(control)->UserChangedText(text);
                    updatingFromWindow = false;
                }
            }
            break;
        case TControlKind::ListBox:
            if (code == LBN_SELCHANGE || code == LBN_DBLCLK) {
                const int index = static_cast<int>(SendMessageA(WindowOf(*control), LB_GETCURSEL, 0, 0));
                updatingFromWindow = true;
                static_cast<TListBox*>(control)->UserSelect(index, code == LBN_DBLCLK);
                updatingFromWindow = false;
            }
            break;
        default:
            break;
    }
    return 0;
}

LRESULT OnControlColor(HDC dc, HWND child) {
    TControl* control = ControlOf(child);
    if (!control) return 0;
    SetTextColor(dc, ColorRefOf(control->Font().color));
    const TColor background = BackgroundOf(*control);
    SetBkColor(dc, ColorRefOf(background));
    return reinterpret_cast<LRESULT>(BrushFor(background));
}

// Messages that forms and panels handle alike.
bool ContainerMessage(HWND window, TWinContainer& container, UINT message, WPARAM wParam, LPARAM lParam,
                      LRESULT& result) {
    switch (message) {
        case WM_ERASEBKGND:
            result = 1;
            return true;
        case WM_PAINT:
            PaintContainer(window, container);
            result = 0;
            return true;
        case WM_COMMAND:
            result = OnCommand(wParam, lParam);
            return true;
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORBTN:
        case WM_CTLCOLORLISTBOX:
            result = OnControlColor(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam));
            return result != 0;
        case WM_MEASUREITEM: {
            auto* measure = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
            measure->itemHeight = static_cast<UINT>(Scale(kCheckItemHeight));
            result = TRUE;
            return true;
        }
        case WM_DRAWITEM: {
            auto* draw = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
            if (auto* list = dynamic_cast<TCheckListBox*>(ControlOf(draw->hwndItem))) DrawCheckItem(*draw, *list);
            result = TRUE;
            return true;
        }
        default:
            return false;
    }
}

std::set<const TControl*>& ActivatedThisShow() {
    static auto* forms = new std::set<const TControl*>;
    return *forms;
}

std::map<const TControl*, HWND>& SavedFocus() {
    static auto* focus = new std::map<const TControl*, HWND>;
    return *focus;
}

LRESULT FormMessage(HWND window, TForm& form, UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    if (ContainerMessage(window, form, message, wParam, lParam, result)) return result;
    switch (message) {
        case WM_CLOSE:
            form.Close();
            return 0;
        case WM_SIZE:
            if (wParam != SIZE_MINIMIZED && !updatingFromWindow) {
                updatingFromWindow = true;
                form.SetClientSize(Unscale(LOWORD(lParam)), Unscale(HIWORD(lParam)));
                updatingFromWindow = false;
            }
            return 0;
        case WM_MOVE: {
            RECT frame;
            GetWindowRect(window, &frame);
            UiBackendAccess::StoreBounds(form, TRect{Unscale(frame.left), Unscale(frame.top), form.Width(), form.Height()});
            return 0;
        }
        case WM_GETMINMAXINFO: {
            auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
            if (form.MinWidth() > 0) info->ptMinTrackSize.x = Scale(form.MinWidth());
            if (form.MinHeight() > 0) info->ptMinTrackSize.y = Scale(form.MinHeight());
            return 0;
        }
        case WM_ACTIVATE:
            if (LOWORD(wParam) == WA_INACTIVE) {
                SavedFocus()[&form] = GetFocus();
            } else {
                auto saved = SavedFocus().find(&form);
                if (saved != SavedFocus().end() && saved->second && IsChild(window, saved->second))
                    SetFocus(saved->second);
                if (ActivatedThisShow().insert(&form).second) PostMessageA(window, kActivatedMessage, 0, 0);
            }
            return 0;
        case kActivatedMessage:
            if (form.OnActivate && form.Showing()) form.OnActivate();
            return 0;
        case WM_TIMER:
            if (wParam == kStepTimerId) OnStepTimer(form);
            return 0;
        default:
            return DefWindowProcA(window, message, wParam, lParam);
    }
}

LRESULT CALLBACK FormProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTA*>(lParam);
        SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* form = dynamic_cast<TForm*>(ControlOf(window));
    if (!form) return DefWindowProcA(window, message, wParam, lParam);
    return FormMessage(window, *form, message, wParam, lParam);
}

LRESULT CALLBACK PanelProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTA*>(lParam);
        SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* panel = dynamic_cast<TWinContainer*>(ControlOf(window));
    LRESULT result = 0;
    if (panel && ContainerMessage(window, *panel, message, wParam, lParam, result)) return result;
    return DefWindowProcA(window, message, wParam, lParam);
}

// ---- creating windows

struct ChildClass {
    const char* className;
    DWORD style;
    DWORD exStyle;
};

ChildClass ClassFor(const TControl& control) {
    switch (control.Kind()) {
        case TControlKind::Button:
            return {"BUTTON",
                    static_cast<DWORD>(WS_TABSTOP | (static_cast<const TButton&>(control).Default() ? BS_DEFPUSHBUTTON
                                                                                                     : BS_PUSHBUTTON)),
                    0};
        case TControlKind::RadioButton:
            return {"BUTTON", WS_TABSTOP | BS_RADIOBUTTON | BS_NOTIFY, 0};
        case TControlKind::Panel:
            return {kPanelClass, WS_CLIPCHILDREN, WS_EX_CONTROLPARENT};
        case TControlKind::Edit:
            return {"EDIT", WS_TABSTOP | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE};
        case TControlKind::Memo:
            return {"EDIT", WS_TABSTOP | WS_VSCROLL | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL, WS_EX_CLIENTEDGE};
        case TControlKind::CheckListBox:
            return {"LISTBOX", WS_TABSTOP | WS_VSCROLL | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_NOTIFY,
                    WS_EX_CLIENTEDGE};
        case TControlKind::ListBox:
            return {"LISTBOX", WS_TABSTOP | WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT, WS_EX_CLIENTEDGE};
        case TControlKind::ProgressBar:
            return {PROGRESS_CLASSA, 0, 0};
        default:
            return {nullptr, 0, 0};
    }
}

void ApplyFonts(TControl& control) {
    if (HWND window = WindowOf(control)) SendMessageA(window, WM_SETFONT, reinterpret_cast<WPARAM>(FontFor(control.Font())), TRUE);
    if (auto* container = dynamic_cast<TWinContainer*>(&control))
        for (const auto& child : container->Controls()) ApplyFonts(*child);
}

void SyncState(TControl& control);

void CreateChildren(TWinContainer& container);

void CreateChild(TControl& control) {
    if (control.handle || IsGraphic(control.Kind()) || !control.Parent() || !control.Parent()->handle) return;
    const ChildClass cls = ClassFor(control);
    if (!cls.className) return;
    DWORD style = WS_CHILD | cls.style | (control.Visible() ? WS_VISIBLE : 0) | (control.Enabled() ? 0 : WS_DISABLED);
    const RECT r = ScaledRect(control.Bounds());
    HWND window = CreateWindowExA(cls.exStyle, cls.className, control.Caption().c_str(), style, r.left, r.top,
                                  r.right - r.left, r.bottom - r.top, WindowOf(*control.Parent()), nullptr,
                                  Instance(), &control);
    if (!window) return;
    control.handle = window;
    SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&control));
    SetPropA(window, "QzControl", reinterpret_cast<HANDLE>(1));
    if (control.Kind() == TControlKind::CheckListBox) {
        SetPropA(window, "QzOriginalProc", reinterpret_cast<HANDLE>(GetWindowLongPtrA(window, GWLP_WNDPROC)));
        SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(CheckListProc));
    }
    SendMessageA(window, WM_SETFONT, reinterpret_cast<WPARAM>(FontFor(control.Font())), FALSE);
    SyncState(control);
    if (control.Kind() == TControlKind::CheckListBox)
        FillListWindow(window, CheckListTexts(static_cast<TCheckListBox&>(control)));
    if (control.Kind() == TControlKind::ListBox) {
        FillListWindow(window, static_cast<TListBox&>(control).Items());
        SyncState(control);
    }
    if (auto* container = dynamic_cast<TWinContainer*>(&control)) CreateChildren(*container);
}

// Children are created in tab order (top to bottom, then left to right), so
// that the window order is the tab order.
void CreateChildren(TWinContainer& container) {
    std::vector<TControl*> ordered;
    for (const auto& child : container.Controls()) ordered.push_back(child.get());
    std::stable_sort(ordered.begin(), ordered.end(), [](const TControl* a, const TControl* b) {
        return a->Top() != b->Top() ? a->Top() < b->Top() : a->Left() < b->Left();
    });
    for (TControl* child : ordered) CreateChild(*child);
}

void SyncState(TControl& control) {
    const HWND window = WindowOf(control);
    if (!window) return;
    switch (control.Kind()) {
        case TControlKind::Button:
            SendMessageA(window, BM_SETSTYLE,
                         static_cast<const TButton&>(control).Default() ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, TRUE);
            break;
        case TControlKind::RadioButton:
            SendMessageA(window, BM_SETCHECK, static_cast<TRadioButton&>(control).Checked() ? BST_CHECKED : BST_UNCHECKED, 0);
            break;
        case TControlKind::ProgressBar: {
            const auto& bar = static_cast<TProgressBar&>(control);
            SendMessageA(window, PBM_SETRANGE32, static_cast<WPARAM>(bar.Min()), bar.Max());
            SendMessageA(window, PBM_SETPOS, static_cast<WPARAM>(bar.Position()), 0);
            break;
        }
        case TControlKind::ListBox:
            if (!updatingFromWindow)
                SendMessageA(window, LB_SETCURSEL, static_cast<WPARAM>(static_cast<TListBox&>(control).ItemIndex()), 0);
            break;
        case TControlKind::Memo:
            SendMessageA(window, EM_SETSEL, 0, 0);
            SendMessageA(window, EM_SCROLLCARET, 0, 0);
            break;
        default:
            InvalidateRect(window, nullptr, TRUE);
            break;
    }
}

void InvalidateParentArea(TControl& control) {
    if (control.Parent() && control.Parent()->handle) InvalidateRect(WindowOf(*control.Parent()), nullptr, TRUE);
}

}  // namespace

int Scale(int pixels) { return MulDiv(pixels, dpi, 96); }
int Unscale(int pixels) { return MulDiv(pixels, 96, dpi); }

void MeasureWithoutScreen() { measureWithoutScreen = true; }
void EnsureInitialized() {
    if (initialized) return;
    initialized = true;
    SetProcessDPIAware();
    const auto initCommonControls =
        SystemFunctionOf<decltype(&InitCommonControlsEx)>("comctl32.dll", "InitCommonControlsEx");
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES | ICC_PROGRESS_CLASS};
    initCommonControls(&controls);
    HDC screen = GetDC(nullptr);
    dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    WNDCLASSEXA form{};
    form.cbSize = sizeof form;
    form.style = CS_DBLCLKS;
    form.lpfnWndProc = FormProc;
    form.hInstance = Instance();
    form.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    form.hIcon = LoadIconA(nullptr, IDI_APPLICATION);
    form.lpszClassName = kFormClass;
    RegisterClassExA(&form);
    WNDCLASSEXA panel = form;
    panel.lpfnWndProc = PanelProc;
    panel.hIcon = nullptr;
    panel.lpszClassName = kPanelClass;
    RegisterClassExA(&panel);
}

TControl* ControlOf(HWND window) {
    if (!window) return nullptr;
    char name[32] = "";
    GetClassNameA(window, name, sizeof name);
    // Only windows made here carry a control in their user data.
    const bool ours = lstrcmpiA(name, kFormClass) == 0 || lstrcmpiA(name, kPanelClass) == 0 ||
                      GetPropA(window, "QzControl") != nullptr;
    return ours ? reinterpret_cast<TControl*>(GetWindowLongPtrA(window, GWLP_USERDATA)) : nullptr;
}

HFONT FontFor(const TFont& font) {
    static auto* fonts = new std::map<std::string, HFONT>;
    const std::string key = font.name + '/' + std::to_string(font.height) + (font.bold ? "b" : "") +
                            (font.italic ? "i" : "") + (font.cyrillic ? "c" : "") + '/' + std::to_string(dpi);
    auto found = fonts->find(key);
    if (found != fonts->end()) return found->second;
    HFONT made = CreateFontA(-Scale(font.height), 0, 0, 0, font.bold ? FW_BOLD : FW_NORMAL, font.italic, FALSE, FALSE,
                             font.cyrillic ? RUSSIAN_CHARSET : DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                             CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, font.name.c_str());
    (*fonts)[key] = made;
    return made;
}

COLORREF ColorRefOf(TColor color) {
    if (IsSystemColor(color)) return GetSysColor(static_cast<int>(color & 0xFF));
    return static_cast<COLORREF>(color & 0xFFFFFF);
}

HBRUSH BrushFor(TColor color) {
    if (IsSystemColor(color)) return GetSysColorBrush(static_cast<int>(color & 0xFF));
    static auto* brushes = new std::map<TColor, HBRUSH>;
    auto found = brushes->find(color);
    if (found != brushes->end()) return found->second;
    return (*brushes)[color] = CreateSolidBrush(ColorRefOf(color));
}

void FormStyles(const TForm& form, DWORD& style, DWORD& exStyle) {
    switch (form.BorderStyle()) {
        case TFormBorderStyle::bsDialog:
            style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
            exStyle = WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT;
            break;
        case TFormBorderStyle::bsSizeable:
            style = WS_POPUP | WS_CAPTION | WS_THICKFRAME | WS_CLIPCHILDREN;
            if (form.BorderIcons() & biSystemMenu) style |= WS_SYSMENU;
            if (form.BorderIcons() & biMinimize) style |= WS_MINIMIZEBOX;
            if (form.BorderIcons() & biMaximize) style |= WS_MAXIMIZEBOX;
            exStyle = WS_EX_CONTROLPARENT;
            break;
        case TFormBorderStyle::bsNone:
            style = WS_POPUP | WS_CLIPCHILDREN;
            exStyle = WS_EX_CONTROLPARENT;
            break;
    }
}

void ForgetActivation(TForm& form) { ActivatedThisShow().erase(&form); }

void RealiseForm(TForm& form) {
    if (form.handle) return;
    EnsureInitialized();
    DWORD style = 0, exStyle = 0;
    FormStyles(form, style, exStyle);
    RECT frame{0, 0, Scale(form.ClientWidth()), Scale(form.ClientHeight())};
    AdjustWindowRectEx(&frame, style, FALSE, exStyle);
    TForm* main = Application().MainForm();
    HWND owner = main && main != &form ? WindowOf(*main) : nullptr;
    if (!main || main == &form) exStyle |= WS_EX_APPWINDOW;
    HWND window = CreateWindowExA(exStyle, kFormClass, form.Caption().c_str(), style, Scale(form.Left()),
                                  Scale(form.Top()), frame.right - frame.left, frame.bottom - frame.top, owner,
                                  nullptr, Instance(), &form);
    form.handle = window;
    CreateChildren(form);
}

}  // namespace qz::win32

namespace qz::backend {

using namespace qz::win32;

void ControlChanged(TControl& control, UiChange what) {
    if (control.Kind() == TControlKind::Form) {
        auto& form = static_cast<TForm&>(control);
        const HWND window = WindowOf(form);
        if (!window) return;
        if (what == UiChange::Caption) SetWindowTextA(window, form.Caption().c_str());
        if (what == UiChange::Font) ApplyFonts(form);
        if (what == UiChange::Color) InvalidateRect(window, nullptr, TRUE);
        if (what == UiChange::Bounds && !updatingFromWindow) {
            DWORD style = 0, exStyle = 0;
            FormStyles(form, style, exStyle);
            RECT frame{0, 0, Scale(form.ClientWidth()), Scale(form.ClientHeight())};
            AdjustWindowRectEx(&frame, style, FALSE, exStyle);
            SetWindowPos(window, nullptr, Scale(form.Left()), Scale(form.Top()), frame.right - frame.left,
                         frame.bottom - frame.top, SWP_NOZORDER | SWP_NOACTIVATE);
        }
        return;
    }
    if (IsGraphic(control.Kind())) {
        InvalidateParentArea(control);
        return;
    }
    const HWND window = WindowOf(control);
    if (!window) {
        CreateChild(control);  // a control added to a form that has its windows
        return;
    }
    switch (what) {
        case UiChange::Bounds: {
            const RECT r = ScaledRect(control.Bounds());
            MoveWindow(window, r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
            break;
        }
        case UiChange::Visible: ShowWindow(window, control.Visible() ? SW_SHOWNA : SW_HIDE); break;
        case UiChange::Enabled: EnableWindow(window, control.Enabled()); break;
        case UiChange::Caption:
            if (control.Kind() == TControlKind::CheckListBox) {
                FillListWindow(window, CheckListTexts(static_cast<TCheckListBox&>(control)));
            } else if (control.Kind() == TControlKind::ListBox) {
                FillListWindow(window, static_cast<TListBox&>(control).Items());
            } else if (!updatingFromWindow) {
                updatingFromWindow = control.Kind() == TControlKind::Edit;
                SetWindowTextA(window, control.Caption().c_str());
                updatingFromWindow = false;
            }
            break;
        case UiChange::Font: ApplyFonts(control); break;
        case UiChange::Color: InvalidateRect(window, nullptr, TRUE); break;
        case UiChange::State: SyncState(control); break;
    }
}

void ControlDestroyed(TControl& control) {
    // Called from the base destructor: the form part is gone, so forms are
    // forgotten by their address as controls.
    if (control.Kind() == TControlKind::Form) {
        ActivatedThisShow().erase(&control);
        SavedFocus().erase(&control);
    }
    if (HWND window = WindowOf(control)) {
        SetWindowLongPtrA(window, GWLP_USERDATA, 0);
        if (control.Kind() == TControlKind::CheckListBox) {
            SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(GetPropA(window, "QzOriginalProc")));
            RemovePropA(window, "QzOriginalProc");
        }
        RemovePropA(window, "QzControl");
        DestroyWindow(window);
        control.handle = nullptr;
    }
}

void FocusControl(TControl& control) {
    if (HWND window = WindowOf(control)) SetFocus(window);
}

TextSize MeasureText(const TFont& font, const std::string& text, int wrapWidth) {
    if (MeasuringWithoutScreen()) return nominal::MeasureText(font, text, wrapWidth);
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, FontFor(font));
    RECT r{0, 0, wrapWidth > 0 ? Scale(wrapWidth) : 0, 0};
    UINT format = DT_CALCRECT | DT_EXPANDTABS | (wrapWidth > 0 ? DT_WORDBREAK : 0);
    DrawTextA(dc, text.empty() ? " " : text.c_str(), text.empty() ? 1 : static_cast<int>(text.size()), &r, format);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    return TextSize{Unscale(r.right - r.left) + (text.empty() ? 0 : 1), Unscale(r.bottom - r.top)};
}

TextSize FrameExtra(const TForm& form) {
    if (MeasuringWithoutScreen()) return nominal::FrameExtra(form);
    DWORD style = 0, exStyle = 0;
    FormStyles(form, style, exStyle);
    RECT frame{0, 0, 0, 0};
    AdjustWindowRectEx(&frame, style, FALSE, exStyle);
    return TextSize{Unscale(frame.right - frame.left), Unscale(frame.bottom - frame.top)};
}

TRect WorkArea() {
    if (MeasuringWithoutScreen()) return nominal::WorkArea();
    RECT area{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
    return TRect{Unscale(area.left), Unscale(area.top), Unscale(area.right - area.left),
                 Unscale(area.bottom - area.top)};
}

}  // namespace qz::backend
