#pragma once

// The evaluations of the single area types behind `QDB_GEO_GAREA8` (area_evaluation.h), each on the end of
// an area's reference chain at parameters already brought into the domain. They fill `result` up to
// `derivatives` (the normal is du x dv, the area element its length) and leave the domain handling, the
// projection and the trace to the core. The lines of Coons patches, rotations and sweeps are read from the
// area's slot by number (kind chosen by the number) and evaluated by `QDB_GEO_GAXIS8`.

#include "qvx/geo/evaluation/area_evaluation.h"

namespace qvx::geo {

/// The plane O + u e1 + v e2: du = e1, dv = e2, the stored e3 as the normal and |e3| as the area element.
void evaluate_plane(const Area& area, double u, double v, AreaPoint& result);

/// A NURBS surface (types 3, 7, 8; 8 with weights) on the span that holds (u, v). Where du (dv) is shorter
/// than 1e-6 it is taken 1 % of the way towards the middle of the v (u) range instead, the result gets
/// `area_code::repaired_du` (`repaired_dv`) and the second derivatives are 0. 128 for knots or control points
/// that do not fit the counts and degrees, or a zero weight.
int evaluate_nurbs(const Area& area, double u, double v, AreaDerivatives derivatives, AreaPoint& result);

/// `QDB_GEO_EVAL_COON`: the Coons patch over its four boundary lines (definition 2 to 5), bilinear (kind 1)
/// or bicubic (kind 2) blending of the lines with the stored corner points, and for kind 2 the corner
/// derivatives, over the patch range of parameters 21 to 24. Lines 1 and 2 are the edges s = 0 and 1 (line 1
/// run against its stations), lines 3 and 4 the edges t = 0 and 1 (line 4 run against its stations). The
/// lines are evaluated with `options`. The second derivatives are 0. Returns the last line's code; 128 for a
/// patch range below 1e-8, a kind other than 1 and 2, or a line that is missing or fails.
int QDB_GEO_EVAL_COON(const Area& area, Options options, AreaDerivatives derivatives, double u, double v,
                      AreaPoint& result);

/// `QDB_GEO_GAREA_ROT`: the generating line (definition 1) turned about the area's first axis through its
/// origin. Parameter 12 of 0 is the scaled form: station p11 u, angle v / p13 (radians). Any other value is
/// the polar form: (u, v) are plane coordinates, r = |(u, v)| gives the station (r - p13) p11 + the line's
/// start station and atan2(v, u) the angle. At r = 0 the angle is 0 and du, dv are the limits along that
/// direction (du the turned line tangent, dv that tangent a quarter turn further), the second derivatives 0.
/// The line is clamped to its domain and extended beyond it. Returns 0; 128 for a missing line, else the
/// line's nonzero code.
int QDB_GEO_GAREA_ROT(const Area& area, double u, double v, AreaDerivatives derivatives, AreaPoint& result);

/// `QDB_GEO_GAREA_SWEE`: the profile line (definition 1) at station m + (v - m) p10, m its mean station,
/// moved along the first axis by u (no path line, definition 2 of 0), or carried along the path line at
/// station m + (u - m) p9 in the path's local axes, the profile read in the area's frame. A stored third
/// axis of nearly no length takes the frame from the path at station p1. Along a path du is p9 times the
/// path tangent, leaving out the turning of the path's axes; the second derivatives likewise leave it out.
/// Returns the last line's code; 128 for a missing line or a failing evaluation.
int QDB_GEO_GAREA_SWEE(const Area& area, double u, double v, AreaDerivatives derivatives, AreaPoint& result);

}  // namespace qvx::geo
