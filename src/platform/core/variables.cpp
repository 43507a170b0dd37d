/*
 * Keeps variables in one map ordered by owner, axis and name without case, so that an owner's
 * variables, and within them those of one axis, lie side by side and are reached with
 * `lower_bound`. Look-ups by position and by name across scopes remember their results in
 * `lookups_`, which these const calls write too. The methods that change `variables_` therefore
 * reset `lookups_` first. Scope names sit apart, keyed by the scope number alone.
 */
#include "qvx/q/variables.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "qvx/q/text.h"

namespace qvx::q {
namespace {

// Folds ASCII letters only; other bytes, such as those of UTF-8 characters, compare as they are.
char folded(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

std::weak_ordering compare_without_case(std::string_view left, std::string_view right) {
    const auto common = std::min(left.size(), right.size());
    for (std::size_t at = 0; at < common; ++at) {
        if (const auto order = folded(left[at]) <=> folded(right[at]); order != 0) {
            return order;
        }
    }
    // With a common start the shorter name comes first, so "A" sorts before "AB" and the empty
    // name before all others.
    return left.size() <=> right.size();
}

/// Forgets the variables of `owner` and `axis` that `erased` picks, which lie side by side in the ordered map, so
/// that emptying one scope of many takes the time of its own variables. Answers how many were forgotten.
template <class Map, class Picks>
std::size_t erase_in_scope(Map& variables, int owner, int axis, Picks erased) {
    std::size_t count = 0;
    // The empty name sorts first, so this lands on the first variable of the scope, if it has one.
    auto entry = variables.lower_bound({owner, axis, {}});
    while (entry != variables.end() && entry->first.owner == owner && entry->first.axis == axis) {
        if (erased(entry->first)) {
            // Erasing invalidates the iterator; the walk goes on from the one returned.
            entry = variables.erase(entry);
            ++count;
        } else {
            ++entry;
        }
    }
    return count;
}

}  // namespace

// Equivalence under this order is what makes two names one variable: "abc" and "ABC" of the same
// owner and axis share an entry.
std::weak_ordering operator<=>(const VariableName& left, const VariableName& right) {
    if (const auto order = left.owner <=> right.owner; order != 0) {
        return order;
    }
    if (const auto order = left.axis <=> right.axis; order != 0) {
        return order;
    }
    return compare_without_case(left.name, right.name);
}

void VariableStore::set(const VariableName& name, std::span<const double> values, std::optional<std::size_t> element) {
    // A new variable shifts the positions after it and may turn a remembered miss into a hit.
    lookups_ = {};
    // An existing entry keeps its unit, its comment and the spelling of its name; only values
    // change here.
    auto& stored = variables_[name].values;
    if (!element) {
        stored.assign(values.begin(), values.end());
        return;
    }
    // Grows but never shrinks, and fills a gap with zeros: writing 3 values at element 4 of a
    // 2-value list gives 7 values, with elements 2 and 3 zero.
    if (stored.size() < *element + values.size()) {
        stored.resize(*element + values.size(), 0.0);
    }
    std::ranges::copy(values, stored.begin() + static_cast<std::ptrdiff_t>(*element));
}

void VariableStore::put(const VariableName& name, Variable variable) {
    lookups_ = {};
    // Assigning to the existing entry would keep the old key; erasing first lets the new spelling
    // of the name take over.
    variables_.erase(name);
    variables_.emplace(name, std::move(variable));
}

const std::vector<double>* VariableStore::find(const VariableName& name) const {
    const auto* found = variable(name);
    return found ? &found->values : nullptr;
}

const Variable* VariableStore::variable(const VariableName& name) const {
    const auto found = variables_.find(name);
    return found == variables_.end() ? nullptr : &found->second;
}

std::optional<double> VariableStore::value(const VariableName& name, std::size_t element) const {
    const auto* values = find(name);
    if (!values || element >= values->size()) {
        return std::nullopt;
    }
    return (*values)[element];
}

// Leaves the scope's name in place; `clear` forgets the names as well.
void VariableStore::erase(int owner, int axis) {
    lookups_ = {};
    erase_in_scope(variables_, owner, axis, [](const VariableName&) { return true; });
}

std::size_t VariableStore::erase_matching(int owner, int axis, std::string_view pattern) {
    lookups_ = {};
    return erase_in_scope(variables_, owner, axis,
                          [&](const VariableName& name) { return matches_pattern(name.name, pattern); });
}

void VariableStore::clear() {
    lookups_ = {};
    variables_.clear();
    scope_names_.clear();
}

// Positions count from 1 over all axes of the owner, in map order. Reading them in rising order
// costs one step each: with 5 remembered, asking for 6 starts at 5.
const VariableStore::Entry* VariableStore::at_position(int owner, std::size_t position) const {
    if (position == 0) {
        return nullptr;
    }
    // The walk starts at the nearest position found before that is not past this one.
    const Lookups::AtPosition* nearest = nullptr;
    for (const auto& found : lookups_.positions) {
        if (found.owner == owner && found.position <= position && (!nearest || found.position > nearest->position)) {
            nearest = &found;
        }
    }
    if (nearest && nearest->position == position) {
        return &*nearest->entry;
    }
    auto entry =
        nearest ? nearest->entry : variables_.lower_bound(VariableName{owner, std::numeric_limits<int>::min(), {}});
    for (std::size_t at = nearest ? nearest->position : 1; entry != variables_.end() && entry->first.owner == owner;
         ++entry, ++at) {
        if (at == position) {
            remember_position(owner, position, entry);
            return &*entry;
        }
    }
    return nullptr;
}

void VariableStore::remember_position(int owner, std::size_t position, Variables::const_iterator entry) const {
    auto& positions = lookups_.positions;
    // When full, the oldest entry makes room, so the scan in `at_position` stays short.
    if (positions.size() == Lookups::positions_kept) {
        positions.erase(positions.begin());
    }
    positions.push_back({owner, position, entry});
}

std::vector<const VariableStore::Entry*> VariableStore::entries(int owner) const {
    std::vector<const Entry*> found;
    for (const auto& entry : variables_) {
        if (entry.first.owner == owner) {
            found.push_back(&entry);
        }
    }
    return found;
}

// Where several scopes hold the name, the one with the lowest axis wins.
const VariableStore::Entry* VariableStore::find_in_any_scope(int owner, std::string_view name) const {
    const std::string wanted(trim_blanks(name));
    auto& last = lookups_.by_name;
    // A remembered miss answers too, with a null entry.
    if (last && last->owner == owner && compare_without_case(last->name, wanted) == 0) {
        return last->entry;
    }
    // One look-up in each scope that holds variables, so that the time grows with the scopes, not the variables.
    const Entry* found = nullptr;
    auto scope = variables_.lower_bound(VariableName{owner, std::numeric_limits<int>::min(), {}});
    while (!found && scope != variables_.end() && scope->first.owner == owner) {
        const int axis = scope->first.axis;
        if (const auto entry = variables_.find(VariableName{owner, axis, wanted}); entry != variables_.end()) {
            found = &*entry;
        }
        // Stops before `axis + 1` would overflow.
        if (axis == std::numeric_limits<int>::max()) {
            break;
        }
        // Jumps past the remaining variables of this axis to the first of the next axis in use.
        scope = variables_.lower_bound(VariableName{owner, axis + 1, {}});
    }
    last = Lookups::ByName{owner, wanted, found};
    return found;
}

// An empty string means the scope has no name; `decode_variables` relies on this to notice a scope
// named twice.
std::string VariableStore::scope_name(int scope) const {
    const auto found = scope_names_.find(scope);
    return found == scope_names_.end() ? std::string() : found->second;
}

void VariableStore::set_scope_name(int scope, std::string_view name) {
    if (name.empty()) {
        scope_names_.erase(scope);
    } else {
        scope_names_[scope] = std::string(name);
    }
}

VariableStore& variables() {
    static VariableStore instance;
    return instance;
}

// Trims blanks, which the map's comparison does not ignore; keys built otherwise could miss an
// entry.
VariableName variable_name(int owner, int axis, std::string_view name) {
    return {owner, axis, std::string(trim_blanks(name))};
}

bool matches_pattern(std::string_view name, std::string_view pattern) {
    // Greedy matching with one remembered star: linear in practice, and no recursion for long patterns.
    std::size_t at = 0, from = 0;
    std::size_t star = std::string_view::npos, star_at = 0;
    while (at < name.size()) {
        if (from < pattern.size() && (pattern[from] == '?' || folded(pattern[from]) == folded(name[at]))) {
            ++at;
            ++from;
        } else if (from < pattern.size() && pattern[from] == '*') {
            star = from++;
            star_at = at;
        } else if (star != std::string_view::npos) {
            // On a mismatch the star takes in one more character and matching resumes behind it.
            // For "ABAC" and "*AC", "A" fits but "B" is not "C", so the star grows to "A", then
            // "AB", and "AC" fits the rest.
            from = star + 1;
            at = ++star_at;
        } else {
            return false;
        }
    }
    // Stars left over match nothing, so "AB*" fits "AB"; any other remainder means the name was
    // too short.
    while (from < pattern.size() && pattern[from] == '*') {
        ++from;
    }
    return from == pattern.size();
}

}  // namespace qvx::q
