// The lanes of an application's axis and the support list of its support lines, kept for the next
// application.

#include "axis_reading.h"

#include <qvx/d/structure/sorting.h>
#include <qvx/geo/numeric/flat_frames.h>
#include <qvx/geo/numeric/transforms.h>
#include <qvx/geo/storage/record_layouts.h>
#include <qvx/q/databases.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

#include "../../loadcases/qdb_calls.h"
#include "kept_source.h"

namespace qvx::d::apply {
namespace {

namespace georec = geo::records;

constexpr int largest_axis_number = 1'000'000;
constexpr int lane_record_kind = 300;
constexpr int support_flags =
    georec::support_flag::intermediate | georec::support_flag::first | georec::support_flag::last;

/// What a reading was made from: while all of it is the same, so is the reading.
struct Source {
    KeySource key;
    const geo::Line* line = nullptr;
    int ix = 0, iy = 0, iz = 0;
    int gravity_code = 0;

    friend bool operator==(const Source&, const Source&) = default;
};

/// The last reading made, with the line item it was evaluated on, held so that its address names no other.
struct KeptReading {
    Source source;
    geo::LineHandle line;
    std::shared_ptr<const AxisReading> reading;
};

KeptReading& kept() {
    static KeptReading reading;
    return reading;
}

/// A support line of the axis as evaluated on its line.
struct EvaluatedSupport {
    int flags = 0;      ///< `support_flag` bits: intermediate, first, last support
    float station = 0;  ///< of the support line on the axis
    float length = 0;   ///< the arc length at `station`
    float skew = 0;     ///< the tangent of the support line's skew at `station`
};

float angle_of(float value) {
    constexpr float largest_radians = 6.4f;
    return std::abs(value) > largest_radians ? value * 0.01745329f : value;
}

// A support line of the older layout with its words from 7 on moved up by 8 places, as the current one.
q::Record converted_placement(const q::Record& older) {
    constexpr std::size_t moved_from = 7, moved_by = 8;
    q::Record converted(std::max<std::size_t>(older.size() + moved_by, 47), 0);
    std::copy_n(older.begin(), moved_from, converted.begin());
    std::copy(older.begin() + moved_from, older.end(), converted.begin() + moved_from + moved_by);
    return converted;
}

// The skew tangent of a support line at `at` with its four angles.
float support_skew(const Application& a, const geo::LinePointf& at, std::span<const float, 4> angles) {
    float skew = std::abs(std::cos(angles[3])) > 0.001f ? std::tan(angles[3]) : 0.0f;
    const Vec3f down = a.gravity_sign * (a.iz == 0 ? Vec3f{1, 0, 0} : a.iz == 1 ? Vec3f{0, 1, 0} : Vec3f{0, 0, 1});
    geo::Framef frame = geo::QVX_FLIB_GSET_TGZ(down, at.tangent);
    // The support line's azimuth turns about the vertical in the sense of the gravity code; a code that names
    // no axis (0 without a structural system) counts as -3.
    const int vertical = std::abs(a.gravity_code) >= 1 && std::abs(a.gravity_code) <= 3 ? a.gravity_code : -3;
    frame = geo::QDB_GEO_GSET_ROTP4(frame, {0, 0, angles[0]}, {angles[1], angles[2], angles[3]}, vertical);
    const Vec3f& t = at.tangent;
    const Vec3f& x = frame.column(0);
    const float d = t[a.ix] * x[a.ix] + t[a.iy] * x[a.iy];
    if (std::abs(d) > 0.001f) {
        skew = (t[a.iy] * x[a.ix] - t[a.ix] * x[a.iy]) / d;
    }
    return skew;
}

// The support line of record `r` evaluated; none when it does not count or lies off the line.
std::optional<EvaluatedSupport> evaluate_support(const Application& a, const q::Record& r) {
    const bool older = r[0] == georec::axis_kind::older_placement;
    const auto placement = older ? georec::layout_of<georec::AxisPlacement>(converted_placement(r))
                                 : georec::layout_of<georec::AxisPlacement>(r);
    if (placement.selector >= 1 || (placement.marks & support_flags) == 0) {
        return std::nullopt;
    }
    int status = 0;
    const geo::LinePointf at = a.line_at(placement.station, {.tangent = true, .length = true}, status);
    if (status >= 128) {
        return std::nullopt;
    }
    std::array<float, 4> angles{};
    for (std::size_t k = 0; k < angles.size(); ++k) {
        angles[k] = angle_of(placement.angles[k]);
    }
    return EvaluatedSupport{placement.marks, placement.station, at.length, support_skew(a, at, angles)};
}

float real_of(const q::Record& record, std::size_t index) {
    return index < record.size() ? std::bit_cast<float>(record[index]) : 0.0f;
}

ReadLane read_lane(const Application& a, const q::Record& r) {
    ReadLane read;
    read.kind = r.size() > 1 ? r[1] : 0;
    Lane& lane = read.lane;
    lane.start_station = real_of(r, 4);
    lane.end_station = real_of(r, 5);
    lane.centre = {real_of(r, 6), real_of(r, 7)};
    lane.left = {real_of(r, 8), real_of(r, 9)};
    lane.right = {real_of(r, 10), real_of(r, 11)};
    lane.parameter = real_of(r, 12);
    lane.lever = {real_of(r, 13), real_of(r, 14)};
    lane.gradient = {real_of(r, 15), real_of(r, 16)};
    for (std::size_t k = 0; k < lane.rail.size(); ++k) {
        lane.rail[k] = real_of(r, 17 + k);
    }
    const geo::AxisRequest request{.length = true, .curvature = true, .frenet = true, .frame = true};
    int status = 0;
    read.start = a.axis_at(lane.start_station, request, status);
    read.end = a.axis_at(lane.end_station, request, status);
    read.middle = a.axis_at(0.5f * (lane.start_station + lane.end_station), request, status);
    return read;
}

/// The support points the support lines give, by station until the list is made. The first and last
/// supports start beyond every station, so that an intermediate support at any station can take their place.
struct SupportScan {
    int count = -1;  ///< of the intermediate supports; -1 before the first support
    std::vector<SupportPoint> points{{std::numeric_limits<float>::infinity(), 0}};
    SupportPoint last{-std::numeric_limits<float>::infinity(), 0};
};

void add_support(const EvaluatedSupport& support, SupportScan& scan) {
    constexpr float same_point = 0.001f;
    const int flags = support.flags;
    const float station = support.station;
    const SupportPoint point{station, support.skew};
    using namespace georec::support_flag;
    if ((flags & last) != 0 && (flags & (intermediate | first)) == 0) {
        scan.last = point;
    } else if ((flags & first) != 0 && (flags & intermediate) == 0) {
        scan.count = std::max(scan.count, 0);
        scan.points[0] = point;
    } else if ((flags & intermediate) != 0) {
        if (station < scan.points[0].position) {
            scan.points[0] = point;
        }
        const bool present = std::any_of(scan.points.begin() + 1, scan.points.end(), [&](const SupportPoint& p) {
            return std::abs(p.position - station) <= same_point;
        });
        if (!present) {
            scan.count = std::max(scan.count, 0) + 1;
            scan.points.push_back(point);
        }
        if (station > scan.last.position) {
            scan.last = point;
        }
    }
}

// The arc length at `station`: that of a support line there, as evaluated when it was read.
float arc_length(const Application& a, const std::vector<EvaluatedSupport>& evaluated, float station) {
    const auto found = std::ranges::find(evaluated, station, &EvaluatedSupport::station);
    if (found != evaluated.end()) {
        return found->length;
    }
    int status = 0;
    return a.line_at(station, {.length = true}, status).length;
}

std::vector<SupportPoint> support_list(const Application& a, const std::vector<EvaluatedSupport>& evaluated) {
    SupportScan scan;
    for (const EvaluatedSupport& support : evaluated) {
        add_support(support, scan);
    }
    if (scan.count < 1) {
        return {};
    }
    std::vector<SupportPoint> list = scan.points;
    sort_by_position(list);
    for (SupportPoint& point : list) {
        point.position = arc_length(a, evaluated, point.position);
    }
    list.push_back({arc_length(a, evaluated, scan.last.position), scan.last.skew});
    return list;
}

bool is_support_line(const q::Record& r) {
    return r[0] == georec::axis_kind::placement || (r[0] == georec::axis_kind::older_placement && r.size() >= 7);
}

AxisReading make_reading(const Application& a, const std::vector<q::Record>& records) {
    AxisReading reading;
    std::vector<EvaluatedSupport> evaluated;
    for (const q::Record& r : records) {
        if (r[0] == 1 || r[0] == 2) {
            reading.element_curvature =
                std::max({reading.element_curvature, std::abs(real_of(r, 11)), std::abs(real_of(r, 20))});
        } else if (is_support_line(r)) {
            if (const auto support = evaluate_support(a, r)) {
                evaluated.push_back(*support);
            }
        } else if (r[0] == lane_record_kind) {
            reading.lanes.push_back(read_lane(a, r));
        }
    }
    reading.supports = support_list(a, evaluated);
    return reading;
}

}  // namespace

void sort_by_position(std::vector<SupportPoint>& points) {
    std::vector<float> table;
    for (const SupportPoint& p : points) {
        table.push_back(p.position);
        table.push_back(p.skew);
    }
    structure::QVX_SORTR2(table, 2);
    for (std::size_t k = 0; k < points.size(); ++k) {
        points[k] = {table[2 * k], table[2 * k + 1]};
    }
}

std::shared_ptr<const AxisReading> read_axis_records(const Application& a) {
    const int axis = a.integer(application_word::axis);
    const q::Key key{axis <= largest_axis_number ? georec::line_key_high : georec::axis_key_high, axis};
    const std::optional<KeySource> stored = key_source(key);
    if (!stored) {
        return nullptr;
    }
    const Source source{*stored, a.line.get(), a.ix, a.iy, a.iz, a.gravity_code};
    KeptReading& last = kept();
    if (last.reading != nullptr && last.source == source) {
        return last.reading;
    }
    std::vector<q::Record> records = q::databases().find(qdb::current())->records(key);
    std::erase_if(records, [](const q::Record& record) { return record.empty(); });
    if (records.empty()) {
        return nullptr;
    }
    last = {source, a.line, std::make_shared<const AxisReading>(make_reading(a, records))};
    return last.reading;
}

}  // namespace qvx::d::apply
