#include "area_mesh.h"

#include <qvx/log/log.h>

#include <algorithm>
#include <array>
#include <deque>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

namespace quorvex::model::fea {
namespace {

using Edge = std::pair<std::int32_t, std::int32_t>;  // smaller node number first

bool is_quad(const FEQuad& element) {
    return element.node3 > 0;
}

// A node as the vertex buffer uses it: where it is, and the vertices made for it, in the order made.
struct Corner {
    geometry::Point3d position;
    std::vector<std::int32_t> vertices;
};
using Corners = std::unordered_map<std::int32_t, Corner>;

Corners corners_by_number(std::span<const FENode> nodes) {
    Corners corners;
    corners.reserve(nodes.size());
    for (const FENode& node : nodes) {
        corners.try_emplace(node.number, Corner{node.position, {}});
    }
    return corners;
}

using Triangle = std::array<std::int32_t, 3>;

void add_triangle(Corners& corners, const Triangle& triangle, geometry::Mesh& mesh) {
    for (const std::int32_t node : triangle) {
        Corner& corner = corners.at(node);
        corner.vertices.push_back(static_cast<std::int32_t>(mesh.vertices.size()));
        mesh.vertices.push_back(corner.position);
    }
    mesh.baryo.insert(mesh.baryo.end(), {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}});
    // The middle corner lies opposite the diagonal, which the wire frame leaves out.
    mesh.edge_exclude.insert(mesh.edge_exclude.end(), {0, 1, 0});
}

// A quad makes the triangles (0, 1, 2) and (2, 3, 0).
void add_triangles(Corners& corners, const FEQuad& element, geometry::Mesh& mesh) {
    add_triangle(corners, {element.node0, element.node1, element.node2}, mesh);
    if (is_quad(element)) {
        add_triangle(corners, {element.node2, element.node3, element.node0}, mesh);
    }
}

// The vertices of every node that has any, by node number. Filled in ascending order, each node at the
// end of the map, so that a large area costs no search per vertex.
void add_node_vertices(Corners& corners, geometry::Mesh& mesh) {
    std::vector<std::int32_t> numbers;
    for (const auto& [number, corner] : corners) {
        if (!corner.vertices.empty()) {
            numbers.push_back(number);
        }
    }
    std::ranges::sort(numbers);
    for (const std::int32_t number : numbers) {
        mesh.node_to_vertices.emplace_hint(mesh.node_to_vertices.end(), number, std::move(corners.at(number).vertices));
    }
}

Edge edge(std::int32_t a, std::int32_t b) {
    return std::minmax(a, b);
}

// Every edge of every element, once for each element that uses it, in ascending edge order.
std::vector<Edge> sorted_edge_uses(std::span<const FEQuad> elements) {
    std::vector<Edge> uses;
    uses.reserve(elements.size() * 4);
    for (const FEQuad& element : elements) {
        uses.push_back(edge(element.node0, element.node1));
        uses.push_back(edge(element.node1, element.node2));
        if (is_quad(element)) {
            uses.push_back(edge(element.node2, element.node3));
            uses.push_back(edge(element.node3, element.node0));
        } else {
            uses.push_back(edge(element.node2, element.node0));
        }
    }
    std::ranges::sort(uses);
    return uses;
}

// Chains boundary edges into closed loops. The chain grows by the remaining edge that stands last in the
// list among those touching either of its ends; a chain that nothing continues, or that is still open when
// the edges run out, is dropped.
class LoopChainer {
  public:
    explicit LoopChainer(std::vector<Edge> edges)
        : edges_(std::move(edges)), taken_(edges_.size(), false), remaining_(edges_.size()) {
        touching_.reserve(edges_.size());
        for (std::size_t index = 0; index < edges_.size(); ++index) {
            touching_[edges_[index].first].push_back(index);
            touching_[edges_[index].second].push_back(index);
        }
    }

    std::vector<std::vector<std::int32_t>> loops(std::string_view log_prefix) {
        std::vector<std::vector<std::int32_t>> loops;
        if (remaining_ == 0) {
            return loops;
        }
        start_chain();
        for (;;) {
            const bool grown = grow_chain();
            const bool closed = chain_.front().first == chain_.back().second;
            if (closed) {
                QVX_LOG(0) << log_prefix << ": finished loop";
                loops.push_back(first_nodes());
                chain_.clear();
                if (remaining_ > 0) {
                    start_chain();
                }
            }
            if (remaining_ == 0) {
                return loops;
            }
            if (!grown && !closed) {
                start_chain();
            }
        }
    }

  private:
    // The chain starts anew from the last remaining edge.
    void start_chain() {
        while (taken_[last_]) {
            --last_;
        }
        chain_.assign(1, edges_[last_]);
        take(last_);
    }

    // Adds the edge that continues the chain at its last node or, failing that, at its first.
    bool grow_chain() {
        const std::int32_t first = chain_.front().first;
        const std::int32_t last = chain_.back().second;
        const std::optional<std::size_t> index = std::max(last_touching(first), last_touching(last));
        if (!index) {
            return false;
        }
        const auto [a, b] = edges_[*index];
        take(*index);
        if (a == last) {
            chain_.push_back({a, b});
        } else if (b == last) {
            chain_.push_back({b, a});
        } else if (b == first) {
            chain_.push_front({a, b});
        } else {
            chain_.push_front({b, a});
        }
        return true;
    }

    // The remaining edge of highest position that touches `node`. Taken edges leave the back of a node's
    // list as they come to it.
    std::optional<std::size_t> last_touching(std::int32_t node) {
        const auto found = touching_.find(node);
        if (found == touching_.end()) {
            return std::nullopt;
        }
        std::vector<std::size_t>& touching = found->second;
        while (!touching.empty() && taken_[touching.back()]) {
            touching.pop_back();
        }
        return touching.empty() ? std::nullopt : std::optional(touching.back());
    }

    void take(std::size_t index) {
        taken_[index] = true;
        --remaining_;
    }

    std::vector<std::int32_t> first_nodes() const {
        std::vector<std::int32_t> nodes;
        for (const auto& [from, to] : chain_) {
            nodes.push_back(from);
        }
        return nodes;
    }

    std::vector<Edge> edges_;
    std::vector<bool> taken_;
    std::unordered_map<std::int32_t, std::vector<std::size_t>> touching_;  // edge positions, ascending
    std::size_t remaining_;
    std::size_t last_ = remaining_ - 1;  // no edge behind it remains; unused while there are no edges
    std::deque<std::pair<std::int32_t, std::int32_t>> chain_;  // directed edges, end to end
};

void add_outlines(std::span<const FEQuad> elements, std::string_view log_prefix, geometry::Mesh& mesh) {
    const std::vector<Edge> uses = sorted_edge_uses(elements);
    std::vector<Edge> boundary;
    for (auto run = uses.begin(); run != uses.end();) {
        const auto next = std::find_if(run, uses.end(), [&](const Edge& other) { return other != *run; });
        if (next - run == 1) {
            boundary.push_back(*run);
        } else {
            mesh.inner_edges.push_back({run->first, run->second});
        }
        run = next;
    }
    mesh.outlines = LoopChainer(std::move(boundary)).loops(log_prefix);
}

}  // namespace

geometry::Mesh shell_mesh(std::span<const FENode> nodes, std::span<const FEQuad> elements) {
    geometry::Mesh mesh;
    std::unordered_map<std::int32_t, std::int32_t> vertex_of;
    for (const FENode& node : nodes) {
        vertex_of.emplace(node.number, static_cast<std::int32_t>(mesh.vertices.size()));
        mesh.vertices.push_back(node.position);
    }
    for (const FEQuad& element : elements) {
        const bool triangle = !is_quad(element) || element.node0 == element.node3;
        mesh.indices.push_back(triangle ? 3 : 4);
        mesh.indices.push_back(vertex_of.at(element.node0));
        mesh.indices.push_back(vertex_of.at(element.node1));
        mesh.indices.push_back(vertex_of.at(element.node2));
        if (!triangle) {
            mesh.indices.push_back(vertex_of.at(element.node3));
        }
    }
    return mesh;
}

geometry::Mesh vertex_buffer_mesh(std::span<const FENode> nodes, std::span<const FEQuad> elements,
                                  std::string_view log_prefix) {
    geometry::Mesh mesh;
    Corners corners = corners_by_number(nodes);
    QVX_LOG(0) << log_prefix << ": create mesh (node_no_to_pos.size() = " << corners.size() << ")";
    mesh.vertices.reserve(elements.size() * 6);
    mesh.baryo.reserve(elements.size() * 6);
    mesh.edge_exclude.reserve(elements.size() * 6);
    for (const FEQuad& element : elements) {
        add_triangles(corners, element, mesh);
    }
    add_node_vertices(corners, mesh);
    QVX_LOG(0) << log_prefix << ": create outlines";
    add_outlines(elements, log_prefix, mesh);
    QVX_LOG(0) << log_prefix << ": created mesh with " << mesh.vertices.size() << " vertices, from " << corners.size()
               << " nodes.";
    return mesh;
}

}  // namespace quorvex::model::fea
