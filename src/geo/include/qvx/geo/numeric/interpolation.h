#pragma once

// B-spline curves through a list of points and tensor-product surfaces through a grid of points.
//
// Points are columns of a flat array stored column by column with `rows` values each (at least 3: x, y, z;
// further rows travel with their columns). Knot vectors are returned without their first and last knot: for
// degree p and n control points, n + p - 1 values, a clamped end knot appearing p times.

#include <array>
#include <optional>
#include <span>
#include <vector>

namespace qvx::geo {

/// Option bits of a curve or area header.
namespace interpolation_flag {
inline constexpr int natural_ends = 1;       ///< second derivative 0 at both ends
inline constexpr int given_tangents = 2;     ///< end tangents given (curves only)
inline constexpr int centripetal = 8;        ///< parameter steps: square roots of the chord lengths
inline constexpr int chord_length = 16;      ///< parameter steps: the chord lengths
inline constexpr int given_parameters = 32;  ///< one parameter per point given in the knot array
}  // namespace interpolation_flag

/// Results of the interpolation routines.
namespace interpolation_status {
inline constexpr int ok = 0;
inline constexpr int not_possible = 128;  ///< too few points, arrays too small, or two of three points coincide
inline constexpr int not_solvable = 256;  ///< the cubic system cannot be solved
}  // namespace interpolation_status

/// A curve header: option bits, then (on return) the control points, knots and degree.
struct CurveHeader {
    int FLAGS = 0;  ///< `interpolation_flag` bits; unchanged
    int N = 0;      ///< in: the number of points; out: the number of control points
    int NK = 0;     ///< out: the number of knots
    int DEG = 0;    ///< out: the degree, 1, 2 or 3
};

/// Columns of points, `rows` values each, stored column by column.
struct PointColumns {
    std::span<double> values;
    int rows = 3;

    int columns() const { return rows > 0 ? static_cast<int>(values.size()) / rows : 0; }
    double* column(int index) { return values.data() + static_cast<std::ptrdiff_t>(index) * rows; }
};

/// The end tangents of `interpolation_flag::given_tangents`: at the first point (0 to 2), at the last (3 to 5).
using EndTangents = std::array<double, 6>;

/// Interpolates the first `header.N` columns of `points` by a B-spline curve: a segment for two points, a
/// quadratic for three, a cubic for four or more (see `QDB_GEO_INTERCUBIC`). On success the points are
/// replaced by the control points, `knots` by the knots and the header tells their counts and the degree.
/// - Two points: knots (0, chord), or the given parameters (the second moved to the first + chord when they
///   are closer than 1e-7); points closer than 1e-6 are merged with knots (0, 1).
/// - Three points: the middle control point makes the curve pass the middle point at f / (f + g), f and g
///   the square roots of the chord lengths; knots (0, 0, f + g, f + g) or the given range. Three equal points
///   give knots (0, 0, 1, 1).
/// Results: 0; 128 (fewer than two points; too few columns or knot places; two of three points coinciding,
/// the header then already (FLAGS, 3, 4, 2); a coordinate, given parameter or used end tangent that is not
/// a finite number, or a result that would overflow); 256 (the cubic system cannot be solved; the header
/// is kept). On a failure the points and knots are left as they were, and the header of two or three
/// points is (FLAGS, 2, 2, 1) or (FLAGS, 3, 4, 2).
int QDB_GEOX_GAXINTER(CurveHeader& header, PointColumns points, std::span<double> knots,
                      const std::optional<EndTangents>& tangents = std::nullopt);

/// A cubic interpolation.
struct CubicInterpolation {
    std::vector<double> control_points;  ///< rows x control_point_count, column by column
    std::vector<double> knots;           ///< control_point_count + 2 values
    int control_point_count = 0;
};

/// The cubic B-spline through the first `count` (at least 2) columns of `points`, steered by `flags`:
/// parameter steps centripetal, chord length, given (the first steps of equal parameters below 0.01 x the
/// length tolerance are skipped, so a knot vector of an earlier call serves), or else the chord length
/// modified by the turning angles (each at most a right angle); end conditions natural, given tangents, or
/// else Bessel. Points closer than 1e-6 are coincident: then chord lengths and natural ends are used,
/// duplicates at the ends are dropped and three coincident points make a corner. All points coincident give
/// copies of the first with uniform knots from 0 to 1. Empty when the system cannot be solved, for fewer than
/// two points or three rows, and when a number it reads is not finite or a result would overflow.
std::optional<CubicInterpolation> QDB_GEO_INTERCUBIC(int flags, const PointColumns& points, int count,
                                                     std::span<const double> parameters,
                                                     const std::optional<EndTangents>& tangents);

/// An area header (at least 16 words): option bits, points per row and rows on entry; on return the
/// control points along u and v, the knots along u and v and the two degrees, the rest 0.
using AreaHeader = std::span<int>;

/// Points of a grid P(:, i, j): `rows` values, `columns` points along u, `layers` rows along v.
struct PointGrid {
    std::span<double> values;
    int rows = 3;
    int columns = 0;
    int layers = 0;
};

/// Interpolates a grid of header[1] points per row and header[2] rows by a tensor-product B-spline
/// surface: every row through `QDB_GEOX_GAXINTER`, then every column of the control points, with the option
/// bits of header[0] less the given tangents; `u` and `v` receive the mean knot vectors of the rows and the
/// columns (the surface passes exactly through the grid when all rows have the same knots and all columns
/// the same). Along u: degree min(points - 1, 3), points + 2 control points from four points on.
/// Results as `QDB_GEOX_GAXINTER`; header words 1 to 15 are 0 on a failure, and the grid and knots are then
/// left as they were.
int QDB_GEOX_GARINTER(AreaHeader header, PointGrid grid, std::span<double> u, std::span<double> v);

}  // namespace qvx::geo
