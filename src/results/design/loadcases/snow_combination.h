#pragma once

// The combination factors of snow by the design code and the site.

#include "qvx/d/actions.h"

namespace qvx::d {

/// Replaces the negative psi factors of a snow action (table entry S) by those the design code gives for the
/// site. Other actions, action 0 and a record without negative psi0, psi1 or psi2 stay as they are.
void apply_snow_factors(int action, ActionRecord& record);

}  // namespace qvx::d
