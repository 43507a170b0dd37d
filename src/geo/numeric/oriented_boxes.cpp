#include "qvx/geo/numeric/oriented_boxes.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <vector>

#include "qvx/geo/numeric/principal_values.h"

namespace qvx::geo {
namespace {

constexpr int smallest_stride = 3;
/// Sets whose largest coordinate lies within 2^-250 .. 2^250 are summed as they stand: their sums and the
/// squares of their spreads neither overflow nor fall below the normal numbers. Others are scaled by a power
/// of two, exactly, and their values scaled back.
constexpr int unscaled_exponent = 250;
constexpr double cosine_margin = 1e-7f;

template <class Real>
Vec3 point_at(std::span<const Real> points, int stride, int index) {
    const std::size_t at = static_cast<std::size_t>(index) * static_cast<std::size_t>(stride);
    return {double(points[at]), double(points[at + 1]), double(points[at + 2])};
}

/// The points of the list with finite coordinates. One that has not lies nowhere a box or a plane can reach, so
/// it takes no part in a fit; else it would make every axis and value NaN, or an extent infinite on some axes.
template <class Real>
std::vector<Vec3> finite_points(std::span<const Real> points, int stride, int count) {
    std::vector<Vec3> finite;
    for (int i = 0; i < count; ++i) {
        const Vec3 point = point_at(points, stride, i);
        if (is_finite(point)) {
            finite.push_back(point);
        }
    }
    return finite;
}

/// The power of two by which the points are divided before their covariance is summed: 0 for points of
/// moderate size, else the binary exponent of their largest coordinate.
int scale_exponent(const std::vector<Vec3>& points) {
    double largest = 0;
    for (const Vec3& point : points) {
        largest = std::max({largest, std::fabs(point.x), std::fabs(point.y), std::fabs(point.z)});
    }
    int exponent = 0;
    std::frexp(largest, &exponent);
    return largest == 0 || std::abs(exponent) <= unscaled_exponent ? 0 : exponent;
}

template <class Real>
std::optional<PrincipalAxes<Real>> principal_axes(std::span<const Real> points, int stride, int count) {
    if (count <= 0 || stride < smallest_stride) {
        return std::nullopt;
    }
    std::vector<Vec3> finite = finite_points(points, stride, count);
    if (finite.empty()) {
        return std::nullopt;
    }
    const int exponent = scale_exponent(finite);
    for (Vec3& point : finite) {
        point = {std::ldexp(point.x, -exponent), std::ldexp(point.y, -exponent), std::ldexp(point.z, -exponent)};
    }
    const double n = static_cast<double>(finite.size());
    Vec3 centroid;
    for (const Vec3& point : finite) {
        centroid += point;
    }
    centroid = centroid / n;
    SymmetricTensor<double> covariance{};
    for (const Vec3& point : finite) {
        const Vec3 d = point - centroid;
        covariance[0] += d.x * d.x;
        covariance[1] += d.y * d.y;
        covariance[2] += d.z * d.z;
        covariance[3] += d.x * d.y;
        covariance[4] += d.x * d.z;
        covariance[5] += d.y * d.z;
    }
    for (double& component : covariance) {
        component /= n;
    }
    const PrincipalValues<double> principal = DTRIP(covariance, true);
    Vec3 values = principal.values;
    for (int k = 0; k < 3; ++k) {
        values[k] = std::ldexp(values[k], 2 * exponent);
    }
    return PrincipalAxes<Real>{convert<Real>(*principal.directions), convert<Real>(values)};
}

template <class Real>
AxisExtents<Real> extents(std::span<const Real> points, int stride, int count, const Vector3<Real>& origin,
                          const Matrix3<Real>& axes) {
    constexpr Real largest = std::numeric_limits<Real>::max();
    AxisExtents<Real> result{{largest, largest, largest}, {-largest, -largest, -largest}};
    // A shorter stride lays no list of points: 0 reads one point again and again, one below 0 the values
    // before the list.
    if (stride < smallest_stride) {
        return result;
    }
    for (int i = 0; i < count; ++i) {
        if (!is_finite(point_at(points, stride, i))) {
            continue;
        }
        const std::size_t at = static_cast<std::size_t>(i) * static_cast<std::size_t>(stride);
        const Vector3<Real> d = load3(points.data() + at) - origin;
        for (int j = 0; j < 3; ++j) {
            const Real coordinate = dot(d, axes.column(j));
            result.minimum[j] = std::min(result.minimum[j], coordinate);
            result.maximum[j] = std::max(result.maximum[j], coordinate);
        }
    }
    return result;
}

}  // namespace

std::optional<PrincipalAxes<float>> QDB_GEOX_ROBBAXES(std::span<const float> points, int stride, int count) {
    return principal_axes(points, stride, count);
}

std::optional<PrincipalAxes<double>> QDB_GEOX_DOBBAXES(std::span<const double> points, int stride, int count) {
    return principal_axes(points, stride, count);
}

AxisExtents<float> QDB_GEOX_ROBBFIT(std::span<const float> points, int stride, int count, const Vec3f& origin,
                                    const Mat3f& axes) {
    return extents(points, stride, count, origin, axes);
}

AxisExtents<double> QDB_GEOX_DOBBFIT(std::span<const double> points, int stride, int count, const Vec3& origin,
                                     const Mat3& axes) {
    return extents(points, stride, count, origin, axes);
}

bool QDB_GEOX_OBBTEST(const OrientedBox& a, const OrientedBox& b) {
    Mat3 r;  // r(i, j) = A_i . B_j
    Mat3 e;  // |r| widened
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            r(i, j) = dot(a.axes.column(i), b.axes.column(j));
            e(i, j) = std::fabs(r(i, j)) + cosine_margin;
        }
    }
    const Vec3 offset = b.centre - a.centre;
    const Vec3 t{dot(offset, a.axes.column(0)), dot(offset, a.axes.column(1)), dot(offset, a.axes.column(2))};
    const Vec3& ha = a.half_extents;
    const Vec3& hb = b.half_extents;
    for (int i = 0; i < 3; ++i) {
        const double reach = ha[i] + hb.x * e(i, 0) + hb.y * e(i, 1) + hb.z * e(i, 2);
        if (std::fabs(t[i]) > reach) {
            return false;
        }
    }
    for (int j = 0; j < 3; ++j) {
        const double projected = t.x * r(0, j) + t.y * r(1, j) + t.z * r(2, j);
        const double reach = ha.x * e(0, j) + ha.y * e(1, j) + ha.z * e(2, j) + hb[j];
        if (std::fabs(projected) > reach) {
            return false;
        }
    }
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3;
        const int i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3;
            const int j2 = (j + 2) % 3;
            const double projected = t[i2] * r(i1, j) - t[i1] * r(i2, j);
            const double reach = ha[i1] * e(i2, j) + ha[i2] * e(i1, j) + hb[j1] * e(i, j2) + hb[j2] * e(i, j1);
            if (std::fabs(projected) > reach) {
                return false;
            }
        }
    }
    return true;
}

}  // namespace qvx::geo
