/*
 * Keeps integer keys under boxes in an octree and walks those near a point. Double precision input
 * passes through one conversion to a float cube, which the OCT_ routines take for the root, for
 * insertion and for searches. A search hands back a move-only iterator that owns its iteration
 * state and already holds its first key.
 */
#include "qvx/geo/classes/octree.h"

#include <algorithm>
#include <array>
#include <utility>

#include "qvx/geo/spatial/octree.h"

namespace qvx::geo {

namespace {

// Rounds centre and half size to float separately: a coordinate of 16777217 becomes 16777216.
OctCube single_precision_cube(const Point3d& centre, double half) {
    return {static_cast<float>(half), convert<float>(centre.toVec3())};
}

}  // namespace

Octree::Iterator::Iterator() = default;

Octree::Iterator::Iterator(Iterator&& other) noexcept
    : m_iteration(std::move(other.m_iteration)), m_key(std::exchange(other.m_key, 0)) {}

Octree::Iterator& Octree::Iterator::operator=(Iterator&& other) noexcept {
    if (this != &other) {
        m_iteration = std::move(other.m_iteration);
        m_key = std::exchange(other.m_key, 0);
    }
    return *this;
}

Octree::Iterator::~Iterator() = default;

Octree::Iterator& Octree::Iterator::operator++() {
    // A default-built or moved-from iterator has no iteration, so advancing it changes nothing.
    if (m_iteration) {
        std::array<std::int32_t, 1> key{};
        OCT_ITERATE(*m_iteration, key);
        m_key = key[0];
    }
    return *this;
}

Octree::Octree() : m_tree(std::make_unique<OctTree>()) {
    OCT_INIT(*m_tree);
}

Octree::Octree(const Point3d& centre, double halfSize) : m_tree(std::make_unique<OctTree>()) {
    OCT_INIT(*m_tree, single_precision_cube(centre, halfSize));
}

Octree::~Octree() = default;

void Octree::insert(const BoundingBox& box, int key) {
    // Half widths of 1, 4 and 2 give a cube of half size 4 about the box's centre.
    const Vector3d& half = box.halfwidth();
    const double largest = std::max({half.x(), half.y(), half.z()});
    const std::array<std::int32_t, 1> item{key};
    OCT_FIND(*m_tree, item, single_precision_cube(box.center(), largest));
}

Octree::Iterator Octree::firstAdjacent(const Point3d& p, double r) const {
    Iterator iterator;
    iterator.m_iteration = std::make_unique<OctIterator>();
    OCT_ITERATE_INIT(*m_tree, *iterator.m_iteration, single_precision_cube(p, r));
    ++iterator;
    return iterator;
}

}  // namespace qvx::geo
