/*
 * Works out the design parameters for one kind of design from a built-in table and the INI file of
 * the design code. `QDB_INI_DCPAR` starts from the default set, lets `choose_set` replace it by
 * the first set that fits, and then lays the INI values over the result. The design code state is
 * read but not refreshed here, so it must have been filled beforehand. Alongside the record goes a
 * match value that tells how far the search came.
 */
#include "qvx/d/design_parameters.h"

#include <algorithm>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "qvx/d/design_code.h"
#include "qvx/d/ini_rules.h"
#include "qvx/q/text.h"

namespace qvx::d {
namespace {

constexpr std::size_t ini_capacity = 31;
// Fields 24 to 34 take in the five ratios and the six inclinations, which the INI file treats as
// one list of limits.
constexpr std::size_t first_ratio_field = 24;

using Factors = std::array<float, 6>;
using Strains = std::array<float, 6>;
using Ratios = std::array<float, 5>;
using Inclinations = std::array<float, 6>;

// The strains stand in the order of `strain_names`; ratios followed by inclinations stand in the
// order of `limit_names`. Reordering either side would send INI values to the wrong fields.
constexpr Strains family_strains = {-3.5f, -2, 3, 10, -3.5f, 10};
constexpr Ratios family_ratios = {8, 0, 0.3f, 0, 0.15f};
constexpr Inclinations family_inclinations = {0.4f, 2.5f, 0.5f, 1, 0.8f, 1};
constexpr Strains din_2001_strains = {-3.5f, -2, 3, 25, -3.5f, 25};
constexpr Ratios din_2001_ratios = {9, 0, -0.000452f, 0, 0.15f};
constexpr Inclinations din_2001_inclinations = {0.33f, 1.72f, 0.33f, 1.72f, 0.33f, 1.72f};
constexpr Strains din_old_strains = {-3.5f, -2, 3, 5, -3.5f, 5};
constexpr Ratios din_1988_ratios = {9, 0, 0.1f, 0.8f, 0};
constexpr Ratios din_old_ratios = {9, 0, 0, 0, 0};
constexpr Inclinations din_old_inclinations = {0.4f, 1, 0.4f, 1, 0.4f, 1};
constexpr Factors ones = {1, 1, 1, 1, 1, 1};
constexpr Factors ultimate = {1.5f, 1.5f, 1.5f, 1.15f, 1.15f, 1.1f};

/// The built-in parameter sets; the first is the default of every code.
constexpr DesignParameters parameter_sets[] = {
    {-1, -1, -1, -1, 1, {1, 1, 6, 6, 4, 3}, ultimate, family_strains, family_ratios, family_inclinations},
    {0, -1, 0, -1, 1, {1, 1, 6, 6, 8, 3}, ultimate, family_strains, family_ratios, family_inclinations},
    {0,
     -1,
     0,
     -1,
     2,
     {1, 1, 5, 5, 7, 3},
     {1.3f, 1.3f, 1.3f, 1, 1, 1},
     family_strains,
     family_ratios,
     family_inclinations},
    {0, -1, 0, -1, 3, {1, 1, 5, 5, 7, 3}, ones, family_strains, family_ratios, family_inclinations},
    {0, -1, 0, -1, 4, {1, 1, 8, 8, 8, 8}, ultimate, family_strains, family_ratios, family_inclinations},
    {0, -1, 0, -1, 0, {1, 1, 6, 6, 3, 3}, ultimate, family_strains, family_ratios, family_inclinations},
    {1, 1045, 2001, -1, 1, {2, 3, 6, 6, 4, 3}, ultimate, din_2001_strains, din_2001_ratios, din_2001_inclinations},
    {1,
     1045,
     2001,
     -1,
     2,
     {2, 3, 5, 5, 3, 3},
     {1.3f, 1.3f, 1.3f, 1, 1, 1},
     din_2001_strains,
     din_2001_ratios,
     din_2001_inclinations},
    {1, 1045, 2001, -1, 3, {2, 3, 5, 5, 3, 3}, ones, din_2001_strains, din_2001_ratios, din_2001_inclinations},
    {1,
     1045,
     2001,
     -1,
     4,
     {2, 3, 8, 8, 8, 8},
     {1.3f, 1.3f, 1.3f, 1.3f, 1.3f, 1.3f},
     din_2001_strains,
     din_2001_ratios,
     din_2001_inclinations},
    {1,
     1045,
     0,
     -1,
     0,
     {4, 5, 5, 5, 3, 3},
     {1.75f, 2.1f, 1.75f, 1.75f, 1.75f, 1.5f},
     din_old_strains,
     din_1988_ratios,
     din_old_inclinations},
    {1, 1045, 0, -1, 1, {4, 0, 5, 5, 3, 3}, ones, din_old_strains, din_1988_ratios, din_old_inclinations},
    {1, 4227, 0, -1, 1, {5, 2, 5, 5, 3, 3}, ones, din_old_strains, din_old_ratios, din_old_inclinations},
    // Both sets of the older bridge code pass the same filters for every class, so the second is never taken.
    {1, 4228, 1989, -2, 1, {5, 5, 6, 6, 7, 167}, ones, din_old_strains, din_old_ratios, din_old_inclinations},
    {1, 4228, 1989, -1, 1, {5, 5, 4, 4, 7, 167}, ones, din_old_strains, din_old_ratios, din_old_inclinations},
};

constexpr const char* strain_names[] = {"EPS-C1", "EPS-C2", "EPS-S1", "EPS-S2", "EPS-Z1", "EPS-Z2"};
constexpr const char* limit_names[] = {"AS-MAX", "AS-MINB", "AS-MINC", "AS-MERF", "AS-COMP", "TANMIN",
                                       "TANMAX", "TANMINC", "TANMAXC", "TANMINT", "TANMAXT"};

/// The real field of the record by its number, 12 to 34.
float& real_field(DesignParameters& record, std::size_t field) {
    // One running number covers four arrays: 12 to 17 factors, 18 to 23 strains, 24 to 28 ratios,
    // 29 to 34 inclinations. Field 27 is therefore `ratios[3]`. Numbers outside 12 to 34 would
    // index beyond an array.
    if (field < 18)
        return record.factors[field - 12];
    if (field < 24)
        return record.strains[field - 18];
    if (field < 29)
        return record.ratios[field - 24];
    return record.inclinations[field - 29];
}

// The kind is part of the key, so kind 2 reads its factors from SCM2.
std::string ini_key(std::string_view name, int kind) {
    return std::string(name) + std::to_string(kind);
}

// A set holds from its year onward: the sets of 2001 accept 2008 but not 1989. With no year given,
// all sets pass except those with a negative year.
bool passes_year(const DesignParameters& set, int year) {
    if (year == 0) {
        return set.IDYEAR >= 0;
    }
    return year >= std::abs(set.IDYEAR);
}

/// Chooses the set of the design-code state; the match tells how far the best set matched.
void choose_set(int kind, const DesignCodeState& state, DesignParameters& record, int& match) {
    // Starts at 1 because the set at 0 is the default the caller has already put into the record.
    for (std::size_t at = 1; at < std::size(parameter_sets); ++at) {
        const auto& set = parameter_sets[at];
        if (set.IDC != state.IDC) {
            continue;
        }
        // A negative code or class in the table fits any value of the state.
        const bool code_fits = (set.IDCODE < 0 || set.IDCODE == state.IDCODE) &&
                               (set.code_class < 0 || set.code_class == state.design_class);
        if (!code_fits) {
            // The smaller value stands for the better match, so a set that fails early cannot undo
            // the progress of one that came further.
            match = std::min(parameter_match::code, match);
            continue;
        }
        if (!passes_year(set, state.IDYEAR)) {
            match = std::min(parameter_match::year, match);
            continue;
        }
        // A negative kind accepts any set. A record kind below 0 means nothing is taken yet, so
        // the first fit wins and the table order counts: for code 1045 the sets of 2001 stand
        // before those with year 0, which would pass for a later year too.
        if ((kind < 0 || kind == set.kind) && record.kind < 0) {
            match = parameter_match::full;
            record = set;
        } else {
            match = std::min(parameter_match::kind, match);
        }
    }
}

void take_factors(DesignParameters& record, const std::vector<float>& values, int code_class) {
    const std::size_t count = values.size();
    auto& factors = record.factors;
    const auto five_factor_form = [&] {
        std::copy_n(values.begin(), 4, factors.begin());
        factors[4] = values[3];
        if (count >= 5)
            factors[5] = values[4];
    };
    // Up to three values replace just the leading factors, and six replace all of them.
    if (count <= 3 || count == 6) {
        std::copy_n(values.begin(), std::min<std::size_t>(count, 6), factors.begin());
        return;
    }
    // With four or five values the fourth fills two factors: 1.5, 1.5, 1.5, 1.15, 1 becomes 1.5,
    // 1.5, 1.5, 1.15, 1.15, 1. With four, the last factor keeps its value.
    if (count < 7) {
        five_factor_form();
        return;
    }
    // A longer list: the factors end at a 0 at position 6 or later; what follows are multipliers by class.
    std::size_t end = 5;
    // A zero in sixth place, or none at all, means five factors; a later zero means six. `end`
    // becomes the index of the first multiplier.
    const auto zero = std::find(values.begin() + 5, values.end(), 0.0f);
    if (zero == values.end() || zero == values.begin() + 5) {
        five_factor_form();
        end = zero == values.end() ? 5 : 6;
    } else {
        std::copy_n(values.begin(), 6, factors.begin());
        end = static_cast<std::size_t>(zero - values.begin()) + 1;
    }
    // For 1.5, 1.5, 1.5, 1.15, 1.1, 0, 1.1, 0.9 and class 2, `end` is 6 and the multiplier is the
    // value at index 7, 0.9. Class 3 would lie past the list, so the factors stay unscaled.
    if (code_class > 0 && end + static_cast<std::size_t>(code_class) <= count) {
        const float multiplier = values[end + static_cast<std::size_t>(code_class) - 1];
        for (float& factor : factors) {
            factor *= multiplier;
        }
    }
}

// Pairs each name with the field at the same distance from `first_field`: from 18 on, EPS-S1
// belongs to field 20.
void take_boxed(DesignParameters& record, std::size_t first_field, std::span<const char* const> names) {
    for (std::size_t at = 0; at < names.size(); ++at) {
        BOXED_VALUE("DESIGN", names[at], real_field(record, first_field + at));
    }
}

void take_ini_overrides(int kind, const DesignCodeState& state, DesignParameters& record, int& match) {
    const auto parameters = code_ini_list("DESIGN", ini_key("DCP", kind), ini_capacity);
    if (parameters.status >= 1) {
        // A parameter list for this kind counts as a full match even if no built-in set was found.
        match = parameter_match::full;
        for (std::size_t at = 0; at < std::min<std::size_t>(parameters.values.size(), 6); ++at) {
            record.parameters[at] = qvx::q::nint(parameters.values[at]);
        }
    }
    const auto factors = code_ini_list("DESIGN", ini_key("SCM", kind), ini_capacity);
    if (factors.status >= 1) {
        take_factors(record, factors.values, state.design_class);
    }
    const auto strains = code_ini_list("DESIGN", ini_key("EPS", kind), ini_capacity);
    if (strains.status < 1) {
        take_boxed(record, 18, strain_names);
    } else {
        // Up to 17 values reach from field 18 to field 34, so a long strain list also sets ratios
        // and inclinations. The ASM list or the single limit keys are handled afterwards and can
        // replace these.
        for (std::size_t at = 0; at < std::min<std::size_t>(strains.values.size(), 17); ++at) {
            real_field(record, 18 + at) = strains.values[at];
        }
    }
    const auto limits = code_ini_list("DESIGN", ini_key("ASM", kind), ini_capacity);
    if (limits.status < 1) {
        take_boxed(record, first_ratio_field, limit_names);
    } else {
        for (std::size_t at = 0; at < std::min<std::size_t>(limits.values.size(), 11); ++at) {
            real_field(record, first_ratio_field + at) = limits.values[at];
        }
    }
}

}  // namespace

void QDB_INI_DCPAR(int kind, DesignParameters& parameters, int& match) {
    // A kind that is too large returns before `finish`, leaving both output arguments as the
    // caller had them.
    if (kind > largest_design_kind) {
        return;
    }
    const auto& state = design_code_state();
    DesignParameters record = parameter_sets[0];
    record.IDC = state.IDC;
    record.IDCODE = state.IDCODE;
    record.IDYEAR = state.IDYEAR;
    // Must be set before `choose_set`, which takes a set only while the kind is negative; the
    // default set itself carries kind 1.
    record.kind = -1;
    int found = parameter_match::family;
    choose_set(kind, state, record, found);
    const auto finish = [&] {
        parameters = record;
        match = found;
    };
    // No set in the table has code 0, so this is reached with none taken. The default values go
    // back with kind -1 and without INI values.
    if (record.IDCODE == 0) {
        return finish();
    }
    // If no set came as far as the kind test, the default set serves for the kind asked for, with
    // a negative kind or 0 raised to 1. If only the kind failed, it stays -1 and the next test
    // returns without overrides.
    if (record.kind < 0 && found > parameter_match::kind) {
        record.kind = std::max(kind, 1);
    }
    if (record.kind < 0 || record.kind > largest_design_kind) {
        return finish();
    }
    // A taken set has overwritten these with its own filter values, such as -1 or 2001, so the
    // actual ones of the state are put back.
    record.IDC = state.IDC;
    record.IDCODE = state.IDCODE;
    record.IDYEAR = state.IDYEAR;
    take_ini_overrides(record.kind, state, record, found);
    finish();
}

}  // namespace qvx::d
