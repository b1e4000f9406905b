// How the text viewer turns a hard-wrapped text file into viewer lines: the
// lines of one paragraph are joined into one line, which the viewer wraps.
#pragma once
#include <string>
#include <vector>

namespace qz {

// Splits 8-bit text into lines; CR LF, LF or CR ends a line, and a last line
// without a line break is still a line.
std::vector<std::string> SplitTextLines(const std::string& text);

// The viewer lines of a file's lines. A line starts a paragraph when it is
// empty, or when its trimmed text begins with "-" or "*" or, upper-cased, with
// "COPYRIGHT"; an empty line stays an empty viewer line; every other line is
// trimmed and joined to the paragraph with one blank.
std::vector<std::string> JoinParagraphs(const std::vector<std::string>& lines);

}  // namespace qz
