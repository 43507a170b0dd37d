// Lines as polylines: adaptive halving of the segments, and equal station steps.

#include "qvx/geo/evaluation/line_polygons.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "line_pace.h"
#include "line_search_support.h"
#include "qvx/geo/evaluation/arc_pieces.h"
#include "qvx/geo/numeric/distances.h"
#include "qvx/geo/numeric/tolerances.h"
#include "qvx/geo/storage/line_reading.h"
#include "secondary_axis_derivatives.h"

namespace qvx::geo {

namespace {

/// The most points one segment is halved into.
constexpr std::size_t most_segment_points = 1024;
/// Parts over which the line runs less than this many length tolerances, or less than the chord tolerance where that
/// is smaller, are not halved: a line that runs no farther than the chord tolerance keeps within it of its chord.
constexpr double shortest_halved = 10;
/// A tangent is taken no shorter than this when made a unit vector.
constexpr double shortest_tangent = 1e-10;
/// A chord whose squared length is at most this (or the squared length or chord tolerance) is not halved, unless the
/// line runs off it by more than the chord tolerance.
constexpr double shortest_squared_chord = 1e-4;
/// The flatness test: the turning of the tangent and the chord's distance from the curve, against the chord
/// tolerance; cubic segments are halved at least this often.
constexpr double turning_factor = 40;
constexpr double deviation_factor = 4;
constexpr int least_cubic_depth = 3;
/// Segment types up to this one need not be halved to `least_cubic_depth`.
constexpr int largest_conic_type = 2;
/// Stations at equal steps inside each of the two chords a flat part leaves at which the line is held to lie within
/// the chord tolerance of the chord: the flatness test sees only the part's middle, and a bend away from it, as
/// within a knot span of a NURBS line, passes it.
constexpr int chord_checks = 3;
/// Five points a segment when sampling at equal steps.
constexpr std::size_t samples_per_segment = 5;

/// One point of a segment's list.
struct Entry {
    double station = 0;
    Vec3 point;
    Vec3 tangent;
    Vec3 unit_tangent;
    int flag = polygon_flag::inserted;
};

class SegmentHalver {
  public:
    SegmentHalver(const LineView& line, Options options, const LineSegment& segment, double chord, double length)
        : line_(line),
          options_(options),
          segment_(segment),
          chord_(chord),
          length_(length),
          varying_offset_(follows_varying_offset(line)) {}

    /// The list of [from, to]: the ends (segment ends), the joints of an arc's pieces and the stations where a
    /// variable segment of a secondary axis's offset starts (inserted points), and the midpoints the halving
    /// keeps, in station order. An arc stored turning many times is cut into as many quarter pieces as the list
    /// may hold, and the halving goes level by level over all parts, so that where the list runs full its points
    /// are spread over the whole segment rather than spent on its start. Beside a straight segment an offset that
    /// an axis variable gives bends by a cubic, so such a segment is halved as a cubic one is. Empty where the
    /// line cannot be evaluated at an end or joint: there is no point to put there.
    std::optional<std::vector<Entry>> points(double from, double to) {
        std::vector<double> stations =
            arc_piece_stations(segment_, from, to, static_cast<int>(most_segment_points) - 1);
        const std::vector<double> bends = offset_breaks(line_, from, to);
        stations.insert(stations.end(), bends.begin(), bends.end());
        const std::vector<double> knots = knots_between(from, to);
        stations.insert(stations.end(), knots.begin(), knots.end());
        std::sort(stations.begin(), stations.end());
        stations.erase(std::unique(stations.begin(), stations.end()), stations.end());
        for (std::size_t index = 0; index < stations.size(); ++index) {
            const bool end = index == 0 || index + 1 == stations.size();
            LinePoint point;
            if (is_failure(QDB_GEO_GAXIS8(line_, options_, stations[index], {.tangent = true}, point))) {
                return std::nullopt;
            }
            entries_.push_back(entry(stations[index], point, end ? polygon_flag::segment_end : polygon_flag::inserted));
        }
        const bool straight = segment_.type == 1 && segment_.radius == 0 && !varying_offset_;
        // The parts still to be halved, in the order they are found: each level follows the one above it.
        std::vector<Part> parts;
        for (std::size_t index = 1; index < stations.size() && !straight; ++index) {
            parts.push_back({entries_[index - 1], entries_[index], 0});
        }
        for (std::size_t next = 0; next < parts.size(); ++next) {
            halve(parts[next], parts);
        }
        std::sort(entries_.begin(), entries_.end(),
                  [](const Entry& a, const Entry& b) { return a.station < b.station; });
        return std::move(entries_);
    }

  private:
    /// A part between two entries still to be halved, `depth` halvings below its piece.
    struct Part {
        Entry a;
        Entry b;
        int depth = 0;
    };

    /// The knots of a NURBS line within (`from`, `to`): a segment may hold several knot spans, and within a short
    /// one the line runs so fast that a halving at station midpoints passes over it, as over a quarter circle
    /// of radius 10 in a span 0.0006 long.
    std::vector<double> knots_between(double from, double to) const {
        std::vector<double> knots;
        if (search::has_control_points(*line_.geometry)) {
            std::ranges::copy_if(line_.geometry->knot, std::back_inserter(knots),
                                 [from, to](double knot) { return knot > from && knot < to; });
        }
        return knots;
    }

    static Entry entry(double station, const LinePoint& point, int flag) {
        const double tangent_length = std::max(length(point.tangent), shortest_tangent);
        return {station, point.point, point.tangent, point.tangent / tangent_length, flag};
    }

    /// Keeps the midpoint of `part` and, unless the part is flat there, queues its two halves onto `parts`.
    /// The part is taken by value: the queue grows while it is in use.
    void halve(Part part, std::vector<Part>& parts) {
        const Entry& a = part.a;
        const Entry& b = part.b;
        if (entries_.size() >= most_segment_points ||
            paced_span(a.station, a.point, a.tangent, b.station, b.point, b.tangent) <
                std::min(shortest_halved * length_, chord_)) {
            return;
        }
        const int depth = part.depth + 1;
        const double middle = (a.station + b.station) / 2;
        LinePoint point;
        if (is_failure(QDB_GEO_GAXIS8(line_, options_, middle, {.tangent = true}, point))) {
            return;
        }
        const Vec3 chord = b.point - a.point;
        const double squared = squared_length(chord);
        // A short chord is not halved where the line keeps to it: between close points the line may still run out
        // and back, as about a small loop.
        const double finest = std::min(length_, chord_);
        if (squared <= std::min(finest * finest, shortest_squared_chord) && chord_follows(a, b)) {
            return;
        }
        const Vec3 off = point.point - (a.point + b.point) / 2.0;
        const double deviation = length(off - chord * (dot(off, chord) / squared));
        const Entry m = entry(middle, point, polygon_flag::inserted);
        entries_.push_back(m);
        const Vec3 mean_direction = (a.unit_tangent + b.unit_tangent) / 2.0;
        const double turning = length(cross(mean_direction, m.unit_tangent));
        const bool flat = turning < turning_factor * chord_ / squared && deviation < deviation_factor * chord_;
        if (flat && ((segment_.type <= largest_conic_type && !varying_offset_) || depth >= least_cubic_depth) &&
            chord_follows(a, m) && chord_follows(m, b)) {
            return;
        }
        parts.push_back({a, m, depth});
        parts.push_back({m, b, depth});
    }

    /// Whether the line lies within the chord tolerance of the chord from `a` to `b` at `chord_checks` stations
    /// between them. A station where the line cannot be evaluated is passed over.
    bool chord_follows(const Entry& a, const Entry& b) const {
        for (int k = 1; k <= chord_checks; ++k) {
            const double station = a.station + (b.station - a.station) * k / (chord_checks + 1);
            LinePoint point;
            if (!is_failure(QDB_GEO_GAXIS8(line_, options_, station, {}, point)) &&
                QDB_GEOX_PLDIST(0, point.point, a.point, b.point, 0).distance > chord_) {
                return false;
            }
        }
        return true;
    }

    const LineView& line_;
    Options options_;
    const LineSegment& segment_;
    double chord_;
    double length_;
    bool varying_offset_;
    std::vector<Entry> entries_;
};

template <class Real>
PolygonPoint<Real> polygon_point(const Entry& entry) {
    return {static_cast<Real>(entry.station), convert<Real>(entry.point), convert<Real>(entry.tangent), entry.flag};
}

/// The chord tolerance of a window of length `window`: 0 is the default, and a negative one is relative.
double chord_tolerance(double tolerance, double window) {
    const double chord = tolerance == 0 ? default_chord_tolerance : tolerance;
    return chord < 0 ? std::fabs(chord) * std::fabs(window) : chord;
}

/// Appends a segment's `entries` to `polygon`, its first entry too when the polygon has no point yet, until it
/// holds `capacity` (at least 1) points; false when it ran full. Entries within `tolerance` of station `after`
/// (the previous segment's end) are left out where they lie as close to the last point: where the line runs fast,
/// such a station step may cover much of its length.
bool append_entries(LinePolygon<double>& polygon, const std::vector<Entry>& entries, double after, double tolerance,
                    std::size_t capacity) {
    if (polygon.points.empty()) {
        polygon.points.push_back(polygon_point<double>(entries.front()));
    }
    for (auto entry = entries.begin() + 1; entry != entries.end(); ++entry) {
        if (polygon.points.size() >= capacity) {
            return false;
        }
        if (entry->station > after + tolerance || length(entry->point - polygon.points.back().point) >= tolerance) {
            polygon.points.push_back(polygon_point<double>(*entry));
        }
    }
    return polygon.points.size() < capacity;
}

template <class Real>
bool finite_point(const PolygonPoint<Real>& point) {
    return std::isfinite(point.station) && all_finite_vectors(point.point, point.tangent);
}

LinePolygon<float> narrowed(const LinePolygon<double>& wide) {
    LinePolygon<float> result;
    result.points.reserve(wide.points.size());
    for (const PolygonPoint<double>& point : wide.points) {
        result.points.push_back({static_cast<float>(point.station), convert<float>(point.point),
                                 convert<float>(point.tangent), point.flag});
    }
    result.station = static_cast<float>(wide.station);
    return result;
}

/// Whether a call that began at station `began` and stopped at `stopped`, short of the line's `end`, hands
/// back a single-precision station beyond where it began. Where the points lie closer together than the
/// floats there, it may not, and a caller going on from it would get the same points for ever.
bool goes_on_in_single_precision(double began, double stopped, double end) {
    return !(stopped < end) || static_cast<float>(stopped) > began;
}

/// `QDB_GEO_GAX8` in single precision, without a window; the station starts at the line's start.
int single_precision_polygon(const LineView& line, Options options, std::size_t capacity, LinePolygon<float>& result,
                             std::optional<float> station, float tolerance) {
    try {
        LinePolygon<double> wide;
        const std::optional<double> from = station ? std::optional<double>(*station) : std::nullopt;
        const int code = QDB_GEO_GAX8(line, options, capacity, wide, from, tolerance);
        if (code != 0) {
            return code;
        }
        const double began = std::max(from.value_or(line.given->smin), line.given->smin);
        if (!goes_on_in_single_precision(began, wide.station, line.given->smax)) {
            return polygon_code::too_few_points;
        }
        LinePolygon<float> narrow = narrowed(wide);
        // A line running beyond the largest float has no single-precision polyline.
        if (!std::ranges::all_of(narrow.points, finite_point<float>) || !std::isfinite(narrow.station)) {
            return eval_code::failed;
        }
        result = std::move(narrow);
        return code;
    } catch (const std::bad_alloc&) {
        return polygon_code::no_memory;
    }
}

}  // namespace

int QDB_GEO_GAX8(const LineView& line, Options options, std::size_t capacity, LinePolygon<double>& result,
                 std::optional<double> station, double tolerance, std::optional<std::array<double, 2>> window) {
    if (!line || line.given->type < 0) {
        return polygon_code::no_line;
    }
    // With room for one point a call gives back the station it started from, so paging on would never end.
    if (capacity < 2) {
        return polygon_code::too_few_points;
    }
    // An infinite start or window bound reaches as far as the line; NaN is no station at all, and a NaN
    // tolerance would halve every segment until the room is used up.
    if ((station && std::isnan(*station)) || std::isnan(tolerance) ||
        (window && (std::isnan((*window)[0]) || std::isnan((*window)[1])))) {
        return eval_code::failed;
    }
    const double lo = window ? std::max(line.given->smin, (*window)[0]) : line.given->smin;
    const double hi = window ? std::min(line.given->smax, (*window)[1]) : line.given->smax;
    const double length_tolerance = QDB_GEOX_GET_DLTOL();
    const double chord = chord_tolerance(tolerance, hi - lo);
    // Stations and points that close together are the same, by the length tolerance, or by the chord tolerance
    // where that is finer: a chord past the rest of a segment or a point left out must still keep within it.
    const double same = std::min(length_tolerance, chord);
    const double start = std::max(station.value_or(lo), lo);

    LinePolygon<double> polygon;
    polygon.station = station.value_or(lo);
    std::size_t previous_points = 0;
    double previous_end = start;
    for (const LineSegment& segment : line.geometry->geo) {
        const std::size_t room = capacity - polygon.points.size();
        if (room == 0 || (!polygon.points.empty() && room < previous_points)) {
            break;
        }
        const double a = std::max(start, segment.s0);
        const double b = std::min(hi, segment.s1);
        if (start + same > b || a > hi - same) {
            continue;
        }
        const auto entries = SegmentHalver(line, options, segment, chord, length_tolerance).points(a, b);
        if (!entries) {
            return eval_code::failed;
        }
        if (!append_entries(polygon, *entries, previous_end, same, capacity)) {
            polygon.station = polygon.points.back().station;
            break;
        }
        previous_points = entries->size();
        previous_end = b;
        polygon.station = b;
    }
    result = std::move(polygon);
    return eval_code::done;
}

int QDB_GEO_GAX4(const Line* item, int secondary, Options options, std::size_t capacity, LinePolygon<float>& result,
                 std::optional<float> station, float tolerance) {
    const LineView line = secondary > 0 ? view_line(item, secondary) : view_line(item);
    return single_precision_polygon(line, options, capacity, result, station, tolerance);
}

int QDB_GEO_GAX3(std::span<const int> descriptor, int secondary, Options options, std::size_t capacity,
                 LinePolygon<float>& result, std::optional<float> station, float tolerance) {
    return QDB_GEO_GAX4(QDB_GEO_GET_GLN_ITEM(descriptor).get(), secondary, options, capacity, result, station,
                        tolerance);
}

int QDB_GEO_GAXIS5(const Line* item, std::size_t capacity, std::vector<Vec3f>& points, std::optional<float> start,
                   std::optional<float> end) {
    points.clear();
    if (capacity < 2) {
        return polygon_code::too_few_points;
    }
    if (!item) {
        return eval_code::failed;
    }
    const Line& geometry = chain_end(*item);
    const float s1 = start.value_or(static_cast<float>(geometry.smin));
    const float s2 = end.value_or(static_cast<float>(geometry.smax));
    if (!std::isfinite(s1) || !std::isfinite(s2)) {
        return eval_code::failed;
    }
    std::size_t intervals = 1;
    if (item->type != line_type::straight) {
        intervals = std::max<std::size_t>(1, std::min(samples_per_segment * geometry.geo.size(), capacity - 1));
    }
    LinePointf point;
    // The steps are reckoned in double precision: the span between two floats may pass the largest float.
    const double step = (static_cast<double>(s2) - s1) / static_cast<double>(intervals);
    for (std::size_t index = 0; index <= intervals; ++index) {
        const auto station = static_cast<float>(s1 + static_cast<double>(index) * step);
        if (const int code = QDB_GEO_GAXIS2(item, Options(), station, {}, point); is_failure(code)) {
            points.clear();
            return code;
        }
        points.push_back(point.point);
    }
    return eval_code::done;
}

}  // namespace qvx::geo
