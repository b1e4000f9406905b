// How matching works
//
// The pattern is read left to right against the text. Up to the first star
// every pattern item takes exactly one text character, so that part is a
// plain walk, and it is this walk that decides the result code when the text
// fails before any star: kMatchLiteral, kMatchRange, kMatchBadPattern,
// kMatchEnd, or kMatchAbort when the text runs out first (a pattern rest of
// exactly "*" still matches an exhausted text).
//
// From the first star on the answer is only ever kMatchValid or kMatchAbort
// (or kMatchBadPattern when that first star's own set is malformed). Whether
// the rest matches is decided without backtracking, by a table over
// (pattern item, text position) filled from the pattern's end, one row of
// text positions per item; the time is O(items * text length) and the memory
// two rows.
//
// The pattern rest is cut into items:
//   - a literal character, '?', or a set <...> takes one text character;
//   - a star group: '*', optionally followed by a set that restricts the
//     characters the star itself may take (a refused character ends the
//     star's reach), then any run of further '*' and '?'. The stars of that
//     run add nothing and carry no set of their own (a '<' after them starts
//     an ordinary set item); each '?' of it takes one character before the
//     star's own characters, and those are not checked by the star's set.
//     A star group never lets the rest after it start at the very end of the
//     text, unless nothing follows the group;
//   - a malformed set, which matches nothing; whatever follows it is never
//     reached.
// When the text is used up before the pattern, the rest matches only if it
// is exactly "*".
#include "archive/WildMatch.h"
#include "platform/services/AsciiText.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>
#include <utility>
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

// The characters a set lets through, as a table by byte value.
using ByteTable = std::array<bool, 256>;

ByteTable TableOf(const CharSet& set) {
    ByteTable table{};
    for (int b = 0; b < 256; ++b) table[static_cast<size_t>(b)] = set.Accepts(static_cast<char>(b));
    return table;
}

// One item of a pattern rest (see the note at the top of the file).
struct Item {
    enum Kind { kLiteral, kAnyOne, kSet, kStar, kBroken } kind = kLiteral;
    char literal = 0;
    std::optional<ByteTable> set;  // kSet, and kStar when the star has a set
    size_t questions = 0;          // kStar: the '?' of the run after it
    bool bareLastStar = false;     // kStar: the item is exactly "*" and ends the pattern
};

std::vector<Item> SplitItems(std::string_view p) {
    std::vector<Item> items;
    Item broken;
    broken.kind = Item::kBroken;
    size_t pi = 0;
    while (pi < p.size()) {
        Item item;
        const char c = p[pi];
        if (c == '*') {
            const size_t start = pi++;
            item.kind = Item::kStar;
            if (pi < p.size() && p[pi] == '<') {
                const std::optional<CharSet> set = ParseSet(p, pi);
                if (!set) {
                    items.push_back(broken);
                    break;
                }
                item.set = TableOf(*set);
            }
            while (pi < p.size() && (p[pi] == '*' || p[pi] == '?')) {
                if (p[pi] == '?') ++item.questions;
                ++pi;
            }
            item.bareLastStar = pi == start + 1 && pi == p.size();
        } else if (c == '<') {
            const std::optional<CharSet> set = ParseSet(p, pi);
            if (!set) {
                items.push_back(broken);
                break;
            }
            item.kind = Item::kSet;
            item.set = TableOf(*set);
        } else {
            item.kind = c == '?' ? Item::kAnyOne : Item::kLiteral;
            item.literal = c;
            ++pi;
        }
        items.push_back(item);
    }
    return items;
}

// Whether the pattern rest p matches the whole text t, by the table over
// (item, text position). next[i] says whether the items after the current
// one match t[i..]; row[i] the same for the items from the current one.
bool RestMatches(std::string_view p, std::string_view t) {
    const std::vector<Item> items = SplitItems(p);
    const size_t n = t.size();
    auto byte = [&](size_t i) { return static_cast<size_t>(static_cast<unsigned char>(t[i])); };

    std::vector<char> next(n + 1, 0);
    std::vector<char> row(n + 1, 0);
    next[n] = 1;  // nothing left matches only the empty text
    for (size_t k = items.size(); k-- > 0;) {
        const Item& item = items[k];
        switch (item.kind) {
        case Item::kLiteral:
            for (size_t i = 0; i < n; ++i) row[i] = t[i] == item.literal && next[i + 1];
            row[n] = 0;
            break;
        case Item::kAnyOne:
            for (size_t i = 0; i < n; ++i) row[i] = next[i + 1];
            row[n] = 0;
            break;
        case Item::kSet:
            for (size_t i = 0; i < n; ++i) row[i] = (*item.set)[byte(i)] && next[i + 1];
            row[n] = 0;
            break;
        case Item::kBroken:
            std::fill(row.begin(), row.end(), 0);
            break;
        case Item::kStar: {
            // reach[i]: the star, starting at i, can take t[i..j) and leave
            // t[j..] to the items after it for some j >= i. Computed into
            // row in place, from the end of the text backwards.
            row[n] = next[n];
            for (size_t i = n; i-- > 0;)
                row[i] = next[i] || ((!item.set || (*item.set)[byte(i)]) && row[i + 1]);
            // The '?' of the run come first: the group at i starts the star
            // at i + questions, which must not pass the end of the text.
            for (size_t i = 0; i < n; ++i) {
                const size_t s = i + item.questions;
                row[i] = s <= n && row[s];
            }
            row[n] = item.bareLastStar;
            break;
        }
        }
        std::swap(row, next);
    }
    return next[0] != 0;
}

// The walk up to the first star; from there on RestMatches decides.
int MatchFrom(std::string_view p, std::string_view t) {
    size_t pi = 0;
    size_t ti = 0;
    while (pi < p.size()) {
        if (ti >= t.size()) return p.substr(pi) == "*" ? kMatchValid : kMatchAbort;
        const char c = p[pi];
        if (c == '*') {
            size_t at = pi + 1;
            if (at < p.size() && p[at] == '<' && !ParseSet(p, at)) return kMatchBadPattern;
            return RestMatches(p.substr(pi), t.substr(ti)) ? kMatchValid : kMatchAbort;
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
