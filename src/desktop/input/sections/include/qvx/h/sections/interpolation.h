#pragma once

// The geometry of a cross-section between the loaded section and a second one.

#include "qvx/h/sections/reference_state.h"

namespace qvx::h::sections {

/// Pairs every record of section |`end_section`| of database `database` with the entry of the loaded section
/// that stands for the same item (a negative section number pairs them in table order, a positive one by
/// number), takes its values as that entry's end values and then blends and applies the rules with `factor`
/// (`OND_REF_INTR` with axis 0). A parametric loaded section is blended in its one describing record.
/// Sections whose records do not correspond are reported (message 10496) and end the call. `result`: that of
/// the rule evaluation, 0 for a blended parametric section, 1 (or the result of the last optional lookup)
/// after a mismatch, the read status of a section that cannot be read.
void OND_REF_INTE(ReferenceState& state, int database, int target_section, int end_section, float factor, int& result);

/// Loads the section and writes its variable records back into it.
void OND_REF_PUTSCOPE(ReferenceState& state, int database, int section);

}  // namespace qvx::h::sections
