// The dialogs of the archive reader: the questions and notices of TUnZipper
// (the archive and directory choices for a name "?", the overwrite question,
// the disk prompt, the message boxes), the busy cursor and the message
// processing during a run, as the setup program shows them.
#pragma once

namespace qz {

class TUnZipper;

// Installs the handlers of OnAskZipName, OnAskDestDir, OnAskOverwrite,
// OnAskForDisk, OnShowNotice, OnBusy and OnProcessMessages on zip. Handlers of
// the published events (OnPromptForOverwrite, OnGetNextDisk, ...) are left as
// they are and still take precedence where they did.
void InstallReaderDialogs(TUnZipper& zip);

}  // namespace qz
