// Small text helpers that every layer shares: letter case of the ASCII letters
// only (names, switches and keys compare that way whatever the code page),
// trimming, and a file name's extension.
#pragma once
#include <string>

namespace qz {

// Upper-cases the letters a to z only; every other byte stays.
std::string UpperAscii(std::string text);
// Lower-cases the letters A to Z only; every other byte stays.
std::string LowerAscii(std::string text);

// Removes leading and trailing blanks and control characters (bytes up to ' ').
std::string TrimSpaceAndControls(const std::string& text);

// The path with the extension of its file name (from the name's last '.')
// replaced by newExtension (".dat"), or newExtension appended when the name
// has none. The name starts after the last '\', '/' or ':'.
std::string ChangeExtension(const std::string& path, const std::string& newExtension);

}  // namespace qz
