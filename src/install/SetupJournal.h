// TSetupJournal: where the setup program notes each step it takes (checks,
// files, shortcuts, registry entries, aborts, the outcome), one line each, for
// the setup log an administrator reads after an unattended run. Notes are
// ANSI texts like every other text of the program; a journal that keeps them
// escapes what is unsafe to show. The archive password is never noted.
#pragma once
#include <string>

namespace qz {

class TSetupJournal {
public:
    virtual ~TSetupJournal() = default;
    virtual void Note(const std::string& text) = 0;
};

// A journal that keeps nothing, for runs without a setup log.
TSetupJournal& NoJournal();

// A text with every control character written as <NN> (two hex digits), and
// "<" itself as <3C> so that the form is unambiguous ("<" cannot be part of a
// Windows file name): a crafted name cannot forge lines or terminal sequences.
std::string EscapeUnsafe(const std::string& text);

// A message text on one line: each line break (CR LF, CR or LF) becomes " / ".
std::string OneLine(const std::string& text);

}  // namespace qz
