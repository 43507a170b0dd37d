// The set-up of an alignment's line item.

#include "qvx/geo/evaluation/alignment_setup.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <vector>

#include "evaluation/station_table.h"
#include "qvx/geo/builders/alignment_elements.h"
#include "qvx/geo/curves/nurbs_lines.h"
#include "qvx/geo/evaluation/alignment_derivation.h"
#include "qvx/geo/evaluation/alignment_planes.h"
#include "qvx/geo/numeric/transition_curves.h"
#include "qvx/geo/numeric/vector_algebra.h"
#include "qvx/geo/storage/geometry_store.h"

namespace qvx::geo {
namespace {

namespace given = alignment_given;

/// The line type of an alignment and the segment type of its segments.
constexpr int alignment_type = 2;

// Limits, in single precision where the suite's programs compare with such values.
constexpr double entry_tolerance = 1e-4f;       ///< stations this near are one while elements are entered
constexpr double domain_tolerance = 1e-10f;     ///< then this part of the station domain
constexpr double reversal_product = -0.01;      ///< RA RE below this: the transition reverses its sense
constexpr double shortest_reversal_part = 0.1;  ///< a reversal is split only between 10 % and 90 %
constexpr double same_sense_product = 1e-12f;
constexpr double no_arc_radius = 1e-10f;
constexpr double same_length = 1e-6;  ///< vertical points nearer in length have no grade between them
constexpr double no_grade_change = 1e-8;
constexpr double straight_grade = 1e-8;  ///< vertical radii below this are no curve
constexpr double curve_reach = 1.0001;   ///< a vertical curve reaches this many tangent lengths
constexpr double curve_depth = 0.001;    ///< a segment end this far inside a curve carries its radius
constexpr double fit_distance = 0.001;   ///< an element ending this far from where the next starts does not fit
/// Main points nearer than this in plan are one point to the set-up, as an element ending that near the next fits
/// it: the way from one to the other is a direction of rounding, and gives no heading.
constexpr double same_point = fit_distance;

/// The given main points in local coordinates, reversing transitions split and identifiers mended.
std::vector<CGAXD_ATB> working_list(std::span<const CGAXD_ATB> main_points, int code, int& result) {
    std::vector<CGAXD_ATB> working;
    working.reserve(2 * main_points.size() + 1);
    for (const CGAXD_ATB& given_point : main_points) {
        CGAXD_ATB record = QDB_GEO_GAXA_ATB_G2L(code, given_point);
        if (record.record_type != alignment_record::main_point) {
            record.record_type = alignment_record::main_point;
            result |= setup_status::wrong_record_kind;
        }
        const double ra = record.start_radius;
        const double re = record.end_radius;
        const double fraction = (record.options & given::length) != 0 && ra * re < reversal_product
                                    ? curvature_of(ra) / (curvature_of(ra) - curvature_of(re))
                                    : 0;
        if (fraction > shortest_reversal_part && fraction < 1 - shortest_reversal_part) {
            CGAXD_ATB first = record;
            first.length = fraction * record.length;
            first.arc_radius = ra;
            first.end_radius = 0;
            CGAXD_ATB second = record;
            second.length = (1 - fraction) * record.length;
            second.arc_radius = re;
            second.start_radius = 0;
            working.push_back(first);
            working.push_back(second);
        } else {
            working.push_back(record);
        }
        CGAXD_ATB& last = working.back();
        if (last.start_radius * last.end_radius > same_sense_product && std::abs(last.arc_radius) < no_arc_radius) {
            last.arc_radius = last.start_radius;
        }
    }
    if (working.back().options == alignment_record::closing_bits) {
        working.pop_back();
    }
    return working;
}

/// The in-plane part of the local vector `v` at length 1: an alignment heads along it, whatever `v`'s part
/// along the plane's normal. Empty where that part is all there is, or a number is not finite.
std::optional<Vec3> heading_of(const Vec3& v) {
    return direction_of(Vec3{v.x, v.y, 0});
}

/// Brings every given direction, and the start direction, which is read whether given or not, to in-plane
/// length 1; false where a given one gives no heading.
bool unit_directions(std::vector<CGAXD_ATB>& working) {
    for (std::size_t k = 0; k < working.size(); ++k) {
        CGAXD_ATB& record = working[k];
        const bool given_direction = (record.options & given::direction) != 0;
        if (!given_direction && k > 0) {
            continue;
        }
        if (const std::optional<Vec3> unit = heading_of(record.direction)) {
            record.direction = *unit;
        } else if (given_direction) {
            return false;
        }
    }
    return true;
}

/// Points the end direction of a main point without one at the next main point, when that is given and lies
/// away from it; a next point on this one, or within `same_point` of it, gives no heading, and the direction is
/// kept.
void direct_towards_next(CGAXD_ATB& record, const CGAXD_ATB& next) {
    if ((record.options & given::direction) != 0) {
        return;
    }
    const Vec3 away = next.point - record.point;
    if ((next.options & given::point) != 0 && std::hypot(away.x, away.y) > same_point) {
        if (const std::optional<Vec3> towards = heading_of(away)) {
            record.options |= given::direction;
            record.direction = *towards;
            return;
        }
    }
    if (const std::optional<Vec3> unit = heading_of(record.direction)) {
        record.direction = *unit;
    }
}

/// Whether the derivation completes the main point of `record` whatever its end direction: a straight given by
/// its length alone ends there, heading along the element before it.
bool straight_ending_unknown(const CGAXD_ATB& record) {
    return (record.options & given::point) == 0 &&
           std::hypot(record.arc_radius, record.start_radius, record.end_radius) == 0;
}

/// Whether `element`, walked from `before`, ends where the element after it starts, at its main point plus its
/// `start_offset` along its direction. An element whose start tangent misses its given point, or a curved one
/// headed towards the next given point from a main point not yet completed, does not.
bool ends_where_next_starts(const CGAXD_ATB& before, const CGAXD_ATB& element) {
    const ElementPoint end = QDB_GEO_GAXD_EVAL_ATB(before, element, element.station);
    const Vec3 next_start = element.point + element.start_offset * element.direction;
    return std::hypot(end.position.x - next_start.x, end.position.y - next_start.y) <= fit_distance;
}

/// Derives `element` from the main point `before` it. A straight to a given point that is one point with where it
/// starts, as by rounding, is derived as ending there: the way to the point is a direction of rounding and its
/// length no part of the alignment, so that the element after it goes on from the point along the heading.
ElementDerivation derive_from(const CGAXD_ATB& before, CGAXD_ATB& element) {
    const Vec3 start = before.point + before.start_offset * before.direction;
    const Vec3 given_point = element.point;
    const bool rounding = (element.options & (given::point | given::length | given::direction)) == given::point &&
                          std::hypot(element.arc_radius, element.start_radius, element.end_radius) == 0 &&
                          std::hypot(given_point.x - start.x, given_point.y - start.y) <= same_point;
    if (!rounding) {
        return QDB_GEO_GAXD_NEWS(before, element);
    }
    element.point = start;
    const ElementDerivation derivation = QDB_GEO_GAXD_NEWS(before, element);
    element.point = given_point;
    return derivation;
}

/// Derives every element and enters its stations; the status of the first element that fails, else 0.
int derive_elements(std::vector<CGAXD_ATB>& working, StationTable& table) {
    table.tolerance = entry_tolerance;
    // No station yet: infinities, so that stations of any size take part.
    table.smin = std::numeric_limits<double>::infinity();
    table.smax = -std::numeric_limits<double>::infinity();
    double cumulative_length = 0;
    for (std::size_t e = 0; e < working.size(); ++e) {
        // The heading towards the next given point leaves from this main point, completed first where that can
        // be done without the heading.
        const bool completed_first = e > 0 && straight_ending_unknown(working[e]);
        if (e + 1 < working.size() && !completed_first) {
            direct_towards_next(working[e], working[e + 1]);
        }
        if (e == 0) {
            if (!heading_of(working[0].direction)) {
                return setup_status::failed;  // nothing gives the alignment a heading
            }
            ADD_S(table, working[0].station, 0.0);
            table.smin = std::min(table.smin, working[0].station);
            table.smax = std::max(table.smax, working[0].station);
            continue;
        }
        const ElementDerivation derivation = derive_from(working[e - 1], working[e]);
        if (derivation.status != 0) {
            return derivation.status;
        }
        if (e + 1 < working.size() && completed_first) {
            direct_towards_next(working[e], working[e + 1]);
        }
        if (!ends_where_next_starts(working[e - 1], working[e])) {
            return derivation_status::misfit;
        }
        cumulative_length += working[e].length;
        table.smin = std::min(table.smin, working[e].station);
        table.smax = std::max(table.smax, working[e].station);
        ADD_S(table, working[e].station, cumulative_length);
        for (const std::size_t inner : {1, 2, 3}) {
            ADD_S(table, derivation.breakpoints[inner]);
        }
    }
    return 0;
}

/// The label after `label`: its last character that is not blank advanced by one, '9' becoming 'a'.
std::array<char, 4> next_label(const std::array<char, 4>& label) {
    std::array<char, 4> next = label;
    for (auto it = next.rbegin(); it != next.rend(); ++it) {
        if (*it != ' ' && *it != '\0') {
            *it = *it == '9' ? 'a' : static_cast<char>(*it + 1);
            return next;
        }
    }
    return {};
}

/// Closes the alignment with a main point at the end of its last element, unless that point was given.
void append_closing_point(std::vector<CGAXD_ATB>& working) {
    const CGAXD_ATB& last = working.back();
    if ((last.options & given::point) != 0) {
        return;
    }
    CGAXD_ATB closing;
    closing.options = alignment_record::closing_bits;
    closing.point = last.point + last.start_offset * last.direction;
    closing.direction = last.direction;
    closing.label = next_label(last.label);
    const CGAXD_ATB before = last;
    QDB_GEO_GAXD_NEWS(before, closing);  // its status does not matter: it only marks the end
    working.push_back(closing);
}

/// The largest station of the records from the second up to each one (the first is never looked up).
template <class Record, class Station>
std::vector<double> running_maxima(const std::vector<Record>& records, Station station_of) {
    std::vector<double> maxima;
    maxima.reserve(records.size());
    double running = -std::numeric_limits<double>::infinity();
    for (std::size_t index = 0; index < records.size(); ++index) {
        if (index > 0) {
            running = std::max(running, station_of(records[index]));
        }
        maxima.push_back(running);
    }
    return maxima;
}

/// The vertical points with their lengths, radii and tangent lengths, and the grades before and after each.
struct Profile {
    std::vector<CGAXD_VTB> points;
    std::vector<double> grade_before;
    std::vector<double> grade_after;
    std::vector<double> running_station_max;  ///< the largest station up to each point, for lookups
};

double grade_between(const CGAXD_VTB& a, const CGAXD_VTB& b) {
    const double run = b.path_length - a.path_length;
    return std::abs(run) > same_length ? (b.height - a.height) / run : 0;
}

/// Rounds the grade corner at `point` and enters the ends of its vertical curve.
void round_corner(CGAXD_VTB& point, double grade_change, StationTable& table) {
    if ((point.options & vertical_given::tangent_length) != 0) {
        point.radius = std::abs(grade_change) < no_grade_change ? 0 : 2 * point.tangent_length / grade_change;
    } else {
        point.radius = std::copysign(std::abs(point.radius), grade_change);
        point.tangent_length = grade_change * 0.5 * point.radius;
    }
    if (std::abs(point.radius) >= straight_grade) {
        ADD_S(table, S_X(table, point.path_length - point.tangent_length));
        ADD_S(table, S_X(table, point.path_length + point.tangent_length));
    }
}

/// Whether the numbers a vertical point gives are finite: its station, its height, and its tangent length or
/// its radius, whichever is given. One that is not leaves the profile undefined, even where the segments
/// made from it come out finite.
bool has_finite_numbers(const CGAXD_VTB& point) {
    const bool by_tangent = (point.options & vertical_given::tangent_length) != 0;
    return point.record_type != alignment_record::vertical_point ||
           (std::isfinite(point.station) && std::isfinite(point.height) &&
            std::isfinite(by_tangent ? point.tangent_length : point.radius));
}

Profile vertical_profile(std::span<const CGAXD_VTB> vertical_points, StationTable& table) {
    Profile profile;
    profile.points.assign(vertical_points.begin(), vertical_points.end());
    auto& points = profile.points;
    // The grade line runs through the points by their stations: the heights are looked up by station among
    // neighbours, so points given out of order would leave some of them out.
    std::stable_sort(points.begin(), points.end(),
                     [](const CGAXD_VTB& a, const CGAXD_VTB& b) { return a.station < b.station; });
    const std::size_t m = points.size();
    for (CGAXD_VTB& point : points) {
        if (point.record_type == alignment_record::vertical_point) {
            ADD_S(table, point.station);
            point.path_length = X_S(table, point.station);
        }
    }
    profile.grade_before.assign(m, 0);
    profile.grade_after.assign(m, 0);
    if (m > 2) {
        for (std::size_t i = 1; i + 1 < m; ++i) {
            profile.grade_before[i] = grade_between(points[i - 1], points[i]);
            profile.grade_after[i] = grade_between(points[i], points[i + 1]);
            round_corner(points[i], profile.grade_before[i] - profile.grade_after[i], table);
        }
        profile.grade_before[0] = profile.grade_after[0] = profile.grade_before[1];
        profile.grade_before[m - 1] = profile.grade_after[m - 1] = profile.grade_after[m - 2];
    } else if (m == 2 && std::abs(points[1].path_length - points[0].path_length) > same_length) {
        const double grade = (points[1].height - points[0].height) / (points[1].path_length - points[0].path_length);
        profile.grade_before.assign(2, grade);
        profile.grade_after.assign(2, grade);
    }
    profile.running_station_max = running_maxima(points, [](const CGAXD_VTB& point) { return point.station; });
    return profile;
}

/// The first index in [first, last] whose running maximum exceeds `value`, else `last` + 1; running
/// maxima rise, and from `first` on the first to exceed `value` is the first record whose own station does.
std::size_t first_beyond(const std::vector<double>& running_max, std::size_t first, std::size_t last, double value) {
    if (first > last) {
        return last + 1;
    }
    const auto begin = running_max.begin() + static_cast<std::ptrdiff_t>(first);
    const auto end = running_max.begin() + static_cast<std::ptrdiff_t>(last + 1);
    return static_cast<std::size_t>(std::upper_bound(begin, end, value) - running_max.begin());
}

/// The height and grade of the profile at `station`, and the vertical radius when the station lies
/// inside a vertical curve.
struct Height {
    double height = 0;
    double grade = 0;
    std::optional<double> radius;
};

/// The grade line runs straight over the length along the alignment, so the height between two vertical
/// points is interpolated on the length at the station, which need not be linear in the station.
Height height_at(const Profile& profile, const StationTable& table, double station, bool segment_start) {
    const auto& points = profile.points;
    const std::size_t m = points.size();
    const std::size_t i = first_beyond(profile.running_station_max, 1, m - 2, station);
    const CGAXD_VTB& a = points[i - 1];
    const CGAXD_VTB& b = points[i];
    const double span = b.path_length - a.path_length;
    const double xi_at_station = X_S(table, station);
    const double t = span > same_length ? (xi_at_station - a.path_length) / span : 0.5;
    Height result;
    result.height = (1 - t) * a.height + t * b.height;
    const double xi = (1 - t) * a.path_length + t * b.path_length;
    if (xi < a.path_length + curve_reach * a.tangent_length && std::abs(a.radius) > straight_grade) {
        const double d = a.path_length + a.tangent_length - xi;
        result.height -= d * d / (2 * a.radius);
        result.grade = profile.grade_after[i - 1] + d / a.radius;
        if (d > curve_depth) {
            result.radius = a.radius;
        }
    } else if (xi > b.path_length - curve_reach * b.tangent_length && std::abs(b.radius) > straight_grade) {
        const double d = xi - b.path_length + b.tangent_length;
        result.height -= d * d / (2 * b.radius);
        result.grade = profile.grade_before[i] - d / b.radius;
        if (d > curve_depth) {
            result.radius = b.radius;
        }
    } else {
        result.grade = segment_start ? profile.grade_after[i - 1] : profile.grade_before[i];
    }
    return result;
}

/// Builds the segments between consecutive table stations.
class SegmentBuilder {
  public:
    SegmentBuilder(const std::vector<CGAXD_ATB>& working, const StationTable& table, const Profile& profile, int code)
        : working_(working),
          table_(table),
          profile_(profile),
          code_(code),
          running_station_max_(running_maxima(working, [](const CGAXD_ATB& record) { return record.station; })) {}

    LineSegment segment(std::size_t j) const {
        const double sa = table_.entries[j - 1].station;
        const double sb = table_.entries[j].station;
        LineSegment segment;
        segment.type = alignment_type;
        segment.s0 = sa;
        segment.s1 = sb;
        segment.du = table_.entries[j].length - table_.entries[j - 1].length;
        const std::size_t i = element_beyond(1, sa + table_.tolerance);
        const std::size_t i_end = element_beyond(i, sb - table_.tolerance);
        const ElementPoint start = QDB_GEO_GAXD_EVAL0(working_[i - 1], working_[i], sa);
        const ElementPoint end = QDB_GEO_GAXD_EVAL_ATB(working_[i_end - 1], working_[i_end], sb);
        segment.p0 = QDB_GEO_GAXA_VEC_L2G(code_, start.position);
        segment.t0 = QDB_GEO_GAXA_VEC_L2G(code_, start.direction);
        segment.p1 = QDB_GEO_GAXA_VEC_L2G(code_, end.position);
        segment.t1 = QDB_GEO_GAXA_VEC_L2G(code_, end.direction);
        set_horizontal_kind(segment, working_[i], start, end);
        if (profile_.points.size() > 1) {
            set_heights(segment);
        }
        return segment;
    }

  private:
    /// The first element from `first` on (counting the pair (i - 1, i) as element i) whose end station
    /// exceeds `station`, else the last.
    std::size_t element_beyond(std::size_t first, double station) const {
        const std::size_t last = working_.size() - 1;
        return std::min(first_beyond(running_station_max_, first, last - 1, station), last);
    }

    void set_horizontal_kind(LineSegment& segment, const CGAXD_ATB& element, const ElementPoint& start,
                             const ElementPoint& end) const {
        const double ka = start.part.curvature;
        const double kb = end.part.curvature;
        segment.k0 = ka;
        if (ka == kb) {
            segment.k1 = kb;
            segment.radius = ka == 0 ? 0 : 1 / ka;
        } else if (element.transition_kind == transition_kind::clothoid) {
            segment.k1 = kb;
            segment.radius = std::copysign(std::sqrt(std::abs(segment.du / (kb - ka))), kb - ka);
        } else {
            // A part shorter than the station tolerance gets no cut of its own: a transition's segment may then end in
            // the arc after it, whose curvature does not change, and takes the transition's law from its start.
            const alignment_part& part =
                end.part.part_start_curvature != end.part.part_end_curvature ? end.part : start.part;
            const double k1 = part.part_start_curvature;
            const double k2 = part.part_end_curvature;
            segment.subtype = element.transition_kind;
            segment.k0 = k1;
            segment.k1 = k2;
            segment.radius = std::copysign(std::sqrt(std::abs(part.part_length / (k2 - k1))), k2 - k1);
            segment.extra2 = start.transition_distance.value_or(0);
        }
    }

    void set_heights(LineSegment& segment) const {
        const PlaneAxes axes = plane_axes(code_);
        const double sense = code_ > 0 ? -1 : 1;
        const double radius_sense = code_ > 0 ? 1 : -1;
        const Height start = height_at(profile_, table_, segment.s0, true);
        const Height end = height_at(profile_, table_, segment.s1, false);
        segment.p0[axes.normal] = start.height * sense;
        segment.t0[axes.normal] = start.grade * sense;
        segment.p1[axes.normal] = end.height * sense;
        segment.t1[axes.normal] = end.grade * sense;
        const std::optional<double> radius = end.radius ? end.radius : start.radius;
        segment.u0 = radius ? *radius * radius_sense : 0;
    }

    const std::vector<CGAXD_ATB>& working_;
    const StationTable& table_;
    const Profile& profile_;
    int code_;
    std::vector<double> running_station_max_;
};

std::vector<LineSegment> segments_of(const std::vector<CGAXD_ATB>& working, const StationTable& table,
                                     const Profile& profile, int code) {
    std::vector<LineSegment> segments;
    const std::size_t n = table.entries.size();
    if (n < 2) {
        LineSegment single;
        single.type = alignment_type;
        single.p0 = to_global(code, working[0].point);
        single.p1 = to_global(code, working[1].point);
        segments.push_back(single);
        return segments;
    }
    segments.reserve(n - 1);
    const SegmentBuilder builder(working, table, profile, code);
    for (std::size_t j = 1; j < n; ++j) {
        segments.push_back(builder.segment(j));
    }
    return segments;
}

void store(Line& item, std::vector<CGAXD_ATB>& working, const Profile& profile, std::vector<LineSegment> segments,
           const StationTable& table, int code) {
    item.type = alignment_type;
    item.tnorm = {};
    item.tnorm[plane_axes(code).normal] = code > 0 ? 1 : -1;
    item.smin = table.smin;
    item.smax = table.smax;
    item.geo = std::move(segments);
    item.nseg = static_cast<int>(item.geo.size());
    item.atb.clear();
    for (CGAXD_ATB& record : working) {
        CONVERT_ATB_TO_GLOBAL(code, record);
        item.atb.push_back(entry_of(record));
    }
    item.vtb.clear();
    for (const CGAXD_VTB& point : profile.points) {
        item.vtb.push_back(entry_of(point));
    }
    item.knot.clear();
    item.cpt.clear();
    item.cpt_rows = 0;
    // The box that reading the stored alignment gives it, so that it has one before it is written.
    QDB_GEO_GLN_UPDATEBBOX(item);
}

}  // namespace

int QDB_GEO_GLN_SETUPALIGNMENT(Line* item, std::span<const CGAXD_ATB> main_points,
                               std::span<const CGAXD_VTB> vertical_points, int axis_code) {
    if (!item) {
        return setup_status::failed;
    }
    const int code = is_plane_code(axis_code) ? axis_code : QDB_GEO_DATA_GET_IACHS(item->slot);
    if (main_points.size() < 2) {
        return setup_status::failed;
    }
    int result = 0;
    std::vector<CGAXD_ATB> working = working_list(main_points, code, result);
    if (!unit_directions(working)) {
        return setup_status::failed;
    }
    StationTable table;
    if (const int status = derive_elements(working, table); status != 0) {
        return result | status;
    }
    if (!std::all_of(vertical_points.begin(), vertical_points.end(), has_finite_numbers)) {
        return setup_status::failed;
    }
    append_closing_point(working);
    table.tolerance = (table.smax - table.smin) * domain_tolerance;
    const Profile profile = vertical_profile(vertical_points, table);
    std::vector<LineSegment> segments = segments_of(working, table, profile, code);
    // A number of a main or vertical point that is not finite leaves the geometry undefined.
    const bool finite =
        std::isfinite(table.smin) && std::isfinite(table.smax) &&
        std::all_of(segments.begin(), segments.end(), [](const LineSegment& s) { return is_finite(s); });
    if (!finite) {
        return setup_status::failed;
    }
    store(*item, working, profile, std::move(segments), table, code);
    return result;
}

}  // namespace qvx::geo
