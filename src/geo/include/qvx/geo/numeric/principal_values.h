#pragma once

// Principal values and directions of symmetric 3 x 3 tensors in closed form, rotation matrices from Euler
// angles or a rotation vector, and the rotation of a tensor into other axes.

#include <array>
#include <optional>

#include "qvx/geo/numeric/vector.h"

namespace qvx::geo {

/// A symmetric tensor as its six components T11, T22, T33, T12, T13, T23.
template <class Real>
using SymmetricTensor = std::array<Real, 6>;

/// The principal values, largest first, and on request the unit principal directions as the columns
/// (column k for value k).
template <class Real>
struct PrincipalValues {
    Vector3<Real> values;
    std::optional<Matrix3<Real>> directions;
};

/// The principal values of `tensor` from the trigonometric solution of its characteristic cubic, in single
/// precision with double-precision steps between. With `with_directions`, the directions of the largest and
/// the smallest value come from the cofactors of T - value I and the middle one is column 3 x column 1, a
/// right-handed set. A tensor with (nearly) equal values (J2 <= 1e-10 |mean| min(1, c), c its largest
/// component's magnitude) gives the mean three times and the identity. For a repeated root (every cofactor
/// below 1e-8 r min(1, r), r = sqrt(J2 / 3)) the direction falls back on a row of T - value I that vanishes,
/// or on a direction in the 1-2 plane. Writes trace records when tracing is on.
PrincipalValues<float> CTRIP(const SymmetricTensor<float>& tensor, bool with_directions);

/// `CTRIP` in double precision. Where a direction cannot be told apart (a repeated root) it is completed
/// from the other one as a right-handed orthonormal set; where neither can (every cofactor below
/// 1e-14 r min(1, r), r = sqrt(J2 / 3)) it starts from the global axes. Where these directions leave the
/// tensor coupled by more than about 7e-15 of its size (two values far below the largest, as a long narrow
/// shape's), they are turned by plane rotations until it is not; the values are those along the directions,
/// largest first, to the rounding of the largest, with or without directions asked for. The directions are
/// orthonormal to rounding at any size, also for two values that nearly or exactly coincide. Both precisions
/// take components up to the largest number: only a value beyond it comes out infinite; a tensor with a
/// component that is not finite keeps the closed form's answer.
PrincipalValues<double> DTRIP(const SymmetricTensor<double>& tensor, bool with_directions);

/// The rotation by a1 about axis s3, then a3 about the new s1, then a2 about the new s3, where the axes
/// s1, s2, s3 are x, y, z renumbered by |axis_order| mod 3 steps (0 and ±3 keep them). Single precision.
Mat3f CTRIT(float a1, float a2, float a3, int axis_order);

/// Modes of `CTRITA`.
namespace rotation_input {
/// Three projected angles; falls back on a rotation vector when they give no axis.
inline constexpr int projected_angles = 0;
/// Any other mode: a rotation vector, the axis scaled by the angle in radians.
inline constexpr int rotation_vector = 1;
}  // namespace rotation_input

/// The rotation matrix of a rotation vector, or of three projected angles (see `rotation_input`).
/// A rotation vector shorter than 1e-6 gives the identity. Single precision.
Mat3f CTRITA(int mode, const Vec3f& values);

/// The tensor in the axes given by the columns of `rotation`: rotationᵀ T rotation.
SymmetricTensor<float> CTRITL(const SymmetricTensor<float>& tensor, const Mat3f& rotation);

/// The tensor in the axes given by the rows of `rotation`: rotation T rotationᵀ.
SymmetricTensor<float> CTRITG(const SymmetricTensor<float>& tensor, const Mat3f& rotation);

}  // namespace qvx::geo
