// The Coons patches of curved boundary areas: a triangular surface of its own, or four sides over lines.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <numeric>

#include "builders/axis_record_writing.h"
#include "builders/boundary_faces.h"
#include "qvx/geo/builders/boundary_areas.h"
#include "qvx/geo/builders/spline_axes.h"
#include "qvx/geo/builders/surface_areas.h"
#include "qvx/geo/evaluation/line_evaluation.h"
#include "qvx/geo/numeric/flat_frames.h"
#include "qvx/geo/numeric/vector_algebra.h"
#include "qvx/geo/storage/area_item.h"
#include "qvx/geo/storage/area_record.h"
#include "qvx/geo/storage/line_reading.h"
#include "qvx/geo/storage/record_layouts.h"
#include "qvx/geo/storage/release.h"
#include "qvx/q/databases.h"

namespace qvx::geo::boundary {
namespace {

constexpr int axis_kind = records::axis_key_high;
constexpr int surface_kind = records::large_area_key_high;
/// New surfaces and side lines are numbered from the area's or edge's number plus these.
constexpr int surface_number_offset = 1000000;
constexpr int side_line_offset = 2000000;
constexpr float smooth_cosine = 0.99999f;
constexpr float half_pi = std::numbers::pi_v<float> / 2;
constexpr float quarter_pi = std::numbers::pi_v<float> / 4;
/// How far from the straight through a boundary's two farthest points, relative to their distance, a point
/// must lie for the boundary to span an area: the rounding of single-precision polygons, with room to spare.
constexpr float least_relative_width = 1e-6f;

/// An edge in traversal direction.
struct Traversed {
    Vec3f start_tangent;
    Vec3f end_tangent;
    float start;
    float end;
};

Traversed traversed(const Edge& edge) {
    if (edge.forward) {
        return {edge.start_tangent, edge.end_tangent, edge.start, edge.end};
    }
    return {-edge.end_tangent, -edge.start_tangent, edge.end, edge.start};
}

/// The corner weights of a loop: the turning angle at the start of each edge, less for short edges.
std::vector<float> corner_weights(const Loop& loop) {
    const std::size_t n = loop.edges.size();
    std::vector<float> weights(n);
    for (std::size_t i = 0; i < n; ++i) {
        const Edge& previous = loop.edges[(i + n - 1) % n];
        const Vec3f a = traversed(previous).end_tangent;
        const Vec3f b = traversed(loop.edges[i]).start_tangent;
        float c = std::abs(dot(a, b)) / (length(a) * length(b));
        if (!(c < 1)) {
            c = smooth_cosine;
        }
        // A loop of no length weighs its corners by their angles alone.
        const double share = loop.length > 0
                                 ? static_cast<double>(n) * (loop.edges[i].length + previous.length) / (2 * loop.length)
                                 : 1.0;
        weights[i] = std::acos(c) * static_cast<float>(1 - 0.2 * (1 - share));
    }
    return weights;
}

Vec3f point_at(const Edge& edge, float station) {
    LinePointf at;
    QDB_GEO_GAXIS2(edge.line.get(), Options(0), station, {}, at);
    return at.point;
}

/// The grid point (H, K, L) of the triangle with sides E, X, F.
struct TriangleSide {
    const Edge& edge;
    float a;
    float b;
    Vec3f point;
    float weight = 0.5f;

    /// The point at the blend (first, second) of its ends.
    void move_to(float first, float second) {
        if (std::abs(first + second) > 1e-6f) {
            point = point_at(edge, (a * first + b * second) / (first + second));
            weight = first / (first + second);
        } else {
            weight = 0.5f;
        }
    }
};

TriangleSide side_of(const Edge& edge) {
    const Traversed t = traversed(edge);
    return {edge, t.start, t.end, {}};
}

/// The start edge of a triangle: the last whose polygon and its predecessor's are straight, else the one
/// whose length differs least from its predecessor's.
std::size_t start_edge(const Loop& loop) {
    const std::size_t n = loop.edges.size();
    std::optional<std::size_t> straight;
    std::size_t closest = 0;
    double difference = INFINITY;
    for (std::size_t i = 0; i < n; ++i) {
        const Edge& previous = loop.edges[(i + n - 1) % n];
        if (loop.edges[i].polygon.size() == 2 && previous.polygon.size() == 2) {
            straight = i;
        }
        if (const double d = std::abs(loop.edges[i].length - previous.length); d < difference) {
            difference = d;
            closest = i;
        }
    }
    return straight.value_or(closest);
}

/// The first number from `base` + `offset` up whose key holds no records in the area's slot, nor in the work
/// database where the number's raw records go: a surface or side line that another area has there is not
/// overwritten.
std::optional<int> first_free_raw_key(int slot, int kind, int base, int offset) {
    return first_free_key({slot, q::Databases::work_index}, kind, base, offset);
}

/// Empties surface key (5, k) of the slot.
void discard_surface(int slot, int k) {
    replace_axis_records(slot, {surface_kind, k}, {});
    release_rewritten_area(slot, surface_kind, k);
}

int triangular_patch(Face& face, const Loop& loop) {
    const std::size_t n = loop.edges.size();
    const std::size_t e = start_edge(loop);
    TriangleSide side_e = side_of(loop.edges[e]);
    TriangleSide side_f = side_of(loop.edges[(e + n - 1) % n]);
    TriangleSide side_x = side_of(loop.edges[(e + 1) % n]);
    const int rows = static_cast<int>(std::max(side_e.edge.polygon.size(), side_f.edge.polygon.size()));
    const int columns = static_cast<int>(side_x.edge.polygon.size());
    const std::optional<int> free_surface =
        first_free_raw_key(face.slot, surface_kind, face.number, surface_number_offset);
    if (!free_surface) {
        return boundary_area::failed;
    }
    const int k = *free_surface;

    // The raw head starts all zero, its box included.
    auto header = records::layout_of<tagQDB_AREA>({});
    header.area_type = surface_area::kind_grid;
    const Vec3f wanted = real3(face.area, 17);
    std::copy_n(&wanted.x, 3, header.vector_3);
    std::vector<q::Record> raw{records::record_of(header)};
    for (int r = rows, j = 1; r >= 1; --r, ++j) {
        const float h = static_cast<float>(r - 1) / static_cast<float>(rows - 1);
        for (int c = columns, i = 1; c >= 1; --c, ++i) {
            const float kk = static_cast<float>(c - 1) * (1 - h) / static_cast<float>(columns - 1);
            const float l = 1 - h - kk;
            side_e.move_to(h, kk);
            side_x.move_to(kk, l);
            side_f.move_to(l, h);
            const Vec3f a = (1 - side_x.weight) * side_f.point + side_x.weight * side_e.point;
            const Vec3f b = (1 - side_f.weight) * side_e.point + side_f.weight * side_x.point;
            const Vec3f d = (1 - side_e.weight) * side_x.point + side_e.weight * side_f.point;
            const Vec3f grid = h * a + kk * b + l * d;
            records::OlderLargeAreaPoint point{
                records::large_area_record::older_point, surface_area::kind_grid, i, j, 0, grid.x, grid.y, grid.z, 0};
            raw.push_back(records::record_of(point));
        }
    }
    const bool built = set_up_from_work_records(face.slot, {surface_kind, k}, raw, [&] {
        return QDB_GEO_GARS(face.slot, surface_kind, k) == surface_area::done &&
               QDB_GEO_GET_GAR(face.slot, surface_kind, k);
    });
    if (!built || face.slot != q::Databases::work_index) {
        release_rewritten_area(q::Databases::work_index, surface_kind, k);
    }
    if (!built) {
        // A surface that cannot be read does not stay to be read as an area: the key goes back to free.
        discard_surface(face.slot, k);
        return boundary_area::failed;
    }
    face.surface = k;
    return boundary_area::done;
}

/// One side of a four-sided patch, in its direction from its corner to the next.
struct Side {
    int line = 0;
    float start = 0;
    float end = 0;
    Vec3f start_point;
    Vec3f end_point;
    Vec3f start_tangent;
    Vec3f end_tangent;

    float range() const { return std::abs(end - start); }
    Side reversed() const { return {line, end, start, end_point, start_point, -end_tangent, -start_tangent}; }
};

/// Builds the polyline axis through the side's polygon points, noted among the face's side lines; its
/// number, or 0 when it cannot be built or read (the key it took then stays free).
int side_line(Face& face, const std::vector<const Edge*>& edges, int axis_code) {
    const std::optional<int> free_line =
        first_free_raw_key(face.slot, axis_kind, edges.front()->number(), side_line_offset);
    if (!free_line) {
        return 0;
    }
    const int number = *free_line;
    std::vector<q::Record> raw{q::Record(23, 0)};
    std::optional<Vec3f> previous;
    for (const Edge* edge : edges) {
        std::vector<Vec3f> points = edge->polygon;
        if (!edge->forward) {
            std::reverse(points.begin(), points.end());
        }
        for (const Vec3f& point : points) {
            if (previous && length(point - *previous) == 0) {
                continue;  // the point the edge before ended at
            }
            q::Record record{92, 0, 0, 0, 0, 0, 0, 0};
            set_real3(record, 2, point);
            raw.push_back(std::move(record));
            previous = point;
        }
    }
    const q::Key key{axis_kind, number};
    const bool built = set_up_from_work_records(face.slot, key, raw, [&] {
        return QDB_GEO_GAXC(face.slot, axis_kind, number, 0, spline_axis::polyline, axis_code) == spline_axis::done;
    });
    if (!built || face.slot != q::Databases::work_index) {
        release_rewritten_line(q::Databases::work_index, axis_kind, number);
    }
    if (!built) {
        return 0;
    }
    QDB_GEO_FREE_GLN(face.slot, axis_kind, number);
    if (!QDB_GEO_GET_GLN(face.slot, axis_kind, number)) {
        replace_axis_records(face.slot, key, {});
        return 0;
    }
    face.side_lines.push_back(number);
    return number;
}

/// The side over edges `from` up to `to` (exclusive, round the loop); its line 0 when none could be made.
Side make_side(Face& face, const Loop& loop, std::size_t from, std::size_t to, int axis_code) {
    const std::size_t n = loop.edges.size();
    std::vector<const Edge*> edges;
    for (std::size_t i = from; edges.empty() || i != to; i = (i + 1) % n) {
        edges.push_back(&loop.edges[i]);
    }
    const Traversed first = traversed(*edges.front());
    const Traversed last = traversed(*edges.back());
    Side side{
        0, first.start, last.end, edges.front()->first(), edges.back()->last(), first.start_tangent, last.end_tangent};
    if (edges.size() == 1 && edges.front()->line->kind == axis_kind) {
        side.line = edges.front()->line->nr;
        return side;
    }
    side.line = side_line(face, edges, axis_code);
    if (side.line != 0) {
        const LineHandle line = QDB_GEO_GET_GLN(face.slot, axis_kind, side.line);
        side.start = static_cast<float>(line->smin);
        side.end = static_cast<float>(line->smax);
    }
    return side;
}

/// The four corners (edge indices in loop order) and the warning bit when they are not clearly four.
std::pair<std::array<std::size_t, 4>, int> patch_corners(const std::vector<float>& weights) {
    std::vector<std::size_t> order(weights.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return weights[a] > weights[b]; });
    std::array<std::size_t, 4> corners{order[0], order[1], order[2], order[3]};
    std::sort(corners.begin(), corners.end());
    int warning = 0;
    for (std::size_t k = 0; k < order.size(); ++k) {
        const float w = weights[order[k]];
        if ((k < 4 && std::abs(w - half_pi) > quarter_pi) || (k >= 4 && w > quarter_pi)) {
            warning = boundary_area::corner_warning;
        }
    }
    return {corners, warning};
}

void write_patch(Face& face, const std::array<Side, 4>& sides, const Framef& frame, const Vec3f& origin) {
    const float hu = (sides[0].range() + sides[2].range()) / 4;
    const float hv = (sides[1].range() + sides[3].range()) / 4;
    q::Record& plane = face.plane;
    plane[0] = record::plane;
    plane[1] = face.shape[1] == 2 ? -5 : -4;
    plane[4] = 0;
    plane[5] = 0;
    for (int axis = 0; axis < 3; ++axis) {
        set_real3(plane, 6 + 3 * static_cast<std::size_t>(axis), frame.column(axis));
    }
    set_real3(plane, 15, origin);
    set_real(plane, 18, (2 * hu) * (2 * hv));
    const float ranges[] = {-hu, hu, -hv, hv};
    for (std::size_t k = 0; k < 4; ++k) {
        set_real(plane, 19 + k, ranges[k]);
        set_real(face.coons, 18 + k, ranges[k]);
    }
    set_real(plane, 23, 0);
    set_real(plane, 24, 0);

    q::Record& coons = face.coons;
    coons[0] = record::coons;
    coons[1] = std::max(coons[1], 1);
    // The lines in the order the patch reads them: s = 0, s = 1, t = 0, t = 1.
    const std::array<const Side*, 4> by_position{&sides[3], &sides[1], &sides[0], &sides[2]};
    for (std::size_t k = 0; k < 4; ++k) {
        coons[2 + k] = by_position[k]->line;
        set_real(coons, 6 + 3 * k, by_position[k]->range());
        set_real(coons, 7 + 3 * k, by_position[k]->start);
        set_real(coons, 8 + 3 * k, by_position[k]->end);
    }
    for (std::size_t k = 0; k < 4; ++k) {
        set_real3(coons, 22 + 3 * k, sides[k].start_point);
    }
    // The derivatives across the corners by the patch parameters, each side's tangent by station scaled by
    // its range over the mean range of its direction: by t at (0,0), (1,0), (0,1), (1,1), then by s.
    const float mean_u = 2 * hu;
    const float mean_v = 2 * hv;
    const auto scaled = [](const Vec3f& tangent, float range, float mean) {
        return mean > 0 ? tangent * (range / mean) : tangent;
    };
    const Vec3f derivatives[8] = {scaled(-sides[3].end_tangent, sides[3].range(), mean_v),
                                  scaled(sides[1].start_tangent, sides[1].range(), mean_v),
                                  scaled(-sides[3].start_tangent, sides[3].range(), mean_v),
                                  scaled(sides[1].end_tangent, sides[1].range(), mean_v),
                                  scaled(sides[0].start_tangent, sides[0].range(), mean_u),
                                  scaled(sides[0].end_tangent, sides[0].range(), mean_u),
                                  scaled(-sides[2].end_tangent, sides[2].range(), mean_u),
                                  scaled(-sides[2].start_tangent, sides[2].range(), mean_u)};
    for (std::size_t k = 0; k < 8; ++k) {
        set_real3(coons, 34 + 3 * k, derivatives[k]);
    }
}

int four_sided_patch(Face& face, const Loop& loop, const std::vector<float>& weights, int axis_code) {
    const auto [corners, warning] = patch_corners(weights);
    std::array<Side, 4> sides;
    int status = warning;
    for (std::size_t k = 0; k < 4; ++k) {
        sides[k] = make_side(face, loop, corners[k], corners[(k + 1) % 4], axis_code);
        if (sides[k].line == 0) {
            status |= boundary_area::failed;
        }
    }
    const auto corner = [&](std::size_t k) { return sides[k].start_point; };
    const Vec3f origin = (corner(0) + corner(1) + corner(2) + corner(3)) / 4.0f;
    const Vec3f x = (corner(1) + corner(2)) / 2.0f - (corner(0) + corner(3)) / 2.0f;
    const Vec3f y = (corner(2) + corner(3)) / 2.0f - (corner(0) + corner(1)) / 2.0f;
    // Of the two directions each scaled near one by a power of two: a small patch's normal keeps above the
    // threshold, so that it is mirrored as a large one is, and a larger patch's is the same to the bit.
    Vec3f normal = cross(scaled_near_one(x).v, scaled_near_one(y).v);
    if (const float size = length(normal); size > 1e-8f) {
        normal = normal / size;
    }
    Vec3f reference = real3(face.area, 17);
    if (!(length(reference) > 0)) {
        reference = real3(face.plane, 12);
    }
    if (dot(normal, reference) < -1e-4f) {
        // Mirrored: the patch runs the other way round.
        sides = {sides[2].reversed(), sides[1].reversed(), sides[0].reversed(), sides[3].reversed()};
        normal = -normal;
    }
    write_patch(face, sides, QVX_FLIB_GSET_TGZ(normal, x), origin);
    return status;
}

/// Whether some polygon point of the loop lies off the straight through its first point and the point
/// farthest from it: a patch over a boundary along one straight would have no extent across and no normal.
bool spans_an_area(const Loop& loop) {
    std::vector<Vec3f> points;
    for (const Edge& edge : loop.edges) {
        points.insert(points.end(), edge.polygon.begin(), edge.polygon.end());
    }
    if (points.empty()) {
        return false;
    }
    const Vec3f origin = points.front();
    const auto distance = [&](const Vec3f& point) { return length(point - origin); };
    const Vec3f far = *std::max_element(points.begin(), points.end(),
                                        [&](const Vec3f& a, const Vec3f& b) { return distance(a) < distance(b); });
    const float reach = distance(far);
    if (!(reach > 0)) {
        return false;
    }
    const Vec3f along = (far - origin) / reach;
    return std::any_of(points.begin(), points.end(), [&](const Vec3f& point) {
        return length(cross(point - origin, along)) > least_relative_width * reach;
    });
}

}  // namespace

int set_coons(Face& face, int axis_code) {
    const auto outer = std::find_if(face.loops.begin(), face.loops.end(),
                                    [](const Loop& loop) { return loop.kind == loop_kind::outer; });
    if (outer == face.loops.end() || outer->edges.size() < 3) {
        return boundary_area::too_few_edges;
    }
    if (!spans_an_area(*outer)) {
        return boundary_area::failed;
    }
    const std::vector<float> weights = corner_weights(*outer);
    if (outer->edges.size() == 3) {
        return triangular_patch(face, *outer);
    }
    return four_sided_patch(face, *outer, weights, axis_code);
}

void release_patch(const Face& face) {
    if (face.surface) {
        release_rewritten_area(face.slot, surface_kind, *face.surface);
    }
    for (const int line : face.side_lines) {
        release_rewritten_line(face.slot, axis_kind, line);
    }
}

}  // namespace qvx::geo::boundary
