// qzunzip -l: the members of an archive and its comment.
#pragma once
#include "app/qzunzip/Options.h"

namespace qz::qzunzip {

// Prints the listing; the exit status (0, or 2 when the archive cannot be read).
int ListArchive(const Options& options);

// Text of the reader (8-bit ANSI) as the console shows it.
std::string ConsoleText(const std::string& ansi);

}  // namespace qz::qzunzip
