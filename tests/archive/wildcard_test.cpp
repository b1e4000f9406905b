// The wildcard matcher: its six results on a table of patterns and texts.
#include <gtest/gtest.h>

#include "archive/WildMatch.h"

namespace qz {
namespace {

// Runs the matcher over a table and compares the exact result code, so a pattern that fails for
// the wrong reason is caught too. A row goes through MatchPattern for its code and through
// WildcardMatches for the yes-or-no answer, which must be true just when the code is kMatchValid.
// A second test checks how far letter case is ignored.
struct MatchCase {
    const char* pattern;
    const char* text;
    int result;
};

TEST(Wildcard, ResultsOfMatchPattern) {
    // The codes tell failures apart. "file?.dat" on "file12.dat" gives kMatchLiteral, as '?' takes
    // the 1 and '.' then meets the 2. Text left over, "ab" on "abc", gives kMatchEnd; text used up
    // too early, "abc" on "ab", gives kMatchAbort.
    const MatchCase cases[] = {
        {"*.TXT", "readme.txt", kMatchValid},
        {"*.txt", "readme.doc", kMatchAbort},
        {"file?.dat", "file1.dat", kMatchValid},
        {"file?.dat", "file12.dat", kMatchLiteral},
        {"<a-c>*", "Beta", kMatchValid},
        {"<!a-c>*", "beta", kMatchRange},
        {"<^a-c>*", "delta", kMatchValid},
        {"*<0-9>", "123", kMatchValid},
        {"*<0-9>", "12a", kMatchAbort},
        {"a<bc", "ab", kMatchBadPattern},
        {"a<>", "ab", kMatchBadPattern},
        {"a<!>", "ab", kMatchBadPattern},
        {"a<b->", "ab", kMatchBadPattern},
        {"a<b-", "ab", kMatchBadPattern},
        {"<c-a>", "b", kMatchRange},  // a range whose first character sorts last holds nothing
        {"<a-cx>", "x", kMatchValid},
        {"*", "", kMatchValid},
        {"*", "anything", kMatchValid},
        {"", "", kMatchValid},
        {"", "a", kMatchEnd},
        {"abc", "ab", kMatchAbort},
        {"ab", "abc", kMatchEnd},
        {"ab*", "ab", kMatchValid},
        {"a?c", "abc", kMatchValid},
        {"a?c", "abd", kMatchLiteral},
        {"DOCS\\*", "docs\\readme.txt", kMatchValid},
        {"*\\*.txt", "docs\\a.txt", kMatchValid},
        {"*\\*.txt", "a.txt", kMatchAbort},
        {"*?", "a", kMatchValid},
        {"*?", "abc", kMatchValid},
        {"*??", "a", kMatchAbort},
        {"*??", "ab", kMatchValid},
        {"*?*", "x", kMatchValid},
        {"**", "abc", kMatchValid},
        {"*a*b", "xaxxb", kMatchValid},
        {"*a*b", "xaxxc", kMatchAbort},
        {"*<a-c>", "xyzab", kMatchAbort},  // every character the star takes must be in its set
        {"*<a-c>x", "abcx", kMatchValid},
        {"*<a-c>x", "abdx", kMatchAbort},
    };
    for (const MatchCase& c : cases) {
        SCOPED_TRACE(std::string(c.pattern) + " / " + c.text);
        EXPECT_EQ(MatchPattern(c.pattern, c.text), c.result);
        EXPECT_EQ(WildcardMatches(c.pattern, c.text), c.result == kMatchValid);
    }
}

TEST(Wildcard, LettersFoldOnlyInTheAsciiRange) {
    EXPECT_TRUE(WildcardMatches("ABC", "abc"));
    // These two bytes differ by 0x20, just as 'A' and 'a' do, so folding that flips this bit
    // outside A to Z would wrongly make them match.
    EXPECT_FALSE(WildcardMatches("\xC0", "\xE0")) << "Cyrillic/Latin-1 letters are not folded";
}

}  // namespace
}  // namespace qz
