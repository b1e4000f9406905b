// The directory selection dialog as a form of our own: the directory name,
// the directories and files of the current directory, the drives, and the
// replaceable texts of the directory dialog (DirCreateQuestion to
// NetworkButton). A directory that does not exist may be typed when the
// options allow it; with sdPrompt it is accepted only after the
// Yes/No question, with sdPerformCreate it is then created.
#pragma once
#include "platform/ui/Forms.h"

namespace qz {

class TSelectDirForm : public TForm {
public:
    TSelectDirForm(const std::string& start, unsigned options);

    // The transcript shows the start directory and the OK and Cancel buttons;
    // the answer is "OK <directory>" or the Cancel caption.
    const char* TranscriptKind() const override { return "dialog"; }
    std::string TranscriptText() const override { return start_; }
    std::vector<std::string> TranscriptButtons() const override;

    const std::string& Chosen() const { return chosen_; }

    TEdit& nameEdit;
    TLabel& pathLabel;
    TListBox& directoryList;
    TListBox& fileList;
    TListBox& driveList;
    TButton& network;
    TButton& ok;
    TButton& cancel;

private:
    void Browse(const std::string& directory);
    void Accept();
    std::string start_;
    std::string current_;
    std::string chosen_;
    unsigned options_;
};

}  // namespace qz
