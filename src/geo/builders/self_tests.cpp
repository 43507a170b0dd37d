// The developer tests of the geometry routines: each walks the lines or areas of the current database and
// writes what the routine under test gives, with the checks that tell a wrong answer.

#include "qvx/geo/builders/self_tests.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <functional>
#include <limits>
#include <numbers>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "axis_record_writing.h"
#include "qvx/geo/builders/alignment_builder.h"
#include "qvx/geo/builders/axis_builders.h"
#include "qvx/geo/builders/spline_axes.h"
#include "qvx/geo/evaluation/area_boundaries.h"
#include "qvx/geo/evaluation/area_entry_points.h"
#include "qvx/geo/evaluation/flat_entry_points.h"
#include "qvx/geo/evaluation/line_evaluation.h"
#include "qvx/geo/evaluation/line_integration.h"
#include "qvx/geo/evaluation/line_plane_intersection.h"
#include "qvx/geo/evaluation/line_polygons.h"
#include "qvx/geo/evaluation/point_segment_intersection.h"
#include "qvx/geo/evaluation/station_at_distance.h"
#include "qvx/geo/evaluation/tangent_search.h"
#include "qvx/geo/numeric/tolerances.h"
#include "qvx/geo/numeric/trace.h"
#include "qvx/geo/storage/line_reading.h"
#include "qvx/geo/storage/record_layouts.h"
#include "qvx/geo/storage/structural_origins.h"
#include "qvx/q/c_api.h"
#include "qvx/q/databases.h"
#include "structural_records.h"

namespace qvx::geo {

namespace {

constexpr int axis_list = 3;
constexpr int structural_line_list = 31;
constexpr int area_list = 32;
constexpr int point_list = 30;
/// Statuses from this value on mean the routine failed.
constexpr int failure = 128;

/// One output line built from formatted fields.
class Out {
  public:
    explicit Out(std::string text = {}) : m_text(std::move(text)) {}
    Out& operator()(const char* format, ...) __attribute__((format(printf, 2, 3))) {
        char buffer[256];
        va_list args;
        va_start(args, format);
        std::vsnprintf(buffer, sizeof buffer, format, args);
        va_end(args);
        m_text += buffer;
        return *this;
    }
    Out& vec(const Vec3f& v) { return (*this)(" %13.5f %13.5f %13.5f", v.x, v.y, v.z); }
    void write() const { write_trace_record(m_text); }

  private:
    std::string m_text;
};

void line(const char* text) {
    Out(text).write();
}

int current_slot() {
    const int selector = -1;
    int slot = 0;
    qvx_q_current_database(&selector, &slot);
    return slot;
}

/// The numbers of the items of `list` of the database of `slot`, in key order.
std::vector<int> numbers_of(int slot, int list) {
    std::vector<int> numbers;
    int high = list;
    int low = 0;
    const int forward = 1;
    const int unused = 0;
    for (;;) {
        qvx_q_key_step(&slot, &high, &low, &forward, &unused);
        if (high != list) {
            return numbers;
        }
        numbers.push_back(low);
    }
}

/// What the tests read of a line before they walk it.
struct LineFacts {
    float start = 0;
    float end = 0;
    float length = 0;
    Vec3f start_point;
};

std::optional<LineFacts> facts_of(std::span<const int> descriptor) {
    const LineView view = view_line(descriptor);
    if (!view) {
        return std::nullopt;
    }
    LineFacts facts;
    facts.start = static_cast<float>(view.given->smin);
    facts.end = static_cast<float>(view.given->smax);
    LinePointf at;
    if (QDB_GEO_GAXIS1(descriptor, Options{0}, facts.start, {}, at) >= failure) {
        return std::nullopt;
    }
    facts.start_point = at.point;
    if (QDB_GEO_GAXIS1(descriptor, Options{0}, facts.end, {.length = true}, at) >= failure) {
        return std::nullopt;
    }
    facts.length = at.length;
    return facts;
}

Vec3f point_at(std::span<const int> descriptor, float station) {
    LinePointf at;
    QDB_GEO_GAXIS1(descriptor, Options{0}, station, {}, at);
    return at.point;
}

float distance(const Vec3f& a, const Vec3f& b) {
    return std::sqrt(squared_length(a - b));
}

// --- the tests ---

/// The polylines of every axis and their chord errors.
void test_polylines(int slot) {
    constexpr float tolerance = 1e-4F;
    constexpr std::size_t capacity = 512;
    constexpr int most_batches = 1000;
    line("QVX_FLIB_GAXIS_C");
    for (const int number : numbers_of(slot, axis_list)) {
        const std::array<int, 3> descriptor{slot, axis_list, number};
        Out()("%s %12.5g", QDB_GIDTXT(number).c_str(), tolerance).write();
        std::optional<float> start = -1.0F;
        float worst = 0;
        for (int batch = 0; batch < most_batches; ++batch) {
            LinePolygon<float> polygon;
            if (QDB_GEO_GAX3(descriptor, 0, Options{1}, capacity, polygon, start, tolerance) != 0 ||
                polygon.points.empty()) {
                break;
            }
            const auto& points = polygon.points;
            for (std::size_t i = 0; i < points.size(); ++i) {
                Out out;
                out("%13.5f", points[i].station).vec(points[i].point).vec(points[i].tangent);
                if (i + 1 < points.size()) {
                    const float middle = (points[i].station + points[i + 1].station) / 2;
                    const float error =
                        distance(point_at(descriptor, middle), (points[i].point + points[i + 1].point) / 2.0F);
                    worst = std::max(worst, error);
                    out(" %13.5g", error);
                }
                out.write();
            }
            if (start && polygon.station <= *start) {
                break;  // no progress: the end is reached
            }
            start = polygon.station;
            if (points.size() < capacity) {
                break;
            }
        }
        Out()("MAXIMUM CHORD ERROR %13.5g", worst).write();
    }
}

/// The boundaries or the shell of every area.
void test_areas(int slot, bool shells) {
    for (const int number : numbers_of(slot, area_list)) {
        const std::array<int, 3> descriptor{slot, area_list, number};
        AreaProperties properties;
        if (QDB_GEO_GAR_PROPERTIES1(descriptor, properties) != 0) {
            continue;
        }
        const auto& d = properties.domain;
        const float tolerance = std::max(d[1] - d[0], d[3] - d[2]) / 20;
        std::vector<Vec3f> points(600);
        Out()("AREA %d", number).write();
        if (!shells) {
            std::vector<AreaBoundary> boundaries(50);
            int boundary_count = 0;
            int point_count = 0;
            if (QDB_GEO_GARBOUND1(descriptor, tolerance, boundaries, points, boundary_count, point_count) >= failure) {
                continue;
            }
            for (int b = 0; b < std::min(boundary_count, 50); ++b) {
                const AreaBoundary& boundary = boundaries[static_cast<std::size_t>(b)];
                Out()("BOUNDARY %d", boundary.line).write();
                for (int k = 0; k < boundary.point_count; ++k) {
                    const int index = boundary.first_point - 1 + k;
                    if (index >= 0 && index < std::min(point_count, 600)) {
                        Out()("%6d", k + 1).vec(points[static_cast<std::size_t>(index)]).write();
                    }
                }
            }
            continue;
        }
        std::vector<std::int32_t> cells(1000);
        int entry_count = 0;
        int point_count = 0;
        if (QDB_GEO_GARSHELL1(descriptor, 0, tolerance, cells, points, entry_count, point_count) >= failure) {
            continue;
        }
        int ordinal = 0;
        for (int k = 0; k < std::min(entry_count, 1000);) {
            const int corners = cells[static_cast<std::size_t>(k)];
            Out out;
            out("%6d", ++ordinal);
            for (int c = 1; c <= corners && k + c < 1000; ++c) {
                const int index = cells[static_cast<std::size_t>(k + c)];
                if (index >= 0 && index < point_count) {
                    out.vec(points[static_cast<std::size_t>(index)]);
                }
            }
            out.write();
            k += corners + 1;
        }
    }
}

/// Every axis read and dumped.
void test_reading(int slot) {
    for (const int number : numbers_of(slot, axis_list)) {
        QDB_GEO_DUMP_GLN(QDB_GEO_GET_GLN(slot, axis_list, number).get());
    }
}

/// Every axis rebuilt as an alignment and read back.
void test_alignments(int slot) {
    for (const int number : numbers_of(slot, axis_list)) {
        QDB_GEO_GAXA(slot, axis_list, number, 3);
        if (!QDB_GEO_GET_GLN(slot, axis_list, number)) {
            Out()("ERROR: READING GLN%%KWL=%d", number).write();
        }
    }
}

/// Every axis rebuilt as a spline through its points.
void test_splines(int slot) {
    for (const int number : numbers_of(slot, axis_list)) {
        QDB_GEO_GAXC(slot, axis_list, number, 1, 4, 3);
    }
}

/// Samples of the line ahead of a station where no step was found, for the first one farther than a step.
constexpr int samples_ahead = 100;

/// The station a chord of `step` on from `s` (point `p`), asked of the search from `start`; none where its answer
/// fails, does not lie on in the step's direction or, held at a bound, misses the chord by more than `tolerance`.
std::optional<float> step_from(std::span<const int> descriptor, const Vec3f& p, float s, float step, float start,
                               float tolerance) {
    float next = start;
    const int status = QDB_GEO_GAXDIST1(descriptor, Options{0}, p, std::abs(step), next);
    const bool advanced = !is_failure(status) && (next - s) * step > 0;
    const bool stepped =
        advanced && (status == 0 || std::abs(distance(p, point_at(descriptor, next)) - std::abs(step)) <= tolerance);
    return stepped ? std::optional(next) : std::nullopt;
}

/// The station a chord of `step` on from `s` (point `p`) towards `end`, or none where the line ends within a step. The
/// search answers the station at the distance nearest its start, which on a line coming back about `p` may lie
/// behind: then it is asked again from the first sample ahead that lies farther than a step.
std::optional<float> next_step(std::span<const int> descriptor, const Vec3f& p, float s, float step, float end,
                               float tolerance) {
    if (const std::optional<float> next = step_from(descriptor, p, s, step, s + step, tolerance)) {
        return next;
    }
    for (int k = 1; k <= samples_ahead; ++k) {
        const float station = s + (end - s) * static_cast<float>(k) / samples_ahead;
        if (distance(p, point_at(descriptor, station)) > std::abs(step) + tolerance) {
            return step_from(descriptor, p, s, step, station, tolerance);
        }
    }
    return std::nullopt;
}

/// Steps of a tenth of the length by chord distance, forward and back from the middle.
void test_chord_steps(int slot) {
    constexpr int most_steps = 100;
    for (const int number : numbers_of(slot, axis_list)) {
        const std::array<int, 3> descriptor{slot, axis_list, number};
        const auto facts = facts_of(descriptor);
        if (!facts) {
            line("ERROR: IN QDB_GEO_TEST_GAXDIST");
            return;
        }
        const float tolerance = facts->length * 1e-4F;
        for (const float step : {facts->length / 10, -facts->length / 10}) {
            const float end = step > 0 ? facts->end : facts->start;
            float s = (facts->start + facts->end) / 2;
            Vec3f p = point_at(descriptor, s);
            Out()("TEST: QDB_GEO_GAXDIST: STEPLENGTH=%13.5f", step).write();
            Out()("STARTPOINT OF SEGMENTS: %13.5f", s).vec(p).write();
            for (int k = 0; k < most_steps; ++k) {
                const std::optional<float> next = next_step(descriptor, p, s, step, end, tolerance);
                const Vec3f q = point_at(descriptor, next.value_or(end));
                const float d = distance(p, q);
                if (!next) {
                    Out()("ENDPOINT REACHED: %13.5f", end).vec(q)(" %13.5f", d).write();
                    break;
                }
                Out()("INTERMEDIATE POINT: %13.5f", *next).vec(q)(" %13.5f", d).write();
                if (std::abs(d - std::abs(step)) > tolerance) {
                    Out()("ERROR: WRONG SEGMENT LENGTH: %13.5f .NE. %13.5f", step, d).write();
                }
                s = *next;
                p = q;
            }
        }
    }
}

/// The point, unit tangent and local axes of a line at `station`; none for a failed evaluation.
std::optional<LinePointf> frame_at(std::span<const int> descriptor, float station, Options options) {
    LinePointf at;
    if (QDB_GEO_GAXIS1(descriptor, options, station, {.tangent = true, .frame = true}, at) >= failure) {
        return std::nullopt;
    }
    return at;
}

/// The numbers after the highest of a list, from 1, up to the largest number: none is handed out twice and
/// none runs over to the smallest.
class NumbersAfter {
  public:
    NumbersAfter(int slot, int list) {
        const auto numbers = numbers_of(slot, list);
        m_next = numbers.empty() ? 1 : static_cast<long long>(numbers.back()) + 1;
    }
    std::optional<int> take() {
        if (m_next > std::numeric_limits<int>::max()) {
            return std::nullopt;
        }
        return static_cast<int>(m_next++);
    }

  private:
    long long m_next = 1;
};

/// A secondary axis winding about the first axis, met by the normal planes of the axis.
/// A number for an axis of the test's own beside the sorted `axes`, none of which it may replace: the first
/// axis's next, else the one after the highest, else (the highest at the largest number) the first free one
/// after the first axis; none when every number after the first axis is taken.
std::optional<int> own_axis_number(const std::vector<int>& axes) {
    constexpr int largest = std::numeric_limits<int>::max();
    const int first = axes.front();
    if (first < largest && !std::ranges::binary_search(axes, first + 1)) {
        return first + 1;
    }
    if (axes.back() < largest) {
        return axes.back() + 1;
    }
    // Past the first axis the sorted numbers run without a gap up to the first free one.
    auto taken = std::upper_bound(axes.begin(), axes.end(), first);
    for (int candidate = first; candidate < largest; ++taken) {
        ++candidate;
        if (taken == axes.end() || *taken != candidate) {
            return candidate;
        }
    }
    return std::nullopt;
}

void test_plane_crossings(int slot) {
    constexpr int points = 26;
    constexpr int planes = 40;
    constexpr float amplitude = 10;
    line("TEST: QDB_GEO_GAXPLANE");
    const auto axes = numbers_of(slot, axis_list);
    if (axes.empty()) {
        return;
    }
    const int number = axes.front();
    const std::array<int, 3> descriptor{slot, axis_list, number};
    const std::optional<int> free_number = own_axis_number(axes);
    if (!free_number) {
        return;
    }
    const int secondary_number = *free_number;
    const std::array<int, 3> secondary{slot, axis_list, secondary_number};
    const auto facts = facts_of(descriptor);
    if (!facts) {
        return;
    }
    // The secondary axis as points of a spline, each offset from the axis in its local y and z.
    std::vector<q::Record> records;
    for (int i = 0; i < points; ++i) {
        const float s = facts->start + (facts->end - facts->start) * i / (points - 1);
        const float angle = 4 * std::numbers::pi_v<float> * i / (points - 1);
        LinePointf at;
        QDB_GEO_GAXIS4(descriptor, Options{0}, {s, amplitude * std::sin(angle), amplitude * std::cos(angle)}, {}, at);
        SplinePointRecord record{};
        record.parameter = s;
        store3(Vec3{at.point.x, at.point.y, at.point.z}, record.xyz);
        records.push_back(records::record_of(record));
    }
    if (!replace_axis_records(slot, {axis_list, secondary_number}, records) ||
        QDB_GEO_GAXC(slot, axis_list, secondary_number, spline_axis::from_slot, spline_axis::spline, 3) >= failure) {
        return;
    }
    for (int i = -1; i <= planes + 1; ++i) {
        const float s = facts->start + i * (facts->end - facts->start) / planes;
        const auto at = frame_at(descriptor, s, Options{1});
        if (!at) {
            continue;
        }
        const Vec3f normal = at->tangent / std::sqrt(squared_length(at->tangent));
        float found = s;
        if (QDB_GEO_GAXPLANE1(secondary, Options{0}, at->point, normal, found) >= failure) {
            continue;
        }
        const Vec3f offset = point_at(secondary, found) - at->point;
        const Framef& f = at->frame;
        Out()("%13.5f %13.5f", s, found)(" %13.5f %13.5f %13.5f", dot(offset, f.column(0)), dot(offset, f.column(1)),
                                         dot(offset, f.column(2)))
            .write();
    }
}

/// Chords of a sixth of each axis placed about six points, written as points and lines and checked.
void test_segment_placement(int slot) {
    constexpr float xi = 0.25F;
    constexpr int segments = 6;
    q::Database* database = q::databases().find(slot);
    NumbersAfter point_numbers(slot, point_list);
    NumbersAfter line_numbers(slot, structural_line_list);
    for (const int number : numbers_of(slot, axis_list)) {
        const std::array<int, 3> descriptor{slot, axis_list, number};
        const auto facts = facts_of(descriptor);
        if (!facts || !frame_at(descriptor, facts->start, Options{0})) {
            line("ERROR: QDB_GEO_TEST_GAXPSEGMENT");
            return;
        }
        const float chord = facts->length / segments;
        const float tolerance = (facts->end - facts->start) * QDB_GEOX_GET_STOL();
        Out()("TEST: QDB_GEO_TEST_GAXPSEGMENT, XI=%8.4f LSEG=%13.5f", xi, chord).write();
        for (int i = 0; i < segments; ++i) {
            const float middle = ((segments - i) * facts->start + i * facts->end) / segments + chord / 2;
            const auto at = frame_at(descriptor, middle, Options{0});
            if (!at) {
                continue;
            }
            float s1 = middle - xi * chord;
            float s2 = middle + (1 - xi) * chord * 1.2F;
            QDB_GEO_GAXPSEGMENT1(descriptor, Options{0}, at->point, at->tangent, chord, xi, s1, s2);
            Out()("SEGMENT PLACED AT SMID=%13.5f %13.5f %13.5f", middle, s1, s2).write();
            const Vec3f x1 = point_at(descriptor, s1);
            const Vec3f x2 = point_at(descriptor, s2);
            const float actual = distance(x1, x2);
            if (std::abs(actual - chord) > tolerance) {
                Out()("DIFFERENT ACTUAL LENGTH:%13.5f %13.5f", chord, actual).write();
            }
            if (database != nullptr) {
                for (const Vec3f& p : {x1, x2}) {
                    const std::optional<int> point_number = point_numbers.take();
                    if (!point_number) {
                        break;
                    }
                    q::Record record = structural_records::new_record(structural_records::point_words, 0, 0);
                    structural_records::store_reals(record, structural_records::point_word::position, {p.x, p.y, p.z});
                    structural_records::write_records(*database, {point_list, *point_number}, std::array{record});
                }
            }
            if (const std::optional<int> line_number = line_numbers.take()) {
                std::array<float, axis_input::reals> input{};
                store3(x1, input.data() + axis_input::start);
                store3(x2, input.data() + axis_input::end);
                QDB_GEO_GAXB(slot, structural_line_list, *line_number, axis_build::straight, input, 3);
            }
            const Vec3f unit = at->tangent / std::sqrt(squared_length(at->tangent));
            if (std::abs(dot(x1 + (x2 - x1) * xi - at->point, unit)) > tolerance) {
                Out("SEGMENT LIES NOT PARALLEL TO CURVE IN X0=").vec(at->point).write();
            }
        }
    }
}

/// The segment of a fixed axis of two straights evaluated in memory.
void test_axis_in_memory() {
    // From (0, 0, 0) 2 along x, then 3 along y: station 2.3 lies 0.3 into the second straight, at (2, 0.3, 0).
    const auto straight = [](Vec3f from, Vec3f to, float s0, int control, int key) {
        const Vec3f chord = to - from;
        const float length = std::sqrt(squared_length(chord));
        records::SegmentRecord segment{};
        segment.kind = 1;
        segment.du = length;
        segment.s0 = s0;
        segment.s1 = s0 + length;
        store3(from, segment.p0);
        store3(to, segment.p1);
        store3(chord / length, segment.t0);
        store3(chord / length, segment.t1);
        DefinitionRecord record;
        record.control = control;
        record.key = key;
        std::memcpy(record.geometry.data(), &segment, sizeof record.geometry);
        return record;
    };
    const int control = 2 * 256;
    const DefinitionRecord records[] = {straight({0, 0, 0}, {2, 0, 0}, 0, control, 0),
                                        straight({2, 0, 0}, {2, 3, 0}, 2, 0, 1)};
    float station = 2.299999952316284F;
    FlatAxisPoint result;
    QVX_FLIB_GAXIS(1, control, records, station, result);
    Out("QVX_FLIB_GAXIS_TEST").vec(result.point).write();
}

/// The radius of curvature along every axis.
void test_curvature(int slot) {
    constexpr int curved_mode = 4;
    line("QVX_FLIB_GAXIS_C");
    for (const int number : numbers_of(slot, axis_list)) {
        const auto facts = facts_of(std::array<int, 3>{slot, axis_list, number});
        if (!facts) {
            line("ERROR: ");
            return;
        }
        for (int j = 0; j <= 30; ++j) {
            float station = ((30 - j) * facts->start + j * facts->end) / 30;
            FlatAxisPoint result;
            QVX_FLIB_GAXIS(number, curved_mode, {}, station, result);
            const float k = std::sqrt(squared_length(result.curvature));
            if (k > 0.001F) {
                Out()("%13.5f %13.5f", station, 1 / k).vec(result.point + result.curvature).write();
            } else {
                Out()("%13.5f %13.5g - - - ", station, k).write();
            }
        }
    }
}

/// Length, turning and curvature integrated along every axis.
void test_integration(int slot) {
    constexpr int stations = 32;
    line("QVX_FLIB_GAXINTE");
    for (const int number : numbers_of(slot, axis_list)) {
        const std::array<int, 3> descriptor{slot, axis_list, number};
        const auto facts = facts_of(descriptor);
        if (!facts) {
            line("ERROR: ");
            return;
        }
        std::vector<float> at(stations);
        for (int i = 0; i < stations; ++i) {
            at[static_cast<std::size_t>(i)] = facts->start + (facts->end - facts->start) * i / (stations - 1);
        }
        std::vector<float> results(3 * stations);
        std::vector<float> points(3 * stations);
        QDB_GEO_GAXINTEGRATE1(descriptor, at, {results, 3}, std::nullopt, {points, 3});
        Out()("AXIS %d", number).write();
        for (std::size_t i = 0; i < at.size(); ++i) {
            Out()("%13.5f", at[i])
                .vec({points[3 * i], points[3 * i + 1], points[3 * i + 2]})(" %13.5f %13.5g %13.5f", results[3 * i],
                                                                            results[3 * i + 2], results[3 * i + 1])
                .write();
        }
    }
}

/// Tangents from five fixed points to every axis.
void test_tangents(int slot) {
    constexpr Vec3f points[] = {{10, -10, 0}, {10, 0, 0}, {10, 10, 0}, {15, 0, 0}, {15, 10, 0}};
    line("QDB_GEO_GAXTAN  ");
    for (const int number : numbers_of(slot, axis_list)) {
        const std::array<int, 3> descriptor{slot, axis_list, number};
        if (!facts_of(descriptor)) {
            return;
        }
        for (const Vec3f& p : points) {
            float station = 0;
            if (QDB_GEO_GAXTAN1(descriptor, Options{0}, p, station) >= failure) {
                line("ERROR: ");
                return;
            }
            Out().vec(p)(" %13.5f", station).write();
        }
    }
}

/// The origins of every structural line.
void test_origins(int slot) {
    for (const int number : numbers_of(slot, structural_line_list)) {
        std::array<std::int32_t, 20> origins{};
        const int count = QDB_GEO_SLN_ORIGINS(slot, number, origins);
        Out out;
        out("%d", number);
        for (int k = 0; k < count; ++k) {
            out(" %d", origins[static_cast<std::size_t>(k)]);
        }
        out.write();
    }
}

/// Two variables stored twice each and a formula over both.
void test_variables() {
    if (qvx_q_variables_available() < 1) {
        return;
    }
    const auto store = [](const char* name, const std::vector<float>& values) {
        const std::vector<double> widened(values.begin(), values.end());
        const int owner = 0;
        const int axis = 0;
        const int count = static_cast<int>(widened.size());
        qvx_q_variable_store(&owner, &axis, name, widened.data(), &count, nullptr,
                             static_cast<int>(std::char_traits<char>::length(name)));
    };
    std::vector<float> gvar(17);
    gvar[0] = 0.1F;
    gvar[1] = 0.2F;
    gvar[2] = 0.3F;
    for (int twice = 0; twice < 2; ++twice) {
        store("GVAR", gvar);
        store("MYVAR", {0.6666F, 0.9F});
    }
    const std::string formula = "#MYVAR+#GVAR";
    double results[32]{};
    int count = 32;
    const int context[] = {0, 0};  // axis and element: the evaluation reads both
    const int mode = 0;
    const int error =
        qvx_q_expression_evaluate(formula.data(), results, &count, context, &mode, static_cast<int>(formula.size()));
    if (error != 0) {
        const int none = 0;
        const std::string routine = "QDB_GEO_TEST";
        qvx_q_error_report(&error, routine.data(), &none, nullptr, static_cast<int>(routine.size()));
        return;
    }
    std::printf("RESULTS:");
    for (int k = 0; k < std::clamp(count, 0, 32); ++k) {
        std::printf(" %g", results[k]);
    }
    std::printf("\n");
    std::fflush(stdout);
}

}  // namespace

int self_test_number() {
    int number = 0;
    for (int bit = 0; bit < 9; ++bit) {
        int set = 0;
        const int mask = 1 << bit;
        qvx_q_option_bit(&set, &self_test_option_group, &mask);
        if (set != 0) {
            number |= mask;
        }
    }
    return number;
}

bool is_self_test(int number) {
    return (number >= 5 && number <= 11) || number == 21 || (number >= 31 && number <= 36) || number == 99;
}

void QDB_GEO_TEST() {
    const int number = self_test_number();
    if (!is_self_test(number)) {
        return;
    }
    const int slot = current_slot();
    switch (number) {
        case 5:
            test_polylines(slot);
            break;
        case 6:
            test_areas(slot, false);
            break;
        case 7:
            test_areas(slot, true);
            break;
        case 8:
            test_reading(slot);
            break;
        case 9:
            test_alignments(slot);
            break;
        case 10:
            test_splines(slot);
            break;
        case 11:
            test_plane_crossings(slot);
            break;
        case 21:
            test_chord_steps(slot);
            break;
        case 31:
            test_segment_placement(slot);
            break;
        case 32:
            test_axis_in_memory();
            break;
        case 33:
            test_curvature(slot);
            break;
        case 34:
            test_integration(slot);
            break;
        case 35:
            test_tangents(slot);
            break;
        case 36:
            test_origins(slot);
            break;
        case 99:
            test_variables();
            break;
        default:
            break;
    }
}

}  // namespace qvx::geo
