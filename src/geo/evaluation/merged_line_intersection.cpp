// Where two lines meet, from candidates of all pairs of segments that are merged before and after they are
// refined.

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <span>
#include <vector>

#include "line_intersection_support.h"
#include "qvx/geo/evaluation/line_intersection.h"
#include "qvx/geo/evaluation/module_state.h"
#include "qvx/geo/numeric/distances.h"
#include "qvx/geo/numeric/vector_algebra.h"

namespace qvx::geo {

namespace {

using intersection::Setting;

/// The candidates one call takes: every pair of segments of two lines may give one, so two lines of many
/// segments lying close together everywhere could ask for more memory than there is. A call that would need
/// more fails rather than leave meetings out.
constexpr std::size_t most_candidates = std::size_t{1} << 22;
/// A chord not longer than this (a single-precision value) has the length tolerance as its bulge.
constexpr double shortest_chord = 1e-6f;
/// The distance of a candidate not yet refined.
constexpr double unrefined_distance = 1e10;
/// Refined candidates farther apart than this many length tolerances are not looked at further.
constexpr double near_factor = 10;
/// The ends of line 1 lie on line 2 when their distances are below this many length tolerances.
constexpr double on_line_factor = 10;
/// The middle of line 1 confirms a shared stretch within this many length tolerances.
constexpr double middle_factor = 20;
/// A pair of chords that may meet twice is halved at most this many times, the chord that bulges more first:
/// the halves of a piece turning by up to half a turn then turn by a few degrees.
constexpr int most_halvings = 6;
/// Rows after the first start with this many blanks in the trace, before the blank of their first field.
constexpr int continued_indent = 57;

struct Candidate {
    double s1 = 0;
    double s2 = 0;
    double distance = unrefined_distance;
    int iterations = 0;
    int kind = meeting_class::crossing;
    /// The stations of the pieces (or halves) whose chords gave the candidate; none for one made otherwise.
    std::optional<std::array<StationRange, 2>> pieces;
};

/// The candidates, held by the call; `count` of them are in use, the others keep what they held.
struct Candidates {
    std::vector<Candidate> list;
    std::size_t count = 0;

    std::span<Candidate> used() { return std::span(list).first(count); }

    /// Puts `candidate` at position `index`, which is at most one past the last entry held.
    void put(std::size_t index, const Candidate& candidate) {
        if (index < list.size()) {
            list[index] = candidate;
        } else {
            list.push_back(candidate);
        }
    }
};

/// A station interval and its chord.
struct Span {
    intersection::Chord chord;
    double band = 0;
};

std::vector<Span> spans_of(const Setting& setting, const LineView& line, const StationRange& range) {
    std::vector<Span> spans;
    for (const LineSegment& segment : line.geometry->geo) {
        if (segment.s0 > range[1] || segment.s1 < range[0]) {
            continue;
        }
        for (const intersection::Chord& chord :
             intersection::chords_of(line, segment, segment.s0, segment.s1, shortest_chord, setting.length_tolerance)) {
            spans.push_back({chord, chord.bulge + setting.tolerance});
        }
    }
    return spans;
}

/// Whether two chords whose lines pass within their bands may meet twice: between two meetings each piece's
/// tangent takes the direction of the line joining them, so together they turn by at least the angle between
/// the chords.
bool may_meet_twice(const Span& one, const Span& two) {
    const double turning = intersection::turning_bound(one.chord) + intersection::turning_bound(two.chord);
    const double sine = QDB_GEOX_DSINVEC(one.chord.end - one.chord.start, two.chord.end - two.chord.start);
    return turning > intersection::least_turning && turning >= std::asin(std::min(sine, 1.0));
}

/// The halves of the span's chord, from evaluations at its ends and its middle; none when one fails.
std::optional<std::array<Span, 2>> halves_of(const Setting& setting, const LineView& line, const Span& span) {
    const intersection::Chord& chord = span.chord;
    const auto chords = intersection::evaluated_chords(line, {chord.s0, (chord.s0 + chord.s1) / 2, chord.s1},
                                                       shortest_chord, setting.length_tolerance);
    if (!chords) {
        return std::nullopt;
    }
    return std::array<Span, 2>{Span{(*chords)[0], (*chords)[0].bulge + setting.tolerance},
                               Span{(*chords)[1], (*chords)[1].bulge + setting.tolerance}};
}

/// The closest points of the two chords as segments, in their symmetric parameters: the nearest of those of their
/// lines, where both lie on the chords, and of each chord end and its foot on the other chord. Clamping each
/// parameter of the lines' closest points on its own may miss a chord passing close by the other's end; and lines
/// within the angle tolerance count as parallel, their distance taken away from a chord end that may lie on the
/// other, as where a straight touches a gently bending line at a joint of its pieces.
LineClosestPoints closest_on_chords(const Setting& setting, const intersection::Chord& one,
                                    const intersection::Chord& two) {
    LineClosestPoints closest =
        QDB_GEOX_LDIST2(segment_flags::unbounded, one.start, one.end, two.start, two.end, setting.angle_tolerance);
    const bool parallel = closest.status == line_result::parallel;
    if (!(std::fabs(closest.s) <= 1 && std::fabs(closest.t) <= 1)) {
        closest.squared_distance = std::numeric_limits<double>::infinity();
    }
    const auto consider = [&](double s, double t, double distance) {
        if (distance * distance < closest.squared_distance) {
            closest.s = s;
            closest.t = t;
            closest.squared_distance = distance * distance;
        }
    };
    // Chords closer to parallel than the angle tolerance may still cross within their lengths, where their ends
    // lie far apart: their lines' own closest points count too.
    if (parallel) {
        const LineClosestPoints crossing =
            QDB_GEOX_LDIST2(segment_flags::unbounded, one.start, one.end, two.start, two.end, 0.0);
        if (crossing.status == line_result::crossing && std::fabs(crossing.s) <= 1 && std::fabs(crossing.t) <= 1) {
            consider(crossing.s, crossing.t, std::sqrt(crossing.squared_distance));
        }
    }
    for (const double end : {-1.0, 1.0}) {
        const SegmentDistance on_two = QDB_GEOX_PLDIST(0, end < 0 ? one.start : one.end, two.start, two.end, 0);
        consider(end, on_two.parameter, on_two.distance);
        const SegmentDistance on_one = QDB_GEOX_PLDIST(0, end < 0 ? two.start : two.end, one.start, one.end, 0);
        consider(on_one.parameter, end, on_one.distance);
    }
    return closest;
}

/// A candidate where the chords, as segments, pass within both bands; where they may meet twice, one
/// from each pair of halves that does. False when there would be more than the call takes.
bool add_pair(const Setting& setting, Candidates& candidates, const Span& one, const Span& two, int halvings) {
    const LineClosestPoints closest = closest_on_chords(setting, one.chord, two.chord);
    if (std::sqrt(closest.squared_distance) - one.band - two.band > setting.tolerance) {
        return true;
    }
    if (halvings < most_halvings && may_meet_twice(one, two)) {
        const bool halve_one = one.chord.bulge >= two.chord.bulge;
        if (const auto halves = halves_of(setting, halve_one ? setting.line1 : setting.line2, halve_one ? one : two)) {
            const std::size_t before = candidates.count;
            for (const Span& half : *halves) {
                if (!(halve_one ? add_pair(setting, candidates, half, two, halvings + 1)
                                : add_pair(setting, candidates, one, half, halvings + 1))) {
                    return false;
                }
            }
            // Where no pair of halves passes within its narrower bands, the pair's own candidate stands, as
            // it would unhalved.
            if (candidates.count > before) {
                return true;
            }
        }
    }
    if (candidates.count == most_candidates) {
        return false;
    }
    Candidate added;
    added.s1 =
        std::clamp(at_symmetric_parameter(one.chord.s0, one.chord.s1, closest.s), setting.range1[0], setting.range1[1]);
    added.s2 =
        std::clamp(at_symmetric_parameter(two.chord.s0, two.chord.s1, closest.t), setting.range2[0], setting.range2[1]);
    added.pieces = {StationRange{one.chord.s0, one.chord.s1}, StationRange{two.chord.s0, two.chord.s1}};
    candidates.put(candidates.count++, added);
    return true;
}

// A candidate from each pair of segments whose chords pass within their bands (two where they may meet
// twice); false when there would be more than the call takes.
bool collect(const Setting& setting, Candidates& candidates) {
    const std::vector<Span> spans2 = spans_of(setting, setting.line2, setting.range2);
    for (const Span& one : spans_of(setting, setting.line1, setting.range1)) {
        for (const Span& two : spans2) {
            if (!add_pair(setting, candidates, one, two, 0)) {
                return false;
            }
        }
    }
    return true;
}

void sort_by_stations(Candidates& candidates) {
    std::stable_sort(candidates.used().begin(), candidates.used().end(),
                     [](const Candidate& a, const Candidate& b) { return a.s1 != b.s1 ? a.s1 < b.s1 : a.s2 < b.s2; });
}

/// Drops each candidate whose stations come within `tolerance` on both lines of the last one kept before it:
/// the same meeting (a line passing one point of the other twice meets it twice at one station of the other).
/// In one pass, as the list may be long.
void COMPACT(Candidates& candidates, double tolerance) {
    if (candidates.count == 0) {
        return;
    }
    std::size_t kept = 0;
    for (std::size_t next = 1; next < candidates.count; ++next) {
        const Candidate& last = candidates.list[kept];
        const Candidate& here = candidates.list[next];
        if (std::max(std::fabs(last.s1 - here.s1), std::fabs(last.s2 - here.s2)) >= tolerance) {
            candidates.list[++kept] = here;
        }
    }
    candidates.count = kept + 1;
}

/// What the test for line 1 lying along line 2 makes of a tangential candidate.
enum class Along { no, short_line, overlap };

// Line 1's ends and their feet on line 2 and back: the ends lie on line 2, then its middle must too, and neither
// line may leave the other between them.
Along along_line_2(const Setting& setting, Candidates& candidates) {
    const LineView& line1 = setting.line1;
    const LineView& line2 = setting.line2;
    const double lt = setting.length_tolerance;
    const Vec3 p1lo = intersection::evaluated_at(line1, setting.range1[0]).point;
    const Vec3 p1hi = intersection::evaluated_at(line1, setting.range1[1]).point;
    const double tlo = intersection::foot_on(line2, p1lo).station;
    const double thi = intersection::foot_on(line2, p1hi).station;
    const Vec3 q2lo = intersection::evaluated_at(line2, tlo).point;
    const Vec3 q2hi = intersection::evaluated_at(line2, thi).point;
    const double slo = intersection::foot_on(line1, q2lo).station;
    const double shi = intersection::foot_on(line1, q2hi).station;
    const double m = length(p1lo - q2lo);
    const double t = length(p1hi - q2hi);
    if (std::max(m, t) > on_line_factor * lt) {
        return Along::no;
    }
    if (std::fabs(shi - slo) < on_line_factor * lt && std::fabs(thi - tlo) < on_line_factor * lt) {
        candidates.put(0,
                       {(slo + shi) / 2, (tlo + thi) / 2, (m + t) / 2, 0, meeting_class::at_both_ends, std::nullopt});
        candidates.count = 1;
        return Along::short_line;
    }
    const Vec3 pm = intersection::evaluated_at(line1, (slo + shi) / 2).point;
    const Vec3 qm = intersection::evaluated_at(line2, intersection::foot_on(line2, pm).station).point;
    if (length(pm - qm) > middle_factor * lt) {
        return Along::no;
    }
    // A line 1 that runs along line 2 at both ends and its middle but leaves it elsewhere only touches it.
    if (!intersection::passes_within(line1, line2, slo, shi, setting.tolerance) ||
        !intersection::passes_within(line2, line1, tlo, thi, setting.tolerance)) {
        return Along::no;
    }
    candidates.put(0, {slo, tlo, m, 0, meeting_class::overlap, std::nullopt});
    candidates.put(1, {shi, thi, t, 0, meeting_class::overlap, std::nullopt});
    candidates.count = 2;
    return Along::overlap;
}

/// `candidate` with its stations held within the ranges, and its distance measured there where that moved one.
Candidate held_within_ranges(const Setting& setting, Candidate candidate) {
    const double s1 = std::clamp(candidate.s1, setting.range1[0], setting.range1[1]);
    const double s2 = std::clamp(candidate.s2, setting.range2[0], setting.range2[1]);
    if (s1 == candidate.s1 && s2 == candidate.s2) {
        return candidate;
    }
    candidate.s1 = s1;
    candidate.s2 = s2;
    candidate.distance = length(intersection::evaluated_at(setting.line1, s1).point -
                                intersection::evaluated_at(setting.line2, s2).point);
    return candidate;
}

/// The candidate a solver run within `bounds` ends at, started from `s1` and `s2`. The solver may step beyond
/// a bound by its own tolerance, a share of the longer range, which on long lines leaves a station well outside
/// the line; without a station-handling bit the stations are held within the ranges.
Candidate solved_within(const Setting& setting, double s1, double s2, const SolverLimits<2>& bounds) {
    std::array<double, 2> x{s1, s2};
    const SolverResult solved = intersection::solve_pair(setting, x, bounds);
    const Candidate ended{x[0], x[1], std::sqrt(solved.objective), solved.iterations, solved.status, std::nullopt};
    return setting.extends() ? ended : held_within_ranges(setting, ended);
}

/// The candidate a solver run over both ranges ends at, started from `s1` and `s2`.
Candidate solved_from(const Setting& setting, double s1, double s2) {
    return solved_within(setting, s1, s2, {setting.range1[0], setting.range1[1], setting.range2[0], setting.range2[1]});
}

/// `ended` carried on by the approach within `range1` and `range2` where its run stopped short of the other line.
Candidate approached_from(const Setting& setting, const Candidate& start, Candidate ended, const StationRange& range1,
                          const StationRange& range2) {
    const intersection::Meeting nearest =
        intersection::approached(setting, {ended.s1, ended.s2, ended.distance}, range1, range2);
    ended.s1 = nearest.s1;
    ended.s2 = nearest.s2;
    ended.distance = nearest.distance;
    ended.pieces = start.pieces;
    return ended;
}

/// Whether `stations` lie on the pieces `pieces`, within the length tolerance of their ends.
bool on_pieces(const Setting& setting, const std::array<StationRange, 2>& pieces, double s1, double s2) {
    const double lt = setting.length_tolerance;
    return s1 >= pieces[0][0] - lt && s1 <= pieces[0][1] + lt && s2 >= pieces[1][0] - lt && s2 <= pieces[1][1] + lt;
}

/// A run over both ranges may slide from the pieces that gave a candidate to a meeting beyond them, which another
/// candidate finds too, or stop short of the other line, where the pieces hold a crossing of their own (a line
/// crossing one piece of the other twice): where `ended` left the pieces of `start` or met nothing, the crossing a
/// run held within those pieces meets within the tolerance, if any.
std::optional<Candidate> meeting_within_pieces(const Setting& setting, const Candidate& start, const Candidate& ended) {
    const bool met_on_pieces =
        start.pieces && ended.distance <= setting.tolerance && on_pieces(setting, *start.pieces, ended.s1, ended.s2);
    if (!start.pieces || met_on_pieces) {
        return std::nullopt;
    }
    const std::array<StationRange, 2>& pieces = *start.pieces;
    const StationRange one{std::max(pieces[0][0], setting.range1[0]), std::min(pieces[0][1], setting.range1[1])};
    const StationRange two{std::max(pieces[1][0], setting.range2[0]), std::min(pieces[1][1], setting.range2[1])};
    const Candidate own = approached_from(
        setting, start, solved_within(setting, start.s1, start.s2, {one[0], one[1], two[0], two[1]}), one, two);
    // A run held at an end of the pieces met nothing of their own there: a meeting beyond is found beyond.
    const double lt = setting.length_tolerance;
    const bool inside = own.s1 > one[0] + lt && own.s1 < one[1] - lt && own.s2 > two[0] + lt && own.s2 < two[1] - lt;
    if (own.distance > setting.tolerance || !inside) {
        return std::nullopt;
    }
    // Only a crossing: where the lines touch, or run together, along a stretch, the run over both ranges finds
    // it, and runs held within pieces along it would end at points of it too far apart to be taken as one.
    const Vec3 t1 = intersection::evaluated_at(setting.line1, own.s1).tangent;
    const Vec3 t2 = intersection::evaluated_at(setting.line2, own.s2).tangent;
    if (QDB_GEOX_DSINVEC(t1, t2) < setting.angle_tolerance) {
        return std::nullopt;
    }
    return own;
}

// Each candidate in turn: a solver run over both ranges, carried on by the approach where it stopped short of the
// other line, and a run within its pieces where that one left them or met nothing (`meeting_within_pieces`); one
// where the lines run together may show line 1 lying along line 2, which then replaces the candidates. False where
// it did.
bool refine(const Setting& setting, Candidates& candidates) {
    const std::size_t first_count = candidates.count;
    bool replaced = false;
    bool off_line_2 = false;
    for (std::size_t k = 0; k < first_count; ++k) {
        const Candidate start = candidates.list[k];
        candidates.list[k] =
            approached_from(setting, start, solved_from(setting, start.s1, start.s2), setting.range1, setting.range2);
        // At most one more for each candidate collected, so the list stays within twice what the call takes.
        if (const std::optional<Candidate> own = meeting_within_pieces(setting, start, candidates.list[k])) {
            candidates.put(candidates.count++, *own);
        }
        Candidate& candidate = candidates.list[k];
        if (candidate.distance > near_factor * setting.length_tolerance) {
            continue;
        }
        const Vec3 t1 = intersection::evaluated_at(setting.line1, candidate.s1).tangent;
        const Vec3 t2 = intersection::evaluated_at(setting.line2, candidate.s2).tangent;
        // The test looks only at the lines' ends and their feet, each foot a search over a whole line: where it
        // found line 1 off line 2 once, it would again for every candidate along a touch.
        if (QDB_GEOX_DSINVEC(t1, t2) >= setting.angle_tolerance || off_line_2) {
            continue;
        }
        const Along along = along_line_2(setting, candidates);
        off_line_2 = along == Along::no;
        replaced = replaced || along != Along::no;
        if (along == Along::overlap) {
            return false;
        }
    }
    return !replaced;
}

/// Whether two refined meetings within the tolerance are one (`intersection::same_stretch`).
bool same_meeting(const Setting& setting, const Candidate& one, const Candidate& two) {
    if (one.distance > setting.tolerance || two.distance > setting.tolerance) {
        return false;
    }
    const intersection::Evaluated on1 = intersection::evaluated_at(setting.line1, one.s1);
    const intersection::Evaluated on2 = intersection::evaluated_at(setting.line2, one.s2);
    return intersection::same_stretch(setting, {one.s1, one.s2, one.distance}, {two.s1, two.s2, two.distance},
                                      QDB_GEOX_DSINVEC(on1.tangent, on2.tangent));
}

/// Whether `middle` lies between `one` and `two` on both lines, within `tolerance`: a run started halfway between
/// two ends may slide on to a crossing beyond them, which is no part of their meeting.
bool between(const Candidate& middle, const Candidate& one, const Candidate& two, double tolerance) {
    const auto inside = [tolerance](double x, double a, double b) {
        return x >= std::min(a, b) - tolerance && x <= std::max(a, b) + tolerance;
    };
    return inside(middle.s1, one.s1, two.s1) && inside(middle.s2, one.s2, two.s2);
}

/// Merges each refined meeting into the one before it where they are the same, keeping the nearest of the
/// two and of a run started halfway between them, which near a touching point is the point itself.
void merge_same_meetings(const Setting& setting, Candidates& candidates) {
    sort_by_stations(candidates);
    std::size_t kept = 0;
    for (std::size_t next = 1; next < candidates.count; ++next) {
        Candidate& last = candidates.list[kept];
        const Candidate& here = candidates.list[next];
        if (!same_meeting(setting, last, here)) {
            candidates.list[++kept] = here;
            continue;
        }
        const Candidate halfway = solved_from(setting, (last.s1 + here.s1) / 2, (last.s2 + here.s2) / 2);
        if (here.distance < last.distance) {
            last = here;
        }
        if (halfway.distance < last.distance && between(halfway, last, here, setting.length_tolerance) &&
            same_meeting(setting, last, halfway)) {
            last = halfway;
        }
    }
    candidates.count = std::min(candidates.count, kept + 1);
}

void trace_rows(const Setting& setting, std::span<const Candidate> written) {
    bool first = true;
    for (const Candidate& row : written) {
        TraceLine line = first ? TraceLine("QDB_GEO_GAXSCTX", "GLN1", setting.line1.given->nr)
                                     .item("GLN2", setting.line2.given->nr)
                                     .text(": ")
                               : TraceLine::indented(continued_indent);
        first = false;
        line.real("S1=", row.s1)
            .real("S2=", row.s2)
            .real("DIST=", row.distance)
            .integer("ITER=", row.iterations, 3)
            .integer("IER=", row.kind, 2)
            .write();
    }
}

}  // namespace

int QDB_GEO_GAXSCTX(const LineView& line1, const LineView& line2, Options options, std::span<IntersectionRow> rows,
                    int& count, std::optional<double> tolerance, std::optional<StationRange> range1,
                    std::optional<StationRange> range2) {
    if (!intersection::usable(line1) || !intersection::usable(line2) ||
        intersection::has_nan(tolerance, range1, range2)) {
        return eval_code::failed;
    }
    const double meeting = tolerance.value_or(intersection::default_tolerance_factor * QDB_GEOX_GET_DLTOL());
    const Setting setting = intersection::setting_of(line1, line2, options, meeting, range1, range2);

    Candidates candidates;
    if (!collect(setting, candidates)) {
        return eval_code::failed;
    }
    sort_by_stations(candidates);
    COMPACT(candidates, setting.length_tolerance);
    const bool crossings = refine(setting, candidates);
    // The runs moved the candidates and added some at the end: those ending at one meeting lie together again
    // only once sorted.
    sort_by_stations(candidates);
    COMPACT(candidates, setting.length_tolerance);
    if (crossings) {
        merge_same_meetings(setting, candidates);
    }

    std::vector<Candidate> written;
    int result = 0;
    for (const Candidate& candidate : candidates.used()) {
        if (!(candidate.distance <= setting.tolerance)) {
            continue;
        }
        if (written.size() == rows.size()) {
            result |= meeting_class::rows_cut;
            break;
        }
        rows[written.size()] = {candidate.distance, candidate.s1, candidate.s2, candidate.kind};
        written.push_back(candidate);
        result |= candidate.kind;
    }
    count = static_cast<int>(written.size());
    if (tracing(debug_bit::searches)) {
        trace_rows(setting, written);
    }
    return result;
}

}  // namespace qvx::geo
