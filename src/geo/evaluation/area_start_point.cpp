// The start point search on an area's parameter grid, pruned by a hierarchy of boxes along the cells' plane.

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "parameter_grid_support.h"
#include "qvx/geo/evaluation/area_evaluation.h"
#include "qvx/geo/evaluation/parameter_grid.h"
#include "qvx/geo/numeric/distances.h"
#include "qvx/geo/storage/area_item.h"

namespace qvx::geo {

namespace {

/// A cell's boxes are widened by this share of its largest coordinate, so that they hold the nearest points
/// the triangle distance gives, which may lie outside a triangle by rounding.
constexpr double box_margin = 1e-6;
/// Enough for any grid that fits in memory: the hierarchy halves a cell range at every level.
constexpr std::size_t stack_depth = 128;
/// The boxes are held and measured in single precision, which halves the memory a search on a fine grid waits
/// for. A distance so measured may exceed the exact one by this share of itself (the rounding of the
/// axes, which leaves them a little off unit length and square, and of the sum of the squared gaps) ...
constexpr double distance_rounding = 1e-6;
/// ... and by this share of the largest coordinate of the point (the rounding of the point and of its
/// coordinates along the axes) ...
constexpr double point_rounding = 2e-6;
/// ... and by this much where the squared gaps fall below single precision's normal range, which rounds them
/// to steps of its smallest value: the root of a few such steps. A node is skipped only when its distance less
/// all three lies beyond the best.
const double underflow_rounding = std::sqrt(4.0 * std::numeric_limits<float>::denorm_min());
/// Points and grids whose coordinates reach this far are searched without skipping, since their squared gaps
/// could pass the range of single precision.
constexpr double single_precision_reach = 1e15;

struct Box {
    Vec3 low;
    Vec3 high;

    void enclose(const Vec3& point) {
        for (int axis = 0; axis < 3; ++axis) {
            low[axis] = std::min(low[axis], point[axis]);
            high[axis] = std::max(high[axis], point[axis]);
        }
    }
    /// Widens the box by the margin for points whose largest coordinate is `largest`.
    void widen(double largest) {
        const Vec3 margin{box_margin * largest, box_margin * largest, box_margin * largest};
        low -= margin;
        high += margin;
    }
    static Box empty() {
        constexpr double huge = std::numeric_limits<double>::max();
        return {{huge, huge, huge}, {-huge, -huge, -huge}};
    }
};

/// The direction of a patch's first parameter in its plane: the sum of its two edges of constant v, less its
/// part along the unit `normal`. None where little of it lies in the plane, since rounding would then tilt it
/// off the plane.
std::optional<Vec3> along_first_parameter(const std::array<Vec3, 4>& corners, const Vec3& normal) {
    const Vec3 edges = (corners[1] - corners[0]) + (corners[3] - corners[2]);
    const Vec3 in_plane = edges - dot(edges, normal) * normal;
    if (!(length(in_plane) > 0.5 * length(edges))) {
        return std::nullopt;
    }
    return in_plane / length(in_plane);
}

/// `value` in single precision: the nearest value, or infinity beyond the range.
float to_single(double value) {
    constexpr double largest = std::numeric_limits<float>::max();
    constexpr float infinity = std::numeric_limits<float>::infinity();
    return value > largest ? infinity : value < -largest ? -infinity : static_cast<float>(value);
}
/// The largest value in single precision that is not above `value`.
float single_below(double value) {
    const float near = to_single(value);
    return near > value ? std::nextafter(near, -std::numeric_limits<float>::infinity()) : near;
}
/// The smallest value in single precision that is not below `value`.
float single_above(double value) {
    const float near = to_single(value);
    return near < value ? std::nextafter(near, std::numeric_limits<float>::infinity()) : near;
}

/// The axes of a patch's plane in single precision: along its edges of constant v, across them and along the
/// normal of the diagonals of its corners (i0, j0), (i1, j0), (i0, j1), (i1, j1); the axes x, y and z for a
/// patch without a plane (its corners on a line).
class PatchFrame {
  public:
    explicit PatchFrame(const std::array<Vec3, 4>& corners) {
        const Vec3 diagonal = corners[3] - corners[0];
        const Vec3 normal = cross(diagonal, corners[2] - corners[1]);
        if (length(diagonal) > 0 && length(normal) > 0) {
            const Vec3 z = normal / length(normal);
            const Vec3 x = along_first_parameter(corners, z).value_or(diagonal / length(diagonal));
            axes_ = {convert<float>(x), convert<float>(cross(z, x)), convert<float>(z)};
        }
    }

    const std::array<Vec3f, 3>& axes() const { return axes_; }
    /// `point` along the axes, in double precision.
    Vec3 local(const Vec3& point) const {
        return {dot(convert<double>(axes_[0]), point), dot(convert<double>(axes_[1]), point),
                dot(convert<double>(axes_[2]), point)};
    }

  private:
    std::array<Vec3f, 3> axes_{Vec3f{1, 0, 0}, Vec3f{0, 1, 0}, Vec3f{0, 0, 1}};
};

/// A box along the plane of a patch of cells, in single precision. It hugs a patch that is nearly flat, on
/// all sides, so that the patches beside the nearest one are skipped however fine the grid.
class OrientedBox {
  public:
    OrientedBox() = default;
    /// `extents` along the axes of `frame`, rounded outwards.
    OrientedBox(const PatchFrame& frame, const Box& extents)
        : axes_(frame.axes()),
          low_{single_below(extents.low.x), single_below(extents.low.y), single_below(extents.low.z)},
          high_{single_above(extents.high.x), single_above(extents.high.y), single_above(extents.high.z)} {}

    /// The distance of `point` from the box; 0 inside.
    float distance(const Vec3f& point) const {
        const auto gap = [&](int axis) {
            const float along = dot(axes_[static_cast<std::size_t>(axis)], point);
            return std::max(std::max(low_[axis] - along, along - high_[axis]), 0.0f);
        };
        const float x = gap(0);
        const float y = gap(1);
        const float z = gap(2);
        return std::sqrt(x * x + y * y + z * z);
    }

  private:
    std::array<Vec3f, 3> axes_;
    Vec3f low_;
    Vec3f high_;
};

/// The cells i0 <= i < i1, j0 <= j < j1 (cell (i, j) has the grid points (i, j) to (i + 1, j + 1)).
struct CellRange {
    int i0 = 0;
    int i1 = 0;
    int j0 = 0;
    int j1 = 0;

    bool single() const { return i1 - i0 == 1 && j1 - j0 == 1; }
    bool meets(const CellRange& other) const {
        return i0 < other.i1 && other.i0 < i1 && j0 < other.j1 && other.j0 < j1;
    }
};

/// A node of the hierarchy: the cells and the box of their grid points along their plane. A box along the axes
/// as well would prune little more, and cost memory that a search on a fine grid waits for.
struct CellNode {
    OrientedBox patch;
    CellRange cells;
    int first_child = -1;  ///< the two children follow one another; -1 for a single cell
};

}  // namespace

/// A binary hierarchy of the grid's cells, each node with the box of its cells' grid points.
struct ParameterGridCells {
    int nu = 0;
    int nv = 0;
    double largest = 0;  ///< the largest coordinate of the grid's points
    std::vector<CellNode> nodes;  ///< the root first
};

namespace {

class CellTreeBuilder {
  public:
    explicit CellTreeBuilder(const ParameterGrid& grid) : grid_(grid) {}

    std::shared_ptr<const ParameterGridCells> build() {
        auto tree = std::make_shared<ParameterGridCells>();
        tree->nu = static_cast<int>(grid_.u.size());
        tree->nv = static_cast<int>(grid_.v.size());
        for (const Vec3& at : grid_.points) {
            tree->largest = std::max({tree->largest, std::abs(at.x), std::abs(at.y), std::abs(at.z)});
        }
        tree->nodes.reserve(2 * static_cast<std::size_t>(tree->nu - 1) * static_cast<std::size_t>(tree->nv - 1));
        tree->nodes.emplace_back();
        fill(*tree, 0, {0, tree->nu - 1, 0, tree->nv - 1});
        return tree;
    }

  private:
    const Vec3& point(int i, int j) const {
        return grid_.points[static_cast<std::size_t>(i) + grid_.u.size() * static_cast<std::size_t>(j)];
    }

    void fill(ParameterGridCells& tree, std::size_t index, const CellRange& cells) {
        int child = -1;
        if (!cells.single()) {
            CellRange first = cells;
            CellRange second = cells;
            if (cells.i1 - cells.i0 >= cells.j1 - cells.j0) {
                first.i1 = second.i0 = (cells.i0 + cells.i1) / 2;
            } else {
                first.j1 = second.j0 = (cells.j0 + cells.j1) / 2;
            }
            child = static_cast<int>(tree.nodes.size());
            tree.nodes.emplace_back();
            tree.nodes.emplace_back();
            fill(tree, static_cast<std::size_t>(child), first);
            fill(tree, static_cast<std::size_t>(child) + 1, second);
        }
        tree.nodes[index] = {patch_box_of(cells), cells, child};
    }

    OrientedBox patch_box_of(const CellRange& cells) const {
        const PatchFrame frame({point(cells.i0, cells.j0), point(cells.i1, cells.j0), point(cells.i0, cells.j1),
                                point(cells.i1, cells.j1)});
        Box extents = Box::empty();
        double largest = 0;
        for (int j = cells.j0; j <= cells.j1; ++j) {
            for (int i = cells.i0; i <= cells.i1; ++i) {
                const Vec3& at = point(i, j);
                extents.enclose(frame.local(at));
                largest = std::max({largest, std::abs(at.x), std::abs(at.y), std::abs(at.z)});
            }
        }
        extents.widen(largest);
        return {frame, extents};
    }

    const ParameterGrid& grid_;
};

bool usable(const ParameterGrid& grid) {
    return grid.u.size() >= 2 && grid.v.size() >= 2 && grid.points.size() == grid.u.size() * grid.v.size();
}

const ParameterGridCells& cells_of(ParameterGrid& grid) {
    if (!grid.cells || grid.cells->nu != static_cast<int>(grid.u.size()) ||
        grid.cells->nv != static_cast<int>(grid.v.size())) {
        grid.cells = CellTreeBuilder(grid).build();
    }
    return *grid.cells;
}

/// The cells k (0-based) of ascending grid values whose interval [values(k), values(k + 1)] meets [low, high].
std::array<int, 2> cells_meeting(const std::vector<double>& values, double low, double high) {
    const auto first = std::lower_bound(values.begin() + 1, values.end(), low) - (values.begin() + 1);
    const auto end = std::upper_bound(values.begin(), values.end() - 1, high) - values.begin();
    return {static_cast<int>(first), static_cast<int>(end)};
}

/// The nearest triangle found so far. `order` ranks the triangles as the cells are listed, v outer.
struct Nearest {
    double distance = std::numeric_limits<double>::max();
    long long order = std::numeric_limits<long long>::max();
    int i = 0;
    int j = 0;
    int triangle = 0;
    Vec3 weights;
    bool found = false;
};

class StartPointSearch {
  public:
    StartPointSearch(const ParameterGrid& grid, const ParameterGridCells& cells, const Vec3& point)
        : grid_(grid),
          cells_(cells),
          point_(point),
          single_point_{to_single(point.x), to_single(point.y), to_single(point.z)},
          slack_(slack_of(cells, point)) {}

    Nearest run(const CellRange& range) {
        struct Pending {
            int node;
            double distance;  ///< of the node's box
        };
        std::array<Pending, stack_depth> stack{};
        std::size_t size = 0;
        stack[size++] = {0, child_distance(0)};
        while (size > 0) {
            const Pending next = stack[--size];
            const CellNode& node = cells_.nodes[static_cast<std::size_t>(next.node)];
            if (!node.cells.meets(range) || next.distance * (1 - distance_rounding) - slack_ > nearest_.distance) {
                continue;
            }
            if (node.first_child < 0) {
                try_cell(node.cells.i0, node.cells.j0);
                continue;
            }
            const Pending first{node.first_child, child_distance(node.first_child)};
            const Pending second{node.first_child + 1, child_distance(node.first_child + 1)};
            assert(size + 2 <= stack.size());
            // The nearer child on top, so that it is searched first.
            stack[size++] = first.distance <= second.distance ? second : first;
            stack[size++] = first.distance <= second.distance ? first : second;
        }
        return nearest_;
    }

  private:
    const Vec3& point(int i, int j) const {
        return grid_.points[static_cast<std::size_t>(i) + grid_.u.size() * static_cast<std::size_t>(j)];
    }

    double child_distance(int index) const {
        return cells_.nodes[static_cast<std::size_t>(index)].patch.distance(single_point_);
    }

    /// How far the boxes' distances from `point` may exceed the exact ones by their rounding, besides their share;
    /// infinite, so that nothing is skipped, where the coordinates reach too far for single precision.
    static double slack_of(const ParameterGridCells& cells, const Vec3& point) {
        const double largest = std::max({std::abs(point.x), std::abs(point.y), std::abs(point.z)});
        if (largest < single_precision_reach && cells.largest < single_precision_reach) {
            return point_rounding * largest + underflow_rounding;
        }
        return std::numeric_limits<double>::infinity();
    }

    void try_cell(int i, int j) {
        const long long cell_order = 2 * (static_cast<long long>(j) * (cells_.nu - 1) + i);
        consider(QDB_GEOX_TRIDIST(point_, point(i, j), point(i + 1, j), point(i, j + 1)), cell_order, i, j, 1);
        consider(QDB_GEOX_TRIDIST(point_, point(i + 1, j + 1), point(i, j + 1), point(i + 1, j)), cell_order + 1, i, j,
                 2);
    }

    void consider(const TriangleDistance& found, long long order, int i, int j, int triangle) {
        if (found.distance < nearest_.distance || (found.distance == nearest_.distance && order < nearest_.order)) {
            nearest_ = {found.distance, order, i, j, triangle, found.weights, true};
        }
    }

    const ParameterGrid& grid_;
    const ParameterGridCells& cells_;
    Vec3 point_;
    Vec3f single_point_;
    double slack_;
    Nearest nearest_;
};

/// The parameters of the nearest point on the triangle, from the grid values of its corners.
std::array<double, 2> parameters_of(const ParameterGrid& grid, const Nearest& nearest) {
    const auto at = [](const std::vector<double>& values, int index) {
        return values[static_cast<std::size_t>(index)];
    };
    const double u0 = at(grid.u, nearest.i);
    const double u1 = at(grid.u, nearest.i + 1);
    const double v0 = at(grid.v, nearest.j);
    const double v1 = at(grid.v, nearest.j + 1);
    const auto& [w1, w2, w3] = nearest.weights;
    if (nearest.triangle == 1) {
        return {w1 * u0 + w2 * u1 + w3 * u0, w1 * v0 + w2 * v0 + w3 * v1};
    }
    return {w1 * u1 + w2 * u0 + w3 * u1, w1 * v1 + w2 * v1 + w3 * v0};
}

}  // namespace

std::array<double, 2> QDB_GEO_GAR_STARTPOINT(const Area& area, const ParameterRange& range, const Vec3& point) {
    const std::array<double, 2> centre{(range.u_low + range.u_high) / 2, (range.v_low + range.v_high) / 2};
    grid_support::drop_grid_of_changed_lines(area);
    if (area.grid.u.empty()) {
        QDB_GEO_GAR_INIT_PGRID(area);
    }
    ParameterGrid& grid = area.grid;
    if (!usable(grid)) {
        return centre;
    }
    const auto [i0, i1] = cells_meeting(grid.u, range.u_low, range.u_high);
    const auto [j0, j1] = cells_meeting(grid.v, range.v_low, range.v_high);
    if (i0 >= i1 || j0 >= j1) {
        return centre;
    }
    const Nearest nearest = StartPointSearch(grid, cells_of(grid), point).run({i0, i1, j0, j1});
    if (!nearest.found) {
        return centre;
    }
    const auto [u, v] = parameters_of(grid, nearest);
    return {std::min(std::max(u, range.u_low), range.u_high), std::min(std::max(v, range.v_low), range.v_high)};
}

}  // namespace qvx::geo
