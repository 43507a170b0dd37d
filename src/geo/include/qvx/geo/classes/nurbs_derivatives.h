#pragma once

// The point and the derivatives of one span of a NURBS curve and of one patch of a NURBS surface.
//
// The data are span-local. With p the degree and k = p + 1 the order in a direction:
// - knots: the 2p knots that influence the span, increasing; the span runs from knots[p - 1] to knots[p].
//   A span of no length gives all basis functions 0, so every row of the result is 0.
// - control points: k in each direction, each a block of `dim` coordinates followed, for a rational form, by
//   the weight (h = dim + 1 values, else h = dim). The coordinates of a rational form are the weighted
//   (homogeneous) ones: (w x, w y, w z, w).
// - result: one row of `dim` values per derivative, row 0 the point, each row `out_stride` values after the
//   one before. Every row is cleared first, so derivatives above the degree of a polynomial form are 0.
//
// A span in Bezier form (all knots left of it equal to its start, all right of it to its end) is evaluated
// by subdivision from the nearer end, which also finds the limit point of a rational span whose
// homogeneous point vanishes there. The routines keep no state and allocate nothing: they may run in
// parallel on different data. A degree of 0 or above `nurbs_max_degree`, derivatives above that order, no
// coordinates and more than `nurbs_max_values` values a control point are refused, as are strides that would
// lay values over one another or before the caller's arrays: an `out_stride` below `dim` where more than one
// row is asked for, and a patch's `row_stride` or `point_stride` below h. A curve's control points of a
// stride below h lie one after the other.
//
// The exported forms `qvx_geo_nurbs_curve_derivs` and `qvx_geo_nurbs_surface_derivs` take every argument
// by address and answer the same status, also written to their last argument.

namespace qvx::geo {

inline constexpr int nurbs_max_degree = 31;
inline constexpr int nurbs_max_values = 8;

/// What the routines answer.
namespace nurbs_status {
/// a vanishing weight, sizes beyond the limits, or a result that is not finite (from an input that is not, or
/// beyond the range of numbers); the result is not usable
inline constexpr int failed = 0;
inline constexpr int done = 1;
}  // namespace nurbs_status

/// One span of a curve. Control point i (0 to p) starts at ctrl + i `stride` values.
struct NurbsCurveSpan {
    int dim = 3;
    int order = 4;
    bool rational = false;
    const double* ctrl = nullptr;
    int stride = 3;
    const double* knots = nullptr;
};

/// One patch of a surface. Control point (i, j), i along u and j along v, starts at
/// ctrl + i `row_stride` + j `point_stride` values.
struct NurbsSurfacePatch {
    int dim = 3;
    int order_u = 4;
    int order_v = 4;
    bool rational = false;
    const double* ctrl = nullptr;
    int row_stride = 12;
    int point_stride = 3;
    const double* knots_u = nullptr;
    const double* knots_v = nullptr;
};

/// The point and derivatives 1 to `nder` of the curve span at `u`, rows 0 to `nder` of `out`. Fails for a
/// rational span whose weight at `u` is 0, unless it is a span in Bezier form whose homogeneous point
/// vanishes as a whole there, which gives the limit point.
int nurbs_curve_span_derivs(const NurbsCurveSpan& span, double u, double* out, int out_stride, int nder);

/// `nurbs_curve_span_derivs` of the span moved so that its first control point of a weight other than 0 lies at
/// the origin, the point moved back. Its first three coordinates are taken for a position, the others are kept.
/// In exact arithmetic the result is the same; far from the origin the derivatives, differences of the control
/// points, no longer carry the rounding of the sums of their large coordinates, and keep the precision of the
/// span's own size.
int nurbs_curve_span_derivs_moved(const NurbsCurveSpan& span, double u, double* out, int out_stride, int nder);

/// The point and the mixed partial derivatives S^(a,b) with a + b <= `nder` of the surface patch at (u, v),
/// one row each, by total order and within one order by falling a: (0,0), (1,0), (0,1), (2,0), (1,1), (0,2),
/// (3,0), ... ((nder + 1)(nder + 2)/2 rows). Fails for a rational patch whose weight at (u, v) is 0.
int nurbs_surface_span_derivs(const NurbsSurfacePatch& patch, double u, double v, double* out, int out_stride,
                              int nder);

/// The binomial coefficient C(a + b, a); 0 when a or b is negative.
double nurbs_binomial(int a, int b);

}  // namespace qvx::geo
