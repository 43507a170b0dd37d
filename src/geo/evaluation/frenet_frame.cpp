// The Frenet frame of a curve from its derivatives.

#include "qvx/geo/evaluation/frenet_frame.h"

namespace qvx::geo {

FrenetFrame frenet_frame(const Vec3& d1, const Vec3& d2, double least) {
    FrenetFrame result;
    const double speed = length(d1);
    if (speed == 0) {
        return result;
    }
    const Vec3 tangent = d1 / speed;
    result.frame.column(0) = tangent;
    const Vec3 turning = cross(d1, d2);
    const double turning_length = length(turning);
    // Parallel derivatives, as on a straight stretch, fix no normal: only the tangent column is
    // set. Because equality returns too, a `least` of zero still prevents dividing by zero.
    if (turning_length <= least) {
        return result;
    }
    const Vec3 binormal = turning / turning_length;
    result.frame.column(1) = cross(binormal, tangent);
    result.frame.column(2) = binormal;
    // With d1 = (0, 2, 0) and d2 = (-2, 0, 0), a circle of radius 2, this gives 4 / 8 = 0.5.
    result.curvature = turning_length / (speed * speed * speed);
    return result;
}

}  // namespace qvx::geo
