#pragma once

#include <qvx/units/context.h>

namespace qvx::units::v1 {

/// The units context in which the user types values: that of the current unit set of the C face
/// (`qvx_get_unitset`). A copy; later changes of the unit set do not reach it.
Context get_active_input_context();

}  // namespace qvx::units::v1
