// The uninstaller's course from its command line to its exit code: read the
// log, ask its question, remove, report. The dialogs are the program's (the
// platform's message dialogs); with /S none is shown.
#pragma once
#include <functional>
#include <string>

#include "uninstall/CleanrunOptions.h"
#include "uninstall/CleanrunTexts.h"

namespace qz {

enum TCleanrunExit : int {
    ceAllRemoved = 0,   // everything the log lists is gone
    ceSomeLeft = 1,     // some files could not be removed (listed)
    ceDeclined = 2,     // the user said No: nothing changed
    ceNoLog = 3,        // the log is missing, unreadable or has no header (or no log was given)
};

struct TCleanrunDialogs {
    // The question with Yes and No under the title; true for Yes.
    std::function<bool(const std::string& title, const std::string& question)> askYesNo;
    // A message with OK under the title.
    std::function<void(const std::string& title, const std::string& text)> inform;
    // An error message with OK (the uninstaller's own texts).
    std::function<void(const std::string& text)> error;
};

// At most this many paths are listed in the final message (its dialog
// scrolls a long list); beyond them the rest are only counted.
constexpr size_t kMaxListedFiles = 1000;

int RunCleanrun(const TCleanrunOptions& options, const TCleanrunTexts& texts, const TCleanrunDialogs& dialogs);

}  // namespace qz
