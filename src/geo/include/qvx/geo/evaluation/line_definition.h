#pragma once

// The data that define a line, for callers that rebuild or draw it themselves: the ends of a straight line;
// the ends, centre, radius and normal of a circular one, fitted from its end points and end tangents (so
// lines not stored as arcs get an answer too); the degree, control points with weights and knots of a NURBS
// line.

#include <array>
#include <span>

#include "qvx/geo/numeric/vector.h"
#include "qvx/geo/storage/line_item.h"

namespace qvx::geo {

/// Bits of the option word of the definition routines.
namespace definition_option {
/// The ends and end tangents of a structural line (kind 31) are evaluated at its start and end station
/// rather than taken from the segments of its geometry.
inline constexpr int evaluated_ends = 1;
/// NURBS control points as stored, multiplied by their weight.
inline constexpr int weighted = 8;
}  // namespace definition_option

/// Result codes of the circle routines, OR-ed; 128 for a line that does not exist.
namespace circle_code {
inline constexpr int arc = 0;            ///< the geometry is an arc (type 1) and the centre was found
inline constexpr int not_arc = 2;        ///< added when the geometry is no arc
inline constexpr int parallel_ends = 4;  ///< the end directions are parallel and point the same way
inline constexpr int no_centre = 256;    ///< the centre construction failed otherwise
}  // namespace circle_code

/// The circle of a line. Without a centre (`parallel_ends`, `no_centre`) the centre is (0, 0, 0) and the
/// radius the largest double (infinite in single precision).
template <class Real>
struct LineCircle {
    Vector3<Real> start;
    Vector3<Real> end;
    Vector3<Real> centre;
    Real radius = 0;
    Vector3<Real> normal;  ///< the z reference of the line's geometry
};

/// The circle through the ends of `item` with its end tangents, in the plane normal to the z reference of
/// its geometry. The radius is the stored one of an arc unless the ends lie more than 5 % from it (then the
/// mean distance of the ends from the centre); 0 is taken as no stored radius. A geometry without segments
/// has its ends evaluated. Answers a `circle_code`, or 128 (nothing written) for a null item.
int QDB_GEO_GET_GLN_CIRCLE8(const Line* item, int options, LineCircle<double>& result);
/// The same in single precision; 128 (nothing written) also where an end, the centre or the normal is not
/// finite as a float, as beyond the largest float.
int QDB_GEO_GET_GLN_CIRCLE2(const Line* item, int options, LineCircle<float>& result);
/// The same for the line a descriptor names.
int QDB_GEO_GET_GLN_CIRCLE1(std::span<const int> descriptor, int options, LineCircle<float>& result);

/// The ends of the line a descriptor names, as `QDB_GEO_GET_GLN_CIRCLE1` finds them, in `start` and `end`.
/// Answers 0 for a straight line (type 0), 2 for any other, with 256 added when its centre construction
/// failed other than by parallel end directions; 128 (nothing written) when it does not exist or an end is
/// not finite as a float.
int QDB_GEO_GET_GLN_STRAIGHT1(std::span<const int> descriptor, int options, Vector3<float>& start, Vector3<float>& end);

/// A caller's arrays for the NURBS data of a line: control points as (x, y, z, weight) and knots, each with a
/// count that goes in as the number wanted and comes out as the number given.
template <class Real>
struct NurbsArrays {
    int degree = 0;
    std::span<std::array<Real, 4>> points;
    int point_count = 0;
    std::span<Real> knots;
    int knot_count = 0;
};

/// Result code of the NURBS routines for a line without control points or with fewer than three values a
/// point.
inline constexpr int no_nurbs_data = 256;

/// The NURBS data of the end of `item`'s reference chain. With both counts 0 only the degree and the stored
/// numbers of control points and knots are given. Otherwise as many control points as asked for, the arrays
/// hold and the line has, divided by their weight (above 1e-8) unless `definition_option::weighted` is set
/// (with weight 1 throughout for a line of three values a point), and as many knots alike, as stored (the
/// stored vector lacks the first and the last knot). 0; 128 (degree 0) for a null item; `no_nurbs_data`.
int QDB_GEO_GET_GLN_NURBS8(const Line* item, int options, NurbsArrays<double>& arrays);
/// The same in single precision; a control-point count below 1 only asks for the degree and the counts.
/// 128 (degree 0, the counts untouched) where a control point or knot asked for is not finite as a float,
/// as beyond the largest float.
int QDB_GEO_GET_GLN_NURBS2(const Line* item, int options, NurbsArrays<float>& arrays);
/// The same for the line a descriptor names.
int QDB_GEO_GET_GLN_NURBS1(std::span<const int> descriptor, int options, NurbsArrays<float>& arrays);

}  // namespace qvx::geo
