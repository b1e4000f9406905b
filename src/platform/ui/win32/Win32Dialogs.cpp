// The Win32 dialogs: message dialogs as our own form and the open-file dialog
// of the system.
#include <windows.h>
#include <commdlg.h>

#include <algorithm>

#include "platform/ui/Dialogs.h"
#include "platform/ui/DialogForm.h"
#include "platform/ui/Script.h"
#include "platform/ui/Transcript.h"
#include "platform/ui/win32/SystemLibrary.h"

namespace qz {

int ShowDialogModel(const DialogModel& model) {
    TDialogForm dialog(model);
    return dialog.ShowModal();
}

bool OpenFileDialog(const std::string& title, const std::string& filter, const std::string& initialDir,
                    std::string& fileName) {
    std::string filters = filter;
    std::replace(filters.begin(), filters.end(), '|', '\0');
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
    static const auto showDialog =
        win32::SystemFunctionOf<decltype(&GetOpenFileNameA)>("comdlg32.dll", "GetOpenFileNameA");
    const bool chosen = showDialog(&dialog) != FALSE;
    if (chosen) fileName = buffer;
    WriteTranscript({"dialog", title, initialDir + "\r\n" + filter, {"&Open", "Cancel"},
                     chosen ? "Open " + fileName : std::string("Cancel")});
    return chosen;
}

}  // namespace qz
