#pragma once

// The kinds and keys of the area definition record (`tagQDB_AREA`, laid out with the store's records) and
// the helpers the area builders share for it. Areas numbered 1,000,000 and above are internal ones.

#include <cstdint>

#include "qvx/geo/numeric/vector.h"
#include "qvx/geo/storage/area_record.h"

namespace qvx::geo {

/// The area kinds of `tagQDB_AREA::area_type`.
namespace area_kind {
inline constexpr std::int32_t plane = 0;
inline constexpr std::int32_t point_grid = 3;  ///< a grid of points to interpolate
inline constexpr std::int32_t coons = 4;       ///< Coons patch (bilinear unless its record says otherwise)
inline constexpr std::int32_t coons_cubic = 5;
inline constexpr std::int32_t nurbs = 7;
inline constexpr std::int32_t rational_nurbs = 8;
inline constexpr std::int32_t rotation = 11;
inline constexpr std::int32_t sweep = 12;
}  // namespace area_kind

/// Record keys of areas.
namespace area_key {
inline constexpr std::int32_t geometric = 32;
inline constexpr std::int32_t surface_data = 5;
inline constexpr std::int32_t first_internal = 1000000;
}  // namespace area_key

/// The direction of the signed axis code of the area builders: |code| 1, 2, 3 names x, y or z; a positive
/// code points back along that axis, a negative one forward; 0 or a magnitude above 3 counts as -3 (+z).
/// The axis builders read the sign the other way round (`unit_of_axis_code`).
Vec3f area_axis_direction(int axis_code);

/// Sets the box to unset: minima +1e30, maxima -1e30.
void reset_box(tagQDB_AREA& area);

/// Widens the record's box to hold `point`.
void widen_box(tagQDB_AREA& area, const Vec3f& point);

}  // namespace qvx::geo
