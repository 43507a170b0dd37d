#pragma once

// The natural coordinates of a point in a finite element, and whether it lies inside: quadrilaterals in
// their x-y projection and in space, four-node tetrahedra and eight-node bricks.
//
// A quadrilateral's corners 1 to 4 sit at (xi, eta) = (-1, -1), (1, -1), (1, 1), (-1, 1), with the bilinear
// weights N1 = (1 - xi)(1 - eta)/4, N2 = (1 + xi)(1 - eta)/4, N3 = (1 + xi)(1 + eta)/4, N4 = (1 - xi)(1 +
// eta)/4. A brick's corners 1 to 4 are its face zeta = +1 and corners 5 to 8 its face zeta = -1, each face in
// the quadrilateral's order, with Nk = (1 ± xi)(1 ± eta)(1 ± zeta)/8 by the signs of corner k.

#include <array>
#include <cstddef>
#include <span>

#include "qvx/geo/numeric/vector.h"

namespace qvx::geo {

/// One column of the point table of `CQHIDD`: a weight or tolerance and a point; only x and y are read.
struct PointColumn {
    float w = 0;
    float x = 0;
    float y = 0;
    float z = 0;
};

/// The point flags of `CQHIDD`: 0 outside or not located, else `inside` plus the bits of the edges the
/// point lies on (a corner carries two).
namespace quad_flag {
inline constexpr int inside = 1;
inline constexpr int on_edge_eta_low = 2;   ///< eta = -1, corners 1 to 2
inline constexpr int on_edge_xi_high = 4;   ///< xi = +1, corners 2 to 3
inline constexpr int on_edge_eta_high = 8;  ///< eta = +1, corners 3 to 4
inline constexpr int on_edge_xi_low = 16;   ///< xi = -1, corners 4 to 1
}  // namespace quad_flag

/// Locates points in a quadrilateral seen in its x-y projection, in two kinds of call.
///
/// Prepare (`npt[0]` = 0): `pts[0..3]` are the corners and `pts[0].w` the tolerance. The quadrilateral is
/// kept for the following map calls (one prepared quadrilateral for the whole program, so a prepare call
/// and its map calls belong to one thread). A quadrilateral narrower than half the tolerance sets `npt[0]`
/// to -1. Corners that coincide within the tolerance (at most 1e-5 of the box size) make it a triangle.
///
/// Map (`npt[0]` = ±n): `npt[i]` receives the `quad_flag` of point `pts[i - 1]`, i = 1..n. For a negative
/// count the points' x and y are replaced by their natural coordinates (xi, eta), or, for a point that could
/// not be located, by the linear estimate of a general quadrilateral. A point counts as inside within 5e-4
/// of the parameter square and on an edge within 1e-4 of it. A map call before any prepare call locates
/// nothing: every flag is 0 and the points stay as they are.
void CQHIDD(std::span<int> npt, std::span<PointColumn> pts);

/// The number of points a map call's count word ±n names: n, for the lowest integer too.
constexpr std::size_t mapped_point_count(int count_word) {
    return count_word < 0 ? std::size_t{0} - static_cast<std::size_t>(count_word) : static_cast<std::size_t>(count_word);
}

/// Status bits of `DCQHIDD4`.
namespace quad_status {
inline constexpr int located = 0;
inline constexpr int xi_outside = 1;   ///< |xi| > 1 + tolerance
inline constexpr int eta_outside = 2;  ///< |eta| > 1 + tolerance
inline constexpr int iteration_limit = 128;
inline constexpr int singular_start = 256;
}  // namespace quad_status

/// Where a point lies on a quadrilateral in space.
struct QuadLocation {
    int status = quad_status::located;  ///< a sum of `quad_status` bits
    double xi = 0;
    double eta = 0;
    double distance = 0;              ///< from the point to the quadrilateral at (xi, eta)
    std::array<double, 4> weights{};  ///< N1..N4 at (xi, eta)
};

/// The natural coordinates of the foot of `point` on the bilinear quadrilateral `corners`, by Newton steps
/// from a linearised first guess, until two successive distances differ by less than `tolerance` (at most
/// 50 steps; `iteration_limit` beyond). A near-singular first step (determinant below 1e-12) stops at once
/// with `singular_start`. Corners on one line or at one point span no plane: they answer `singular_start` at
/// the centre (xi = eta = 0, a quarter to each corner, the distance from the point to the corners' mean).
/// The result is always filled in and finite for finite input; the outside bits are added to any status.
QuadLocation DCQHIDD4(const Vec3& point, const std::array<Vec3, 4>& corners, double tolerance);

/// Results of the solid element tests.
namespace solid_result {
inline constexpr int inside = 1;
inline constexpr int outside = 0;
inline constexpr int undetermined = -1;  ///< a degenerate element, or no convergence
}  // namespace solid_result

/// Where a point lies in a tetrahedron: its four volume coordinates (summing to 1).
struct TetrahedronLocation {
    int result = solid_result::undetermined;
    std::array<float, 4> coordinates{};
};

/// The volume coordinates of `point` in the tetrahedron `corners`: `inside` when none is below -`tolerance`
/// and none above 1 + `tolerance`; `undetermined` with zero coordinates for a tetrahedron of no volume.
TetrahedronLocation CBHIDD4(const Vec3f& point, const std::array<Vec3f, 4>& corners, float tolerance);

/// Where a point lies in a brick.
struct BrickLocation {
    int result = solid_result::undetermined;
    Vec3f local;                     ///< (xi, eta, zeta)
    std::array<float, 8> weights{};  ///< N1..N8 at `local`
};

/// The natural coordinates of `point` in the trilinear brick `corners`, by Newton steps from the centre until
/// the point is met within `tolerance`: `inside` when every coordinate is within 1 + `tolerance` in
/// magnitude. `undetermined` when the Jacobian is singular (below 2^-23) at the start or twice in a row, or
/// when 50 steps do not meet the point; `local` and `weights` are filled in every case.
BrickLocation CBHIDD8(const Vec3f& point, const std::array<Vec3f, 8>& corners, float tolerance);

}  // namespace qvx::geo
