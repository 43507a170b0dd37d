#pragma once

// What the area types built on lines share: their lines, and coordinates in an area's reference frame.

#include <array>
#include <cmath>
#include <cstddef>
#include <numbers>
#include <vector>

#include "qvx/geo/evaluation/conventions.h"
#include "qvx/geo/storage/area_item.h"
#include "qvx/geo/storage/line_item.h"

namespace qvx::geo::area_lines {

/// The parameters an area of rotation reads (up to 13) and a swept area (up to 10).
inline constexpr std::size_t rotation_parameter_count = 14;
inline constexpr std::size_t sweep_parameter_count = 11;

/// Line `number` of the area's slot, the kind chosen by the number; empty when there is none.
inline LineView line_of(const Area& area, int number) {
    const std::array<int, 3> descriptor{area.slot, 0, number};
    return view_line(descriptor);
}

/// The components of `vector` along the three axes (dot products; the axes need not be unit vectors).
inline Vec3 along(const std::array<Vec3, 3>& axes, const Vec3& vector) {
    return {dot(axes[0], vector), dot(axes[1], vector), dot(axes[2], vector)};
}

/// The vector with the components `local` along the three axes.
inline Vec3 from_components(const std::array<Vec3, 3>& axes, const Vec3& local) {
    return local.x * axes[0] + local.y * axes[1] + local.z * axes[2];
}

/// Whether an area of rotation turns its v range (angles times the angle scale) through a whole turn: in the
/// Cartesian form its two v bounds are then one seam.
inline bool turns_whole(const Area& area) {
    const std::vector<double>& p = area.parameters;
    return p.size() >= rotation_parameter_count && std::fabs(p[4] - p[3]) / p[13] >= 2 * std::numbers::pi * (1 - 1e-9);
}

/// The middle of a line's station domain.
inline double mean_station(const LineView& line) {
    return (line.given->smin + line.given->smax) / 2;
}

}  // namespace qvx::geo::area_lines
