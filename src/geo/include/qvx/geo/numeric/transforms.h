#pragma once

// The rotation of a local frame by azimuths and by angles about its own axes, 4 x 4 transformation matrices
// and their application, and copies of real arrays between the two precisions.

#include <array>
#include <optional>
#include <span>
#include <vector>

#include "qvx/geo/numeric/vector.h"

namespace qvx::geo {

/// Turns `frame` (its columns the local axes) in three azimuth steps about the vertical axis and then by
/// rotations about its own axes. `vertical_axis` is the signed code of the vertical global axis (1 x, 2 y,
/// 3 z; negative: angles are measured the other way); absent or outside ±1..±3 it is +3.
///
/// Each azimuth step turns the frame about the vertical so that one of its axes, projected onto the
/// horizontal plane, makes the given angle with a horizontal global axis: azimuths.z sets the axis after the
/// vertical (for a vertical z: local x from global X), azimuths.y the vertical axis itself, azimuths.x the
/// axis before it. A step is skipped for an angle of at most 1e-8 or an axis without a horizontal part
/// (squared below 1e-4). Then the frame turns by rotations.z about local z, rotations.y about local y and
/// rotations.x about local x, each skipped at or below 1e-8. Angles in radians.
Frame QDB_GEO_GSET_ROTP8(const Frame& frame, const Vec3& azimuths, const Vec3& rotations,
                         std::optional<int> vertical_axis = std::nullopt);

/// `QDB_GEO_GSET_ROTP8` for a single-precision frame, computed in double and rounded back.
Framef QDB_GEO_GSET_ROTP4(const Framef& frame, const Vec3f& azimuths, const Vec3f& rotations,
                          std::optional<int> vertical_axis = std::nullopt);

/// A 4 x 4 matrix that multiplies the column (x, y, z, 1), stored row by row: element (row i, column j),
/// both from 0, at 4 i + j.
using Transform = std::array<double, 16>;

/// The translation by `offset`.
Transform QDB_GEO_CREATE_TRANSLATION(const Vec3& offset);

/// Scaling by `factors` about `centre` (about the origin when the centre is absent or shorter than 1e-6).
Transform QDB_GEO_CREATE_SCALING(const Vec3& factors, std::optional<Vec3> centre = std::nullopt);

/// A point's homogeneous weight below this in magnitude counts as 1.
inline constexpr double smallest_point_weight = 1e-8f;

/// A transformed point and the homogeneous weight it was divided by.
struct TransformedPoint {
    Vec3 point;
    double weight = 1;  ///< row 4 applied to (point, 1); 1 in place of a weight below 1e-8 in magnitude
};

/// `point` through the matrix, divided by its weight.
TransformedPoint QDB_GEO_TRANS_3DPOINT(const Transform& matrix, const Vec3& point);

/// `v` through the upper-left 3 x 3 block: no translation, no division.
Vec3 QDB_GEO_TRANS_3DVECTOR(const Transform& matrix, const Vec3& v);

/// A point with a vector (as a box's corner and its diagonal).
struct PointWithVector {
    Vec3 point;
    Vec3 vector;
};

/// The point transformed as a point and the vector as a vector.
PointWithVector QDB_GEO_TRANS_3DBBOX(const Transform& matrix, const PointWithVector& record);

/// The values widened to double precision.
std::vector<double> QDB_GEOX_R2D(std::span<const float> values);

/// The values rounded to the nearest single-precision value.
std::vector<float> QDB_GEOX_D2R(std::span<const double> values);

}  // namespace qvx::geo
