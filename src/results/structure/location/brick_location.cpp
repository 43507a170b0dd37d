// A point in the bricks of a slot: candidates from the octree or the whole table, each tested by the inverse
// trilinear map.

#include <algorithm>
#include <cmath>

#include "../tables/element_build.h"
#include "qvx/d/structure/groups.h"
#include "qvx/d/structure/location.h"
#include "qvx/geo/spatial/octree.h"
#include "qvx/geo/spatial/point_location.h"

namespace qvx::d::structure {
namespace {

constexpr Word brick_code = 300;
constexpr float map_tolerance = 1.0e-6f;
constexpr float query_reach = 10;  ///< the octree query's half edge, in tolerances

using Point = std::array<float, 3>;

/// The eight corners of a brick; a tetrahedron's fourth is its third and its sixth to eighth its fifth.
std::optional<std::array<geo::Vec3f, 8>> brick_corners(const C_SYSTEM& system, const C_BRIC& brick) {
    std::array<geo::Vec3f, 8> corners;
    for (std::size_t k = 0; k < 8; ++k) {
        int node = brick.NODES[k];
        if (node < 1 && (k == 3 || k > 4)) {
            node = brick.NODES[k == 3 ? 2 : 4];
        }
        const auto point = node_point(system, node);
        if (!point) {
            return std::nullopt;
        }
        corners[k] = {(*point)[0], (*point)[1], (*point)[2]};
    }
    return corners;
}

std::array<float, 8> trilinear(const Point& local) {
    constexpr float signs[8][3] = {{-1, -1, 1},  {1, -1, 1},  {1, 1, 1},  {-1, 1, 1},
                                   {-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1}};
    std::array<float, 8> weights{};
    for (std::size_t k = 0; k < 8; ++k) {
        weights[k] = (1 + signs[k][0] * local[0]) * (1 + signs[k][1] * local[1]) * (1 + signs[k][2] * local[2]) / 8;
    }
    return weights;
}

/// Whether the point, mapped to natural coordinates just outside the brick, lies within the tolerance of the
/// brick's surface: its coordinates are clamped to the brick and mapped back.
bool near_surface(const std::array<geo::Vec3f, 8>& corners, const Point& point, const geo::Vec3f& local,
                  BrickTest& test) {
    Point clamped{local.x, local.y, local.z};
    for (float& value : clamped) {
        value = std::clamp(value, -1.0f, 1.0f);
    }
    test.found = {clamped, trilinear(clamped)};
    geo::Vec3f image;
    for (std::size_t k = 0; k < 8; ++k) {
        image += test.found.shape[k] * corners[k];
    }
    return std::hypot(point[0] - image.x, point[1] - image.y, point[2] - image.z) <= test.tolerance;
}

/// The octree query kept between calls, so that a later start continues it, and the octree it searches.
struct KeptQuery {
    const geo::OctTree* tree = nullptr;
    geo::OctIterator query;
};

KeptQuery& kept_query() {
    static KeptQuery kept;
    return kept;
}

int first_in_octree(const C_SYSTEM& system, const Point& point, int start, BrickTest& test) {
    KeptQuery& kept = kept_query();
    geo::OctIterator& query = kept.query;
    // A later start continues the search of the same octree. Without one (another slot's, or one released
    // since) the search starts anew: the bricks before `start` are passed over as they were.
    if (start < 2 || kept.tree != &system.OCT) {
        kept.tree = &system.OCT;
        geo::OCT_ITERATE_INIT(system.OCT, query,
                              geo::OctCube{query_reach * test.tolerance, {point[0], point[1], point[2]}},
                              brick_octree_bit);
    }
    const int count = static_cast<int>(system.BRIC.size());
    std::array<std::int32_t, 2> item{};
    while (geo::OCT_ITERATE(query, item)) {
        const int position = item[1];
        if (position >= start && position <= count &&
            CONTAINED(system.BRIC[static_cast<std::size_t>(position - 1)], point, test)) {
            return position;
        }
    }
    return 0;
}

int first_in_table(const C_SYSTEM& system, const Point& point, int start, BrickTest& test) {
    const int count = static_cast<int>(system.BRIC.size());
    for (int position = start; position <= count; ++position) {
        if (CONTAINED(system.BRIC[static_cast<std::size_t>(position - 1)], point, test)) {
            return position;
        }
    }
    return 0;
}

}  // namespace

bool CONTAINED(const C_BRIC& brick, const Point& point, BrickTest& test) {
    const float reach = brick.R + test.tolerance;
    for (std::size_t axis = 0; axis < 3; ++axis) {
        if (std::fabs(point[axis] - brick.XM[axis]) > reach) {
            return false;
        }
    }
    if (test.group > 0 && !IS_IN_SGRP(test.group, brick_code, brick.NR, test.system)) {
        return false;
    }
    if (test.material > 0 && test.material != brick.MAT) {
        return false;
    }
    const auto corners = brick_corners(mapped_system(), brick);
    if (!corners) {
        return false;
    }
    const geo::BrickLocation location = geo::CBHIDD8({point[0], point[1], point[2]}, *corners, map_tolerance);
    if (location.result == geo::solid_result::inside) {
        test.found = {{location.local.x, location.local.y, location.local.z}, location.weights};
        return true;
    }
    return location.result == geo::solid_result::outside && near_surface(*corners, point, location.local, test);
}

void forget_brick_query() {
    kept_query() = KeptQuery{};
}

int IS_INBRIC(const Point& point, BrickPoint* where, const LocationFilter& filter, std::optional<float> tolerance,
              std::optional<int> system) {
    const ScopedMapping mapping(system);
    const C_SYSTEM& mapped = mapped_system();
    if (mapped.BRIC.empty()) {
        return 0;
    }
    const int start = std::max(filter.start, 1);
    BrickTest test{tolerance.value_or(mapped.TOL), filter.group, filter.material, system, {}};
    const int found = (mapped.IOCT & brick_octree_bit) ? first_in_octree(mapped, point, start, test)
                                                       : first_in_table(mapped, point, start, test);
    if (where) {
        *where = found > 0 ? test.found : BrickPoint{};
    }
    return found;
}

}  // namespace qvx::d::structure
