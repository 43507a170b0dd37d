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

}  // namespace qvx::geo
