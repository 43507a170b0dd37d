#include "qvx/geo/builders/surface_areas.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <new>
#include <optional>

#include "builders/axis_record_writing.h"
#include "qvx/geo/classes/nurbs_derivatives.h"
#include "qvx/geo/numeric/flat_frames.h"
#include "qvx/geo/numeric/interpolation.h"
#include "qvx/geo/numeric/knot_spans.h"
#include "qvx/geo/numeric/vector.h"
#include "qvx/geo/numeric/vector_algebra.h"
#include "qvx/geo/storage/record_conversion.h"
#include "qvx/geo/storage/release.h"
#include "qvx/q/databases.h"

namespace qvx::geo {
namespace {

using records::LargeAreaPointRecord;
namespace record_type = records::large_area_record;

/// The reals of a control point in the net: x, y, z, weight, t.
constexpr int net_rows = 5;
constexpr int weight_row = 3;
constexpr int t_row = 4;
/// Knot records are written with at most this many knots each.
constexpr std::size_t knots_per_record = 256;

// The thresholds are single-precision constants widened where they meet doubles.
constexpr double equal_knots = static_cast<double>(1e-8f);
constexpr double shortest_row = static_cast<double>(1e-4f);
constexpr double shortest_normal = static_cast<double>(1e-10f);
constexpr double smallest_t = static_cast<double>(1e-6f);
constexpr double closing_gap = static_cast<double>(1e-8f);
constexpr float shortest_orientation = 1e-6f;
/// A middle derivative shorter than this share of the other is the rounding left of one that vanishes (at a pole);
/// a longer one, as over knots far apart in one direction only, has a direction of its own.
constexpr double least_derivative_share = 1e-13;
/// A weight of less magnitude is read back from the store as 1, so the builder takes it as 1 too.
constexpr double least_weight = static_cast<double>(1e-6f);

bool is_point_kind(int kind) {
    return kind == surface_area::kind_grid || kind == surface_area::kind_nurbs || kind == surface_area::kind_rational;
}

/// The whole part of a knot's degree, given as a real; none for one that is no number or lies beyond the
/// integers.
std::optional<int> knot_degree(double degree) {
    const double whole = std::trunc(degree);
    if (!(whole >= std::numeric_limits<int>::min() && whole <= std::numeric_limits<int>::max())) {
        return std::nullopt;
    }
    return static_cast<int>(whole);
}

/// What the first pass gives: the header with the kind, counts and degrees raised by the records. False for a
/// knot whose degree cannot be read.
bool first_pass(tagQDB_AREA& header, const q::Record& record) {
    const q::Word type = record.empty() ? -1 : record[0];
    if (type == 0) {
        header = records::layout_of<tagQDB_AREA>(record);
    } else if ((type == record_type::u_knots || type == record_type::v_knots) && record.size() > 1 && record[1] > 0) {
        (type == record_type::u_knots ? header.degree_u : header.degree_v) = record[1];
    } else if (type == record_type::point) {
        const auto point = records::layout_of<LargeAreaPointRecord>(record);
        if (is_point_kind(point.code)) {
            header.area_type = std::max(header.area_type, point.code);
            if (point.code != surface_area::kind_grid && point.weight > 0 && point.weight != 1) {
                header.area_type = surface_area::kind_rational;
            }
            header.count_u = std::max(header.count_u, point.i);
            header.count_v = std::max(header.count_v, point.j);
        } else if (point.code == surface_area::kind_knot) {
            const bool along_u = point.i > 0 && point.j == 0;
            const bool along_v = point.i == 0 && point.j > 0;
            if (along_u || along_v) {
                const std::optional<int> degree = knot_degree(point.y);
                if (!degree) {
                    return false;
                }
                (along_u ? header.degree_u : header.degree_v) = *degree;
            }
        }
    }
    return true;
}

/// The sizes of one direction of `points` points of a surface of `kind` with the degree read; false for a
/// kind that no builder takes.
bool size_direction(SurfaceDirection& direction, int kind, int points, int& degree_word) {
    if (kind == surface_area::kind_grid) {
        direction.degree = std::min(points - 1, 3);
        direction.control_points = points < 4 ? points : points + 2;
        degree_word = direction.degree;
    } else if (kind == surface_area::kind_nurbs || kind == surface_area::kind_rational) {
        direction.control_points = points;
        direction.degree = degree_word <= 0 || degree_word >= points ? std::min(points - 1, 3) : degree_word;
    } else {
        return false;
    }
    direction.knots.assign(static_cast<std::size_t>(direction.control_points + direction.degree - 1), 0.0);
    return true;
}

/// Knot `index` (from 1) of `direction`, counting it among those read.
void take_knot(SurfaceDirection& direction, int index, double value) {
    const int stored = static_cast<int>(direction.knots.size());
    direction.knots_read = std::min(std::max(direction.knots_read, index), stored);
    if (index <= stored) {
        direction.knots[static_cast<std::size_t>(index - 1)] = value;
    }
}

/// The knots of a knot record, after those read so far.
void append_knots(SurfaceDirection& direction, const q::Record& record) {
    const std::size_t count = record.size() > 2 ? (record.size() - 2) / 2 : 0;
    for (std::size_t k = 0; k < count && direction.knots_read < static_cast<int>(direction.knots.size()); ++k) {
        double value = 0;
        std::memcpy(&value, record.data() + 2 + 2 * k, sizeof value);
        direction.knots[static_cast<std::size_t>(direction.knots_read++)] = value;
    }
}

void widen(float& low, float& high, double value) {
    low = std::min(low, static_cast<float>(value));
    high = std::max(high, static_cast<float>(value));
}

/// What the second pass takes from `record` into `raw`.
void second_pass(RawSurface& raw, const q::Record& record) {
    const q::Word type = record.empty() ? -1 : record[0];
    if (type == record_type::u_knots || type == record_type::v_knots) {
        append_knots(type == record_type::u_knots ? raw.u : raw.v, record);
        return;
    }
    if (type != record_type::point) {
        return;
    }
    const auto point = records::layout_of<LargeAreaPointRecord>(record);
    if (point.code == surface_area::kind_knot) {
        if (point.i >= 1 && point.j == 0) {
            take_knot(raw.u, point.i, point.x);
        } else if (point.i == 0 && point.j >= 1) {
            take_knot(raw.v, point.j, point.x);
        }
        return;
    }
    if (!is_point_kind(point.code) || point.i < 1 || point.i > raw.u.control_points || point.j < 1 ||
        point.j > raw.v.control_points) {
        return;
    }
    double* column = raw.net.data() + net_rows * ((point.i - 1) + raw.u.control_points * (point.j - 1));
    const double t = point.fifth > smallest_t ? point.fifth : 0.0;
    // As the store reads it back; a weight that is no number is kept, and the build refuses it.
    const bool weighted =
        raw.header.area_type == surface_area::kind_rational && !(std::abs(point.weight) < least_weight);
    const double weight = weighted ? point.weight : 1.0;
    const std::array<double, net_rows> values{point.x, point.y, point.z, weight, t};
    std::copy(values.begin(), values.end(), column);
    tagQDB_AREA& header = raw.header;
    widen(header.x_min, header.x_max, point.x);
    widen(header.y_min, header.y_max, point.y);
    widen(header.z_min, header.z_max, point.z);
    widen(header.t_min, header.t_max, t);
}

std::optional<RawSurface> read_raw(int slot, int key_kind, int number) {
    const std::optional<std::vector<q::Record>> stored = read_axis_records(slot, {key_kind, number});
    if (!stored) {
        return std::nullopt;
    }
    std::vector<q::Record> converted;
    converted.reserve(stored->size());
    for (const q::Record& record : *stored) {
        converted.push_back(converted_record(key_kind, record));
    }
    RawSurface raw;
    for (const q::Record& record : converted) {
        if (!first_pass(raw.header, record)) {
            return std::nullopt;
        }
    }
    tagQDB_AREA& header = raw.header;
    // The counts are the largest indices the records name: a net beyond the limit is refused before anything is
    // made for it.
    if (header.count_u < 2 || header.count_v < 2 ||
        static_cast<long long>(header.count_u) * header.count_v > largest_raw_net ||
        !size_direction(raw.u, header.area_type, header.count_u, header.degree_u) ||
        !size_direction(raw.v, header.area_type, header.count_v, header.degree_v) ||
        static_cast<long long>(raw.u.control_points) * raw.v.control_points > largest_raw_net) {
        return std::nullopt;
    }
    const std::array<double, net_rows> empty_point{0, 0, 0, 1, 0};
    raw.net.resize(static_cast<std::size_t>(net_rows) * static_cast<std::size_t>(raw.u.control_points) *
                   static_cast<std::size_t>(raw.v.control_points));
    for (std::size_t at = 0; at < raw.net.size(); at += net_rows) {
        std::copy(empty_point.begin(), empty_point.end(), raw.net.begin() + static_cast<long>(at));
    }
    header.x_min = header.y_min = header.z_min = header.t_min = FLT_MAX;
    header.x_max = header.y_max = header.z_max = header.t_max = -FLT_MAX;
    for (const q::Record& record : converted) {
        second_pass(raw, record);
    }
    return raw;
}

/// Knot `index` (from 1).
double& knot(SurfaceDirection& direction, int index) {
    return direction.knots[static_cast<std::size_t>(index - 1)];
}

/// Keeps knots given with a leading run of the degree; else makes them uniform between the end of the
/// leading run and the last knot read.
void complete_knots(SurfaceDirection& direction) {
    const int n = direction.control_points;
    const int p = direction.degree;
    const int read = direction.knots_read;
    int k = 1;
    while (k < read - 1 && std::abs(knot(direction, k + 1) - knot(direction, k)) <= equal_knots) {
        ++k;
    }
    if (k == p && read > 0) {
        return;
    }
    const double a = read < 1 ? 0.0 : knot(direction, k);
    const double b = k < read ? knot(direction, read) : 1.0;
    for (int i = 0; i <= n - p; ++i) {
        knot(direction, p + i) = a + i * (b - a) / (n - p);
    }
}

void clamp_knots(SurfaceDirection& direction) {
    const int n = direction.control_points;
    const int p = direction.degree;
    for (int i = 1; i < p; ++i) {
        knot(direction, i) = knot(direction, p);
    }
    for (int i = n + 1; i <= n + p - 1; ++i) {
        knot(direction, i) = knot(direction, n);
    }
}

/// The net with x, y and z multiplied by the weight.
std::vector<double> weighted(const std::vector<double>& net) {
    std::vector<double> result = net;
    for (std::size_t at = 0; at < result.size(); at += net_rows) {
        for (int row = 0; row < 3; ++row) {
            result[at + static_cast<std::size_t>(row)] *= result[at + weight_row];
        }
    }
    return result;
}

/// Point (i, j), both from 1, of a net of `n` points along u.
Vec3 point_of(const std::vector<double>& net, int n, int i, int j) {
    return load3(net.data() + net_rows * ((i - 1) + n * (j - 1)));
}

/// The point and the first derivatives at the middle of the parameter ranges; empty when they cannot be
/// evaluated.
std::optional<std::array<Vec3, 3>> middle(const RawSurface& surface, const std::vector<double>& homogeneous) {
    const auto mid = [](const SurfaceDirection& direction) {
        return (direction.knots.front() + direction.knots.back()) / 2;
    };
    const double u = mid(surface.u);
    const double v = mid(surface.v);
    const int span_u = QDB_GEO_IS_IN_SPAN(u, surface.u.knots, surface.u.control_points, surface.u.degree);
    const int span_v = QDB_GEO_IS_IN_SPAN(v, surface.v.knots, surface.v.control_points, surface.v.degree);
    const int n = surface.u.control_points;
    NurbsSurfacePatch patch;
    patch.dim = 3;
    patch.order_u = surface.u.degree + 1;
    patch.order_v = surface.v.degree + 1;
    patch.rational = surface.header.area_type == surface_area::kind_rational;
    patch.ctrl = homogeneous.data() + net_rows * ((span_u - 1) + n * (span_v - 1));
    patch.row_stride = net_rows;
    patch.point_stride = net_rows * n;
    patch.knots_u = surface.u.knots.data() + (span_u - 1);
    patch.knots_v = surface.v.knots.data() + (span_v - 1);
    std::array<double, 9> out{};
    if (nurbs_surface_span_derivs(patch, u, v, out.data(), 3, 1) != nurbs_status::done) {
        return std::nullopt;
    }
    return std::array<Vec3, 3>{load3(out.data()), load3(out.data() + 3), load3(out.data() + 6)};
}

/// Reverses the v direction: the stored v knots and the order of the net's rows along v.
void reverse_v(RawSurface& surface) {
    std::reverse(surface.v.knots.begin(), surface.v.knots.end());
    const int n = surface.u.control_points;
    const int m = surface.v.control_points;
    for (int j = 1; j <= m / 2; ++j) {
        for (int i = 1; i <= n; ++i) {
            auto first = surface.net.begin() + net_rows * ((i - 1) + n * (j - 1));
            auto second = surface.net.begin() + net_rows * ((i - 1) + n * (m - j));
            std::swap_ranges(first, first + net_rows, second);
        }
    }
}

/// The length of the control polygon through `count` points, the k-th at `at(k)`.
template <class At>
double polygon_length(int count, At at) {
    double sum = 0;
    for (int k = 2; k <= count; ++k) {
        sum += length(at(k) - at(k - 1));
    }
    return sum;
}

/// The mean of three row lengths, each below `shortest_row` taking the longest of them.
double mean_length(std::array<double, 3> lengths) {
    const double longest = *std::max_element(lengths.begin(), lengths.end());
    double sum = 0;
    for (double value : lengths) {
        sum += value < shortest_row ? longest : value;
    }
    return sum / 3;
}

/// Maps the stored knots onto [0, `length`]; false when their ends coincide or the length is none a real
/// has (the net of one point, or one whose lengths overflow).
bool rescale(SurfaceDirection& direction, double new_length) {
    const double first = direction.knots.front();
    const double span = direction.knots.back() - first;
    if (span == 0 || !(new_length > 0) || !std::isfinite(new_length)) {
        return false;
    }
    for (double& value : direction.knots) {
        value = (value - first) * new_length / span;
    }
    return true;
}

/// Finite knots that never decrease and whose ends differ; a vector given short or out of order is neither.
bool usable_knots(const SurfaceDirection& direction) {
    return knots_in_order(direction.knots) && direction.knots.front() < direction.knots.back();
}

double largest_component(const Vec3& v) {
    return std::max({std::abs(v.x), std::abs(v.y), std::abs(v.z)});
}

/// Whether narrowing `v` to single precision keeps it whole: it is zero, or its largest component lies in the
/// float's normal range.
bool narrows_whole(const Vec3& v) {
    const double largest = largest_component(v);
    return largest == 0 ||
           (largest >= std::numeric_limits<float>::min() && largest <= std::numeric_limits<float>::max());
}

/// The middle derivatives in single precision, as the frame takes them; other derivatives are narrowed as they
/// stand. Where a derivative, their cross product or its length lies beyond the largest float (a large net, or
/// one over knots a small step apart), each is first scaled by powers of two, which keeps their directions and
/// so the frame. Where the normal falls to the fallback's threshold or a derivative below the least float (a
/// small net, or one over knots far apart, in both directions or one), each is scaled near one alike, so that
/// only derivatives without a normal at any scale take the level frame: parallel ones, or one that vanishes but
/// for rounding, which is scaled with the other.
std::array<Vec3f, 2> frame_derivatives(const Vec3& du, const Vec3& dv) {
    const Vec3f su = convert<float>(du);
    const Vec3f sv = convert<float>(dv);
    const float size = length(cross(su, sv));
    const auto each_near_one = [&] {
        return std::array<Vec3f, 2>{convert<float>(scaled_near_one(du).v), convert<float>(scaled_near_one(dv).v)};
    };
    if (!std::isfinite(size)) {
        return each_near_one();
    }
    if (size > shortest_normal && narrows_whole(du) && narrows_whole(dv)) {
        return {su, sv};
    }
    const double shorter = std::min(largest_component(du), largest_component(dv));
    if (shorter >= least_derivative_share * std::max(largest_component(du), largest_component(dv))) {
        return each_near_one();
    }
    const ScaledVector<double> longer = scaled_near_one(largest_component(du) >= largest_component(dv) ? du : dv);
    return {convert<float>(times_power_of_two(du, -longer.exponent)),
            convert<float>(times_power_of_two(dv, -longer.exponent))};
}

/// Sets the frame, the ranges and the closedness bits; false when the surface cannot be normalised.
bool normalise(RawSurface& surface) {
    if (!usable_knots(surface.u) || !usable_knots(surface.v) || !all_finite(weighted(surface.net))) {
        return false;
    }
    const std::optional<std::array<Vec3, 3>> at_middle = middle(surface, weighted(surface.net));
    if (!at_middle) {
        return false;
    }
    const auto& [point, du, dv] = *at_middle;
    if (!all_finite_vectors(point, du, dv)) {
        return false;
    }
    const auto [su, sv] = frame_derivatives(du, dv);
    Vec3f normal = cross(su, sv);
    if (const float size = length(normal); size > shortest_normal) {
        normal = normal / size;
    }
    Framef frame = QVX_FLIB_GSET_TGZ(normal, su);
    tagQDB_AREA& header = surface.header;
    const Vec3f wanted = load3(header.vector_3);
    if (length(wanted) > shortest_orientation && dot(wanted, frame.column(2)) < -shortest_orientation) {
        reverse_v(surface);
        frame.column(1) = -frame.column(1);
        frame.column(2) = -frame.column(2);
    }
    const std::array<float*, 3> axes{header.vector_1, header.vector_2, header.vector_3};
    for (int axis = 0; axis < 3; ++axis) {
        store3(frame.column(axis), axes[static_cast<std::size_t>(axis)]);
    }
    store3(convert<float>(point), header.origin);

    const std::vector<double> net = weighted(surface.net);
    const int n = surface.u.control_points;
    const int m = surface.v.control_points;
    const int c = (m + 1) / 2;
    const int r = (n + 1) / 2;
    const auto along_u = [&](int j) { return polygon_length(n, [&](int i) { return point_of(net, n, i, j); }); };
    const auto along_v = [&](int i) { return polygon_length(m, [&](int j) { return point_of(net, n, i, j); }); };
    if (length(point_of(net, n, n, c) - point_of(net, n, 1, c)) < closing_gap) {
        header.flags |= surface_area::closed_u;
    }
    if (length(point_of(net, n, r, m) - point_of(net, n, r, 1)) < closing_gap) {
        header.flags |= surface_area::closed_v;
    }
    if (!rescale(surface.u, mean_length({along_u(1), along_u(c), along_u(m)})) ||
        !rescale(surface.v, mean_length({along_v(1), along_v(r), along_v(n)}))) {
        return false;
    }
    return true;
}

/// The header's counts, degrees and parameter ranges.
void fill_header(RawSurface& surface) {
    tagQDB_AREA& header = surface.header;
    header.count_u = surface.u.control_points;
    header.count_v = surface.v.control_points;
    header.degree_u = surface.u.degree;
    header.degree_v = surface.v.degree;
    const double u_range = surface.u.knots.back() - surface.u.knots.front();
    const double v_range = surface.v.knots.back() - surface.v.knots.front();
    header.parameter_area = static_cast<float>(u_range * v_range);
    header.u_start = static_cast<float>(surface.u.knots.front());
    header.u_end = static_cast<float>(surface.u.knots.back());
    header.v_start = static_cast<float>(surface.v.knots.front());
    header.v_end = static_cast<float>(surface.v.knots.back());
    header.w_start = 0;
    header.w_end = 0;
}

/// Whether the numbers the build writes into the single-precision header are finite: a net beyond the largest
/// float has a box, value range, origin or parameter range there that only infinity would stand for.
bool header_is_finite(const tagQDB_AREA& header) {
    constexpr float tagQDB_AREA::*numbers[] = {&tagQDB_AREA::parameter_area, &tagQDB_AREA::u_start, &tagQDB_AREA::u_end,
                                               &tagQDB_AREA::v_start,        &tagQDB_AREA::v_end,   &tagQDB_AREA::t_min,
                                               &tagQDB_AREA::t_max,          &tagQDB_AREA::x_min,   &tagQDB_AREA::x_max,
                                               &tagQDB_AREA::y_min,          &tagQDB_AREA::y_max,   &tagQDB_AREA::z_min,
                                               &tagQDB_AREA::z_max};
    return is_finite(load3(header.origin)) && std::all_of(std::begin(numbers), std::end(numbers),
                                                          [&](auto number) { return std::isfinite(header.*number); });
}

/// Knot records of `type`, at most `knots_per_record` knots each.
void add_knot_records(std::vector<q::Record>& out, q::Word type, const SurfaceDirection& direction) {
    for (std::size_t first = 0; first < direction.knots.size(); first += knots_per_record) {
        const std::size_t count = std::min(knots_per_record, direction.knots.size() - first);
        q::Record record(2 + 2 * count, 0);
        record[0] = type;
        record[1] = direction.degree;
        std::memcpy(record.data() + 2, direction.knots.data() + first, count * sizeof(double));
        out.push_back(std::move(record));
    }
}

std::vector<q::Record> surface_records(const RawSurface& surface) {
    std::vector<q::Record> out{records::record_of(surface.header)};
    add_knot_records(out, record_type::u_knots, surface.u);
    add_knot_records(out, record_type::v_knots, surface.v);
    const int n = surface.u.control_points;
    for (int i = 1; i <= n; ++i) {
        for (int j = 1; j <= surface.v.control_points; ++j) {
            const double* column = surface.net.data() + net_rows * ((i - 1) + n * (j - 1));
            LargeAreaPointRecord point{
                record_type::point, surface.header.area_type, i, j, column[weight_row], column[0], column[1], column[2],
                column[t_row]};
            out.push_back(records::record_of(point));
        }
    }
    return out;
}

/// Interpolates the grid of a kind-3 surface; the interpolation's result.
int interpolate(RawSurface& surface) {
    std::array<int, 16> sizes{};
    sizes[1] = surface.header.count_u;
    sizes[2] = surface.header.count_v;
    const int status =
        QDB_GEOX_GARINTER(sizes, {surface.net, net_rows, surface.u.control_points, surface.v.control_points},
                          surface.u.knots, surface.v.knots);
    if (status > 127) {
        return status;
    }
    // The sizes agree with those the raw read gave the net.
    surface.u.degree = sizes[5];
    surface.v.degree = sizes[6];
    surface.header.area_type = surface_area::kind_nurbs;
    return surface_area::done;
}

int build(int slot, int number) {
    std::optional<RawSurface> surface = read_raw(q::Databases::work_index, surface_area::key_kind, number);
    if (!surface) {
        return surface_area::failed;
    }
    if (surface->header.area_type == surface_area::kind_grid) {
        if (const int status = interpolate(*surface); status != surface_area::done) {
            return status;
        }
    } else {
        complete_knots(surface->u);
        complete_knots(surface->v);
    }
    clamp_knots(surface->u);
    clamp_knots(surface->v);
    if (!normalise(*surface)) {
        return surface_area::failed;
    }
    fill_header(*surface);
    if (!header_is_finite(surface->header)) {
        return surface_area::failed;
    }
    const q::Key key{surface_area::key_kind, number};
    if (!replace_axis_records(slot, key, surface_records(*surface))) {
        return surface_area::failed;
    }
    release_rewritten_area(slot, surface_area::key_kind, number);
    if (slot != q::Databases::work_index) {
        // The raw records are consumed; should emptying them fail, the next build reads them again.
        if (replace_axis_records(q::Databases::work_index, key, {})) {
            release_rewritten_area(q::Databases::work_index, surface_area::key_kind, number);
        }
    }
    return surface_area::done;
}

}  // namespace

std::optional<RawSurface> GARS_READ_RAW(int slot, int key_kind, int number) {
    try {
        return read_raw(slot, key_kind, number);
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
}

int QDB_GEO_GARS(int slot, int key_kind, int number) {
    if (key_kind != surface_area::key_kind) {
        return surface_area::failed;
    }
    try {
        return build(slot, number);
    } catch (const std::bad_alloc&) {
        return surface_area::failed;
    }
}

}  // namespace qvx::geo
