#pragma once

// Centres of circular arcs from end points and tangents, from end points, a normal and a radius, and from
// three points. All compute in double precision; the single-precision forms widen their inputs and round
// their outputs. A negative status means the data define no arc; callers test it first.

#include <optional>

#include "qvx/geo/numeric/vector.h"

namespace qvx::geo {

/// The status every centre routine answers for an input that is not finite, or points so far out that the
/// centre overflows (in single precision, a centre beyond the largest float); the centre is then 0.
namespace centre_status {
inline constexpr int not_finite = -5;
}  // namespace centre_status

/// The centre and plane normal of an arc from its end points and start tangent.
template <class Real>
struct ArcCentre {
    int status = 0;        ///< 0; -1 the tangent runs along the chord; -2 the end points coincide
    Vector3<Real> centre;  ///< 0 when the status is negative
    /// The unit normal about which the arc turns counter-clockwise; on status -1 the unit tangent x half
    /// chord when that is null, else the unit normal; 0 on status -2.
    Vector3<Real> normal;
};

/// The arc that starts at P1 in the direction of T1 (of any length: only its direction counts) and ends at
/// P2. The end points coincide when they are closer than 0.2 x the length tolerance; the tangent runs along
/// the chord when it makes an angle below about 0.1 x the relative tolerance with it.
ArcCentre<double> QDB_GEOX_DCENTER2(const Vec3& p1, const Vec3& p2, const Vec3& t1);
ArcCentre<float> QDB_GEOX_CENTER2(const Vec3f& p1, const Vec3f& p2, const Vec3f& t1);

/// A centre and a status.
template <class Real>
struct CircleCentre {
    int status = 0;
    Vector3<Real> centre;
};

/// The centre of the circle of signed radius R through P1 and P2 in the plane normal to N: on the side of
/// N x (P2 - P1) for a positive radius, on the other for a negative one. Status 0; -1 null normal; -2 null
/// radius; -4 coincident end points (centre 0 for these); -3 chord longer than 2.2 |R|, the centre then holds
/// the direction unit N x unit chord. A chord between 2 |R| and 2.2 |R| gives its midpoint. N counts by its
/// direction alone, from a length of 1e-8 up.
CircleCentre<double> QDB_GEOX_DCENTER3(const Vec3& p1, const Vec3& p2, const Vec3& normal, double radius);
CircleCentre<float> QDB_GEOX_CENTER3(const Vec3f& p1, const Vec3f& p2, const Vec3f& normal, float radius);

/// A centre that may not have been written.
template <class Real>
struct TangentArcCentre {
    int status = 0;  ///< 0; -1 null normal; -2 a tangent along the normal; -3 coincident end points;
                     ///< -4 parallel end tangents pointing the same way
    /// The centre; on a negative status the double form may keep the estimate from the radius.
    std::optional<Vector3<Real>> centre;
};

/// The centre of the arc from P1 with tangent T1 to P2 with tangent T2 in the plane normal to N, each of
/// them counting by its direction alone (N from a length of 1e-8 up). With a radius above 1e-6 its estimate
/// (each end point moved by R towards the centre) is taken when its distance from P1 is within 5 % of R;
/// otherwise the centre is where the in-plane normals of the tangents come closest, or the chord's midpoint
/// for a half circle (opposite tangents).
TangentArcCentre<double> QDB_GEOX_DCENTER4(const Vec3& p1, const Vec3& p2, const Vec3& t1, const Vec3& t2,
                                           double radius, const Vec3& normal);
TangentArcCentre<float> QDB_GEOX_CENTER4(const Vec3f& p1, const Vec3f& p2, const Vec3f& t1, const Vec3f& t2,
                                         float radius, const Vec3f& normal);

/// The circle through three points.
template <class Real>
struct ThreePointCircle {
    /// 0, or the column (from 1) without a pivot: collinear or coincident points, or points so nearly collinear
    /// that the solution overflows
    int singular_column = 0;
    Vector3<Real> centre;     ///< not meaningful for a singular column
    Real radius = 0;          ///< |centre - P1|
};

/// The circle through P1, P2 and P3: the centre from the plane of the points and two mid-perpendicular
/// planes, solved by elimination with pivoting on every column, in the precision of the points.
template <class Real>
ThreePointCircle<Real> circle_through(const Vector3<Real>& p1, const Vector3<Real>& p2, const Vector3<Real>& p3);

/// The unit normal of the plane through P1, P2 and P3, along (P2 - P1) x (P3 - P1), however thin, small or large
/// the triangle; zero for points that span no plane.
template <class Real>
Vector3<Real> plane_normal_through(const Vector3<Real>& p1, const Vector3<Real>& p2, const Vector3<Real>& p3);

/// The unit normal about which the arc from P0 with tangent T0 to P1 with tangent T1 turns, taken from its end
/// tangents alone (of any length), for an arc of `turning` radians beyond three quarters of a circle: within a
/// hair of a whole turn its chord runs back along the start tangent, and the chord's rounding outweighs the angle
/// between them. `reference` (the turning normal the arc is stored with, of any length) is taken instead, at length
/// 1, where both tangents lie in its plane more closely than their rounding leaves their product's direction: for
/// an arc within 1e-12 of a whole turn the tangents alone leave its plane uncertain by a thousandth.
/// Nothing for a smaller arc, tangents that are not finite or give no plane, and a chord that leaves the plane by
/// more than its rounding.
std::optional<Vec3> normal_of_end_tangents(const Vec3& p0, const Vec3& t0, const Vec3& p1, const Vec3& t1,
                                           double turning, const Vec3& reference);

/// The centre and radius of the circle through three points.
struct CentreAndRadius {
    /// 0; minus the column without a pivot for collinear or coincident points, and for points so nearly
    /// collinear that the solution overflows; `centre_status::not_finite` for a point that is not finite or a
    /// centre or radius beyond the largest double found on the way back from the scaled solution
    int status = 0;
    Vec3 centre;  ///< not meaningful on a negative status
    double radius = 0;
};

/// `circle_through` in double precision, with the status negated.
CentreAndRadius QDB_GEOX_DCENTER5(const Vec3& p1, const Vec3& p2, const Vec3& p3);

}  // namespace qvx::geo
