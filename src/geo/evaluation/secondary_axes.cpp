// The secondary axes of a line: eccentric axes at offsets in the line's frame, and axes replaced by another
// line.

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

#include "evaluation/axis_visits.h"
#include "evaluation/line_caches.h"
#include "evaluation/line_geometry.h"
#include "evaluation/line_search_support.h"
#include "evaluation/secondary_axis_derivatives.h"
#include "qvx/geo/evaluation/axis_frames.h"
#include "qvx/geo/evaluation/line_evaluation.h"
#include "qvx/geo/numeric/flat_frames.h"
#include "qvx/geo/storage/line_item.h"
#include "qvx/geo/storage/line_reading.h"
#include "qvx/geo/storage/secondary_axis_offsets.h"

namespace qvx::geo {

namespace {

/// Whether the visits from `visit` on hold `line` followed along its own secondary axis.
bool visiting(const AxisVisit* visit, const LineView& line) {
    for (; visit; visit = visit->outer) {
        if (visit->geometry == line.geometry && visit->secondary == line.secondary) {
            return true;
        }
    }
    return false;
}

/// Whether `axis` takes an eccentricity from an axis variable of `geometry`.
bool varies(const SecondaryAxis& axis, const Line& geometry) {
    return !geometry.var.empty() && (axis.var1_first > 0 || axis.var2_first > 0);
}

/// Replaces the point and derivatives by those of the replacing line at `station`, extended beyond its ends.
int replace(const LineHandle& replacing, const AxisVisit& here, double station, LinePoint& result) {
    const LineView line = view_line(replacing.get());
    if (visiting(&here, line)) {
        return eval_code::failed;
    }
    LinePoint replaced;
    const int code =
        evaluate_line(line, Options(Options::extend), station, {true, true, false, false}, replaced, &here);
    if (is_failure(code)) {
        return code;
    }
    result.point = replaced.point;
    result.tangent = replaced.tangent;
    result.second_derivative = replaced.second_derivative;
    return eval_code::done;
}

/// The secondary-axis record `secondary` of `geometry`; null where it has none.
const SecondaryAxis* axis_record(const Line& geometry, int secondary) {
    const auto axis = std::find_if(geometry.sec.begin(), geometry.sec.end(),
                                   [secondary](const SecondaryAxis& entry) { return entry.id == secondary; });
    return axis == geometry.sec.end() ? nullptr : &*axis;
}

/// The line that a secondary axis follows in place of its eccentricities.
struct Replacing {
    LineHandle line;          ///< null where the axis names none, or a line that does not exist
    bool unreadable = false;  ///< the line named exists but cannot be read
};

/// The line replacing `axis`. A line that does not exist leaves the axis its eccentric form; one that exists
/// but cannot be read gives the axis no point, since its eccentric form would lie elsewhere.
Replacing replacing_line(int slot, const SecondaryAxis& axis) {
    if (axis.ref_nr <= 0) {
        return {};
    }
    const std::array descriptor{slot, line_kind::axis, axis.ref_nr};
    LineHandle line = QDB_GEO_GET_GLN_ITEM(descriptor);
    if (line) {
        return {std::move(line), false};
    }
    if (ASSERT_QDB_STATE(slot)) {
        return {nullptr, true};
    }
    const std::optional<bool> stored = line_has_records(slot, line_kind::axis, axis.ref_nr);
    return {nullptr, !stored || *stored};
}

/// The share of the domain over which the change of an offset is taken.
constexpr double offset_difference_share = 1e-6;

/// The vector by which `axis` moves the point of `main` (the line itself) at `station`; nothing where the line
/// has no point there or the vector is not finite.
std::optional<Vec3> offset_vector(const LineView& main, const SecondaryAxis& axis, double station) {
    LinePoint on;
    if (is_failure(evaluate_line(main, Options(Options::unclamped), station, {.tangent = true}, on, nullptr))) {
        return std::nullopt;
    }
    const Line& geometry = *main.geometry;
    const std::span<const AxisVariableSegment> table =
        varies(axis, geometry) ? variable_table(main) : std::span<const AxisVariableSegment>{};
    const Vec3 moved =
        secondary_axis_point(axis, table, Vec3{}, QVX_FLIB_GSET_TGXUP8(on.tangent, geometry.tnorm), station);
    return is_finite(moved) ? std::optional<Vec3>(moved) : std::nullopt;
}

/// The stations where the variable segments that make the offsets of `axis` start, in order: there an offset may
/// jump or bend.
std::vector<double> offset_starts(const SecondaryAxis& axis, std::span<const AxisVariableSegment> table) {
    std::vector<double> starts;
    for (const auto& [first, last] :
         {std::pair{axis.var1_first, axis.var1_last}, std::pair{axis.var2_first, axis.var2_last}}) {
        const auto count = static_cast<int>(table.size());
        for (int position = std::max(first, 1); first > 0 && position <= std::min(last, count); ++position) {
            // A start that is not finite (from a damaged record) cuts nothing and could not be put in order.
            const double start = table[static_cast<std::size_t>(position - 1)].start;
            if (std::isfinite(start)) {
                starts.push_back(start);
            }
        }
    }
    std::sort(starts.begin(), starts.end());
    starts.erase(std::unique(starts.begin(), starts.end()), starts.end());
    return starts;
}

/// Where the three stations that the change of an offset at `sigma` is taken over lie about it: -1 all
/// behind it, 0 about it, 1 all ahead of it. They keep within the segment the evaluation takes at `sigma` (the later
/// one at a joint), whose own derivatives they are added to, since the line's bending may change at its joints, and
/// within the variable segment that gives the offset there (one starting at `sigma` gives it), across whose start
/// the offset may jump.
double difference_side(const Line& geometry, std::span<const double> starts, double sigma, double step) {
    const auto later =
        std::upper_bound(geometry.geo.begin(), geometry.geo.end(), sigma,
                         [](double station, const LineSegment& segment) { return station < segment.s0; });
    if (later == geometry.geo.begin()) {
        return 0;
    }
    double low = (later - 1)->s0;
    double high = (later - 1)->s1;
    const auto next_start = std::upper_bound(starts.begin(), starts.end(), sigma);
    if (next_start != starts.end()) {
        high = std::min(high, std::nextafter(*next_start, low));
    }
    if (next_start != starts.begin()) {
        low = std::max(low, *(next_start - 1));
    }
    const bool room_behind = sigma - 2 * step >= low;
    const bool room_ahead = sigma + 2 * step <= high;
    if (sigma - step < low && room_ahead) {
        return 1;
    }
    if (sigma + step > high && room_behind) {
        return -1;
    }
    return 0;
}

/// The offset axis that `line` follows, where its offset is its own (no replacing line); null otherwise.
const SecondaryAxis* offset_axis(const LineView& line) {
    if (line.secondary <= 0) {
        return nullptr;
    }
    const SecondaryAxis* axis = axis_record(*line.geometry, line.secondary);
    if (!axis) {
        return nullptr;
    }
    const Replacing replacing = replacing_line(line.geometry->slot, *axis);
    return replacing.line || replacing.unreadable ? nullptr : axis;
}

}  // namespace

int evaluate_along_followed_axis(const LineView& line, Options options, double station, LinePoint& result) {
    const int code = QDB_GEO_GAXIS8(line, options, station, {.tangent = true, .second_derivative = true}, result);
    if (is_failure(code)) {
        return code;
    }
    const SecondaryAxis* axis = offset_axis(line);
    const double start = line.given->smin;
    const double end = line.given->smax;
    const double step = offset_difference_share * (end - start);
    const double sigma = options.clamps() ? std::min(std::max(station, start), end) : station;
    if (!axis || !(step > 0) || (options.extends() && (station < start || station > end)) || !(sigma >= start) ||
        !(sigma <= end)) {
        return code;
    }
    // Constant offsets beside a piece that does not bend keep their direction: nothing changes.
    if (!varies(*axis, *line.geometry) && squared_length(result.second_derivative) == 0) {
        return code;
    }
    LineView main = line;
    main.secondary = 0;
    const std::vector<double> starts =
        varies(*axis, *line.geometry) ? offset_starts(*axis, variable_table(main)) : std::vector<double>{};
    const double side = difference_side(*line.geometry, starts, sigma, step);
    const std::optional<Vec3> first = offset_vector(main, *axis, sigma + (side - 1) * step);
    const std::optional<Vec3> second = offset_vector(main, *axis, sigma + side * step);
    const std::optional<Vec3> third = offset_vector(main, *axis, sigma + (side + 1) * step);
    if (!first || !second || !third) {
        return code;
    }
    // Differences about the second of three stations `step` apart, taken to `sigma`, which is the first, second or
    // third of them.
    const Vec3 second_change = (*third - *second - (*second - *first)) / (step * step);
    LinePoint change;
    change.tangent = (*third - *first) / (2 * step) - side * step * second_change;
    change.second_derivative = second_change;
    if (const std::optional<int> component = options.suppressed_component()) {
        change.tangent[*component] = 0;
        change.second_derivative[*component] = 0;
    }
    result.tangent = result.tangent + change.tangent;
    result.second_derivative = result.second_derivative + change.second_derivative;
    return code;
}

bool follows_varying_offset(const LineView& line) {
    const SecondaryAxis* axis = offset_axis(line);
    return axis && varies(*axis, *line.geometry);
}

bool follows_offset_axis(const LineView& line) {
    const SecondaryAxis* axis = offset_axis(line);
    return axis && (varies(*axis, *line.geometry) || axis->dy != 0 || axis->dz != 0);
}

std::optional<double> constant_offset_distance(const LineView& line) {
    if (line.secondary <= 0) {
        return 0.0;
    }
    const SecondaryAxis* axis = offset_axis(line);
    if (!axis || varies(*axis, *line.geometry)) {
        return std::nullopt;
    }
    return std::hypot(axis->dy, axis->dz);
}

bool far_beside_bend(const LineView& line, const LinePoint& evaluated) {
    const SecondaryAxis* axis = offset_axis(line);
    const double speed = squared_length(evaluated.tangent);
    if (!axis || varies(*axis, *line.geometry) || !(speed > 0)) {
        return false;
    }
    const double curvature = length(cross(evaluated.tangent, evaluated.second_derivative)) / (speed * std::sqrt(speed));
    return curvature * std::hypot(axis->dy, axis->dz) >= far_pace_change;
}

std::vector<double> offset_breaks(const LineView& line, double from, double to) {
    if (!follows_varying_offset(line)) {
        return {};
    }
    std::vector<double> breaks = offset_starts(*offset_axis(line), variable_table(line));
    breaks.erase(std::remove_if(breaks.begin(), breaks.end(),
                                [from, to](double station) { return !(station > from && station < to); }),
                 breaks.end());
    return breaks;
}

namespace {

/// The samples a segment is scanned in for where an axis whose offset varies turns back, and the halvings that
/// then place each turn.
constexpr int varying_reach_samples = 32;
/// The samples each knot span of a NURBS line is scanned in, at least.
constexpr int span_reach_samples = 8;
constexpr int turn_halvings = 40;

/// The tangents by the station of the secondary axis that `line` follows and of the line itself.
struct Tangents {
    Vec3 axis;
    Vec3 line;
};

std::optional<Tangents> tangents_at(const LineView& line, double station) {
    const Options options(Options::unclamped);
    LinePoint on_axis;
    if (is_failure(evaluate_along_followed_axis(line, options, station, on_axis))) {
        return std::nullopt;
    }
    LineView main = line;
    main.secondary = 0;
    LinePoint on_line;
    if (is_failure(evaluate_line(main, options, station, {.tangent = true}, on_line, nullptr))) {
        return std::nullopt;
    }
    return Tangents{on_axis.tangent, on_line.tangent};
}

/// How far towards the line's centre of curvature the secondary axis that `line` follows reaches at `station`:
/// 1 less the pace of the axis along the line's tangent against the line's own, k d for a constant offset d beside
/// curvature k. From 1 on the axis runs back. Nothing where either has no finite point there.
std::optional<double> reach_at(const LineView& line, double station) {
    const std::optional<Tangents> at = tangents_at(line, station);
    if (!at) {
        return std::nullopt;
    }
    const double speed = squared_length(at->line);
    const double reach = 1 - dot(at->axis, at->line) / speed;
    return speed > 0 && std::isfinite(reach) ? std::optional<double>(reach) : std::nullopt;
}

/// The pace of the secondary axis that `line` follows at `station` against the line's own: 0 where the axis stops.
std::optional<double> pace_at(const LineView& line, double station) {
    const std::optional<Tangents> at = tangents_at(line, station);
    if (!at) {
        return std::nullopt;
    }
    const double pace = length(at->axis) / length(at->line);
    return std::isfinite(pace) ? std::optional(pace) : std::nullopt;
}

/// The change of the line's speed along it at `station`, t . t' (t the tangent by the station): it passes from
/// below 0 to above where the line is slowest. Nothing where the line has no point there.
std::optional<double> speed_change_at(const LineView& line, double station) {
    LineView main = line;
    main.secondary = 0;
    LinePoint on_line;
    if (is_failure(evaluate_line(main, Options(Options::unclamped), station,
                                 {.tangent = true, .second_derivative = true}, on_line, nullptr))) {
        return std::nullopt;
    }
    const double change = dot(on_line.tangent, on_line.second_derivative);
    return std::isfinite(change) ? std::optional(change) : std::nullopt;
}

/// `stations`, in order, with the station between each two neighbours where the line is slowest, where its speed
/// falls and rises again between them. A NURBS line bends sharpest where it nearly stops, which may lie between
/// any two samples, however close: there the reach of an axis beside it peaks.
std::vector<double> with_slowest_stations(const LineView& line, const std::vector<double>& stations) {
    std::vector<double> with;
    std::optional<double> change_before;
    for (std::size_t k = 0; k < stations.size(); ++k) {
        const std::optional<double> change = speed_change_at(line, stations[k]);
        if (k > 0 && change_before && change && *change_before < 0 && *change > 0) {
            double slower = stations[k - 1];
            double faster = stations[k];
            for (int halving = 0; halving < turn_halvings; ++halving) {
                const double middle = (slower + faster) / 2;
                const std::optional<double> at = speed_change_at(line, middle);
                if (!at) {
                    break;
                }
                (*at < 0 ? slower : faster) = middle;
            }
            with.push_back((slower + faster) / 2);
        }
        with.push_back(stations[k]);
        change_before = change;
    }
    return with;
}

/// Stations along a segment, each with the reach there (nothing where it has none).
using ReachSamples = std::vector<std::pair<double, std::optional<double>>>;

/// The stations of `segment` within the line's domain at which an offset's reach is sampled, each with its reach:
/// `varying_reach_samples` over the segment and at least `span_reach_samples` over each knot span of a NURBS line,
/// the ends kept a hair inside, where the evaluation takes this segment.
ReachSamples sampled_reach(const LineView& line, const LineSegment& segment) {
    const double low = std::max(segment.s0, line.given->smin);
    const double high = std::min(segment.s1, line.given->smax);
    ReachSamples samples;
    if (!(high > low)) {
        return samples;
    }
    const double inset = search::cusp_clearance * (high - low);
    const std::vector<std::pair<double, double>> pieces = search::knot_pieces(*line.geometry, low, high);
    const int per_piece = std::max(span_reach_samples, varying_reach_samples / static_cast<int>(pieces.size()));
    std::vector<double> stations;
    for (std::size_t piece = 0; piece < pieces.size(); ++piece) {
        const auto [from, to] = pieces[piece];
        for (int k = piece == 0 ? 0 : 1; k <= per_piece; ++k) {
            const double share = static_cast<double>(k) / per_piece;
            // At a knot inside the segment the evaluation takes the later span, whose bending a degree-2 line may
            // change at once: the earlier span is sampled just before it too.
            if (k == per_piece && piece + 1 < pieces.size()) {
                stations.push_back(std::clamp(std::nextafter(to, from), low + inset, high - inset));
            }
            stations.push_back(std::clamp(from + (to - from) * share, low + inset, high - inset));
        }
    }
    if (is_nurbs_type(segment.type)) {
        stations = with_slowest_stations(line, stations);
    }
    for (const double station : stations) {
        samples.emplace_back(station, reach_at(line, station));
    }
    return samples;
}

/// The station between `low` and `high` where the reach passes 1, its sides at the two ends differing.
double reach_turn(const LineView& line, double low, double high, bool beyond_at_low) {
    for (int k = 0; k < turn_halvings; ++k) {
        const double middle = (low + high) / 2;
        const std::optional<double> reach = reach_at(line, middle);
        if (!reach) {
            break;
        }
        ((*reach >= 1) == beyond_at_low ? low : high) = middle;
    }
    return (low + high) / 2;
}

/// From this sampled reach on, the largest reach of a varying offset is sought between the samples too: where the
/// offset comes up to the radius only at one point, the axis stops there as at a cusp, between samples that all stay
/// below 1.
constexpr double near_cusp_reach = 0.9;

/// Golden sections of the bracket about the largest sampled reach.
constexpr int reach_sections = 40;

/// How finely a varying offset's reach is known: its axis's tangent is taken by differences of the offset, so a reach
/// this close below 1 counts as 1, where the axis stops.
constexpr double reach_precision = 1e-6;

/// The stations between the samples before and after `samples[k]` (those there are, at the segment's ends), the
/// largest of them and below 1, where the axis turns back: a bend sharper than the samples show may carry the offset
/// beyond the radius between them. Where
/// the largest reach there passes 1 the axis turns back and forward again on either side of it; where it comes up to
/// 1 only at one point the axis stops there as at a cusp, placed where the axis's pace is least, since the reach is
/// flat about its largest value and the pace falls to 0 as steeply as the offset's slope.
std::vector<double> turns_about_peak(const LineView& line, const ReachSamples& samples, std::size_t k) {
    const std::size_t before = k == 0 ? k : k - 1;
    const std::size_t after = k + 1 == samples.size() ? k : k + 1;
    const auto below_one = [&](std::size_t j) { return samples[j].second && *samples[j].second < 1; };
    if (before == after || !below_one(before) || !below_one(after)) {
        return {};
    }
    const std::optional<double> at = samples[k].second;
    if (at && (*at >= 1 || !(*at > 0) || *at < *samples[before].second || *at < *samples[after].second)) {
        return {};
    }
    const double low = samples[before].first;
    const double high = samples[after].first;
    const auto shortfall_at = [&](double station) {
        const std::optional<double> reach = reach_at(line, station);
        return reach ? std::optional(-*reach) : std::nullopt;
    };
    const std::optional<double> peak = search::least_between(shortfall_at, low, high, reach_sections);
    const std::optional<double> largest = peak ? reach_at(line, *peak) : std::nullopt;
    if (!largest || *largest < 1 - reach_precision) {
        return {};
    }
    if (*largest > 1) {
        return {reach_turn(line, low, *peak, false), reach_turn(line, *peak, high, true)};
    }
    const auto pace = [&](double station) { return pace_at(line, station); };
    const std::optional<double> stop = search::least_between(pace, low, high, reach_sections);
    const std::optional<double> reach = stop ? reach_at(line, *stop) : std::nullopt;
    return reach && *reach >= 1 - reach_precision ? std::vector<double>{*stop} : std::vector<double>{};
}

/// The stations about the `samples` of the reach beside a segment where the axis that `line` follows at its offset
/// turns back against the line or forward again, in order: between neighbouring samples whose reach lies on either
/// side of 1, and where the reach comes up to 1 or passes it between samples that stay below it.
std::vector<double> varying_offset_turns(const LineView& line, const ReachSamples& samples) {
    std::vector<double> turns;
    for (std::size_t k = 0; k < samples.size(); ++k) {
        if (k > 0) {
            const auto& [before, reach_before] = samples[k - 1];
            const auto& [after, reach_after] = samples[k];
            if (reach_before && reach_after && (*reach_before >= 1) != (*reach_after >= 1)) {
                turns.push_back(reach_turn(line, before, after, *reach_before >= 1));
            }
        }
        const std::vector<double> about_peak = turns_about_peak(line, samples, k);
        turns.insert(turns.end(), about_peak.begin(), about_peak.end());
    }
    std::ranges::sort(turns);
    return turns;
}

/// The largest |reach| between `low` and `high`, by golden sections, at least `found`.
double largest_reach_between(const LineView& line, double low, double high, double found) {
    const auto size_at = [&](double station) {
        const std::optional<double> reach = reach_at(line, station);
        return reach ? std::fabs(*reach) : 0.0;
    };
    const auto shortfall_at = [&](double station) { return std::optional(-size_at(station)); };
    const std::optional<double> station = search::least_between(shortfall_at, low, high, reach_sections);
    const double largest = station ? std::max(found, size_at(*station)) : found;
    return largest >= 1 - reach_precision ? std::max(largest, 1.0) : largest;
}

/// The largest |reach| that the `samples` of the reach beside a segment show: the largest of them, sought between
/// them where it comes near 1.
double largest_varying_reach(const LineView& line, const ReachSamples& samples) {
    double largest = 0;
    std::size_t at = 0;
    for (std::size_t k = 0; k < samples.size(); ++k) {
        if (samples[k].second && std::fabs(*samples[k].second) > largest) {
            largest = std::fabs(*samples[k].second);
            at = k;
        }
    }
    if (largest < near_cusp_reach || largest >= 1) {
        return largest;
    }
    const double low = samples[at == 0 ? at : at - 1].first;
    const double high = samples[at + 1 == samples.size() ? at : at + 1].first;
    return largest_reach_between(line, low, high, largest);
}

/// What the samples of the reach beside `segment`, a NURBS segment, show: kept with the line, since every search
/// along the axis asks for them again.
SampledReach reach_beside_nurbs(const LineView& line, const LineSegment& segment) {
    return sampled_reach_of(line, segment, [&] {
        const ReachSamples samples = sampled_reach(line, segment);
        return SampledReach{varying_offset_turns(line, samples), largest_varying_reach(line, samples)};
    });
}

}  // namespace

double largest_reach(const LineView& line, const LineSegment& segment) {
    const SecondaryAxis* axis = offset_axis(line);
    if (!axis) {
        return 0;
    }
    // A NURBS segment's curvature may peak anywhere between its ends.
    if (is_nurbs_type(segment.type)) {
        return reach_beside_nurbs(line, segment).largest;
    }
    if (varies(*axis, *line.geometry)) {
        return largest_varying_reach(line, sampled_reach(line, segment));
    }
    // Every transition's curvature runs between its end curvatures.
    return std::max(std::fabs(segment.k0), std::fabs(segment.k1)) * std::fabs(axis->dy);
}

bool follows_slowing_axis(const LineView& line) {
    return follows_offset_axis(line) && std::ranges::any_of(line.geometry->geo, [&](const LineSegment& segment) {
               return largest_reach(line, segment) >= far_pace_change;
           });
}

bool follows_axis_with_cusps(const LineView& line) {
    return follows_offset_axis(line) && std::ranges::any_of(line.geometry->geo, [&](const LineSegment& segment) {
               return largest_reach(line, segment) >= 1;
           });
}

std::vector<double> sampled_offset_turns(const LineView& line, const LineSegment& segment) {
    if (!offset_axis(line)) {
        return {};
    }
    return is_nurbs_type(segment.type) ? reach_beside_nurbs(line, segment).turns
                                       : varying_offset_turns(line, sampled_reach(line, segment));
}

std::vector<double> offset_cusps(const LineView& line, const LineSegment& segment) {
    const SecondaryAxis* axis = offset_axis(line);
    if (axis && varies(*axis, *line.geometry)) {
        return sampled_offset_turns(line, segment);
    }
    // An offset nearer than both radii has no cusp.
    if (!(largest_reach(line, segment) >= 1)) {
        return {};
    }
    // The offset along the second local axis lies in plan; on the side it points to, 1 - k d passes 0 where the
    // curvature k is 1 / d, and on the other side the station cuts a piece that needed no cut.
    std::vector<double> cusps;
    for (const double curvature : {1 / axis->dy, -1 / axis->dy}) {
        if (const std::optional<double> station = transition_station_of_curvature(segment, curvature)) {
            cusps.push_back(*station);
        }
    }
    std::sort(cusps.begin(), cusps.end());
    return cusps;
}

int apply_secondary_axis(const LineView& line, int secondary, double station, LinePoint& result, const Frame* frame,
                         const AxisVisit* outer) {
    const Line& geometry = *line.geometry;
    const SecondaryAxis* axis = axis_record(geometry, secondary);
    if (!axis) {
        return eval_code::done;
    }
    const Replacing replacing = replacing_line(geometry.slot, *axis);
    if (replacing.line) {
        return replace(replacing.line, {&geometry, secondary, outer}, station, result);
    }
    if (replacing.unreadable) {
        return eval_code::failed;
    }
    const Frame axes = frame ? *frame : QVX_FLIB_GSET_TGXUP8(result.tangent, geometry.tnorm);
    const std::span<const AxisVariableSegment> table =
        varies(*axis, geometry) ? variable_table(line) : std::span<const AxisVariableSegment>{};
    // A variable that is not finite, or grows beyond the largest number, gives the axis no point there.
    const Vec3 moved = secondary_axis_point(*axis, table, result.point, axes, station);
    if (!is_finite(moved)) {
        return eval_code::failed;
    }
    result.point = moved;
    return eval_code::done;
}

int QDB_GEO_EVAL_SECONDARY8(const LineView& line, int secondary, double station, LinePoint& result,
                            const Frame* frame) {
    if (!line) {
        return eval_code::failed;
    }
    return apply_secondary_axis(line, secondary, station, result, frame, nullptr);
}

int QDB_GEO_EVAL_SECONDARY1(const LineView& line, int secondary, float station, Vec3f& point, Vec3f& tangent,
                            const Framef* frame) {
    if (!line) {
        return eval_code::failed;
    }
    LinePoint wide;
    wide.point = convert<double>(point);
    wide.tangent = convert<double>(tangent);
    const Frame wide_frame = frame ? convert<double>(*frame) : Frame{};
    const int code = apply_secondary_axis(line, secondary, station, wide, frame ? &wide_frame : nullptr, nullptr);
    if (!is_finite(convert<float>(wide.point))) {
        return eval_code::failed;
    }
    point = convert<float>(wide.point);
    tangent = convert<float>(wide.tangent);
    return code;
}

}  // namespace qvx::geo
