#pragma once

// Copying a cross-section from one QDB into another as a cleaned template, with a summary of its items.

#include "qvx/h/sections/reference_state.h"

namespace qvx::h::sections {

/// The option bits of `OND_SAVE_TEMPLATE`.
namespace save_option {
/// Keep the target section and add to it; records of types below 99 (except 9) are not copied.
inline constexpr int merge = 1;
/// Item geometry from the reference table; the section text gets the source number; an "INTE" property; the
/// variable records rewritten at the end.
inline constexpr int reference_mode = 2;
/// Group numbers continue from the variables "#CSI_SELECT1", "#CSI_SELECT2", ...
inline constexpr int group_variables = 4;
/// Rounded and chamfered polygon corners become vertices, long polygon edges are subdivided.
inline constexpr int fillets = 8;
/// Keep generated and auxiliary records.
inline constexpr int keep_everything = 16;
/// Report items of zero size (message 10512).
inline constexpr int report_zero_size = 32768;
/// Trace every written record.
inline constexpr int trace_records = 65536;
}  // namespace save_option

/// The results of a save besides a failing read status.
namespace save_result {
inline constexpr int copied = 0;
inline constexpr int mirrored = 2;      ///< the last reference lookup found a mirrored point
inline constexpr int write_failed = 4;  ///< the target is as it was
}  // namespace save_result

/// Copies section `source_section` of database `source_index` into section `target_section` of database
/// `target_index`, cleaning its records as `options` (`save_option`) say, and collects the section's summary
/// into `summary` and `geometry`. The result is summary word 0: 0 copied, 2 after a mirrored reference
/// lookup, 4 when the target could not be written, or the status of a source that could not be read (3 no
/// section, 5 no database). The source is read whole first and the target written all or nothing, so a
/// failure leaves the target as it was and a section may be copied onto itself.
void OND_SAVE_TEMPLATE(ReferenceState& state, int options, int target_index, int target_section, int source_index,
                       int source_section, TEMPLATE_INFO& summary, TEMPLATE_GEOM& geometry);

/// Copies a section with all options off into `target_section` of the work database, on the state's first
/// pair of summary records; `result` := its summary word 0.
void OND_REF_SAVE_RAW(ReferenceState& state, int source_index, int source_section, int target_section, int& result);

/// Copies a section in reference mode with group variables (options 6) into the work database, on the state's
/// second pair of summary records; `result` := its summary word 0. The target comes before the source here.
void OND_REF_SAVE(ReferenceState& state, int source_index, int target_section, int source_section, int& result);

}  // namespace qvx::h::sections
