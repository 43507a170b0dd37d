#pragma once

// Line items moved in place: through a 4 x 4 matrix, by a shift that varies along the chord, and reversed.

#include <functional>

#include "qvx/geo/numeric/transforms.h"
#include "qvx/geo/numeric/vector.h"
#include "qvx/geo/storage/geo_status.h"
#include "qvx/geo/storage/line_item.h"

namespace qvx::geo {

/// Maps the line through `matrix` (row by row; a point is the column (x, y, z, 1)):
/// - segment points with the perspective division (a weight below 1e-8 in magnitude counts as 1), segment
///   tangents as the derivatives of the image at their points, not normalised: through the 3 x 3 block for an
///   affine matrix, (A t - P' (r . t)) / w for a projective one (P' the point's image, w its weight, r the last
///   row's first three entries);
/// - control points of type 5 as points; the homogeneous control points of types 6 and 7 (rows 1 to 3 and the
///   weight) multiplied by the whole matrix, so only a projective matrix changes their weights. A projective
///   matrix (M(4,1), M(4,2) or M(4,3) not 0) makes a type-5 line of type 6 first, with weights 1;
/// - the weighted z reference of type 7 (rows 4 to 6) through the 3 x 3 block, as a direction;
/// - the box becomes one that encloses the mapped box.
/// - `tnorm` to the normal of the moved plane, M^-T `tnorm` at unit length, which stays on the side of M `tnorm`,
///   so that a z reference points where the moved up direction points. Under a mirror (a block of negative
///   determinant) the signed radii and curvatures of the segments change sign, as the way the line turns about
///   the normal does, so that an arc or a whole circle is the image of the one before. A block that leaves the
///   normal no direction keeps it and the signs.
/// - under a matrix that is not projective, each segment's length `du`, radius, curvatures and (for an
///   alignment element, whose tangents count by length and keep theirs) `extra2` scaled by the factor the block
///   scales its curve by: the block's own where it scales every direction alike, else an arc's in its plane and
///   a straight's along it, so that every station gives the image of its point before.
/// Stations, knots, domain and `orient_dir` stay, also when the matrix scales or mirrors: axis variables,
/// placements and tables are keyed by station. A referring line is left as it is, box and all, and so is a line
/// that the matrix would not leave finite: a matrix with NaN or an infinity, one that carries the line beyond the
/// largest double, or a projective one whose weight vanishes or changes sign within the line's box, which would
/// carry part of the line through infinity; and a line of segments holding an arc whose plane an affine block
/// scales unequally (it would be an ellipse), an alignment's curved element under a block that does not scale
/// every direction alike, or an arc, transition or cubic of any length under a projective matrix, which makes a
/// conic or a rational cubic of it; a straight's length under a projective matrix becomes its image's. False for
/// such a line alone. A matrix whose weight is negative over the whole box is taken as its opposite, which takes every
/// point to the same image, so that tangents and weights keep their sign. A matrix whose last row holds only
/// rounding (the weight it gives strays from M(4,4) by at most 1e-12 of it over the line's box, times the condition
/// of the matrix's affine part in the largest row sum norm, counted up to 1e6) is taken as the affine matrix it is,
/// without those entries.
bool QDB_GEO_GLN_TRANS(Line& line, const Transform& matrix);

/// Runs `move` on the line, and puts back its segments, control points, type and box where the move leaves a
/// number of the line's geometry or box that is not finite: whether the move was kept.
bool move_keeping_finite(Line& line, const std::function<void(Line&)>& move);

/// Moves the definition points of the line in place: every segment point and control point X becomes
/// `m` (X + `a`) + `b`, every segment tangent T becomes `m` T, and `tnorm` and the signs of radii and curvatures
/// go through `m` as for
/// `QDB_GEO_GLN_TRANS`, and so do the segments' lengths, radii and curvatures, except on a line that
/// `QDB_GEO_GLN_TRANS` would refuse, which keeps them. Rational control points (types 6 and 7) are
/// moved as Cartesian points and keep their weight (the last row); one of weight 0, a direction, is only
/// multiplied by `m`. The weighted z reference of type 7 (rows 4 to 6) is multiplied by `m` alone. The
/// stations, the domain, the box and all tables stay. A referring line is left as it is.
/// With `m` a rotation, `a` = -C and `b` = C the line turns about an axis through C.
void QDB_GEO_GLN_TRANS_0(Line& line, const Mat3& m, const Vec3& a = {}, const Vec3& b = {});

/// Moves every segment point and control point P of the line by (1 - t) `at_start` + t `at_end`, t being the
/// position of P's foot along the chord from the first segment's start to the last segment's end (not
/// clamped: points beyond the ends are extrapolated). Rational control points are moved as Cartesian points
/// and keep their weights; one of weight 0, a direction, only turns with the shift's change along the chord. The box
/// is taken anew from the moved geometry (`QDB_GEO_GLN_UPDATEBBOX`); tangents, stations, lengths, radii and knots stay. Nothing happens without segments or for a chord shorter
/// than 1e-6.
void QDB_GEO_GLN_SHIFT(Line& line, const Vec3& at_start, const Vec3& at_end);

/// Reverses the direction of the line in place: the segments in reverse order over the same stations, each
/// with its radius, tangents and curvatures negated and its ends (points, tangents, curvatures and the two
/// further end values) exchanged, and a piece of a transition element (`extra2` along it) placed as far from the
/// element's other end; for NURBS lines the arc-length positions `u0` renumbered from 0, the control
/// points in reverse order and the knots mirrored within the same domain. A referring line is left as it is.
/// Returns 0; `GeoStatus::failed`, with the line left as it was, for a line holding a cubic-parabola transition
/// or a piece of one: laid along its start tangent, it is not the same curve when run from its other end.
GeoStatus QDB_GEO_GLN_REVERTSENSE(Line& line);

}  // namespace qvx::geo
