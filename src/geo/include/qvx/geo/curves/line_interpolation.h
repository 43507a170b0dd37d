#pragma once

// Lines rebuilt through a sequence of points: a polyline or a global cubic spline, a C1 cubic built span by
// span from tangents, and a line of cubic segments with corner arcs and straight pieces.
//
// Each rebuilds the line at the end of `line`'s reference chain and leaves it untouched when it fails.

#include <optional>
#include <span>

#include "qvx/geo/curves/point_list.h"
#include "qvx/geo/numeric/interpolation.h"
#include "qvx/geo/storage/geo_status.h"
#include "qvx/geo/storage/line_item.h"

namespace qvx::geo {

/// Flags of the interpolations beside the kernel's `interpolation_flag` bits.
namespace line_interpolation {
inline constexpr int rescale_given_tangents = 0x01;  ///< segments: a given interior tangent gets the mean speed
inline constexpr int natural_ends = 0x04;            ///< local: zero second derivative at ends without tangent
inline constexpr int tangents_as_given = 0x40;       ///< local: given tangents keep their length
inline constexpr int keep_parameters = 0x80;         ///< the domain is not mapped onto [0, arc length]
}  // namespace line_interpolation

/// Modes of `QDB_GEO_GLN_SPLINEINTER`.
namespace spline_mode {
inline constexpr int polyline = 1;
inline constexpr int global = 3;  ///< also every mode of 0 or less
}  // namespace spline_mode

/// Rebuilds the line as a polynomial NURBS (type 5) through rows 1 to 3 of the columns of `points`:
/// - `spline_mode::polyline`: degree 1 through the points, the knots the parameters or else the cumulative
///   chord lengths from 0;
/// - `spline_mode::global` (or a mode of 0 or less): the kernel's global interpolation
///   (`QDB_GEOX_GAXINTER`), cubic from four points on, steered by the `interpolation_flag` bits of `flags`.
/// The parameters are used when there is one a point and the first and last differ by 1e-8 or more. Then the
/// segments are set up and, unless `line_interpolation::keep_parameters`, the domain is mapped onto [0, arc
/// length]. Returns 0, or 128 for fewer than 3 rows or 2 points, a value read that is not finite (x, y, z of a
/// point, or one of the parameters when there is one a point; further rows and parameters are not read), parameters used
/// that run backwards or stand still between points apart, another mode, the flag
/// `interpolation_flag::given_tangents` (no tangents are passed), or an interpolation or segment set-up that
/// fails.
GeoStatus QDB_GEO_GLN_SPLINEINTER(Line& line, int flags, int mode, const PointList& points,
                                  std::optional<std::span<const double>> parameters = std::nullopt);

/// Rebuilds the line as a C1 polynomial cubic (type 5, a fourth row of ones, double interior knots): between
/// neighbouring points the cubic Bezier arc of their tangents over their parameter interval. Unless the
/// tangents are taken as given, no handle reaches past two thirds of its span's chord; a point where that
/// shortens one side only is a triple knot, the point its control point, and the curve only tangent there.
/// - Points closer than 1e-4 times the length tolerance to the last kept one are dropped, in `points` (all
///   rows, the kept points moved to the front; the columns behind keep what they held) and in `tangents` when
///   it supplies them; that stays so also when the call fails.
/// - Parameters: `parameters` when it has one a point, else centripetal (square roots of the chord lengths).
/// - Tangents: rows 1 to 3 of `tangents` when it has a column a point, a column not longer than 1e-10
///   counting as none. A given tangent keeps its length with `line_interpolation::tangents_as_given`, else it
///   gets the mean chord speed of its two spans. A missing interior tangent is that of the parabola through
///   the point and its neighbours; a missing end tangent makes the end span a parabola, or with
///   `line_interpolation::natural_ends` (three points or more) gives zero second derivative there.
/// Then box and segments are set up and, unless `line_interpolation::keep_parameters`, the domain is mapped
/// onto [0, arc length]. Returns 0, or 128 for a value read that is not finite (any row of a point, x, y, z of a tangent
/// used, or a parameter used; nothing dropped then), fewer than
/// 3 rows, fewer than 2 points (also after dropping), parameters that run backwards or stand still between
/// points kept apart, equal end parameters where an end tangent is to be computed, or a failed segment set-up.
GeoStatus QDB_GEO_GLN_LOCALINTER(Line& line, int flags, PointColumns points, std::optional<PointColumns> tangents,
                                 std::optional<std::span<const double>> parameters = std::nullopt);

/// Rebuilds the line as a line of segments (type 3): a cubic span (segment type 3) between neighbouring
/// points, and where `corners` asks for one, an arc or straight piece (segment type 1) laid tangentially
/// through the point. The point count is the smaller of the point and tangent columns, and of the corner
/// columns and the parameters when they are given.
/// - Parameters: `parameters`, else centripetal. Tangents: rows 1 to 3 of `tangents` (below 1e-10: none);
///   a given interior tangent keeps its length unless `line_interpolation::rescale_given_tangents`; a missing
///   interior one is the parabola's, a missing end one gives zero second derivative there.
/// - Corners: a column a point of radius R, length before Lb and after La. R below 1e-10 gives none; above
///   1e10 a straight piece from Lb before to La after the point along its tangent; else the arc of radius R
///   tangent at the point, spanning Lb and La (or up to the chords when they are 0), at most half of each
///   neighbouring chord. Neighbours in line with the point give no arc.
/// The segments carry stations, points, tangents (scaled to the station), radius and length `du`; the line
/// gets no NURBS data, `type` 3, `degree` 0, `plane` 0, its domain and its box. Returns 0, or 128 for lists of
/// fewer than 3 rows or with a value that is not finite in any row of the points used (their distances read
/// every row), rows 1 to 3 of the tangents and corners used or the parameters used, fewer than 2 points, parameters that run backwards
/// or stand still between points apart, a division by zero from equal parameters or coincident corner ends,
/// corner pieces that reach over each other or a straight piece reaching past the next point (together the
/// pieces on a chord reach further along it than it is long, beyond the rounding of the largest coordinate
/// taken, and the span between them would run back), or segments whose numbers would overflow. Pieces rising
/// from the chord at an angle reach along it only as far as they go its way. A negative length of a straight
/// corner piece counts as none.
GeoStatus QDB_GEO_GLN_LOCALINTER2(Line& line, int flags, const PointList& points, const PointList& tangents,
                                  std::optional<std::span<const double>> parameters = std::nullopt,
                                  std::optional<PointList> corners = std::nullopt);

}  // namespace qvx::geo
