// The platform's own replaceable texts: captions and button texts of the
// message dialogs and the directory selection dialog. The program replaces
// them at run time to follow its interface language; their defaults are the
// Russian texts (Windows-1251). Texts outside this table ("OK") never change.
#pragma once
#include <string>

namespace qz {

// The 19 replaceable texts, numbered as the program's table numbers them.
enum class PlatformText : int {
    DirCreateQuestion = 1,  // directory selection: the typed directory does not exist
    DirCaption = 2,         // directory selection: caption
    DirNameLabel = 3,       // directory selection: "Directory &Name:"
    DrivesLabel = 4,        // directory selection: "D&rives:"
    DirectoriesLabel = 5,   // directory selection: "&Directories:"
    FilesLabel = 6,         // directory selection: "&Files: (*.*)"
    NetworkButton = 7,      // directory selection: "Ne&twork..."
    CancelButton = 8,       // the standard Cancel button (directory selection)
    YesButton = 9,          // the standard Yes button
    NoButton = 10,          // the standard No button
    WarningCaption = 11,    // message dialog captions by type
    ErrorCaption = 12,
    InformationCaption = 13,
    ConfirmCaption = 14,
    MsgCancelButton = 15,   // message dialog buttons
    MsgYesButton = 16,
    MsgNoButton = 17,
    MsgRetryButton = 18,
    MsgIgnoreButton = 19,
};
constexpr int kPlatformTextCount = 19;

// The current text (8-bit ANSI; "&" marks an access key).
const std::string& GetPlatformText(PlatformText which);
// Replaces one text for the rest of the run.
void SetPlatformText(PlatformText which, std::string text);

}  // namespace qz
