/*
 * Converts between a quadrilateral's parameters and points: evalQuad blends the four corners
 * bilinearly, while pointInQuad has DCQHIDD4 locate a point and spreads the answer over the
 * caller's arrays.
 */
#include "qvx/geo/classes/quadrilaterals.h"

#include <algorithm>
#include <array>

#include "qvx/geo/spatial/point_location.h"

namespace qvx::geo {

void evalQuad(const double corners[][3], const double* xi, Point3d& result) {
    const double u = xi[0];
    const double v = xi[1];
    // The weights sum to 1: (-1, -1) gives corner 0 alone, (0, 0) gives 1/4 of each.
    const std::array<double, 4> weights{(1 - u) * (1 - v) / 4, (1 + u) * (1 - v) / 4, (1 + u) * (1 + v) / 4,
                                        (1 - u) * (1 + v) / 4};
    result.set(0, 0, 0);
    for (std::size_t k = 0; k < 4; ++k) {
        result += weights[k] * Vector3d(corners[k]);
    }
}

int pointInQuad(const Point3d& p, const double corners[][3], double tol, double* xi, double* weights) {
    const std::array<Vec3, 4> corner_points{load3(corners[0]), load3(corners[1]), load3(corners[2]), load3(corners[3])};
    const QuadLocation location = DCQHIDD4(p.toVec3(), corner_points, tol);
    xi[0] = location.xi;
    xi[1] = location.eta;
    // The array needs room for three values, though evalQuad reads only two.
    xi[2] = location.distance;
    std::copy(location.weights.begin(), location.weights.end(), weights);
    return location.status;
}

}  // namespace qvx::geo
