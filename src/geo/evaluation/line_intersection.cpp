// Where two lines meet: one solver run from given stations, closed forms for two straights, or a search over
// the pairs of their segments.

#include "qvx/geo/evaluation/line_intersection.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "line_intersection_support.h"
#include "qvx/geo/evaluation/evaluation_distance.h"
#include "qvx/geo/evaluation/line_queries.h"
#include "qvx/geo/evaluation/module_state.h"
#include "qvx/geo/numeric/distances.h"
#include "qvx/geo/numeric/vector_algebra.h"

namespace qvx::geo {

namespace {

using intersection::Chord;
using intersection::Meeting;
using intersection::Setting;

/// Lines within this many angle tolerances of parallel are tested for sharing a stretch.
constexpr double parallel_factor = 10;
/// Segments ending closer than this to a range end, or starting closer to its start, are skipped.
constexpr double clip_margin = 1e-6;
/// A chord not longer than this has the length tolerance as its bulge.
constexpr double shortest_chord = 1e-6;
/// A pair of segments whose solver run finds nothing, or finds a crossing where the pieces turn enough to
/// cross again, is halved this many times at most. A run finds a crossing at a small angle only from a start
/// within about the square of its sine times the radius of the curve: pieces of a thirty-second of a half
/// turn give such starts down to the angle tolerance.
constexpr int halving_levels = 5;
/// Two lines whose feet lie farther than this many length tolerances apart only touch.
constexpr double touching_factor = 10;
/// The middle of a shared stretch lying within this many length tolerances confirms an overlap.
constexpr double confirming_factor = 2;
/// Below this sine the closest points of two lines are not defined well enough to be a crossing.
constexpr double least_crossing_sine = 1e-6;


/// What a call found.
struct Outcome {
    std::vector<IntersectionRow> rows;
    int result = 0;
    int iterations = 0;  ///< the largest of the piece search's solver runs
};

// ---- Two straights ----

/// Whether two points coincide: each coordinate within `tolerance`.
bool coincide(const Vec3& a, const Vec3& b, double tolerance) {
    return std::fabs(a.x - b.x) < tolerance && std::fabs(a.y - b.y) < tolerance && std::fabs(a.z - b.z) < tolerance;
}

/// A straight of the call between the ends of its range.
struct Straight {
    double low = 0;
    double high = 0;
    Vec3 start;
    Vec3 end;
    Vec3 direction;  ///< the derivative by the station

    Vec3 at(double station) const {
        return high != low ? start + (end - start) * ((station - low) / (high - low)) : start;
    }
    /// The station of the foot of `point`, clamped into the range.
    double foot(const Vec3& point, const Vec3& from, double from_station) const {
        const double scale = squared_length(direction);
        const double along = scale > 0 ? dot(direction, point - from) / scale : 0;
        return std::clamp(from_station + along, low, high);
    }
};

Straight straight_of(const LineView& line, const StationRange& range) {
    Straight straight;
    straight.low = range[0];
    straight.high = range[1];
    Vec3 tangent;
    GLN_EVAL_STRAIGHT(*line.geometry, range[0], straight.start, straight.direction);
    GLN_EVAL_STRAIGHT(*line.geometry, range[1], straight.end, tangent);
    // The point runs by station between the ends, whether the stored tangent is its derivative or a unit one.
    if (straight.high != straight.low) {
        straight.direction = (straight.end - straight.start) / (straight.high - straight.low);
    }
    return straight;
}

/// The rows of two straights before they are written: all share one distance and one class.
struct StraightMeetings {
    std::vector<std::array<double, 2>> stations;
    double distance = 0;
    int kind = meeting_class::crossing;
};

// The stretch two nearly parallel straights share: the feet of line 2's ends on line 1 and back. Only when
// both of its ends lie within the tolerance is it an overlap.
std::optional<StraightMeetings> shared_stretch(const Setting& setting, const Straight& one, const Straight& two) {
    const double s1a = one.foot(two.start, one.start, one.low);
    const double s1b = one.foot(two.end, one.end, one.high);
    const Vec3 p1a = one.at(s1a);
    const Vec3 p1b = one.at(s1b);
    const double s2a = two.foot(p1a, two.start, two.low);
    const double s2b = two.foot(p1b, two.end, two.high);
    const double distance = length(p1a - two.at(s2a));
    if (distance > setting.tolerance || length(p1b - two.at(s2b)) > setting.tolerance) {
        return std::nullopt;
    }
    const double lt = setting.length_tolerance;
    if (std::fabs(s1a - s1b) < lt && std::fabs(s2a - s2b) < lt) {
        return StraightMeetings{{{s1a, s2a}}, distance, meeting_class::at_both_ends};
    }
    return StraightMeetings{{{s1a, s2a}, {s1b, s2b}}, distance, meeting_class::overlap};
}

/// The closest points of the lines through a1-b1 and a2-b2 (positions -1 at a, 1 at b). Lines within the
/// angle tolerance of parallel get them too, unless their angle is too small to tell them: measured from
/// the middle of one, two long lines at a small angle would lie farther apart than they do, and a crossing
/// of theirs would be missed.
LineClosestPoints closest_points(const Setting& setting, const Vec3& a1, const Vec3& b1, const Vec3& a2,
                                 const Vec3& b2) {
    const LineClosestPoints closest = QDB_GEOX_LDIST1(a1, b1, a2, b2, setting.angle_tolerance);
    if (closest.status == line_result::parallel && closest.sine > least_crossing_sine) {
        return QDB_GEOX_LDIST1(a1, b1, a2, b2, 0.0);
    }
    return closest;
}

// The closest points of the two lines, each clamped into its range unless the ranges are lifted.
StraightMeetings crossing_of(const Setting& setting, const Straight& one, const Straight& two) {
    // Within the angle tolerance but not sharing a stretch: the lines may still cross at a small angle.
    const LineClosestPoints closest = closest_points(setting, one.start, one.end, two.start, two.end);
    double p1 = closest.s;
    double p2 = closest.t;
    if (!setting.extends()) {
        p1 = std::clamp(p1, -1.0, 1.0);
        p2 = std::clamp(p2, -1.0, 1.0);
    }
    const Vec3 a = at_symmetric_parameter(one.start, one.end, p1);
    const Vec3 b = at_symmetric_parameter(two.start, two.end, p2);
    StraightMeetings meetings;
    meetings.distance = length(a - b);
    if (meetings.distance <= setting.tolerance) {
        meetings.stations.push_back({at_symmetric_parameter(one.low, one.high, p1),
                                     at_symmetric_parameter(two.low, two.high, p2)});
    }
    return meetings;
}

StraightMeetings straight_meetings(const Setting& setting) {
    const Straight one = straight_of(setting.line1, setting.range1);
    const Straight two = straight_of(setting.line2, setting.range2);
    const double lt = setting.length_tolerance;
    StraightMeetings ends;
    int matched = 0;
    if (!setting.extends()) {
        // The ends in turn; a later match of the same end of line 1 takes the first place.
        const struct {
            const Vec3& a;
            const Vec3& b;
            double s1;
            double s2;
        } pairs[] = {{one.start, two.start, one.low, two.low},
                     {one.end, two.end, one.high, two.high},
                     {one.start, two.end, one.low, two.high},
                     {one.end, two.start, one.high, two.low}};
        for (int k = 0; k < 4; ++k) {
            if (!coincide(pairs[k].a, pairs[k].b, lt)) {
                continue;
            }
            const bool second = k % 2 == 1 && (matched & (1 << (k - 1))) != 0;
            ends.stations.resize(second ? 2 : std::max<std::size_t>(ends.stations.size(), 1));
            ends.stations[second ? 1 : 0] = {pairs[k].s1, pairs[k].s2};
            ends.distance = length(pairs[k].a - pairs[k].b);
            matched |= 1 << k;
        }
    }
    constexpr int same_sense = 3;
    constexpr int opposite_sense = 12;
    if (matched == same_sense || matched == opposite_sense) {
        ends.stations.resize(2);
        ends.kind = meeting_class::overlap;
        return ends;
    }
    const double sine = QDB_GEOX_DSINVEC(one.direction, two.direction);
    if (matched != 0 && sine > setting.angle_tolerance) {
        ends.stations.resize(1);
        ends.kind = meeting_class::at_both_ends;
        return ends;
    }
    if (sine < parallel_factor * setting.angle_tolerance) {
        if (auto stretch = shared_stretch(setting, one, two)) {
            return *stretch;
        }
    }
    return crossing_of(setting, one, two);
}

// ---- The piece search ----

/// A part of a segment as the piece search tries it: its chord and the stations it is confined to.
struct Piece {
    Chord chord;
    double a = 0;
    double b = 0;
    double band = 0;  ///< bulge and tolerance
    /// The stations of its segment cut to the range, which bound its solver runs; on a secondary axis whose offset
    /// varies, only the stretch of them where one variable segment gives the offset.
    StationRange segment{};
    Vec3 low;   ///< the box of the chord's cubic's control points, which holds the piece
    Vec3 high;
};

Piece piece_on(const Setting& setting, const Chord& chord, const StationRange& segment) {
    Piece piece;
    piece.chord = chord;
    piece.a = std::max(segment[0], chord.s0);
    piece.b = std::min(segment[1], chord.s1);
    piece.band = chord.bulge + setting.tolerance;
    piece.segment = segment;
    for (int axis = 0; axis < 3; ++axis) {
        const double values[] = {chord.start[axis], chord.start[axis] + chord.start_handle[axis],
                                 chord.end[axis] - chord.end_handle[axis], chord.end[axis]};
        const auto [low, high] = std::minmax_element(std::begin(values), std::end(values));
        piece.low[axis] = *low;
        piece.high[axis] = *high;
    }
    return piece;
}

/// The stations of `cut` that bound the runs from `chord` on a line whose offset bends at `bends` (in order): those
/// between the bends about it. A run that crossed a bend, where the offset may turn sharply or jump, could slide
/// back to a meeting already found and leave the one it started for.
StationRange between_bends(const StationRange& cut, const std::vector<double>& bends, const Chord& chord) {
    StationRange bounds = cut;
    const auto next = std::upper_bound(bends.begin(), bends.end(), chord.s0);
    if (next != bends.begin()) {
        bounds[0] = *(next - 1);
    }
    if (next != bends.end()) {
        bounds[1] = std::nextafter(*next, bounds[0]);
    }
    return bounds;
}

/// The pieces of a stored segment cut to `range`, none when it lies outside: the segment, or an arc of more
/// than half a turn in pieces of at most a quarter turn; on a secondary axis whose offset varies also cut where
/// its variable segments start.
void add_pieces(const Setting& setting, const LineView& line, const LineSegment& segment,
                const StationRange& range, std::vector<Piece>& pieces) {
    const StationRange cut{std::max(range[0], segment.s0), std::min(range[1], segment.s1)};
    if (cut[0] > range[1] - clip_margin || range[0] + clip_margin > cut[1]) {
        return;
    }
    const std::vector<double> bends = offset_breaks(line, cut[0], cut[1]);
    for (const Chord& chord :
         intersection::chords_of(line, segment, cut[0], cut[1], shortest_chord, setting.length_tolerance)) {
        pieces.push_back(piece_on(setting, chord, between_bends(cut, bends, chord)));
    }
}

/// The halves of `piece` from evaluations at its ends and its middle; none when an evaluation fails.
std::optional<std::array<Piece, 2>> halves_of(const Setting& setting, const LineView& line, const Piece& piece) {
    const double middle = (piece.a + piece.b) / 2;
    const auto chords = intersection::evaluated_chords(line, {piece.a, middle, piece.b}, shortest_chord,
                                                       setting.length_tolerance);
    if (!chords) {
        return std::nullopt;
    }
    return std::array<Piece, 2>{piece_on(setting, (*chords)[0], piece.segment),
                                piece_on(setting, (*chords)[1], piece.segment)};
}

/// Whether the boxes of two pieces' control points, grown by the tolerance, overlap: where they do not, the
/// pieces cannot meet.
bool boxes_overlap(const Piece& one, const Piece& two, double tolerance) {
    for (int axis = 0; axis < 3; ++axis) {
        if (one.low[axis] > two.high[axis] + tolerance || two.low[axis] > one.high[axis] + tolerance) {
            return false;
        }
    }
    return true;
}

/// Whether two pieces that cross at the angle whose sine is `sine` may cross a second time. Between two
/// crossings each line's tangent takes the direction of the line joining them, so the two pieces' turnings
/// together reach at least the angle of the crossing.
bool may_cross_again(const Piece& one, const Piece& two, double sine) {
    const double turning = intersection::turning_bound(one.chord) + intersection::turning_bound(two.chord);
    return turning > intersection::least_turning && turning >= std::asin(std::min(sine, 1.0));
}

class PieceSearch {
  public:
    PieceSearch(const Setting& setting, std::size_t capacity) : setting_(setting), capacity_(capacity) {}

    Outcome run() {
        if (capacity_ == 0) {
            return {};
        }
        // Line 2's pieces once for all of line 1's, by segment.
        std::vector<std::vector<Piece>> pieces2;
        for (const LineSegment& segment : setting_.line2.geometry->geo) {
            add_pieces(setting_, setting_.line2, segment, setting_.range2, pieces2.emplace_back());
        }
        std::vector<Piece> pieces1;
        for (const LineSegment& segment : setting_.line1.geometry->geo) {
            pieces1.clear();
            add_pieces(setting_, setting_.line1, segment, setting_.range1, pieces1);
            for (const std::vector<Piece>& segment2 : pieces2) {
                meet_segments(pieces1, segment2);
                if (ended_) {
                    break;
                }
            }
            if (ended_) {
                break;
            }
        }
        for (const IntersectionRow& row : outcome_.rows) {
            outcome_.result |= row.kind;
        }
        return std::move(outcome_);
    }

  private:
    // The meetings of two segments, in the order of line 1's stations: runs confined to the pair may end
    // anywhere on it, whichever of its pieces or halves they start from. The capacity takes the first of
    // them.
    void meet_segments(const std::vector<Piece>& pieces1, const std::vector<Piece>& pieces2) {
        const std::size_t before = outcome_.rows.size();
        for (const Piece& piece1 : pieces1) {
            for (const Piece& piece2 : pieces2) {
                const SolverLimits<2> bounds{piece1.segment[0], piece1.segment[1], piece2.segment[0],
                                             piece2.segment[1]};
                try_pair(piece1, piece2, bounds, 0, nullptr);
                if (ended_) {
                    break;
                }
            }
            if (ended_) {
                break;
            }
        }
        if (contact_) {
            return;
        }
        // A touch puts one row in place of those of its stretch, which may have been found before this pair.
        const std::size_t from = std::min(before, outcome_.rows.size());
        std::sort(outcome_.rows.begin() + static_cast<std::ptrdiff_t>(from), outcome_.rows.end(),
                  [](const IntersectionRow& x, const IntersectionRow& y) { return x.s1 < y.s1; });
        if (outcome_.rows.size() >= capacity_) {
            outcome_.rows.resize(capacity_);
            ended_ = true;
        }
    }

    // Whether the pieces' boxes meet and the chords' lines pass within both bands; then a solver run from the
    // chords' closest points, confined to the pair of segments (`bounds`), carried on by the approach where it
    // stopped short of the other line, as beside a point where gently bending lines touch. A pair that passes but finds nothing
    // is halved on its more curved side, and the halves give the runs their starts; so is a pair that finds a
    // crossing where its pieces turn enough to cross a second time.
    std::optional<Meeting> try_pair(const Piece& one, const Piece& two, const SolverLimits<2>& bounds, int level,
                                    const Meeting* known) {
        // The boxes first: most pairs of two long lines lie apart, while the chords' lines of two pieces in a
        // plane meet somewhere unless they are parallel.
        if (!boxes_overlap(one, two, setting_.tolerance) ||
            intersection::beside_band(one.chord, two.chord, setting_.tolerance) ||
            intersection::beside_band(two.chord, one.chord, setting_.tolerance)) {
            return std::nullopt;
        }
        const LineClosestPoints closest =
            closest_points(setting_, one.chord.start, one.chord.end, two.chord.start, two.chord.end);
        if (std::sqrt(closest.squared_distance) - one.band - two.band > setting_.tolerance) {
            return std::nullopt;
        }
        std::array<double, 2> x{
            at_symmetric_parameter(one.a, one.b, std::clamp(closest.s, -1.0, 1.0)),
            at_symmetric_parameter(two.a, two.b, std::clamp(closest.t, -1.0, 1.0)),
        };
        const SolverResult solved = intersection::solve_pair(setting_, x, bounds);
        outcome_.iterations = std::max(outcome_.iterations, solved.iterations);
        // The approach may leave the pair for a neighbouring segment: a run that ended at a joint short of a
        // touching point beyond it would otherwise count as a contact there and end the search.
        const Meeting found = intersection::approached(setting_, {x[0], x[1], std::sqrt(solved.objective)},
                                                       setting_.range1, setting_.range2);
        if (found.distance <= setting_.tolerance) {
            const std::optional<double> sine = meet(found, known);
            // A run from a half may slide back along the pair to the meeting that made it halve: the half has
            // then shown nothing of its own, and its halves are tried as where a run finds nothing.
            const bool fell_back = sine && known && !holds(one, two, found) && same_meeting(found, *known, *sine);
            if (sine && level < halving_levels && !ended_ && (fell_back || may_cross_again(one, two, *sine))) {
                try_halves(one, two, bounds, level, fell_back ? known : &found);
            }
            return found;
        }
        return level < halving_levels ? try_halves(one, two, bounds, level, known) : std::nullopt;
    }

    /// Whether `found` lies on the pieces `one` and `two`, within the length tolerance of their ends.
    bool holds(const Piece& one, const Piece& two, const Meeting& found) const {
        const double lt = setting_.length_tolerance;
        return found.s1 >= one.a - lt && found.s1 <= one.b + lt && found.s2 >= two.a - lt && found.s2 <= two.b + lt;
    }

    std::optional<Meeting> try_halves(const Piece& one, const Piece& two, const SolverLimits<2>& bounds, int level,
                                      const Meeting* known) {
        const bool halve_one = one.chord.bulge != two.chord.bulge ? one.chord.bulge > two.chord.bulge
                                                                  : one.b - one.a >= two.b - two.a;
        const auto halves = halves_of(setting_, halve_one ? setting_.line1 : setting_.line2, halve_one ? one : two);
        if (!halves) {
            return std::nullopt;
        }
        std::optional<Meeting> first;
        for (const Piece& half : *halves) {
            if (ended_) {
                break;
            }
            // A meeting at the joint of the halves is found from both; it counts once.
            const std::optional<Meeting> found =
                try_pair(halve_one ? half : one, halve_one ? two : half, bounds, level + 1, first ? &*first : known);
            if (!first) {
                first = found;
            }
        }
        return first;
    }

    /// Whether `found`, where the lines meet at the angle whose sine is `sine`, is `known` or a stored row
    /// (`intersection::same_stretch`).
    bool same_meeting(const Meeting& found, const Meeting& other, double sine) const {
        return intersection::same_stretch(setting_, found, other, sine);
    }

    static Meeting meeting_of(const IntersectionRow& row) { return {row.s1, row.s2, row.distance}; }

    /// The stored row that is the same meeting as `found`.
    std::vector<IntersectionRow>::iterator stored_same(const Meeting& found, double sine) {
        return std::find_if(outcome_.rows.begin(), outcome_.rows.end(), [&](const IntersectionRow& row) {
            return same_meeting(found, meeting_of(row), sine);
        });
    }

    // A crossing is stored, and the sine of its angle answered, also for one already known, which is not
    // stored again unless it is nearer: a run may end between two crossings of a straight with a small bend, within
    // the tolerance, and the crossings the halves find from it then take its row's place and their own. A meeting at a
    // range end at a small angle is stored with the bits of the ends it lies at, beside the crossings. Where the lines
    // run together the meeting is a contact: a touch replaces the rows of its own stretch and the search goes on, as
    // crossings elsewhere are no part of it; where line 2 lies along line 1 the shared stretch replaces what was found
    // and ends the search.
    std::optional<double> meet(const Meeting& found, const Meeting* known) {
        const double lt = setting_.length_tolerance;
        intersection::Evaluated one = intersection::evaluated_at(setting_.line1, found.s1);
        intersection::Evaluated two = intersection::evaluated_at(setting_.line2, found.s2);
        const double sine = QDB_GEOX_DSINVEC(one.tangent, two.tangent);
        if (known && same_meeting(found, *known, sine) && !(found.distance < known->distance)) {
            return sine;
        }
        // A meeting found again nearer than its stored row, as a run that ended beside it at a joint of
        // segments, takes the row's place.
        const auto same = stored_same(found, sine);
        if (same != outcome_.rows.end() && !(found.distance < same->distance)) {
            return sine;
        }
        const auto put = [&](const IntersectionRow& row) {
            if (same != outcome_.rows.end()) {
                *same = row;
            } else {
                outcome_.rows.push_back(row);
            }
        };
        const StationRange& r1 = setting_.range1;
        const StationRange& r2 = setting_.range2;
        const bool at_end1 = std::fabs(found.s1 - r1[0]) < lt || std::fabs(found.s1 - r1[1]) < lt;
        const bool at_end2 = std::fabs(found.s2 - r2[0]) < lt || std::fabs(found.s2 - r2[1]) < lt;
        const int ends = (at_end1 ? meeting_class::at_end_1 : 0) | (at_end2 ? meeting_class::at_end_2 : 0);
        const double at = setting_.angle_tolerance;
        if (sine >= parallel_factor * at || (sine >= at && ends == 0)) {
            put({found.distance, found.s1, found.s2, two.code});
            return sine;
        }
        if (sine >= at) {
            put({found.distance, found.s1, found.s2, ends});
            return sine;
        }
        if (std::fabs(found.s1 - r1[1]) < lt) {
            one.tangent = -one.tangent;
        }
        if (std::fabs(found.s2 - r2[1]) < lt) {
            two.tangent = -two.tangent;
        }
        const IntersectionRow touch{found.distance, found.s1, found.s2, ends};
        const bool leave_apart = ends == meeting_class::at_both_ends && dot(one.tangent, two.tangent) < 0;
        if (leave_apart || !stretch_along_line_1().along) {
            put_touch(touch, sine);
            return sine;
        }
        overlap(ends);
        return std::nullopt;
    }

    /// Whether the lines run together between `one` and `two`: each passes within the tolerance of the other
    /// between their stations on it (`passes_within`), so that a line that leaves the other and comes back
    /// between two touches is not taken as running along it, whichever of them leaves.
    bool on_one_stretch(const IntersectionRow& one, const IntersectionRow& two) const {
        return intersection::passes_within(setting_.line1, setting_.line2, one.s1, two.s1, setting_.tolerance) &&
               intersection::passes_within(setting_.line2, setting_.line1, one.s2, two.s2, setting_.tolerance);
    }

    /// Puts a touch in place of the rows of its stretch, where line 1 passes within the tolerance of line 2 from it
    /// to them (`on_one_stretch`): one row for the stretch, the nearest of them. The stretch holds no row beyond
    /// one it does not hold, so the rows are looked at outwards from the touch on either side until one is not
    /// on it.
    void put_touch(const IntersectionRow& touch, double sine) {
        std::vector<IntersectionRow>& rows = outcome_.rows;
        const Meeting at{touch.s1, touch.s2, touch.distance};
        std::vector<bool> replaced(rows.size());
        std::vector<std::size_t> before;
        std::vector<std::size_t> after;
        for (std::size_t k = 0; k < rows.size(); ++k) {
            replaced[k] = same_meeting(at, meeting_of(rows[k]), sine);
            (rows[k].s1 < touch.s1 ? before : after).push_back(k);
        }
        const auto by_station = [&rows](std::size_t x, std::size_t y) { return rows[x].s1 < rows[y].s1; };
        std::sort(before.rbegin(), before.rend(), by_station);
        std::sort(after.begin(), after.end(), by_station);
        for (const std::vector<std::size_t>* side : {&before, &after}) {
            for (const std::size_t k : *side) {
                if (!replaced[k] && !on_one_stretch(touch, rows[k])) {
                    break;
                }
                replaced[k] = true;
            }
        }
        IntersectionRow kept = touch;
        std::vector<IntersectionRow> others;
        for (std::size_t k = 0; k < rows.size(); ++k) {
            if (!replaced[k]) {
                others.push_back(rows[k]);
            } else if (rows[k].distance < kept.distance) {
                kept = rows[k];
            }
        }
        others.push_back(kept);
        rows = std::move(others);
    }

    /// Where line 2's ends have their feet on line 1, and whether line 2's ends lie on line 1 there; the same
    /// for every contact of a call, so it is sought once.
    struct EndsOnLine1 {
        double sa = 0;
        double sb = 0;
        intersection::FootOn ta;
        intersection::FootOn tb;
        bool along = false;
    };

    // The feet of line 2's ends on line 1 and back, and the lines between them, tell a touch from a shared stretch.
    const EndsOnLine1& stretch_along_line_1() {
        if (ends_on_line_1_) {
            return *ends_on_line_1_;
        }
        const LineView& line1 = setting_.line1;
        const LineView& line2 = setting_.line2;
        const StationRange& r1 = setting_.range1;
        const auto foot_on_1 = [&](double s2) {
            const double foot = intersection::foot_on(line1, intersection::evaluated_at(line2, s2).point).station;
            return std::clamp(foot, r1[0], r1[1]);
        };
        EndsOnLine1 ends;
        ends.sa = foot_on_1(setting_.range2[0]);
        ends.sb = foot_on_1(setting_.range2[1]);
        ends.ta = intersection::foot_on(line2, intersection::evaluated_at(line1, ends.sa).point);
        ends.tb = intersection::foot_on(line2, intersection::evaluated_at(line1, ends.sb).point);
        // Ends that lie on the other line are a shared stretch only where neither line leaves the other between
        // them: a line that runs along the other at both ends and away from it between only touches it there.
        ends.along = std::max(ends.ta.distance, ends.tb.distance) <= touching_factor * setting_.length_tolerance &&
                     intersection::passes_within(line1, line2, ends.sa, ends.sb, setting_.tolerance) &&
                     intersection::passes_within(line2, line1, ends.ta.station, ends.tb.station, setting_.tolerance);
        return ends_on_line_1_.emplace(ends);
    }

    // Line 2 lies along line 1: the shared stretch's ends are its two rows, in place of all found.
    void overlap(int kind) {
        const EndsOnLine1& ends = stretch_along_line_1();
        const double middle = (ends.sa + ends.sb) / 2;
        if (intersection::foot_on(setting_.line2, intersection::evaluated_at(setting_.line1, middle).point).distance <
            confirming_factor * setting_.length_tolerance) {
            kind |= meeting_class::overlap;
        }
        outcome_.rows.clear();
        contact_ = true;
        capacity_ = std::min<std::size_t>(requested_, 2);
        store({ends.tb.distance, ends.sb, ends.tb.station, kind});
        IntersectionRow start{ends.ta.distance, ends.sa, ends.ta.station, kind};
        check_bounds(start);
        store(start);
        ended_ = true;
    }

    // Outside the ranges (and not an overlap) a station is moved onto the range's end, which its class records.
    void check_bounds(IntersectionRow& row) const {
        if (setting_.extends() || (row.kind & meeting_class::overlap) != 0) {
            return;
        }
        const auto onto = [&row](double& station, const StationRange& range, int bit) {
            if (station < range[0] || station > range[1]) {
                station = std::clamp(station, range[0], range[1]);
                row.kind |= bit;
            }
        };
        onto(row.s1, setting_.range1, meeting_class::at_end_1);
        onto(row.s2, setting_.range2, meeting_class::at_end_2);
    }

    /// A row of a shared stretch, which ends the search once the capacity is reached.
    void store(const IntersectionRow& row) {
        if (outcome_.rows.size() < capacity_) {
            outcome_.rows.push_back(row);
        }
        if (outcome_.rows.size() >= capacity_) {
            ended_ = true;
        }
    }

    const Setting& setting_;
    std::size_t capacity_;
    const std::size_t requested_ = capacity_;
    Outcome outcome_;
    bool ended_ = false;
    bool contact_ = false;  ///< the rows are those of a shared stretch, in their own order
    std::optional<EndsOnLine1> ends_on_line_1_;
};

// ---- The call ----

void trace_meetings(const Setting& setting, const Outcome& outcome) {
    TraceLine("QDB_GEO_GAXSCT", "GLN1", setting.line1.given->nr)
        .item("GLN2", setting.line2.given->nr)
        .integer("MODE=", setting.options.word(), 3)
        .integer("ITER=", outcome.iterations, 3)
        .integer("IER=", outcome.result, 4)
        .write();
    int number = 0;
    for (const IntersectionRow& row : outcome.rows) {
        TraceLine::row(++number).real("S1=", row.s1).real("S2=", row.s2).real("DIST=", row.distance).write();
    }
}

Outcome straight_outcome(const Setting& setting, std::size_t capacity) {
    const StraightMeetings meetings = straight_meetings(setting);
    Outcome outcome;
    for (const auto& stations : meetings.stations) {
        if (outcome.rows.size() == capacity) {
            break;
        }
        outcome.rows.push_back({meetings.distance, stations[0], stations[1], meetings.kind});
        outcome.result |= meetings.kind;
    }
    return outcome;
}

/// Keeps the first `room` rows of `outcome`, which was sought with room for one more, so that its answer
/// tells where meetings were left out.
void keep_within(Outcome& outcome, std::size_t room) {
    if (outcome.rows.size() <= room) {
        return;
    }
    outcome.rows.resize(room);
    outcome.result = meeting_class::rows_cut;
    for (const IntersectionRow& row : outcome.rows) {
        outcome.result |= row.kind;
    }
}

bool straight_pair(const Setting& setting) {
    return GLN_ISSTRAIGHT(*setting.line1.geometry) && GLN_ISSTRAIGHT(*setting.line2.geometry) &&
           setting.line1.secondary <= 0 && setting.line2.secondary <= 0;
}

}  // namespace

int QDB_GEO_GAXSCT_SOLVER::EVAL(const Vector& x, double& value, Vector& gradient, Matrix& hessian) {
    const search::Derivatives one = search::derivatives_along_axis(line1_, options_, x[0]);
    if (is_failure(one.code)) {
        return one.code;
    }
    const search::Derivatives two = search::derivatives_along_axis(line2_, options_, x[1]);
    if (is_failure(two.code)) {
        return two.code;
    }
    distance_of_two_evaluations<1, 1>({one.point, {one.first}, {one.second}},
                                      {two.point, {two.first}, {two.second}}, value, gradient, hessian);
    return eval_code::done;
}

int QDB_GEO_GAXSCT8(const LineView& line1, const LineView& line2, Options options, std::span<IntersectionRow> rows,
                    int& count, std::optional<double> tolerance, std::optional<StationRange> range1,
                    std::optional<StationRange> range2) {
    if (!intersection::usable(line1) || !intersection::usable(line2)) {
        return eval_code::failed;
    }
    if (intersection::has_nan(tolerance, range1, range2)) {
        return eval_code::failed;
    }
    const double lt = QDB_GEOX_GET_DLTOL();
    const double meeting = tolerance && *tolerance != 0 ? *tolerance : intersection::default_tolerance_factor * lt;
    const Setting setting = intersection::setting_of(line1, line2, options, meeting, range1, range2);

    Outcome outcome;
    if (options.has(Options::start_value_mode)) {
        // A start that is no finite number leaves nothing to search from.
        if (rows.empty() || !std::isfinite(rows[0].s1) || !std::isfinite(rows[0].s2)) {
            return eval_code::failed;
        }
        std::array<double, 2> x{rows[0].s1, rows[0].s2};
        const SolverResult solved = intersection::solve_pair(
            setting, x, {setting.range1[0], setting.range1[1], setting.range2[0], setting.range2[1]});
        if (is_failure(solved.status)) {
            return eval_code::failed;
        }
        outcome.rows.push_back({std::sqrt(solved.objective), x[0], x[1], solved.status});
        outcome.result = solved.status;
    } else if (straight_pair(setting)) {
        // A straight is held by its one segment; without it there is nothing to meet.
        if (line1.geometry->geo.empty() || line2.geometry->geo.empty()) {
            return eval_code::failed;
        }
        outcome = straight_outcome(setting, rows.size() + 1);
        keep_within(outcome, rows.size());
    } else {
        outcome = PieceSearch(setting, rows.size() + 1).run();
        keep_within(outcome, rows.size());
    }

    std::copy(outcome.rows.begin(), outcome.rows.end(), rows.begin());
    count = static_cast<int>(outcome.rows.size());
    if (tracing(debug_bit::searches)) {
        trace_meetings(setting, outcome);
    }
    return outcome.result;
}

int QDB_GEO_GAXSCT7(std::span<const int> descriptor1, std::span<const int> descriptor2, Options options,
                    std::span<IntersectionRow> rows, int& count, std::optional<double> tolerance) {
    return QDB_GEO_GAXSCT8(search::view_of_item(descriptor1), search::view_of_item(descriptor2), options, rows,
                           count, tolerance);
}

namespace {

/// A single-precision member: every row of the capacity widened, the core, the rows written narrowed back.
template <class Core>
int in_single_precision(std::span<IntersectionRowf> rows, int& count, std::optional<float> tolerance, Core&& core) {
    std::vector<IntersectionRow> wide(rows.size());
    std::transform(rows.begin(), rows.end(), wide.begin(), [](const IntersectionRowf& row) {
        return IntersectionRow{row.distance, row.s1, row.s2, row.kind};
    });
    int written = 0;
    const int code = core(std::span(wide), written, static_cast<double>(tolerance.value_or(0.0f)));
    if (is_failure(code)) {
        return code;
    }
    for (int k = 0; k < written; ++k) {
        const IntersectionRow& row = wide[static_cast<std::size_t>(k)];
        rows[static_cast<std::size_t>(k)] = {static_cast<float>(row.distance), static_cast<float>(row.s1),
                                             static_cast<float>(row.s2), row.kind};
    }
    count = written;
    return code;
}

std::optional<StationRange> widened(const std::optional<std::array<float, 2>>& range) {
    return range ? std::optional<StationRange>(StationRange{(*range)[0], (*range)[1]}) : std::nullopt;
}

}  // namespace

int QDB_GEO_GAXSCT1(std::span<const int> descriptor1, std::span<const int> descriptor2, Options options,
                    std::span<IntersectionRowf> rows, int& count, std::optional<float> tolerance) {
    return in_single_precision(rows, count, tolerance, [&](std::span<IntersectionRow> wide, int& n, double tol) {
        return QDB_GEO_GAXSCT7(descriptor1, descriptor2, options, wide, n, tol);
    });
}

int QDB_GEO_GAXSCT2(const Line* item1, const Line* item2, Options options, std::span<IntersectionRowf> rows,
                    int& count, std::optional<float> tolerance, std::optional<std::array<float, 2>> range1,
                    std::optional<std::array<float, 2>> range2) {
    return in_single_precision(rows, count, tolerance, [&](std::span<IntersectionRow> wide, int& n, double tol) {
        return QDB_GEO_GAXSCT8(view_line(item1), view_line(item2), options, wide, n, tol, widened(range1),
                               widened(range2));
    });
}

}  // namespace qvx::geo
