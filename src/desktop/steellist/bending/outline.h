#pragma once
// The drawn outline of a bar: its vertices in display units, each with the line of the edge that ends there. The
// picture draws it, moves overlapping legs apart on it and places the mandrel symbol at one of its corners.

#include <cstddef>
#include <vector>

#include "bending/lines.h"

namespace kolt {

/// One vertex of the outline with the edge from the vertex before.
struct UMRISSPUNKT {
    float x = 0, y = 0, z = 0;  ///< display units
    NormalLine edge;            ///< the line of the edge ending here, through the vertex before
    float direction = -999.0f;  ///< of that edge, reduced into [0, pi); -999 for an edge of no length in the plane
};

class Outline {
  public:
    /// Appends a vertex; one equal in x, y and z to the last is dropped. Every vertex after the first gets the
    /// line and direction of its edge.
    void AddOutlinePoint(float x, float y, float z);

    /// The distance in the plane of vertices `i` and `j`.
    float OutlinePointDistance(std::size_t i, std::size_t j) const;

    /// Makes the end of edge `i` square: the line at right angles to it through vertex `i - 1`, stored in vertex
    /// `i - 1` (at the start), or through vertex `i`, stored as the line of edge `i + 1` (at the end; beyond the
    /// last vertex it is kept as the end line). IntersectOutlineEdges then moves the corner onto it.
    void SetOutlineEndLine(std::size_t i, bool atEnd);

    /// Moves vertex `i - 1` to where the lines of the edges ending at `i - 1` and at `i` meet; parallel lines leave
    /// it. `i` may be one past the last vertex, whose line is the end line.
    void IntersectOutlineEdges(std::size_t i);

    /// The signed distance of (x, y) from the line stored in `vertex`, 0 below 1e-6.
    float DistanceToOutlineLine(float x, float y, std::size_t vertex) const;

    /// The line stored in `vertex`, or the end line one past the last vertex.
    NormalLine& lineAt(std::size_t vertex);
    const NormalLine& lineAt(std::size_t vertex) const;

    const std::vector<UMRISSPUNKT>& vertices() const { return vertices_; }
    std::vector<UMRISSPUNKT>& vertices() { return vertices_; }
    /// The index of the last vertex, -1 when empty.
    int last() const { return static_cast<int>(vertices_.size()) - 1; }
    void clear();

  private:
    std::vector<UMRISSPUNKT> vertices_;
    NormalLine endLine_;
};

}  // namespace kolt
