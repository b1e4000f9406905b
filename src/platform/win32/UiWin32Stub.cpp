// First Win32 backend: message boxes and the common open dialog; forms are
// not realised yet.
#include <windows.h>
#include <commdlg.h>

#include "../Application.h"
#include "../Dialogs.h"
#include "../UiBackend.h"
#include "../UiDialogModel.h"

namespace qz {

int ShowDialogModel(const DialogModel& model) {
    UINT flags = MB_OK;
    bool yes = false, retry = false, cancel = false;
    for (const DialogButton& button : model.buttons) {
        yes |= button.result == mrYes;
        retry |= button.result == mrRetry;
        cancel |= button.result == mrCancel;
    }
    if (yes) flags = cancel ? MB_YESNOCANCEL : MB_YESNO;
    else if (retry) flags = MB_RETRYCANCEL;
    else if (cancel) flags = MB_OKCANCEL;
    const int pressed = MessageBoxA(nullptr, model.text.c_str(), model.caption.c_str(), flags);
    switch (pressed) {
        case IDYES: return mrYes;
        case IDNO: return mrNo;
        case IDRETRY: return mrRetry;
        case IDCANCEL: return retry ? mrIgnore : mrCancel;
        default: return mrOk;
    }
}

bool SelectDirectory(std::string& directory) {
    return SelectDirectory(directory, sdAllowCreate | sdPerformCreate | sdPrompt);
}

bool SelectDirectory(std::string&, unsigned) { return false; }

bool OpenFileDialog(const std::string& title, const std::string& filter, const std::string& initialDir,
                    std::string& fileName) {
    std::string filters = filter;
    for (char& c : filters)
        if (c == '|') c = '\0';
    filters.append(2, '\0');
    char buffer[MAX_PATH] = "";
    OPENFILENAMEA dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.lpstrFilter = filters.c_str();
    dialog.lpstrFile = buffer;
    dialog.nMaxFile = MAX_PATH;
    dialog.lpstrInitialDir = initialDir.c_str();
    dialog.lpstrTitle = title.c_str();
    dialog.Flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY;
    if (!GetOpenFileNameA(&dialog)) return false;
    fileName = buffer;
    return true;
}

void SetBusyCursor(bool busy) { SetCursor(LoadCursor(nullptr, busy ? IDC_WAIT : IDC_ARROW)); }

namespace backend {

void Initialize() {}
void ControlChanged(TControl&, UiChange) {}
void ControlDestroyed(TControl&) {}
void FocusControl(TControl&) {}
void ShowForm(TForm&) {}
void HideForm(TForm&) {}
int ShowModal(TForm&) { return mrCancel; }
void RunMainLoop(TForm&) {}
void TimerChanged(TTimer&) {}
void TimerDestroyed(TTimer&) {}

void ProcessMessages() {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

TextSize MeasureText(const TFont& font, const std::string& text, int) {
    return TextSize{static_cast<int>(text.size()) * font.height / 2, font.height + font.height / 4};
}

TextSize FrameExtra(const TForm&) { return TextSize{6, 25}; }

}  // namespace backend
}  // namespace qz
