// The factors of the groups of traffic loads, by which an applied train weighs its concentrated loads,
// distributed loads, the load on the remaining area of the lanes, and its longitudinal and transverse forces.

#include <bit>
#include <string>

#include "catalogue_tables.h"
#include "qvx/d/code_words.h"
#include "qvx/d/design_code.h"

namespace qvx::d {
namespace {

using Factors = std::array<float, 5>;
namespace factor {
// Turns a load group, given as a table index or as a short code packed into a Word, into five
// factors. QDB_LFT_GFAK first resolves a packed code to its index, then settles the numbers
// outside the table, copies the row, adjusts group 5 for one country and lets the caller's
// positive values replace single factors last. A row's position is its group number, so the
// override rules and the country case depend on the order of the rows.
inline constexpr std::size_t concentrated = 0, distributed = 1, remaining_area = 2, longitudinal = 3, transverse = 4;
}

struct GroupRow {
    std::string_view code;
    Factors factors;
};

// The groups of road ("GR1" to "GR6") and railway bridges ("GR11" to "GR31"); 28 to 30 are unused.
constexpr std::array<GroupRow, 32> groups{{
    {"GR0", {1, 0, 0, 0, 0}},
    {"GR1", {1, 1, 1, 0, 0}},
    {"GR2", {0.75f, 0.4f, 0.4f, 1, 1}},
    {"GR3", {0, 0, 1, 0, 0}},
    {"GR4", {0, 0, 1, 0, 0}},
    {"GR5", {0.75f, 0.4f, 0.4f, 0, 0}},
    {"GR6", {0.5f, 0.5f, 1, 0.5f, 0.5f}},
    {"GRU", {0, 1, 1, 0, 0}},
    {"GRU0", {0, 1, 0, 0, 0}},
    {"GR2F", {0.2f, 0.2f, 0, 0.75f, 0.4f}},
    {"GR2N", {0.75f, 0.4f, 0, 0.8f, 0.8f}},
    {"GR11", {1, 1, 0, 1, 0.5f}},
    {"GR12", {1, 1, 0, 0.5f, 1}},
    {"GR13", {0.5f, 1, 0, 1, 0.5f}},
    {"GR14", {1, 1, 0, 0.5f, 1}},
    {"GR15", {1, 1, 0, 0.5f, 1}},
    {"GR16", {1, 1, 0, 1, 0.5f}},
    {"GR17", {1, 1, 0, 0.5f, 1}},
    {"GR2L", {0, 0, 0, 1, 0}},
    {"GR2T", {0, 0, 0, 0, 1}},
    {"GR20", {0, 0, 0, 1, 1}},
    {"GR21", {1, 1, 0, 1, 0.5f}},
    {"GR22", {1, 1, 0, 0.5f, 1}},
    {"GR23", {0.5f, 1, 0, 1, 0.5f}},
    {"GR24", {1, 1, 0, 0.5f, 1}},
    {"GR25", {1, 1, 0, 0.5f, 1}},
    {"GR26", {1, 1, 0, 1, 0.5f}},
    {"GR27", {1, 1, 0, 0.5f, 1}},
    {"....", {0, 0, 0, 0, 0}},
    {"....", {0, 0, 0, 0, 0}},
    {"....", {0, 0, 0, 0, 0}},
    {"GR31", {0.75f, 0.75f, 0, 0.75f, 0.75f}},
}};
// The answer for an unknown code, for an index of 32 or more and for -999 to -1: the loads count
// in full.
constexpr Factors default_factors{1, 1, 1, 1, 1};

/// Groups of -1000 and below name group -1000 - g by its code.
constexpr int named_group_base = -1000;

constexpr int united_kingdom = 44;

std::optional<std::size_t> group_of_word(Word word) {
    const std::string characters = word_chars(word);
    for (std::size_t group = 0; group < groups.size(); ++group) {
        if (characters == code_text(groups[group].code)) {
            return group;
        }
    }
    return std::nullopt;
}

/// The factors that a positive override value (counted from 0) replaces, by group.
struct Override {
    // An index into `groups`: 9 is "GR2F" and 10 is "GR2N", so moving a row would redirect its
    // rules.
    int group;
    std::size_t value;
    std::initializer_list<std::size_t> factors;
};
const Override overrides_by_group[] = {
    {2, 1, {factor::concentrated}},
    {2, 2, {factor::distributed, factor::remaining_area}},
    {5, 1, {factor::concentrated}},
    {5, 2, {factor::distributed, factor::remaining_area}},
    {9, 1, {factor::longitudinal}},
    {9, 2, {factor::transverse}},
    {10, 1, {factor::concentrated}},
    {10, 2, {factor::distributed}},
    {10, 3, {factor::longitudinal, factor::transverse}},
};

void apply_overrides(int group, std::span<const float> overrides, Factors& factors) {
    for (const Override& rule : overrides_by_group) {
        // The size is tested before the read, so a short or empty span is allowed. Zero and
        // negative values keep the table's factor: group 2 with {0, 0.5, 0} gets 0.5 for
        // concentrated loads and keeps 0.4 for distributed ones.
        if (rule.group == group && rule.value < overrides.size() && overrides[rule.value] > 0) {
            for (const std::size_t replaced : rule.factors) {
                factors[replaced] = overrides[rule.value];
            }
        }
    }
}

}  // namespace

std::array<float, 5> QDB_LFT_GFAK(int group, std::span<const float> overrides) {
    // This has to come before the table size test, which would take a packed code for an index
    // that is too large and return the defaults.
    if (group > largest_number_code) {
        const auto found = group_of_word(group);
        if (!found) {
            return default_factors;
        }
        group = static_cast<int>(*found);
    }
    if (group >= static_cast<int>(groups.size())) {
        return default_factors;
    }
    // -1011 gives 11 and so returns the characters "GR11" as the bits of the first factor, to be
    // read back with a bit cast and not as a number. From -1032 down all five stay 0.
    if (group <= named_group_base) {
        Factors factors{};
        const int named = named_group_base - group;
        if (named < static_cast<int>(groups.size())) {
            factors[factor::concentrated] =
                std::bit_cast<float>(chars_word(groups[static_cast<std::size_t>(named)].code));
        }
        return factors;
    }
    if (group < 0) {
        return default_factors;
    }
    Factors factors = groups[static_cast<std::size_t>(group)].factors;
    constexpr int group_5 = 5;
    // Turns the two 0.4 of "GR5" into 0.75. It runs before the overrides, so a value given by the
    // caller still wins, and a replaced concentrated factor does not spread to the other two.
    if (group == group_5 && INQUIRE_QDB_DC_CNTRY() == united_kingdom) {
        factors[factor::distributed] = factors[factor::concentrated];
        factors[factor::remaining_area] = factors[factor::concentrated];
    }
    apply_overrides(group, overrides, factors);
    return factors;
}

}  // namespace qvx::d
