#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numeric>
#include <optional>
#include <utility>

#include "render/batch.h"

// Cutting outlines into triangles: the fill of polygons and circles.

namespace qvx::kit3d::detail {
namespace {

/// The normal of a polygon by Newell's method: its length is twice the polygon's area. In double, so that the
/// products of coordinates neither vanish for a polygon of a picometre nor overflow for one of 1e20.
struct AreaNormal {
    double x = 0;
    double y = 0;
    double z = 0;
};

AreaNormal area_normal(std::span<const Point> points) {
    AreaNormal n;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const Point& a = points[i];
        const Point& b = points[(i + 1) % points.size()];
        n.x += (double(a.y) - b.y) * (double(a.z) + b.z);
        n.y += (double(a.z) - b.z) * (double(a.x) + b.x);
        n.z += (double(a.x) - b.x) * (double(a.y) + b.y);
    }
    return n;
}

struct Flat {
    double x;
    double y;
};

double turn(Flat a, Flat b, Flat c) {
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

bool inside_triangle(Flat p, Flat a, Flat b, Flat c) {
    return turn(a, b, p) >= 0 && turn(b, c, p) >= 0 && turn(c, a, p) >= 0;
}

bool same_spot(Flat a, Flat b) {
    return a.x == b.x && a.y == b.y;
}

/// Cells over the box of some corners, by default as many as there are corners in as many rows as columns, so that a
/// search near a spot looks at few of them. A coordinate outside the box (or NaN) takes the nearest cell.
class Cells {
  public:
    template <typename Corners>
    Cells(const std::vector<Flat>& flat, const Corners& corners) : Cells(flat, corners, 0, 0) {}

    /// As many columns and rows as given, or where none are, as many as the square root of the corners.
    template <typename Corners>
    Cells(const std::vector<Flat>& flat, const Corners& corners, std::size_t columns, std::size_t rows) {
        std::size_t count = 0;
        for (const std::uint32_t i : corners) {
            low_.x = std::min(low_.x, flat[i].x), low_.y = std::min(low_.y, flat[i].y);
            high_.x = std::max(high_.x, flat[i].x), high_.y = std::max(high_.y, flat[i].y);
            ++count;
        }
        const std::size_t side = std::max<std::size_t>(1, std::size_t(std::sqrt(double(count))));
        columns_ = columns > 0 ? columns : side, rows_ = rows > 0 ? rows : side;
    }

    /// The width and height of the box.
    Flat size() const { return {high_.x - low_.x, high_.y - low_.y}; }
    std::size_t columns() const { return columns_; }
    std::size_t rows() const { return rows_; }
    std::size_t count() const { return columns_ * rows_; }
    std::size_t column(double x) const { return index(x, low_.x, high_.x, columns_); }
    std::size_t row(double y) const { return index(y, low_.y, high_.y, rows_); }
    std::size_t cell(std::size_t x, std::size_t y) const { return y * columns_ + x; }
    /// Where row `y` begins along y; its end is where the next begins.
    double row_start(std::size_t y) const { return low_.y + (high_.y - low_.y) * double(y) / double(rows_); }

    /// Calls `f` with the first and last cell of each row that the line from `p` to `q` passes through, the cells
    /// beside them included, so that rounding loses none. The cells between are those numbered between.
    template <typename F>
    void for_each_cell_along(Flat p, Flat q, const F& f) const {
        for (std::size_t y = row(std::min(p.y, q.y)); y <= row(std::max(p.y, q.y)); ++y) {
            const auto [first_column, last_column] = columns_along(p, q, y);
            f(cell(first_column, y), cell(last_column, y));
        }
    }

    /// The first and last column of row `y` that the line from `p` to `q` passes through, the columns beside them
    /// included, so that rounding loses none. The first and last rows take in what lies beyond the box.
    std::pair<std::size_t, std::size_t> columns_along(Flat p, Flat q, std::size_t y) const {
        const double low = std::min(p.y, q.y), high = std::max(p.y, q.y);
        // The piece of the line within the row, taken an eighth of a row further each way.
        const double margin = (row_start(y + 1) - row_start(y)) / 8;
        const double from = y == 0 ? low : std::max(low, row_start(y) - margin);
        const double to = y + 1 == rows_ ? high : std::min(high, row_start(y + 1) + margin);
        // Along the line, x at the height `at`; a level line spans its whole length there.
        const auto x_at = [&](double at, const Flat& level_end) {
            return p.y == q.y ? level_end.x : p.x + (q.x - p.x) * (at - p.y) / (q.y - p.y);
        };
        const double x_from = x_at(from, p), x_to = x_at(to, q);
        const std::size_t first_column = column(std::min(x_from, x_to));
        const std::size_t last_column = column(std::max(x_from, x_to));
        return {first_column > 0 ? first_column - 1 : 0, std::min(last_column + 1, columns_ - 1)};
    }

  private:
    static std::size_t index(double value, double low, double high, std::size_t count) {
        const double at = high > low ? (value - low) / (high - low) * double(count) : 0;
        return at >= 0 ? std::min(count - 1, std::size_t(std::min(at, double(count)))) : 0;
    }

    Flat low_{std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity()};
    Flat high_{-std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()};
    std::size_t columns_ = 1;
    std::size_t rows_ = 1;
};

/// Cells over the box of some corners, about as many as there are corners and each about as wide as high, so that a
/// search about a spot looks at few corners also where the box is long and thin: one row of them along a box of no
/// height, one column in a box of no width, and as many rows as columns where the box has no shape.
template <typename Corners>
Cells square_cells(const std::vector<Flat>& flat, const Corners& corners) {
    const Cells box(flat, corners);
    const double count = double(std::max<std::size_t>(1, box.columns() * box.rows()));
    const auto within = [&](double cells) { return std::size_t(std::clamp(cells, 1.0, count)); };
    const double wide = box.size().x / box.size().y;
    if (std::isnan(wide))
        return box;
    const std::size_t columns = within(std::sqrt(count * wide));
    return Cells(flat, corners, columns, within(count / double(columns)));
}

/// The reflex corners of a polygon by where they lie, so that an ear is checked only against the corners near it.
/// Only a reflex corner can lie inside an ear of a simple polygon; corners that turn convex or are cut off stay
/// listed and are skipped, and corners that turn reflex are added.
class ReflexGrid {
  public:
    ReflexGrid(const std::vector<Flat>& flat, const std::vector<std::uint32_t>& reflex)
        : cells_(square_cells(flat, reflex)), corners_(cells_.count()) {
        for (const std::uint32_t i : reflex)
            add(i, flat[i]);
    }

    /// Lists corner `i` at `at`, also where it lies outside the box the grid was made for.
    void add(std::uint32_t i, Flat at) { corners_[cells_.cell(cells_.column(at.x), cells_.row(at.y))].push_back(i); }

    /// Whether `wanted` holds for a listed corner in the cells that the triangle `a`, `b`, `c` covers, and those
    /// beside them. Corners for which `live` no longer holds are dropped from the list as they are met.
    template <typename Live, typename Wanted>
    bool any_in_triangle(Flat a, Flat b, Flat c, const Live& live, const Wanted& wanted) {
        const std::array<std::pair<Flat, Flat>, 3> sides = {{{a, b}, {b, c}, {c, a}}};
        const std::size_t first_row = cells_.row(std::min({a.y, b.y, c.y}));
        const std::size_t last_row = cells_.row(std::max({a.y, b.y, c.y}));
        for (std::size_t y = first_row; y <= last_row; ++y) {
            // Within a row the triangle reaches no further than its sides do there.
            std::size_t first_column = std::numeric_limits<std::size_t>::max(), last_column = 0;
            for (const auto& [p, q] : sides) {
                if (y < cells_.row(std::min(p.y, q.y)) || y > cells_.row(std::max(p.y, q.y)))
                    continue;
                const auto [first, last] = cells_.columns_along(p, q, y);
                first_column = std::min(first_column, first), last_column = std::max(last_column, last);
            }
            for (std::size_t x = first_column; x <= last_column; ++x) {
                std::vector<std::uint32_t>& corners = corners_[cells_.cell(x, y)];
                std::erase_if(corners, [&](std::uint32_t i) { return !live(i); });
                for (const std::uint32_t i : corners) {
                    if (wanted(i))
                        return true;
                }
            }
        }
        return false;
    }

  private:
    Cells cells_;
    std::vector<std::vector<std::uint32_t>> corners_;
};

/// An edge of the ring, from corner `from` to the corner that followed it when it was listed.
struct Edge {
    std::uint32_t from;
    std::uint32_t to;
};

/// The edges of a ring by the cells they pass through, so that the winding number of a point can be counted along
/// a short ray from it out of the ring's box, not round the whole ring. Edges the ring no longer has stay listed
/// and are skipped; the caller lists each edge the ring gains.
class EdgeGrid {
  public:
    template <typename Corners>
    EdgeGrid(const std::vector<Flat>& flat, const Corners& corners)
        : flat_(flat), cells_(flat, corners), edges_(cells_.count()), counted_(flat.size()) {}

    /// Lists `edge` in the cells it passes through, and in the cells beside them, so that rounding loses none.
    void add(Edge edge) {
        cells_.for_each_cell_along(flat_[edge.from], flat_[edge.to], [&](std::size_t first, std::size_t last) {
            for (std::size_t cell = first; cell <= last; ++cell)
                edges_[cell].push_back(edge);
        });
    }

    /// How often the edges for which `live` holds wind round `m`, counter-clockwise. The ray goes out of the box
    /// the short way; any ray gives the same count, as the edges close up into a ring.
    template <typename Live>
    int winding(Flat m, const Live& live) {
        const std::size_t column = cells_.column(m.x), row = cells_.row(m.y);
        const std::size_t last_column = cells_.columns() - 1, last_row = cells_.rows() - 1;
        const Ray ray = std::min<std::pair<std::size_t, Ray>>({{last_column - column, Ray::right},
                                                               {column, Ray::left},
                                                               {last_row - row, Ray::up},
                                                               {row, Ray::down}})
                            .second;
        const bool along_row = ray == Ray::right || ray == Ray::left;
        const bool forward = ray == Ray::right || ray == Ray::up;
        const std::size_t from = along_row ? column : row;
        const std::size_t to = forward ? (along_row ? last_column : last_row) : 0;
        ++query_;
        int winding = 0;
        for (std::size_t k = std::min(from, to); k <= std::max(from, to); ++k) {
            std::vector<Edge>& edges = edges_[along_row ? cells_.cell(k, row) : cells_.cell(column, k)];
            std::erase_if(edges, [&](Edge edge) { return !live(edge); });
            for (const Edge& edge : edges) {
                if (counted_[edge.from] == query_)
                    continue;
                counted_[edge.from] = query_;
                winding += crossing(ray, flat_[edge.from], flat_[edge.to], m);
            }
        }
        return winding;
    }

  private:
    enum class Ray { right, left, up, down };

    // What edge p→q adds to the winding number about `m` where it crosses the ray from `m`: one where it passes
    // counter-clockwise round `m`, minus one where it passes the other way. Each end of an edge on the ray's line
    // counts on one side of it only, so that two edges meeting there count once.
    static int crossing(Ray ray, Flat p, Flat q, Flat m) {
        if (ray == Ray::right || ray == Ray::left) {
            const int sign = ray == Ray::right ? 1 : -1;
            if (p.y <= m.y && q.y > m.y && sign * turn(p, q, m) > 0)
                return sign;
            if (p.y > m.y && q.y <= m.y && sign * turn(p, q, m) < 0)
                return -sign;
            return 0;
        }
        const int sign = ray == Ray::up ? 1 : -1;
        if (q.x <= m.x && p.x > m.x && sign * turn(p, q, m) > 0)
            return sign;
        if (p.x <= m.x && q.x > m.x && sign * turn(p, q, m) < 0)
            return -sign;
        return 0;
    }

    const std::vector<Flat>& flat_;
    Cells cells_;
    std::vector<std::vector<Edge>> edges_;
    // Per edge (by its first corner, which starts one live edge at most), the last count it was taken into.
    std::vector<std::uint32_t> counted_;
    std::uint32_t query_ = 0;
};

/// How far a corner may lie off an edge and still be taken as on it: a few units in the last place of the floats
/// given, as where an outline running along itself was turned or moved and each corner rounded on its own.
constexpr double on_edge_ulps = 2;

/// Whether corner `c` lies on the edge from `p` to `q` between its ends, exactly or to within the rounding of the
/// floats.
bool lies_within(Flat c, Flat p, Flat q) {
    if (same_spot(c, p) || same_spot(c, q))
        return false;
    const double dx = q.x - p.x, dy = q.y - p.y, length_squared = dx * dx + dy * dy;
    const double along = (c.x - p.x) * dx + (c.y - p.y) * dy;
    if (!(along > 0 && along < length_squared))
        return false;
    const double size =
        std::max({std::abs(p.x), std::abs(p.y), std::abs(q.x), std::abs(q.y), std::abs(c.x), std::abs(c.y)});
    const double tolerance = on_edge_ulps * std::numeric_limits<float>::epsilon() * size;
    return std::abs(turn(p, q, c)) <= tolerance * std::sqrt(length_squared);
}

/// Cells over the box of a ring of corners about as wide as its edges are long, so that a walk along an edge meets
/// few cells and the cells few corners, also where the corners lie along a line through the box.
Cells cells_the_size_of_edges(const std::vector<Flat>& flat, const std::vector<std::uint32_t>& ring) {
    double length = 0;
    for (std::size_t k = 0; k < ring.size(); ++k) {
        const Flat p = flat[ring[k]], q = flat[ring[(k + 1) % ring.size()]];
        length += std::hypot(q.x - p.x, q.y - p.y);
    }
    const Cells square(flat, ring);
    const double mean = length / double(ring.size());
    // Bounded so that numbering the cells cannot overflow.
    constexpr double most_along_a_side = 1 << 26;
    const auto along = [&](double side) {
        const double count = side / mean;
        return count >= 1 ? std::size_t(std::min(count, most_along_a_side)) : std::size_t(1);
    };
    if (!(mean > 0) || !std::isfinite(mean))
        return square;
    return Cells(flat, ring, std::max(square.columns(), along(square.size().x)),
                 std::max(square.rows(), along(square.size().y)));
}

/// The outline's corners in order, with each corner that lies on another edge of it given again there too. Where
/// the outline runs along itself, as back along a cut past holes that touch it, it then runs from spot to spot the
/// same both ways, however the floats rounded its corners; an edge is moved by the rounding at most.
std::vector<std::uint32_t> corners_with_those_on_edges(const std::vector<Flat>& flat) {
    const std::uint32_t n = std::uint32_t(flat.size());
    std::vector<std::uint32_t> all(n);
    std::iota(all.begin(), all.end(), 0u);
    const Cells cells = cells_the_size_of_edges(flat, all);
    // The corners by their cells, so that those of a cell are found by a search: most cells have none.
    std::vector<std::pair<std::size_t, std::uint32_t>> by_cell;
    by_cell.reserve(n);
    for (const std::uint32_t i : all)
        by_cell.push_back({cells.cell(cells.column(flat[i].x), cells.row(flat[i].y)), i});
    std::ranges::sort(by_cell);
    std::vector<std::uint32_t> ring;
    ring.reserve(n);
    std::vector<std::pair<double, std::uint32_t>> on_edge;
    for (std::uint32_t i = 0; i < n; ++i) {
        const Flat p = flat[i], q = flat[(i + 1) % n];
        ring.push_back(i);
        on_edge.clear();
        cells.for_each_cell_along(p, q, [&](std::size_t first, std::size_t last) {
            const auto from = std::ranges::lower_bound(by_cell, std::pair{first, std::uint32_t(0)});
            for (auto at = from; at != by_cell.end() && at->first <= last; ++at) {
                const std::uint32_t k = at->second;
                if (lies_within(flat[k], p, q))
                    on_edge.push_back({(flat[k].x - p.x) * (q.x - p.x) + (flat[k].y - p.y) * (q.y - p.y), k});
            }
        });
        std::ranges::sort(on_edge);
        for (const auto& [along, k] : on_edge) {
            if (!same_spot(flat[ring.back()], flat[k]))
                ring.push_back(k);
        }
    }
    return ring;
}

/// For each corner the next one on the same spot, round in a loop; a corner alone is its own. An outline that
/// touches itself, as two squares meeting at a corner do, passes such a spot more than once. Corners that are
/// not finite are taken as alone.
std::vector<std::uint32_t> corners_on_one_spot(const std::vector<Flat>& flat) {
    std::vector<std::uint32_t> twin(flat.size());
    std::iota(twin.begin(), twin.end(), 0u);
    std::vector<std::uint32_t> order;
    for (std::uint32_t i = 0; i < flat.size(); ++i) {
        if (std::isfinite(flat[i].x) && std::isfinite(flat[i].y))
            order.push_back(i);
    }
    std::ranges::sort(order, [&](std::uint32_t i, std::uint32_t j) {
        return flat[i].x < flat[j].x || (flat[i].x == flat[j].x && flat[i].y < flat[j].y);
    });
    for (std::size_t first = 0; first < order.size();) {
        std::size_t end = first + 1;
        while (end < order.size() && same_spot(flat[order[end]], flat[order[first]]))
            ++end;
        for (std::size_t k = first; k < end; ++k)
            twin[order[k]] = order[k + 1 < end ? k + 1 : first];
        first = end;
    }
    return twin;
}

/// For each corner the first corner on its spot.
std::vector<std::uint32_t> spots_of_corners(const std::vector<Flat>& flat) {
    const std::vector<std::uint32_t> twin = corners_on_one_spot(flat);
    std::vector<std::uint32_t> spot(flat.size(), std::numeric_limits<std::uint32_t>::max());
    for (std::uint32_t i = 0; i < flat.size(); ++i) {
        if (spot[i] != std::numeric_limits<std::uint32_t>::max())
            continue;
        for (std::uint32_t t = i; spot[t] == std::numeric_limits<std::uint32_t>::max(); t = twin[t])
            spot[t] = i;
    }
    return spot;
}

/// Sets of spots joined so far, by union and find.
class JoinedSpots {
  public:
    explicit JoinedSpots(std::size_t count) : parent_(count) { std::iota(parent_.begin(), parent_.end(), 0u); }

    std::uint32_t find(std::uint32_t i) {
        while (parent_[i] != i)
            i = parent_[i] = parent_[parent_[i]];
        return i;
    }

    /// Joins the sets of `a` and `b`; false where they were one already.
    bool join(std::uint32_t a, std::uint32_t b) {
        a = find(a), b = find(b);
        if (a == b)
            return false;
        parent_[a] = b;
        return true;
    }

  private:
    std::vector<std::uint32_t> parent_;
};

/// Edges of the outline (by the corner each starts from) that run back along another exactly, spot to spot, in
/// pairs. Such a pair adds nothing to the region; it is needed only where it joins parts of the outline, as a cut
/// out to a hole does.
std::vector<std::pair<std::uint32_t, std::uint32_t>> edges_run_back(const std::vector<std::uint32_t>& spot) {
    const std::uint32_t n = std::uint32_t(spot.size());
    // Each edge by the spots it joins, lower first, and whether it runs from the lower: edges along one piece of
    // the outline come together, those running one way before those running back.
    struct Piece {
        std::uint64_t spots;
        bool back;
        std::uint32_t edge;
        auto operator<=>(const Piece&) const = default;
    };
    std::vector<Piece> pieces;
    for (std::uint32_t i = 0; i < n; ++i) {
        const std::uint32_t from = spot[i], to = spot[(i + 1) % n];
        if (from != to)
            pieces.push_back({std::uint64_t(std::min(from, to)) << 32 | std::max(from, to), from > to, i});
    }
    std::ranges::sort(pieces);
    std::vector<std::pair<std::uint32_t, std::uint32_t>> pairs;
    for (std::size_t first = 0; first < pieces.size();) {
        std::size_t back = first, end = first;
        while (end < pieces.size() && pieces[end].spots == pieces[first].spots)
            back += pieces[end].back ? 0 : 1, ++end;
        for (std::size_t k = 0; first + k < back && back + k < end; ++k)
            pairs.push_back({pieces[first + k].edge, pieces[back + k].edge});
        first = end;
    }
    return pairs;
}

/// The corners of the outline in an order that goes along each of its edges once, without the pairs of edges that
/// run back along one another and join nothing the rest does not: a cut along which holes lie, or the edge of a
/// hole along a cut, leaves the spots where the outline passes again with fewer passes to tell apart. The region
/// is the same. Where no such pair is found, the corners in their own order.
std::vector<std::uint32_t> corners_without_runs_back(const std::vector<Flat>& flat) {
    const std::uint32_t n = std::uint32_t(flat.size());
    std::vector<std::uint32_t> order(n);
    std::iota(order.begin(), order.end(), 0u);
    const std::vector<std::uint32_t> spot = spots_of_corners(flat);
    const auto pairs = edges_run_back(spot);
    if (pairs.empty())
        return order;
    std::vector<char> paired(n);
    for (const auto& [a, b] : pairs)
        paired[a] = paired[b] = 1;
    JoinedSpots joined(n);
    for (std::uint32_t i = 0; i < n; ++i) {
        if (!paired[i])
            joined.join(spot[i], spot[(i + 1) % n]);
    }
    std::vector<char> kept(n, 1);
    bool dropped = false;
    for (const auto& [a, b] : pairs) {
        if (!joined.join(spot[a], spot[(a + 1) % n]))
            kept[a] = kept[b] = 0, dropped = true;
    }
    if (!dropped)
        return order;
    // A walk along every edge kept, each once: edges not yet walked are taken from the spot reached, and where a
    // spot has none left the walk is spliced in behind.
    std::vector<std::vector<std::uint32_t>> leaving(n);
    for (std::uint32_t i = n; i-- > 0;) {
        if (kept[i])
            leaving[spot[i]].push_back(i);
    }
    std::vector<std::uint32_t> walk, edges;
    const std::uint32_t first = std::uint32_t(std::ranges::find(kept, 1) - kept.begin());
    if (first == n)
        return {};
    edges.push_back(first);
    leaving[spot[first]].erase(std::ranges::find(leaving[spot[first]], first));
    while (!edges.empty()) {
        std::vector<std::uint32_t>& next = leaving[spot[(edges.back() + 1) % n]];
        if (next.empty()) {
            walk.push_back(edges.back());
            edges.pop_back();
        } else {
            edges.push_back(next.back());
            next.pop_back();
        }
    }
    std::ranges::reverse(walk);
    return walk;
}

/// One end of a pass of the outline through a spot at `corner`: the edge coming in from `neighbour`, the corner
/// before it, or going out to `neighbour`, the corner after it, and the way along that edge from the spot.
struct PassEnd {
    std::uint32_t corner;
    bool out;
    std::uint32_t neighbour;
    Flat way;
};

/// Whether the way `a` comes before the way `b` counter-clockwise round a spot, from the way along +x.
bool way_before(Flat a, Flat b) {
    const auto half = [](Flat w) { return w.y < 0 || (w.y == 0 && w.x < 0); };
    if (half(a) != half(b))
        return !half(a);
    return a.x * b.y - a.y * b.x > 0;
}

/// Ends leaving the spot the same way: those coming in, the farther first, then those going out, the nearer first.
bool before_along_one_way(const PassEnd& e, const PassEnd& f) {
    if (e.out != f.out)
        return !e.out;
    const double e_length = std::hypot(e.way.x, e.way.y), f_length = std::hypot(f.way.x, f.way.y);
    return e.out ? e_length < f_length : e_length > f_length;
}

/// The ends round a spot counter-clockwise. Where several leave the spot the same way (a cut, a bridge of no width
/// between two parts, edges running along it), they are put in the order in which the region lies between them:
/// an end coming in first where the region lies on the way to them, one going out first where it does not. An edge
/// going out adds one to the winding number counter-clockwise past it, one coming in takes one away, and the way
/// round the spot of fewest windings lies outside the region.
std::vector<PassEnd> ends_round_the_spot(std::vector<PassEnd> ends) {
    std::ranges::sort(ends, [](const PassEnd& e, const PassEnd& f) {
        return way_before(e.way, f.way) || (!way_before(f.way, e.way) && before_along_one_way(e, f));
    });
    std::vector<std::size_t> firsts;
    for (std::size_t k = 0; k < ends.size(); ++k) {
        if (k == 0 || way_before(ends[k - 1].way, ends[k].way))
            firsts.push_back(k);
    }
    firsts.push_back(ends.size());
    std::vector<int> windings = {0};
    for (std::size_t g = 0; g + 2 < firsts.size(); ++g) {
        int winding = windings.back();
        for (std::size_t k = firsts[g]; k < firsts[g + 1]; ++k)
            winding += ends[k].out ? 1 : -1;
        windings.push_back(winding);
    }
    const int outside = std::ranges::min(windings);
    std::vector<PassEnd> ordered;
    for (std::size_t g = 0; g + 1 < firsts.size(); ++g) {
        std::vector<PassEnd> ins, outs;
        for (std::size_t k = firsts[g]; k < firsts[g + 1]; ++k)
            (ends[k].out ? outs : ins).push_back(ends[k]);
        int winding = windings[g] - outside;
        std::size_t in = 0, out = 0;
        while (in < ins.size() || out < outs.size()) {
            const bool take_in = out == outs.size() || (winding >= 1 && in < ins.size());
            ordered.push_back(take_in ? ins[in++] : outs[out++]);
            winding += take_in ? -1 : 1;
        }
    }
    return ordered;
}

/// Whether, round a spot in the order given, the passes (each the pair of ends of one corner) cross one another.
bool passes_cross(const std::vector<PassEnd>& ends) {
    std::vector<std::uint32_t> open;
    for (const PassEnd& end : ends) {
        if (!open.empty() && open.back() == end.corner)
            open.pop_back();
        else
            open.push_back(end.corner);
    }
    return !open.empty();
}

/// A pass through a spot as indices into its ends round the spot: the end it comes in by and the end it goes out by.
struct Pass {
    std::size_t in;
    std::size_t out;
};

/// Passes through a spot that do not cross, each turning round a wedge of the region there: each end going out is
/// joined to the first end coming in counter-clockwise from it that is not yet taken. In the order of their ends
/// coming in, counter-clockwise.
std::vector<Pass> wedges_of_the_region(const std::vector<PassEnd>& ends) {
    // Start where the ends out so far fall furthest short of those in, so that each end in finds one open.
    std::size_t start = 0;
    int balance = 0, lowest = 0;
    for (std::size_t k = 0; k < ends.size(); ++k) {
        balance += ends[k].out ? 1 : -1;
        if (balance < lowest)
            lowest = balance, start = k + 1;
    }
    std::vector<Pass> passes;
    std::vector<std::size_t> open;
    for (std::size_t k = 0; k < ends.size(); ++k) {
        const std::size_t end = (start + k) % ends.size();
        if (ends[end].out) {
            open.push_back(end);
        } else {
            passes.push_back({end, open.back()});
            open.pop_back();
        }
    }
    return passes;
}

/// The ends of `passes` labelled by the corner of the end each comes in by, as `passes_cross` takes them.
std::vector<PassEnd> ends_of(const std::vector<PassEnd>& ends, const std::vector<Pass>& passes) {
    std::vector<PassEnd> labelled = ends;
    for (const Pass& pass : passes)
        labelled[pass.out].corner = ends[pass.in].corner;
    return labelled;
}

/// Cuts a polygon (counter-clockwise) into triangles by ear clipping: a convex corner whose triangle holds no
/// other corner is cut off, until three are left. Corners are kept in a ring, so that cutting one costs nothing.
/// Where the outline passes a spot again, the parts meeting there are cut apart: an ear may have a corner there
/// unless the outline runs on from that spot into it, and what is left of a part that adds no area is dropped.
class EarClipper {
  public:
    EarClipper(const std::vector<Flat>& flat, std::vector<std::uint32_t>& triangles)
        : flat_(flat),
          triangles_(triangles),
          previous_(flat.size()),
          next_(flat.size()),
          gone_(flat.size()),
          left_(flat.size()),
          twin_(corners_on_one_spot(flat)) {
        const std::size_t n = flat.size();
        for (std::uint32_t i = 0; i < n; ++i) {
            previous_[i] = std::uint32_t((i + n - 1) % n);
            next_[i] = std::uint32_t((i + 1) % n);
        }
        std::vector<std::uint32_t> pending(n);
        std::iota(pending.rbegin(), pending.rend(), 0u);
        drop_empty_corners(pending);
        pending = uncross_passes();
        drop_empty_corners(pending);
        drop_straight_corners();
        std::vector<std::uint32_t> reflex_corners;
        reflex_.resize(n);
        for (std::uint32_t i = 0; i < n; ++i) {
            reflex_[i] = !gone_[i] && reflex_at(i);
            if (reflex_[i])
                reflex_corners.push_back(i);
        }
        reflex_left_ = reflex_corners.size();
        grid_.emplace(flat, reflex_corners);
    }

    void cut() {
        std::size_t misses = 0;
        std::uint32_t b = live_from(0);
        // The neighbours of ears cut: where the walk round the ring misses, one of them is tried before it goes
        // on, so that an ear that a cut made behind the walk is found without a round for each, as along a chain
        // of parts that open one after another.
        std::vector<std::uint32_t> changed;
        bool missed = false;
        while (left_ > 3) {
            const bool round_missed = misses >= left_;
            if (round_missed && changed.empty())
                break;
            const bool behind = !changed.empty() && (missed || round_missed);
            const std::uint32_t ear = behind ? changed.back() : b;
            if (behind)
                changed.pop_back();
            if (behind && gone_[ear])
                continue;
            if (!is_ear(ear)) {
                missed = true;
                if (!behind)
                    b = next_[b], ++misses;
                continue;
            }
            missed = false;
            const std::uint32_t a = previous_[ear], c = next_[ear];
            cut_ear(ear);
            changed.insert(changed.end(), {c, a});
            misses = 0;
            // Going on past the next corner cuts the ring round by round, so that ears stay small where a fan about
            // one corner would span the polygon and meet every corner listed.
            b = behind ? live_from(b) : next_[live_from(c)];
        }
        const std::uint32_t a = previous_[b], c = next_[b];
        if (left_ == 3 && turn(flat_[a], flat_[b], flat_[c]) != 0)
            triangles_.insert(triangles_.end(), {a, b, c});
    }

  private:
    void cut_ear(std::uint32_t b) {
        const std::uint32_t a = previous_[b], c = next_[b];
        triangles_.insert(triangles_.end(), {a, b, c});
        remove(b);
        // Cutting an ear only turns its neighbours further convex, unless it leaves one of them adding nothing.
        set_reflex(a, reflex_at(a));
        set_reflex(c, reflex_at(c));
        std::vector<std::uint32_t> pending = {c, a};
        drop_empty_corners(pending);
    }

    bool reflex_at(std::uint32_t i) const { return turn(flat_[previous_[i]], flat_[i], flat_[next_[i]]) <= 0; }

    // A corner given again at once (or the first again at the end), or the tip of a spike that runs out and comes
    // back along itself: neither makes an ear of its own, so neither would ever be cut.
    bool adds_nothing(std::uint32_t i) const {
        const Flat a = flat_[previous_[i]], b = flat_[i], c = flat_[next_[i]];
        const bool turns_back = turn(a, b, c) == 0 && (b.x - a.x) * (c.x - b.x) + (b.y - a.y) * (c.y - b.y) < 0;
        return same_spot(a, b) || turns_back;
    }

    // Takes the corners that add no area out of the ring, starting from the last of `pending`. Dropping one may
    // leave its neighbours such a corner in turn, and may turn them either way. Before the reflex corners are
    // listed, only the ring changes.
    void drop_empty_corners(std::vector<std::uint32_t>& pending) {
        while (!pending.empty() && left_ > 3) {
            const std::uint32_t i = pending.back();
            pending.pop_back();
            if (gone_[i] || !adds_nothing(i))
                continue;
            remove(i);
            for (const std::uint32_t neighbour : {previous_[i], next_[i]}) {
                if (grid_)
                    set_reflex(neighbour, reflex_at(neighbour));
                pending.push_back(neighbour);
            }
        }
    }

    // Takes out the corners where the outline goes straight on and passes no other time: they change neither the
    // region nor its edges, but each would count as reflex and stand in the way of every ear about it, as along a
    // side divided into many pieces.
    void drop_straight_corners() {
        for (std::uint32_t i = 0; i < flat_.size() && left_ > 3; ++i) {
            if (gone_[i] || twin_[i] != i)
                continue;
            const Flat a = flat_[previous_[i]], b = flat_[i], c = flat_[next_[i]];
            if (turn(a, b, c) == 0 && (b.x - a.x) * (c.x - b.x) + (b.y - a.y) * (c.y - b.y) > 0)
                remove(i);
        }
    }

    // Where the outline's passes through a spot cross there, as when it goes round holes about the end of a cut in
    // some orders, ears at that spot would all be refused. Such spots are joined up again so that their passes
    // only touch: the edges stay the same, and so does the region. Where that would part the outline into more
    // than one ring, every spot is left as it was. Returns the corners of the spots joined up again.
    std::vector<std::uint32_t> uncross_passes() {
        std::vector<Crossing> crossings = crossing_spots();
        if (crossings.empty())
            return {};
        for (Crossing& crossing : crossings) {
            crossing.passes = wedges_of_the_region(crossing.ends);
            relink(crossing);
        }
        join_rings(crossings);
        for (const Crossing& crossing : crossings)
            relink(crossing);
        const bool crossed = std::ranges::any_of(
            crossings, [](const Crossing& crossing) { return passes_cross(ends_of(crossing.ends, crossing.passes)); });
        if (crossed || ring_length(crossings.front().ends.front().corner) != left_) {
            for (const Crossing& crossing : crossings) {
                for (const PassEnd& end : crossing.ends) {
                    if (end.out)
                        link(end.corner, end.neighbour);
                }
            }
            return {};
        }
        std::vector<std::uint32_t> changed;
        for (const Crossing& crossing : crossings) {
            for (const PassEnd& end : crossing.ends)
                changed.push_back(end.corner);
        }
        return changed;
    }

    // A spot where the outline's passes cross: their ends round it, and the passes it is joined up with again.
    struct Crossing {
        std::vector<PassEnd> ends;
        std::vector<Pass> passes;
    };

    std::vector<Crossing> crossing_spots() const {
        std::vector<Crossing> crossings;
        std::vector<char> seen(flat_.size());
        for (std::uint32_t i = 0; i < flat_.size(); ++i) {
            if (seen[i] || twin_[i] == i)
                continue;
            std::vector<std::uint32_t> spot;
            for (std::uint32_t t = i; !seen[t]; t = twin_[t]) {
                seen[t] = 1;
                if (!gone_[t])
                    spot.push_back(t);
            }
            if (spot.size() < 2)
                continue;
            std::vector<PassEnd> ends = ends_through(spot);
            if (!ends.empty() && passes_cross(ends))
                crossings.push_back({std::move(ends), {}});
        }
        return crossings;
    }

    // The ends of the passes through a spot, round it; none where an edge there has no length or no direction.
    std::vector<PassEnd> ends_through(const std::vector<std::uint32_t>& spot) const {
        const Flat p = flat_[spot.front()];
        std::vector<PassEnd> ends;
        for (const std::uint32_t t : spot) {
            for (const bool out : {false, true}) {
                const std::uint32_t q = out ? next_[t] : previous_[t];
                if (same_spot(flat_[q], p) || !std::isfinite(flat_[q].x - p.x) || !std::isfinite(flat_[q].y - p.y))
                    return {};
                ends.push_back({t, out, q, {flat_[q].x - p.x, flat_[q].y - p.y}});
            }
        }
        return ends_round_the_spot(std::move(ends));
    }

    void relink(const Crossing& crossing) {
        for (const Pass& pass : crossing.passes)
            link(crossing.ends[pass.in].corner, crossing.ends[pass.out].neighbour);
    }

    // Where neighbouring passes round a spot lie on rings of their own, joins the rings by letting each go on
    // where the other did: the one coming in first then turns round the wedge between them, outside the region,
    // and the other round both of theirs.
    void join_rings(std::vector<Crossing>& crossings) const {
        const std::vector<std::uint32_t> ring = ring_numbers();
        std::vector<std::uint32_t> joined(flat_.size());
        std::iota(joined.begin(), joined.end(), 0u);
        const auto find = [&](std::uint32_t r) {
            while (joined[r] != r)
                r = joined[r] = joined[joined[r]];
            return r;
        };
        for (Crossing& crossing : crossings) {
            std::vector<Pass>& passes = crossing.passes;
            for (std::size_t k = 1; k < passes.size(); ++k) {
                const std::uint32_t a = find(ring[crossing.ends[passes[k - 1].in].corner]);
                const std::uint32_t b = find(ring[crossing.ends[passes[k].in].corner]);
                if (a == b)
                    continue;
                std::swap(passes[k - 1].out, passes[k].out);
                joined[a] = b;
            }
        }
    }

    // For each corner left, the number of the ring of corners it lies on.
    std::vector<std::uint32_t> ring_numbers() const {
        std::vector<std::uint32_t> ring(flat_.size(), 0);
        std::vector<char> numbered(flat_.size());
        std::uint32_t rings = 0;
        for (std::uint32_t i = 0; i < flat_.size(); ++i) {
            if (gone_[i] || numbered[i])
                continue;
            for (std::uint32_t j = i; !numbered[j]; j = next_[j])
                ring[j] = rings, numbered[j] = 1;
            ++rings;
        }
        return ring;
    }

    void link(std::uint32_t from, std::uint32_t to) {
        next_[from] = to;
        previous_[to] = from;
    }

    std::size_t ring_length(std::uint32_t from) const {
        std::size_t length = 1;
        for (std::uint32_t i = next_[from]; i != from && length <= left_; i = next_[i])
            ++length;
        return length;
    }

    void remove(std::uint32_t i) {
        next_[previous_[i]] = next_[i];
        previous_[next_[i]] = previous_[i];
        gone_[i] = 1;
        --left_;
        if (grid_)
            set_reflex(i, false);
        if (edges_)
            edges_->add({previous_[i], next_[i]});
    }

    // The first corner still in the ring from `i` on: the links a corner had when it left lead back into it.
    std::uint32_t live_from(std::uint32_t i) const {
        while (gone_[i])
            i = next_[i];
        return i;
    }

    void set_reflex(std::uint32_t i, bool now) {
        if (now && !reflex_[i])
            grid_->add(i, flat_[i]), ++reflex_left_;
        else if (!now && reflex_[i])
            --reflex_left_;
        reflex_[i] = now;
    }

    bool is_ear(std::uint32_t b) {
        const std::uint32_t a = previous_[b], c = next_[b];
        const Flat pa = flat_[a], pb = flat_[b], pc = flat_[c];
        if (turn(pa, pb, pc) <= 0)
            return false;
        // Corners on the spot of one of the triangle's own are its corners too; whether the outline runs on from
        // them into the triangle is asked of their edges.
        const auto inside = [&](std::uint32_t other) {
            const Flat p = flat_[other];
            return !same_spot(p, pa) && !same_spot(p, pb) && !same_spot(p, pc) && inside_triangle(p, pa, pb, pc);
        };
        if (reflex_left_ > 0 && grid_->any_in_triangle(
                                    pa, pb, pc, [&](std::uint32_t i) { return reflex_[i] != 0; }, inside))
            return false;
        const Meeting meeting = std::max({meeting_at(a, b, c), meeting_at(b, c, a), meeting_at(c, a, b)});
        return meeting == Meeting::apart || (meeting == Meeting::along && winds_round(b));
    }

    // How the outline, passing again through the spot of a corner of an ear, meets the ear there: not at all, only
    // along its sides (as a cut or a part cut down to a line does, from either side), or running into it.
    enum class Meeting { apart, along, into };

    // How the outline meets the triangle's angle at corner `at`, which opens counter-clockwise from the way to
    // `from` to the way to `to`, where it passes the spot of `at` again.
    Meeting meeting_at(std::uint32_t at, std::uint32_t from, std::uint32_t to) const {
        const Flat p = flat_[at];
        Meeting meeting = Meeting::apart;
        for (std::uint32_t t = twin_[at]; t != at; t = twin_[t]) {
            if (gone_[t] || t == from || t == to)
                continue;
            for (const std::uint32_t q : {previous_[t], next_[t]}) {
                const double after_from = turn(p, flat_[from], flat_[q]), before_to = turn(p, flat_[q], flat_[to]);
                if (after_from > 0 && before_to > 0)
                    return Meeting::into;
                if ((after_from == 0 && ahead(p, flat_[from], flat_[q])) ||
                    (before_to == 0 && ahead(p, flat_[to], flat_[q])))
                    meeting = Meeting::along;
            }
        }
        return meeting;
    }

    // Whether `q` lies on the way from `p` to `way`, not behind `p`.
    static bool ahead(Flat p, Flat way, Flat q) {
        return (way.x - p.x) * (q.x - p.x) + (way.y - p.y) * (q.y - p.y) > 0;
    }

    // Whether what is left of the outline winds round the inside of the triangle: where the outline runs along an
    // ear's sides, the ear lies either inside or between two runs of the outline along one line.
    bool winds_round(std::uint32_t ear) {
        const Flat a = flat_[previous_[ear]], b = flat_[ear], c = flat_[next_[ear]];
        const Flat m{(a.x + b.x + c.x) / 3, (a.y + b.y + c.y) / 3};
        if (!edges_) {
            // Listed when first asked, so that outlines which never need it cost nothing more.
            std::vector<std::uint32_t> live;
            for (std::uint32_t i = 0; i < flat_.size(); ++i) {
                if (!gone_[i])
                    live.push_back(i);
            }
            edges_.emplace(flat_, live);
            for (const std::uint32_t i : live)
                edges_->add({i, next_[i]});
        }
        return edges_->winding(m, [&](Edge edge) { return !gone_[edge.from] && next_[edge.from] == edge.to; }) > 0;
    }

    const std::vector<Flat>& flat_;
    std::vector<std::uint32_t>& triangles_;
    std::vector<std::uint32_t> previous_;
    std::vector<std::uint32_t> next_;
    std::vector<char> gone_;
    std::size_t left_;
    std::vector<std::uint32_t> twin_;
    std::vector<char> reflex_;
    std::size_t reflex_left_ = 0;
    std::optional<ReflexGrid> grid_;
    std::optional<EdgeGrid> edges_;
};

}  // namespace

std::vector<std::uint32_t> triangulate(std::span<const Point> points) {
    std::vector<std::uint32_t> triangles;
    if (points.size() < 3)
        return triangles;
    const AreaNormal n = area_normal(points);
    if (n.x == 0 && n.y == 0 && n.z == 0)
        return triangles;
    // Drop the axis the normal is largest along, keeping the corners counter-clockwise in the plane left.
    const double ax = std::abs(n.x), ay = std::abs(n.y), az = std::abs(n.z);
    std::vector<Flat> flat;
    flat.reserve(points.size());
    for (const Point& p : points) {
        if (az >= ax && az >= ay)
            flat.push_back(n.z > 0 ? Flat{p.x, p.y} : Flat{p.y, p.x});
        else if (ax >= ay)
            flat.push_back(n.x > 0 ? Flat{p.y, p.z} : Flat{p.z, p.y});
        else
            flat.push_back(n.y > 0 ? Flat{p.z, p.x} : Flat{p.x, p.z});
    }
    // The corners the outline is cut along, as indices of the points given.
    const std::vector<std::uint32_t> ring = corners_with_those_on_edges(flat);
    const auto corners_of = [&](const std::vector<std::uint32_t>& order) {
        std::vector<Flat> corners;
        corners.reserve(order.size());
        for (const std::uint32_t i : order)
            corners.push_back(flat[i]);
        return corners;
    };
    std::vector<std::uint32_t> walk = corners_without_runs_back(corners_of(ring));
    for (std::uint32_t& corner : walk)
        corner = ring[corner];
    if (walk.size() < 3)
        return triangles;
    EarClipper(corners_of(walk), triangles).cut();
    for (std::uint32_t& corner : triangles)
        corner = walk[corner];
    return triangles;
}

}  // namespace qvx::kit3d::detail
