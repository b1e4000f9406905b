#include "archive/WildMatch.h"
#include "platform/services/AsciiText.h"

#include <optional>
#include <string_view>
#include <vector>

namespace qz {
namespace {

// A parsed character set: single characters and inclusive ranges.
struct CharSet {
    bool negated = false;
    std::vector<std::pair<char, char>> ranges;

    bool Contains(char c) const {
        const auto u = static_cast<unsigned char>(c);
        for (const auto& [lo, hi] : ranges)
            if (u >= static_cast<unsigned char>(lo) && u <= static_cast<unsigned char>(hi)) return true;
        return false;
    }
    // Whether the set lets c through, its negation applied.
    bool Accepts(char c) const { return Contains(c) != negated; }
};

// Parses the set whose '<' is at p[at]; on success 'at' moves past its '>'.
// No value means the pattern is malformed.
std::optional<CharSet> ParseSet(std::string_view p, size_t& at) {
    CharSet set;
    size_t i = at + 1;
    if (i < p.size() && (p[i] == '!' || p[i] == '^')) {
        set.negated = true;
        ++i;
    }
    if (i < p.size() && p[i] == '>') return std::nullopt;  // an empty set
    for (;;) {
        if (i >= p.size()) return std::nullopt;  // the pattern ends inside the set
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

// A star (with its optional set) followed by the pattern rest p, against t.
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
        // The star takes the rest of the text, each character through its set.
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

}  // namespace

int MatchPattern(const std::string& pattern, const std::string& text) {
    const std::string p = LowerAscii(pattern);
    const std::string t = LowerAscii(text);
    if (p == "*") return kMatchValid;
    return MatchFrom(p, t);
}

bool WildcardMatches(const std::string& pattern, const std::string& text) {
    return MatchPattern(pattern, text) == kMatchValid;
}

}  // namespace qz
