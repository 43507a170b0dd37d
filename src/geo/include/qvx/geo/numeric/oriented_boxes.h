#pragma once

// Oriented boxes of point sets: their principal axes, the extents of the points along given axes, and the
// overlap test of two oriented boxes.
//
// A point list is `count` points, each starting `stride` reals after the previous one (stride at least 3;
// the first three reals of each are x, y, z).

#include <optional>
#include <span>

#include "qvx/geo/numeric/vector.h"

namespace qvx::geo {

/// The principal axes of a point set and their values.
template <class Real>
struct PrincipalAxes {
    Matrix3<Real> axes;    ///< unit columns: the largest spread first, the best-fit plane's normal last
    Vector3<Real> values;  ///< the covariance's principal values, largest first
};

/// The principal axes of the points' covariance about their centroid (sums in double precision), as a
/// right-handed set; for repeated values the choice of axes within their plane is arbitrary. A point with a
/// coordinate that is not finite takes no part. The axes hold for points of any finite size; a value beyond
/// the largest number of the precision comes out infinite, one below its smallest as 0. Nothing for no points,
/// none with finite coordinates, or a stride below 3.
std::optional<PrincipalAxes<float>> QDB_GEOX_ROBBAXES(std::span<const float> points, int stride, int count);
std::optional<PrincipalAxes<double>> QDB_GEOX_DOBBAXES(std::span<const double> points, int stride, int count);

/// The extents of a point set along three axes.
template <class Real>
struct AxisExtents {
    Vector3<Real> minimum;  ///< the largest finite value of the precision when there are no points
    Vector3<Real> maximum;  ///< its negative when there are no points
};

/// The smallest and largest coordinates of (point - origin) along each column of `axes`. A point with a
/// coordinate that is not finite takes no part; a stride below 3 gives no points.
AxisExtents<float> QDB_GEOX_ROBBFIT(std::span<const float> points, int stride, int count, const Vec3f& origin,
                                    const Mat3f& axes);
AxisExtents<double> QDB_GEOX_DOBBFIT(std::span<const double> points, int stride, int count, const Vec3& origin,
                                     const Mat3& axes);

/// An oriented box: unit axes, centre and half extents along the axes.
struct OrientedBox {
    Mat3 axes;
    Vec3 centre;
    Vec3 half_extents;
};

/// True when the boxes overlap or touch, false when one of the 15 candidate axes of the separating-axis test
/// separates them. Each |cosine| between the axes is enlarged by 1e-7 against rounding.
bool QDB_GEOX_OBBTEST(const OrientedBox& a, const OrientedBox& b);

}  // namespace qvx::geo
