// The crossing of a line with a plane.

#include "qvx/geo/evaluation/line_plane_intersection.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include "evaluation/line_geometry.h"
#include "line_search_support.h"
#include "plane_crossings.h"
#include "qvx/geo/evaluation/arc_pieces.h"
#include "qvx/geo/evaluation/line_evaluation.h"
#include "qvx/geo/evaluation/module_state.h"
#include "qvx/geo/numeric/distances.h"
#include "qvx/geo/numeric/tolerances.h"
#include "qvx/geo/numeric/transition_curves.h"
#include "qvx/geo/numeric/vector_algebra.h"
#include "qvx/geo/storage/line_item.h"
#include "secondary_axis_derivatives.h"

namespace qvx::geo {

namespace {

constexpr double largest = std::numeric_limits<double>::max();

/// The best run so far: its squared distance, station and solver bits.
struct Crossing {
    double value = largest;
    double station = 0;
    int code = eval_code::done;
};

/// One solver run from `start` within the given item's domain, or nothing when it failed.
std::optional<SolverResult> run_from(const LineView& line, Options options, const Vec3& normal, double constant,
                                     double& start) {
    QDB_GEO_GAXPLANE_SOLVER objective(line, options, normal, constant);
    std::array<double, 1> x{start};
    const SolverResult solved = QDB_GEOX_SOLVE<1>(objective, options.word(), x, {line.given->smin, line.given->smax},
                                                  QDB_GEOX_GET_DLTOL());
    if (is_failure(solved.status)) {
        return std::nullopt;
    }
    start = x[0];
    return solved;
}

/// A piece of a segment as the search tries it: its stations, the ends of its chord and the tangents there, and
/// the second derivatives there where the piece was evaluated.
struct Piece {
    double v = 0;
    double w = 0;
    Vec3 a;
    Vec3 b;
    Vec3 a_tangent;
    Vec3 b_tangent;
    std::optional<std::array<Vec3, 2>> seconds;
};

/// More steps than the narrowing of a piece of any double span needs to close on a single station.
constexpr int most_narrowing_steps = 200;

/// The station inside `segment` where a transition whose curvature changes sign turns back in plan: where its
/// curvature law passes 0. Nothing for any other segment, or where the part of the transition the segment
/// covers keeps one sense. The cubic parabola, whose slope follows the clothoid's turning, turns back where the
/// clothoid's curvature passes 0.
std::optional<double> turning_back_station(const LineSegment& segment) {
    if (!(segment.k0 * segment.k1 < 0)) {
        return std::nullopt;
    }
    return transition_station_of_curvature(segment, 0);
}

/// The stations that cut `segment` into the pieces the search tries: an arc of more than half a turn in pieces
/// of at most a quarter turn, its first turn alone where its turns repeat, and a transition also where it turns
/// back in plan, so that in each piece its curvature keeps one sense.
std::vector<double> piece_stations(const LineSegment& segment, const Vec3& up) {
    const int most_pieces = has_repeating_turns(segment, up) ? most_arc_pieces : most_rising_arc_pieces;
    std::vector<double> stations =
        arc_piece_stations(segment, segment.s0, first_turn_end(segment, up, segment.s0, segment.s1), most_pieces);
    if (const std::optional<double> turning_back = turning_back_station(segment)) {
        stations.insert(std::upper_bound(stations.begin(), stations.end(), *turning_back), *turning_back);
        stations.erase(std::unique(stations.begin(), stations.end()), stations.end());
    }
    return stations;
}

/// The stations the pieces of `segment` start and end at. A piece of a secondary axis also ends where a variable
/// segment of its offset starts, just before it, since the offset may jump there; the next piece starts there. It
/// ends too at a cusp of the axis, where the axis turns back against the line.
struct PieceEnds {
    std::vector<double> starts;
    std::vector<double> ends;
};

PieceEnds piece_ends(const LineView& line, const LineSegment& segment) {
    std::vector<double> stations = piece_stations(segment, line.given->tnorm);
    const std::vector<double> breaks = offset_breaks(line, segment.s0, segment.s1);
    stations.insert(stations.end(), breaks.begin(), breaks.end());
    // Beside a NURBS segment the curvature may pass 1 / d anywhere between its ends, which tell nothing of it.
    const std::vector<double> cusps =
        is_nurbs_type(segment.type) ? sampled_offset_turns(line, segment) : offset_cusps(line, segment);
    stations.insert(stations.end(), cusps.begin(), cusps.end());
    std::sort(stations.begin(), stations.end());
    stations.erase(std::unique(stations.begin(), stations.end()), stations.end());
    PieceEnds ends;
    for (std::size_t k = 0; k + 1 < stations.size(); ++k) {
        const double start = stations[k];
        const double end = stations[k + 1];
        // A piece ends just before a break of the offset, and on a secondary axis before its segment's end, so
        // that its end tangent is its own.
        const bool at_break = std::binary_search(breaks.begin(), breaks.end(), end) ||
                              search::own_end_station(line, segment, start, end) != end;
        const auto [clear_start, clear_end] = search::clear_of_cusps(cusps, segment, start, end);
        ends.starts.push_back(clear_start);
        ends.ends.push_back(at_break ? std::nextafter(end, start) : clear_end);
    }
    return ends;
}

/// The pieces of `segment` (`piece_ends`): the segment with its stored ends where it is one piece, else
/// pieces with ends evaluated on the line as the search follows it, as for every piece of a secondary axis, which
/// runs beside the stored ends. The stored ends where an evaluation fails. A rising or falling circular element
/// is tried over all its turns.
std::vector<Piece> pieces_of(const LineView& line, const LineSegment& segment) {
    const PieceEnds ends = piece_ends(line, segment);
    if (ends.starts.size() > 1 || line.secondary > 0) {
        std::vector<Piece> pieces;
        const auto at = [&](double station) -> std::optional<LinePoint> {
            LinePoint point;
            if (is_failure(evaluate_along_followed_axis(line, Options(), station, point))) {
                return std::nullopt;
            }
            return point;
        };
        std::optional<LinePoint> end;
        for (std::size_t k = 0; k < ends.starts.size(); ++k) {
            // A piece starts where the one before ended, except after a break.
            const std::optional<LinePoint> start =
                k > 0 && ends.ends[k - 1] == ends.starts[k] ? end : at(ends.starts[k]);
            end = at(ends.ends[k]);
            if (!start || !end) {
                break;
            }
            pieces.push_back({ends.starts[k], ends.ends[k], start->point, end->point, start->tangent, end->tangent,
                              std::array{start->second_derivative, end->second_derivative}});
        }
        if (pieces.size() == ends.starts.size()) {
            return pieces;
        }
    }
    return {{segment.s0, segment.s1, segment.p0, segment.p1, segment.t0, segment.t1, std::nullopt}};
}

/// The offset of `line` from the plane at `station` along the unit `normal`; nothing where it has no point.
std::optional<double> offset_at(const LineView& line, Options options, const Vec3& normal, double constant,
                                double station) {
    LinePoint at;
    if (is_failure(QDB_GEO_GAXIS8(line, options, station, {}, at))) {
        return std::nullopt;
    }
    return dot(normal, at.point) - constant;
}

/// A station of a piece and the line's offset from the plane there.
struct Side {
    double station = 0;
    double offset = 0;
};

/// The crossing inside the part [from, to] of a piece whose ends lie on either side of the plane, the part
/// narrowed about the change of side by false position, the end that stays halving its offset (Illinois), until
/// no station lies between; nothing where its ends lie on one side. Newton steps on the squared offset stop
/// where it is flat, as a shallow crossing makes it, or follow the line to another of its crossings; the side
/// change keeps to the piece.
std::optional<Crossing> crossing_in_piece(const LineView& line, Options options, const Vec3& normal,
                                          double constant, double from, double to) {
    const auto side_at = [&](double station) -> std::optional<Side> {
        if (const std::optional<double> offset = offset_at(line, options, normal, constant, station)) {
            return Side{station, *offset};
        }
        return std::nullopt;
    };
    std::optional<Side> low = side_at(from);
    std::optional<Side> high = side_at(to);
    if (!low || !high || (low->offset < 0) == (high->offset < 0)) {
        return std::nullopt;
    }
    int kept = 0;  // which end stayed at the last step: -1 the low one, 1 the high one
    for (int step = 0; step < most_narrowing_steps && low->offset != 0 && high->offset != 0; ++step) {
        double middle = low->station + (high->station - low->station) * (low->offset / (low->offset - high->offset));
        if (!(middle > low->station && middle < high->station)) {
            middle = low->station + (high->station - low->station) / 2;
        }
        if (middle == low->station || middle == high->station) {
            break;
        }
        const std::optional<Side> at = side_at(middle);
        if (!at) {
            break;
        }
        if ((at->offset < 0) == (low->offset < 0)) {
            low = at;
            high->offset /= kept == 1 ? 2 : 1;
            kept = 1;
        } else {
            high = at;
            low->offset /= kept == -1 ? 2 : 1;
            kept = -1;
        }
    }
    // The halved offsets only steer the steps: the answer is measured again.
    const std::optional<Side> a = side_at(low->station);
    const std::optional<Side> b = side_at(high->station);
    if (!a || !b) {
        return std::nullopt;
    }
    const Side& nearer = std::fabs(b->offset) < std::fabs(a->offset) ? *b : *a;
    return Crossing{nearer.offset * nearer.offset, nearer.station, eval_code::done};
}

/// The slope of the line's offset from the plane at `station`, along the unit `normal`; nothing where it has no
/// point.
std::optional<double> slope_at(const LineView& line, Options options, const Vec3& normal, double station) {
    LinePoint at;
    if (is_failure(evaluate_along_followed_axis(line, options, station, at))) {
        return std::nullopt;
    }
    return dot(normal, at.tangent);
}

/// Whether the tangents at the ends of a piece whose chord does not meet the plane show it heading towards the
/// plane at its start and away from it at its end, so that it may cross the plane twice between.
bool turns_back(const Piece& piece, Options options, const Vec3& normal, double constant) {
    const double start_offset = dot(normal, search::suppressed(piece.a, options)) - constant;
    const double end_offset = dot(normal, search::suppressed(piece.b, options)) - constant;
    const double start_slope = dot(normal, search::suppressed(piece.a_tangent, options));
    const double end_slope = dot(normal, search::suppressed(piece.b_tangent, options));
    return (start_offset > 0) == (end_offset > 0) && start_offset * start_slope < 0 && end_offset * end_slope > 0;
}

/// The station inside [from, to] where the line's offset from the plane turns, found by bisection on the sign of
/// its slope, whose signs at the two ends differ; nothing where they do not or the line has no point there.
std::optional<double> turn_station(const LineView& line, Options options, const Vec3& normal, double from, double to) {
    const std::optional<double> start_slope = slope_at(line, options, normal, from);
    const std::optional<double> end_slope = slope_at(line, options, normal, to);
    if (!start_slope || !end_slope || (*start_slope < 0) == (*end_slope < 0)) {
        return std::nullopt;
    }
    double low = from;
    double high = to;
    for (int step = 0; step < most_narrowing_steps; ++step) {
        const double middle = low + (high - low) / 2;
        if (middle == low || middle == high) {
            break;
        }
        const std::optional<double> slope = slope_at(line, options, normal, middle);
        if (!slope) {
            return std::nullopt;
        }
        ((*slope < 0) == (*start_slope < 0) ? low : high) = middle;
    }
    return low;
}

/// The first place from `from` on where the line meets the plane, `turns` the stations after it where its offset
/// turns, in order, and `to` (where given) the end after them: a crossing between neighbouring stations, or a turn
/// within the length tolerance of the plane, where the line comes up to the plane and turns back, touching it.
std::optional<Crossing> first_meeting(const LineView& line, Options options, const Vec3& normal, double constant,
                                      double from, const std::vector<double>& turns, std::optional<double> to) {
    const double tolerance = QDB_GEOX_GET_DLTOL();
    double start = from;
    for (const double turn : turns) {
        if (std::optional<Crossing> crossing = crossing_in_piece(line, options, normal, constant, start, turn)) {
            return crossing;
        }
        const std::optional<double> offset = offset_at(line, options, normal, constant, turn);
        if (offset && std::fabs(*offset) < tolerance) {
            return Crossing{*offset * *offset, turn, eval_code::done};
        }
        start = turn;
    }
    return to ? crossing_in_piece(line, options, normal, constant, start, *to) : std::nullopt;
}

/// The first crossing inside the part [from, to] of a piece that `turns_back`: the crossing before the station
/// where its offset turns, where the offset there lies beyond the plane, or that station where it lies on the
/// plane. Nothing where the line does not reach the plane there.
std::optional<Crossing> crossing_before_turn(const LineView& line, Options options, const Vec3& normal, double constant,
                                             double from, double to) {
    const std::optional<double> turn = turn_station(line, options, normal, from, to);
    return turn ? first_meeting(line, options, normal, constant, from, {*turn}, std::nullopt) : std::nullopt;
}

/// The slope of the line's offset from the plane at a station, and the change of that slope along the line.
struct Slope {
    double station = 0;
    double slope = 0;
    double change = 0;
};

std::optional<Slope> slope_with_change_at(const LineView& line, Options options, const Vec3& normal, double station) {
    LinePoint at;
    if (is_failure(evaluate_along_followed_axis(line, options, station, at))) {
        return std::nullopt;
    }
    return Slope{station, dot(normal, at.tangent), dot(normal, at.second_derivative)};
}

/// More steps than false position on the change of the slope needs to close on the station where the slope
/// is nearest to turning.
constexpr int most_reversal_steps = 40;

/// A change of the slope that over a whole part would move the slope by less than this share of it: the rounding
/// left of a change of 0, as at the station where a transition's curvature passes 0.
constexpr double flat_change_share = 1e-9;

/// Whether slopes at the ends of a part of a line lie on one side of zero, the first heading towards zero and the
/// last away from it, so that the slope may cross zero between. A slope that does not change at one end, as where a
/// transition's curvature is 0 there, may head either way there; one that changes at neither, as against a level
/// plane, keeps its side.
bool may_reverse(const Slope& start, const Slope& end) {
    const double span = std::fabs(end.station - start.station);
    const auto heading = [span](const Slope& at) {
        const double towards_sign = at.slope * at.change;
        return std::fabs(at.change) * span <= flat_change_share * std::fabs(at.slope) ? 0.0 : towards_sign;
    };
    const double towards = heading(start);
    const double away = heading(end);
    return (start.slope < 0) == (end.slope < 0) && towards <= 0 && away >= 0 && (towards < 0 || away > 0);
}

/// A station inside [from, to] where the slope of the line's offset lies on the other side of zero from its
/// slopes at both ends, which lie on one side: the offset then turns twice between, as the slope of a rising
/// circular element against a tilted plane may within a piece. The station where the slope comes nearest to
/// zero is sought by false position on the sign of its change (Illinois), until the slope there crosses zero.
/// Nothing where the slope keeps its side, or does not first head towards zero and then away.
std::optional<double> slope_reversal(const LineView& line, Options options, const Vec3& normal, double from,
                                     double to) {
    std::optional<Slope> low = slope_with_change_at(line, options, normal, from);
    std::optional<Slope> high = slope_with_change_at(line, options, normal, to);
    if (!low || !high || !may_reverse(*low, *high)) {
        return std::nullopt;
    }
    const bool positive = low->slope > 0;
    double low_change = low->change;
    double high_change = high->change;
    int kept = 0;  // which end stayed at the last step: -1 the low one, 1 the high one
    for (int step = 0; step < most_reversal_steps; ++step) {
        double middle = low->station + (high->station - low->station) * (low_change / (low_change - high_change));
        if (!(middle > low->station && middle < high->station)) {
            middle = low->station + (high->station - low->station) / 2;
        }
        if (middle == low->station || middle == high->station) {
            break;
        }
        const std::optional<Slope> at = slope_with_change_at(line, options, normal, middle);
        if (!at) {
            return std::nullopt;
        }
        if ((at->slope > 0) != positive && at->slope != 0) {
            return at->station;
        }
        // Judged by the slope's side, as the change at an end may be 0.
        const bool heading_towards_zero = positive ? at->change < 0 : at->change > 0;
        if (heading_towards_zero) {
            low = at;
            low_change = at->change;
            high_change /= kept == 1 ? 2 : 1;
            kept = 1;
        } else {
            high = at;
            high_change = at->change;
            low_change /= kept == -1 ? 2 : 1;
            kept = -1;
        }
    }
    return std::nullopt;
}

/// The first crossing inside the part [from, to] of a piece whose offset turns twice between ends on one side
/// of the plane, at each side of the station `reversal`: before the first turn, or between the two, or a turn on the
/// plane.
std::optional<Crossing> crossing_between_turns(const LineView& line, Options options, const Vec3& normal,
                                               double constant, double from, double reversal, double to) {
    const std::optional<double> first = turn_station(line, options, normal, from, reversal);
    const std::optional<double> second = turn_station(line, options, normal, reversal, to);
    if (!first || !second) {
        return std::nullopt;
    }
    return first_meeting(line, options, normal, constant, from, {*first, *second}, std::nullopt);
}

/// Whether a piece of `segment` whose ends head the same way about the plane with `normal` may still turn twice
/// between: that of a rising or falling circular element or transition, whose grade adds to the slope its turning
/// in plan gives, or of a transition whose curvature changes sign, which turns back in plan, level or not. Against
/// a level plane the slope follows the heights alone, whose slope runs linearly; against a plane upright along `up`
/// it follows the turning in plan alone, by at most half a turn in a piece where the curvature keeps its sign:
/// either turns once at most.
bool may_turn_twice(const LineSegment& segment, const Vec3& up, const Vec3& normal) {
    const bool arc = is_arc_segment(segment);
    const bool turning_back = is_transition_segment(segment) && segment.k0 * segment.k1 < 0;
    if (!(arc || is_transition_segment(segment)) || (has_repeating_turns(segment, up) && !turning_back)) {
        return false;
    }
    const Vec3 height = squared_length(up) > 0 ? up : Vec3{0, 0, 1};
    const bool level = squared_length(cross(normal, height)) == 0;
    const bool upright = dot(normal, height) == 0 && !turning_back;
    return !level && !upright;
}

/// Whether the control points that shape the part [from, to] of the NURBS segment `segment` of the line's own
/// geometry lie on both sides of the plane (or on it), or cannot tell: a NURBS line lies within the hull of the
/// control points whose basis functions reach into its stations, which are its parameters, wherever its chord and
/// end tangents point, so that a part whose hull stays on one side cannot meet the plane. False for other segments
/// and for a secondary axis, which runs beside them.
bool nurbs_hull_meets_plane(const LineView& line, const LineSegment& segment, Options options, const Vec3& normal,
                            double constant, double from, double to) {
    if (line.secondary > 0 || !is_nurbs_type(segment.type) || !search::has_control_points(*line.geometry)) {
        return false;
    }
    bool below = false;
    bool above = false;
    const bool has_hull = search::visit_hull_points(*line.geometry, from, to, [&](const Vec3& point) {
        const double offset = dot(normal, search::suppressed(point, options)) - constant;
        below = below || !(offset > 0);
        above = above || !(offset < 0);
    });
    // Without a hull of positive weights nothing tells.
    return !has_hull || (below && above);
}

/// The first crossing inside [from, to] between the stations where the line's offset from the plane turns, found
/// by sampling its slope, or the first of those stations on the plane; nothing where it keeps to one side there.
std::optional<Crossing> first_crossing_between_sampled_turns(const LineView& line, Options options, const Vec3& normal,
                                                             double constant, double from, double to);

/// The first crossing inside the part [from, to] of a piece of `segment` whose chord misses the plane: where its
/// end tangents show it heading towards the plane and away again, or, for a rising or falling circular element or
/// transition or a secondary axis whose offset varies, where its offset turns twice between ends that head the same
/// way.
std::optional<Crossing> crossing_of_missed_piece(const LineView& line, const LineSegment& segment, const Piece& piece,
                                                 Options options, const Vec3& normal, double constant, double from,
                                                 double to) {
    if (turns_back(piece, options, normal, constant)) {
        if (std::optional<Crossing> crossing = crossing_before_turn(line, options, normal, constant, from, to)) {
            return crossing;
        }
    }
    // A NURBS segment may rise and fall again between its ends, as over knots close together, so that the turn the
    // ends show is one of several, and not the one beyond the plane.
    if (nurbs_hull_meets_plane(line, segment, options, normal, constant, from, to)) {
        return first_crossing_between_sampled_turns(line, options, normal, constant, from, to);
    }
    // An offset that an axis variable gives bends within a piece by a cubic, whose slope may turn twice.
    if (!may_turn_twice(segment, line.given->tnorm, normal) && !follows_varying_offset(line)) {
        return std::nullopt;
    }
    // The ends a piece was evaluated at tell, without a further evaluation, whether its slope may reverse.
    if (piece.seconds) {
        const auto end_slope = [&](double station, const Vec3& tangent, const Vec3& second) {
            return Slope{station, dot(normal, search::suppressed(tangent, options)),
                         dot(normal, search::suppressed(second, options))};
        };
        if (!may_reverse(end_slope(piece.v, piece.a_tangent, (*piece.seconds)[0]),
                         end_slope(piece.w, piece.b_tangent, (*piece.seconds)[1]))) {
            return std::nullopt;
        }
    }
    const std::optional<double> reversal = slope_reversal(line, options, normal, from, to);
    return reversal ? crossing_between_turns(line, options, normal, constant, from, *reversal, to) : std::nullopt;
}

/// Intervals at which the slope is sampled along a part beside which a secondary axis slows, as about a cusp, or
/// of a NURBS line that may turn twice between ends that show nothing; at least `span_slope_samples` in each knot
/// span of a NURBS line, whose short spans may hold a turn and back.
constexpr int slowing_slope_samples = 16;
constexpr int span_slope_samples = 4;

/// The stations at which `sampled_turn_stations` samples the slope inside [from, to], in order, `to` among them.
std::vector<double> slope_sample_stations(const LineView& line, double from, double to) {
    const std::vector<std::pair<double, double>> pieces = search::knot_pieces(*line.geometry, from, to);
    const int per_piece = std::max(span_slope_samples, slowing_slope_samples / static_cast<int>(pieces.size()));
    std::vector<double> stations;
    for (const auto& [start, end] : pieces) {
        for (int k = 1; k <= per_piece; ++k) {
            stations.push_back(k == per_piece ? end : start + (end - start) * k / per_piece);
        }
    }
    return stations;
}

/// The stations inside [from, to] where the slope of the line's offset from the plane changes sign between its
/// samples (`slope_sample_stations`), each placed by `turn_station`.
std::vector<double> sampled_turn_stations(const LineView& line, Options options, const Vec3& normal, double from,
                                          double to) {
    std::vector<double> turns;
    double before = from;
    std::optional<double> slope_before = slope_at(line, options, normal, from);
    for (const double station : slope_sample_stations(line, from, to)) {
        const std::optional<double> slope = slope_at(line, options, normal, station);
        if (slope && slope_before && (*slope < 0) != (*slope_before < 0)) {
            if (const std::optional<double> turn = turn_station(line, options, normal, before, station)) {
                turns.push_back(*turn);
            }
        }
        before = station;
        slope_before = slope;
    }
    return turns;
}

/// The stations inside [from, to] where the line's offset from the plane turns: one where the slopes at the ends
/// differ in sign, two where they agree but the slope crosses zero between, none where it keeps its side. Beside a
/// segment where the secondary axis the line follows `slows`, its turning k (1 - k d) rises and falls again within a
/// piece, so that the slope may turn back twice where its ends show nothing: there the slope is sampled first.
std::vector<double> turn_stations(const LineView& line, Options options, const Vec3& normal, double from, double to,
                                  bool slows) {
    if (slows) {
        if (std::vector<double> turns = sampled_turn_stations(line, options, normal, from, to); !turns.empty()) {
            return turns;
        }
    }
    if (const std::optional<double> turn = turn_station(line, options, normal, from, to)) {
        return {*turn};
    }
    const std::optional<double> reversal = slope_reversal(line, options, normal, from, to);
    if (!reversal) {
        return {};
    }
    std::vector<double> turns;
    for (const auto& [low, high] : {std::pair{from, *reversal}, std::pair{*reversal, to}}) {
        if (const std::optional<double> turn = turn_station(line, options, normal, low, high)) {
            turns.push_back(*turn);
        }
    }
    return turns;
}

std::optional<Crossing> first_crossing_between_sampled_turns(const LineView& line, Options options, const Vec3& normal,
                                                             double constant, double from, double to) {
    return first_meeting(line, options, normal, constant, from, turn_stations(line, options, normal, from, to, true),
                         to);
}

/// The crossing nearest the plane among those that the scan of every piece by its sides finds
/// (`plane_crossing_stations`), where it lies nearer than `best`.
std::optional<Crossing> nearer_scanned_crossing(const LineView& line, Options options, const Vec3& plane_point,
                                                const Vec3& normal, double constant, const Crossing& best) {
    std::optional<Crossing> nearest;
    for (const double station : plane_crossing_stations(line, options, plane_point, normal)) {
        const std::optional<double> offset = offset_at(line, options, normal, constant, station);
        const double value = offset ? *offset * *offset : largest;
        if (value < (nearest ? nearest->value : best.value)) {
            nearest = Crossing{value, station, eval_code::done};
        }
    }
    return nearest;
}

// Piece by piece: only those whose chord meets the plane (or runs parallel to it) cost a run, started at the
// chord's crossing. `station` follows the best run, so that a failure leaves the best station so far.
int search_segments(const LineView& line, Options options, const Vec3& plane_point, const Vec3& normal,
                    double constant, double& station, Crossing& best) {
    const double low = line.given->smin;
    const double high = line.given->smax;
    const double length_tolerance = QDB_GEOX_GET_DLTOL();
    const double relative_tolerance = QDB_GEOX_GET_DSTOL();
    // A run settles on the plane where its offset, not its squared offset, lies within the length tolerance: a
    // squared offset below the tolerance would take a run that stopped up to its square root off the plane.
    const double settled = length_tolerance * length_tolerance;
    station = 0;
    for (const LineSegment& segment : line.geometry->geo) {
        for (const Piece& piece : pieces_of(line, segment)) {
            if (piece.v > high || piece.w < low || piece.v == piece.w) {
                continue;
            }
            const Vec3 a = search::suppressed(piece.a, options);
            const Vec3 b = search::suppressed(piece.b, options);
            const LinePlaneCrossing chord = QDB_GEOX_LPLSCT1(a, b, plane_point, normal, relative_tolerance);
            if (chord.status == line_result::degenerate) {
                continue;
            }
            double t = 0;
            if (chord.status != line_result::parallel) {
                t = chord.parameter;
                if (t < -length_tolerance || t > 1 + length_tolerance) {
                    // A piece may still cross the plane twice between ends on one side of it.
                    const std::optional<Crossing> twice =
                        crossing_of_missed_piece(line, segment, piece, options, normal, constant,
                                                 std::max(piece.v, low), std::min(piece.w, high));
                    if (twice && best.value > twice->value) {
                        best = *twice;
                        station = twice->station;
                    }
                    if (best.value < settled) {
                        return best.code;
                    }
                    continue;
                }
            }
            double x = piece.v + (piece.w - piece.v) * t;
            const std::optional<SolverResult> solved = run_from(line, options, normal, constant, x);
            if (!solved) {
                return eval_code::failed;
            }
            Crossing found{solved->objective, x, solved->status};
            if (found.value >= settled) {
                const double from = std::max(piece.v, low);
                const double to = std::min(piece.w, high);
                // A chord that meets the plane only within the tolerance beyond an end leaves ends on one side.
                std::optional<Crossing> inside = crossing_in_piece(line, options, normal, constant, from, to);
                if (!inside) {
                    inside = crossing_of_missed_piece(line, segment, piece, options, normal, constant, from, to);
                }
                if (inside && inside->value < found.value) {
                    found = *inside;
                }
            }
            if (best.value > found.value) {
                best = found;
                station = found.station;
            }
            if (best.value < settled) {
                return best.code;
            }
        }
    }
    // Beside a cusp a secondary axis creeps, and the squared offset is so flat there that runs stop short of the
    // plane, or no piece's chord meets it: the crossings its pieces' sides show are taken where they lie nearer.
    if (follows_slowing_axis(line)) {
        if (const std::optional<Crossing> scanned =
                nearer_scanned_crossing(line, options, plane_point, normal, constant, best)) {
            best = *scanned;
            station = scanned->station;
        }
    }
    return best.code;
}

void trace_crossing(const LineView& line, Options options, const Vec3& plane_point, double station, int code) {
    TraceLine::search("QDB_GEO_GAXPLANE", "GLN", line.given->nr, options.word())
        .vector("PL0=", plane_point)
        .real("S=", station)
        .integer("IER=", code, 4)
        .write();
}

/// `value` narrowed to single precision; beyond its range the infinity of the sign.
float narrowed(double value) {
    if (std::fabs(value) > std::numeric_limits<float>::max()) {
        return std::copysign(std::numeric_limits<float>::infinity(), value);
    }
    return static_cast<float>(value);
}

/// A single-precision member: the core on the widened inputs; the station and the distance are written back
/// on every path, the distance 0 on failure.
template <class Core>
int in_single_precision(const Vec3f& plane_point, const Vec3f& normal, float& station, float* distance,
                        Core&& core) {
    double wide_station = station;
    double wide_distance = 0;
    const int code = core(convert<double>(plane_point), convert<double>(normal), wide_station, wide_distance);
    station = narrowed(wide_station);
    if (distance) {
        *distance = is_failure(code) ? 0.0f : narrowed(wide_distance);
    }
    return code;
}

}  // namespace

std::vector<double> segment_plane_crossing_stations(const LineView& line, const LineSegment& segment, Options options,
                                                    const Vec3& plane_point, const Vec3& normal) {
    std::vector<double> stations;
    if (!search::searchable(line)) {
        return stations;
    }
    const double low = line.given->smin;
    const double high = line.given->smax;
    const double constant = dot(normal, plane_point);
    const bool slows = largest_reach(line, segment) >= far_pace_change;
    for (const Piece& piece : pieces_of(line, segment)) {
        const double from = std::max(piece.v, low);
        const double to = std::min(piece.w, high);
        if (!(to > from)) {
            continue;
        }
        std::vector<double> ends{from};
        // A NURBS piece may turn twice where the slopes at its ends show nothing, as a slowing axis may.
        const bool sampled = slows || nurbs_hull_meets_plane(line, segment, options, normal, constant, from, to);
        const std::vector<double> turns = turn_stations(line, options, normal, from, to, sampled);
        ends.insert(ends.end(), turns.begin(), turns.end());
        ends.push_back(to);
        for (std::size_t k = 0; k + 1 < ends.size(); ++k) {
            if (const std::optional<Crossing> crossing =
                    crossing_in_piece(line, options, normal, constant, ends[k], ends[k + 1])) {
                stations.push_back(crossing->station);
            }
        }
    }
    return stations;
}

std::vector<double> plane_crossing_stations(const LineView& line, Options options, const Vec3& plane_point,
                                            const Vec3& normal) {
    std::vector<double> stations;
    if (!search::searchable(line)) {
        return stations;
    }
    for (const LineSegment& segment : line.geometry->geo) {
        const std::vector<double> found = segment_plane_crossing_stations(line, segment, options, plane_point, normal);
        stations.insert(stations.end(), found.begin(), found.end());
    }
    return stations;
}

int QDB_GEO_GAXPLANE_SOLVER::EVAL(const Vector& x, double& value, Vector& gradient, Matrix& hessian) {
    const search::Derivatives at = search::derivatives_at(line_, options_, x[0]);
    if (is_failure(at.code)) {
        return at.code;
    }
    const double offset = dot(normal_, at.point) - constant_;
    const double slope = dot(normal_, at.first);
    value = offset * offset;
    gradient[0] = 2 * offset * slope;
    hessian[0] = 2 * slope * slope + 2 * offset * dot(normal_, at.second);
    return eval_code::done;
}

namespace {

/// The normal a caller gives, as the unit direction the crossing is sought along and its length.
struct GivenNormal {
    Vec3 unit;
    double length = 1;
};

GivenNormal given_normal(const Vec3& normal) {
    const std::optional<Vec3> unit = direction_of(normal);
    return unit ? GivenNormal{*unit, dot(*unit, normal)} : GivenNormal{normal, 1};
}

/// The distance along the normal as given, from the squared offset `value` along its unit direction. The value
/// of no crossing stands as it is.
double distance_along(const GivenNormal& normal, double value) {
    const double along_unit = std::sqrt(value);
    if (value == largest || along_unit == 0) {
        return along_unit;
    }
    return along_unit * normal.length;
}

}  // namespace

int QDB_GEO_GAXPLANE8(const LineView& line, Options options, const Vec3& plane_point, const Vec3& normal,
                      double& station, double* distance) {
    const bool start_given = options.has(Options::start_value_mode);
    if (!line || line.given->type < 0 || !is_finite(plane_point) || !is_finite(normal) ||
        (start_given && !std::isfinite(station))) {
        return eval_code::failed;
    }
    // The crossing is sought along the unit normal, whose offsets the solver's length tolerance measures
    // whatever the length of the normal given (a zero normal, which has no direction, is taken as it is).
    const GivenNormal given = given_normal(normal);
    const double constant = dot(given.unit, plane_point);
    Crossing best;
    if (start_given) {
        double x = station;
        const std::optional<SolverResult> solved = run_from(line, options, given.unit, constant, x);
        if (!solved) {
            return eval_code::failed;
        }
        station = x;
        best = {solved->objective, x, solved->status};
    } else if (is_failure(search_segments(line, options, plane_point, given.unit, constant, station, best))) {
        return eval_code::failed;
    }
    station = search::within_clamped_domain(line, options, station);
    if (distance) {
        *distance = distance_along(given, best.value);
    }
    if (tracing(debug_bit::searches)) {
        trace_crossing(line, options, plane_point, station, best.code);
    }
    return best.code;
}

int QDB_GEO_GAXPLANE7(std::span<const int> descriptor, Options options, const Vec3& plane_point, const Vec3& normal,
                      double& station, double* distance) {
    return QDB_GEO_GAXPLANE8(view_line(descriptor), options, plane_point, normal, station, distance);
}

int QDB_GEO_GAXPLANE6(const Line* item, int secondary, Options options, const Vec3& plane_point,
                      const Vec3& normal, double& station, double* distance) {
    return QDB_GEO_GAXPLANE8(view_line(item, secondary), options, plane_point, normal, station, distance);
}

int QDB_GEO_GAXPLANE1(std::span<const int> descriptor, Options options, const Vec3f& plane_point,
                      const Vec3f& normal, float& station, float* distance) {
    constexpr std::size_t with_secondary = 4;
    const LineView line = view_line(descriptor);
    if (!line && descriptor.size() >= with_secondary) {
        return eval_code::failed;
    }
    return in_single_precision(plane_point, normal, station, distance, [&](const Vec3& q, const Vec3& n, double& s,
                                                                           double& d) {
        return QDB_GEO_GAXPLANE8(line, options, q, n, s, &d);
    });
}

int QDB_GEO_GAXPLANE2(const Line* item, Options options, const Vec3f& plane_point, const Vec3f& normal,
                      float& station, float* distance) {
    return in_single_precision(plane_point, normal, station, distance, [&](const Vec3& q, const Vec3& n, double& s,
                                                                           double& d) {
        return QDB_GEO_GAXPLANE8(view_line(item), options, q, n, s, &d);
    });
}

int QDB_GEO_GAXPLANE3(const Line* item, int secondary, Options options, const Vec3f& plane_point,
                      const Vec3f& normal, float& station, float* distance) {
    if (!item) {
        return eval_code::failed;
    }
    return in_single_precision(plane_point, normal, station, distance, [&](const Vec3& q, const Vec3& n, double& s,
                                                                           double& d) {
        return QDB_GEO_GAXPLANE6(item, secondary, options, q, n, s, &d);
    });
}

}  // namespace qvx::geo
