#pragma once

// What the interpolations share: distances over all rows of a point list, centripetal parameters, the check
// that given parameters run with their points, the tangent of the parabola through three points and the
// bound on a span's handles.

#include <span>
#include <vector>

#include "qvx/geo/curves/point_list.h"
#include "qvx/geo/numeric/interpolation.h"
#include "qvx/geo/numeric/vector.h"

namespace qvx::geo::curves {

/// The read-only view of writable point columns.
inline PointList view_of(const PointColumns& points) {
    return {points.values, points.rows};
}

/// The length of `v`, also where its square overflows (beyond about 1e154); as `length` elsewhere.
double unbounded_length(const Vec3& v);

/// The distance of points `a` and `b` over all rows of the list, or over its first `rows` where given, also
/// where its square overflows.
double distance(const PointList& points, int a, int b, int rows = 0);
inline double distance(const PointColumns& points, int a, int b) {
    return distance(view_of(points), a, b);
}

/// Parameters from 0 that grow by the square root of each chord length (over all rows).
std::vector<double> centripetal_parameters(const PointList& points, int count);
inline std::vector<double> centripetal_parameters(const PointColumns& points, int count) {
    return centripetal_parameters(view_of(points), count);
}

/// Whether parameters `u` run with the first `count` points: never backwards, and standing still only where a
/// point repeats (over all rows, or over the first `rows` where given). Elsewhere the curve would have no
/// parameters to cover a chord and would jump there, or run back over its domain.
bool parameters_follow_points(const PointList& points, std::span<const double> u, int count, int rows = 0);
inline bool parameters_follow_points(const PointColumns& points, std::span<const double> u, int count) {
    return parameters_follow_points(view_of(points), u, count);
}

/// The derivative at `middle` of the parabola through three points, `before` and `after` the parameter steps
/// to the middle point and from it.
Vec3 parabola_tangent(const Vec3& previous, const Vec3& middle, const Vec3& next, double before, double after);

/// `tangent` at an end of a cubic span over the parameter step `step` whose chord is `chord` long, shortened
/// where need be so that its handle (a third of the step along it) reaches no farther than two thirds of the
/// chord. A tangent at a joint takes the mean speed of its two spans; where one span is far shorter than the
/// other that speed would reach its handle past its own end, and the span would run past its end point and
/// back. The parabola's tangent over centripetal parameters stays within the bound.
Vec3 within_chord(const Vec3& tangent, double step, double chord);

}  // namespace qvx::geo::curves
