#include "qvx/geo/numeric/vector_algebra.h"

#include <cmath>
#include <numbers>

namespace qvx::geo {
double QDB_GEOX_DAZIMUTH(const Vec3& reference, const Vec3& v, const Vec3& axis) {
    // Each vector is taken at length 1, so that the angle holds for any lengths, however far they are from 1
    // (a zero vector, which has no direction, is taken as it is and gives 0).
    const Vec3 unit_axis = direction_of(axis).value_or(axis);
    const Vec3 unit_v = direction_of(v).value_or(v);
    // The reference's part across the axis is as short as its slant off the axis, which may be far below 1.
    const Vec3 across = scaled_near_one(cross(unit_axis, direction_of(reference).value_or(reference))).v;
    const Vec3 along = cross(across, unit_axis);  // the reference's part normal to the axis
    const double sideways = dot(across, unit_v);
    const double ahead = dot(along, unit_v);
    // On the reference's line the products may be negative zeros, for which atan2 answers -pi: behind the
    // reference is pi, and no direction at all is 0.
    if (sideways == 0) {
        return ahead < 0 ? std::numbers::pi : 0.0;
    }
    return std::atan2(sideways, ahead);
}

bool QDB_GEOX_BBOX_TEST(const CentredBox& first, const CentredBox& second, float margin) {
    for (int axis = 0; axis < 3; ++axis) {
        const float apart = std::fabs(first.centre[axis] - second.centre[axis]);
        if (apart > first.half_size[axis] + second.half_size[axis] + margin) {
            return false;
        }
    }
    return true;
}

PlaneFoot QDB_GEOX_PROJECT(const Vec3f& point, const Vec3f& origin, const Vec3f& normal) {
    const float distance = dot(normal, point - origin);
    return {point - distance * normal, distance};
}

Mat3 QDB_GEOX_GET_ROTATION(double angle, const Vec3& axis) {
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    const double e = 1 - c;
    const auto [x, y, z] = axis;
    Mat3 rotation;
    rotation(0, 0) = x * x + (y * y + z * z) * c;
    rotation(0, 1) = x * y * e - z * s;
    rotation(0, 2) = x * z * e + y * s;
    rotation(1, 0) = x * y * e + z * s;
    rotation(1, 1) = y * y + (x * x + z * z) * c;
    rotation(1, 2) = y * z * e - x * s;
    rotation(2, 0) = x * z * e - y * s;
    rotation(2, 1) = y * z * e + x * s;
    rotation(2, 2) = z * z + (x * x + y * y) * c;
    return rotation;
}

}  // namespace qvx::geo
