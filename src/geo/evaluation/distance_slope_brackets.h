#pragma once

// Where the distance of a point from a NURBS line may stop falling or rising: the places its slope may change
// sign, isolated on the line's polynomial pieces.

#include <optional>
#include <vector>

#include "qvx/geo/evaluation/conventions.h"
#include "qvx/geo/numeric/vector.h"
#include "qvx/geo/storage/line_item.h"

namespace qvx::geo::search {

/// The highest degree of a line whose slope `distance_slope_brackets` isolates: the polynomials of higher degrees lose
/// too many bits in Bernstein form.
inline constexpr int highest_isolated_degree = 33;

/// Stations of `geometry` (a NURBS line with control points, whose stations are its parameters) between `from`
/// and `to` that bound every place where the slope of the distance from `point` may change sign, the distance
/// compared after the coordinate suppression of `options` (`point` suppressed alike). Between two neighbours of
/// the list, and between `from` or `to` and its nearest, the slope keeps one sign or changes it once, unless the
/// two lie within a billionth of a knot span or the slope is flat to its last bits about them (a point at the
/// centre of a circle). Found on each knot span from the sign changes of the slope's numerator, a polynomial in
/// Bernstein form, halved until each piece has at most one: a tangent that loops between two stations is never
/// passed over. Knot spans whose control points all lie no nearer than `within` are passed over, as no foot there
/// comes nearer. `from` and `to` are not listed. Nothing where a weight about the stretch is not positive (no hull
/// then holds the line, and the numerator changes sign where the weight does), and for a degree above
/// `highest_isolated_degree`.
std::optional<std::vector<double>> distance_slope_brackets(const Line& geometry, Options options, const Vec3& point,
                                                           double from, double to, double within);

}  // namespace qvx::geo::search
