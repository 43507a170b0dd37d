// The outline's vertices and the lines of its edges.

#include "bending/outline.h"

#include <cmath>

#include "bending/shape_points.h"
#include "reader/angles.h"

namespace kolt {
namespace {

// Keeps each edge's line in the vertex where the edge ends, so that lines can be replaced or
// shifted first and the corners then brought back onto them by intersection. The line one past the
// last vertex is held apart, which lets the final corner be treated like the others.
float withinHalfTurn(float direction) {
    if (direction == notSet)
        return direction;
    while (direction >= pi)
        direction -= pi;
    return direction;
}

}  // namespace

void Outline::AddOutlinePoint(float x, float y, float z) {
    if (!vertices_.empty()) {
        const UMRISSPUNKT& previous = vertices_.back();
        // A point that differs only in z is kept, though its edge has no line in the plane.
        if (previous.x == x && previous.y == y && previous.z == z)
            return;
    }
    UMRISSPUNKT vertex;
    vertex.x = x;
    vertex.y = y;
    vertex.z = z;
    if (!vertices_.empty()) {
        const UMRISSPUNKT& previous = vertices_.back();
        vertex.edge = MakeLine({previous.x, previous.y}, {x, y});
        vertex.direction = withinHalfTurn(DirectionAngle(x - previous.x, y - previous.y));
    }
    vertices_.push_back(vertex);
}

float Outline::OutlinePointDistance(std::size_t i, std::size_t j) const {
    const UMRISSPUNKT& a = vertices_.at(i);
    const UMRISSPUNKT& b = vertices_.at(j);
    return std::sqrt((b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y));
}

void Outline::SetOutlineEndLine(std::size_t i, bool atEnd) {
    // With last vertex 2, closing edge 2 at its end stores the end line as number 3, and
    // IntersectOutlineEdges(3) then moves vertex 2. At the start `i` must be at least 1.
    const std::size_t through = atEnd ? i : i - 1;
    const UMRISSPUNKT& vertex = vertices_.at(through);
    lineAt(atEnd ? i + 1 : i - 1) = PerpendicularLine(vertices_.at(i).edge, {vertex.x, vertex.y});
}

void Outline::IntersectOutlineEdges(std::size_t i) {
    UMRISSPUNKT& corner = vertices_.at(i - 1);
    // Only x and y of the corner change; the stored lines and directions are not recomputed.
    if (const auto meeting = IntersectLines(corner.edge, lineAt(i))) {
        corner.x = meeting->x;
        corner.y = meeting->y;
    }
}

float Outline::DistanceToOutlineLine(float x, float y, std::size_t vertex) const {
    return SignedDistanceToLine({x, y}, lineAt(vertex));
}

NormalLine& Outline::lineAt(std::size_t vertex) {
    if (vertex == vertices_.size())
        return endLine_;
    return vertices_.at(vertex).edge;
}

const NormalLine& Outline::lineAt(std::size_t vertex) const {
    // An index further out makes at() throw.
    if (vertex == vertices_.size())
        return endLine_;
    return vertices_.at(vertex).edge;
}

void Outline::clear() {
    vertices_.clear();
    endLine_ = {};
}

}  // namespace kolt
