#pragma once

// A line given new geometry from points: a straight line, or a circular arc from a centre or through a
// third point, divided into pieces on request.

#include <optional>

#include "qvx/geo/numeric/vector.h"
#include "qvx/geo/storage/geo_status.h"
#include "qvx/geo/storage/line_item.h"

namespace qvx::geo {

/// Option bits of `QDB_GEO_GLN_SETUPARC`.
namespace arc_setup {
inline constexpr int form_bits = 3;  ///< 0 straight; 1 or 2 arc about a centre; 3 arc through three points
inline constexpr int straight = 0;
inline constexpr int through_points = 3;
inline constexpr int divided = 4;          ///< an arc in pieces of less than 60 degrees
inline constexpr int given_stations = 16;  ///< the stations from the station range
inline constexpr int clockwise = 32;       ///< turn clockwise about the normal (negative radius)
}  // namespace arc_setup

/// Replaces the geometry of `line` (segments and NURBS data alike):
/// - straight (form 0): one segment from `first` to `second`, stations 0 to its length;
/// - about a centre (forms 1, 2): the arc about `third` from `first`, counter-clockwise about the normal
///   (clockwise with `arc_setup::clockwise`), ending on the ray towards `second` at the radius of `first`;
///   equal end directions give the full circle;
/// - through three points (form 3): the circle through `first`, `third` and `second`, the normal oriented
///   so that the arc runs from `first` through `third` to `second`, however small the circle (a given normal
///   is not used).
/// An absent normal, or one shorter than 1e-8, is taken along the vertical axis of the line's slot
/// (`QDB_GEO_DATA_GET_IACHS`); a longer one at length 1, also where its length overflows. With `arc_setup::divided` an arc is cut into ceil(3.001 angle / pi) equal
/// pieces; with `arc_setup::given_stations` the stations run over `stations` (its end equal to its start: the
/// length from the start). The type is 1 for an arc, 0 for a straight line; `closed`, `tnorm`, the domain and the
/// box follow.
/// Returns 0; `GeoStatus::degenerate_arc` (-2) for an arc whose first or second point lies on its axis, the
/// line untouched; `GeoStatus::collinear_points` (-3) for three points that span no circle (collinear, or two
/// of them coinciding), the line untouched. A point, normal or station read that is not finite (a straight reads no third point, three points no normal), a used station
/// range whose end lies before its start or whose length overflows, or points so large that the segment's length or centre overflows, return
/// 128, the line untouched.
GeoStatus QDB_GEO_GLN_SETUPARC(Line& line, int options, const Vec3& first, const Vec3& second, const Vec3& third,
                               std::optional<Vec3> normal = std::nullopt,
                               std::optional<std::array<double, 2>> stations = std::nullopt);

}  // namespace qvx::geo
