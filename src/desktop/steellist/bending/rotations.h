#pragma once
// Turning shape points in space, and the bend angles of the free forms, which are bent in space and drawn in the
// plane of each bend.

#include <array>
#include <vector>

#include "bending/shape_points.h"

namespace kolt {

/// A point in space.
struct SpacePoint {
    float x = 0;
    float y = 0;
    float z = 0;
};

/// A homogeneous transformation; rows and columns numbered from 0, the last column the shift.
using Matrix4 = std::array<std::array<float, 4>, 4>;

/// The identity with a rotation by `angle` (radians) about axis `axis` (1 x, 2 y, 3 z) in the two other rows and
/// columns: their diagonal cos, sin above the diagonal and -sin below it. Any other axis gives the identity.
Matrix4 AxisRotationMatrix(int axis, float angle);

/// `point` transformed by the upper three rows of `matrix`.
SpacePoint TransformPoint(const Matrix4& matrix, SpacePoint point);

/// Transforms the coordinates x, y, z of every point of `points`.
void TransformShapePoints(std::vector<BIEGEPUNKT>& points, const Matrix4& matrix);

/// The three points transformed by `matrix`.
std::array<SpacePoint, 3> TransformPointTriple(const Matrix4& matrix, const std::array<SpacePoint, 3>& points);

/// The plane through three points: its normal (b - a) × (c - a), of length 1 unless it is null, and the constant
/// d with normal · p + d = 0 on the plane.
struct Plane {
    SpacePoint normal;
    float d = 0;
};
Plane PlaneThroughPoints(const std::array<SpacePoint, 3>& points);

/// Fills the bend at point `i - 1` of a shape bent in space: the segment ending there, when it shows no value,
/// shows its length in space; for `i` from 2 the bend angle of point `i - 1` in degrees, in (-180, 180], measured in
/// the plane of the points `i - 2`, `i - 1` and `i` (0 when the segment before shows no more than 0.01 or a
/// segment has no direction). Expects `i` within the table.
void ComputeBendAngle(std::vector<BIEGEPUNKT>& points, std::size_t i);

}  // namespace kolt
