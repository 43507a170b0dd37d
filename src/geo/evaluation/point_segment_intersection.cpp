// A chord of given length on a line with a chosen point of it in a plane.

#include "qvx/geo/evaluation/point_segment_intersection.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <iterator>
#include <limits>
#include <optional>
#include <vector>

#include "line_search_support.h"
#include "secondary_axis_derivatives.h"
#include "qvx/geo/evaluation/module_state.h"
#include "qvx/geo/numeric/tolerances.h"
#include "qvx/geo/numeric/vector_algebra.h"
#include "qvx/geo/storage/line_item.h"

namespace qvx::geo {

namespace {

/// The determinant below which the system counts as flat, relative to the domain's length squared.
constexpr double flat_relative = 1e-8;

/// Starts spread over the domain for further runs where the first settled off a chord.
constexpr int further_starts = 16;

/// Newton steps on the two residuals at most after a run that ended off the chord, and the least share of a step
/// tried where the whole one leaves the bounds or comes no closer.
constexpr int most_polishing_steps = 30;
constexpr double least_step_share = 1.0 / 64;

/// The rounding of a chord's point and length, relative to the size of the line's stations, the chord and the
/// plane point: two units in the last place, as near as stations that size can be chosen. No more, as a search
/// that takes a placement within it for placed stops there: twenty units let chords on lines of stations from
/// 1e11 up be answered placed several length tolerances off, where the search could have come within one.
constexpr double rounding_relative = 2 * std::numeric_limits<double>::epsilon();

/// The weight of the offset residual beside the squared length's: twice the chord's length, from a chord of half
/// a unit up, where the offset's slopes are the smaller.
double offset_weight(double chord) {
    return std::max(2 * std::fabs(chord), 1.0);
}

}  // namespace

int QDB_GEO_GAXPSEGMENT_SOLVER::EVAL(const Vector& x, double& value, Vector& gradient, Matrix& hessian) {
    const search::Derivatives first = search::derivatives_along_axis(line_, options_, x[0]);
    if (is_failure(first.code)) {
        return first.code;
    }
    const search::Derivatives second = search::derivatives_along_axis(line_, options_, x[1]);
    if (is_failure(second.code)) {
        return second.code;
    }
    const double e = fraction_;
    const Vec3 chord_point = (1 - e) * first.point + e * second.point;
    const Vec3 chord = first.point - second.point;
    // The offset is weighed as the squared length's slopes grow, by twice the chord's length: beside them the
    // offset's would drown in the rounding of the system the solver forms, a long chord settling off the plane.
    // The weight leaves the zeros and the Newton steps as they are.
    const double weight = offset_weight(chord_);
    const double r1 = weight * dot(chord_point - plane_point_, normal_);
    const double r2 = dot(chord, chord) - chord_ * chord_;
    value = r1 * r1 + r2 * r2;
    // The Jacobian by rows (r1, r2) and columns (s1, s2).
    const double a = weight * (1 - e) * dot(first.first, normal_);
    const double b = 2 * dot(chord, first.first);
    const double c = weight * e * dot(second.first, normal_);
    const double d = -2 * dot(chord, second.first);
    gradient = {a * r1 + b * r2, c * r1 + d * r2};
    hessian = {a * a + b * b, a * c + b * d, a * c + b * d, c * c + d * d};
    return eval_code::done;
}

namespace {

/// What one run reached: the stations, the solver's result, and how far its chord misses the plane and its length.
struct Placement {
    std::array<double, 2> stations{};
    SolverResult solved;
    double miss = 0;
};

/// The larger of the chord point's offset from the plane along `unit_normal` and the chord's error in length, at
/// the stations `x` on the axis `line` follows; none where the line cannot be evaluated there.
std::optional<double> chord_miss(const LineView& line, Options options, const Vec3& plane_point,
                                 const Vec3& unit_normal, double chord, double fraction, const std::array<double, 2>& x) {
    const search::Derivatives first = search::derivatives_along_axis(line, options, x[0]);
    const search::Derivatives second = search::derivatives_along_axis(line, options, x[1]);
    if (is_failure(first.code) || is_failure(second.code)) {
        return std::nullopt;
    }
    const Vec3 chord_point = (1 - fraction) * first.point + fraction * second.point;
    return std::max(std::fabs(dot(chord_point - plane_point, unit_normal)),
                    std::fabs(length(first.point - second.point) - std::fabs(chord)));
}

/// How far a chord may lie off its plane and its length and count as placed: the length tolerance, or on a line
/// so large that rounding alone misses by more, that rounding.
double placed_within(const LineView& line, const Vec3& plane_point, double chord) {
    const double size = std::max({std::fabs(line.given->smin), std::fabs(line.given->smax), std::fabs(chord),
                                  std::fabs(plane_point[0]), std::fabs(plane_point[1]), std::fabs(plane_point[2])});
    return std::max(QDB_GEOX_GET_DLTOL(), rounding_relative * size);
}

/// The start nearest `s1` from which both stations start between `low` and the end with the chord's whole length
/// between them (a negative chord runs back), or the lower bound or the end where the chord is longer.
double full_length_start(const LineView& line, double s1, double chord, double low) {
    const double end = line.given->smax;
    if (chord >= 0) {
        return std::clamp(s1, low, std::max(low, end - chord));
    }
    return std::clamp(s1, std::min(end, low - chord), end);
}

/// The stations a run starts from: `s1` and min(`s1` + `chord`, end). A start at or beyond the end, or a chord's
/// length or more before the lower bound, would start both stations at one bound, a chord of length 0 whose
/// system is flat, so it is taken back into the domain first, as far before the end as the chord is long.
std::array<double, 2> start_pair(const LineView& line, double s1, double chord, double low) {
    const double end = line.given->smax;
    if (chord > 0 && (s1 >= end || s1 + chord <= low)) {
        s1 = full_length_start(line, s1, chord, low);
    }
    return {s1, std::min(s1 + chord, end)};
}

/// The stations a run for the chord the other way round starts from: `s1` and max(`s1` - `chord`, `low`) (for a
/// negative chord min(`s1` - `chord`, `high`)). A start at or beyond the bound the second station runs to, or beyond
/// the other, is first taken within the bounds, as far from that bound as the chord is long where they allow it,
/// so that both stations do not start at one bound.
std::array<double, 2> reversed_start_pair(double s1, double chord, double low, double high) {
    if (chord > 0) {
        if (s1 <= low || s1 > high) {
            s1 = std::clamp(s1, std::min(low + chord, high), high);
        }
        return {s1, std::max(s1 - chord, low)};
    }
    if (s1 >= high || s1 < low) {
        s1 = std::clamp(s1, low, std::max(high + chord, low));
    }
    return {s1, std::min(s1 - chord, high)};
}

/// Bisections of the station at a chord's length from an end: within a billionth of the domain of it.
constexpr int end_bisections = 30;

/// Points of the line per further start, taken at even stations, along which its length is measured to spread
/// the further starts, and the bisections of a further start's second station between two of them.
constexpr int samples_per_start = 1;
constexpr int start_bisections = 0;

/// The station between `near` and `far` whose point lies the chord's length from `from`, by `bisections`
/// bisections on the line's points (`near`'s lies nearer, `far`'s as far or farther); none where the line cannot
/// be evaluated.
std::optional<double> station_at_chord_length(const LineView& line, Options options, const Vec3& from, double near,
                                              double far, double chord, int bisections) {
    for (int k = 0; k < bisections; ++k) {
        const double middle = (near + far) / 2;
        const search::Derivatives point = search::derivatives_along_axis(line, options, middle);
        if (is_failure(point.code)) {
            return std::nullopt;
        }
        (length(point.point - from) < std::fabs(chord) ? near : far) = middle;
    }
    return (near + far) / 2;
}

/// The pairs of stations at each end of the domain whose points lie the chord's length apart, one station at the
/// end, in the chord's order; none at an end from which the whole line lies nearer. Stations taken a chord's
/// length apart may lie much farther apart where the line runs fast by its stations, as near the end of a NURBS
/// line whose last span is short, so that no run from them reaches a chord at that end.
std::vector<std::array<double, 2>> pairs_at_ends(const LineView& line, Options options, double chord) {
    const double start = line.given->smin;
    const double end = line.given->smax;
    std::vector<std::array<double, 2>> pairs;
    for (const double anchor : {start, end}) {
        const double far = anchor == start ? end : start;
        const search::Derivatives from = search::derivatives_along_axis(line, options, anchor);
        const search::Derivatives reach = search::derivatives_along_axis(line, options, far);
        if (chord == 0 || is_failure(from.code) || is_failure(reach.code) ||
            length(reach.point - from.point) < std::fabs(chord)) {
            continue;
        }
        const std::optional<double> other =
            station_at_chord_length(line, options, from.point, anchor, far, chord, end_bisections);
        if (!other) {
            continue;
        }
        const bool anchor_first = (anchor == start) == (chord > 0);
        pairs.push_back(anchor_first ? std::array<double, 2>{anchor, *other} : std::array<double, 2>{*other, anchor});
    }
    return pairs;
}

/// The line's points at even stations over its domain, and the length of the polyline through them up to each.
struct EvenSamples {
    std::vector<double> stations;
    std::vector<Vec3> points;
    std::vector<double> lengths;
};

/// `count` + 1 points at even stations from the start to the end; none where the line cannot be evaluated.
std::optional<EvenSamples> even_samples(const LineView& line, Options options, int count) {
    const double start = line.given->smin;
    const double width = line.given->smax - start;
    EvenSamples samples;
    for (int k = 0; k <= count; ++k) {
        const double station = start + width * k / count;
        const search::Derivatives point = search::derivatives_along_axis(line, options, station);
        if (is_failure(point.code)) {
            return std::nullopt;
        }
        samples.lengths.push_back(k == 0 ? 0 : samples.lengths.back() + length(point.point - samples.points.back()));
        samples.stations.push_back(station);
        samples.points.push_back(point.point);
    }
    return samples;
}

/// The station at `share` of the polyline's length through `samples`, its points' stations linear between them.
double station_at_share(const EvenSamples& samples, double share) {
    const std::vector<double>& lengths = samples.lengths;
    const double wanted = lengths.back() * share;
    const auto after = std::upper_bound(lengths.begin(), lengths.end(), wanted);
    const auto index = std::clamp<std::ptrdiff_t>(std::distance(lengths.begin(), after), 1,
                                                  static_cast<std::ptrdiff_t>(lengths.size()) - 1);
    const double piece = lengths[index] - lengths[index - 1];
    const double within = piece > 0 ? (wanted - lengths[index - 1]) / piece : 0;
    return samples.stations[index - 1] + within * (samples.stations[index] - samples.stations[index - 1]);
}

/// The pair a further run starts from at `s1`: `s1`, and the station where the line's point first lies the
/// chord's length from its point, looked for at the samples beyond `s1` (towards the end, or the start for a
/// negative chord) and found between two of them; as the first run's (`start_pair`) where the line ends nearer.
std::array<double, 2> further_pair(const LineView& line, Options options, const EvenSamples& samples, double s1,
                                   double chord, double low) {
    const search::Derivatives first = search::derivatives_along_axis(line, options, s1);
    if (chord != 0 && !is_failure(first.code)) {
        const bool forward = chord > 0;
        double near = s1;
        for (std::size_t k = 0; k < samples.stations.size(); ++k) {
            const std::size_t at = forward ? k : samples.stations.size() - 1 - k;
            const double station = samples.stations[at];
            if (forward ? station <= s1 : station >= s1) {
                continue;
            }
            if (length(samples.points[at] - first.point) >= std::fabs(chord)) {
                if (const std::optional<double> second = station_at_chord_length(
                        line, options, first.point, near, station, chord, start_bisections)) {
                    return {s1, *second};
                }
                break;
            }
            near = station;
        }
    }
    return start_pair(line, s1, chord, low);
}

/// The pairs further runs start from: at `further_starts` stations spread evenly by the line's length (where it
/// runs much faster by its stations in one stretch than in another, starts spread by stations leave stretches of
/// it far from any), each with its second station the chord's length away (`further_pair`); at even stations
/// (`start_pair`) where the line cannot be evaluated at its samples.
std::vector<std::array<double, 2>> pairs_spread_by_length(const LineView& line, Options options, double chord,
                                                          double low) {
    std::vector<std::array<double, 2>> pairs;
    const std::optional<EvenSamples> samples = even_samples(line, options, further_starts * samples_per_start);
    for (int k = 0; k < further_starts; ++k) {
        const double share = (k + 0.5) / further_starts;
        if (!samples || !(samples->lengths.back() > 0)) {
            const double s1 = line.given->smin + (line.given->smax - line.given->smin) * share;
            pairs.push_back(start_pair(line, s1, chord, low));
            continue;
        }
        pairs.push_back(further_pair(line, options, *samples, station_at_share(*samples, share), chord, low));
    }
    return pairs;
}

/// The solver's option bits that lift its bounds; the caller's station-handling bits are the same bits.
constexpr int lifting_bounds = solver_options::unbounded | solver_options::unbounded_too;

/// One run of the chord's objective from `stations` with the solver's option word `solver_word`, and its miss
/// (`chord_miss`).
std::optional<Placement> run_from(QDB_GEO_GAXPSEGMENT_SOLVER& objective, const LineView& line, Options options,
                                  int solver_word, const Vec3& plane_point, const Vec3& unit_normal, double chord,
                                  double fraction, const std::array<double, 2>& stations, const SolverLimits<2>& limits,
                                  double flat) {
    Placement placement;
    placement.stations = stations;
    placement.solved = QDB_GEOX_SOLVE<2>(objective, solver_word, placement.stations, limits, flat * flat);
    if (is_failure(placement.solved.status)) {
        return std::nullopt;
    }
    // The solver lets a station pass a bound by its step tolerance; a bounded run's stations are taken within the
    // bounds, and the miss measured there.
    if ((solver_word & lifting_bounds) == 0) {
        placement.stations = {std::clamp(placement.stations[0], limits[0], limits[1]),
                              std::clamp(placement.stations[1], limits[2], limits[3])};
    }
    const std::optional<double> miss =
        chord_miss(line, options, plane_point, unit_normal, chord, fraction, placement.stations);
    placement.miss = miss.value_or(std::numeric_limits<double>::infinity());
    return placement;
}

/// Whether both stations lie within `limits`.
bool within(const std::array<double, 2>& stations, const SolverLimits<2>& limits) {
    return stations[0] >= limits[0] && stations[0] <= limits[1] && stations[1] >= limits[2] && stations[1] <= limits[3];
}

/// Moves `placement` along `step`, or the first of its halvings (down to `least_step_share`) that stays within
/// `limits` and lowers the miss; whether one did.
bool step_closer(const LineView& line, Options options, const Vec3& plane_point, const Vec3& unit_normal,
                 double chord, double fraction, const SolverLimits<2>& limits, const std::array<double, 2>& step,
                 Placement& placement) {
    for (double share = 1; share >= least_step_share; share /= 2) {
        const std::array<double, 2> next = {placement.stations[0] + share * step[0],
                                            placement.stations[1] + share * step[1]};
        if (!within(next, limits)) {
            continue;
        }
        const std::optional<double> miss = chord_miss(line, options, plane_point, unit_normal, chord, fraction, next);
        if (miss && *miss < placement.miss) {
            placement.stations = next;
            placement.miss = *miss;
            return true;
        }
    }
    return false;
}

/// Newton steps on the square system of the two residuals (the chord point's offset along `unit_normal`, the
/// squared length's error) from the stations `placement` reached, each taken (or halved, `step_closer`) while it
/// stays within `limits` and lowers the miss. The solver stops where the gradient of the summed squares is small, which where the plane
/// meets the line at a grazing angle it is while the chord point still lies off the plane.
void polish(const LineView& line, Options options, const Vec3& plane_point, const Vec3& unit_normal, double chord,
            double fraction, const SolverLimits<2>& limits, Placement& placement) {
    const double e = fraction;
    for (int step = 0; step < most_polishing_steps; ++step) {
        const std::array<double, 2>& x = placement.stations;
        const search::Derivatives first = search::derivatives_along_axis(line, options, x[0]);
        const search::Derivatives second = search::derivatives_along_axis(line, options, x[1]);
        if (is_failure(first.code) || is_failure(second.code)) {
            return;
        }
        const Vec3 spanned = first.point - second.point;
        const double r1 = dot((1 - e) * first.point + e * second.point - plane_point, unit_normal);
        const double r2 = dot(spanned, spanned) - chord * chord;
        const double a = (1 - e) * dot(first.first, unit_normal);
        const double b = e * dot(second.first, unit_normal);
        const double c = 2 * dot(spanned, first.first);
        const double d = -2 * dot(spanned, second.first);
        const double determinant = a * d - b * c;
        if (determinant == 0 || !std::isfinite(determinant)) {
            return;
        }
        const std::array<double, 2> newton = {-(d * r1 - b * r2) / determinant, -(a * r2 - c * r1) / determinant};
        if (!step_closer(line, options, plane_point, unit_normal, chord, fraction, limits, newton, placement)) {
            return;
        }
    }
}

/// Where the run from the caller's start settled off any chord (on a secondary axis that creeps about a cusp the
/// objective's slopes vanish with the axis's pace; from a start near an end the run may be held at a bound), the
/// placement within `tolerance` whose first station lies nearest the caller's start among the runs
/// `finished_run` makes from the chords at the ends (`pairs_at_ends`) and from stations spread by the line's
/// length (`pairs_spread_by_length`).
template <typename Run>
std::optional<Placement> placement_from_further_starts(const LineView& line, Options options, double start,
                                                       double chord, double low, double tolerance,
                                                       Run&& finished_run) {
    std::vector<std::array<double, 2>> pairs = pairs_at_ends(line, options, chord);
    const std::vector<std::array<double, 2>> spread = pairs_spread_by_length(line, options, chord, low);
    pairs.insert(pairs.end(), spread.begin(), spread.end());
    std::optional<Placement> nearest;
    for (const std::array<double, 2>& pair : pairs) {
        const std::optional<Placement> placement = finished_run(pair);
        if (placement && placement->miss <= tolerance &&
            (!nearest ||
             std::fabs(placement->stations[0] - start) < std::fabs(nearest->stations[0] - start))) {
            nearest = placement;
        }
    }
    return nearest;
}

int place_chord(const LineView& line, Options options, const Vec3& plane_point, const Vec3& normal, double chord,
                double fraction, double& s1, double& s2) {
    // A start, plane, chord or fraction that is no finite number leaves nothing to search from or for.
    const bool finite = std::isfinite(s1) && is_finite(plane_point) && is_finite(normal) && std::isfinite(chord) &&
                        std::isfinite(fraction);
    if (!line || !finite) {
        return eval_code::failed;
    }
    const double start = line.given->smin;
    const double end = line.given->smax;
    const double margin = options.station_handling() != 0 ? std::fabs(chord) : 0;
    const double low = start - margin;
    const double high = end + margin;
    // The offset from the plane is weighed along the unit normal, so that the solver's tolerance measures it
    // whatever the length of the normal given (a zero normal, which has no direction, is taken as it is).
    const Vec3 unit_normal = direction_of(normal).value_or(normal);
    QDB_GEO_GAXPSEGMENT_SOLVER objective(line, options, plane_point, unit_normal, chord, fraction);
    // The system's determinant grows with the offset's weight; the flatness bit keeps its measure.
    const double flat = (end - start) * flat_relative * offset_weight(chord);
    const SolverLimits<2> limits{low, high, low, high};
    const int at_bounds = solver_status::cut_at_bound(0) | solver_status::cut_at_bound(1);
    const double tolerance = placed_within(line, plane_point, chord);
    // A run that ended off the chord by more than the length tolerance, held at no bound, is finished by
    // Newton steps on the residuals themselves, within the bounds.
    const auto run_with = [&](int solver_word, const std::array<double, 2>& from) {
        std::optional<Placement> run = run_from(objective, line, options, solver_word, plane_point, unit_normal, chord,
                                                fraction, from, limits, flat);
        if (run && run->miss > tolerance && (run->solved.status & at_bounds) == 0) {
            polish(line, options, plane_point, unit_normal, chord, fraction, limits, *run);
        }
        return run;
    };
    // The chord's bounds hold whatever the option word: its station-handling bits, which as the solver's lift its
    // bounds, tell only how the line's stations are read. A run left free of the bounds crosses stretches where
    // the line beyond its ends runs wild, where a bounded one is held at a bound at once, so with those bits a
    // free run that places the chord within the bounds is taken; any other run is bounded.
    const auto finished_run = [&](const std::array<double, 2>& from) {
        if (options.has(lifting_bounds)) {
            std::optional<Placement> free = run_with(options.word(), from);
            if (free && free->miss <= tolerance && within(free->stations, limits)) {
                return free;
            }
        }
        return run_with(options.word() & ~lifting_bounds, from);
    };
    std::optional<Placement> placed = finished_run(start_pair(line, s1, chord, low));
    if (!placed) {
        return eval_code::failed;
    }
    // From a start so near an end that the stations start much closer than the chord is long (or a negative
    // chord's start before it), the run may settle where both stations meet with the chord point in the plane,
    // where the length's slopes vanish; a run from the start with the chord's whole length comes closer.
    const double full_start = full_length_start(line, s1, chord, low);
    if (placed->miss > tolerance && full_start != s1) {
        if (const std::optional<Placement> again = finished_run(start_pair(line, full_start, chord, low));
            again && again->miss < placed->miss) {
            placed = again;
        }
    }
    // A run that ended off the chord (beside a cusp, where the plane meets the line at a grazing angle far from
    // the start, or held at a bound from a start near an end though a chord exists) is run again from stations
    // over the whole domain; where none of them places the chord either, the first run's stations stand.
    if (placed->miss > tolerance) {
        if (const std::optional<Placement> further =
                placement_from_further_starts(line, options, s1, chord, low, tolerance, finished_run)) {
            placed = further;
        }
    }
    // The conditions hold as well for a chord whose second station lies before its first (after it, for a negative
    // chord). Runs from stations in the chord's order seldom wander there, so where none placed the chord a run starts
    // from the stations the other way round; a chord placed in the chord's order is kept as found.
    if (placed->miss > tolerance) {
        if (const std::optional<Placement> reversed = finished_run(reversed_start_pair(s1, chord, low, high));
            reversed && reversed->miss <= tolerance) {
            placed = reversed;
        } else if (const std::optional<Placement> further =
                       placement_from_further_starts(line, options, s1, -chord, low, tolerance, finished_run)) {
            placed = further;
        }
    }
    SolverResult solved = placed->solved;
    // The bound bits tell the caller that no chord was placed: a run cut at a bound on its way that still placed
    // the chord answers without them, and a chord no run placed is answered as the search held at the bounds
    // answers it, so that no answer without a bound bit leaves its point off the plane or its length off.
    if (placed->miss <= tolerance) {
        solved.status &= ~at_bounds;
    } else if ((solved.status & at_bounds) == 0) {
        solved.status |= at_bounds;
    }
    s1 = placed->stations[0];
    s2 = placed->stations[1];
    if (tracing(debug_bit::searches)) {
        TraceLine::search("QDB_GEO_GAXPSEGM", "GLN", line.given->nr, options.word())
            .vector("X0=", plane_point)
            .real("S1=", s1)
            .real("S2=", s2)
            .integer("IER=", solved.status, 4)
            .write();
    }
    return solved.status;
}

}  // namespace

int QDB_GEO_GAXPSEGMENT8(std::span<const int> descriptor, Options options, const Vec3& plane_point,
                         const Vec3& normal, double chord, double fraction, double& s1, double& s2) {
    return place_chord(search::view_of_item(descriptor), options, plane_point, normal, chord, fraction, s1, s2);
}

int QDB_GEO_GAXPSEGMENT1(std::span<const int> descriptor, Options options, const Vec3f& plane_point,
                         const Vec3f& normal, float chord, float fraction, float& s1, float& s2) {
    double wide_s1 = s1;
    double wide_s2 = s2;
    int code = QDB_GEO_GAXPSEGMENT8(descriptor, options, convert<double>(plane_point), convert<double>(normal), chord,
                                    fraction, wide_s1, wide_s2);
    if (!is_failure(code) && !(is_finite_float(wide_s1) && is_finite_float(wide_s2))) {
        // A chord reaching beyond the largest float has no single-precision stations.
        code = eval_code::failed;
    }
    if (!is_failure(code)) {
        s1 = static_cast<float>(wide_s1);
        s2 = static_cast<float>(wide_s2);
    }
    return code;
}

}  // namespace qvx::geo
