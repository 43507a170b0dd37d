// A point in the quads of a slot: in space, within an element's thickness or along a direction, and in the
// plane of a plane system.

#include <algorithm>
#include <cmath>

#include "../tables/element_build.h"
#include "qvx/d/structure/groups.h"
#include "qvx/d/structure/location.h"
#include "qvx/geo/spatial/point_location.h"

namespace qvx::d::structure {
namespace {

constexpr Word quad_code = 200;
// The quotient of the option word by 8192 is matched against a negative group filter: options
// 24576 to 32767 give 3 and answer to filter group -3.
constexpr int group_option_divisor = 8192;
constexpr int interpolated_thickness_bit = 0x100;
// Dividing by 64 and keeping two bits reads bits 6 and 7 of the option word, so an option of 128
// gives case 2 in `within_thickness`.
constexpr int material_position_divisor = 64;
// Below this share the direction runs almost parallel to the quad, and dividing by it would throw
// the projected point far away.
constexpr float least_direction_share = 1e-4f;
// A quad whose normal has less than this along the third axis is seen edge-on; its projection
// collapses towards a line and has no usable inverse map.
constexpr float least_normal_share = 1e-5f;

// How far a point may lie from the reference surface, in thicknesses, by where the material lies.
constexpr float centred_reach = 0.5005f;
constexpr float beside_near = 0.001f;
constexpr float beside_far = 1.001f;

using Point = std::array<float, 3>;

float dot(const Point& a, const float* b) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

Point minus(const Point& a, const Point& b) {
    return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}

/// The four corners of a quad; a triangle's fourth is its third. Empty when a node has no position.
std::optional<std::array<Point, 4>> quad_corners(const C_SYSTEM& system, const C_QUAD& quad) {
    std::array<Point, 4> corners;
    for (std::size_t k = 0; k < 4; ++k) {
        // Node 0 in fourth place marks a triangle. Repeating the third node keeps the four-corner
        // map usable for both shapes.
        const int node = k == 3 && quad.NODES[3] == 0 ? quad.NODES[2] : quad.NODES[k];
        const auto point = node_point(system, node);
        if (!point) {
            return std::nullopt;
        }
        corners[k] = *point;
    }
    return corners;
}

// The weights follow the corner order (-1,-1), (1,-1), (1,1), (-1,1) and sum to 1: s = 1, t = -1
// gives 0, 1, 0, 0, and the centre gives 0.25 four times.
std::array<float, 4> bilinear(float s, float t) {
    return {(1 - s) * (1 - t) / 4, (1 + s) * (1 - t) / 4, (1 + s) * (1 + t) / 4, (1 - s) * (1 + t) / 4};
}

/// The natural coordinates of (x, y) in the quad of the plane corners, when it lies inside.
std::optional<std::array<float, 2>> map_into(const std::array<std::array<float, 2>, 4>& corners, float tolerance,
                                             float x, float y) {
    std::array<geo::PointColumn, 4> corner_columns;
    for (std::size_t k = 0; k < 4; ++k) {
        corner_columns[k] = {tolerance, corners[k][0], corners[k][1], tolerance};
    }
    // The two calls belong together and in this order: the first hands over the corners, the
    // second passes only the point and relies on what the first prepared.
    int prepare[] = {0};
    geo::CQHIDD(prepare, corner_columns);
    int map[] = {-1, 0};
    geo::PointColumn column{0, x, y, 0};
    geo::CQHIDD(map, std::span(&column, 1));
    // The second call answers through its arguments: `map[1]` stays 0 for a point outside,
    // otherwise the column's x and y have been overwritten with the natural coordinates.
    if (map[1] == 0) {
        return std::nullopt;
    }
    return std::array<float, 2>{column.x, column.y};
}

// A positive group asks for membership by element number, a negative one compares the option word,
// and 0 accepts every quad. A material of 0 or below accepts every material.
bool passes_filter(const C_QUAD& quad, const LocationFilter& filter, std::optional<int> system) {
    if (filter.group > 0 && !IS_IN_SGRP(filter.group, quad_code, quad.NR, system)) {
        return false;
    }
    if (filter.group < 0 && quad.QUAD_OPT() / group_option_divisor != -filter.group) {
        return false;
    }
    return filter.material <= 0 || quad.MAT() == filter.material;
}

// The bounds may come in either order, so the one-sided cases below also work for a negative
// thickness, which swaps them.
bool between(float value, float a, float b) {
    return value >= std::min(a, b) && value <= std::max(a, b);
}

/// Whether the normal distance `h` lies in the material of thickness `thickness`.
bool within_thickness(const C_QUAD& quad, float h, float thickness) {
    // With thickness 0.2, case 0 accepts h from -0.1001 to 0.1001, case 1 from -0.2002 to 0.0002
    // and case 2 from -0.0002 to 0.2002. The remaining value, 3, sets no limit.
    switch ((quad.QUAD_OPT() / material_position_divisor) & 3) {
        case 0:
            return std::fabs(h) <= centred_reach * std::fabs(thickness);
        case 1:
            return between(h, beside_near * thickness, -beside_far * thickness);
        case 2:
            return between(h, -beside_near * thickness, beside_far * thickness);
        default:
            return true;
    }
}

/// The point in the quad at `position`, or empty when it does not lie there.
std::optional<QuadPoint> locate_in_quad(const C_SYSTEM& system, const C_QUAD& quad, const Point& point,
                                        const std::optional<Point>& direction) {
    const float* normal = &quad.AXES[6];
    Point tested = point;
    float step = 0;
    if (direction) {
        const float share = dot(*direction, normal);
        if (std::fabs(share) < least_direction_share) {
            return std::nullopt;
        }
        // `step` is the signed multiple of the direction between the point and the quad's plane
        // through `XM`. A point 2 above the plane with direction opposite to the normal has share
        // -1 and step -2, and subtracting -2 times the direction lands it on the plane.
        step = dot(minus(point, quad.XM), normal) / share;
        for (std::size_t axis = 0; axis < 3; ++axis) {
            tested[axis] = point[axis] - step * (*direction)[axis];
        }
    }
    // This cheap box test spares the node look-ups and the inverse map for distant quads. Without
    // a direction it also limits the distance off the plane.
    for (std::size_t axis = 0; axis < 3; ++axis) {
        if (std::fabs(tested[axis] - quad.XM[axis]) > quad.R) {
            return std::nullopt;
        }
    }
    const auto corners = quad_corners(system, quad);
    if (!corners) {
        return std::nullopt;
    }
    std::array<std::array<float, 2>, 4> plane;
    std::array<float, 4> heights{};
    // Corners are expressed in the element's own axes, relative to `XM`. Their heights along the
    // normal are kept because four nodes need not lie in one plane.
    for (std::size_t k = 0; k < 4; ++k) {
        const Point offset = minus((*corners)[k], quad.XM);
        plane[k] = {dot(offset, &quad.AXES[0]), dot(offset, &quad.AXES[3])};
        heights[k] = dot(offset, normal);
    }
    const Point offset = minus(tested, quad.XM);
    const auto natural = map_into(plane, system.TOL, dot(offset, &quad.AXES[0]), dot(offset, &quad.AXES[3]));
    if (!natural) {
        return std::nullopt;
    }
    const auto [s, t] = *natural;
    // The third local coordinate is the step along the direction; without a direction it is
    // replaced below by the normal distance.
    QuadPoint found{{s, t, step}, bilinear(s, t)};
    if (!direction) {
        float thickness = quad.THICK;
        float surface = 0;
        if (quad.QUAD_OPT() & interpolated_thickness_bit) {
            thickness = 0;
            for (std::size_t k = 0; k < 4; ++k) {
                thickness += found.shape[k] * quad.THICK_N[k];
            }
        }
        // The distance is taken from the surface interpolated through the corners, not from the
        // flat plane. Heights of 0.1 at all corners and a point 0.15 above the plane leave h =
        // 0.05.
        for (std::size_t k = 0; k < 4; ++k) {
            surface += found.shape[k] * heights[k];
        }
        const float h = dot(offset, normal) - surface;
        if (!within_thickness(quad, h, thickness)) {
            return std::nullopt;
        }
        found.local[2] = h;
    }
    return found;
}

}  // namespace

int IS_INQUAD(const Point& point, QuadPoint* where, const LocationFilter& filter, const std::optional<Point>& direction,
              std::optional<int> system) {
    // The mapping has to precede `mapped_system()`, which otherwise would yield the slot mapped
    // before.
    const ScopedMapping mapping(system);
    const C_SYSTEM& mapped = mapped_system();
    // Taking the smaller of the two counts keeps every position within the table, even when the
    // block count has been set apart from it.
    const int count = std::min(mapped.block(ElementKind::quad).count, static_cast<int>(mapped.QUAD.size()));
    for (int position = std::max(filter.start, 1); position <= count; ++position) {
        const C_QUAD& quad = mapped.QUAD[static_cast<std::size_t>(position - 1)];
        if (!passes_filter(quad, filter, system)) {
            continue;
        }
        // The lowest matching position from `filter.start` on wins, so passing the answer plus 1
        // as the start finds the next match. `where` is left untouched when nothing is found.
        if (const auto found = locate_in_quad(mapped, quad, point, direction)) {
            if (where) {
                *where = *found;
            }
            return position;
        }
    }
    return 0;
}

int IS_INQUAD2D(const std::array<float, 2>& point, QuadPoint* where, const LocationFilter& filter,
                std::optional<int> system) {
    const ScopedMapping mapping(system);
    const C_SYSTEM& mapped = mapped_system();
    // A damaged axis code can give an axis number beyond 3; such a plane holds no point.
    const bool plane =
        std::all_of(mapped.IAXIS.begin(), mapped.IAXIS.end(), [](int axis) { return axis >= 1 && axis <= 3; });
    // An axis number of 0 would wrap to a huge index here, but `count` is then 0 and the loop
    // never uses it.
    const auto u = static_cast<std::size_t>(mapped.IAXIS[0] - 1);
    const auto v = static_cast<std::size_t>(mapped.IAXIS[1] - 1);
    const auto w = static_cast<std::size_t>(mapped.IAXIS[2] - 1);
    const int count = plane ? std::min(mapped.block(ElementKind::quad).count, static_cast<int>(mapped.QUAD.size())) : 0;
    // Unlike in `IS_INQUAD`, the result is written out even without a match, as a default
    // `QuadPoint`.
    QuadPoint last;
    int found = 0;
    for (int position = std::max(filter.start, 1); position <= count && found == 0; ++position) {
        const C_QUAD& quad = mapped.QUAD[static_cast<std::size_t>(position - 1)];
        if (std::fabs(point[0] - quad.XM[u]) > quad.R || std::fabs(point[1] - quad.XM[v]) > quad.R ||
            !passes_filter(quad, filter, system) || std::fabs(quad.AXES[6 + w]) < least_normal_share) {
            continue;
        }
        const auto corners = quad_corners(mapped, quad);
        if (!corners) {
            continue;
        }
        // The corners are projected by dropping the third axis, so the map works directly in the
        // system's plane coordinates and no thickness is considered.
        std::array<std::array<float, 2>, 4> plane;
        for (std::size_t k = 0; k < 4; ++k) {
            plane[k] = {(*corners)[k][u], (*corners)[k][v]};
        }
        if (const auto natural = map_into(plane, mapped.TOL, point[0], point[1])) {
            last = {{(*natural)[0], (*natural)[1], 0}, bilinear((*natural)[0], (*natural)[1])};
            found = position;
        }
    }
    if (where) {
        *where = last;
    }
    return found;
}

void QDB_INI_QUAD_BOX(C_QUAD& element, std::optional<int> position) {
    C_SYSTEM& system = mapped_system();
    // The order matters: the search cube is computed first, even without a position, and a failure
    // there keeps the quad out of the octree. Insertion also needs the quad bit in `IOCT`.
    if (quad_search_cube(system, element) && position && (system.IOCT & quad_octree_bit)) {
        insert_into_octree(system, quad_octree_bit, static_cast<std::size_t>(*position), element);
    }
}

void QDB_INI_BRIC_BOX(int position, C_BRIC& element) {
    C_SYSTEM& system = mapped_system();
    // Without the node index the corner positions cannot be looked up, so the brick is left as it
    // is.
    if (system.nodes.NODE_INDEX.empty()) {
        return;
    }
    if (brick_search_cube(system, element) && (system.IOCT & brick_octree_bit)) {
        insert_into_octree(system, brick_octree_bit, static_cast<std::size_t>(position), element);
    }
}

}  // namespace qvx::d::structure
