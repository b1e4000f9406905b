// The wildcard matcher against the backtracking matcher it replaced: the same
// result code for every pattern and text, on the table of cases and on many
// random ones over a small alphabet; and the shapes that made the
// backtracking matcher take exponential time.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "archive/WildMatch.h"
#include "platform/services/AsciiText.h"

namespace qz {
namespace {

// The former backtracking matcher, kept unchanged as the reference for the
// result codes. Its time grows exponentially with the number of stars, so
// it only ever sees short inputs here.
namespace backtracking_reference {

struct CharSet {
    bool negated = false;
    std::vector<std::pair<char, char>> ranges;

    bool Contains(char c) const {
        const auto u = static_cast<unsigned char>(c);
        for (const auto& [lo, hi] : ranges)
            if (u >= static_cast<unsigned char>(lo) && u <= static_cast<unsigned char>(hi)) return true;
        return false;
    }
    bool Accepts(char c) const { return Contains(c) != negated; }
};

std::optional<CharSet> ParseSet(std::string_view p, size_t& at) {
    CharSet set;
    size_t i = at + 1;
    if (i < p.size() && (p[i] == '!' || p[i] == '^')) {
        set.negated = true;
        ++i;
    }
    if (i < p.size() && p[i] == '>') return std::nullopt;
    for (;;) {
        if (i >= p.size()) return std::nullopt;
        const char first = p[i++];
        if (first == '>') break;
        if (i < p.size() && p[i] == '-') {
            ++i;
            if (i >= p.size() || p[i] == '>') return std::nullopt;
            set.ranges.emplace_back(first, p[i++]);
        } else {
            set.ranges.emplace_back(first, first);
        }
    }
    at = i;
    return set;
}

int MatchFrom(std::string_view p, std::string_view t);

int MatchStar(std::string_view p, std::string_view t, const std::optional<CharSet>& set) {
    size_t pi = 0;
    size_t ti = 0;
    while (pi < p.size() && (p[pi] == '*' || p[pi] == '?')) {
        if (p[pi] == '?') {
            if (ti >= t.size()) return kMatchAbort;
            ++ti;
        }
        ++pi;
    }
    if (pi == p.size()) {
        for (; ti < t.size(); ++ti)
            if (set && !set->Accepts(t[ti])) return kMatchAbort;
        return kMatchValid;
    }
    const std::string_view rest = p.substr(pi);
    for (; ti < t.size(); ++ti) {
        if (rest[0] == t[ti] || rest[0] == '<') {
            if (MatchFrom(rest, t.substr(ti)) == kMatchValid) return kMatchValid;
        }
        if (set && !set->Accepts(t[ti])) return kMatchAbort;
    }
    return kMatchAbort;
}

int MatchFrom(std::string_view p, std::string_view t) {
    size_t pi = 0;
    size_t ti = 0;
    while (pi < p.size()) {
        if (ti >= t.size()) return p.substr(pi) == "*" ? kMatchValid : kMatchAbort;
        const char c = p[pi];
        if (c == '*') {
            ++pi;
            std::optional<CharSet> set;
            if (pi < p.size() && p[pi] == '<') {
                set = ParseSet(p, pi);
                if (!set) return kMatchBadPattern;
            }
            return MatchStar(p.substr(pi), t.substr(ti), set);
        }
        if (c == '<') {
            const std::optional<CharSet> set = ParseSet(p, pi);
            if (!set) return kMatchBadPattern;
            if (!set->Accepts(t[ti])) return kMatchRange;
        } else {
            if (c != '?' && c != t[ti]) return kMatchLiteral;
            ++pi;
        }
        ++ti;
    }
    return ti >= t.size() ? kMatchValid : kMatchEnd;
}

int MatchPattern(const std::string& pattern, const std::string& text) {
    const std::string p = LowerAscii(pattern);
    const std::string t = LowerAscii(text);
    if (p == "*") return kMatchValid;
    return MatchFrom(p, t);
}

}  // namespace backtracking_reference

std::string RandomString(std::mt19937& rng, std::string_view alphabet, size_t maxLength) {
    std::string s(rng() % (maxLength + 1), ' ');
    for (char& c : s) c = alphabet[rng() % alphabet.size()];
    return s;
}

void ExpectSameAsReference(const std::string& pattern, const std::string& text) {
    const int expected = backtracking_reference::MatchPattern(pattern, text);
    ASSERT_EQ(MatchPattern(pattern, text), expected) << "pattern \"" << pattern << "\" text \"" << text << "\"";
    ASSERT_EQ(WildcardMatches(pattern, text), expected == kMatchValid);
}

TEST(WildcardDifferential, RandomPatternsAndTextsGiveTheFormerCodes) {
    // Patterns over every character the matcher treats specially; texts
    // either over the same alphabet or over the plain characters only, which
    // makes matches more frequent.
    const std::string_view patternAlphabet = "abA./*?<>!^-";
    const std::string_view plainAlphabet = "abA./";
    std::mt19937 rng(20240611);
    std::map<int, int> seen;
    for (int round = 0; round < 300000; ++round) {
        const std::string pattern = RandomString(rng, patternAlphabet, 12);
        const std::string text = RandomString(rng, round % 2 ? patternAlphabet : plainAlphabet, 12);
        const int expected = backtracking_reference::MatchPattern(pattern, text);
        ++seen[expected];
        ASSERT_EQ(MatchPattern(pattern, text), expected) << "pattern \"" << pattern << "\" text \"" << text << "\"";
    }
    // The generator reaches every result code, so each was compared.
    for (int code : {kMatchValid, kMatchEnd, kMatchAbort, kMatchRange, kMatchLiteral, kMatchBadPattern})
        EXPECT_GT(seen[code], 100) << "result code " << code;
}

TEST(WildcardDifferential, StarHeavyPatternsGiveTheFormerCodes) {
    // Mostly stars, '?' and sets after stars, where the two matchers'
    // ways differ most; texts drawn from the letters those sets name.
    const std::string_view pieces[] = {"*", "*", "?", "a", "b", "*<a>", "*<!b>", "*<a-b>", "<a>", "<^a>", "**", "*?"};
    std::mt19937 rng(7);
    int valid = 0;
    for (int round = 0; round < 200000; ++round) {
        std::string pattern;
        for (size_t count = rng() % 6; count > 0; --count) pattern += pieces[rng() % std::size(pieces)];
        const std::string text = RandomString(rng, "abA", 10);
        const int expected = backtracking_reference::MatchPattern(pattern, text);
        valid += expected == kMatchValid;
        ASSERT_EQ(MatchPattern(pattern, text), expected) << "pattern \"" << pattern << "\" text \"" << text << "\"";
    }
    EXPECT_GT(valid, 1000);
}

TEST(WildcardDifferential, ChosenCasesGiveTheFormerCodes) {
    const std::pair<const char*, const char*> cases[] = {
        {"*.TXT", "readme.txt"}, {"*.txt", "readme.doc"},   {"file?.dat", "file12.dat"},
        {"<!a-c>*", "beta"},      {"*<0-9>", "12a"},         {"a<bc", "ab"},
        {"*", ""},                {"**", ""},                {"a**", "a"},
        {"a*", "a"},              {"a*<x>", "a"},            {"a*<x", "ab"},
        {"a*<x", "a"},            {"*<x", ""},               {"*a<", "xa"},
        {"*a<b", "xab"},          {"*<a>?b", "xab"},         {"*<a>?b", "axb"},
        {"*<a>*<b>", "aabb"},     {"**<a>", "xa"},           {"*?*<a>", "xya"},
        {"*??", "a"},             {"*?", ""},                {"?*", "a"},
        {"*a*", "a"},             {"*a*", "ba"},             {"*a**", "ba"},
        {"*>", "a>"},             {"*-", "-"},               {"<a-cx>", "x"},
        {"*<c-a>", "b"},          {"*<c-a>b", "b"},          {"*<!>", "a"},
        {"*\\*.txt", "a.txt"},    {"DOCS\\*", "docs\\readme.txt"},
    };
    for (const auto& [pattern, text] : cases) {
        SCOPED_TRACE(std::string(pattern) + " / " + text);
        ExpectSameAsReference(pattern, text);
    }
}

TEST(WildcardDifferential, LongNamesAgainstManyStars) {
    // The shapes that made the backtracking matcher run for minutes; here
    // they are matched, and their answers checked, but not compared.
    std::string deep;
    while (deep.size() < 60000) deep += "dir/";
    EXPECT_EQ(MatchPattern("*/*/*.txt", deep + "name.doc"), kMatchAbort);
    EXPECT_EQ(MatchPattern("*/*/*.txt", deep + "name.txt"), kMatchValid);
    EXPECT_EQ(MatchPattern("*/*/*.TXT", deep), kMatchAbort);

    const std::string as(20000, 'a');
    EXPECT_EQ(MatchPattern("*a*a*a*a*b", as), kMatchAbort);
    EXPECT_EQ(MatchPattern("*a*a*a*a*b", as + "b"), kMatchValid);
    EXPECT_EQ(MatchPattern("*a*a*b", as), kMatchAbort);
    EXPECT_EQ(MatchPattern("*<a>*<a>*<a>b", as), kMatchAbort);
    EXPECT_EQ(MatchPattern("a*a*a*a*?b", as + "xb"), kMatchValid);
}

}  // namespace
}  // namespace qz
