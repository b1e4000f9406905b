// qzunzip -l: the members of an archive and its comment.
#pragma once
#include "app/qzunzip/Options.h"

namespace qz::qzunzip {

// Prints the listing; the exit status (0, or 2 when the archive cannot be read).
int ListArchive(const Options& options);

// Text of the reader (8-bit ANSI) as the console shows it, safe to print to
// a terminal: control characters (C0, DEL, C1) and so escape sequences come
// out escaped as \xHH (\u00HH for C1), so that a name or comment cannot move
// the cursor, clear the screen or hide what follows. A multi-line text (an
// archive comment) keeps its line breaks; a CR of a CR LF pair is dropped.
std::string ConsoleText(const std::string& ansi, bool multiLine = false);

}  // namespace qz::qzunzip
