// The nearest foot of a point on a stretch of a line that may hold several.

#include "stretch_feet.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <numbers>
#include <utility>
#include <vector>

#include "distance_slope_brackets.h"
#include "line_geometry.h"
#include "line_search_support.h"
#include "qvx/geo/evaluation/arc_pieces.h"
#include "qvx/geo/numeric/vector_algebra.h"

namespace qvx::geo::search {
namespace {

/// A stretch is sampled at no fewer intervals than this, bends aside.
constexpr int least_intervals = 4;
/// Samples added to a stretch, at most: one that turns at a corner is not sampled without end.
constexpr int most_added_samples = 64;
/// A foot found again counts where it is nearer by more than this share of the length tolerance.
constexpr double nearer_fraction = 0.1;
/// Newton steps on a bracket, at most; a step leaving the bracket is replaced by its halving, so this many settle
/// any bracket to the last bits of its stations.
constexpr int most_newton_steps = 100;
/// A foot is settled once a Newton step moves it by no more than this share of the stretch: its distance is then
/// off by the square of that.
constexpr double settled_step = 1e-10;
/// How many times, one inside the other, a bracket is looked along again where its steps settled on a foot farther
/// than a point they met: each look samples a bracket at least four times as short.
constexpr int most_looks_inside = 8;

/// Which side of a corner a sample describes: the line is evaluated there, or just before it.
enum class Side { after, before };

/// The line at one station, as the search compares it.
struct Sample {
    double station = 0;
    Vec3 point;
    Vec3 first;
    Vec3 second;
    double slope = 0;  ///< half the derivative of the squared distance: below 0 the distance falls
    double distance = 0;
    Side side = Side::after;
};

/// A NURBS line's own point and derivatives at `station`, its second where `bending` asks for it. The line
/// evaluation replaces a tangent too short for a frame by the mean of those a tenth of the domain away, which on a
/// line that dawdles over most of its domain and rushes at its end points elsewhere than the line heads, so that the
/// slope of the distance would show it falling where it rises.
Derivatives nurbs_derivatives(const LineView& line, double station, bool bending) {
    LinePoint evaluated;
    Vec3 up = line.given->tnorm;
    const double within = std::clamp(station, line.given->smin, line.given->smax);
    Derivatives at;
    at.code = evaluate_geometry(*line.geometry, within, {bending ? 2 : 1, false, line.given->smin, {}}, up, evaluated);
    at.point = evaluated.point;
    at.first = evaluated.tangent;
    at.second = evaluated.second_derivative;
    return at;
}

/// The line at `station`, with its second derivative where `bending` asks for it (the Newton steps do, the samples
/// need the slope alone).
std::optional<Sample> sample_at(const LineView& line, Options options, const Vec3& point, double station, bool bending,
                                Side side = Side::after) {
    const double evaluated_at =
        side == Side::before ? std::nextafter(station, -std::numeric_limits<double>::infinity()) : station;
    Derivatives at;
    if (line.secondary <= 0 && is_nurbs_type(line.geometry->type)) {
        at = nurbs_derivatives(line, evaluated_at, bending);
    } else if (bending || follows_offset_axis(line)) {
        at = derivatives_along_axis(line, options, evaluated_at);
    } else {
        LinePoint evaluated;
        at.code = QDB_GEO_GAXIS8(line, options, evaluated_at, {.tangent = true}, evaluated);
        at.point = evaluated.point;
        at.first = evaluated.tangent;
    }
    if (is_failure(at.code)) {
        return std::nullopt;
    }
    Sample sample{station, suppressed(at.point, options), suppressed(at.first, options),
                  suppressed(at.second, options)};
    sample.side = side;
    const Vec3 away = sample.point - point;
    sample.slope = dot(away, sample.first);
    sample.distance = length_in_range(away);
    return sample;
}

double turning_between(const Sample& a, const Sample& b) {
    return std::atan2(length(cross(a.first, b.first)), dot(a.first, b.first));
}

/// How far the tangent of `sample` is turned out of the plane square to the point's direction: the slope of the
/// distance changes sign only where the tangent turns through that plane.
double off_square(const Sample& sample) {
    const double scale = sample.distance * length(sample.first);
    return scale > 0 ? std::asin(std::min(std::abs(sample.slope) / scale, 1.0)) : 0;
}

/// Whether the slope of the distance may change sign twice between two samples where it has one sign, so that a
/// foot between them is missed: the tangent turns through the plane square to the point's direction and back, for
/// which it must turn, against that direction (which itself turns by about the chord over the distance), by at least
/// how far it lies out of that plane at both samples.
bool may_hide_a_foot(const Sample& a, const Sample& b) {
    if ((a.slope < 0) != (b.slope < 0)) {
        return false;
    }
    const double nearer = std::min(a.distance, b.distance);
    const double chord = length(b.point - a.point);
    const double direction_turning = nearer > 0 ? chord / nearer : std::numbers::pi;
    return turning_between(a, b) + direction_turning >= off_square(a) + off_square(b);
}

/// The largest magnitude of the coordinates of `v`.
double largest_magnitude(const Vec3& v) {
    return std::max({std::abs(v.x), std::abs(v.y), std::abs(v.z)});
}

/// Whether the distances at two samples whose slopes have one sign show, by more than their rounding, that the slope
/// changes sign between them: falling at both, yet farther at the second, or rising at both, yet nearer there. Where
/// the weights of a NURBS line spread widely, the slope's polynomial loses the turns of a short stretch to rounding.
bool distances_belie_slopes(const Sample& a, const Sample& b, const Vec3& point) {
    if ((a.slope < 0) != (b.slope < 0)) {
        return false;
    }
    constexpr double rounding = 64 * std::numeric_limits<double>::epsilon();
    const double scale =
        std::max({largest_magnitude(a.point), largest_magnitude(b.point), largest_magnitude(point), a.distance});
    const double rise = b.distance - a.distance;
    return (a.slope < 0 ? rise : -rise) > rounding * scale;
}

bool is_corner(const Stretch& stretch, double station) {
    return std::binary_search(stretch.corners.begin(), stretch.corners.end(), station);
}

/// The samples of the stretch in station order: its ends, its corners on either side, and its brackets; or, where it
/// has none, its bends and equal steps between them, and further samples halving each interval that
/// `may_hide_a_foot`.
std::optional<std::vector<Sample>> samples_of(const LineView& line, Options options, const Vec3& point,
                                              const Stretch& stretch) {
    std::vector<double> stations{stretch.from};
    if (!stretch.brackets) {
        for (int k = 1; k < least_intervals; ++k) {
            stations.push_back(stretch.from + (stretch.to - stretch.from) * k / least_intervals);
        }
    }
    const std::span<const double> bends = stretch.brackets ? *stretch.brackets : stretch.bends;
    for (const std::span<const double> inside : {bends, stretch.corners}) {
        for (const double station : inside) {
            if (station > stretch.from && station < stretch.to) {
                stations.push_back(station);
            }
        }
    }
    std::sort(stations.begin(), stations.end());
    stations.erase(std::unique(stations.begin(), stations.end()), stations.end());
    std::vector<Sample> samples;
    const auto add = [&](double station, Side side) {
        const std::optional<Sample> sample = sample_at(line, options, point, station, false, side);
        if (sample) {
            samples.push_back(*sample);
        }
        return sample.has_value();
    };
    for (const double station : stations) {
        if (station != stretch.from && is_corner(stretch, station) && !add(station, Side::before)) {
            return std::nullopt;
        }
        if (!add(station, Side::after)) {
            return std::nullopt;
        }
    }
    if (!add(stretch.to, is_corner(stretch, stretch.to) ? Side::before : Side::after)) {
        return std::nullopt;
    }
    // Between brackets no foot hides, unless the distances there belie the slopes.
    const auto hides_a_foot = [&](const Sample& a, const Sample& b) {
        return distances_belie_slopes(a, b, point) || (!stretch.brackets && may_hide_a_foot(a, b));
    };
    int added = 0;
    for (std::size_t k = 0; k + 1 < samples.size() && added < most_added_samples;) {
        const double middle = samples[k].station + (samples[k + 1].station - samples[k].station) / 2;
        if (!hides_a_foot(samples[k], samples[k + 1]) || middle <= samples[k].station ||
            middle >= samples[k + 1].station) {
            ++k;
            continue;
        }
        const std::optional<Sample> sample = sample_at(line, options, point, middle, false);
        if (!sample) {
            return std::nullopt;
        }
        samples.insert(samples.begin() + static_cast<std::ptrdiff_t>(k) + 1, *sample);
        ++added;
    }
    return samples;
}

/// The rounding of the distance at `sample`.
double distance_rounding(const Sample& sample, const Vec3& point) {
    constexpr double rounding = 64 * std::numeric_limits<double>::epsilon();
    return rounding * std::max({largest_magnitude(sample.point), largest_magnitude(point), sample.distance});
}

/// Whether the slope at `sample` is 0 to its rounding, so that its sign tells nothing of how the distance goes on.
bool is_flat(const Sample& sample, const Vec3& point) {
    return std::abs(sample.slope) <= distance_rounding(sample, point) * length(sample.first);
}

/// The slope of the distance just before and just after a sample.
struct SidedSlopes {
    double before = 0;
    double after = 0;
};

/// The slopes on either side of each of `samples`: its own slope, or where that is flat, the slopes its bending
/// shows half way to its neighbours. Where the distance is greatest at a sample (a point on the normal there beyond
/// the centre of curvature) it falls away on either side, towards a nearer foot; where it is least the sample is
/// the foot. The rounding of a flat slope alone would take either for the other, and an end or a joint of the
/// line where it lies would hide the feet on either side. Nothing where an evaluation fails.
std::optional<std::vector<SidedSlopes>> sided_slopes(const LineView& line, Options options, const Vec3& point,
                                                     const std::vector<Sample>& samples) {
    std::vector<SidedSlopes> slopes;
    for (std::size_t k = 0; k < samples.size(); ++k) {
        const Sample& sample = samples[k];
        if (!is_flat(sample, point)) {
            slopes.push_back({sample.slope, sample.slope});
            continue;
        }
        const std::optional<Sample> bent = sample_at(line, options, point, sample.station, true, sample.side);
        if (!bent) {
            return std::nullopt;
        }
        const double bending = dot(bent->first, bent->first) + dot(bent->point - point, bent->second);
        const double before = k > 0 ? samples[k - 1].station : sample.station;
        const double after = k + 1 < samples.size() ? samples[k + 1].station : sample.station;
        slopes.push_back({bending * (before - sample.station) / 2, bending * (after - sample.station) / 2});
    }
    return slopes;
}

/// What the steps in a bracket met: the nearest point, and whether they settled there (to the distance's rounding).
struct BracketFoot {
    StretchFoot nearest;
    bool settled_there = true;
};

/// The foot between `falling` and `rising`, the samples about a place where the distance stops falling: Newton steps
/// on its slope from `start`, each kept within the bracket that the slopes met so far leave, else halving it. Where
/// both samples lie on one corner, the corner.
std::optional<BracketFoot> settled_between(const LineView& line, Options options, const Vec3& point,
                                           const Sample& falling, const Sample& rising, double settled,
                                           std::optional<double> start) {
    StretchFoot nearest{rising.station, rising.distance, 0};
    if (falling.distance < nearest.distance) {
        nearest = {falling.station, falling.distance, 0};
    }
    double low = falling.station;
    double high = rising.station;
    if (!(low < high)) {
        return BracketFoot{nearest};
    }
    std::optional<Sample> last;
    double station = start && *start > low && *start < high
                         ? *start
                         : low + (high - low) * falling.slope / (falling.slope - rising.slope);
    for (int step = 1; step <= most_newton_steps; ++step) {
        last = sample_at(line, options, point, station, true);
        if (!last) {
            return std::nullopt;
        }
        const Sample& at = *last;
        if (at.distance <= nearest.distance) {
            nearest = {station, at.distance, step};
        }
        if (at.slope == 0) {
            break;
        }
        (at.slope < 0 ? low : high) = station;
        const double bending = dot(at.first, at.first) + dot(at.point - point, at.second);
        double next = station - at.slope / bending;
        if (!(bending > 0) || !(next > low && next < high)) {
            next = low + (high - low) / 2;
        }
        if (std::abs(next - station) <= settled || next <= low || next >= high) {
            break;
        }
        station = next;
    }
    return BracketFoot{nearest, !(nearest.distance < last->distance - distance_rounding(*last, point))};
}

/// The inside knots of a NURBS line repeated as often as its degree less one, where its curvature may jump (`bends`),
/// and those repeated as often as its degree or more, where its tangent may jump too (`corners`); elsewhere it bends
/// smoothly.
struct Knots {
    std::vector<double> bends;
    std::vector<double> corners;
};

Knots inside_knots(const Line& geometry) {
    Knots inside;
    const auto stored =
        std::min(geometry.knot.size(), static_cast<std::size_t>(std::max(geometry.nseg + geometry.degree - 1, 0)));
    const auto knots = std::span(geometry.knot).first(stored);
    for (auto run = knots.begin(); run != knots.end();) {
        const auto run_end = std::find_if(run, knots.end(), [&](double knot) { return knot != *run; });
        const bool inside_domain = *run > geometry.smin && *run < geometry.smax;
        const auto repeats = run_end - run;
        if (inside_domain && repeats >= geometry.degree) {
            inside.corners.push_back(*run);
        } else if (inside_domain && repeats >= geometry.degree - 1) {
            inside.bends.push_back(*run);
        }
        run = run_end;
    }
    return inside;
}

/// The nearest the point can come to the part [from, to] of the line: its distance from the box of the control
/// points whose hull holds that part, as the comparison sees them; 0 where no hull of them holds it.
double least_hull_distance(const NurbsFootSearch& search, double from, double to) {
    constexpr double largest = std::numeric_limits<double>::max();
    Vec3 low{largest, largest, largest};
    Vec3 high{-largest, -largest, -largest};
    const bool held = visit_hull_points(*search.line.geometry, from, to, [&](const Vec3& control) {
        const Vec3 compared = suppressed(control, search.options);
        for (int k = 0; k < 3; ++k) {
            low[k] = std::min(low[k], compared[k]);
            high[k] = std::max(high[k], compared[k]);
        }
    });
    if (!held) {
        return 0;
    }
    Vec3 outside;
    for (int k = 0; k < 3; ++k) {
        outside[k] = std::max({low[k] - search.point[k], search.point[k] - high[k], 0.0});
    }
    return length_in_range(outside);
}

/// Whether a transition segment may hold a foot nearer than `nearest` that its solver run passes over. Every point
/// of a curve lies within half its length of the middle of its chord, and the segment is no longer than its
/// stations' span times its pace at an end, where its grade and so its pace is greatest: so no point of it comes
/// nearer than the middle's distance less that half, nor lies farther than the distance and the half. Where the
/// point lies within the least radius of curvature of every place of it, the squared distance is convex along it
/// and holds one foot, which the run finds. Its curvature in plan is at most the larger of its end curvatures, at
/// its pace in plan squared, and its height, a parabola, adds a constant second derivative no larger than the change
/// of its tangent over its span. Seen from the side (x or y suppressed) a segment may slow to a stop: there the look
/// is always taken.
bool may_hide_a_nearer_foot(const NurbsFootSearch& search, const LineSegment& segment, double nearest) {
    const double span = segment.s1 - segment.s0;
    const Vec3 middle = (suppressed(segment.p0, search.options) + suppressed(segment.p1, search.options)) / 2.0;
    const double pace = std::max({1.0, length(segment.t0), length(segment.t1)});
    const double reach = span * pace / 2 * (1 + 1e-9);
    const double apart = length_in_range(search.point - middle);
    if (!std::isfinite(apart) || !std::isfinite(reach)) {
        return true;
    }
    if (apart - reach >= nearest) {
        return false;
    }
    const std::optional<int> suppressed_axis = search.options.suppressed_component();
    if (suppressed_axis && *suppressed_axis != 2) {
        return true;
    }
    const double plan_pace = segment.du / span;
    const double plan_pace_squared = plan_pace * plan_pace;
    const double bending = std::max(std::abs(segment.k0), std::abs(segment.k1)) * plan_pace_squared +
                           length(segment.t1 - segment.t0) / span;
    return !((apart + reach) * bending < plan_pace_squared);
}

/// Stations inside a transition segment that cut it into pieces over each of which it turns by a quarter turn at
/// most, and where its curvature passes 0, so that the tangents at the samples show every turn of it.
std::vector<double> transition_bends(const LineSegment& segment, double from, double to) {
    const double steepest = std::max(std::abs(segment.k0), std::abs(segment.k1));
    const double turning = steepest * segment.du * (to - from) / std::max(segment.s1 - segment.s0, 1e-300);
    const int pieces = static_cast<int>(std::clamp(std::ceil(turning / (std::numbers::pi / 2)), 1.0, 64.0));
    std::vector<double> bends;
    for (int k = 1; k < pieces; ++k) {
        bends.push_back(from + (to - from) * k / pieces);
    }
    if (const std::optional<double> flat = transition_station_of_curvature(segment, 0)) {
        bends.push_back(*flat);
    }
    std::sort(bends.begin(), bends.end());
    return bends;
}

std::optional<StretchFoot> nearest_within(const LineView& line, Options options, const Vec3& point,
                                          const Stretch& stretch, std::optional<double> start, int looks_left);

/// The foot in the bracket between `falling` and `rising`. Where the steps settle on a foot farther than a point they
/// met, an end of the bracket or a step on the way, the bracket holds a nearer foot that they passed, as where the
/// distance falls, rises and falls again into a cusp of a secondary axis between two samples; the point met is no
/// foot, as the distance still falls there. The bracket is then looked along as a stretch of its own, whose ends are
/// no feet. Nothing where an evaluation fails.
std::optional<StretchFoot> foot_in_bracket(const LineView& line, Options options, const Vec3& point,
                                           const Stretch& stretch, const Sample& falling, const Sample& rising,
                                           std::optional<double> start, int looks_left) {
    const std::optional<BracketFoot> settled =
        settled_between(line, options, point, falling, rising, settled_step * (stretch.to - stretch.from), start);
    if (!settled || settled->settled_there || looks_left == 0) {
        return settled ? std::optional(settled->nearest) : std::nullopt;
    }
    Stretch inside;
    inside.from = falling.station;
    inside.to = rising.station;
    inside.bends = stretch.bends;
    inside.corners = stretch.corners;
    inside.start_counts = inside.end_counts = false;
    const std::optional<StretchFoot> nearer = nearest_within(line, options, point, inside, start, looks_left - 1);
    return nearer && nearer->distance < settled->nearest.distance ? *nearer : settled->nearest;
}

/// `nearest_on_stretch`, looking along brackets again no more than `looks_left` times one inside the other.
std::optional<StretchFoot> nearest_within(const LineView& line, Options options, const Vec3& point,
                                          const Stretch& stretch, std::optional<double> start, int looks_left) {
    if (!(stretch.from < stretch.to)) {
        return std::nullopt;
    }
    const std::optional<std::vector<Sample>> samples = samples_of(line, options, point, stretch);
    const auto slopes = samples ? sided_slopes(line, options, point, *samples) : std::nullopt;
    if (!slopes) {
        return std::nullopt;
    }
    std::optional<StretchFoot> nearest;
    const auto offer = [&nearest](const StretchFoot& foot) {
        if (!nearest || foot.distance < nearest->distance) {
            nearest = foot;
        }
    };
    // The ends count as the stretch says, and so does a sample inside where the distance is least.
    for (std::size_t k = 0; k < samples->size(); ++k) {
        const bool falls_to = k == 0 ? stretch.start_counts : (*slopes)[k].before <= 0;
        const bool rises_from = k + 1 == samples->size() ? stretch.end_counts : (*slopes)[k].after >= 0;
        if (falls_to && rises_from) {
            offer({(*samples)[k].station, (*samples)[k].distance, 0});
        }
    }
    for (std::size_t k = 0; k + 1 < samples->size(); ++k) {
        Sample falling = (*samples)[k];
        Sample rising = (*samples)[k + 1];
        falling.slope = (*slopes)[k].after;
        rising.slope = (*slopes)[k + 1].before;
        if (falling.slope < 0 && rising.slope >= 0) {
            const std::optional<StretchFoot> foot =
                foot_in_bracket(line, options, point, stretch, falling, rising, start, looks_left);
            if (!foot) {
                return std::nullopt;
            }
            offer(*foot);
        }
    }
    return nearest;
}

}  // namespace

std::optional<StretchFoot> nearest_on_stretch(const LineView& line, Options options, const Vec3& point,
                                              const Stretch& stretch, std::optional<double> start) {
    return nearest_within(line, options, point, stretch, start, most_looks_inside);
}

namespace {

/// Segment `index` of the line cut to [from, to] as a stretch: its ends count as feet unless the foot may leave the
/// line beyond them, which it may only beyond the line's own ends, or those of the range, where the search goes on.
Stretch segment_stretch(const NurbsFootSearch& search, std::size_t index, double from, double to) {
    const std::vector<LineSegment>& segments = search.line.geometry->geo;
    const LineSegment& segment = segments[index];
    const bool open_start = index == 0 || segment.s0 < search.low - search.tolerance;
    const bool open_end = index + 1 == segments.size() || segment.s1 > search.high + search.tolerance;
    Stretch stretch;
    stretch.from = from;
    stretch.to = to;
    stretch.start_counts = !(open_start && search.extends);
    stretch.end_counts = !(open_end && search.extends);
    return stretch;
}

/// The pieces of [from, to], a stretch of `segment` of a NURBS line, between the cusps of the secondary axis beside
/// it, each kept clear of them (`clear_of_cusps`); [from, to] itself on the line. About a cusp the axis's tangent
/// vanishes and turns back, so that the slope of the distance changes sign there without the samples' tangents
/// showing a turn, and a foot between two cusps would be passed over.
std::vector<std::pair<double, double>> cusp_pieces(const NurbsFootSearch& search, const LineSegment& segment,
                                                   double from, double to) {
    std::vector<double> cusps = search.offset != 0 ? sampled_offset_turns(search.line, segment) : std::vector<double>{};
    std::erase_if(cusps, [from, to](double cusp) { return !(cusp > from && cusp < to); });
    std::vector<double> ends{from};
    ends.insert(ends.end(), cusps.begin(), cusps.end());
    ends.push_back(to);
    std::vector<std::pair<double, double>> pieces;
    for (std::size_t k = 1; k < ends.size(); ++k) {
        pieces.push_back(clear_of_cusps(cusps, segment, ends[k - 1], ends[k]));
    }
    return pieces;
}

/// Looks along `stretch`, from the walk's foot `found` where it lies there, and keeps a foot nearer than `nearest`.
void look_along(const NurbsFootSearch& search, const Stretch& stretch, const StretchFoot& found, double& nearest,
                std::optional<StretchFoot>& nearer) {
    const bool inside = found.station >= stretch.from && found.station <= stretch.to;
    const std::optional<double> start = inside ? std::optional<double>(found.station) : std::nullopt;
    const auto foot = nearest_on_stretch(search.line, search.options, search.point, stretch, start);
    if (foot && foot->distance < nearest) {
        nearer = foot;
        nearest = foot->distance;
    }
}

}  // namespace

std::optional<StretchFoot> nearer_nurbs_foot(const NurbsFootSearch& search, const StretchFoot& found) {
    const Line& geometry = *search.line.geometry;
    if (!has_control_points(geometry)) {
        return std::nullopt;
    }
    const Knots knots = inside_knots(geometry);
    std::optional<StretchFoot> nearer;
    double nearest = found.distance - nearer_fraction * search.tolerance;
    const std::vector<LineSegment>& segments = geometry.geo;
    for (std::size_t index = 0; index < segments.size(); ++index) {
        const LineSegment& segment = segments[index];
        const double from = std::max(segment.s0, search.low);
        const double to = std::min(segment.s1, search.high);
        if (!(from < to) || least_hull_distance(search, from, to) - search.offset >= nearest) {
            continue;
        }
        const std::optional<std::vector<double>> brackets =
            search.offset == 0 ? distance_slope_brackets(geometry, search.options, search.point, from, to, nearest)
                               : std::nullopt;
        for (const auto& [start, end] : cusp_pieces(search, segment, from, to)) {
            Stretch stretch = segment_stretch(search, index, start, end);
            // The axis turns back at a cusp, and its point there is a foot like any other.
            stretch.start_counts = stretch.start_counts || start != from;
            stretch.end_counts = stretch.end_counts || end != to;
            stretch.bends = knots.bends;
            stretch.corners = knots.corners;
            if (brackets) {
                stretch.brackets = *brackets;
            }
            look_along(search, stretch, found, nearest, nearer);
        }
    }
    return nearer;
}

std::optional<StretchFoot> nearer_transition_foot(const NurbsFootSearch& search, const StretchFoot& found) {
    std::optional<StretchFoot> nearer;
    double nearest = found.distance - nearer_fraction * search.tolerance;
    const std::vector<LineSegment>& segments = search.line.geometry->geo;
    for (std::size_t index = 0; index < segments.size(); ++index) {
        const LineSegment& segment = segments[index];
        const double from = std::max(segment.s0, search.low);
        const double to = std::min(segment.s1, search.high);
        if (!is_transition_segment(segment) || !(from < to) || !may_hide_a_nearer_foot(search, segment, nearest)) {
            continue;
        }
        const std::vector<double> bends = transition_bends(segment, from, to);
        Stretch stretch = segment_stretch(search, index, from, to);
        stretch.bends = bends;
        look_along(search, stretch, found, nearest, nearer);
    }
    return nearer;
}

}  // namespace qvx::geo::search
