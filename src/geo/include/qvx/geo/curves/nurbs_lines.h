#pragma once

// A line item as a NURBS curve: its set-up from control points and knots, its bounding box, its division into
// segments of bounded turning with their arc lengths, and the linear change of its parameter domain.
//
// NURBS lines are of type 5 (control points x, y, z), 6 (homogeneous: w x, w y, w z, w) or 7 (w x, w y, w z,
// three further weighted values, w), the weight last; `cpt` holds the control points column by column. Knots are
// stored without the outer two of the clamped vector: degree p and n control points give n + p - 1 knots, the
// first and last p of them equal, and the domain `smin` to `smax` runs from the first to the last. The station of a
// NURBS line is its parameter.

#include <optional>
#include <span>

#include "qvx/geo/curves/point_list.h"
#include "qvx/geo/storage/geo_status.h"
#include "qvx/geo/storage/line_item.h"

namespace qvx::geo {

/// Option bits of `QDB_GEO_GLN_SETUPNURBS` beside the requested type in bits 0 to 2.
namespace nurbs_setup {
inline constexpr int type_bits = 7;          ///< 5, 6 or 7; anything else asks for the most the rows allow
inline constexpr int homogeneous = 64;       ///< the points are already multiplied by their weights
inline constexpr int keep_parameters = 128;  ///< the domain is not mapped onto [0, arc length]
}  // namespace nurbs_setup

/// Makes `line` the NURBS curve of degree `degree` (at least 1, at most points - 1) through the control
/// points `points` and the knots `knots`, its own data replaced (its reference is not followed).
/// - Type: the one requested in the option bits where the rows allow it, else the most they allow: 7 rows
///   or more give type 7, 4 to 6 rows type 6, 3 rows type 5. Rows beyond the type's are ignored, and unless
///   `nurbs_setup::homogeneous` is set the coordinates are multiplied by the weight (the type's last row).
/// - Knots: in the stored form only (n + p - 1 values, the end values repeated p times); the leading run of
///   equal knots (within 1e-7 of their range, at least 1e-8) is skipped up to p values, so the full clamped
///   vector of n + p + 1 values does not fit: it yields other spans and may fail.
///   Too few knots give uniform ones over the range of those given ([0, 1] for none, [g, g + 1] for one).
/// - Then the box, the segments and the arc length are set up and, unless `nurbs_setup::keep_parameters`,
///   the domain is mapped onto [0, arc length].
/// Returns 128, the line untouched, for fewer than 3 rows or fewer than 2 points, a knot or a value of the
/// type's rows that is not finite, or knots that decrease. Returns 128 with the new
/// NURBS data and box but no segments and the domain not mapped when the curve cannot be divided into
/// segments (a vanishing weight, no knot span) or is shorter than 1e-8.
GeoStatus QDB_GEO_GLN_SETUPNURBS(Line& line, int options, int degree, const PointList& points,
                                 std::span<const double> knots);

/// Recomputes `cbox` from the control points (Cartesian) of a line that has them, else from the cubic Bezier
/// points of its segments (which can make it larger than the curve), else sets it to zeros. A line holding an
/// arc or transition of more than half a turn, which those points no longer enclose, takes the box that
/// `QDB_GEO_BBOX8` gives, of its pieces of at most a quarter turn, and so does a rational line with segments whose
/// control points carry weights of both signs, whose curve leaves their hull. A NURBS line without points gets centre 0
/// and half extents -1.79e307.
void QDB_GEO_GLN_UPDATEBBOX(Line& line);

/// The result of dividing a NURBS line into segments.
struct SegmentSetUp {
    GeoStatus status = GeoStatus::failed;
    std::optional<double> length;  ///< the arc length, once it is measured (also when a later step fails)
};

/// Replaces the segments of the NURBS line itself (its reference is not followed) by pieces between its
/// breaks, the knots of multiplicity at least the degree across which the tangent turns by 20 degrees
/// (degree 1) or 10 degrees (higher degrees) or more. Between two breaks the line is cut into one piece for
/// every 61 degrees its sampled tangent turns, begun, at equal parameter steps: where the turning gathers in
/// part of the stretch, a piece there turns by more. Each segment holds its parameters `s0`, `s1`, its points,
/// its first derivatives `t0`, `t1` (not normalised; at a corner those of its own side), its curvatures about
/// `tnorm` (`k0`, `k1`; about z when `tnorm` is shorter than 1e-6) and across it (`extra0`, `extra1`), all
/// magnitudes, and its arc-length position `u0` and length `du`, from Gauss rules of 3 to 16 points a knot span,
/// each span's rule taken again on halves until they agree with it within 1e-13 of the span's length, or within
/// the rounding of its control points where that is more (far from the origin); within a
/// span, positions are taken in proportion to the parameter.
/// Fails with 128, the segments untouched, for a line that is no NURBS line, a knot vector without a span or
/// not clamped at its end, a vanishing weight at a knot or Gauss point, weights of other signs that vanish
/// between them (the line runs through infinity), or an arc length beyond the largest number.
SegmentSetUp QDB_GEO_GLN_SETUPSEGMENTS(Line& line);

/// Maps the domain of the line at the end of `line`'s reference chain linearly onto [start, end]: the knots
/// of a NURBS line, the segment stations `s0` and `s1`, and the segment tangents `t0` and `t1` (divided by the
/// scale, as derivatives by the parameter), however much longer or shorter the target is than the domain.
/// Nothing changes for a domain without a finite, nonzero length or a target that is reversed, shorter than
/// 1e-8, or without a finite length. Arc lengths, points and the box stay.
void QDB_GEO_GLN_SCALEPARAM(Line& line, double start, double end);

}  // namespace qvx::geo
