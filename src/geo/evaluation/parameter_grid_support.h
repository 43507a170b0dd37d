#pragma once

// What both builders of an area's parameter grid share.

#include <optional>
#include <vector>

#include "qvx/geo/numeric/vector.h"

namespace qvx::geo {

struct Area;
struct LineStamp;

namespace grid_support {

/// Whether `area` gets a grid: the end of its chain, not a plane, with a parameter rectangle.
bool takes_grid(const Area& area);

/// The point of `area` at (u, v) as the grid keeps it; empty where the evaluation fails.
std::optional<Vec3> point_at(const Area& area, double u, double v);

/// The lines `area` is built on as they are now, for a grid taken from them to keep.
std::vector<LineStamp> stamps_of(const Area& area);

/// Drops the grid of `area` where a line it was taken from has been released, made again or changed since: its
/// points would no longer lie on the area, and the searches that start from them would start astray.
void drop_grid_of_changed_lines(const Area& area);

}  // namespace grid_support

}  // namespace qvx::geo
