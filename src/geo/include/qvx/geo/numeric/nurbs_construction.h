#pragma once

// NURBS data from geometric descriptions, and the shape-preserving changes of a NURBS curve: a circular arc
// as a rational Bezier piece, a segment as a cubic Bezier piece, degree elevation and knot insertion.
//
// Control points are columns of a flat array stored column by column; rational control points are
// homogeneous (w x, w y, w z, w), so elevation and insertion blend them linearly. A clamped curve of degree p
// with n + 1 control points has the full knot vector U(0 .. n + p + 1); the stored form leaves out its first
// and last knot.

#include <optional>
#include <span>
#include <vector>

#include "qvx/geo/numeric/vector.h"

namespace qvx::geo {

/// The four control points (columns of a 3 x 4 array) of the cubic Bezier piece from `start` to `end` with
/// the unit tangents given there (in the direction of travel): start, start + |length| / 3 start_tangent,
/// end - |length| / 3 end_tangent, end.
std::array<Vec3, 4> QDB_GEOX_SEGMENT_TO_BEZIER(const Vec3& start, const Vec3& start_tangent, const Vec3& end,
                                               const Vec3& end_tangent, double length);

/// n! / (k! (n - k)!), exact for every result that fits 32 bits.
int QDB_GEO_BINOMIAL_COEFFICIENT(int n, int k);

/// A circular arc as one rational Bezier piece.
struct RationalArc {
    std::vector<double> control_points;  ///< 4 x count, homogeneous, column by column
    std::vector<double> knots;           ///< the full knot vector less its first knot: count - 1 zeros, count L
    double radius = 0;                   ///< 0 for a straight piece
};

/// The circular arc from `start` to `end` tangent to `start_tangent` and `end_tangent` (any length, along
/// the arc), with `count` control points (degree count - 1, 3 <= count <= 34). The arc is symmetric about the
/// chord's perpendicular bisector (the mean of the two tangents' angles with the chord is used); the knots run
/// from 0 to its length, L = 2 theta R. Tangents equal after normalisation, or an arc normal below 1e-5, give
/// the straight segment (weights 1, L the chord, radius 0). Empty (refused) for fewer than 3 control points
/// or more than 34, a number that is not finite or ends whose chord overflows, a tangent or chord shorter
/// than 1e-6, or a mean cosine of the tangents with the chord below 1e-5 (a half circle or more).
std::optional<RationalArc> QDB_GEO_CIRCLE2NURBS(const Vec3& start, const Vec3& start_tangent, const Vec3& end,
                                                const Vec3& end_tangent, int count);

/// A curve raised in degree.
struct ElevatedCurve {
    std::vector<double> control_points;  ///< dimension x (last_index + 1)
    std::vector<double> knots;           ///< full: last_index + degree + 2 values
    int last_index = 0;                  ///< nh, the index of the last control point
};

/// Raises the clamped curve of degree `degree` with control points 0 .. `last_index` (columns of
/// `dimension` values) and full knot vector `knots` (last_index + degree + 2 values) by `raise` degrees
/// without changing its shape (decomposition into Bezier pieces, elevation, knot removal). Knots closer
/// than 1e-10 count as equal. Refused (last index 0, no points or knots) unless the degree is 1 or more,
/// the raise 0 or more, the raised degree at most 33, there are at least degree + 1 points and the values
/// the counts claim, every value is finite, and the knots are non-decreasing and clamped, their first and
/// last degree + 1 equal and no inner knot of multiplicity above the degree.
ElevatedCurve QDB_GEO_DEGREEELEVATECURVE(std::span<const double> control_points, std::span<const double> knots,
                                         int dimension, int last_index, int degree, int raise);

/// The control points that change when a knot is inserted.
struct KnotInsertion {
    int span = 0;                    ///< k: U(k) <= u < U(k + 1) in the full knot vector; always set
    int rows = 0;                    ///< min(dimension, 4)
    std::vector<double> new_points;  ///< rows x `count`, column by column
    int count = 0;                   ///< new control points; 0 when nothing is inserted
    int first = 0;                   ///< position (from 1) of the first new point in the new sequence
    int replaced = 0;                ///< old control points the new ones replace, from `first` on
};

/// Inserts `u` into the curve of degree `degree` with `point_count` control points (columns of `dimension`
/// values, of which the first four at most take part) and stored knots `knots` (point_count + degree - 1
/// values) until it has multiplicity min(multiplicity, degree); knots within 1e-6 of u count as u. The new
/// sequence is: old points 1 .. first - 1, the new points, old points first + replaced ... The knot vector is
/// the caller's: u goes count - replaced times after U(span). Nothing is inserted (count 0) when u already
/// has that multiplicity, lies more than 1e-6 outside the domain U(degree) ... U(point_count) (for an open
/// curve, inside its first and last knots) or is not finite, when the degree is below 1 or not below the
/// points, when the counts claim more values than given, when a knot is not finite or the knots run
/// backwards, or when a control point it blends is not finite.
KnotInsertion QDB_GEO_INSERTKNOT(std::span<const double> control_points, int dimension, int point_count,
                                 std::span<const double> knots, int degree, double u, int multiplicity);

}  // namespace qvx::geo
