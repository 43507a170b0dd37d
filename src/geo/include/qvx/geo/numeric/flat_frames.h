#pragma once

// Local frames from a direction and a reference, from a normal and an axis code, the plane frame of a
// polygon, the circle through three points and the label of an axis, in single precision (one frame builder
// also in double). Every frame is right-handed (z = x x y) unless a degenerate input leaves a residual
// component as described. A reference or up vector counts by its direction alone, whatever its length.

#include <span>
#include <string>

#include "qvx/geo/numeric/vector.h"

namespace qvx::geo {

/// A x B.
Vec3f QVX_FLIB_VECPROD(const Vec3f& a, const Vec3f& b);

/// The frame with x along `x_direction` and y in the plane of x and `y_reference`. A direction shorter than
/// 1e-6 is global X; a reference along x gives the horizontal perpendicular (x2, -x1, ~0) / |..|, or global
/// Y when x is vertical.
Framef QVX_FLIB_GSET_TGX(const Vec3f& x_direction, const Vec3f& y_reference);

/// The frame with x along `x_direction` and z in the plane of x and `up`. When the up vector's part across x
/// is shorter than 0.005, z is the perpendicular of x in the plane of its largest component's axis and the
/// next one (global Z when x has no such part).
Framef QVX_FLIB_GSET_TGXUP(const Vec3f& x_direction, const Vec3f& up);

/// `QVX_FLIB_GSET_TGXUP` in double precision, with the same single-precision thresholds.
Frame QVX_FLIB_GSET_TGXUP8(const Vec3& x_direction, const Vec3& up);

/// The frame with z along `z_direction` and x in the plane of z and `x_reference`. A direction shorter than
/// 1e-6 is global Z; a reference along z gives x in the XZ plane, (|z3|, ~0, -sign(z3) z1) / |..|, or global
/// X when z is along Y.
Framef QVX_FLIB_GSET_TGZ(const Vec3f& z_direction, const Vec3f& x_reference);

/// Axis codes of `QVX_FLIB_GSET_TG` and `QVX_FLIB_GARTRAX` (the low four bits; with all four set, the
/// code is the number divided by 32).
namespace axis_code {
/// The normal's largest component picks a code 1 to 3.
inline constexpr int by_normal = 0;
/// 1 to 6: local x horizontal with respect to global x, y, z (1 to 3) or the other way round (4 to 6);
/// 7 to 12: local y horizontal with respect to a global axis, pointing up (7 to 9) or down (10 to 12).
inline constexpr int x_from_hint = 13;  ///< local x from the hint
inline constexpr int y_from_hint = 14;  ///< local y from the hint
inline constexpr int shifted = 15;      ///< the code is the number divided by 32
}  // namespace axis_code

/// The frame with z along `frame`'s z column (its normal) and x chosen by `code` from the hint in its x
/// column (which may be zero); its y column is ignored. Only the hint's part across the normal counts, so the
/// frame is orthonormal whatever the hint; a hint in the plane to within 1e-6 is taken as it stands, and one
/// nearly along the normal, or shorter than about 0.003, is not used. A null normal gives the identity.
Framef QVX_FLIB_GSET_TG(const Framef& frame, int code);

/// The plane frame of a polygon: its axes and its centroid.
struct PlaneFrame {
    Framef frame;
    Vec3f centroid;
};

/// The plane frame of the polygon `points`: the centroid, the normal of least scatter, x by `code` (its sign
/// ignored; codes 13 and 14 use the hint in `hint`'s x column), and z turned so that the polygon runs
/// counter-clockwise about it (for code 14 x and z are turned, otherwise y and z).
PlaneFrame QVX_FLIB_GARTRAX(std::span<const Vec3f> points, const Vec3f& hint, int code);

/// The circle through three points.
struct FlatCircle {
    Vec3f centre;
    float radius = 0;  ///< |centre - P1|
    /// 0, the column (from 1) of the linear solution without a pivot (collinear points, or points so nearly
    /// collinear that the solution overflows), or `centre_status::not_finite` for a point that is not finite
    /// or a centre beyond the largest float found on the way back from the scaled solution
    int status = 0;
};

/// The centre and radius of the circle through P1, P2 and P3, in single precision.
FlatCircle QVX_FLIB_CENTER(const Vec3f& p1, const Vec3f& p2, const Vec3f& p3);

/// The six-character label of an axis: a number below 1,000,000 in magnitude right-aligned without sign,
/// else two blanks and the four characters of the packed name.
std::string QVX_FLIB_GAXTXT(int axis);

}  // namespace qvx::geo
