#pragma once

// Lines brought into NURBS form, made rational, raised in degree, and joined end to start.

#include "qvx/geo/storage/geo_status.h"
#include "qvx/geo/storage/line_item.h"

namespace qvx::geo {

/// Gives the line at the end of `line`'s reference chain its NURBS form, keeping its station domain as the
/// parameter domain:
/// - a straight line (type 0) becomes a polynomial NURBS of degree 1 through the ends of its first segment;
/// - a line of type 1 or 2 a rational cubic, one Bezier piece for the circular arc that fits each segment's
///   end points and end tangents (a straight piece where the tangents run along the chord). An arc of half a
///   circle or more is made of arcs of at most a quarter circle; a closed circle is found from its `radius`,
///   `du` and `tnorm`. The pieces join with position continuity at knots of multiplicity 3.
/// The box, the segments and the domain follow. Other types are left as they are, and so is a line with a
/// segment that gives no arc (no segments, a tangent or chord of no length without a radius to go by, a
/// line whose closed circles turn more than 1e4 radians together).
void QDB_GEO_GLN_TONURBS(Line& line);

/// Makes a polynomial NURBS line (type 5) rational (type 6) with weights 1. Other lines stay as they are.
void QDB_GEO_GLN_MAKERATIONAL(Line& line);

/// Raises the degree of a NURBS line to `degree` without changing its shape, domain, segments or box.
/// Nothing happens when the line has no NURBS data or already has that degree or more.
void QDB_GEO_GLN_DEGREEELEVATE(Line& line, int degree);

/// Joins `second` to the end of `first` in place: both in NURBS form, of the higher degree and, if either
/// is rational, both rational; `first` then holds its control points followed by the second's (the joint
/// taken once, the second's homogeneous points scaled to the joint's weight, which keeps its shape), the
/// second's knots shifted to continue from the first's end (position continuity at the joint), the
/// segments of both (the second's stations shifted as its knots, its arc-length positions continued), and
/// the box of both. `second` is not changed.
/// Returns 0, or 128 when either line has no NURBS form, is of type 7, either refers to another line, or the
/// second starts further than 5 % of the smaller box half-diagonal from the end of the first. A failure
/// may leave `first` converted to NURBS form, rational or raised in degree, its shape unchanged.
GeoStatus QDB_GEO_GLN_APPEND(Line& first, const Line& second);

}  // namespace qvx::geo
