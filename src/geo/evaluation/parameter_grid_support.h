#pragma once

// What both builders of an area's parameter grid share.

#include <optional>

#include "qvx/geo/numeric/vector.h"

namespace qvx::geo {

struct Area;

namespace grid_support {

/// Whether `area` gets a grid: the end of its chain, not a plane, with a parameter rectangle.
bool takes_grid(const Area& area);

/// The point of `area` at (u, v) as the grid keeps it; empty where the evaluation fails.
std::optional<Vec3> point_at(const Area& area, double u, double v);

}  // namespace grid_support

}  // namespace qvx::geo
