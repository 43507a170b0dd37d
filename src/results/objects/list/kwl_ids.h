#pragma once

// The key-word-list ids by which heads name the key lows they read: a key low of its own, or an id of
// -10,000,000 and below that stands for a kind (elements, sections, load or design cases) whose key lows
// are walked.

#include <qvx/dbo/item_head.h>

namespace qvx::dbo::kwl_ids {

/// This id and those below it stand for a kind rather than one key low.
inline constexpr int kinds = qvx_dbo_no_kwl_id;
inline constexpr int sections = -10000069;
inline constexpr int load_cases = -10000072;        ///< the load cases, key low by key low
inline constexpr int load_case_stages = -10000073;  ///< the load cases, read at key low 0
inline constexpr int design_cases = -10000074;
inline constexpr int design_case_stages = -10000075;

constexpr bool is_kind(int kwlId) {
    return kwlId <= kinds;
}
/// Whether a case id reads key low 0 alone.
constexpr bool reads_key_low_zero(int kwlId) {
    return kwlId == load_case_stages || kwlId == design_case_stages;
}
/// The key low that `kwlId` stands for when it names one: 0 for the case ids that read key low 0.
constexpr int single_key_low(int kwlId) {
    return reads_key_low_zero(kwlId) ? 0 : kwlId;
}
/// Whether an id walks the key lows of its key high.
constexpr bool walks_key_lows(int kwlId) {
    return is_kind(kwlId) && !reads_key_low_zero(kwlId);
}
/// Whether an id is one of the four kinds of case.
constexpr bool is_case(int kwlId) {
    return kwlId >= design_case_stages && kwlId <= load_cases;
}

}  // namespace qvx::dbo::kwl_ids
