#pragma once

// The eccentricities of a line's secondary axes, constant or varying along the station by an axis variable
// of the line.

#include <span>
#include <vector>

#include "qvx/geo/numeric/axis_variable_table.h"
#include "qvx/geo/storage/line_item.h"

namespace qvx::geo {

/// The axis-variable segments of a line (`Line::var`) in the form the kernel evaluates.
std::vector<AxisVariableSegment> axis_variable_table(std::span<const AxisVariableEntry> variables);

/// The eccentricities of `axis` at `station`: along the line's local y axis, then along its z axis. Each is
/// the axis's own value, or, where the axis names the positions of a variable and `table` (the line's
/// `axis_variable_table`) is not empty, that variable's value at the station: not a number where the variable
/// has none there (`QDB_GEOX_EVAL_VAR` fails), so that the axis gets no point.
Vec2 secondary_axis_offsets(const SecondaryAxis& axis, std::span<const AxisVariableSegment> table, double station);

/// `point` moved by the eccentricities of `axis` at `station` along the y and z axes of `frame`; the point
/// itself when both are exactly 0.
Vec3 secondary_axis_point(const SecondaryAxis& axis, std::span<const AxisVariableSegment> table, const Vec3& point,
                          const Frame& frame, double station);

}  // namespace qvx::geo
