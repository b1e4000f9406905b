// The archive reader's dialogs over the platform's standard dialogs.
#include "gui/ReaderDialogs.h"

#include <chrono>
#include <string>

#include "archive/UnZipper.h"
#include "platform/ui/Application.h"
#include "platform/ui/Dialogs.h"

namespace qz {

void InstallReaderDialogs(TUnZipper& zip) {
    zip.OnAskZipName = [](TUnZipper&, const std::string& initialDir, std::string& fileName) {
        return OpenFileDialog(
            "Open a Zip File",
            "Zip Files (*.ZIP)|*.zip|SFX Files (*.EXE)|*.exe|Jar Files (*.JAR)|*.jar|All Files (*.*)|*.*", initialDir,
            fileName);
    };
    zip.OnAskDestDir = [](TUnZipper&, std::string& directory) { return SelectDirectory(directory); };
    zip.OnAskOverwrite = [](TUnZipper&, int, const std::string& fileName) {
        return MessageBoxDlg("Replace existing file " + fileName + "?", "File Exists Alert", mbYes | mbNo) == mrYes;
    };
    zip.OnAskForDisk = [](TUnZipper&, int disk) {
        return MessageBoxDlg("Please insert disk " + std::to_string(disk) + " of the multi-disk set.", "Confirm",
                             mbOK | mbCancel) == mrOk;
    };
    zip.OnShowNotice = [](TUnZipper&, const std::string& text, const std::string& caption) {
        MessageBoxDlg(text, caption, mbOK);
    };
    zip.OnBusy = [](TUnZipper&, bool busy) { SetBusyCursor(busy); };
    // The reader asks once per block of data; pending input is handled at most
    // every 15 ms (the first time at once), often enough for the progress
    // window to repaint and a click to come through.
    zip.OnProcessMessages = [last = std::chrono::steady_clock::time_point()](TUnZipper&) mutable {
        const auto now = std::chrono::steady_clock::now();
        if (last != std::chrono::steady_clock::time_point() && now - last < std::chrono::milliseconds(15)) return;
        last = now;
        ProcessMessages();
    };
}

}  // namespace qz
