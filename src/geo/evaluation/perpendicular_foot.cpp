// The perpendicular foot of a point on a line.

#include "qvx/geo/evaluation/perpendicular_foot.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

#include "line_search_support.h"
#include "qvx/geo/evaluation/arc_pieces.h"
#include "qvx/geo/evaluation/line_queries.h"
#include "qvx/geo/evaluation/module_state.h"
#include "qvx/geo/numeric/distances.h"
#include "qvx/geo/numeric/tolerances.h"
#include "qvx/geo/numeric/vector_algebra.h"
#include "qvx/geo/storage/line_item.h"
#include "secondary_axis_derivatives.h"
#include "stretch_feet.h"

namespace qvx::geo {

namespace {

using search::own_end_station;
using search::suppressed;

constexpr double largest = std::numeric_limits<double>::max();
/// A point nearer than this part of the length tolerance to a piece end is on it.
constexpr double hit_fraction = 0.1;
/// A piece end beyond the range by more than this part of the length tolerance is cut.
constexpr double cut_fraction = 0.01;
/// Cosines of the end tangents with the chord below these mark a strongly curved piece: for segments of
/// higher types (alignment elements, NURBS), and for straights and arcs.
constexpr double curved_cosine_high_types = 0.001;
constexpr double curved_cosine = 0.01;
constexpr int first_high_type = 3;
constexpr int chord_steps = 10;
/// Beyond this cosine of the point's direction from the end of a solver run with the tangent there, the run
/// stopped where no foot is (a foot has 0).
constexpr double off_foot_cosine = 0.01;
/// A second derivative of the squared distance below this share of its terms' sizes is flat, not a greatest distance.
constexpr double flat_bending = 1e-9;
/// The foot's direction from an end, as a cosine with the end tangent, below which it lies behind it.
constexpr double behind_end = 0.001;
constexpr double arc_cosine_bias = 1.0001f;
constexpr double smallest_arc_sine = 0.02f;
/// A transition beside which a secondary axis slows down (`far_pace_change`) is walked in at least this many pieces.
constexpr int pieces_beside_cusp = 8;
/// A secondary axis that slows down or whose offset varies is walked in pieces along each of which its own direction
/// turns by no more than this (radians), measured between this many samples a segment: a piece's one start value
/// finds the nearest point of a stretch that bends this little, where a stretch turning through a right angle or
/// more may hold a nearer point than its start value leads to.
constexpr double most_piece_turning = std::numbers::pi / 8;
constexpr int turning_samples = 32;
/// Solver runs of more iterations than this mark the trace line's code with `slow_run_mark`.
constexpr int slow_run_iterations = 20;
constexpr int slow_run_mark = 64;

/// What one call works with.
struct Search {
    const LineView& line;
    Options options;
    Vec3 point;  ///< suppressed
    double low = 0;
    double high = 0;
    double tolerance = 0;
    /// Whether the line is a secondary axis that may turn back at a cusp (`follows_axis_with_cusps`).
    bool turns_back = false;

    bool extends() const { return options.station_handling() != 0; }
};

/// A foot or a candidate for it.
struct Foot {
    double station = largest;
    double distance = largest;
    int code = eval_code::done;
    int iterations = 0;  ///< of the solver run that gave it
};

/// The foot and what the trace line reports.
struct Outcome {
    Foot foot;
    bool slow = false;  ///< some solver run needed more than `slow_run_iterations`
};

/// One piece of a segment as the search walks it.
struct Piece {
    double a = 0;
    double b = 0;
    Vec3 start;
    Vec3 start_tangent;
    Vec3 end;
    Vec3 end_tangent;
    bool open_start = false;
    bool open_end = false;
    double length_bound = largest;  ///< no longer than this along the line
};

/// The bounds of a solver run: the range, within the line's domain where the foot may not leave it. A range
/// reaching far beyond the line would otherwise scale the run's steps, and it stopped short of the foot.
std::array<double, 2> solver_bounds(const Search& search) {
    const Line& given = *search.line.given;
    const double low = std::max(search.low, given.smin);
    const double high = std::min(search.high, given.smax);
    if (search.extends() || !(low <= high)) {
        return {search.low, search.high};
    }
    return {low, high};
}

/// One solver run from `start`: the station it ends at and the distance there, or nothing when it failed. The
/// solver lets a station pass a bound by its step tolerance; unless the foot may leave the line, the station is
/// taken within the bounds and the distance measured there.
std::optional<Foot> run_solver(const Search& search, double start) {
    QDB_GEO_GAXLOT_SOLVER objective(search.line, search.options, search.point);
    std::array<double, 1> x{start};
    const std::array<double, 2> bounds = solver_bounds(search);
    SolverResult solved = QDB_GEOX_SOLVE<1>(objective, search.options.word(), x, bounds, search.tolerance);
    if (!search.extends()) {
        search::held_within_limits<1>(objective, x, bounds, solved);
    }
    if (is_failure(solved.status)) {
        return std::nullopt;
    }
    return Foot{x[0], std::sqrt(solved.objective), solved.status, solved.iterations};
}

// The straight line on its main axis: the foot in closed form between the points at the domain's ends.
Foot straight_foot(const Search& search, const Line& given, const Line& geometry) {
    Vec3 start;
    Vec3 end;
    Vec3 tangent;
    GLN_EVAL_STRAIGHT(geometry, given.smin, start, tangent);
    GLN_EVAL_STRAIGHT(geometry, given.smax, end, tangent);
    start = suppressed(start, search.options);
    end = suppressed(end, search.options);
    const SegmentDistance nearest =
        QDB_GEOX_PLDIST(search.options.word(), search.point, start, end, hit_fraction * search.tolerance);
    Foot foot;
    foot.station = at_symmetric_parameter(given.smin, given.smax, nearest.parameter);
    foot.distance = nearest.distance;
    if (!search.extends()) {
        const double clamped = std::clamp(foot.station, search.low, search.high);
        if (clamped != foot.station) {
            foot.station = clamped;
            GLN_EVAL_STRAIGHT(geometry, clamped, start, tangent);
            foot.distance = length_in_range(search.point - suppressed(start, search.options));
        }
    }
    return foot;
}

/// The point and tangent of the line at `station`, or nothing when the evaluation failed. Far beside a bend a
/// secondary axis's own tangent is taken, which runs back where the axis lies beyond the bend's centre.
std::optional<std::pair<Vec3, Vec3>> point_and_tangent(const Search& search, Options options, double station) {
    const search::Derivatives at = search::derivatives_along_axis(search.line, options, station);
    if (is_failure(at.code)) {
        return std::nullopt;
    }
    return std::pair{at.point, at.first};
}

/// How fast the line runs at `station`, per station: a rising circular element runs fastest at one end of any
/// piece, as its heights follow a parabola. Nothing when the evaluation failed.
std::optional<double> speed_at(const Search& search, Options options, double station) {
    if (const auto at = point_and_tangent(search, options, station)) {
        return length(at->second);
    }
    return std::nullopt;
}

/// Cuts a segment's `whole` piece to the range where it reaches beyond it by more than a small part of the
/// tolerance, its new ends evaluated there; an end cut by more than the tolerance becomes open. False when
/// an evaluation failed.
bool cut_to_range(const Search& search, Piece& whole) {
    if (whole.a < search.low - cut_fraction * search.tolerance) {
        const auto cut = point_and_tangent(search, search.options, search.low);
        if (!cut) {
            return false;
        }
        whole.open_start = whole.open_start || whole.a < search.low - search.tolerance;
        whole.a = search.low;
        std::tie(whole.start, whole.start_tangent) = *cut;
    }
    if (whole.b > search.high + cut_fraction * search.tolerance) {
        const auto cut = point_and_tangent(search, search.options, search.high);
        if (!cut) {
            return false;
        }
        whole.open_end = whole.open_end || whole.b > search.high + search.tolerance;
        whole.b = search.high;
        std::tie(whole.end, whole.end_tangent) = *cut;
    }
    return true;
}

/// Cuts an arc's `whole` piece that turns beyond a whole turn to its first turn, which passes every point of its
/// circle, its new end evaluated there and open, as the arc goes on beyond it. False when the evaluation failed.
bool cut_to_first_turn(const Search& search, const LineSegment& segment, Piece& whole) {
    const double end = first_turn_end(segment, search.line.given->tnorm, whole.a, whole.b);
    if (end == whole.b) {
        return true;
    }
    const auto cut = point_and_tangent(search, search.options, end);
    if (!cut) {
        return false;
    }
    whole.open_end = true;
    whole.b = end;
    std::tie(whole.end, whole.end_tangent) = *cut;
    return true;
}

/// The stations inside `segment` where a secondary axis turns back (`offset_cusps`) or its offset jumps or bends
/// (`offset_breaks`), in order: a piece ending at neither would take a corner or a turn for a smooth stretch.
std::vector<double> axis_cuts(const LineView& line, const LineSegment& segment) {
    std::vector<double> cuts = offset_cusps(line, segment);
    const std::vector<double> breaks = offset_breaks(line, segment.s0, segment.s1);
    cuts.insert(cuts.end(), breaks.begin(), breaks.end());
    std::sort(cuts.begin(), cuts.end());
    return cuts;
}

/// How far the direction of the axis the search follows turns from `from` to `to`: the angles between its tangents at
/// `turning_samples` intervals, added up (a tangent without length, at a cusp, adds nothing; an evaluation that fails
/// ends the sum).
double axis_turning(const Search& search, Options options, double from, double to) {
    double turning = 0;
    std::optional<Vec3> before;
    for (int k = 0; k <= turning_samples; ++k) {
        const auto at = point_and_tangent(search, options, from + (to - from) * k / turning_samples);
        if (!at) {
            break;
        }
        const Vec3 tangent = suppressed(at->second, search.options);
        if (squared_length(tangent) == 0) {
            continue;
        }
        if (before) {
            turning += std::atan2(length(cross(*before, tangent)), dot(*before, tangent));
        }
        before = tangent;
    }
    return turning;
}

/// The first of `cusps` (`axis_cuts`) after `from` and before `end`, or `end` where there is none.
double next_cusp_before(const std::vector<double>& cusps, double from, double end) {
    for (const double cusp : cusps) {
        if (cusp > from && cusp < end) {
            end = cusp;
        }
    }
    return end;
}

/// Hands the pieces of segment `index` to `visit` in turn, cut to the range, until `visit` answers false;
/// none when the segment is skipped or an evaluation at a cut end failed. Arcs turning more than half a turn
/// are split (qvx/geo/evaluation/arc_pieces.h), their joints evaluated on the line; on a secondary axis every
/// piece end is evaluated there, and pieces end on either side of a cusp of the axis (`offset_cusps`), where it
/// turns back against the line.
/// Answers whether the walk may go on.
template <class Visit>
bool walk_pieces(const Search& search, std::size_t index, Visit&& visit) {
    const std::vector<LineSegment>& segments = search.line.geometry->geo;
    const LineSegment& segment = segments[index];
    const bool first = index == 0;
    const bool last = index + 1 == segments.size();
    if (segment.s0 == segment.s1 || (!first && segment.s0 > search.high) || (!last && segment.s1 < search.low)) {
        return true;
    }
    Piece whole{segment.s0, segment.s1, segment.p0, segment.t0, segment.p1, segment.t1, first, last};
    const bool on_secondary = search.line.secondary > 0;
    // Piece ends on a secondary axis belong to their stations exactly, whatever the domain of the item.
    const Options exact((search.options.word() & ~3) | Options::unclamped);
    if (!on_secondary && !(cut_to_range(search, whole) && cut_to_first_turn(search, segment, whole))) {
        return true;
    }
    // A rising circular element's turns lie above one another, each of them a place for the foot: it is walked
    // in quarter turns, each with a bound on its length that lets the search pass those too far away.
    const bool rising = !on_secondary && !has_repeating_turns(segment, search.line.given->tnorm) &&
                        whole_turn_end(segment, whole.a, whole.b) != whole.b;
    const std::vector<double> cusps = on_secondary ? axis_cuts(search.line, segment) : std::vector<double>{};
    // Where a secondary axis slows to half the line's pace or less beside a transition (and stops at a cusp), its
    // pace changes many times over within the transition, which a piece's start value does not follow over long
    // pieces.
    const bool slowing =
        on_secondary && is_transition_segment(segment) && largest_reach(search.line, segment) >= far_pace_change;
    const int turning_pieces =
        slowing || (on_secondary && follows_varying_offset(search.line))
            ? static_cast<int>(std::ceil(axis_turning(search, exact, whole.a, whole.b) / most_piece_turning))
            : 1;
    const int count =
        std::max({slowing ? pieces_beside_cusp : 1, std::min(turning_pieces, most_arc_pieces),
                  arc_piece_count(segment, whole.a, whole.b, rising ? most_rising_arc_pieces : most_arc_pieces)});
    Piece piece = whole;
    std::optional<double> start_speed;
    if (rising) {
        start_speed = speed_at(search, exact, whole.a);
    }
    double from = whole.a;
    // Pieces beyond the range are passed over; only one handed out gives the next its start.
    bool handed_out = false;
    for (int part = 1; part <= count;) {
        const double part_end = part < count ? whole.a + (whole.b - whole.a) * part / count : whole.b;
        const double to = next_cusp_before(cusps, from, part_end);
        const bool first_piece = from == whole.a;
        const bool last_piece = part == count && to == part_end;
        if (to == part_end) {
            ++part;
        }
        auto [start, end] = search::clear_of_cusps(cusps, segment, from, to);
        from = to;
        // A secondary axis's segment is not cut to the range beforehand, so each of its pieces is cut here: one
        // beyond the range gives no candidate, and one reaching past it by more than the tolerance is open there.
        bool cut_start = false;
        bool cut_end = false;
        if (on_secondary) {
            cut_start = start < search.low - search.tolerance;
            cut_end = end > search.high + search.tolerance;
            start = std::max(start, search.low);
            end = std::min(end, search.high);
            if (start > end) {
                continue;
            }
        }
        if (handed_out && start == piece.b) {
            piece.start = piece.end;
            piece.start_tangent = piece.end_tangent;
        } else if (on_secondary) {
            const auto evaluated = point_and_tangent(search, exact, start);
            if (!evaluated) {
                return true;
            }
            std::tie(piece.start, piece.start_tangent) = *evaluated;
        }
        piece.a = start;
        piece.b = end;
        piece.open_start = (whole.open_start && first_piece) || cut_start;
        piece.open_end = (whole.open_end && last_piece) || cut_end;
        if (!last_piece || on_secondary) {
            const auto evaluated =
                point_and_tangent(search, exact, own_end_station(search.line, segment, piece.a, piece.b));
            if (!evaluated) {
                return true;
            }
            std::tie(piece.end, piece.end_tangent) = *evaluated;
        } else {
            piece.end = whole.end;
            piece.end_tangent = whole.end_tangent;
        }
        if (rising) {
            const std::optional<double> end_speed =
                !last_piece ? std::optional<double>(length(piece.end_tangent)) : speed_at(search, exact, piece.b);
            piece.length_bound =
                start_speed && end_speed ? (piece.b - piece.a) * std::max(*start_speed, *end_speed) : largest;
            start_speed = end_speed;
        }
        handed_out = true;
        if (!visit(piece)) {
            return false;
        }
    }
    return true;
}

/// The nearest the point can come to `piece`: the distances of any point of the piece from its two ends add up
/// to no more than its length, so the point lies no nearer to the piece than half of what its own distances from
/// the ends exceed that length by.
double least_distance(const Search& search, const Piece& piece) {
    const double to_ends = length(search.point - suppressed(piece.start, search.options)) +
                           length(search.point - suppressed(piece.end, search.options));
    return (to_ends - piece.length_bound) / 2;
}

/// What one piece gives: nothing, a candidate, or the foot itself (a point on an end), which ends the
/// search.
struct PieceResult {
    enum class Kind { none, candidate, foot } kind = Kind::none;
    /// A solver run gave it and its step was cut at a bound on the way, so it may have stopped where no foot is.
    bool held = false;
    Foot foot;
};

PieceResult candidate(double station, double distance) {
    return {PieceResult::Kind::candidate, false, {station, distance}};
}

PieceResult solved_from(const Search& search, double start, Outcome& outcome) {
    const std::optional<Foot> found = run_solver(search, start);
    if (!found) {
        return {};
    }
    outcome.slow = outcome.slow || found->iterations > slow_run_iterations;
    Foot foot = *found;
    foot.code = eval_code::done;
    return {PieceResult::Kind::candidate, (found->code & solver_status::cut_at_bound(0)) != 0, foot};
}

/// How the point lies to a piece's ends: its distances from them, and the cosines of its directions from
/// them with their tangents (below `behind_cosine` it lies behind the start, above its negative beyond the end).
struct Sides {
    double start_distance = 0;
    double end_distance = 0;
    double start_cosine = 0;
    double end_cosine = 0;
};

/// A piece's chord from its start to its end, and the cosines of the end tangents with it.
struct Chord {
    Vec3 vector;
    double length = 0;
    double start_cosine = 0;
    double end_cosine = 0;
};

/// The piece with its points and tangents as the comparison sees them: suppressed, the tangents of unit length.
Piece compared(Piece piece, Options options) {
    piece.start = suppressed(piece.start, options);
    piece.end = suppressed(piece.end, options);
    piece.start_tangent = at_unit_length(suppressed(piece.start_tangent, options));
    piece.end_tangent = at_unit_length(suppressed(piece.end_tangent, options));
    return piece;
}

/// The cosine of the point's direction from a piece end, at `distance` from it, with the end tangent, below which
/// it lies behind that end: `behind_end`, and for a point farther away than the chord is long, the cosine of
/// lying that part of the chord along the tangent, so that a point far beside a short piece is not taken as
/// lying behind it.
double behind_cosine(double distance, const Chord& chord) {
    return distance > chord.length ? behind_end * (chord.length / distance) : behind_end;
}

Sides sides_of(const Vec3& point, const Piece& piece) {
    Sides sides;
    sides.start_distance = length(point - piece.start);
    sides.end_distance = length(point - piece.end);
    sides.start_cosine = dot(point - piece.start, piece.start_tangent) / sides.start_distance;
    sides.end_cosine = dot(point - piece.end, piece.end_tangent) / sides.end_distance;
    return sides;
}

Chord chord_of(const Piece& piece) {
    Chord chord;
    chord.vector = piece.end - piece.start;
    chord.length = length(chord.vector);
    chord.start_cosine = dot(piece.start_tangent, chord.vector) / chord.length;
    chord.end_cosine = dot(piece.end_tangent, chord.vector) / chord.length;
    return chord;
}

// The start value on the piece: from the circle through its ends with its end tangents, or, where the piece
// is nearly straight, by linear interpolation of where the foot passes the ends.
double estimated_start(const Search& search, const Piece& piece, const Chord& chord, const Sides& sides) {
    const double c = (chord.start_cosine + chord.end_cosine) / 2;
    const double q = std::sqrt(arc_cosine_bias - c * c);
    if (q >= smallest_arc_sine) {
        const Vec3 normal = (cross(chord.vector, piece.start_tangent) + cross(piece.end_tangent, chord.vector)) / 2.0;
        const double normal_length = length(normal);
        if (normal_length >= hit_fraction * search.tolerance) {
            const Vec3 along = chord.vector / chord.length;
            const Vec3 across = cross(normal / normal_length, along);
            const Vec3 centre = (piece.start + piece.end) / 2.0 - across * (chord.length / 2 * c / q);
            const Vec3 from_centre = search.point - centre;
            const double r = std::atan2(dot(along, from_centre), dot(across, from_centre)) / std::atan2(q, c);
            return std::clamp(piece.a * (1 - r) / 2 + piece.b * (1 + r) / 2, piece.a, piece.b);
        }
    }
    const double past_start = sides.start_cosine * sides.start_distance;
    const double past_end = sides.end_cosine * sides.end_distance;
    const double r = (past_start + past_end) / (past_start - past_end);
    return piece.a * (1 - r) / 2 + piece.b * (1 + r) / 2;
}

/// A strongly curved piece of a NURBS or spline line, or one where a run from its estimate stopped where no foot
/// is: the end when the nearest of ten chords along it lies farther than that end, else a solver run from the
/// nearest point of that chord.
PieceResult settled_by_chords(const Search& search, const Piece& piece, const Sides& sides, Outcome& outcome) {
    const double hit = hit_fraction * search.tolerance;
    double nearest = largest;
    double start = piece.a;
    Vec3 previous = piece.start;
    double previous_station = piece.a;
    for (int j = 1; j <= chord_steps; ++j) {
        const double station = piece.a + j * (piece.b - piece.a) / chord_steps;
        LinePoint evaluated;
        QDB_GEO_GAXIS8(search.line, search.options, station, {}, evaluated);
        const SegmentDistance to_chord = QDB_GEOX_PLDIST(0, search.point, previous, evaluated.point, hit);
        if (to_chord.distance < nearest) {
            nearest = to_chord.distance;
            const double t = to_chord.parameter;
            start = previous_station * (1 - t) / 2 + station * (1 + t) / 2;
        }
        previous = evaluated.point;
        previous_station = station;
    }
    if (nearest > sides.start_distance) {
        return candidate(piece.a, sides.start_distance);
    }
    if (nearest > sides.end_distance) {
        return candidate(piece.b, sides.end_distance);
    }
    return solved_from(search, start, outcome);
}

/// Whether the end of a solver run is a foot: the point lies square to the line there or on it, or the run rests
/// on one of its bounds. A run held at a bound on the way may stop elsewhere, as on a heavily weighted NURBS line.
bool is_foot(const Search& search, const Foot& foot) {
    const std::array<double, 2> bounds = solver_bounds(search);
    if (foot.station <= bounds[0] || foot.station >= bounds[1] || foot.distance < hit_fraction * search.tolerance) {
        return true;
    }
    const auto at = point_and_tangent(search, search.options, foot.station);
    if (!at) {
        return true;
    }
    const Vec3 to_point = search.point - at->first;
    return std::abs(dot(at_unit_length(at->second), to_point)) <= off_foot_cosine * length(to_point);
}

/// Halves a strongly curved piece of straights and arcs towards the point's side of its middle, with the
/// sides of the new end. Answers what ends the piece there: no candidate when the middle cannot be
/// evaluated, the foot when the point lies on the middle; nothing when the halved piece goes on.
std::optional<PieceResult> halve(const Search& search, Piece& piece, Sides& sides) {
    const double middle_station = (piece.a + piece.b) / 2;
    const auto middle = point_and_tangent(search, search.options, middle_station);
    if (!middle) {
        return PieceResult{};
    }
    const Vec3 tangent = at_unit_length(middle->second);
    const double side = dot(tangent, search.point - middle->first);
    const double distance = length(search.point - middle->first);
    if (distance < hit_fraction * search.tolerance) {
        return PieceResult{PieceResult::Kind::foot, false, {middle_station, distance}};
    }
    if (side < 0) {
        piece.b = middle_station;
        piece.end = middle->first;
        piece.end_tangent = tangent;
        sides.end_distance = distance;
        sides.end_cosine = side / distance;
    } else {
        piece.a = middle_station;
        piece.start = middle->first;
        piece.start_tangent = tangent;
        sides.start_distance = distance;
        sides.start_cosine = side / distance;
    }
    return std::nullopt;
}

/// What a piece that is not settled by chords gives: a halved piece's end, an end the point lies behind, or a
/// solver run from an estimate.
PieceResult ended_or_estimated(const Search& search, Piece& piece, Sides& sides, const Chord& chord, Outcome& outcome) {
    const double least_cosine = std::min(chord.start_cosine, chord.end_cosine);
    if (search.line.geometry->type < first_high_type && least_cosine < curved_cosine) {
        if (const std::optional<PieceResult> ended = halve(search, piece, sides)) {
            return *ended;
        }
    }
    if (sides.start_cosine < behind_cosine(sides.start_distance, chord)) {
        return piece.open_start && search.extends() ? solved_from(search, piece.a, outcome)
                                                    : candidate(piece.a, sides.start_distance);
    }
    if (sides.end_cosine > -behind_cosine(sides.end_distance, chord)) {
        return piece.open_end && search.extends() ? solved_from(search, piece.b, outcome)
                                                  : candidate(piece.b, sides.end_distance);
    }
    return solved_from(search, estimated_start(search, piece, chord, sides), outcome);
}

/// What `walked` gives on its own: an end, a solver run from an estimate, or the foot itself. A strongly curved
/// piece of a NURBS or spline line is settled by chords, and so is one where a run held at a bound on the way
/// stopped where no foot is, nearer than any candidate so far: on a heavily weighted NURBS line such a run may
/// end far beside the nearest foot.
PieceResult search_one_piece(const Search& search, const Piece& walked, Outcome& outcome) {
    Piece piece = compared(walked, search.options);
    Sides sides = sides_of(search.point, piece);
    const double hit = hit_fraction * search.tolerance;
    if (sides.start_distance < hit) {
        return {PieceResult::Kind::foot, false, {piece.a, sides.start_distance}};
    }
    if (sides.end_distance < hit) {
        return {PieceResult::Kind::foot, false, {piece.b, sides.end_distance}};
    }
    const Chord chord = chord_of(piece);
    if (chord.length < hit) {
        return candidate(piece.a, sides.start_distance);
    }
    const bool high_type = search.line.geometry->type >= first_high_type;
    if (!high_type || std::min(chord.start_cosine, chord.end_cosine) >= curved_cosine_high_types) {
        const PieceResult found = ended_or_estimated(search, piece, sides, chord, outcome);
        if (!high_type || !found.held || found.kind != PieceResult::Kind::candidate ||
            found.foot.distance >= outcome.foot.distance || is_foot(search, found.foot)) {
            return found;
        }
    }
    return settled_by_chords(search, piece, sides, outcome);
}

/// What `piece` gives. Beside a cusp the distance may fall both towards the cusp and towards a piece's end, so a
/// run that sets out towards the cusp, or a piece taken at the end the point lies behind, would miss an end, such
/// as the line's own, that lies nearer: on an axis that may turn back the piece's nearer end is a candidate too. So
/// it is on a piece that ends at an end of the range or of the line, where the nearest point of the range may lie
/// (a range reaching beyond the line ends where the line does).
PieceResult search_piece(const Search& search, const Piece& piece, Outcome& outcome) {
    // The nearer end is measured before the search and the one result is returned by name, so that nothing of the
    // piece is kept across the search: the common walk, which needs no second look, then runs a quarter quicker.
    const Line& given = *search.line.given;
    const bool at_an_end = piece.a <= std::max(search.low, given.smin) || piece.b >= std::min(search.high, given.smax);
    std::optional<PieceResult> end;
    if (search.turns_back || at_an_end) {
        const double start_distance = length(search.point - suppressed(piece.start, search.options));
        const double end_distance = length(search.point - suppressed(piece.end, search.options));
        end = start_distance <= end_distance ? candidate(piece.a, start_distance) : candidate(piece.b, end_distance);
    }
    PieceResult found = search_one_piece(search, piece, outcome);
    if (end && found.kind == PieceResult::Kind::candidate && end->foot.distance < found.foot.distance) {
        found = *end;
    }
    return found;
}

// Every piece of the line gives a candidate; the nearest is the foot. A point on a piece end, or a candidate
// nearer than the tolerance, ends the walk.
Outcome piecewise_foot(const Search& search) {
    Outcome outcome;
    const std::size_t count = search.line.geometry->geo.size();
    for (std::size_t index = 0; index < count; ++index) {
        const bool go_on = walk_pieces(search, index, [&](const Piece& piece) {
            if (piece.length_bound < largest && least_distance(search, piece) >= outcome.foot.distance) {
                return true;
            }
            const PieceResult found = search_piece(search, piece, outcome);
            if (found.kind == PieceResult::Kind::foot) {
                outcome.foot = found.foot;
                return false;
            }
            if (found.kind == PieceResult::Kind::candidate && found.foot.distance < outcome.foot.distance) {
                outcome.foot = found.foot;
            }
            return outcome.foot.distance >= search.tolerance;
        });
        if (!go_on) {
            break;
        }
    }
    return outcome;
}

/// Looks again along a NURBS line, or a secondary axis a constant offset beside it, and along the transitions of a
/// line's main axis, whose segments may each hold a foot on either side of a place where the distance is greatest
/// (`search::nearer_nurbs_foot`, `search::nearer_transition_foot`).
void look_again(const Search& search, Outcome& outcome) {
    const std::optional<double> offset = constant_offset_distance(search.line);
    if (!offset || outcome.foot.distance < search.tolerance) {
        return;
    }
    const search::NurbsFootSearch nurbs{search.line,      search.options, search.point,    search.low, search.high,
                                        search.tolerance, search.extends(), *offset};
    const search::StretchFoot first{outcome.foot.station, outcome.foot.distance};
    auto found = search::nearer_nurbs_foot(nurbs, first);
    if (!found && search.line.secondary <= 0 && !search::has_control_points(*search.line.geometry)) {
        found = search::nearer_transition_foot(nurbs, first);
    }
    if (found) {
        outcome.foot = {found->station, found->distance, eval_code::done, found->iterations};
    }
}

void trace_foot(const Search& search, const Vec3& point, double station, double distance, int iterations, int code) {
    const Line& given = *search.line.given;
    TraceLine::search("QDB_GEO_GAXLOT", is_failure(code) ? "ERROR: GLN" : "GLN", given.nr, search.options.word())
        .vector("XYZ=", point)
        .real("S=", station)
        .real("DIST=", distance)
        .integer("ITER=", iterations, 4)
        .integer("IER=", code, 4)
        .write();
}

/// The error line of a search that failed.
void trace_failure(const Search& search, const Vec3& point, double station) {
    if (tracing(debug_bit::searches)) {
        trace_foot(search, point, station, 0, 0, eval_code::failed);
    }
}

/// The nearer end of the range on the secondary axis the search follows, for a range that lies between the
/// pieces on either side of a cusp, or beyond an end of the domain by no more than the length tolerance (its end
/// nearest the domain); none where the range misses the domain by more or an evaluation fails.
Foot nearer_range_end(const Search& search) {
    const Line& given = *search.line.given;
    Foot nearest;
    if (search.high < given.smin - search.tolerance || search.low > given.smax + search.tolerance) {
        return nearest;
    }
    const Options exact((search.options.word() & ~3) | Options::unclamped);
    for (const double end : {search.low, search.high}) {
        const double station = std::clamp(std::clamp(end, given.smin, given.smax), search.low, search.high);
        if (const auto at = point_and_tangent(search, exact, station)) {
            const double distance = length_in_range(search.point - suppressed(at->first, search.options));
            if (distance < nearest.distance) {
                nearest = {station, distance};
            }
        }
    }
    return nearest;
}

/// A foot on the NURBS line `search` follows, or the axis a constant offset beside it, between `from` and `to`,
/// nearer than `run`: looked along segment by segment, at the knots and between the cusps of an axis that turns
/// back, as the piece-wise search looks again. Samples of the whole side alone may enclose a foot, a greatest
/// distance and a farther foot between two slopes of opposite sign, and settle on the farther one.
std::optional<search::StretchFoot> nearer_nurbs_foot_between(const Search& search, const Foot& run, double from,
                                                             double to) {
    const std::optional<double> offset = constant_offset_distance(search.line);
    if (!offset || !search::has_control_points(*search.line.geometry)) {
        return std::nullopt;
    }
    const search::NurbsFootSearch nurbs{search.line, search.options,   search.point,     from,
                                        to,          search.tolerance, search.extends(), *offset};
    return search::nearer_nurbs_foot(nurbs, {run.station, run.distance});
}

/// The nearest foot from `run` on towards the range's high end (`ahead`) or its low end, the run's own station not
/// counting; nothing where none is nearer than the run's end.
std::optional<Foot> nearer_foot_beside(const Search& search, const Foot& run, bool ahead) {
    const auto [low, high] = solver_bounds(search);
    search::Stretch stretch;
    stretch.from = ahead ? run.station : low;
    stretch.to = ahead ? high : run.station;
    (ahead ? stretch.start_counts : stretch.end_counts) = false;
    std::optional<search::StretchFoot> found =
        search::nearest_on_stretch(search.line, search.options, search.point, stretch, run.station);
    const std::optional<search::StretchFoot> on_segments =
        nearer_nurbs_foot_between(search, run, stretch.from, stretch.to);
    if (on_segments && (!found || on_segments->distance < found->distance)) {
        found = on_segments;
    }
    if (!found || !(found->distance < run.distance)) {
        return std::nullopt;
    }
    return Foot{found->station, found->distance, eval_code::done, found->iterations};
}

/// Where a start-value run ended inside the range with the point off its normal plane by more than the tolerance,
/// the distance still falls there: the nearest foot from there on the way it falls. About a point beyond the centre
/// of curvature the run heads for the greatest distance, is cut at the range's end and keeps its start, which is no
/// foot; or it stops on the normal plane where the distance is greatest, and falls both ways: the nearer of the feet
/// on either side. Nothing where the run ended on a foot or an end, or no nearer foot is found.
std::optional<Foot> foot_beyond_the_run(const Search& search, const Foot& run) {
    const auto [low, high] = solver_bounds(search);
    const search::Derivatives at = search::derivatives_along_axis(search.line, search.options, run.station);
    const double speed = length(at.first);
    if (is_failure(at.code) || !(speed > 0)) {
        return std::nullopt;
    }
    const double along = dot(search.point - at.point, at.first) / speed;
    const bool ahead = along > search.tolerance && run.station < high - search.tolerance;
    const bool behind = along < -search.tolerance && run.station > low + search.tolerance;
    if (ahead || behind) {
        return nearer_foot_beside(search, run, ahead);
    }
    // Half the second derivative of the squared distance; about a centre of curvature it is 0 but for rounding.
    const Vec3 away = at.point - search.point;
    const double bending = dot(at.first, at.first) + dot(away, at.second);
    const bool greatest = bending < -flat_bending * (dot(at.first, at.first) + length(away) * length(at.second));
    if (!greatest || run.station <= low + search.tolerance || run.station >= high - search.tolerance) {
        return std::nullopt;
    }
    const std::optional<Foot> before = nearer_foot_beside(search, run, false);
    const std::optional<Foot> after = nearer_foot_beside(search, run, true);
    if (before && (!after || before->distance <= after->distance)) {
        return before;
    }
    return after;
}

/// The foot in the mode that the line and the options call for; nothing when the run of the start-value
/// mode, or every piece of the piece-wise search, failed.
std::optional<Outcome> find_foot(const Search& search, double start) {
    const LineView& line = search.line;
    if (line.geometry->type == line_type::straight && line.secondary <= 0) {
        return Outcome{straight_foot(search, *line.given, *line.geometry)};
    }
    if (search.options.has(Options::start_value_mode)) {
        std::optional<Foot> found = run_solver(search, start);
        if (!found) {
            return std::nullopt;
        }
        const bool slow = found->iterations > slow_run_iterations;
        if (const std::optional<Foot> beyond = foot_beyond_the_run(search, *found)) {
            found = beyond;
        }
        Outcome outcome{*found, slow};
        outcome.foot.iterations = 0;  // the trace counts the runs of the piece-wise search only
        return outcome;
    }
    Outcome outcome = piecewise_foot(search);
    look_again(search, outcome);
    if (outcome.foot.station == largest && line.secondary > 0) {
        outcome.foot = nearer_range_end(search);
    }
    if (outcome.foot.station == largest) {
        return std::nullopt;
    }
    return outcome;
}

}  // namespace

int QDB_GEO_GAXLOT_SOLVER::EVAL(const Vector& x, double& value, Vector& gradient, Matrix& hessian) {
    const search::Derivatives at = search::derivatives_along_axis(line_, options_, x[0]);
    if (is_failure(at.code)) {
        return at.code;
    }
    const Vec3 r = point_ - at.point;
    value = dot(r, r);
    gradient[0] = -2 * dot(r, at.first);
    hessian[0] = 2 * dot(at.first, at.first) - 2 * dot(r, at.second);
    return eval_code::done;
}

int QDB_GEO_GAXLOT8(const LineView& line, Options options, const Vec3& point, double& station, double* distance,
                    std::optional<StationRange> range) {
    // A start value that is no number has nowhere to start from; the bounds would make it the range's end.
    const bool start_given = options.has(Options::start_value_mode);
    // A range end that is no number bounds nothing, and the pieces cut to it would give no foot of the line.
    const bool range_unbounded = range && (std::isnan((*range)[0]) || std::isnan((*range)[1]));
    if (!search::searchable(line) || !is_finite(point) || (start_given && !std::isfinite(station)) || range_unbounded) {
        if (line) {
            trace_failure({line, options, point}, point, station);
        }
        return eval_code::failed;
    }
    const Line& given = *line.given;
    StationRange limits = range.value_or(StationRange{given.smin, given.smax});
    if (limits[0] > limits[1]) {
        QDB_GEOX_DSWAP(limits[0], limits[1]);
    }
    const Search search{line,
                        options,
                        suppressed(point, options),
                        limits[0],
                        limits[1],
                        QDB_GEOX_GET_DLTOL(),
                        follows_axis_with_cusps(line)};
    // A range that holds no station of the line has no foot where the foot may not leave the line: its pieces,
    // cut to the range, would lie on the line's end point, or on an arc's circle beyond it.
    if (!search.extends() &&
        (search.low > given.smax + search.tolerance || search.high < given.smin - search.tolerance)) {
        trace_failure(search, point, station);
        return eval_code::failed;
    }
    const std::optional<Outcome> outcome = find_foot(search, station);
    // A point of extreme size can overflow the distance, and a damaged line's stations may be no numbers.
    if (!outcome || !std::isfinite(outcome->foot.distance) || !std::isfinite(outcome->foot.station)) {
        trace_failure(search, point, station);
        return eval_code::failed;
    }

    station = outcome->foot.station;
    if (distance) {
        *distance = outcome->foot.distance;
    }
    int code = outcome->foot.code;
    if (station < search.low + search.tolerance || station > search.high - search.tolerance) {
        code |= foot_code::at_range_end;
    }
    // The foot is traced with either switch.
    if (tracing(debug_bit::searches | debug_bit::release_trace)) {
        trace_foot(search, point, station, outcome->foot.distance, outcome->foot.iterations,
                   code + (outcome->slow ? slow_run_mark : 0));
    }
    return code;
}

int QDB_GEO_GAXLOT7(std::span<const int> descriptor, Options options, const Vec3& point, double& station,
                    double* distance) {
    return QDB_GEO_GAXLOT8(view_line(descriptor), options, point, station, distance);
}

int QDB_GEO_GAXLOT6(const Line* item, int secondary, Options options, const Vec3& point, double& station,
                    double* distance) {
    return QDB_GEO_GAXLOT8(view_line(item, secondary), options, point, station, distance);
}

namespace {

/// A member in single precision: the station widened when it is the start value, narrowed back on success.
/// A foot whose station or asked-for distance has no single-precision form is refused, as the double-precision
/// search refuses one beyond its numbers.
template <class Search>
int in_single_precision(Options options, float& station, float* distance, Search&& search) {
    double wide_station = options.has(Options::start_value_mode) ? station : 0.0;
    double wide_distance = 0;
    int code = search(wide_station, distance ? &wide_distance : nullptr);
    if (!is_failure(code) && !(is_finite_float(wide_station) && is_finite_float(wide_distance))) {
        code = eval_code::failed;
    }
    if (!is_failure(code)) {
        station = static_cast<float>(wide_station);
        if (distance) {
            *distance = static_cast<float>(wide_distance);
        }
    }
    return code;
}

}  // namespace

int QDB_GEO_GAXLOT1(std::span<const int> descriptor, Options options, const Vec3f& point, float& station,
                    float* distance) {
    return in_single_precision(options, station, distance, [&](double& s, double* d) {
        return QDB_GEO_GAXLOT7(descriptor, options, convert<double>(point), s, d);
    });
}

int QDB_GEO_GAXLOT2(const Line* item, Options options, const Vec3f& point, float& station, float* distance,
                    std::optional<std::array<float, 2>> range) {
    std::optional<StationRange> wide_range;
    if (range) {
        wide_range = StationRange{(*range)[0], (*range)[1]};
    }
    return in_single_precision(options, station, distance, [&](double& s, double* d) {
        return QDB_GEO_GAXLOT8(view_line(item), options, convert<double>(point), s, d, wide_range);
    });
}

int QDB_GEO_GAXLOT3(const Line* item, int secondary, Options options, const Vec3f& point, float& station,
                    float* distance) {
    return in_single_precision(options, station, distance, [&](double& s, double* d) {
        return QDB_GEO_GAXLOT6(item, secondary, options, convert<double>(point), s, d);
    });
}

}  // namespace qvx::geo
