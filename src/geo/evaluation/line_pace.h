#pragma once

// How far a line runs between two of its points, for the halvings that follow it.

#include <algorithm>
#include <cmath>

#include "qvx/geo/numeric/vector.h"

namespace qvx::geo {

/// How far a line runs between its point `a` at station `from`, with the tangent `a_tangent` there (by the station,
/// as the line evaluation gives it), and its point `b` at station `to` with `b_tangent`: the station step, more
/// where the line runs faster than one length a station, or the chord where that is longer. A halving that stops
/// at a short station step stops there only where the line itself is short: a NURBS line's stations are its
/// parameters mapped onto the arc length as a whole, so within a short knot span it may run a thousand times
/// faster.
inline double paced_span(double from, const Vec3& a, const Vec3& a_tangent, double to, const Vec3& b,
                         const Vec3& b_tangent) {
    const double pace = std::max({1.0, length(a_tangent), length(b_tangent)});
    return std::max(std::fabs(to - from) * pace, length(b - a));
}

}  // namespace qvx::geo
