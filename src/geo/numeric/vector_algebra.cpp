#include "qvx/geo/numeric/vector_algebra.h"

namespace qvx::geo {

double QDB_GEOX_DAZIMUTH(const Vec3& reference, const Vec3& v, const Vec3& axis) {
    const Vec3 across = cross(axis, reference);
    const Vec3 along = cross(across, axis);  // the reference's part normal to the axis, times |axis|²
    // `across` carries |axis| once and `along` twice; the sine side is scaled up to match, so the angle holds
    // for an axis of any length.
    return std::atan2(dot(across, v) * length(axis), dot(along, v));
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
