#pragma once

// Closest points of two lines, the distance of a point to a segment and to a triangle, and intersections of
// lines and planes, in double precision.
//
// A segment from E1 to E2 is parametrised symmetrically: the point with parameter s is
// ((1 - s) E1 + (1 + s) E2) / 2, so -1 is E1, 0 the midpoint and 1 E2. A line through A and B that meets a
// plane is parametrised as A (1 - t) + B t.

#include <optional>

#include "qvx/geo/numeric/vector.h"

namespace qvx::geo {

/// The value at the symmetric parameter `t` between `first` (t = -1) and `second` (t = 1), such as the station
/// or the point of a segment's foot: (1 - t) / 2 first + (1 + t) / 2 second. Beyond them it is taken from the
/// nearer along half their difference, as there those weights have opposite signs and cancel what the two share.
/// `Value` is a number or a point.
template <class Value>
Value at_symmetric_parameter(const Value& first, const Value& second, double t) {
    if (t >= -1 && t <= 1) {
        return (1 - t) / 2 * first + (1 + t) / 2 * second;
    }
    const Value half = second / 2.0 - first / 2.0;
    return t > 1 ? second + (t - 1) * half : first + (t + 1) * half;
}

/// Flags of `QDB_GEOX_LDIST2` and `QDB_GEOX_PLDIST`.
namespace segment_flags {
/// The parameters are not clamped to the segments (for `QDB_GEOX_PLDIST` either of bits 0 and 1).
inline constexpr int unbounded = 1;
inline constexpr int unbounded_too = 2;
}  // namespace segment_flags

/// Results of the line routines.
namespace line_result {
inline constexpr int crossing = 0;
inline constexpr int parallel = 1;
/// a null plane or line (`QDB_GEOX_LPLSCT2`), or for every routine with a status a point or vector that
/// is not finite, a tolerance that is not a number, or a result that overflows (nothing else meaningful then)
inline constexpr int degenerate = 128;
}  // namespace line_result

/// The closest points of two lines.
struct LineClosestPoints {
    int status = line_result::crossing;  ///< `line_result::parallel` when the sine is not above the tolerance
    double s = 0;                        ///< on the first segment
    double t = 0;                        ///< on the second segment
    double squared_distance = 0;         ///< |A(s) - B(t)|²
    double sine = 0;                     ///< of the angle between the lines
};

/// The closest points of the lines through A1, A2 and B1, B2, with unbounded parameters. Lines whose
/// sine is not above `tolerance` (by default the angular tolerance in single precision) are parallel: then
/// s = 0 and t is the foot of A's midpoint on B. A null segment is taken as a point at its midpoint. The sine
/// and A's parameter are taken of the lines' cross product, so that they keep their digits at small angles;
/// B's parameter is the foot on B of A's closest point, so that the feet of lines that cross meet.
LineClosestPoints QDB_GEOX_LDIST1(const Vec3& a1, const Vec3& a2, const Vec3& b1, const Vec3& b2,
                                  std::optional<double> tolerance = std::nullopt);

/// `QDB_GEOX_LDIST1`, with s and t each clamped to [-1, 1] on its own (without re-projection) unless
/// `flags` has `segment_flags::unbounded`.
LineClosestPoints QDB_GEOX_LDIST2(int flags, const Vec3& a1, const Vec3& a2, const Vec3& b1, const Vec3& b2,
                                  std::optional<double> tolerance = std::nullopt);

/// The distance of a point from a segment and the parameter of its foot.
struct SegmentDistance {
    double distance = 0;
    double parameter = 0;
};

/// The distance of `point` from the segment E1-E2, clamped to the segment unless `flags` has either of
/// the `segment_flags` bits. A segment shorter than 2 `minimum_half_length`, or of no length at all, counts as
/// the point at its midpoint (parameter 0). Unbounded, a foot so far along a short segment that its parameter
/// is beyond the largest double gives that parameter as an infinity and the distance from the segment's line.
SegmentDistance QDB_GEOX_PLDIST(int flags, const Vec3& point, const Vec3& e1, const Vec3& e2,
                                double minimum_half_length);

/// The distance of a point from a triangle and the weights of its foot.
struct TriangleDistance {
    double distance = 0;
    Vec3 weights;  ///< of corners A, B and C, adding up to 1
};

/// The distance of `point` from the triangle A, B, C. The weights are those of the point's projection onto
/// the triangle's plane, pulled into the triangle edge by edge (not always the nearest point of the
/// boundary, but always a point of the triangle, so the distance is never below the true one). A triangle of
/// area below 5e-7 gives the weights 0.3333333 each and the distance from its centroid; one whose edges AB and
/// AC multiply to less than 1 does so only below 5e-7 of that product, so that a small triangle counts as null
/// only where it is thin.
TriangleDistance QDB_GEOX_TRIDIST(const Vec3& point, const Vec3& a, const Vec3& b, const Vec3& c);

/// Where a line meets a plane.
struct LinePlaneCrossing {
    int status = line_result::crossing;
    /// The line parameter of the crossing; for a parallel line the mean signed distance of A and B from the
    /// plane, in units of |normal|.
    double parameter = 0;
    std::optional<Vec3> point;  ///< the crossing; none for a parallel line
};

/// The line through A and B against the plane through `plane_point` with `normal`, of any length. Parallel
/// when the distances of A and B from the plane differ by less than `tolerance` (default 1e-12) times |B - A|.
LinePlaneCrossing QDB_GEOX_LPLSCT1(const Vec3& a, const Vec3& b, const Vec3& plane_point, const Vec3& normal,
                                   std::optional<double> tolerance = std::nullopt);

/// Where a line meets a plane given by an origin and two edge vectors.
struct LinePlaneCoordinates {
    int status = line_result::crossing;
    /// (sigma, tau, t): the plane coordinates of the crossing and the line parameter; for a parallel line
    /// (U.w, V.w, 0) with w = A - origin. Not meaningful for a degenerate input.
    Vec3 coordinates;
    std::optional<Vec3> point;
};

/// The line through A and B against the plane origin + sigma U + tau V. Parallel when the sine of the angle
/// between the line and the plane is below the angular tolerance; degenerate (128) when U x V or B - A is
/// shorter than 1e-8.
LinePlaneCoordinates QDB_GEOX_LPLSCT2(const Vec3& a, const Vec3& b, const Vec3& origin, const Vec3& u, const Vec3& v);

/// The intersection line of two planes.
struct PlaneIntersection {
    int status = line_result::crossing;  ///< 1 for parallel planes or a singular system; 128 for input not finite
    /// The point of the line nearest to the midpoint of the two plane points; none when the status is 1.
    std::optional<Vec3> point;
    /// The unit direction n1 x n2; for parallel planes the cross product of the unit normals as it is.
    Vec3 direction;
};

/// The line where the plane through P1 with normal N1 meets the plane through P2 with normal N2. Planes
/// whose unit normals have a cross product shorter than the angular tolerance are parallel. The normals must
/// not be null.
PlaneIntersection QDB_GEOX_PLSCT(const Vec3& p1, const Vec3& n1, const Vec3& p2, const Vec3& n2);

}  // namespace qvx::geo
