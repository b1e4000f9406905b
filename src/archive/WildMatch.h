// The wildcard matcher that selects archive members by name: `*`, `?` and
// character sets written <a-z> or <!a-z> (also <^a-z>); ASCII letters match
// without regard to case.
#pragma once
#include <string>

namespace qz {

enum MatchResult : int {
    kMatchValid = 1,         // the whole text matches the whole pattern
    kMatchEnd = 2,           // the pattern ended before the text
    kMatchAbort = 3,         // the text ended first, or a star's set refused a character
    kMatchRange = 4,         // a character set did not match
    kMatchLiteral = 5,       // a literal character did not match
    kMatchBadPattern = 6,    // the pattern is malformed
};

// One of the MatchResult values for pattern against text.
int MatchPattern(const std::string& pattern, const std::string& text);

// True exactly when MatchPattern gives kMatchValid.
bool WildcardMatches(const std::string& pattern, const std::string& text);

}  // namespace qz
