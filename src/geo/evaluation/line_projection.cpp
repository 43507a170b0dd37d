// The projection of a line onto an area.

#include "qvx/geo/evaluation/line_projection.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>
#include <optional>
#include <vector>

#include "line_pace.h"
#include "line_search_support.h"
#include "qvx/geo/curves/line_interpolation.h"
#include "qvx/geo/evaluation/area_evaluation.h"
#include "qvx/geo/evaluation/area_foot.h"
#include "qvx/geo/evaluation/evaluation_distance.h"
#include "qvx/geo/evaluation/line_evaluation.h"
#include "qvx/geo/evaluation/line_polygons.h"
#include "qvx/geo/evaluation/module_state.h"
#include "qvx/geo/numeric/tolerances.h"
#include "qvx/geo/numeric/vector_algebra.h"
#include "qvx/geo/storage/area_item.h"
#include "qvx/geo/storage/geometry_store.h"
#include "qvx/geo/storage/line_item.h"
#include "qvx/geo/storage/line_reading.h"
#include "qvx/geo/storage/line_writing.h"
#include "qvx/q/printer.h"

namespace qvx::geo {

namespace {

/// The border search stops when the free parameter is known to this share of its range.
constexpr double border_accuracy = 1e-8;
/// The options of the offset's feet and of the thinning's evaluations: clamped and extended.
constexpr Options extended{Options::extend};
/// Steps over which the line runs less than this many length tolerances are not halved to follow its projection.
constexpr double shortest_halved = 10;
/// The most the projection may stray from the chord between two points, in length tolerances, beside the
/// polyline's own share of the length: the spline through the points must lie on the area within one length
/// tolerance, and points that strayed from their chords by up to 5e-4 of the line's length (4e-3 on a
/// straight 8.5 long) gave a spline farther off, so that the projection of a straight inside a cylinder was
/// refused.
constexpr double chord_in_tolerances = 10;

/// The shares of the chord tolerance the refinement is tried with in turn, until the spline through the points
/// lies on the area: it strays from a curved area between them by up to a few tenths of the chord's distance, which
/// took it just beyond the length tolerance on a cylinder of radius 2 for 6 of 40 lines, and such a projection was
/// refused.
constexpr double finer_chords[] = {1, 0.25, 0.0625};

/// A point of the line's polyline as it is projected.
struct Node {
    double station = 0;
    Vec3 point;
    Vec3 tangent;  ///< as the line evaluation gives it
    double u = 0;  ///< the projection's parameters
    double v = 0;
    /// Whether (u, v) belong to the line at `station`: not so for a crossing that keeps its point's station.
    bool at_station = true;
    /// Where the new line turns from following the line to following the edge: a crossing of the edge, or a
    /// point whose foot is held at a corner, where the feet stop.
    bool turns = false;
};

std::vector<Node> nodes_of(const LinePolygon<double>& polygon, std::optional<double> extension) {
    std::vector<Node> nodes;
    nodes.reserve(polygon.points.size() + 2);
    for (const PolygonPoint<double>& point : polygon.points) {
        nodes.push_back({point.station, point.point, point.tangent});
    }
    if (extension && !nodes.empty()) {
        const double e = std::fabs(*extension);
        const Node first = nodes.front();
        const Node last = nodes.back();
        nodes.insert(nodes.begin(), {first.station - e, first.point - e * first.tangent, first.tangent});
        nodes.push_back({last.station + e, last.point + e * last.tangent, last.tangent});
    }
    return nodes;
}

/// Marks the points where a variable segment of the offset of the secondary axis `line` follows starts as turns:
/// the offset may bend there, and the spline through the new line's points keeps to such a corner only where
/// they are close about it.
void mark_offset_bends(const LineView& line, std::vector<Node>& nodes) {
    const std::vector<double> bends = offset_breaks(line, line.given->smin, line.given->smax);
    for (Node& node : nodes) {
        node.turns = node.turns || std::binary_search(bends.begin(), bends.end(), node.station);
    }
}

// Moves the point by a along its tangent and b across it within the area.
void offset_node(const Area& area, Node& node, const std::array<double, 2>& offset) {
    double u = 0;
    double v = 0;
    QDB_GEO_GARLOT8(&area, extended, node.point, u, v);
    AreaPoint at;
    QDB_GEO_GAREA8(&area, extended, u, v, {.frame = true}, at);
    const double size = length(at.normal);
    const Vec3 normal = size > 0 ? at.normal / size : at.normal;
    const Vec3 across = QDB_GEOX_DVECPROD(normal, node.tangent);
    node.point = node.point + offset[0] * node.tangent + offset[1] * across;
}

bool moves(const std::optional<std::array<double, 2>>& offset) {
    return offset && ((*offset)[0] != 0 || (*offset)[1] != 0);
}

/// Where the line crosses the edge of the rectangle on which (`u`, `v`) lies (`kind` as in `border_kind`):
/// the edge point nearest to the line, searched from (`u`, `v`, `s`) within the rectangle and `stations`,
/// the station of the line point nearest to it, and their distance. At a corner (both kinds) the nearer of
/// the two edges' points.
struct Crossing {
    double u = 0;
    double v = 0;
    double station = 0;
    double distance = 0;
};

Crossing crossing_on_edge(bool u_fixed, const Area& area, const LineView& line, Options options,
                          const StationRange& stations, const std::array<double, 4>& rectangle, double u, double v,
                          double s) {
    const double low = u_fixed ? rectangle[2] : rectangle[0];
    const double high = u_fixed ? rectangle[3] : rectangle[1];
    QDB_GEO_GARPRO_SOLVER objective(area, line, options, u_fixed ? border_kind::u_fixed : border_kind::v_fixed,
                                    u_fixed ? u : v);
    std::array<double, 2> x{u_fixed ? v : u, s};
    const SolverResult solved =
        QDB_GEOX_SOLVE<2>(objective, 0, x, {low, high, stations[0], stations[1]}, border_accuracy * (high - low));
    return {u_fixed ? u : x[0], u_fixed ? x[0] : v, x[1], std::sqrt(std::max(solved.objective, 0.0))};
}

Crossing border_crossing(int kind, const Area& area, const LineView& line, Options options,
                         const StationRange& stations, const std::array<double, 4>& rectangle, double u, double v,
                         double s) {
    const Crossing on_held_edge =
        crossing_on_edge(kind == border_kind::u_fixed, area, line, options, stations, rectangle, u, v, s);
    if (kind != (border_kind::u_fixed | border_kind::v_fixed)) {
        return on_held_edge;
    }
    const Crossing on_u_edge = crossing_on_edge(true, area, line, options, stations, rectangle, u, v, s);
    return on_u_edge.distance < on_held_edge.distance ? on_u_edge : on_held_edge;
}

/// Whether the foot (`u`, `v`) of `point` lies outside the rectangle: held on an edge (the kind of edge in
/// `held`) farther than the length tolerance from the point.
bool outside_of(const Area& area, Options options, const Vec3& point, double& u, double& v, int& held) {
    double distance = 0;
    const int code = QDB_GEO_GARLOT8(&area, options, point, u, v, &distance);
    held = code & (border_kind::u_fixed | border_kind::v_fixed);
    return !is_failure(code) && held != 0 && distance > QDB_GEOX_GET_DLTOL();
}

/// The stations of the line from that of `from` to that of `to`, within the line's own.
StationRange stations_between(const LineView& line, const Node& from, const Node& to) {
    const auto within = [&](double s) { return std::clamp(s, line.given->smin, line.given->smax); };
    return {within(from.station), within(to.station)};
}

/// `node` moved to `crossing`, which lies between the points `from` and `to`. It takes the station where the
/// line crosses when that lies between theirs; a crossing on the lengthening beyond an end of the line, where
/// the line has no station, keeps the node's own.
void put_at(Node& node, const Crossing& crossing, const Node& from, const Node& to) {
    node.u = crossing.u;
    node.v = crossing.v;
    node.turns = true;
    node.at_station = crossing.station > from.station && crossing.station < to.station;
    if (node.at_station) {
        node.station = crossing.station;
    }
}

/// The share of the line's stations over which the direction of a secondary axis is taken from its points.
constexpr double direction_reach = 1e-7;

/// The direction in which the secondary axis `line` runs on from `point`, its point at `station` (back to it at the
/// end): the line evaluation gives a secondary axis moved by its offset the tangent of its main axis, and so the
/// steep flanks of an offset were paced as though they ran along the main axis and their corners were cut by up to
/// 3.3e-3. None where the line cannot be evaluated there.
std::optional<Vec3> own_direction(const LineView& line, double station, const Vec3& point) {
    const double step = direction_reach * std::max(1.0, line.given->smax - line.given->smin);
    const bool back = station + step > line.given->smax;
    LinePoint other;
    if (is_failure(QDB_GEO_GAXIS8(line, extended, back ? station - step : station + step, {}, other))) {
        return std::nullopt;
    }
    return (back ? point - other.point : other.point - point) / step;
}

/// `node`, a point of the line at its station with the evaluation's tangent, moved by `offset` along that tangent
/// and across it; a secondary axis's point then takes the axis's own direction, by which the refinement paces it.
void settle_node(const Area& area, const LineView& line, const std::optional<std::array<double, 2>>& offset,
                 Node& node) {
    const Vec3 point = node.point;
    if (moves(offset)) {
        offset_node(area, node, *offset);
    }
    if (line.secondary > 0) {
        node.tangent = own_direction(line, node.station, point).value_or(node.tangent);
    }
}

/// The line's point at `station` with its tangent, moved by `offset` as the polyline's points are; beyond an end,
/// the point of its lengthening along the end tangent. None where the line cannot be evaluated there.
std::optional<Node> line_node(const Area& area, const LineView& line, double station,
                              const std::optional<std::array<double, 2>>& offset) {
    LinePoint at;
    if (is_failure(QDB_GEO_GAXIS8(line, extended, station, {.tangent = true}, at))) {
        return std::nullopt;
    }
    Node node{station, at.point, at.tangent};
    settle_node(area, line, offset, node);
    return node;
}

/// Moves the polyline's points by `offset` as `line_node` moves the line's; those of a secondary axis within its
/// stations take its own direction as well: with the main axis's tangent a near-vertical flank of an offset between
/// two of them was paced as though it ran along the main axis, no points were added toward its corners, and the new
/// line swung off a tent rising at slope 5000 by 0.35. The points of the lengthening beyond its ends are only moved.
void settle_polygon(const Area& area, const LineView& line, const std::optional<std::array<double, 2>>& offset,
                    std::vector<Node>& nodes) {
    for (Node& node : nodes) {
        if (node.station >= line.given->smin && node.station <= line.given->smax) {
            settle_node(area, line, offset, node);
        } else if (moves(offset)) {
            offset_node(area, node, *offset);
        }
    }
}

/// Whether the foot of `point` on the plane `area`, not held to the rectangle, lies beyond it, with the foot held
/// to it in (`u`, `v`). A plane's feet move with the point without bound, so the crossing is placed where they
/// pass the edge itself, where the held feet count as outside only a tolerance beyond it.
bool beyond_plane_rectangle(const Area& area, Options options, const Vec3& point, double& u, double& v) {
    const Options unheld((options.word() & ~3) | Options::unclamped);
    const int code = QDB_GEO_GARLOT8(&area, unheld, point, u, v, nullptr);
    const std::vector<double>& p = area.parameters;
    const bool beyond = !is_failure(code) && (u < p[1] || u > p[2] || v < p[3] || v > p[4]);
    u = std::clamp(u, p[1], p[2]);
    v = std::clamp(v, p[3], p[4]);
    return beyond;
}

/// How far the foot of `point` on the area continued past its edges lies beyond the rectangle: the most either
/// parameter passes its range by, below zero where it lies inside. None where the point has no foot.
std::optional<double> beyond_rectangle(const Area& area, Options options, const Vec3& point) {
    const Options unheld((options.word() & ~3) | Options::unclamped);
    double u = 0;
    double v = 0;
    if (is_failure(QDB_GEO_GARLOT8(&area, unheld, point, u, v, nullptr))) {
        return std::nullopt;
    }
    const std::vector<double>& p = area.parameters;
    return std::max({p[1] - u, u - p[2], p[3] - v, v - p[4]});
}

/// Where the projection of the line crosses the rectangle's edge between `inside` and `outside`, two points
/// of the line at their own stations: the foot, held on the edge, at the station where the feet leave the
/// rectangle, found by halving the stations between the two. This is not the edge point nearest to the line,
/// which the search from the edge finds, where the area is curved or the line's height above it changes: a line
/// above a cylinder, or one falling towards a plane, is nearest to its edge before its feet reach it. None where
/// either point is no point of the line at its station.
std::optional<Crossing> crossing_of_feet(const Area& area, const LineView& line, Options options,
                                         const std::optional<std::array<double, 2>>& offset, const StationRange& reach,
                                         const Node& inside, const Node& outside) {
    const auto on_line = [&](const Node& node) {
        return node.at_station && node.station >= reach[0] && node.station <= reach[1];
    };
    if (!on_line(inside) || !on_line(outside)) {
        return std::nullopt;
    }
    // A step may be many times shorter than the line's length where the line runs fast through a short knot span.
    const double accuracy = border_accuracy * std::min(std::max(1.0, line.given->smax - line.given->smin),
                                                       std::fabs(outside.station - inside.station));
    double in = inside.station;
    Crossing crossing{outside.u, outside.v, outside.station, 0};
    while (std::fabs(crossing.station - in) > accuracy) {
        const double station = (in + crossing.station) / 2;
        if (station == in || station == crossing.station) {
            break;  // no station lies between the two
        }
        const std::optional<Node> node = line_node(area, line, station, offset);
        if (!node) {
            return std::nullopt;
        }
        double u = 0;
        double v = 0;
        int held = 0;
        const bool out = area.type == AreaType::plane ? beyond_plane_rectangle(area, options, node->point, u, v)
                                                      : outside_of(area, options, node->point, u, v, held);
        if (out) {
            crossing = {u, v, station, 0};
        } else {
            in = station;
        }
    }
    return crossing;
}

/// Whether `crossing` lies at the place of `node` on the area itself, within half the length tolerance (so
/// that one of the two is dropped when the points are thinned).
bool at_place_of(const Area& area, const Crossing& crossing, const Node& node) {
    AreaPoint at_crossing;
    AreaPoint at_node;
    return !is_failure(QDB_GEO_GAREA8(&area, extended, crossing.u, crossing.v, {}, at_crossing)) &&
           !is_failure(QDB_GEO_GAREA8(&area, extended, node.u, node.v, {}, at_node)) &&
           length(at_crossing.point - at_node.point) < QDB_GEOX_GET_DLTOL() / 2;
}

/// The finest division of the stations between two points outside the rectangle at which the line is looked at
/// for a point inside it.
constexpr int passage_divisions = 16;

/// The golden sections a search for the station where the line's foot lies deepest within the rectangle takes.
constexpr int depth_sections = 60;

/// The station within `between` where the foot of the line lies deepest within the rectangle, or least beyond
/// it: the division of `passage_divisions` where it does, closed in on by golden sections between its
/// neighbours. A straight over a plane runs inside past a corner over a stretch that may be shorter than any
/// division; its foot's depth changes with the station as a convex function, so the least is found. None where
/// the line has no foot there.
std::optional<double> deepest_station(const Area& area, const LineView& line, Options options,
                                      const std::optional<std::array<double, 2>>& offset, const StationRange& between) {
    const auto beyond_at = [&](double station) -> std::optional<double> {
        const std::optional<Node> node = line_node(area, line, station, offset);
        return node ? beyond_rectangle(area, options, node->point) : std::nullopt;
    };
    const double step = (between[1] - between[0]) / passage_divisions;
    std::optional<double> least;
    int at = 0;
    for (int part = 0; part <= passage_divisions; ++part) {
        const std::optional<double> beyond = beyond_at(between[0] + step * part);
        if (beyond && (!least || *beyond < *least)) {
            least = beyond;
            at = part;
        }
    }
    if (!least) {
        return std::nullopt;
    }
    return search::least_between(beyond_at, between[0] + step * std::max(at - 1, 0),
                                 between[0] + step * std::min(at + 1, passage_divisions), depth_sections);
}

/// Where the line between two points outside the rectangle, `from` and `to` (their feet held on edges of the
/// kinds `from_kind` and `to_kind`), runs through it: its crossings into and out of it, the line between
/// them projecting inside. The run is looked for between the edge points nearest to the line and, where those
/// need not bound it, at the middle of the two points and then at ever finer divisions of their stations; its ends
/// are where the feet cross the edge.
/// None when it passes by.
std::optional<std::array<Crossing, 2>> passage(const Area& area, const LineView& line, Options options,
                                               const std::optional<std::array<double, 2>>& offset,
                                               const StationRange& reach, const std::array<double, 4>& rectangle,
                                               const Node& from, int from_kind, const Node& to, int to_kind) {
    const StationRange between = stations_between(line, from, to);
    if (!(between[1] > between[0])) {
        return std::nullopt;
    }
    const Crossing entry =
        border_crossing(from_kind, area, line, options, between, rectangle, from.u, from.v, between[0]);
    const Crossing exit =
        border_crossing(to_kind, area, line, options, {entry.station, between[1]}, rectangle, to.u, to.v, between[1]);
    const bool ordered = entry.station > between[0] && exit.station > entry.station && exit.station <= between[1];
    const auto inside_at = [&](double station) -> std::optional<Node> {
        std::optional<Node> node = line_node(area, line, station, offset);
        int held = 0;
        if (!node || outside_of(area, options, node->point, node->u, node->v, held)) {
            return std::nullopt;
        }
        return node;
    };
    if (ordered) {
        if (const std::optional<Node> middle = inside_at((entry.station + exit.station) / 2)) {
            return std::array<Crossing, 2>{
                crossing_of_feet(area, line, options, offset, reach, *middle, from).value_or(entry),
                crossing_of_feet(area, line, options, offset, reach, *middle, to).value_or(exit)};
        }
    }
    // The middle of the two points, then the quarters, the eighths and the sixteenths: a straight that cuts past a
    // corner between two points outside runs inside over a short stretch only, beside neither of them.
    std::optional<Node> middle;
    for (int parts = 2; !middle && parts <= passage_divisions; parts *= 2) {
        for (int part = 1; !middle && part < parts; part += 2) {
            middle = inside_at(between[0] + (between[1] - between[0]) * part / parts);
        }
    }
    if (!middle) {
        const std::optional<double> deepest = deepest_station(area, line, options, offset, between);
        middle = deepest ? inside_at(*deepest) : std::nullopt;
    }
    if (!middle) {
        return std::nullopt;
    }
    const std::optional<Crossing> into = crossing_of_feet(area, line, options, offset, reach, *middle, from);
    const std::optional<Crossing> out_of = crossing_of_feet(area, line, options, offset, reach, *middle, to);
    if (!into || !out_of) {
        return std::nullopt;
    }
    return std::array<Crossing, 2>{*into, *out_of};
}

/// Where the crossing out of the rectangle has taken the place of the line's end (`at_end`), the crossing `node`
/// goes to `projected` and the end's foot held on the edge, `held`, takes its place: the new line runs on along
/// the edge to it, as it does to the feet of the points between the crossing and the end.
void run_on_to_the_end(const Area& area, const Crossing& crossing, bool at_end, const Node& held, Node& node,
                       std::vector<Node>& projected) {
    if (at_end && !at_place_of(area, crossing, held)) {
        projected.push_back(node);
        node = held;
    }
}

/// Whether the point `index` of `nodes` is the line's last own point: the last of all, or the one before the
/// lengthening beyond the line's end.
bool ends_line(const LineView& line, const std::vector<Node>& nodes, std::size_t index) {
    return index + 1 == nodes.size() || nodes[index].station >= line.given->smax;
}

/// The projection pass: every point's foot, held on the rectangle's edge where it lies outside, so that the
/// new line follows the edge there. Every run of the line across the edge gets its crossing, at the station
/// where the line crosses: in place of the first point outside and of the first point back inside, and
/// where the line runs through the rectangle between two points outside it, its crossing into it is added
/// between them and the second becomes its crossing out of it. A line that starts outside starts at its first
/// point's foot held on the edge, as one that ends outside ends at its last one's. A crossing does not take the
/// place of the line's end.
void project(const Area& area, const LineView& line, Options options, std::vector<Node>& nodes,
             const std::optional<std::array<double, 2>>& offset, const StationRange& reach) {
    const std::vector<double>& p = area.parameters;
    const std::array<double, 4> rectangle{p[1], p[2], p[3], p[4]};
    std::vector<Node> projected;
    projected.reserve(nodes.size());
    bool inside = true;
    Node outside{};
    int kind = 0;
    for (std::size_t index = 0; index < nodes.size(); ++index) {
        Node node = nodes[index];
        int held = 0;
        if (outside_of(area, options, node.point, node.u, node.v, held)) {
            node.turns = held == (border_kind::u_fixed | border_kind::v_fixed);
            const Node held_node = node;
            if (inside && index > 0) {
                const Node& before = nodes[index - 1];
                const StationRange between = stations_between(line, before, node);
                const Crossing crossing = crossing_of_feet(area, line, options, offset, reach, before, held_node)
                                              .value_or(border_crossing(held, area, line, options, between, rectangle,
                                                                        node.u, node.v, node.station));
                put_at(node, crossing, before, held_node);
                if (!projected.empty() && projected.back().at_station &&
                    at_place_of(area, crossing, projected.back())) {
                    // The line leaves over the edge at the point before: the new line turns there.
                    projected.back().turns = true;
                    node.station = projected.back().station;
                    node.at_station = true;
                }
                run_on_to_the_end(area, crossing, ends_line(line, nodes, index), held_node, node, projected);
            } else if (!inside) {
                if (const auto through =
                        passage(area, line, options, offset, reach, rectangle, outside, kind, held_node, held)) {
                    Node into = outside;
                    put_at(into, (*through)[0], outside, held_node);
                    projected.push_back(into);
                    put_at(node, (*through)[1], outside, held_node);
                    run_on_to_the_end(area, (*through)[1], ends_line(line, nodes, index), held_node, node, projected);
                }
            }
            kind = held;
            outside = held_node;
            inside = false;
        } else if (!inside) {
            const Crossing crossing =
                crossing_of_feet(area, line, options, offset, reach, node, outside)
                    .value_or(border_crossing(kind, area, line, options, stations_between(line, outside, node),
                                              rectangle, outside.u, outside.v, outside.station));
            const Node own = node;
            put_at(node, crossing, outside, nodes[index]);
            if (own.at_station && at_place_of(area, crossing, own)) {
                node.at_station = true;  // the line comes back in over the edge at this point itself
            } else if (index + 1 == nodes.size() || own.station <= line.given->smin) {
                // The crossing takes the place of the first point back inside, but not of the line's end, nor of its
                // start where the crossing lies on the lengthening before it: the new line runs on from the crossing
                // to it.
                projected.push_back(node);
                node = own;
            }
            inside = true;
        }
        projected.push_back(node);
    }
    nodes = std::move(projected);
}

/// What the refinement of the projection works with.
struct Refinement {
    const Area& area;
    const LineView& line;
    Options options;
    std::optional<std::array<double, 2>> offset;
    StationRange reach;  ///< the stations of the line with its lengthening
    double chord;        ///< the most the new line may stray from the projection between two points
    double shortest;     ///< station steps below this are not halved

    /// Whether the foot of `node` lies on the rectangle's edge, where the new line follows the edge between points
    /// outside it and turns round its corners with them.
    bool on_edge(const Node& node) const {
        const std::vector<double>& p = area.parameters;
        return node.u == p[1] || node.u == p[2] || node.v == p[3] || node.v == p[4];
    }

    /// How far the line runs from `a` to `b` (`paced_span`). A crossing keeps the point of the line it took the
    /// place of, so the chord counts only between two points of the line that do not turn.
    static double run_between(const Node& a, const Node& b) {
        const bool own_points = !a.turns && !b.turns;
        return paced_span(a.station, own_points ? a.point : Vec3{}, a.tangent, b.station, own_points ? b.point : Vec3{},
                          b.tangent);
    }

    Vec3 on_area(const Node& node) const {
        AreaPoint at;
        QDB_GEO_GAREA8(&area, extended, node.u, node.v, {}, at);
        return at.point;
    }

    /// The line's point at `station` and its foot, held on the edge where it lies outside; none where the
    /// line or the foot cannot be had.
    std::optional<Node> node_at(double station) const {
        std::optional<Node> node = line_node(area, line, station, offset);
        if (!node || is_failure(QDB_GEO_GARLOT8(&area, options, node->point, node->u, node->v))) {
            return std::nullopt;
        }
        return node;
    }

    /// `a`, `b` and, between them, points of the line at stations that halve their distance toward
    /// whichever of them turns, down to `shortest`: the spline through the new line's points keeps to the
    /// area at a turn only where they are close there.
    std::vector<Node> toward_turns(const Node& a, const Node& b) const {
        std::vector<double> stations;
        if (a.at_station && b.at_station && a.station >= reach[0] && b.station <= reach[1]) {
            const double span = b.station - a.station;
            // The halvings go down to `shortest` along the line, which may run much faster than its stations.
            const double pace = span > 0 ? run_between(a, b) / span : 1.0;
            // Both ends turn: the halvings from each end start at the quarters.
            const double first_share = a.turns && b.turns ? 0.25 : 0.5;
            for (double step = first_share * span; step * pace > shortest; step /= 2) {
                if (a.turns) {
                    stations.push_back(a.station + step);
                }
                if (b.turns) {
                    stations.push_back(b.station - step);
                }
            }
        }
        std::ranges::sort(stations);
        std::vector<Node> nodes{a};
        for (const double station : stations) {
            if (const std::optional<Node> node = node_at(station)) {
                nodes.push_back(*node);
            }
        }
        nodes.push_back(b);
        return nodes;
    }

    /// Adds between `a` and `b` the points of the line, at halved stations, where the projection strays from
    /// the chord between theirs by more than `chord`, as long as it stays inside the rectangle, or, between two
    /// points on its edge, follows the edge outside it (round a corner).
    void add_between(const Node& a, const Node& b, std::vector<Node>& refined) const {
        if (!(a.at_station && b.at_station && a.station >= reach[0] && b.station <= reach[1] && b.station > a.station &&
              run_between(a, b) > shortest)) {
            return;
        }
        const double station = (a.station + b.station) / 2;
        LinePoint at;
        std::optional<Node> line_point = line_node(area, line, station, offset);
        if (!line_point) {
            return;
        }
        Node middle = *line_point;
        int held = 0;
        const bool middle_outside = outside_of(area, options, middle.point, middle.u, middle.v, held);
        if ((middle_outside && !(on_edge(a) && on_edge(b))) ||
            !(length(on_area(middle) - (on_area(a) + on_area(b)) / 2.0) > chord)) {
            return;
        }
        add_between(a, middle, refined);
        refined.push_back(middle);
        add_between(middle, b, refined);
    }

    /// The points `add_between` adds along `run`, with the run's own points between its ends.
    void add_along(const std::vector<Node>& run, std::vector<Node>& refined) const {
        for (std::size_t next = 1; next < run.size(); ++next) {
            add_between(run[next - 1], run[next], refined);
            if (next + 1 < run.size()) {
                refined.push_back(run[next]);
            }
        }
    }
};

/// The projection with the points of the line added where it curves between the polyline's: the polyline
/// follows the line, and a straight above a curved area has a curved projection.
void refine_once(const Refinement& refinement, std::vector<Node>& nodes) {
    std::vector<Node> refined;
    refined.reserve(nodes.size());
    for (std::size_t index = 0; index < nodes.size(); ++index) {
        if (index > 0) {
            refinement.add_along(refinement.toward_turns(nodes[index - 1], nodes[index]), refined);
        }
        refined.push_back(nodes[index]);
    }
    nodes = std::move(refined);
}

/// Marks as turns the points of the line whose feet the refinement found held at a corner of the rectangle, where
/// the new line turns from one edge onto the other; whether there was one.
bool mark_corners(const Area& area, std::vector<Node>& nodes) {
    const std::vector<double>& p = area.parameters;
    bool marked = false;
    for (Node& node : nodes) {
        const bool corner = (node.u == p[1] || node.u == p[2]) && (node.v == p[3] || node.v == p[4]);
        if (corner && node.at_station && !node.turns) {
            node.turns = true;
            marked = true;
        }
    }
    return marked;
}

/// The cosine of the turn of the projection at a point, between the chords to its neighbours, beyond which the point is
/// a bend that the new line turns round with points close about it.
constexpr double sharpest_bend_cosine = 0.5;
/// The cosine of the turn of the line's own tangent across a point (about one degree) beyond which the point is a kink
/// of the line, a polyline's corner, that the new line turns round with points close about it however little the
/// projection turns there: the spline through the points spaced as the polyline's rounded a kink of 38 degrees by
/// 0.031 and one of 7 degrees by 0.005.
constexpr double kink_cosine = 0.9998;
/// The share of the line's stations before and after a point at which its tangent is taken on either side.
constexpr double kink_reach = 1e-9;

/// Whether the line's tangent turns across the station of `node`: its tangents just before and just after it.
bool kinks(const Refinement& refinement, const Node& node) {
    const double reach = kink_reach * (refinement.reach[1] - refinement.reach[0]);
    const std::optional<Node> before = line_node(refinement.area, refinement.line, node.station - reach, std::nullopt);
    const std::optional<Node> after = line_node(refinement.area, refinement.line, node.station + reach, std::nullopt);
    if (!before || !after) {
        return false;
    }
    const double lengths = length(before->tangent) * length(after->tangent);
    return lengths > 0 && dot(before->tangent, after->tangent) / lengths < kink_cosine;
}

/// Marks as turns the points of the line where the projection bends sharply between its neighbours, and the line's
/// own kinks: where the line turns within a short knot span the spline through unevenly spaced points swung out of the
/// bend by up to 0.05, and it swung out of a hairpin's tip by up to 0.03.
bool mark_sharp_bends(const Refinement& refinement, std::vector<Node>& nodes) {
    bool marked = false;
    for (std::size_t index = 1; index + 1 < nodes.size(); ++index) {
        Node& node = nodes[index];
        if (!node.at_station || node.turns) {
            continue;
        }
        const Vec3 here = refinement.on_area(node);
        const Vec3 in = here - refinement.on_area(nodes[index - 1]);
        const Vec3 out = refinement.on_area(nodes[index + 1]) - here;
        const double lengths = length(in) * length(out);
        const double turn = lengths > 0 ? dot(in, out) / lengths : 1;
        if (turn < sharpest_bend_cosine || kinks(refinement, node)) {
            node.turns = true;
            marked = true;
        }
    }
    return marked;
}

/// The projection with the points of the line added where it curves between the polyline's, and again toward the
/// corners that it found the new line turning round and the sharp bends of the projection.
/// The most a step between two points of the projection may be longer than a step beside it.
constexpr double steepest_grading = 4;
/// The most passes of `grade`, each of which halves the steps too long beside their neighbours once.
constexpr int grading_passes = 8;

/// For each point of the projection, its foot on the area and the step to the next point (`after`) and from the
/// previous one (`before`) whose foot lies farther than the length tolerance from its own, as the thinning keeps
/// them; 0 where there is none. A run of feet held at one corner is passed over at once.
struct KeptSteps {
    std::vector<Vec3> feet;
    std::vector<double> before;
    std::vector<double> after;
};

KeptSteps kept_steps(const Refinement& refinement, const std::vector<Node>& nodes) {
    const double lt = QDB_GEOX_GET_DLTOL();
    const std::size_t n = nodes.size();
    KeptSteps steps{{}, std::vector<double>(n, 0), std::vector<double>(n, 0)};
    std::vector<Vec3>& feet = steps.feet;
    feet.reserve(n);
    for (const Node& node : nodes) {
        feet.push_back(refinement.on_area(node));
    }
    if (n == 0) {
        return steps;
    }
    std::vector<std::size_t> next(n, n);
    for (std::size_t index = n - 1; index-- > 0;) {
        next[index] = length(feet[index + 1] - feet[index]) > lt ? index + 1 : next[index + 1];
        if (next[index] < n) {
            steps.after[index] = length(feet[next[index]] - feet[index]);
        }
    }
    std::vector<std::size_t> previous(n, n);
    for (std::size_t index = 1; index < n; ++index) {
        previous[index] = length(feet[index] - feet[index - 1]) > lt ? index - 1 : previous[index - 1];
        if (previous[index] < n) {
            steps.before[index] = length(feet[index] - feet[previous[index]]);
        }
    }
    return steps;
}

/// Whether the step from the point `index - 1` to the point `index` is more than `steepest_grading` times as long as a
/// kept step beside it.
bool too_long_beside(const KeptSteps& steps, std::size_t index) {
    const double step = length(steps.feet[index] - steps.feet[index - 1]);
    const auto shorter = [&](double beside) { return beside > 0 && step > steepest_grading * beside; };
    return shorter(steps.before[index - 1]) || shorter(steps.after[index]);
}

/// The projection with the line's points added at the middle of every step much longer than a step beside it:
/// the spline through points spaced unevenly swings between them, and where it runs along the area it stays on it,
/// so that a straight passing outside a corner of a plane's rectangle was rounded inside it by 0.013 from the
/// sparse points along the edge before it to the dense points about the corner.
void grade(const Refinement& refinement, std::vector<Node>& nodes) {
    for (int pass = 0; pass < grading_passes; ++pass) {
        const KeptSteps steps = kept_steps(refinement, nodes);
        std::vector<Node> graded;
        graded.reserve(nodes.size());
        bool split = false;
        for (std::size_t index = 0; index < nodes.size(); ++index) {
            if (index > 0) {
                const Node& a = nodes[index - 1];
                const Node& b = nodes[index];
                const bool own = a.at_station && b.at_station && a.station >= refinement.reach[0] &&
                                 b.station <= refinement.reach[1] && b.station > a.station;
                if (own && Refinement::run_between(a, b) > refinement.shortest && too_long_beside(steps, index)) {
                    if (const std::optional<Node> middle = refinement.node_at((a.station + b.station) / 2)) {
                        graded.push_back(*middle);
                        split = true;
                    }
                }
            }
            graded.push_back(nodes[index]);
        }
        nodes = std::move(graded);
        if (!split) {
            return;
        }
    }
}

void refine(const Refinement& refinement, std::vector<Node>& nodes) {
    refine_once(refinement, nodes);
    const bool corners = mark_corners(refinement.area, nodes);
    if (mark_sharp_bends(refinement, nodes) || corners) {
        refine_once(refinement, nodes);
    }
    grade(refinement, nodes);
}

/// The area points of the projection, points closer than the length tolerance to the last kept one dropped,
/// and their distances along the kept points from the first. The spline is parametrised by these, not by the
/// line's stations: where feet are held on an edge the points stop while the stations run on, and a spline
/// through such a pause swings out of the area.
struct Kept {
    std::vector<double> points;  ///< x, y, z a point
    std::vector<double> distances;
};

Kept thinned(const Area& area, const std::vector<Node>& nodes) {
    const double lt = QDB_GEOX_GET_DLTOL();
    Kept kept;
    Vec3 last;
    for (const Node& node : nodes) {
        AreaPoint at;
        if (is_failure(QDB_GEO_GAREA8(&area, extended, node.u, node.v, {}, at))) {
            continue;
        }
        if (!kept.distances.empty() && length(at.point - last) < lt) {
            continue;
        }
        kept.distances.push_back(kept.distances.empty() ? 0.0 : kept.distances.back() + length(at.point - last));
        last = at.point;
        kept.points.insert(kept.points.end(), {at.point.x, at.point.y, at.point.z});
    }
    return kept;
}

void trace(const Area& area, const LineView& line, Options options, std::size_t points) {
    q::LinePrinter printer;
    printer.text("QDB_GEO_GARPRO", 16);
    printer.text(": GAR=" + QDB_GIDTXT(area.nr));
    printer.text(" GLN=" + QDB_GIDTXT(line.given->nr));
    printer.text(" MODE=");
    printer.integer(options.word(), 3);
    printer.text(" NPTS=");
    printer.integer(static_cast<long long>(points), 5);
    printer.text(" IER=");
    printer.integer(0, 4);
    printer.end();
}

/// The points of the new line looked at between two kept points, the first of them included.
constexpr int checks_between_points = 4;

/// Whether `line`, the spline through the kept points, lies on the area within the length tolerance at those
/// points and between them. The area is taken as continued past its edges, as the kept points are evaluated,
/// so that a spline turning onto an edge may run a little beyond it. Where the feet of neighbouring points lie
/// far apart on the area (held at a corner, or the nearest point jumping across a patch that curls over), the
/// spline joins them through space.
bool lies_on(const Area& area, const Line& line, const Kept& kept) {
    const double tolerance = QDB_GEOX_GET_DLTOL();
    const LineView view = view_line(&line);
    const double first = kept.distances.front();
    const double span = kept.distances.back() - first;
    const auto on_area_at = [&](double distance) {
        const double station = span > 0 ? line.smin + (line.smax - line.smin) * (distance - first) / span : line.smin;
        LinePoint at;
        double u = 0;
        double v = 0;
        double off = 0;
        return !is_failure(QDB_GEO_GAXIS8(view, Options(), station, {}, at)) &&
               !is_failure(QDB_GEO_GARLOT8(&area, extended, at.point, u, v, &off)) && off <= tolerance;
    };
    for (std::size_t index = 0; index + 1 < kept.distances.size(); ++index) {
        const double from = kept.distances[index];
        const double to = kept.distances[index + 1];
        for (int step = 0; step < checks_between_points; ++step) {
            if (!on_area_at(from + (to - from) * step / checks_between_points)) {
                return false;
            }
        }
    }
    return on_area_at(kept.distances.back());
}

/// Builds the new line through the kept points and writes it where it lies on the area: whether it was
/// written.
bool write_line(const Area& area, std::span<const int, 3> target, const Kept& kept) {
    LineHandle line = QDB_GEO_GLN_ALLOCATE(target[0], target[1], target[2]);
    const PointList points{kept.points, 3};
    const bool written = QDB_GEO_GLN_SPLINEINTER(*line, 0, 0, points, std::span<const double>(kept.distances)) ==
                             GeoStatus::ok &&
                         lies_on(area, *line, kept) && QDB_GEO_WRITE_GLN(*line) == GeoStatus::ok;
    QDB_GEO_GLN_DEALLOCATE(line);
    return written;
}

/// The projection of `line` onto `area` written as `target`; its polyline grows with the line.
int projected(const Area& area, const LineView& line, Options options, std::span<const int, 3> target,
              std::optional<std::array<double, 2>> offset, std::optional<double> extension) {
    const Area& end = last_area(area);
    LinePolygon<double> polygon;
    if (QDB_GEO_GAX8(line, Options(), std::numeric_limits<std::size_t>::max(), polygon) != 0) {
        return eval_code::failed;
    }
    std::vector<Node> nodes = nodes_of(polygon, extension);
    if (nodes.empty()) {
        return eval_code::failed;
    }
    const StationRange reach{nodes.front().station, nodes.back().station};
    mark_offset_bends(line, nodes);
    settle_polygon(end, line, offset, nodes);
    project(end, line, options, nodes, offset, reach);
    const double station_length = line.given->smax - line.given->smin;
    const double chord =
        std::min(std::fabs(default_chord_tolerance) * station_length, chord_in_tolerances * QDB_GEOX_GET_DLTOL());
    for (const double share : finer_chords) {
        std::vector<Node> refined = nodes;
        refine({end, line, options, offset, reach, share * chord, shortest_halved * QDB_GEOX_GET_DLTOL()}, refined);
        if (write_line(end, target, thinned(end, refined))) {
            if (tracing(debug_bit::searches)) {
                trace(area, line, options, refined.size());
            }
            return eval_code::done;
        }
    }
    return eval_code::failed;
}

}  // namespace

int QDB_GEO_GARPRO_SOLVER::EVAL(const Vector& x, double& value, Vector& gradient, Matrix& hessian) {
    const bool u_fixed = kind_ == border_kind::u_fixed;
    AreaPoint at;
    const int area_code =
        QDB_GEO_GAREA8(&area_, options_, u_fixed ? fixed_ : x[0], u_fixed ? x[0] : fixed_, AreaRequest::all(), at);
    if (is_failure(area_code)) {
        return area_code;
    }
    const search::Derivatives on_line = search::derivatives_along_axis(line_, options_, x[1]);
    if (is_failure(on_line.code)) {
        return on_line.code;
    }
    distance_of_two_evaluations<1, 1>({at.point, {u_fixed ? at.dv : at.du}, {u_fixed ? at.dvv : at.duu}},
                                      {on_line.point, {on_line.first}, {on_line.second}}, value, gradient, hessian);
    return eval_code::done;
}

void QDB_GEO_PROJ_BORDER(int kind, const Area& area, const LineView& line, Options options,
                         const StationRange& stations, const std::array<double, 4>& rectangle, double& u, double& v,
                         double s) {
    const Crossing crossing = border_crossing(kind, area, line, options, stations, rectangle, u, v, s);
    u = crossing.u;
    v = crossing.v;
}

int QDB_GEO_GARPRO8(const Area* area, const LineView& line, Options options, std::span<const int, 3> target,
                    std::optional<std::array<double, 2>> offset, std::optional<double> extension) {
    const bool slot_valid = area ? QDB_GEO_DATA_GET_QDB(area->slot) != nullptr : QDB_GEO_DATA_GET_QDB() != nullptr;
    if (!slot_valid || !area || !line || last_area(*area).parameters.size() < 5) {
        return eval_code::failed;
    }
    // A lengthening or offset that is no number moves the line's points nowhere: the feet of those points
    // fell back on a corner of the rectangle, and a line through it was answered as the projection.
    const bool offset_finite = !offset || (std::isfinite((*offset)[0]) && std::isfinite((*offset)[1]));
    if (!offset_finite || (extension && !std::isfinite(*extension))) {
        return eval_code::failed;
    }
    try {
        return projected(*area, line, options, target, offset, extension);
    } catch (const std::bad_alloc&) {
        return eval_code::failed;
    }
}

int QDB_GEO_GARPRO2(const Area* area, const Line* line, Options options, std::span<const int, 3> target,
                    std::optional<std::array<float, 2>> offset, std::optional<float> extension) {
    const std::array<double, 2> wide_offset =
        offset ? std::array<double, 2>{(*offset)[0], (*offset)[1]} : std::array<double, 2>{};
    return QDB_GEO_GARPRO8(area, view_line(line), options, target, wide_offset, extension.value_or(0.0f));
}

int QDB_GEO_GARPRO1(std::span<const int> area, std::span<const int> line, Options options,
                    std::span<const int, 3> target, std::optional<std::array<float, 2>> offset,
                    std::optional<float> extension) {
    const std::shared_ptr<Area> area_item = QDB_GEO_GET_GAR_ITEM(area);
    const LineHandle line_item = QDB_GEO_GET_GLN_ITEM(line);
    return QDB_GEO_GARPRO2(area_item.get(), line_item.get(), options, target, offset, extension);
}

}  // namespace qvx::geo
