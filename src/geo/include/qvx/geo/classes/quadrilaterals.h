#pragma once

// Bilinear quadrilaterals given by four corners in the order of their natural corners (-1, -1), (+1, -1),
// (+1, +1), (-1, +1): the point at natural coordinates and the natural coordinates of a point.

#include "qvx/geo/classes/points_and_vectors.h"

namespace qvx::geo {

/// The point at natural coordinates (xi[0], xi[1]) of the quadrilateral `corners`, by the bilinear weights
/// N1 = (1 - xi)(1 - eta)/4, N2 = (1 + xi)(1 - eta)/4, N3 = (1 + xi)(1 + eta)/4, N4 = (1 - xi)(1 + eta)/4.
void evalQuad(const double corners[][3], const double* xi, Point3d& result);

/// The natural coordinates of the foot of `p` on the quadrilateral `corners` (qvx/geo/spatial/
/// point_location.h, `DCQHIDD4`). Writes xi, eta and the distance of `p` from the foot to `xi[0..2]` and the
/// four weights at the foot to `weights[0..3]`. Returns the status: 0 when the foot lies in the quadrilateral
/// widened by `tol`, plus 1 when |xi| > 1 + tol, plus 2 when |eta| > 1 + tol, plus 128 when the iteration
/// did not converge, or 256 when its first step met a singular system or the corners span no plane.
int pointInQuad(const Point3d& p, const double corners[][3], double tol, double* xi, double* weights);

}  // namespace qvx::geo
