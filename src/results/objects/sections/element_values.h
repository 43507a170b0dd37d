#pragma once

// The kind-specific values and points of a cross-section element block.

#include "sections/section_detail.h"

namespace qvx::dbo::sections {

/// How a kind takes its two points from the block.
enum class PointForm { none, single, line, corrected };

/// The point form of an element kind.
PointForm point_form(int kind);

/// V2 to V10 of an element block of type `kind` (V0 and V1 are left to the caller).
void fill_kind_values(int kind, Block block, std::array<Word, element_value_count>& values);

/// Whether the classification keeps elements of this kind (and flags word) at all.
bool is_stored_kind(int kind, int flags);

}  // namespace qvx::dbo::sections
