#pragma once

// What both forms of the line-line intersection share: the tolerances and ranges of a call, the segments of
// a line as chords with the band their curve may bulge into, the solver run on a pair of stations, and the
// evaluations they make of their own.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

#include "line_search_support.h"
#include "qvx/geo/evaluation/arc_pieces.h"
#include "qvx/geo/evaluation/axis_frames.h"
#include "qvx/geo/evaluation/line_intersection.h"
#include "qvx/geo/numeric/tolerances.h"
#include "qvx/geo/numeric/vector_algebra.h"
#include "qvx/geo/storage/line_item.h"
#include "secondary_axis_derivatives.h"

namespace qvx::geo::intersection {

/// The tolerance of a call without one, in length tolerances.
inline constexpr double default_tolerance_factor = 100;
/// The most pieces an arc is tried in: every turn of an arc stored turning many times may meet the other line,
/// so its pieces stay quarter turns for up to some 250 turns.
inline constexpr int most_meeting_pieces = 1024;

/// What one call works with.
struct Setting {
    const LineView& line1;
    const LineView& line2;
    Options options;
    double length_tolerance = 0;
    double angle_tolerance = 0;  ///< a sine
    double tolerance = 0;        ///< the greatest distance of two points that meet
    StationRange range1{};
    StationRange range2{};

    /// Whether a station-handling bit lifts the ranges.
    bool extends() const { return options.station_handling() != 0; }
};

/// Whether a line can be intersected: it exists and its type is not negative.
inline bool usable(const LineView& line) {
    return line && line.given->type >= 0;
}

/// Whether the tolerance or an end of a range given is NaN, which passes every comparison of a search unseen
/// and hides the meetings.
inline bool has_nan(const std::optional<double>& tolerance, const std::optional<StationRange>& range1,
                    const std::optional<StationRange>& range2) {
    const auto nan_range = [](const std::optional<StationRange>& range) {
        return range && (std::isnan((*range)[0]) || std::isnan((*range)[1]));
    };
    return (tolerance && std::isnan(*tolerance)) || nan_range(range1) || nan_range(range2);
}

/// `range`, or the domain of the line's given item, in order. An infinite end reaches as far as the line
/// does: -inf its start, +inf its end (the search cannot work out to infinity). Unless `lifted`, where the
/// stations may extrapolate, every end is held within the domain, where the stations are held too: a range
/// out to 1e308 would leave the search no precision for the line itself.
inline StationRange ordered_range(const LineView& line, const std::optional<StationRange>& range, bool lifted) {
    StationRange result = range.value_or(StationRange{line.given->smin, line.given->smax});
    for (double& end : result) {
        if (std::isinf(end)) {
            end = end < 0 ? line.given->smin : line.given->smax;
        } else if (!lifted) {
            end = std::clamp(end, line.given->smin, line.given->smax);
        }
    }
    if (result[0] > result[1]) {
        QDB_GEOX_DSWAP(result[0], result[1]);
    }
    return result;
}

/// How far along either line the ends of solver runs may lie from a meeting at the angle whose sine is `sine`
/// and still belong to it: the lines pass within the tolerance over a stretch some tolerances over the sine
/// long, the angle tolerance standing for smaller angles. A tolerance below the length tolerance counts as that:
/// runs end only as near as the length tolerance, and beside a touching point the points' rounding spreads them
/// over a stretch that a smaller tolerance does not shorten.
inline double stretch_reach(const Setting& setting, double sine) {
    constexpr double stretch_factor = 4;
    return stretch_factor * std::max(setting.tolerance, setting.length_tolerance) /
           std::clamp(sine, setting.angle_tolerance, 1.0);
}

/// The setting of a call with the meeting tolerance `tolerance`.
inline Setting setting_of(const LineView& line1, const LineView& line2, Options options, double tolerance,
                          const std::optional<StationRange>& range1, const std::optional<StationRange>& range2) {
    const bool lifted = options.station_handling() != 0;
    return {line1,
            line2,
            options,
            QDB_GEOX_GET_DLTOL(),
            QDB_GEOX_GET_DATOL(),
            tolerance,
            ordered_range(line1, range1, lifted),
            ordered_range(line2, range2, lifted)};
}

/// A segment of a line, or a part of one, as its chord: the band about the chord holds the curve.
struct Chord {
    double s0 = 0;  ///< the stations of its ends
    double s1 = 0;
    Vec3 start;
    Vec3 end;
    /// The offsets of the inner control points of the segment's cubic from its ends: a third of the
    /// segment's length along its end tangents.
    Vec3 start_handle;
    Vec3 end_handle;
    double bulge = 0;  ///< how far the inner control points lie from the chord
};

/// Turnings below this stand for straight pieces, whose control polygon is straight but for rounding.
inline constexpr double least_turning = 1e-9;

/// At most how far the tangent of a chord's piece turns: the angles between the legs of its cubic's control
/// polygon, in which its derivatives lie.
inline double turning_bound(const Chord& chord) {
    const Vec3 middle_leg = (chord.end - chord.end_handle) - (chord.start + chord.start_handle);
    return vector_angle(chord.start_handle, middle_leg) + vector_angle(middle_leg, chord.end_handle);
}

/// The larger distance of the inner control points from the chord; `short_bulge` for a chord not longer
/// than `shortest`.
inline double bulge_of(const Chord& chord, double shortest, double short_bulge) {
    const Vec3 along = chord.end - chord.start;
    const double size = length(along);
    if (size <= shortest) {
        return short_bulge;
    }
    const Vec3 unit = along / size;
    const auto across = [&](const Vec3& handle) { return length(handle - dot(handle, unit) * unit); };
    return std::max(across(chord.start_handle), across(chord.end_handle));
}

/// Whether the curve of `one` lies wholly on one side of the band about the chord line of `other`, farther from it
/// than `tolerance`, so that the two cannot meet: the curve of `other` lies within its bulge of its chord line, and
/// that of `one`, whose tangent turns by at most the angle t of its control polygon, within l tan(t) / 2 of its
/// chord of length l, which its ends and inner control points must clear by l tan(t). The side is the one the
/// middle of `one`'s chord lies on. In a plane the chords' lines meet unless parallel, so this is the test that
/// keeps runs to the pieces that come near each other.
inline bool beside_band(const Chord& one, const Chord& other, double tolerance) {
    const Vec3 along = other.end - other.start;
    const double size = length(along);
    if (!(size > 0)) {
        return false;
    }
    const Vec3 unit = along / size;
    const auto across = [&](const Vec3& point) {
        const Vec3 off = point - other.start;
        return off - dot(off, unit) * unit;
    };
    const Vec3 middle = across((one.start + one.end) * 0.5);
    const double middle_off = length(middle);
    if (!(middle_off > 0)) {
        return false;
    }
    const Vec3 side = middle / middle_off;
    const Vec3 hull[] = {one.start, one.start + one.start_handle, one.end - one.end_handle, one.end};
    const double slack = length(one.end - one.start) * std::tan(std::min(turning_bound(one), 1.0));
    return std::all_of(std::begin(hull), std::end(hull),
                       [&](const Vec3& point) { return dot(across(point), side) > other.bulge + slack + tolerance; });
}

/// The end points of `segment` on the line's secondary axis when one is followed, else as stored.
inline Vec3 on_axis(const LineView& line, double station, const Vec3& point, const Vec3& tangent) {
    if (line.secondary <= 0) {
        return point;
    }
    LinePoint moved;
    moved.point = point;
    moved.tangent = tangent;
    QDB_GEO_EVAL_SECONDARY8(line, line.secondary, station, moved, nullptr);
    return moved.point;
}

/// The chord of a stored segment, its bulge counted when it is longer than `shortest`, else `short_bulge`.
inline Chord chord_of(const LineView& line, const LineSegment& segment, double shortest, double short_bulge) {
    Chord chord;
    chord.s0 = segment.s0;
    chord.s1 = segment.s1;
    chord.start = on_axis(line, segment.s0, segment.p0, segment.t0);
    chord.end = on_axis(line, segment.s1, segment.p1, segment.t1);
    chord.start_handle = segment.t0 * (segment.du / 3);
    chord.end_handle = segment.t1 * (segment.du / 3);
    chord.bulge = bulge_of(chord, shortest, short_bulge);
    return chord;
}

/// One solver run on the stations `x` within `bounds` (lower and upper station of line 1, then line 2). The solver
/// lets a station pass a bound by its step tolerance; unless a station-handling bit lifts the bounds, the stations
/// are taken within them, and the distance measured there.
inline SolverResult solve_pair(const Setting& setting, std::array<double, 2>& x, const SolverLimits<2>& bounds) {
    QDB_GEO_GAXSCT_SOLVER objective(setting.line1, setting.line2, setting.options);
    SolverResult solved = QDB_GEOX_SOLVE<2>(objective, setting.options.word(), x, bounds, setting.length_tolerance);
    if (!setting.extends()) {
        search::held_within_limits<2>(objective, x, bounds, solved);
    }
    return solved;
}

/// The point and tangent of `line` at `station` with option word 0, and the evaluation's code.
struct Evaluated {
    Vec3 point;
    Vec3 tangent;
    int code = 0;
};

inline Evaluated evaluated_at(const LineView& line, double station) {
    LinePoint result;
    // Where its offset varies, or far beside a bend, a secondary axis's tangent is not the line's own.
    if (follows_varying_offset(line)) {
        const int code = evaluate_along_followed_axis(line, Options(), station, result);
        return {result.point, result.tangent, code};
    }
    int code = QDB_GEO_GAXIS8(line, Options(), station, {.tangent = true, .second_derivative = true}, result);
    if (!is_failure(code) && far_beside_bend(line, result)) {
        code = evaluate_along_followed_axis(line, Options(), station, result);
    }
    return {result.point, result.tangent, code};
}

/// Whether the secondary axis `line` follows at a constant offset lies far beside a bend at `station`.
inline bool far_beside_bend_at(const LineView& line, double station) {
    LinePoint result;
    const int code = QDB_GEO_GAXIS8(line, Options(), station, {.tangent = true, .second_derivative = true}, result);
    return !is_failure(code) && far_beside_bend(line, result);
}

/// A point of a line and its station.
struct OnLine {
    double station = 0;
    Evaluated at;
};

/// The foot of `point` on `line` walked to from `start` along the line's tangent by the gap's part along it, each
/// step taken only where it brings the line's point nearer, until a step falls below a thousandth of the length
/// tolerance: found to the rounding of the points, not to a foot search's own tolerance, a share of the domain,
/// which on a long line exceeds the gap across it where lines touch or run together. Nothing where `start` or a
/// step leaves `range`, or an evaluation fails.
std::optional<OnLine> walked_foot(const LineView& line, const StationRange& range, const Vec3& point, double start);

/// The foot of `point` on `line` with option word 0 within its domain: station and distance.
struct FootOn {
    double station = 0;
    double distance = 0;
};

/// The foot search's foot, walked on to the nearest point about it where that lies nearer.
inline FootOn foot_on(const LineView& line, const Vec3& point) {
    FootOn foot;
    if (is_failure(QDB_GEO_GAXLOT8(line, Options(), point, foot.station, &foot.distance))) {
        return foot;
    }
    const std::optional<OnLine> walked =
        walked_foot(line, {line.given->smin, line.given->smax}, point, foot.station);
    if (walked && length(point - walked->at.point) < foot.distance) {
        foot = {walked->station, length(point - walked->at.point)};
    }
    return foot;
}

/// Whether `along` passes within `tolerance` of `other` all the way between its stations `from` and `to` (either
/// way round): at steps of an eighth of each of its segments between them, so that a line that leaves the other
/// and comes back between two points where they meet is not taken as running along it. Each point's foot is
/// walked on from the one before, and sought over the whole of `other` only where that walk ends farther off, so
/// that a long stretch costs as many steps as it has points.
inline bool passes_within(const LineView& along, const LineView& other, double from, double to, double tolerance) {
    constexpr int samples_per_segment = 8;
    const StationRange domain{other.given->smin, other.given->smax};
    std::optional<double> foot_before;
    const auto within = [&](const Vec3& point) {
        if (foot_before) {
            const std::optional<OnLine> walked = walked_foot(other, domain, point, *foot_before);
            if (walked && length(point - walked->at.point) <= tolerance) {
                foot_before = walked->station;
                return true;
            }
        }
        const FootOn foot = foot_on(other, point);
        foot_before = foot.station;
        return foot.distance <= tolerance;
    };
    if (to < from) {
        std::swap(from, to);
    }
    std::vector<double> joints{from};
    for (const LineSegment& segment : along.geometry->geo) {
        if (segment.s0 > from && segment.s0 < to) {
            joints.push_back(segment.s0);
        }
    }
    joints.push_back(to);
    for (std::size_t k = 0; k + 1 < joints.size(); ++k) {
        for (int step = 1; step <= samples_per_segment; ++step) {
            const double station = joints[k] + (joints[k + 1] - joints[k]) * step / samples_per_segment;
            if (!within(evaluated_at(along, station).point)) {
                return false;
            }
        }
    }
    return true;
}

/// A pair of stations where two lines meet, or come close, and the distance of their points.
struct Meeting {
    double s1 = 0;
    double s2 = 0;
    double distance = 0;
};

/// Whether two ends of solver runs within the tolerance, `one` and `two`, where the lines meet at the angle whose
/// sine is `sine`, are one meeting. Runs near a point where the lines touch, or cross at a small angle, stop apart
/// along the stretch where the lines pass close: two such ends lie within the stretch's reach of each other, and
/// halfway between them the lines lie no farther apart than at either end, give or take the length tolerance. Between
/// two crossings the lines part, if by less than the tolerance where a straight cuts a small bend.
inline bool same_stretch(const Setting& setting, const Meeting& one, const Meeting& two, double sine) {
    const double reach = stretch_reach(setting, sine);
    if (std::fabs(one.s1 - two.s1) >= reach || std::fabs(one.s2 - two.s2) >= reach) {
        return false;
    }
    const Vec3 halfway1 = evaluated_at(setting.line1, (one.s1 + two.s1) / 2).point;
    const Vec3 halfway2 = evaluated_at(setting.line2, (one.s2 + two.s2) / 2).point;
    return length(halfway1 - halfway2) <= setting.length_tolerance + std::max(one.distance, two.distance);
}

/// Near a point where the lines touch, or cross at a small angle, a solver run's system is nearly singular and the
/// run stops short: within the tolerance but far from the meeting where the lines bend gently, or even beyond it.
/// From the run's end `from`, each step moves along line 1 by its offset from its foot on line 2 over the offset's
/// slope, the station on line 2 at the foot: it reaches a crossing in a few steps and halves the way to a touching
/// point each time, so that runs from either side end together. Line 1 stays within `range1`; a foot on line 2
/// outside `range2` ends the approach. The nearest of the points passed, or `from` (at once where its distance is
/// 0).
Meeting approached(const Setting& setting, const Meeting& from, const StationRange& range1,
                   const StationRange& range2);

/// The chord from `a` to `b` of a line evaluated there, its handles along the evaluated tangents.
inline Chord evaluated_chord(const Evaluated& at_a, const Evaluated& at_b, double a, double b, double shortest,
                             double short_bulge) {
    const double third = (b - a) / 3;
    Chord chord{a, b, at_a.point, at_b.point, at_a.tangent * third, at_b.tangent * third};
    chord.bulge = bulge_of(chord, shortest, short_bulge);
    return chord;
}

/// The chords between consecutive `stations` of `line`, from evaluations there; none when one fails.
inline std::optional<std::vector<Chord>> evaluated_chords(const LineView& line, const std::vector<double>& stations,
                                                          double shortest, double short_bulge) {
    std::vector<Evaluated> at;
    at.reserve(stations.size());
    for (const double station : stations) {
        at.push_back(evaluated_at(line, station));
        if (is_failure(at.back().code)) {
            return std::nullopt;
        }
    }
    std::vector<Chord> chords;
    for (std::size_t k = 0; k + 1 < stations.size(); ++k) {
        chords.push_back(evaluated_chord(at[k], at[k + 1], stations[k], stations[k + 1], shortest, short_bulge));
    }
    return chords;
}

/// The chords of a secondary axis whose offset varies, between consecutive `stations` and also where a variable
/// segment of its offset starts, the chord before ending just short of it, since the offset may jump there; none
/// when an evaluation fails.
inline std::optional<std::vector<Chord>> varying_offset_chords(const LineView& line, std::vector<double> stations,
                                                               double shortest, double short_bulge) {
    const std::vector<double> breaks = offset_breaks(line, stations.front(), stations.back());
    stations.insert(stations.end(), breaks.begin(), breaks.end());
    std::sort(stations.begin(), stations.end());
    stations.erase(std::unique(stations.begin(), stations.end()), stations.end());
    std::vector<Chord> chords;
    for (std::size_t k = 0; k + 1 < stations.size(); ++k) {
        const bool at_break = std::binary_search(breaks.begin(), breaks.end(), stations[k + 1]);
        const double end = at_break ? std::nextafter(stations[k + 1], stations[k]) : stations[k + 1];
        const Evaluated at_a = evaluated_at(line, stations[k]);
        const Evaluated at_b = evaluated_at(line, end);
        if (is_failure(at_a.code) || is_failure(at_b.code)) {
            return std::nullopt;
        }
        chords.push_back(evaluated_chord(at_a, at_b, stations[k], end, shortest, short_bulge));
    }
    return chords;
}

/// The most a piece of a NURBS segment, or of a secondary axis beside one, turns between its ends: over a piece that
/// turns less than this the curve keeps within the band its chord and end tangents give, and a run from its chord
/// reaches the meeting nearest its start.
inline constexpr double most_piece_turning = 0.25;
/// The samples a NURBS segment is first taken at, and how often a part of it is halved at most where its
/// tangent turns more than `most_piece_turning` between two of them, as it does sharply about a cusp.
inline constexpr int turning_samples = 16;
inline constexpr int most_turning_halvings = 16;
/// Parts of a NURBS segment whose chord is shorter than this share of the segment's stations are not cut
/// further: about a cusp the axis turns back within a stretch of no length.
inline constexpr double shortest_turning_part = 1e-3;

/// Adds the stations inside (`a`, `b`) of `line` that cut it into parts turning by at most `most_piece_turning`,
/// from the tangents evaluated at its ends; false when an evaluation fails.
inline bool add_turning_cuts(const LineView& line, const OnLine& a, const OnLine& b, double shortest, int level,
                             std::vector<double>& stations) {
    if (level >= most_turning_halvings || length(b.at.point - a.at.point) <= shortest ||
        vector_angle(a.at.tangent, b.at.tangent) <= most_piece_turning) {
        return true;
    }
    const OnLine middle{(a.station + b.station) / 2, evaluated_at(line, (a.station + b.station) / 2)};
    if (is_failure(middle.at.code)) {
        return false;
    }
    stations.push_back(middle.station);
    return add_turning_cuts(line, a, middle, shortest, level + 1, stations) &&
           add_turning_cuts(line, middle, b, shortest, level + 1, stations);
}

/// The stations from `from` to `to` that cut a NURBS segment of `line`, or the secondary axis it follows beside one,
/// into parts turning by at most `most_piece_turning`: the line may bend tightly anywhere between its knots, and an
/// axis beside it turns back at a cusp where the curvature reaches one over the offset, neither of which the
/// segment's ends and stored tangents show. None when an evaluation fails.
inline std::optional<std::vector<double>> turning_stations(const LineView& line, double from, double to) {
    const double shortest = shortest_turning_part * (to - from);
    std::vector<double> stations;
    std::optional<OnLine> before;
    for (int k = 0; k <= turning_samples; ++k) {
        const double station = k == turning_samples ? to : from + (to - from) * k / turning_samples;
        const OnLine at{station, evaluated_at(line, station)};
        if (is_failure(at.at.code) || (before && !add_turning_cuts(line, *before, at, shortest, 0, stations))) {
            return std::nullopt;
        }
        stations.push_back(station);
        before = at;
    }
    std::sort(stations.begin(), stations.end());
    return stations;
}

/// The chords of `segment` between `from` and `to`: its own chord, or for an arc of more than half a turn the
/// chords of its pieces of at most a quarter turn, since the chord and end tangents of such an arc no longer
/// hold it (its own chord when an evaluation fails). A secondary axis whose offset varies is also cut where the
/// offset's variable segments start (`varying_offset_chords`), and a NURBS segment where it turns
/// (`turning_stations`).
inline std::vector<Chord> chords_of(const LineView& line, const LineSegment& segment, double from, double to,
                                    double shortest, double short_bulge) {
    std::vector<double> stations = arc_piece_stations(segment, from, to, most_meeting_pieces);
    if (follows_varying_offset(line)) {
        if (auto pieces = varying_offset_chords(line, stations, shortest, short_bulge)) {
            return *pieces;
        }
    } else if (is_nurbs_type(segment.type)) {
        if (const auto turning = turning_stations(line, from, to)) {
            if (auto pieces = evaluated_chords(line, *turning, shortest, short_bulge)) {
                return *pieces;
            }
        }
    } else if (std::vector<double> cusps = offset_cusps(line, segment);
               follows_offset_axis(line) &&
               (!cusps.empty() || far_beside_bend_at(line, from) || far_beside_bend_at(line, to))) {
        // The stored tangents are the line's: the axis far beside it runs faster or slower, or backwards past a
        // cusp, so its chords take their handles from the axis itself, cut at its cusps.
        for (const double cusp : cusps) {
            if (cusp > from && cusp < to) {
                stations.push_back(cusp);
            }
        }
        std::sort(stations.begin(), stations.end());
        if (auto pieces = evaluated_chords(line, stations, shortest, short_bulge)) {
            return *pieces;
        }
    } else if (stations.size() > 2) {
        if (auto pieces = evaluated_chords(line, stations, shortest, short_bulge)) {
            return *pieces;
        }
    }
    return {chord_of(line, segment, shortest, short_bulge)};
}

}  // namespace qvx::geo::intersection
