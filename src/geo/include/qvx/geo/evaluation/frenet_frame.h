#pragma once

// The curve's own frame at a point: unit tangent, principal normal and binormal, and the curvature.

#include "qvx/geo/numeric/vector.h"

namespace qvx::geo {

/// The Frenet frame and curvature of a curve at one point.
struct FrenetFrame {
    Frame frame{};         ///< columns: unit tangent T, principal normal N (towards the centre), binormal B
    double curvature = 0;  ///< 1 / radius of the osculating circle, not below 0
};

/// |r' x r''| at or below this counts as a straight: curvature 0, N and B zero.
inline constexpr double least_turning = 1.0e-8;

/// The Frenet frame of a curve whose first and second derivative by its parameter are `d1` (r') and `d2`
/// (r''): T = r' / |r'|, B = (r' x r'') / |r' x r''|, N = B x T, curvature |r' x r''| / |r'|³. Where the
/// curve does not turn (|r' x r''| at or below `least`) N, B and the curvature are 0. The parameter need not be
/// the arc length. A zero r' gives a zero frame.
FrenetFrame frenet_frame(const Vec3& d1, const Vec3& d2, double least = least_turning);

}  // namespace qvx::geo
