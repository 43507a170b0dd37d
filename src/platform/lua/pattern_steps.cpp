#include "qvx/lua/pattern_steps.h"

#include <algorithm>
#include <bitset>
#include <cctype>
#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace qvx::lua {
namespace {

using CharSet = std::bitset<256>;

// One item of a pattern that takes part in matching. Captures take no characters and are left out; so are
// frontiers, but for one that may fail where a repeated item before it ends.
struct Item {
    enum class Kind { one_char, balance, back_reference, end_anchor, frontier } kind;
    CharSet set;          ///< for one_char: the characters it matches; for frontier: its set
    char quantifier = 0;  ///< for one_char: '*', '+', '-', '?' or none
    char open = 0;        ///< for balance: the characters that open and close it
    char close = 0;
    double walk = 1;               ///< steps the matcher takes to try the item once, with the frontiers before it
    std::vector<Item> captured{};  ///< for back_reference: the items of its capture
    bool capture_known = false;    ///< for back_reference: whether its capture was closed before it
};

// A plain find and a back reference compare whole stretches of memory at once, some 64 characters in the time of
// one step.
constexpr double compared_characters_per_step = 64;

// The matcher tests a character against a bracketed set by walking the set's text, some 16 characters in the
// time of one step; a set of everyday length costs one step like any other item.
constexpr double set_characters_per_step = 16;

double set_walk(std::size_t begin, std::size_t end) {
    return std::max(1.0, static_cast<double>(end - begin) / set_characters_per_step);
}

bool in_class(unsigned char c, char letter) {
    bool matches = false;
    switch (std::tolower(static_cast<unsigned char>(letter))) {
        case 'a':
            matches = std::isalpha(c);
            break;
        case 'c':
            matches = std::iscntrl(c);
            break;
        case 'd':
            matches = std::isdigit(c);
            break;
        case 'l':
            matches = std::islower(c);
            break;
        case 'p':
            matches = std::ispunct(c);
            break;
        case 's':
            matches = std::isspace(c);
            break;
        case 'u':
            matches = std::isupper(c);
            break;
        case 'w':
            matches = std::isalnum(c);
            break;
        case 'x':
            matches = std::isxdigit(c);
            break;
        case 'z':
            matches = c == 0;
            break;
        default:
            return c == static_cast<unsigned char>(letter);
    }
    return std::isupper(static_cast<unsigned char>(letter)) ? !matches : matches;
}

CharSet class_set(char letter) {
    CharSet set;
    for (int c = 0; c < 256; ++c)
        set[c] = in_class(static_cast<unsigned char>(c), letter);
    return set;
}

// Where the single-character class at `begin` ends, as the matcher reads it.
std::size_t class_end(std::string_view pattern, std::size_t begin) {
    std::size_t at = begin;
    const char first = pattern[at++];
    if (first == '%')
        return std::min(at + 1, pattern.size());
    if (first != '[')
        return at;
    if (at < pattern.size() && pattern[at] == '^')
        ++at;
    // The first character of a set is part of it even when it is "]".
    do {
        if (at >= pattern.size())
            return pattern.size();
        if (pattern[at++] == '%')
            ++at;
    } while (at < pattern.size() && pattern[at] != ']');
    return std::min(at + 1, pattern.size());
}

// The characters of the bracketed set between `begin` ("[") and `end` (past its "]").
CharSet bracket_set(std::string_view pattern, std::size_t begin, std::size_t end) {
    std::size_t at = begin + 1;
    const bool complement = at < end && pattern[at] == '^';
    if (complement)
        ++at;
    const std::size_t close = end - 1;
    CharSet set;
    for (; at < close; ++at) {
        const auto c = static_cast<unsigned char>(pattern[at]);
        if (c == '%' && at + 1 < close) {
            set |= class_set(pattern[++at]);
        } else if (at + 2 < close && pattern[at + 1] == '-') {
            for (unsigned last = static_cast<unsigned char>(pattern[at + 2]), each = c; each <= last; ++each)
                set[each] = true;
            at += 2;
        } else {
            set[c] = true;
        }
    }
    return complement ? ~set : set;
}

CharSet one_char_set(std::string_view pattern, std::size_t begin, std::size_t end) {
    switch (pattern[begin]) {
        case '.':
            return CharSet().set();
        case '%':
            return begin + 1 < end ? class_set(pattern[begin + 1]) : CharSet();
        case '[':
            return bracket_set(pattern, begin, end);
        default:
            return CharSet().set(static_cast<unsigned char>(pattern[begin]));
    }
}

bool repeats(const Item& item) {
    return item.kind == Item::Kind::one_char && item.quantifier != 0;
}

// Whether a frontier of `set` right after `items` may fail at the places where their last, repeated, item ends,
// so that the item tries each of them. Only a frontier into exactly the characters outside the item's run
// holds at the run's end whatever follows it.
bool may_fail_after(const std::vector<Item>& items, const CharSet& set) {
    return !items.empty() && repeats(items.back()) && set != ~items.back().set;
}

std::vector<Item> items_of(std::string_view pattern) {
    std::vector<Item> items;
    // A frontier tests the characters on both of its sides at each place it is reached; that is counted with
    // the item after it, or the one before it at the pattern's end.
    double frontier_walk = 0;
    const auto add = [&](Item item) {
        item.walk += frontier_walk;
        frontier_walk = 0;
        items.push_back(item);
    };
    // The captures in the order they open: the index of their first item, and past their last once closed.
    struct Capture {
        std::size_t begin;
        std::optional<std::size_t> end{};
    };
    std::vector<Capture> captures;
    std::vector<std::size_t> open_captures;
    std::size_t at = 0;
    while (at < pattern.size()) {
        const char c = pattern[at];
        const char next = at + 1 < pattern.size() ? pattern[at + 1] : '\0';
        if (c == '(') {
            if (next == ')') {
                captures.push_back({items.size(), items.size()});  // a position: no characters
                at += 2;
            } else {
                open_captures.push_back(captures.size());
                captures.push_back({items.size()});
                ++at;
            }
        } else if (c == ')') {
            if (!open_captures.empty()) {
                captures[open_captures.back()].end = items.size();
                open_captures.pop_back();
            }
            ++at;
        } else if (c == '$' && at + 1 == pattern.size()) {
            add({Item::Kind::end_anchor, {}});
            ++at;
        } else if (c == '%' && next == 'b') {
            Item balance{Item::Kind::balance, {}};
            if (at + 3 < pattern.size()) {
                balance.open = pattern[at + 2];
                balance.close = pattern[at + 3];
            }
            add(balance);
            at += 4;
        } else if (c == '%' && next == 'f') {
            const std::size_t end = at + 2 < pattern.size() ? class_end(pattern, at + 2) : pattern.size();
            const double walk = 2 * set_walk(std::min(at + 2, end), end);
            const CharSet set = at + 2 < end ? one_char_set(pattern, at + 2, end) : CharSet();
            if (may_fail_after(items, set))
                items.push_back({Item::Kind::frontier, set, 0, 0, 0, walk});
            else
                frontier_walk += walk;
            at = end;
        } else if (c == '%' && std::isdigit(static_cast<unsigned char>(next))) {
            Item reference{Item::Kind::back_reference, {}};
            const auto number = static_cast<std::size_t>(next - '1');
            if (number < captures.size() && captures[number].end) {
                const auto first = items.begin() + static_cast<std::ptrdiff_t>(captures[number].begin);
                reference.captured.assign(
                    first, first + static_cast<std::ptrdiff_t>(*captures[number].end - captures[number].begin));
                reference.capture_known = true;
            }
            add(reference);
            at += 2;
        } else {
            const std::size_t end = class_end(pattern, at);
            Item item{Item::Kind::one_char, one_char_set(pattern, at, end)};
            if (c == '[')
                item.walk = set_walk(at, end);
            if (end < pattern.size() && std::string_view("*+-?").find(pattern[end]) != std::string_view::npos)
                item.quantifier = pattern[end];
            add(item);
            at = end + (item.quantifier ? 1 : 0);
        }
    }
    if (frontier_walk > 0 && !items.empty())
        items.back().walk += frontier_walk;
    else if (frontier_walk > 0)
        items.push_back({Item::Kind::one_char, CharSet().set(), 0, 0, 0, frontier_walk});
    return items;
}

bool matches_anything_repeatedly(const Item& item) {
    return item.kind == Item::Kind::one_char && (item.quantifier == '*' || item.quantifier == '-') && item.set.all();
}

bool disjoint(const Item& first, const Item& second) {
    return first.kind == Item::Kind::one_char && second.kind == Item::Kind::one_char && (first.set & second.set).none();
}

// Whether what follows the repeated item at `index` can go on from more than one of the places it may end.
// Inside the item's run each following optional item of another class matches nothing, so the first item
// after those decides.
bool goes_on_from_many_ends(std::span<const Item> items, std::size_t index) {
    const Item& repeated = items[index];
    std::size_t next = index + 1;
    while (next < items.size() && repeats(items[next]) && items[next].quantifier != '+' &&
           disjoint(items[next], repeated))
        ++next;
    if (next == items.size() || items[next].kind == Item::Kind::end_anchor)
        return false;
    const bool mandatory = repeats(items[next]) ? items[next].quantifier == '+' : true;
    return !(mandatory && disjoint(items[next], repeated));
}

// Where a tail begins that matches wherever it starts: ".*" or ".-" followed only by items that may match
// nothing at the subject's end. The items before it are then never tried again.
std::size_t sure_tail(std::span<const Item> items) {
    for (std::size_t index = 0; index < items.size(); ++index) {
        if (!matches_anything_repeatedly(items[index]))
            continue;
        const auto rest = items.subspan(index + 1);
        if (std::all_of(rest.begin(), rest.end(), [](const Item& item) {
                return item.kind == Item::Kind::end_anchor || (repeats(item) && item.quantifier != '+');
            }))
            return index;
    }
    return items.size();
}

// (n + k)! / (n! k!): the ways k items may share n characters between their ends.
double combinations(double n, int k) {
    double ways = 1;
    for (int each = 1; each <= k; ++each)
        ways *= (n + each) / each;
    return ways;
}

// What the subject tells of an item. `longest`: the most characters in a row that it may take or scan, for a
// single-character item the longest run of its class, for a balance the longest scan from one of its opening
// characters. `summed`: over every place of the subject, the places where the item may end when it begins there,
// followed by `rest`. Where the subject is not known, the whole subject and its square stand for both.
struct Reach {
    std::function<double(const Item&)> longest;
    std::function<double(const Item&, std::span<const Item> rest)> summed;
};

// The most characters the capture of the back reference `reference` may hold, so that it compares at once.
double captured_length(const Item& reference, double length, const Reach& reach) {
    if (!reference.capture_known)
        return length;
    double most = 0;
    for (const Item& item : reference.captured) {
        if (item.kind == Item::Kind::back_reference)
            most += captured_length(item, length, reach);
        else if (item.kind == Item::Kind::balance || (repeats(item) && item.quantifier != '?'))
            most += reach.longest(item);
        else if (item.kind == Item::Kind::one_char)
            ++most;
    }
    return std::min(most, length);
}

// One of the items a search counts: one that shares the subject with the others, or a scan that may fail
// afterwards.
struct Counted {
    std::size_t index;
    bool shares;
    bool after_fixed_items;  ///< only single characters, each taken once, lie between it and what comes before it
};

// The estimate for `items` read as a whole pattern. At one start the counted items may end in at most
// (n + k)! / (n! k!) ways, and in no more than the product of their reaches, each plus one. A counted item
// reached from places that are all different, the starts of an unanchored search or the ends of the first
// sharing item at one start, with only fixed items between, takes at most the sum of its ends from every place.
double steps_of(std::span<const Item> items, double length, bool anchored, const Reach& reach) {
    int sharing = 0;
    int scans = 0;
    double reaches = 1;
    double scan_reach = -1;
    double factor = 1;
    double compared = 0;  // characters the back references compare at once
    std::vector<Counted> counted_items;
    bool only_fixed = true;  // since the last counted item, or the pattern's start
    for (std::size_t index = 0; index < items.size(); ++index) {
        const Item& item = items[index];
        const bool last = index + 1 == items.size();
        const bool fixed_before = only_fixed;
        const std::size_t counted_before = counted_items.size();
        if (item.kind == Item::Kind::back_reference) {
            compared += captured_length(item, length, reach);
        } else if (item.kind == Item::Kind::balance) {
            // The scan for the closing character may reach the subject's end and fail there, wherever the item stands.
            scan_reach = std::max(scan_reach, reach.longest(item));
            ++scans;
        } else if (repeats(item) && goes_on_from_many_ends(items, index)) {
            if (item.quantifier == '?') {
                factor *= 2;
            } else {
                ++sharing;
                reaches *= reach.longest(item) + 1;
                counted_items.push_back({index, true, fixed_before});
            }
        } else if (repeats(item) && item.quantifier != '?' && !last) {
            scan_reach = std::max(scan_reach, reach.longest(item));
            ++scans;
            counted_items.push_back({index, false, fixed_before});
        }
        if (counted_items.size() > counted_before)
            only_fixed = true;
        else if (item.kind != Item::Kind::one_char || item.quantifier != 0)
            only_fixed = false;
    }
    // A scan that fails afterwards costs as much as one more item sharing the subject, and summed over the
    // start positions, the ways of each start become those of one more item.
    const int counted = sharing + (scan_reach >= 0 ? 1 : 0);
    if (scan_reach >= 0)
        reaches *= scan_reach + 1;
    // The ways with the item at `position` of counted_items summed over the places it is reached from, which take
    // `removed_reaches` of the product; no bound where the rule does not hold.
    const auto summed_in_place_of = [&](std::size_t position, double removed_reaches) {
        constexpr double no_bound = std::numeric_limits<double>::infinity();
        if (position >= counted_items.size())
            return no_bound;
        const Counted& taken = counted_items[position];
        if (!taken.after_fixed_items || !(taken.shares || scans == 1))
            return no_bound;
        const double own = taken.shares ? reach.longest(items[taken.index]) + 1 : scan_reach + 1;
        return reach.summed(items[taken.index], items.subspan(taken.index + 1)) * reaches / (own * removed_reaches);
    };
    double at_one_start = std::min(combinations(length, counted), reaches);
    const bool leads_from_start = !counted_items.empty() && counted_items.front().after_fixed_items;
    if (anchored && leads_from_start && counted_items.size() > 1 && counted_items.front().shares) {
        const double lead = reach.longest(items[counted_items.front().index]) + 1;
        at_one_start = std::min(at_one_start, summed_in_place_of(1, lead));
    }
    // Each of those ways walks the pattern's items once more, however long the pattern is.
    double walk = 0;
    for (const Item& item : items)
        walk += item.walk;
    walk = std::max(walk, 1.0) + compared / compared_characters_per_step;
    if (anchored)
        return walk * factor * at_one_start;
    double over_starts = std::min(combinations(length, counted + 1), (length + 1) * at_one_start);
    if (leads_from_start)
        over_starts = std::min(over_starts, summed_in_place_of(0, 1));
    return walk * factor * over_starts;
}

// The longest run in `subject` of the characters of `set`.
double longest_run(std::string_view subject, const CharSet& set) {
    std::size_t longest = 0;
    std::size_t run = 0;
    for (const char c : subject) {
        run = set[static_cast<unsigned char>(c)] ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    return static_cast<double>(longest);
}

// Whether a search that has reached the subject's end with every item before `rest` is over: `rest` holds only
// items that may match nothing there.
bool ends_there(std::span<const Item> rest) {
    return std::all_of(rest.begin(), rest.end(), [](const Item& item) {
        return item.kind == Item::Kind::end_anchor || (repeats(item) && item.quantifier != '+');
    });
}

// Whether `rest` is one or more single characters, each taken once, up to the pattern's end.
bool fixed_to_the_end(std::span<const Item> rest) {
    return !rest.empty() && std::all_of(rest.begin(), rest.end(), [](const Item& item) {
        return item.kind == Item::Kind::one_char && item.quantifier == 0;
    });
}

// Over every place of `subject`, the places where the single-character item `item` may end when it begins there
// and is followed by `rest`: one more than the run of its class from there. Where `rest` matches nothing at the
// subject's end, the search is over once the item reaches the run that ends the subject, which so counts once.
// A lazy item followed by fixed characters to the pattern's end goes no further than the next place where those
// match. In the subject's length: one pass, and one more for each of those characters.
double ends_from_every_place(std::string_view subject, const Item& item, std::span<const Item> rest) {
    const std::size_t length = subject.size();
    const auto in_item = [&](std::size_t at) { return item.set[static_cast<unsigned char>(subject[at])]; };
    const bool stops_at_rest = item.quantifier == '-' && fixed_to_the_end(rest);
    const auto rest_matches = [&](std::size_t at) {
        if (at + rest.size() > length)
            return false;
        for (std::size_t each = 0; each < rest.size(); ++each)
            if (!rest[each].set[static_cast<unsigned char>(subject[at + each])])
                return false;
        return true;
    };
    // From the subject's end backwards: the run of the item's class from each place, and how far it is to
    // the next place where the rest matches.
    double sum = 1;  // the subject's end itself
    std::size_t run = 0;
    std::size_t to_rest = 0;
    bool rest_ahead = false;
    bool run_ends_subject = ends_there(rest);
    std::size_t final_run = 0;
    for (std::size_t at = length; at-- > 0;) {
        if (stops_at_rest && rest_matches(at)) {
            rest_ahead = true;
            to_rest = 0;
        } else if (rest_ahead) {
            ++to_rest;
        }
        if (!in_item(at)) {
            run = 0;
            run_ends_subject = false;
        } else {
            ++run;
        }
        if (run_ends_subject)
            final_run = run;
        const bool succeeds = run_ends_subject || (stops_at_rest && rest_ahead && to_rest <= run);
        sum += succeeds ? 1 : static_cast<double>(run) + 1;
    }
    // A place where the item leads to a match is counted once above; the match's own steps are counted here.
    // That run is scanned whole from the first of its places reached. A lazy item walks on only to the
    // rest's next match, and the next search starts past it (or none does), so those walks share the subject.
    return sum + static_cast<double>(final_run) + (stops_at_rest ? 2 * (static_cast<double>(length) + 1) : 0);
}

// The most characters a balance of `open` and `close` scans from any place in `subject`: from an opening character
// to its closing one, or to the end where it has none. Where the two are the same, the next one closes.
double longest_balance_scan(std::string_view subject, char open, char close) {
    std::vector<std::size_t> unclosed;
    std::size_t longest = 0;
    for (std::size_t at = 0; at < subject.size(); ++at) {
        if (subject[at] == close && !unclosed.empty()) {
            longest = std::max(longest, at - unclosed.back());
            unclosed.pop_back();
        }
        if (subject[at] == open)
            unclosed.push_back(at);
    }
    if (!unclosed.empty())
        longest = std::max(longest, subject.size() - unclosed.front());
    return static_cast<double>(longest);
}

double estimate(std::string_view pattern, double length, bool anchor_honoured, const Reach& reach) {
    const bool anchored = anchor_honoured && !pattern.empty() && pattern.front() == '^';
    const std::vector<Item> items = items_of(anchored ? pattern.substr(1) : pattern);
    const std::span<const Item> all(items);
    const std::size_t tail = sure_tail(all);
    if (tail == items.size())
        return steps_of(all, length, anchored, reach);
    return steps_of(all.first(tail), length, anchored, reach) + steps_of(all.subspan(tail), length, true, reach);
}

}  // namespace

double worst_case_pattern_steps(std::string_view pattern, std::size_t subject_length, bool anchor_honoured) {
    const auto length = static_cast<double>(subject_length);
    const Reach whole{[length](const Item&) { return length; },
                      [length](const Item&, std::span<const Item>) { return (length + 1) * (length + 1); }};
    return estimate(pattern, length, anchor_honoured, whole);
}

double worst_case_pattern_steps_in(std::string_view pattern, std::string_view subject, bool anchor_honoured,
                                   double steps_allowed) {
    const auto length = static_cast<double>(subject.size());
    double passes = 0;
    std::vector<std::pair<CharSet, double>> runs;
    const auto longest = [&](const Item& item) {
        if ((passes + 1) * length > steps_allowed)
            return length;
        if (item.kind == Item::Kind::balance) {
            ++passes;
            return longest_balance_scan(subject, item.open, item.close);
        }
        const auto known =
            std::find_if(runs.begin(), runs.end(), [&](const auto& run) { return run.first == item.set; });
        if (known != runs.end())
            return known->second;
        ++passes;
        return runs.emplace_back(item.set, longest_run(subject, item.set)).second;
    };
    const auto summed = [&](const Item& item, std::span<const Item> rest) {
        const double pass_count = 1 + static_cast<double>(rest.size());
        if (item.kind != Item::Kind::one_char || (passes + pass_count) * length > steps_allowed)
            return (length + 1) * (longest(item) + 1);
        passes += pass_count;
        return ends_from_every_place(subject, item, rest);
    };
    const double matching = estimate(pattern, length, anchor_honoured, {longest, summed});
    return matching + passes * length;
}

double worst_case_plain_find_steps(std::size_t needle_length, std::size_t subject_length) {
    const double starts = subject_length >= needle_length ? static_cast<double>(subject_length - needle_length + 1) : 0;
    return starts * (1 + static_cast<double>(needle_length) / compared_characters_per_step);
}

}  // namespace qvx::lua
