#pragma once

#include "qvx/d/structure/system_table.h"

namespace qvx::d::structure {

/// Fills the SGRP list and count of `system` with the positive key lows under 37 of database `slot`, ascending.
void fill_sgrp_list(C_SYSTEM& system, int slot);

}  // namespace qvx::d::structure
