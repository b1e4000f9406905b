// The uninstaller's own texts, for what the log cannot say (a log that cannot
// be read or has no header, a list too long to show, a wrong command line):
// English, or Russian (Windows-1251) on a system whose language is Russian,
// decided as the setup program decides its system language.
#pragma once
#include <string>
#include <vector>

namespace qz {

struct TCleanrunTexts {
    bool russian = false;
    std::string FmtLogUnreadable;  // %s: the reason (names the file)
    std::string FmtNoHeader;       // %s: the log's path
    std::string Usage;             // the command line
    std::string FmtMoreFiles;      // %s: how many more files are not shown
    std::string Yes, No, ErrorCaption;
};

// The texts for a system language code ("ru", "ch" or "en").
TCleanrunTexts CleanrunTexts(const std::string& systemLanguage);

// The message that lists what was left: the heading, then one path a line; at
// most maxShown paths, the rest counted in one more line, so that the dialog
// stays within the screen.
std::string NotRemovedMessage(const TCleanrunTexts& texts, const std::string& heading,
                              const std::vector<std::string>& notRemoved, size_t maxShown);

// Whether a text of the log holds Cyrillic letters of Windows-1251, so that its
// dialogs get Russian buttons on a Russian system.
bool HasCyrillic(const std::string& text);

}  // namespace qz
