// The platform's standard dialogs: message dialogs, the directory selection
// dialog and the open-file dialog. Natively they are answered from a script
// and written to the transcript; on Windows they are real windows.
#pragma once
#include <string>

namespace qz {

enum class TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };

// Buttons as a bit set: combine with |.
enum TMsgDlgBtn : unsigned {
    mbYes = 1u << 0,
    mbNo = 1u << 1,
    mbOK = 1u << 2,
    mbCancel = 1u << 3,
    mbAbort = 1u << 4,
    mbRetry = 1u << 5,
    mbIgnore = 1u << 6,
};
using TMsgDlgButtons = unsigned;

// Modal results, as the programs compare them.
enum TModalResult : int {
    mrNone = 0, mrOk = 1, mrCancel = 2, mrAbort = 3, mrRetry = 4, mrIgnore = 5, mrYes = 6, mrNo = 7,
};

// A message dialog of the given type and buttons; returns the modal result of
// the button pressed (closing it counts as its cancel button).
int MessageDlg(const std::string& text, TMsgDlgType type, TMsgDlgButtons buttons);

// Unattended programs: while suppressed, MessageDlg and MessageBoxDlg show
// nothing and return the result of the dialog's default button at once (OK,
// else Yes, else Retry), as a person pressing Enter would answer.
void SetMessageDialogsSuppressed(bool suppressed);
bool MessageDialogsSuppressed();

// A plain message box with its own caption (the archive reader's questions).
// Returns the modal result of the button pressed.
int MessageBoxDlg(const std::string& text, const std::string& caption, TMsgDlgButtons buttons);

// Options of the directory selection dialog.
enum TSelectDirOpt : unsigned {
    sdAllowCreate = 1u << 0,    // a directory that does not exist may be typed
    sdPerformCreate = 1u << 1,  // ... and is created when accepted
    sdPrompt = 1u << 2,         // ... and is accepted only after the Yes/No question
};

// The directory selection dialog, starting at directory (which is updated).
// A directory that does not exist may be typed; it is accepted only after a
// Yes/No question and then created. False when cancelled.
bool SelectDirectory(std::string& directory);
// The same with chosen options (sdAllowCreate | sdPrompt: asked, not created).
bool SelectDirectory(std::string& directory, unsigned options);

// The open-file dialog. filter is "Text|*.ext|Text|*.ext...". On success the
// chosen path is stored in fileName.
bool OpenFileDialog(const std::string& title, const std::string& filter,
                    const std::string& initialDir, std::string& fileName);

}  // namespace qz
