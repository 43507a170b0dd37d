#pragma once
// Points of damaged items that are no finite number lie nowhere. Both devices leave out a shape through such a
// point and break a line there, where mapping it to some place would show another shape.

#include <vector>

#include "qvx/g/gks_types.h"

namespace qvx::g::gks {

/// Whether both coordinates are finite numbers.
bool is_finite(const tagKoord2D& point);

/// Whether each of the `count` points is finite; true for none.
bool all_finite(const tagKoord2D* points, int count);

/// The runs of finite points of a line, in their order; the line is broken at each point that is none.
std::vector<std::vector<tagKoord2D>> finite_runs(const tagKoord2D* points, int count);

}  // namespace qvx::g::gks
