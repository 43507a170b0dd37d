#include "builders/boundary_faces.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <limits>

#include "builders/axis_record_writing.h"
#include "qvx/geo/builders/axis_builders.h"
#include "qvx/geo/evaluation/database_points.h"
#include "qvx/geo/evaluation/line_evaluation.h"
#include "qvx/geo/evaluation/line_polygons.h"
#include "qvx/geo/evaluation/perpendicular_foot.h"
#include "qvx/geo/numeric/flat_frames.h"
#include "qvx/geo/numeric/oriented_boxes.h"
#include "qvx/geo/storage/area_item.h"
#include "qvx/geo/storage/area_record.h"
#include "qvx/geo/storage/geometry_store.h"
#include "qvx/geo/storage/line_reading.h"
#include "qvx/geo/storage/record_layouts.h"

namespace qvx::geo::boundary {
namespace {

constexpr int area_key_kind = 32;
constexpr int line_kind = 31;
constexpr int point_kind = 30;
/// The most points taken from an edge's line.
constexpr std::size_t polygon_capacity = 128;
/// Stations closer than this take the line's whole domain.
constexpr float shortest_edge = 1e-4f;
constexpr float shortest_direction = 1e-6f;
/// The words of the older short area record that move to words 20 to 23 of the area record.
constexpr std::size_t short_form_from = 13;
constexpr std::size_t short_form_to = 20;
constexpr std::size_t short_form_words = 4;

namespace plane_word {
constexpr std::size_t kind = 1;
constexpr std::size_t axes = 6;
constexpr std::size_t normal = 12;
constexpr std::size_t origin = 15;
constexpr std::size_t area = 18;
constexpr std::size_t ranges = 19;
constexpr std::size_t thickness = 23;
constexpr std::size_t box = 34;
}  // namespace plane_word

namespace area_word {
constexpr std::size_t normal = 17;
constexpr std::size_t first_axis = 21;
}  // namespace area_word

/// `words` as a record of `size` words: cut or padded with zeros.
q::Record sized(const q::Record& words, std::size_t size) {
    q::Record result(size, 0);
    std::copy_n(words.begin(), std::min(size, words.size()), result.begin());
    return result;
}

std::optional<Vec3f> point_of(int slot, int number, bool& unreadable) {
    PointPlacement placement;
    const int descriptor[] = {slot, point_kind, number};
    INIT_QDB_STATE(slot);
    if (number < 1 || QDB_GEO_GPT1(descriptor, placement) != 0) {
        unreadable = unreadable || ASSERT_QDB_STATE(slot);
        return std::nullopt;
    }
    return placement.coordinates;
}

/// The polygon point ends and stations of an edge along `line`; false when it has fewer than 2 points.
/// `unreadable` is set where the records of an end point could not be read.
bool trace_edge(Edge& edge, int slot, bool& unreadable) {
    const Line& line = *edge.line;
    edge.start = static_cast<float>(line.smin);
    edge.end = static_cast<float>(line.smax);
    const int start_number = edge.record[2] < 1 ? line.attr[0] : edge.record[2];
    const int end_number = edge.record[3] < 1 ? line.attr[1] : edge.record[3];
    const std::optional<Vec3f> start_point = point_of(slot, start_number, unreadable);
    const std::optional<Vec3f> end_point = point_of(slot, end_number, unreadable);
    if (start_point) {
        QDB_GEO_GAXLOT2(&line, Options(1), *start_point, edge.start);
    }
    if (end_point) {
        QDB_GEO_GAXLOT2(&line, Options(1), *end_point, edge.end);
    }
    if (std::abs(edge.end - edge.start) < shortest_edge) {
        edge.start = static_cast<float>(line.smin);
        edge.end = static_cast<float>(line.smax);
    }
    QDB_GEO_GAXIS5(&line, polygon_capacity, edge.polygon, edge.start, edge.end);
    if (edge.polygon.size() < 2) {
        return false;
    }
    for (std::size_t k = 1; k < edge.polygon.size(); ++k) {
        edge.length += length(edge.polygon[k] - edge.polygon[k - 1]);
    }
    edge.polygon.front() = start_point.value_or(edge.polygon.front());
    edge.polygon.back() = end_point.value_or(edge.polygon.back());
    LinePointf at;
    QDB_GEO_GAXIS2(&line, Options(1), edge.start, {.tangent = true}, at);
    edge.start_tangent = at.tangent;
    QDB_GEO_GAXIS2(&line, Options(1), edge.end, {.tangent = true}, at);
    edge.end_tangent = at.tangent;
    return true;
}

/// The loop of `kind` made for the edges read, appended at its first use.
Loop& loop_of_kind(Face& face, int kind) {
    const auto found =
        std::find_if(face.loops.begin(), face.loops.end(), [&](const Loop& loop) { return loop.kind == kind; });
    if (found != face.loops.end()) {
        return *found;
    }
    face.loops.push_back(Loop{kind, {}, 0});
    return face.loops.back();
}

struct Box {
    Vec3f low{FLT_MAX, FLT_MAX, FLT_MAX};
    Vec3f high{-FLT_MAX, -FLT_MAX, -FLT_MAX};
};

/// Adds the edge of a line's record; false where the records of its line or end points could not be read,
/// which is not an edge to leave out.
bool read_line_edge(Face& face, const q::Record& record, Box& box) {
    Edge edge;
    edge.record = sized(record, edge_words);
    // A structural line without records of its own is the axis 1000000 above it.
    const int descriptor[] = {face.slot, line_kind, edge.number()};
    INIT_QDB_STATE(face.slot);
    edge.line = QDB_GEO_GET_GLN_ITEM(descriptor);
    if (!edge.line && ASSERT_QDB_STATE(face.slot)) {
        return false;
    }
    bool unreadable = false;
    const bool traced = edge.line && trace_edge(edge, face.slot, unreadable);
    if (unreadable) {
        return false;
    }
    if (!traced) {
        face.unusable.push_back(record);
        return true;
    }
    for (const Vec3f& point : edge.polygon) {
        for (int axis = 0; axis < 3; ++axis) {
            box.low[axis] = std::min(box.low[axis], point[axis]);
            box.high[axis] = std::max(box.high[axis], point[axis]);
        }
    }
    ++face.edge_counts[0];
    face.point_count += static_cast<int>(edge.polygon.size());
    loop_of_kind(face, edge.type()).edges.push_back(std::move(edge));
    return true;
}

/// Takes one of the area's records into the face; false where a record it needs could not be read.
bool read_record(Face& face, const q::Record& record, Box& box, std::optional<std::size_t>& other_edges) {
    const q::Word type = record[0];
    // The most negative word has no positive counterpart and names no surface.
    if (type < 0 && type != std::numeric_limits<q::Word>::min() && record.size() == 1) {
        INIT_QDB_STATE(face.slot);
        if (QDB_GEO_GET_GAR(face.slot, records::large_area_key_high, -type)) {
            face.surface = -type;
            return true;
        }
        // A surface that cannot be read is not a missing one: another would be built beside it.
        if (ASSERT_QDB_STATE(face.slot)) {
            return false;
        }
    } else if (is_area_definition(record)) {
        // The area builders' definition is no area record, though it begins like one: it is kept as it stands,
        // its frame, ranges and degrees where the area record holds the wanted directions.
        face.others.push_back(record);
        return true;
    } else if (type == record::area || (type == record::older_area && record.size() >= area_words)) {
        face.area = sized(record, area_words);
        return true;
    } else if (type == record::older_area) {
        std::copy_n(sized(record, older_short_words).begin() + short_form_from, short_form_words,
                    face.area.begin() + short_form_to);
        return true;
    } else if (type >= record::first_line_edge && type <= record::last_line_edge) {
        return read_line_edge(face, record, box);
    } else if (type >= record::first_other_edge && type <= record::last_other_edge) {
        if (!other_edges) {
            other_edges = face.loops.size();
            face.loops.push_back(Loop{type, {}, 0});
        }
        Edge edge;
        edge.record = sized(record, edge_words);
        face.loops[*other_edges].edges.push_back(std::move(edge));
        return true;
    } else if (type == record::plane) {
        face.plane = sized(record, plane_words);
        return true;
    } else if (type == record::coons) {
        // A Coons record read is replaced by the one the patch writes, or dropped when there is none.
        face.coons = sized(record, coons_words);
        return true;
    } else if (type == record::shape) {
        face.shape = sized(record, shape_words);
        return true;
    }
    face.others.push_back(record);
    return true;
}

/// The box of the points read goes into the plane record, merged with a stored one.
void store_box(Face& face, const Box& box) {
    bool stored = false;
    for (std::size_t k = 0; k < 6; ++k) {
        stored = stored || std::abs(real(face.plane, plane_word::box + k)) > 1e-6f;
    }
    for (int axis = 0; axis < 3; ++axis) {
        const std::size_t at = plane_word::box + 2 * static_cast<std::size_t>(axis);
        float low = box.low[axis];
        float high = box.high[axis];
        if (stored) {
            low = std::min(low, real(face.plane, at));
            high = std::max(high, real(face.plane, at + 1));
        }
        set_real(face.plane, at, low);
        set_real(face.plane, at + 1, high);
    }
}

/// The index (0 to 2) of the smallest or, with `largest`, the largest extent, ties as the reading takes them.
int extreme_axis(const Vec3f& d, bool largest) {
    if (largest) {
        return d.z > std::max(d.x, d.y) ? 2 : (d.y > d.x ? 1 : 0);
    }
    return d.z < std::min(d.x, d.y) ? 2 : (d.y < d.x ? 1 : 0);
}

}  // namespace

std::optional<Face> read_face(int slot, int number) {
    const std::optional<std::vector<q::Record>> stored = read_axis_records(slot, {area_key_kind, number});
    if (!stored) {
        return std::nullopt;
    }
    Face face;
    face.slot = slot;
    face.number = number;
    Box box;
    std::optional<std::size_t> other_edges;
    for (const q::Record& record : *stored) {
        if (!record.empty() && !read_record(face, record, box, other_edges)) {
            return std::nullopt;
        }
    }
    if (face.point_count > 0) {
        store_box(face, box);
    }
    return face;
}

std::vector<q::Record> face_records(const Face& face) {
    std::vector<q::Record> out{face.area};
    out.insert(out.end(), face.others.begin(), face.others.end());
    for (const Loop& loop : face.loops) {
        for (const Edge& edge : loop.edges) {
            out.push_back(edge.record);
        }
    }
    out.insert(out.end(), face.unusable.begin(), face.unusable.end());
    if (face.surface) {
        out.push_back(q::Record{-*face.surface});
    } else {
        // A face read without a plane record and left plane-less writes none.
        if (face.plane[0] == record::plane) {
            out.push_back(face.plane);
        }
        if (face.coons[0] == record::coons) {
            out.push_back(face.coons);
        }
    }
    if (face.shape[0] == record::shape) {
        out.push_back(face.shape);
    }
    return out;
}

float analyse_shape(Face& face) {
    if (face.points.empty()) {
        for (const Loop& loop : face.loops) {
            if (loop.kind == loop_kind::outer || loop.kind == loop_kind::second) {
                for (const Edge& edge : loop.edges) {
                    face.points.insert(face.points.end(), edge.polygon.begin(), edge.polygon.end());
                }
            }
        }
        face.point_count = static_cast<int>(face.points.size());
    }
    if (face.points.empty()) {
        return 0;
    }
    const std::span<const float> values(&face.points.front().x, 3 * face.points.size());
    const int count = static_cast<int>(face.points.size());
    const std::optional<PrincipalAxes<float>> principal = QDB_GEOX_ROBBAXES(values, 3, count);
    if (!principal) {
        return 0;
    }
    const AxisExtents<float> extents = QDB_GEOX_ROBBFIT(values, 3, count, face.points.front(), principal->axes);
    const Vec3f d{std::abs(extents.maximum.x - extents.minimum.x), std::abs(extents.maximum.y - extents.minimum.y),
                  std::abs(extents.maximum.z - extents.minimum.z)};
    face.axes[2] = principal->axes.column(extreme_axis(d, false));
    face.axes[0] = principal->axes.column(extreme_axis(d, true));
    face.axes[1] = cross(face.axes[2], face.axes[0]);
    std::array<float, 3> sorted{d.x, d.y, d.z};
    std::sort(sorted.begin(), sorted.end());
    return sorted[1] > shortest_direction ? sorted[0] / sorted[1] : sorted[0];
}

bool set_plane(Face& face, int axis_code) {
    if (face.points.empty()) {
        return true;
    }
    const int a = axis_code - 1;  // from 0
    const Vec3f r = -unit_of_axis_code<float>(axis_code);
    Vec3f normal = face.axes[2];
    if (length(normal) < shortest_direction) {
        normal = r;
    }
    Vec3f first = real3(face.plane, plane_word::axes);
    if (const Vec3f wanted = real3(face.area, area_word::first_axis); length(wanted) > shortest_direction) {
        first = wanted;
    }
    Vec3f reference = real3(face.area, area_word::normal);
    if (length(reference) <= shortest_direction) {
        reference = real3(face.plane, plane_word::normal);
    }
    const Vec3f e3 = dot(reference, normal) < 0 ? -normal : normal;
    if (std::abs(dot(normal, r)) < 0.866f) {
        // A wall: its first axis is made level.
        const int i = (a + 1) % 3;
        const int j = (i + 1) % 3;
        first[a] = 0;
        if (std::abs(e3[i]) > 0.01f) {
            first[j] = 1;
            first[i] = -e3[j] / e3[i];
        } else {
            first[i] = 1;
            first[j] = -e3[i] / e3[j];
        }
    } else if (length(first) < shortest_direction) {
        first = unit_of_axis_code<float>((a + 1) % 3 + 1);
    }
    const Framef frame = QVX_FLIB_GSET_TGZ(e3, first);
    const std::span<const float> values(&face.points.front().x, 3 * face.points.size());
    const AxisExtents<float> extents =
        QDB_GEOX_ROBBFIT(values, 3, static_cast<int>(face.points.size()), face.points.front(), frame);
    const Vec3f half = (extents.maximum - extents.minimum) / 2.0f;
    const Vec3f centre = (extents.maximum + extents.minimum) / 2.0f;
    const Vec3f origin = face.points.front() + frame * centre;
    const float area = (2 * half.x) * (2 * half.y);
    // The ranges are enlarged by a tenth.
    const std::array<float, 4> ranges{-1.1f * half.x, 1.1f * half.x, -1.1f * half.y, 1.1f * half.y};
    if (!all_finite(ranges) || !std::isfinite(area) || !std::isfinite(half.z) || !is_finite(origin)) {
        return false;
    }

    q::Record& plane = face.plane;
    plane[0] = record::plane;
    plane[plane_word::kind] = 0;
    plane[4] = 0;
    plane[5] = 0;
    for (int axis = 0; axis < 3; ++axis) {
        set_real3(plane, plane_word::axes + 3 * static_cast<std::size_t>(axis), frame.column(axis));
    }
    set_real3(plane, plane_word::origin, origin);
    set_real(plane, plane_word::area, area);
    for (std::size_t k = 0; k < 4; ++k) {
        set_real(plane, plane_word::ranges + k, ranges[k]);
    }
    set_real(plane, plane_word::thickness, -half.z);
    set_real(plane, plane_word::thickness + 1, half.z);
    face.coons[0] = 0;
    return true;
}

}  // namespace qvx::geo::boundary
