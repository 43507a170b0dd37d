#pragma once

// Locating a point in the quads and bricks of a structural system, and the search cubes of single elements.
//
// A quad's natural coordinates (s, t) run from -1 to 1 across it, with the weights N1 = (1 - s)(1 - t)/4,
// N2 = (1 + s)(1 - t)/4, N3 = (1 + s)(1 + t)/4, N4 = (1 - s)(1 + t)/4 in the order of its nodes. A brick's
// (xi, eta, zeta) likewise, its nodes 1 to 4 on the face zeta = +1 and 5 to 8 on zeta = -1. A triangle's fourth
// corner is its third, a tetrahedron's corners 6 to 8 its fifth. Elements with a node the node tables do not
// hold are passed over. The searches keep no state of their own except the brick search's octree query.

#include <array>
#include <optional>

#include "qvx/d/structure/elements.h"

namespace qvx::d::structure {

/// Which elements a search takes: a material above 0 only elements of that material; a group above 0 only
/// members of that group or SGRP, for quads a group -g only those whose option bits / 8192 are g; the
/// positions from `start` on (1 when absent).
struct LocationFilter {
    int material = 0;
    int group = 0;
    int start = 1;
};

/// Where a point lies in a quad: its natural coordinates and, as the third, its distance from the reference
/// surface (without a direction) or the step along the direction; the four weights.
struct QuadPoint {
    std::array<float, 3> local{};
    std::array<float, 4> shape{};
};

/// The position (from 1) of the first quad of the mapped slot (`system`, mapped for the search, when given)
/// that holds `point`, 0 for none. Without a direction the point must lie within the element's thickness, as
/// its option bits 6 and 7 place the material (0 centred, 1 below the normal, 2 above, 3 not checked; bit
/// 0x100 interpolates the thickness from the nodes' thicknesses). With a direction the point is moved along it
/// onto the element's plane first; elements seen edge-on (|direction · normal| below 1e-4) are passed over.
int IS_INQUAD(const std::array<float, 3>& point, QuadPoint* where = nullptr, const LocationFilter& filter = {},
              const std::optional<std::array<float, 3>>& direction = std::nullopt,
              std::optional<int> system = std::nullopt);

/// The same in a plane system, in the plane of its first two axes (`IAXIS`), for quads not seen edge-on from
/// the third axis. `where` receives the coordinates and weights of the last element tried, which mean nothing
/// when none was found.
int IS_INQUAD2D(const std::array<float, 2>& point, QuadPoint* where = nullptr, const LocationFilter& filter = {},
                std::optional<int> system = std::nullopt);

/// Recomputes the search cube of `element` (0 without node tables or with a node they do not hold) and, when
/// the quads are in the mapped slot's octree and a position is given, enters it there.
void QDB_INI_QUAD_BOX(C_QUAD& element, std::optional<int> position = std::nullopt);
/// The same for a brick, which is left as it is without node tables.
void QDB_INI_BRIC_BOX(int position, C_BRIC& element);

/// Where a point lies in a brick.
struct BrickPoint {
    std::array<float, 3> local{};
    std::array<float, 8> shape{};
};

/// What `CONTAINED` tests a brick with, and what it finds.
struct BrickTest {
    float tolerance = 0;
    int group = 0;
    int material = 0;
    std::optional<int> system;
    BrickPoint found;
};

/// Whether `brick` holds `point`: within its cube widened by the tolerance, of the group and material asked,
/// and inside it by the inverse map, or within the tolerance of its surface where the map converged outside.
bool CONTAINED(const C_BRIC& brick, const std::array<float, 3>& point, BrickTest& test);

/// The position (from 1) of the first brick of the mapped slot (`system`, mapped for the search, when given)
/// that holds `point`, 0 for none (then `where` is all zeros). Candidates come from the octree when the bricks
/// are in it, in its order; a start of 2 or more continues the octree query of the previous call, so the last
/// result + 1 finds the next brick. `tolerance` is the slot's `TOL` when absent.
int IS_INBRIC(const std::array<float, 3>& point, BrickPoint* where = nullptr, const LocationFilter& filter = {},
              std::optional<float> tolerance = std::nullopt, std::optional<int> system = std::nullopt);
/// Ends the octree search that a later start of `IS_INBRIC` would continue; the next call starts a new one.
/// `release_octree` calls it.
void forget_brick_query();

}  // namespace qvx::d::structure
