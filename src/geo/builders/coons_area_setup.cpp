#include "qvx/geo/builders/coons_area_setup.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

#include "builders/axis_record_writing.h"
#include "builders/boundary_faces.h"
#include "qvx/geo/builders/area_definition.h"
#include "qvx/geo/evaluation/line_evaluation.h"
#include "qvx/geo/evaluation/line_intersection.h"
#include "qvx/geo/numeric/flat_frames.h"
#include "qvx/geo/numeric/vector_algebra.h"
#include "qvx/geo/storage/area_record.h"
#include "qvx/geo/storage/line_item.h"
#include "qvx/geo/storage/line_reading.h"
#include "qvx/geo/storage/record_layouts.h"
#include "qvx/geo/storage/release.h"
#include "storage/line_record_reading.h"
#include "qvx/q/record_view.h"

namespace qvx::geo {

namespace {

constexpr float eps = 1.1920929e-7F;
constexpr q::Word coons_type = 12;
constexpr std::size_t coons_words = 70;
constexpr int axis_kind = 3;
constexpr int frozen_offset = 1000000;
constexpr float corner_tolerance = 0.1F;

/// The two forms of the definition record.
struct Form {
    q::Word type;
    std::size_t words;
    std::size_t frame_word;
    q::Word cubic_area_type;
    q::Word default_area_type;
};
constexpr Form short_form{10, 41, 6, -5, -4};
constexpr Form long_form{0, 60, 9, 5, 4};
constexpr std::ptrdiff_t long_tail_word = 43;

/// Word positions of the short definition record.
namespace short_word {
constexpr std::size_t centre = 15;
constexpr std::size_t parameter_area = 18;
constexpr std::size_t ranges = 19;  ///< u, v and w (the thickness) from and to, six reals
constexpr std::size_t box = 34;
}  // namespace short_word

/// Whether `record` is the form's definition record. The long form begins with the type word 0 of the boundary
/// builder's older area record, and is told apart from it by its length.
bool is_definition(const Form& form, const q::Record& record) {
    if (form.type == long_form.type) {
        return is_area_definition(record);
    }
    return !record.empty() && record[0] == form.type;
}

/// Geometry records of a line that a frozen copy takes: every segment kind the line readers take.
bool is_geometry_record(q::Word type) {
    return (type >= 1 && type <= 9) || records::line_record::is_double_segment(type);
}

void put_real(q::Record& record, std::size_t word, float value) {
    record[word] = std::bit_cast<q::Word>(value);
}

void put_real3(q::Record& record, std::size_t word, const Vec3f& value) {
    for (int k = 0; k < 3; ++k) {
        put_real(record, word + static_cast<std::size_t>(k), value[k]);
    }
}

Vec3f real3_at(const q::RecordView& record, std::size_t word) {
    return {record.real(word), record.real(word + 1), record.real(word + 2)};
}

/// A boundary line between its corners: stations, points, tangents and curve parameters at both ends.
struct Side {
    int number = 0;
    float start = 0;
    float end = 0;
    Vec3f start_tangent;
    Vec3f end_tangent;
    float start_parameter = 0;
    float end_parameter = 0;

    float span() const { return std::fabs(end_parameter - start_parameter); }
    Side reversed() const { return {number, end, start, -end_tangent, -start_tangent, end_parameter, start_parameter}; }
};

struct Patch {
    std::array<Side, 4> sides;     ///< L1 (u = 0), L2 (v = 0), L3 (u = 1), L4 (v = 1)
    std::array<Vec3f, 4> corners;  ///< C1 (L1/L2), C2, C3, C4
    std::array<float, 4> spans;    ///< the sides' parameter spans as they stood before a turn-over
};

LinePointf evaluate(int slot, int number, float station) {
    const std::array<int, 3> line{slot, 0, number};
    LinePointf result;
    QDB_GEO_GAXIS1(line, Options(0), station, LineRequest{.tangent = true, .length = true}, result);
    return result;
}

/// The line's key number after following its references and, for a line that is no axis, freezing a
/// copy of its geometry records as an axis. Empty for a missing line or a failed copy.
std::optional<int> frozen(int slot, int number) {
    const std::array<int, 3> descriptor{slot, 0, number};
    const LineHandle item = QDB_GEO_GET_GLN_ITEM(descriptor);
    if (!item) {
        return std::nullopt;
    }
    // A line drawn along a secondary axis lies away from its axis: the axis in its place would move the side.
    if (follows_secondary_axis(*item)) {
        return number;
    }
    const Line& last = chain_end(*item);
    if (last.kind == axis_kind) {
        return last.nr;
    }
    const std::optional<std::vector<q::Record>> records = read_axis_records(slot, {last.kind, last.nr});
    if (!records) {
        return std::nullopt;
    }
    std::vector<q::Record> geometry;
    // A segment cut short, which the line's reading passes over, would be read by the axis's as zeros.
    std::copy_if(records->begin(), records->end(), std::back_inserter(geometry), [](const q::Record& record) {
        return !record.empty() && is_geometry_record(record[0]) && !line_reading::passed_over_in_line(record);
    });
    const std::optional<int> free_number = first_free_key(slot, axis_kind, last.nr, frozen_offset);
    if (!free_number || !replace_axis_records(slot, {axis_kind, *free_number}, geometry)) {
        return std::nullopt;
    }
    return free_number;
}

/// The corners where consecutive lines meet; the loop may have its second and third line exchanged.
/// Fails with 128 for a failed search, 256 for lines that do not meet.
int find_corners(int slot, std::array<int, 4>& loop, Patch& patch) {
    bool exchanged = false;
    for (std::size_t j = 0; j < 4; ++j) {
        const std::size_t next = (j + 1) % 4;
        const std::array<int, 3> first{slot, 0, loop[j]};
        const std::array<int, 3> second{slot, 0, loop[next]};
        std::array<IntersectionRowf, 1> rows{};
        int count = 0;
        if (QDB_GEO_GAXSCT1(first, second, Options(0), rows, count, corner_tolerance) > 127) {
            return coons_setup::failed;
        }
        if (count == 0) {
            if (j <= 2 && !exchanged) {
                std::swap(loop[next], loop[(j + 2) % 4]);
                exchanged = true;
                j = static_cast<std::size_t>(-1);
                continue;
            }
            return coons_setup::open_loop;
        }
        const LinePointf on_first = evaluate(slot, loop[j], rows[0].s1);
        const LinePointf on_second = evaluate(slot, loop[next], rows[0].s2);
        patch.corners[j] = (on_first.point + on_second.point) / 2.0F;
        Side& ending = patch.sides[j];
        ending.end = rows[0].s1;
        ending.end_tangent = on_first.tangent;
        ending.end_parameter = on_first.length;
        Side& starting = patch.sides[next];
        starting.start = rows[0].s2;
        starting.start_tangent = on_second.tangent;
        starting.start_parameter = on_second.length;
    }
    for (std::size_t j = 0; j < 4; ++j) {
        patch.sides[j].number = loop[j];
        patch.spans[j] = patch.sides[j].span();
    }
    return coons_setup::done;
}

/// The shape warnings: opposite sides of unequal length, skewed corners.
int shape_status(const Patch& patch, int& flags) {
    const auto& c = patch.corners;
    const std::array<Vec3f, 4> side{c[1] - c[0], c[2] - c[1], c[3] - c[2], c[0] - c[3]};
    std::array<float, 4> size{};
    std::transform(side.begin(), side.end(), size.begin(), [](const Vec3f& s) { return length(s); });
    if (*std::min_element(size.begin(), size.end()) < eps) {
        return coons_setup::done;
    }
    int status = coons_setup::done;
    const float unequal = std::max(std::fabs(size[0] - size[2]) / (size[0] + size[2]),
                                   std::fabs(size[1] - size[3]) / (size[1] + size[3]));
    float skew = 0;
    for (std::size_t k = 0; k < 4; ++k) {
        const std::size_t next = (k + 1) % 4;
        skew = std::max(skew, std::fabs(dot(side[k], side[next])) / (size[k] * size[next]));
    }
    if (unequal > 0.333F || skew > 0.5F) {
        flags |= coons_setup::distorted;
    }
    if (unequal > 0.6F) {
        status |= coons_setup::unequal_sides;
    }
    if (skew > 0.9F) {
        status |= coons_setup::skewed_corner;
    }
    return status;
}

Framef frame_about(const Vec3f& normal, const Vec3f& hint) {
    Framef given{};
    given.column(0) = hint;
    given.column(2) = normal;
    return QVX_FLIB_GSET_TG(given, axis_code::x_from_hint);
}

/// The patch turned over: L2 and L4 change places, every line runs the other way, C1 with C4, C2 with C3.
void turn_over(Patch& patch) {
    const std::array<Side, 4> s = patch.sides;
    patch.sides = {s[0].reversed(), s[3].reversed(), s[2].reversed(), s[1].reversed()};
    const std::array<Vec3f, 4> c = patch.corners;
    patch.corners = {c[3], c[2], c[1], c[0]};
}

struct Extents {
    Vec3f centre;
    float u_min, u_max, v_min, v_max;
    float half_thickness;
    std::array<float, 6> box;
};

Extents extents_of(int slot, const Patch& patch, const Framef& frame) {
    Vec3f c0 = (patch.corners[0] + patch.corners[1] + patch.corners[2] + patch.corners[3]) / 4.0F;
    std::vector<Vec3f> points(patch.corners.begin(), patch.corners.end());
    for (const std::size_t k : {1, 2, 3, 0}) {
        const Side& side = patch.sides[k];
        points.push_back(evaluate(slot, side.number, (side.start + side.end) / 2).point);
    }
    std::array<float, 3> low{1e30F, 1e30F, 1e30F};
    std::array<float, 3> high{-1e30F, -1e30F, -1e30F};
    std::array<float, 6> box{1e30F, -1e30F, 1e30F, -1e30F, 1e30F, -1e30F};
    for (const Vec3f& p : points) {
        for (int axis = 0; axis < 3; ++axis) {
            const float local = dot(frame.column(axis), p - c0);
            low[axis] = std::min(low[axis], local);
            high[axis] = std::max(high[axis], local);
            box[2 * axis] = std::min(box[2 * axis], p[axis]);
            box[2 * axis + 1] = std::max(box[2 * axis + 1], p[axis]);
        }
    }
    return {
        c0 + frame.column(2) * ((high[2] + low[2]) / 2), low[0], high[0], low[1], high[1], (high[2] - low[2]) / 2, box};
}

float parameter_area_of(const Extents& e) {
    return (e.u_max - e.u_min) * (e.v_max - e.v_min);
}

/// Whether the patch reaches across in u and in v within the largest real: the derivatives along its sides
/// are taken per unit of both extents, which a patch whose corners lie on one straight has not.
bool spans_both_ways(const Extents& e) {
    const float area = parameter_area_of(e);
    return e.u_max > e.u_min && e.v_max > e.v_min && area > 0 && std::isfinite(area);
}

/// The Coons record's stations, spans, ranges, corners and derivatives.
void fill_coons(q::Record& coons, const Patch& patch, const Extents& e) {
    const auto& [l1, l2, l3, l4] = patch.sides;
    coons[2] = l1.number;
    coons[3] = l3.number;
    coons[4] = l2.number;
    coons[5] = l4.number;
    const float u_range = e.u_max - e.u_min;
    const float v_range = e.v_max - e.v_min;
    const float k1 = (l1.end - l1.start) / v_range;
    const float k2 = (l2.end - l2.start) / u_range;
    const float k3 = (l3.end - l3.start) / v_range;
    const float k4 = (l4.end - l4.start) / u_range;
    const float reals[] = {patch.spans[1], l1.start, l1.end,  patch.spans[2], l3.start, l3.end,
                           patch.spans[3], l2.start, l2.end,  patch.spans[0], l4.start, l4.end,
                           e.u_min,        e.u_max,  e.v_min, e.v_max};
    for (std::size_t k = 0; k < std::size(reals); ++k) {
        put_real(coons, 6 + k, reals[k]);
    }
    for (std::size_t k = 0; k < 4; ++k) {
        put_real3(coons, 22 + 3 * k, patch.corners[k]);
    }
    // By v, then by u, each at C1, C2, C4, C3: the corner order in which the patch evaluation reads them.
    const Vec3f derivatives[] = {-l1.end_tangent * k1, l3.start_tangent * k3, -l1.start_tangent * k1,
                                 l3.end_tangent * k3,  l2.start_tangent * k2, l2.end_tangent * k2,
                                 -l4.end_tangent * k4, -l4.start_tangent * k4};
    for (std::size_t k = 0; k < std::size(derivatives); ++k) {
        put_real3(coons, 34 + 3 * k, derivatives[k]);
    }
}

q::Record long_definition(q::Word area_type, int flags, const Framef& frame, const Extents& e,
                          const std::array<q::Word, 17>& tail) {
    tagQDB_AREA area;
    area.area_type = area_type;
    area.flags = flags;
    store3(frame.column(0), area.vector_1);
    store3(frame.column(1), area.vector_2);
    store3(frame.column(2), area.vector_3);
    store3(e.centre, area.origin);
    area.parameter_area = parameter_area_of(e);
    area.u_start = e.u_min;
    area.u_end = e.u_max;
    area.v_start = e.v_min;
    area.v_end = e.v_max;
    area.w_start = -e.half_thickness;
    area.w_end = e.half_thickness;
    std::tie(area.x_min, area.x_max, area.y_min, area.y_max, area.z_min, area.z_max) =
        std::tuple(e.box[0], e.box[1], e.box[2], e.box[3], e.box[4], e.box[5]);
    std::copy(tail.begin(), tail.end(), area.tail_words);
    return records::record_of(area);
}

q::Record short_definition(q::Record record, q::Word area_type, const Framef& frame, const Extents& e) {
    record.resize(std::max(record.size(), short_form.words), 0);
    record[0] = short_form.type;
    record[1] = area_type;
    std::fill(record.begin() + 2, record.begin() + 6, 0);
    for (int axis = 0; axis < 3; ++axis) {
        put_real3(record, short_form.frame_word + 3 * static_cast<std::size_t>(axis), frame.column(axis));
    }
    put_real3(record, short_word::centre, e.centre);
    put_real(record, short_word::parameter_area, parameter_area_of(e));
    const float ranges[] = {e.u_min, e.u_max, e.v_min, e.v_max, -e.half_thickness, e.half_thickness};
    for (std::size_t k = 0; k < std::size(ranges); ++k) {
        put_real(record, short_word::ranges + k, ranges[k]);
    }
    for (std::size_t k = 0; k < e.box.size(); ++k) {
        put_real(record, short_word::box + k, e.box[k]);
    }
    return record;
}

/// `replacement` over the words of `read`, the words past it kept.
q::Record over(const q::Record& read, q::Record replacement) {
    if (read.size() > replacement.size()) {
        replacement.insert(replacement.end(), read.begin() + static_cast<std::ptrdiff_t>(replacement.size()),
                           read.end());
    }
    return replacement;
}

}  // namespace

int QDB_GEO_GARC(int slot, int kwh, int kwl, int axis_code) {
    const Form& form = kwl >= coons_setup::long_form_from ? long_form : short_form;
    const q::Key key{kwh, kwl};
    std::optional<std::vector<q::Record>> records = read_axis_records(slot, key);
    if (!records) {
        return coons_setup::failed;
    }
    q::Word area_type = form.default_area_type;
    Vec3f normal;
    std::array<q::Word, 17> tail{};
    q::Record definition_read(form.words, 0);
    std::optional<q::Record> coons;
    for (const q::Record& record : *records) {
        if (record.empty()) {
            continue;
        }
        if (is_definition(form, record)) {
            definition_read = record;
            definition_read.resize(std::max(record.size(), form.words), 0);
            area_type = definition_read[1];
            normal = real3_at(q::RecordView(definition_read), form.frame_word + 6);
            if (form.type == long_form.type) {
                std::copy_n(definition_read.begin() + long_tail_word, tail.size(), tail.begin());
            }
        } else if (record[0] == coons_type) {
            coons = record;
            coons->resize(std::max(record.size(), coons_words), 0);
        }
    }
    if (!coons) {
        return coons_setup::failed;
    }
    // Only the two kinds evaluate; any other, also one of 0 or below, is chosen by the area type.
    if ((*coons)[1] < 1 || (*coons)[1] > 2) {
        (*coons)[1] = area_type == form.cubic_area_type ? 2 : 1;
    }
    if (length(normal) < eps) {
        normal = area_axis_direction(axis_code);
    }

    std::array<int, 4> loop{(*coons)[2], (*coons)[4], (*coons)[3], (*coons)[5]};
    for (const std::size_t k : {1, 2, 3, 0}) {
        const std::optional<int> number = frozen(slot, loop[k]);
        if (!number) {
            return coons_setup::failed;
        }
        loop[k] = *number;
    }
    Patch patch;
    if (const int status = find_corners(slot, loop, patch); status != coons_setup::done) {
        return status;
    }
    int flags = 0;
    const int status = shape_status(patch, flags);

    const auto& c = patch.corners;
    const Vec3f du = unit_vector(((c[1] - c[0]) + (c[2] - c[3])) / 2.0F);
    const Vec3f dv = unit_vector(((c[3] - c[0]) + (c[2] - c[1])) / 2.0F);
    Framef frame = frame_about(QVX_FLIB_VECPROD(du, dv), du);
    if (std::fabs(dot(frame.column(0), dv) / dot(frame.column(1), dv)) > 0.5F) {
        flags |= coons_setup::distorted;
    }
    if (dot(normal, frame.column(2)) < -eps) {
        turn_over(patch);
        frame = frame_about(-frame.column(2), frame.column(0));
    }
    const Extents extents = extents_of(slot, patch, frame);
    if (!spans_both_ways(extents)) {
        return coons_setup::failed;
    }
    if (0.5F * std::max(extents.u_max - extents.u_min, extents.v_max - extents.v_min) < 2 * extents.half_thickness) {
        flags |= coons_setup::thick;
    }
    fill_coons(*coons, patch, extents);
    const q::Record definition = form.type == long_form.type
                                     ? long_definition(area_type, flags, frame, extents, tail)
                                     : short_definition(definition_read, area_type, frame, extents);
    bool definition_stored = false;
    for (q::Record& record : *records) {
        if (is_definition(form, record)) {
            record = over(record, definition);
            definition_stored = true;
        } else if (!record.empty() && record[0] == coons_type) {
            record = over(record, *coons);
        }
    }
    // A key without a definition gets one, or the frame, extents and box set up here would be kept nowhere. A
    // short-form key that holds the area builder's long definition keeps that one alone: a second definition
    // in front of it would change which one the area's reader takes.
    const bool holds_long_definition = std::any_of(records->begin(), records->end(), [](const q::Record& record) {
        return is_area_definition(record);
    });
    if (!definition_stored && !holds_long_definition) {
        boundary::add_definition(*records, definition);
    }
    if (!replace_axis_records(slot, key, *records)) {
        return coons_setup::failed;
    }
    release_rewritten_area(slot, kwh, kwl);
    return status;
}

}  // namespace qvx::geo
