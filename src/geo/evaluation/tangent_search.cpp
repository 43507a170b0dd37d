// The station of a line whose tangent passes through a point.

#include "qvx/geo/evaluation/tangent_search.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

#include "line_search_support.h"
#include "qvx/geo/evaluation/module_state.h"
#include "qvx/geo/numeric/tolerances.h"
#include "qvx/geo/storage/line_item.h"
#include "secondary_axis_derivatives.h"

namespace qvx::geo {

namespace {

/// A binormal shorter than this marks a straight piece.
constexpr double straight_binormal = 1e-6f;

/// The middle of the segment whose chord's middle has the point most nearly on its line, else the middle of
/// the domain.
double start_station(const LineView& line, Options options, const Vec3& point) {
    const double low = line.given->smin;
    const double high = line.given->smax;
    double start = (low + high) / 2;
    double least = std::numeric_limits<double>::max();
    for (const LineSegment& segment : line.geometry->geo) {
        if (segment.s0 > high || segment.s1 < low || segment.s0 == segment.s1) {
            continue;
        }
        const Vec3 a = search::suppressed(segment.p0, options);
        const Vec3 b = search::suppressed(segment.p1, options);
        const double offset = length(cross(a - b, point - (a + b) / 2.0));
        if (offset < least) {
            least = offset;
            start = (segment.s0 + segment.s1) / 2;
        }
    }
    return start;
}

/// Samples taken along each piece of a secondary axis when the touching point is sought by its sign changes.
constexpr int touch_samples = 32;

/// Halvings of a bracket about a touching point: far below any length the library resolves.
constexpr int touch_halvings = 40;

/// The angle (radians) by which a touching found between samples may still miss the point: the axis's tangent is
/// no finer than the differences its offset's turning is taken by, so a point far away is missed by this much of
/// its distance even at the touching itself.
constexpr double touch_angle = 1e-6;

/// The sine of the angle between the axis's first and second derivatives below which it runs straight.
constexpr double straight_angle = 1e-9;

/// The axis the search follows at `station`: its point, its unit tangent and the unit binormal of its first and
/// second derivatives (zero where the axis runs straight or has no tangent there).
struct AxisFrame {
    Vec3 point;
    Vec3 tangent;
    Vec3 binormal;
};

std::optional<AxisFrame> axis_frame(const LineView& line, Options options, double station) {
    const search::Derivatives at = search::derivatives_along_axis(line, options, station);
    const double pace = length(at.first);
    if (is_failure(at.code) || !(pace > 0)) {
        return std::nullopt;
    }
    // Beside a cusp both derivatives are short, so the binormal's length says nothing of the bending there: the
    // angle between them does.
    const Vec3 binormal = cross(at.first, at.second);
    const double binormal_length = length(binormal);
    const bool straight = !(binormal_length > straight_angle * pace * length(at.second));
    return AxisFrame{at.point, at.first / pace, straight ? Vec3{} : binormal / binormal_length};
}

/// How far `point` lies from the tangent of the axis at `frame` within its osculating plane: the objective's
/// offset with the tangent taken at unit length, so that a creeping axis does not shrink it. Where the axis runs
/// straight it has no such plane, and the point's whole distance from the tangent counts.
double touching_miss(const AxisFrame& frame, const Vec3& point) {
    const Vec3 across = cross(frame.tangent, point - frame.point);
    return squared_length(frame.binormal) > 0 ? std::fabs(dot(across, frame.binormal)) : length(across);
}

/// The offset of `point` from the tangent at `frame` along a binormal `reference` held for a whole piece, which
/// changes sign where the tangent passes the point.
double signed_touch(const AxisFrame& frame, const Vec3& point, const Vec3& reference) {
    return dot(cross(frame.tangent, point - frame.point), reference);
}

/// How far from the tangent at `frame` the point may lie for the tangent to pass through it: the length tolerance, or
/// `touch_angle` of the point's distance where that is more.
double touch_bound(const AxisFrame& frame, const Vec3& point, double tolerance) {
    return std::max(tolerance, touch_angle * length(point - frame.point));
}

/// The shares of the domain on either side of a station between the axis's points whose chords check the tangent
/// there: far beyond the rounding of the points, and well inside the differences the axis's derivatives are taken
/// by. Within a sharp bend of a large line the wider chord turns from the tangent by more than the tolerance allows,
/// which the narrower one, a hundred times closer to the station, does not.
constexpr double check_chord_shares[] = {1e-7, 1e-9};

/// The direction of the chord between the points of the axis `share` of the domain before and after `station`, if
/// they are apart.
std::optional<Vec3> chord_direction(const LineView& line, Options options, double station, double share) {
    const double low = line.given->smin;
    const double high = line.given->smax;
    const double step = share * (high - low);
    const auto before = axis_frame(line, options, std::max(low, station - step));
    const auto after = axis_frame(line, options, std::min(high, station + step));
    if (!before || !after) {
        return std::nullopt;
    }
    const Vec3 chord = after->point - before->point;
    const double chord_length = length(chord);
    return chord_length > 0 ? std::optional(chord / chord_length) : std::nullopt;
}

/// Whether the tangent of the axis at `station` passes through `point` within `touch_bound`. Along an axis off a
/// NURBS line also along one of the chords through the axis's points just before and after the station: beside a
/// cusp, or a knot where the axis turns back at once, the differences the axis's derivatives are taken by reach past
/// the turn and give a tangent in any direction, which the chords do not follow. A NURBS line's own tangent is its
/// derivative, and within a sharp bend the chord turns from it by far more than the tolerance. (A transition's
/// points come from an integration whose small errors turn such short chords, and its derivatives are its own.)
bool touches_at(const LineView& line, Options options, const Vec3& point, double station, double tolerance) {
    const auto frame = axis_frame(line, options, station);
    if (!frame) {
        return false;
    }
    const double bound = touch_bound(*frame, point, tolerance);
    if (touching_miss(*frame, point) > bound) {
        return false;
    }
    if (!is_nurbs_type(line.geometry->type) || !follows_offset_axis(line)) {
        return true;
    }
    for (const double share : check_chord_shares) {
        const auto chord = chord_direction(line, options, station, share);
        if (chord && touching_miss(AxisFrame{frame->point, *chord, frame->binormal}, point) <= bound) {
            return true;
        }
    }
    return false;
}

/// The station between `low` and `high` where the signed offset (`signed_touch`) changes sign, by halving.
std::optional<double> touching_between(const LineView& line, Options options, const Vec3& point, const Vec3& reference,
                                       double low, double high) {
    auto low_frame = axis_frame(line, options, low);
    if (!low_frame) {
        return std::nullopt;
    }
    const bool low_negative = signed_touch(*low_frame, point, reference) < 0;
    for (int k = 0; k < touch_halvings; ++k) {
        const double middle = (low + high) / 2;
        const auto frame = axis_frame(line, options, middle);
        if (!frame) {
            return std::nullopt;
        }
        (signed_touch(*frame, point, reference) < 0) == low_negative ? low = middle : high = middle;
    }
    return (low + high) / 2;
}

/// Golden sections of a bracket about the station where the point comes nearest the tangent.
constexpr int touch_sections = 60;

/// The station between `low` and `high` where the point comes nearest the tangent without the signed offset changing
/// sign, by golden sections: a point on the axis itself is touched so at its own station.
std::optional<double> nearest_touch_between(const LineView& line, Options options, const Vec3& point,
                                            const Vec3& reference, double low, double high) {
    const auto miss_at = [&](double station) -> std::optional<double> {
        const auto frame = axis_frame(line, options, station);
        return frame ? std::optional(std::fabs(signed_touch(*frame, point, reference))) : std::nullopt;
    };
    return search::least_between(miss_at, low, high, touch_sections);
}

/// The stations of one piece, from `from` to `to`, where the tangent of the axis passes through `point`: sign
/// changes of the offset between samples along which the axis runs on the same way (a cusp flips the tangent and
/// with it the sign, and is no touching point), and the nearest approaches where the offset falls to a sample and
/// rises again on the same side (a point on the axis, whose tangent touches it there without passing across).
void add_touching_stations(const LineView& line, Options options, const Vec3& point, double from, double to,
                           std::vector<double>& stations) {
    std::vector<std::pair<double, AxisFrame>> samples;
    for (int k = 0; k <= touch_samples; ++k) {
        const double station = from + (to - from) * k / touch_samples;
        if (const auto frame = axis_frame(line, options, station)) {
            samples.emplace_back(station, *frame);
        }
    }
    const auto bent =
        std::ranges::find_if(samples, [](const auto& sample) { return squared_length(sample.second.binormal) > 0; });
    if (bent == samples.end()) {
        return;
    }
    const Vec3 reference = bent->second.binormal;
    for (std::size_t k = 1; k < samples.size(); ++k) {
        const auto& [low, a] = samples[k - 1];
        const auto& [high, b] = samples[k];
        if (dot(a.tangent, b.tangent) <= 0 ||
            (signed_touch(a, point, reference) < 0) == (signed_touch(b, point, reference) < 0)) {
            continue;
        }
        if (const auto station = touching_between(line, options, point, reference, low, high)) {
            stations.push_back(*station);
        }
    }
    // Of the nearest approaches only the closest is refined: on a short piece beside a cusp, where the axis hardly
    // moves, rounding alone makes many. A piece's first and last samples count too, with their one neighbour: a point
    // on the axis next to a piece's end is touched between them.
    const auto offset = [&](std::size_t k) { return signed_touch(samples[k].second, point, reference); };
    const std::size_t last = samples.size() - 1;
    const auto same_way = [&](std::size_t a, std::size_t b) {
        return dot(samples[a].second.tangent, samples[b].second.tangent) > 0;
    };
    const auto beside_and_farther = [&](std::size_t k, std::size_t other) {
        return same_way(k, other) && (offset(other) < 0) == (offset(k) < 0) &&
               std::fabs(offset(k)) <= std::fabs(offset(other));
    };
    std::optional<std::size_t> closest;
    for (std::size_t k = 0; k <= last && last > 0; ++k) {
        const bool nearest = (k == 0 || beside_and_farther(k, k - 1)) && (k == last || beside_and_farther(k, k + 1));
        if (nearest && (!closest || std::fabs(offset(k)) < std::fabs(offset(*closest)))) {
            closest = k;
        }
    }
    if (closest) {
        const double low = samples[*closest == 0 ? 0 : *closest - 1].first;
        const double high = samples[std::min(*closest + 1, last)].first;
        if (const auto station = nearest_touch_between(line, options, point, reference, low, high)) {
            stations.push_back(*station);
        }
        // The sample itself too: a point at a piece's end or a knot lies there exactly, where the sections end only
        // as near as their share of the bracket, which on a line 1e11 long is farther than the length tolerance.
        stations.push_back(samples[*closest].first);
    }
}

/// Every station in the given item's domain where the tangent of the secondary axis `line` follows passes through
/// `point` within `touch_bound`, its segments cut at the axis's cusps.
std::vector<double> touching_stations(const LineView& line, Options options, const Vec3& point, double tolerance) {
    std::vector<double> stations;
    const double low = line.given->smin;
    const double high = line.given->smax;
    for (const LineSegment& segment : line.geometry->geo) {
        const double from = std::max(segment.s0, low);
        const double to = std::min(segment.s1, high);
        if (!(from < to)) {
            continue;
        }
        // Beside a NURBS segment the axis may turn back anywhere between the segment's ends, which tell nothing of it.
        std::vector<double> cusps =
            is_nurbs_type(segment.type) ? sampled_offset_turns(line, segment) : offset_cusps(line, segment);
        std::erase_if(cusps, [&](double cusp) { return cusp <= from || cusp >= to; });
        std::vector<double> ends{from};
        ends.insert(ends.end(), cusps.begin(), cusps.end());
        ends.push_back(to);
        // Only a cusp is kept clear of: a piece reaches the segment's own ends, where a point on the axis may lie.
        for (std::size_t k = 1; k < ends.size(); ++k) {
            const auto [start, end] = search::clear_of_cusps(cusps, segment, ends[k - 1], ends[k]);
            add_touching_stations(line, options, point, start, search::own_end_station(line, segment, start, end),
                                  stations);
        }
    }
    std::erase_if(stations, [&](double station) { return !touches_at(line, options, point, station, tolerance); });
    return stations;
}

/// Whether the run's end at `station`, with the solver's `status`, answers a touching as it stands. A flat end
/// does not, even where its tangent passes within the tolerance: beside a point just off the line the objective
/// flattens a little short of the touching, and the flat bit would tell the caller no tangent passes.
bool touched_cleanly(const LineView& line, Options options, const Vec3& point, double station, int status) {
    return (status & solver_status::flat) == 0 && touches_at(line, options, point, station, QDB_GEOX_GET_DLTOL());
}

/// The touching station nearest `start`, if the axis has one.
std::optional<double> touching_nearest(const LineView& line, Options options, const Vec3& point, double start) {
    const std::vector<double> stations = touching_stations(line, options, point, QDB_GEOX_GET_DLTOL());
    if (stations.empty()) {
        return std::nullopt;
    }
    return *std::ranges::min_element(stations, {}, [&](double s) { return std::fabs(s - start); });
}

/// How far beyond the point's distance from the run's end its own station on the axis is sought, as a share of that
/// distance, or of the stations it takes at the axis's pace there where they run slower: the arc to a point on the
/// axis is hardly longer than the chord.
constexpr double own_station_reach = 1.5;

/// The point's own station on the axis near `station`, where the point lies on the axis there within the length
/// tolerance: its tangent passes the point, and a run beside it settles well short of it, since the offset from the
/// tangent falls there only with the square of the distance along. Sought only where the point's distance from the
/// axis's point at `station` is small enough for that offset, at the axis's curvature there, to lie within twice the
/// tolerance plus the offset found.
std::optional<double> own_station_near(const LineView& line, Options options, const Vec3& point, double station,
                                       double tolerance) {
    const search::Derivatives at = search::derivatives_along_axis(line, options, station);
    const double pace = length(at.first);
    if (is_failure(at.code) || !(pace > 0)) {
        return std::nullopt;
    }
    const double apart = length(point - at.point);
    const double curvature = length(cross(at.first, at.second)) / (pace * pace * pace);
    const double miss = length(cross(at.first / pace, point - at.point));
    if (!(curvature * apart * apart / 2 <= 2 * (miss + tolerance))) {
        return std::nullopt;
    }
    const auto distance_at = [&](double s) -> std::optional<double> {
        const auto frame = axis_frame(line, options, s);
        return frame ? std::optional(length(point - frame->point)) : std::nullopt;
    };
    // The stations run at the axis's pace, which on a NURBS line or a scaled one is no unit of length: where they run
    // slower than the length, the reach in stations is the larger.
    const double reach = own_station_reach * apart / std::min(pace, 1.0);
    const auto foot = search::least_between(distance_at, std::max(line.given->smin, station - reach),
                                            std::min(line.given->smax, station + reach), touch_sections);
    if (!foot) {
        return std::nullopt;
    }
    const auto off = distance_at(*foot);
    return off && *off <= tolerance ? foot : std::nullopt;
}

}  // namespace

int QDB_GEO_GAXTAN_SOLVER::EVAL(const Vector& x, double& value, Vector& gradient, Matrix& hessian) {
    value = 0;
    gradient[0] = 0;
    hessian[0] = 0;
    const search::Derivatives at = search::derivatives_along_axis(line_, options_, x[0]);
    if (is_failure(at.code)) {
        return at.code;
    }
    const Vec3 r = point_ - at.point;
    const Vec3 binormal = cross(at.first, at.second);
    const double binormal_length = length(binormal);
    if (binormal_length < straight_binormal) {
        return at.code;
    }
    const Vec3 unit_binormal = binormal / binormal_length;
    const Vec3 c = cross(at.first, r);
    const double g = dot(c, unit_binormal);
    const double g_prime = dot(cross(at.second, r), unit_binormal);
    value = dot(c, c);
    gradient[0] = g * g_prime;
    hessian[0] = g_prime * g_prime;
    return eval_code::done;
}

int QDB_GEO_GAXTAN8(const LineView& line, Options options, const Vec3& point, double& station) {
    // A point or given start that is no finite number leaves nothing to search from or for.
    const bool start_given = options.has(Options::start_value_mode);
    if (!search::searchable(line) || !is_finite(point) || (start_given && !std::isfinite(station))) {
        return eval_code::failed;
    }
    const Vec3 projected = search::suppressed(point, options);
    QDB_GEO_GAXTAN_SOLVER objective(line, options, projected);
    std::array<double, 1> x{start_given ? station : start_station(line, options, projected)};
    const double start = x[0];
    SolverResult solved =
        QDB_GEOX_SOLVE<1>(objective, options.word(), x, {line.given->smin, line.given->smax}, QDB_GEOX_GET_DLTOL());
    station = x[0];
    // The run settles wherever the offset from the tangent stops falling: at a nearest approach of the tangent that
    // misses the point, on a straight, and about a cusp of a secondary axis, where the objective vanishes with the
    // axis's pace. None of these is a touching.
    // A point on the axis is touched at its own station, which the run only creeps towards.
    const auto own = is_failure(solved.status)
                         ? std::nullopt
                         : own_station_near(line, options, projected, station, QDB_GEOX_GET_DLTOL());
    if (own) {
        station = *own;
        solved.status = eval_code::done;
        solved.objective = 0;
    } else if (!is_failure(solved.status) && !touched_cleanly(line, options, projected, station, solved.status)) {
        if (const auto touching = touching_nearest(line, options, projected, start)) {
            station = *touching;
            solved.status = eval_code::done;
            solved.objective = 0;
        } else {
            solved.status |= solver_status::flat;
        }
    }
    if (!is_failure(solved.status)) {
        station = search::within_clamped_domain(line, options, station);
    }
    if (tracing(debug_bit::searches)) {
        TraceLine::search("QDB_GEO_GAXTAN", "GLN", line.given->nr, options.word())
            .vector("XYZ=", point)
            .real("S=", station)
            .real("DIST=", std::sqrt(solved.objective))
            .integer("IER=", solved.status, 4)
            .write();
    }
    return solved.status;
}

namespace {

int in_single_precision(const LineView& line, Options options, const Vec3f& point, float& station) {
    double wide = station;
    const int code = QDB_GEO_GAXTAN8(line, options, convert<double>(point), wide);
    if (search::searchable(line)) {
        station = static_cast<float>(wide);
    }
    return code;
}

}  // namespace

int QDB_GEO_GAXTAN2(const Line* item, Options options, const Vec3f& point, float& station) {
    return in_single_precision(view_line(item), options, point, station);
}

int QDB_GEO_GAXTAN1(std::span<const int> descriptor, Options options, const Vec3f& point, float& station) {
    return in_single_precision(search::view_of_item(descriptor), options, point, station);
}

}  // namespace qvx::geo
