// Where two lines meet. Expected stations are closed forms of straights and circles: a circle of radius r
// about the origin meets the line y = h where sin(angle) = h / r, at the station r angle from its start on the
// x axis; a straight meets another where their parametric equations agree.

#include "qvx/geo/evaluation/line_intersection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <iomanip>
#include <limits>
#include <numbers>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "qvx/geo/curves/nurbs_lines.h"
#include "qvx/geo/evaluation/line_evaluation.h"
#include "qvx/geo/evaluation/module_state.h"
#include "qvx/geo/numeric/tolerances.h"
#include "qvx/geo/storage/geometry_store.h"
#include "qvx/q/settings.h"
#include "search_fixture.h"

namespace qvx::geo {
namespace {

using namespace search_fixture;
constexpr double pi = std::numbers::pi;
constexpr double degree = pi / 180;
/// The tolerance of a call without one, in length tolerances.
constexpr double intersection_tolerance_factor = 100;

/// An arc about `centre`, counter-clockwise from `from` to `to` (radians), stations by arc length from `s0`.
LineSegment arc_about(const Vec3& centre, double radius, double from, double to, double s0) {
    LineSegment segment = arc(radius, from, to, s0);
    segment.p0 = segment.p0 + centre;
    segment.p1 = segment.p1 + centre;
    return segment;
}

/// A straight line item through `through` along the unit `direction`, `before` back and `after` ahead, its
/// stations the distance from its start.
LineHandle straight_through(const Vec3& through, const Vec3& direction, double before, double after,
                            int number = axis_number + 1) {
    return testing_lines::line_of(
        line_type::straight, {straight(through - direction * before, through + direction * after, 0, before + after)},
        number);
}

Vec3 heading(double angle) {
    return {std::cos(angle), std::sin(angle), 0};
}

struct Found {
    int code = 0;
    std::vector<IntersectionRow> rows;
};

Found intersect(const LineHandle& one, const LineHandle& two, Options options = Options(), std::size_t capacity = 8,
                std::optional<double> tolerance = std::nullopt) {
    std::vector<IntersectionRow> rows(capacity);
    int count = -1;
    const int code = QDB_GEO_GAXSCT8(view_line(one.get()), view_line(two.get()), options, rows, count, tolerance);
    rows.resize(code >= 128 ? 0 : static_cast<std::size_t>(count));
    return {code, rows};
}

Found merged(const LineHandle& one, const LineHandle& two, std::size_t capacity = 8,
             std::optional<double> tolerance = std::nullopt, std::optional<StationRange> range1 = std::nullopt) {
    std::vector<IntersectionRow> rows(capacity);
    int count = -1;
    const int code =
        QDB_GEO_GAXSCTX(view_line(one.get()), view_line(two.get()), Options(), rows, count, tolerance, range1);
    rows.resize(code >= 128 ? 0 : static_cast<std::size_t>(count));
    return {code, rows};
}

/// Expected rows: stations and class.
struct Expected {
    double s1;
    double s2;
    int kind;
};

/// The rows as the trace of a failure shows them.
std::string listed(const std::vector<IntersectionRow>& rows) {
    std::ostringstream text;
    text << std::setprecision(9);
    for (const IntersectionRow& row : rows) {
        text << "\n  s1 " << row.s1 << " s2 " << row.s2 << " class " << row.kind << " distance " << row.distance;
    }
    return text.str();
}

/// The rows found against those expected: each station within `accuracy`, each distance at most
/// `largest_distance`, each class the expected one but for `optional_bits` that it may lack.
void expect_rows(const Found& found, const std::vector<Expected>& expected, double accuracy,
                 double largest_distance = 1e-6, int optional_bits = 0) {
    SCOPED_TRACE(listed(found.rows));
    ASSERT_EQ(found.rows.size(), expected.size());
    for (std::size_t k = 0; k < expected.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_NEAR(found.rows[k].s1, expected[k].s1, accuracy);
        EXPECT_NEAR(found.rows[k].s2, expected[k].s2, accuracy);
        EXPECT_EQ(found.rows[k].kind | (expected[k].kind & optional_bits), expected[k].kind);
        EXPECT_LE(found.rows[k].distance, largest_distance);
    }
}

/// The first `count` rows in the order of line 1's stations, none of them the same meeting as another: no two
/// within the length tolerance on both lines.
void expect_in_order_and_once(const std::vector<IntersectionRow>& rows, int count) {
    const double tolerance = QDB_GEOX_GET_DLTOL();
    for (int k = 1; k < count; ++k) {
        EXPECT_LE(rows[k - 1].s1, rows[k].s1) << k;
        for (int j = 0; j < k; ++j) {
            EXPECT_FALSE(std::fabs(rows[j].s1 - rows[k].s1) < tolerance &&
                         std::fabs(rows[j].s2 - rows[k].s2) < tolerance)
                << j << " " << k;
        }
    }
}

class LineIntersection : public SearchTest {};

TEST_F(LineIntersection, FindsBothCrossingsOfAHalfCircleInPieces) {
    // Radius 5 in four segments against the line y = 3 from x = -6 to 6: at x = 4 and x = -4.
    const LineHandle half = axis(arcs(5, 0, pi, 4));
    const LineHandle across = straight_through({0, 3, 0}, {1, 0, 0}, 6, 6);
    const Found found = intersect(half, across);
    EXPECT_EQ(found.code, 0);
    expect_rows(found, {{3.217505544, 10, 0}, {12.490457724, 2, 0}}, 1e-8);

    // y = 4.8 is crossed at 16 degrees, at x = 1.4 and -1.4: two crossings, neither a contact.
    const double angle = std::asin(0.96);
    const Found shallow = intersect(half, straight_through({0, 4.8, 0}, {1, 0, 0}, 6, 6));
    expect_rows(shallow, {{5 * angle, 7.4, 0}, {5 * (pi - angle), 4.6, 0}}, 1e-4, 1e-5);
}

TEST_F(LineIntersection, TheCapacityTakesTheFirstMeetingsByTheStationOnLine1) {
    // The line y = 3 from x = -6 to 6 crosses the circle of radius 5 at x = -4 and x = 4, on an arc of
    // nearly a whole turn in one segment.
    const LineHandle round = axis({arc(5, 0, 2 * pi - 0.1, 0)});
    const LineHandle across = straight_through({0, 3, 0}, {1, 0, 0}, 6, 6);
    const double near = 5 * std::asin(0.6);
    const double far = 5 * (pi - std::asin(0.6));
    expect_rows(intersect(round, across, Options(), 1), {{near, 10, 0}}, 1e-7);
    expect_rows(intersect(across, round, Options(), 1), {{2, far, 0}}, 1e-7);
    expect_rows(intersect(across, round, Options(), 2), {{2, far, 0}, {10, near, 0}}, 1e-7);
}

TEST_F(LineIntersection, FindsCrossingsOnArcsOfMoreThanAHalfTurnInOneSegment) {
    // Radius 5 about the origin against the line x = -3, met at the angles pi -+ acos(3 / 5): on an arc of
    // 330 degrees and on a full circle, each stored as one segment.
    const double near = pi - std::acos(0.6);
    const double far = pi + std::acos(0.6);
    const LineHandle across = straight_through({-3, 0, 0}, {0, 1, 0}, 6, 6);
    for (const double sweep : {330 * degree, 2 * pi}) {
        SCOPED_TRACE(sweep / degree);
        const LineHandle round = axis({arc(5, 0, sweep, 0)});
        expect_rows(intersect(round, across), {{5 * near, 10, 0}, {5 * far, 2, 0}}, 1e-7);
        // The merged form's class is the solver's result, whose bit 4 tells that a step on line 2 was cut.
        Found found = merged(round, across);
        for (IntersectionRow& row : found.rows) {
            EXPECT_EQ(row.kind & ~meeting_class::at_end_2, 0);
            row.kind = 0;
        }
        expect_rows(found, {{5 * near, 10, 0}, {5 * far, 2, 0}}, 1e-7);
    }
}

TEST_F(LineIntersection, FindsTheCrossingsOfEveryTurnOfAnArcStoredTurningManyTimes) {
    // The same circle stored turning far beyond a whole turn crosses the line twice a turn. In 64 pieces of whole
    // turns each chord had no length and no crossing was found; in longer pieces some were missed. Each meeting
    // lies within the default tolerance of the call, 100 length tolerances.
    const double near = pi - std::acos(0.6);
    const double far = pi + std::acos(0.6);
    const LineHandle across = straight_through({-3, 0, 0}, {0, 1, 0}, 6, 6);
    for (const double sweep : {128 * pi, 300.0, 1000.5}) {
        SCOPED_TRACE(sweep);
        std::vector<Expected> expected;
        for (double turn = 0; turn + near <= sweep; turn += 2 * pi) {
            expected.push_back({5 * (turn + near), 10, 0});
            if (turn + far <= sweep) {
                expected.push_back({5 * (turn + far), 2, 0});
            }
        }
        const LineHandle round = axis({arc(5, 0, sweep, 0)});
        expect_rows(intersect(round, across, Options(), 400), expected, 1e-2, 100 * QDB_GEOX_GET_DLTOL());
    }
}

/// Where a random straight meets its arc on purpose, besides wherever else it crosses the circle.
enum class EndMeeting { none, at_arc_end, at_straight_end, at_both_ends };

/// A random arc of one segment about the origin and a random straight, with the meetings that the closed
/// form of a line meeting a circle gives them; `clean` is false when a meeting lies near tangency, near an
/// end of either line that it was not put at, or near the angle that tells a meeting at an end from a
/// crossing, where the search may rightly answer a contact, miss by the tolerance or class it either way.
struct ArcAndStraight {
    double radius = 0;
    double from = 0;
    double sweep = 0;
    Vec3 start;
    Vec3 direction;
    double length = 0;
    std::vector<Expected> crossings;  ///< along the arc
    double least_sine = 1;            ///< of the angles at which the lines meet
    bool clean = true;
};

/// A meeting at the angle whose sine is `sine` to the circle is too close to tangency to be a crossing.
constexpr double least_clean_sine = 0.05;
/// Near an end the search may rightly answer a meeting within the tolerance that the closed form misses.
constexpr double end_margin = 0.1;

/// The class of a meeting at the ends `ends` (class bits) at the angle whose sine is `sine`: the ends' bits
/// below ten angle tolerances, a crossing above; none when it lies too near that angle to tell.
std::optional<int> end_meeting_class(int ends, double sine) {
    const double threshold = 10 * QDB_GEOX_GET_DATOL();
    if (std::fabs(sine - threshold) < 0.1 * threshold) {
        return std::nullopt;
    }
    return sine < threshold ? ends : meeting_class::crossing;
}

ArcAndStraight random_arc_and_straight(std::mt19937_64& random, EndMeeting meeting) {
    std::uniform_real_distribution<double> unit(0, 1);
    ArcAndStraight c;
    c.radius = 1 + 19 * unit(random);
    c.from = 2 * pi * unit(random);
    c.sweep = 0.1 + (2 * pi - 0.2) * unit(random);
    const auto extent = [&] { return c.radius * (0.2 + 2 * unit(random)); };
    const bool at_arc_end = meeting == EndMeeting::at_arc_end || meeting == EndMeeting::at_both_ends;
    const bool at_straight_end = meeting == EndMeeting::at_straight_end || meeting == EndMeeting::at_both_ends;
    double before = extent();
    double after = extent();
    Vec3 through{c.radius * (2 * unit(random) - 1), c.radius * (2 * unit(random) - 1), 0};
    double met_angle = 0;
    if (meeting == EndMeeting::none) {
        c.direction = heading(2 * pi * unit(random));
    } else {
        // At an end of the arc or within it, at any angle to its tangent, either way along the straight.
        met_angle =
            at_arc_end ? c.from + (unit(random) < 0.5 ? 0 : c.sweep) : c.from + c.sweep * (0.1 + 0.8 * unit(random));
        through = on_circle(c.radius, met_angle);
        const double across = (1 + 88 * unit(random)) * degree * (unit(random) < 0.5 ? 1 : -1);
        c.direction = heading(met_angle + pi / 2 + across + (unit(random) < 0.5 ? 0 : pi));
        if (at_straight_end) {
            (unit(random) < 0.5 ? before : after) = 0;
        }
    }
    c.start = through - c.direction * before;
    c.length = before + after;
    if (meeting != EndMeeting::none) {
        const double sine = std::fabs(dot(through, c.direction)) / c.radius;
        const int ends = (at_arc_end ? meeting_class::at_end_1 : 0) | (at_straight_end ? meeting_class::at_end_2 : 0);
        const std::optional<int> kind = end_meeting_class(ends, sine);
        c.clean = kind.has_value() && sine >= least_clean_sine;
        c.crossings.push_back({c.radius * (met_angle - c.from), before, kind.value_or(0)});
        c.least_sine = sine;
    }
    // |start + t direction|^2 = r^2.
    const double half_b = dot(c.start, c.direction);
    const double discriminant = half_b * half_b - (dot(c.start, c.start) - c.radius * c.radius);
    // A line that passes the circle closely, outside or just inside, runs within the tolerance of it.
    if (std::fabs(std::sqrt(std::max(0.0, dot(c.start, c.start) - half_b * half_b)) - c.radius) < end_margin) {
        c.clean = false;
    }
    if (discriminant <= 0) {
        return c;
    }
    const auto away_from_the_meeting = [&](const Vec3& point) {
        return meeting == EndMeeting::none || length(point - through) >= end_margin;
    };
    for (const double angle : {c.from, c.from + c.sweep}) {
        const Vec3 end = on_circle(c.radius, angle);
        const double along = std::clamp(dot(end - c.start, c.direction), 0.0, c.length);
        if (away_from_the_meeting(end) && length(end - (c.start + c.direction * along)) < end_margin) {
            c.clean = false;
        }
    }
    for (const Vec3& end : {c.start, c.start + c.direction * c.length}) {
        if (away_from_the_meeting(end) && std::fabs(length(end) - c.radius) < end_margin) {
            c.clean = false;
        }
    }
    for (const double t : {-half_b - std::sqrt(discriminant), -half_b + std::sqrt(discriminant)}) {
        const Vec3 point = c.start + c.direction * t;
        if (meeting != EndMeeting::none && std::fabs(t - before) < end_margin) {
            continue;  // the meeting put there, counted above
        }
        const double along = std::fmod(std::atan2(point.y, point.x) - c.from + 4 * pi, 2 * pi);
        const double sine = std::fabs(dot(point, c.direction)) / c.radius;
        if (sine < least_clean_sine || !away_from_the_meeting(point)) {
            c.clean = false;
        }
        if (along <= c.sweep && t >= 0 && t <= c.length) {
            c.crossings.push_back({c.radius * along, t, meeting_class::crossing});
            c.least_sine = std::min(c.least_sine, sine);
        }
    }
    std::sort(c.crossings.begin(), c.crossings.end(), [](const Expected& x, const Expected& y) { return x.s1 < y.s1; });
    return c;
}

/// The rows of line 2 against line 1: stations and end bits exchanged, in the order of the new line 1.
std::vector<Expected> exchanged(std::vector<Expected> rows) {
    for (Expected& row : rows) {
        std::swap(row.s1, row.s2);
        row.kind = (row.kind & meeting_class::at_end_1 ? meeting_class::at_end_2 : 0) |
                   (row.kind & meeting_class::at_end_2 ? meeting_class::at_end_1 : 0);
    }
    std::sort(rows.begin(), rows.end(), [](const Expected& x, const Expected& y) { return x.s1 < y.s1; });
    return rows;
}

TEST_F(LineIntersection, FindsEveryCrossingOfAStraightWithAnArcOnce) {
    // The fault this guards against: a pair of pieces that gave one crossing was never searched for its second.
    const double r = 9.8539314584462261;
    const LineHandle reported = axis({arc(r, 5.1562056903931071, 5.1562056903931071 + 2.3137028144326592)});
    const Vec3 a{2.1213103302126122, -12.778345019221302, 0};
    const Vec3 b{18.809394670285545, 11.622628890613079, 0};
    const LineHandle through = straight_through(a, (b - a) / length(b - a), 0, length(b - a));
    expect_rows(intersect(reported, through), {{0.97557, 5.25896, 0}, {9.41311, 13.44109, 0}}, 1e-5);

    // Straights anywhere, through an end of the arc, starting or ending on it, and from an end of it, in turn.
    constexpr EndMeeting meetings[] = {EndMeeting::none, EndMeeting::at_arc_end, EndMeeting::at_straight_end,
                                       EndMeeting::at_both_ends};
    constexpr int cases_per_seed = 2000;
    const double tolerance = intersection_tolerance_factor * QDB_GEOX_GET_DLTOL();
    int double_crossings = 0;
    int meetings_at_ends = 0;
    for (unsigned seed = 46; seed < 56; ++seed) {
        std::mt19937_64 random(seed);
        int checked = 0;
        while (checked < cases_per_seed) {
            const ArcAndStraight c = random_arc_and_straight(random, meetings[checked % std::size(meetings)]);
            if (!c.clean) {
                continue;
            }
            ++checked;
            double_crossings += c.crossings.size() == 2 ? 1 : 0;
            SCOPED_TRACE(testing::Message()
                         << std::setprecision(17) << "seed " << seed << " radius " << c.radius << " from " << c.from
                         << " sweep " << c.sweep << " start " << c.start.x << " " << c.start.y << " direction "
                         << c.direction.x << " " << c.direction.y << " length " << c.length);
            const LineHandle round = axis({arc(c.radius, c.from, c.from + c.sweep)});
            const LineHandle straight_line = straight_through(c.start, c.direction, 0, c.length);
            const Found found = intersect(round, straight_line);
            const Found exchanged_found = intersect(straight_line, round);
            ASSERT_LT(found.code, 128);
            ASSERT_LT(exchanged_found.code, 128);
            // The stop rule of the solver, as for the crossings at small angles on a quarter arc: a gradient below
            // 1e-7 of the widest range leaves the points that over the sine apart, the stations over its square;
            // the limit grows after the seventh iteration (up to 6.5 times here). A run that stops earlier, its
            // points still within the tolerance, leaves the stations up to twice their distance over the sine off.
            constexpr double stop_factor = 10;
            const double stop = 1e-7 * std::max(c.radius * c.sweep, c.length);
            const double sine = c.least_sine;
            const auto expect_meetings = [&](const Found& rows, const std::vector<Expected>& expected) {
                double largest_distance = 0;
                for (const IntersectionRow& row : rows.rows) {
                    largest_distance = std::max(largest_distance, row.distance);
                }
                const double accuracy = stop_factor * stop / (sine * sine) + 2 * largest_distance / sine;
                // A run may stop short of an end by more than the length tolerance: then the row is a crossing.
                const int optional_bits = accuracy < QDB_GEOX_GET_DLTOL() ? 0 : meeting_class::at_both_ends;
                expect_rows(rows, expected, accuracy, tolerance, optional_bits);
            };
            expect_meetings(found, c.crossings);
            // Either line may come first.
            expect_meetings(exchanged_found, exchanged(c.crossings));
            if (HasFatalFailure() || HasNonfatalFailure()) {
                return;
            }
            meetings_at_ends += std::count_if(found.rows.begin(), found.rows.end(),
                                              [](const IntersectionRow& row) { return row.kind != 0; });
        }
    }
    // Many cases cross twice, which is where a crossing went missing, and many meet at an end at a small
    // angle, which hid the crossings of the pair.
    EXPECT_GT(double_crossings, 2000);
    EXPECT_GT(meetings_at_ends, 1200);
}

/// A piece of a chain in the xy-plane: a straight, or an arc about `centre` turning by `turn` (radians,
/// positive to the left) from the direction `start_angle + pi / 2` (left turn) or `start_angle - pi / 2`.
struct ChainPiece {
    LineSegment segment;
    bool round = false;
    Vec3 centre;
    double radius = 0;       ///< unsigned
    double start_angle = 0;  ///< of the start point seen from the centre
    double turn = 0;
};

/// A chain of straights and arcs in turn from `start` along `heading`, each piece of a random length and each
/// arc of a random radius turning either way, stations by length.
std::vector<ChainPiece> random_chain(std::mt19937_64& random, Vec3 start, double angle, int pieces) {
    std::uniform_real_distribution<double> unit(0, 1);
    std::vector<ChainPiece> chain;
    Vec3 at = start;
    double station = 0;
    for (int k = 0; k < pieces; ++k) {
        ChainPiece piece;
        LineSegment& segment = piece.segment;
        segment.type = 1;
        segment.s0 = station;
        segment.p0 = at;
        segment.t0 = heading(angle);
        if (k % 2 == 0) {
            const double length = 0.5 + 2.5 * unit(random);
            at += heading(angle) * length;
            station += length;
        } else {
            const double signed_radius = (2 + 8 * unit(random)) * (unit(random) < 0.5 ? 1 : -1);
            const double arc_length = (0.2 + 1.3 * unit(random)) * std::fabs(signed_radius);
            const Vec3 left{-std::sin(angle), std::cos(angle), 0};
            piece.round = true;
            piece.centre = at + left * signed_radius;
            piece.radius = std::fabs(signed_radius);
            piece.start_angle = std::atan2(at.y - piece.centre.y, at.x - piece.centre.x);
            piece.turn = arc_length / signed_radius;
            segment.radius = signed_radius;
            angle += piece.turn;
            at = piece.centre - Vec3{-std::sin(angle), std::cos(angle), 0} * signed_radius;
            station += arc_length;
        }
        segment.s1 = station;
        segment.du = segment.s1 - segment.s0;
        segment.p1 = at;
        segment.t1 = heading(angle);
        chain.push_back(piece);
    }
    return chain;
}

/// Where a piece passes `point`, which lies on its line or circle: the station, or none off the piece.
std::optional<double> station_on(const ChainPiece& piece, const Vec3& point) {
    const LineSegment& segment = piece.segment;
    if (!piece.round) {
        const double along = dot(point - segment.p0, segment.t0);
        return along >= 0 && along <= segment.du ? std::optional(segment.s0 + along) : std::nullopt;
    }
    const double angle = std::atan2(point.y - piece.centre.y, point.x - piece.centre.x) - piece.start_angle;
    // The angle turned from the start, in the sense of the turn.
    const double turned = std::fmod(std::fmod(piece.turn > 0 ? angle : -angle, 2 * pi) + 2 * pi, 2 * pi);
    return turned <= std::fabs(piece.turn) ? std::optional(segment.s0 + turned * piece.radius) : std::nullopt;
}

/// The unit direction of a piece at `point` on it.
Vec3 direction_on(const ChainPiece& piece, const Vec3& point) {
    if (!piece.round) {
        return piece.segment.t0;
    }
    const Vec3 out = (point - piece.centre) / piece.radius;
    return piece.turn > 0 ? Vec3{-out.y, out.x, 0} : Vec3{out.y, -out.x, 0};
}

/// The points where the lines or circles of two pieces meet.
std::vector<Vec3> meeting_points(const ChainPiece& one, const ChainPiece& two) {
    if (!one.round && !two.round) {
        const Vec3 d1 = one.segment.t0;
        const Vec3 d2 = two.segment.t0;
        const double across = d1.x * d2.y - d1.y * d2.x;
        if (std::fabs(across) < 1e-12) {
            return {};
        }
        const Vec3 w = two.segment.p0 - one.segment.p0;
        return {one.segment.p0 + d1 * ((w.x * d2.y - w.y * d2.x) / across)};
    }
    if (one.round && two.round) {
        const Vec3 between = two.centre - one.centre;
        const double d = length(between);
        const double along = (d * d + one.radius * one.radius - two.radius * two.radius) / (2 * d);
        const double h2 = one.radius * one.radius - along * along;
        if (d == 0 || h2 <= 0) {
            return {};
        }
        const Vec3 unit = between / d;
        const Vec3 foot = one.centre + unit * along;
        const Vec3 side = Vec3{-unit.y, unit.x, 0} * std::sqrt(h2);
        return {foot + side, foot - side};
    }
    const ChainPiece& straight_piece = one.round ? two : one;
    const ChainPiece& round_piece = one.round ? one : two;
    // |p + t d - c|^2 = r^2.
    const Vec3 from = straight_piece.segment.p0 - round_piece.centre;
    const Vec3 d = straight_piece.segment.t0;
    const double half_b = dot(from, d);
    const double discriminant = half_b * half_b - (dot(from, from) - round_piece.radius * round_piece.radius);
    if (discriminant <= 0) {
        return {};
    }
    const Vec3 p = straight_piece.segment.p0;
    return {p + d * (-half_b - std::sqrt(discriminant)), p + d * (-half_b + std::sqrt(discriminant))};
}

/// The crossings of two chains from a plain loop over every pair of their pieces, with the smallest sine of
/// their angles; `clean` is false when a crossing lies near an end of a piece or near tangency, or two pieces
/// pass close without crossing, where the search may rightly answer otherwise.
struct ChainCrossings {
    std::vector<Expected> rows;
    double least_sine = 1;
    bool clean = true;
};

ChainCrossings crossings_of(const std::vector<ChainPiece>& one, const std::vector<ChainPiece>& two) {
    constexpr double margin = 0.05;
    ChainCrossings found;
    for (const ChainPiece& a : one) {
        for (const ChainPiece& b : two) {
            for (const Vec3& point : meeting_points(a, b)) {
                const std::optional<double> s1 = station_on(a, point);
                const std::optional<double> s2 = station_on(b, point);
                if (!s1 || !s2) {
                    continue;
                }
                const Vec3 d1 = direction_on(a, point);
                const Vec3 d2 = direction_on(b, point);
                const double sine = std::fabs(d1.x * d2.y - d1.y * d2.x);
                const bool near_an_end = std::min(*s1 - a.segment.s0, a.segment.s1 - *s1) < margin ||
                                         std::min(*s2 - b.segment.s0, b.segment.s1 - *s2) < margin;
                if (sine < 0.2 || near_an_end) {
                    found.clean = false;
                }
                found.rows.push_back({*s1, *s2, meeting_class::crossing});
                found.least_sine = std::min(found.least_sine, sine);
            }
            // Two circles, or a straight and a circle, that pass close: a touch or two crossings close together.
            if (a.round && b.round) {
                const double gap = length(b.centre - a.centre);
                if (std::fabs(gap - (a.radius + b.radius)) < margin ||
                    std::fabs(gap - std::fabs(a.radius - b.radius)) < margin) {
                    found.clean = false;
                }
            }
        }
    }
    std::sort(found.rows.begin(), found.rows.end(), [](const Expected& x, const Expected& y) { return x.s1 < y.s1; });
    return found;
}

TEST_F(LineIntersection, FindsTheCrossingsOfTwoLongChainsThatAPlainLoopOverTheirPiecesFinds) {
    // Chains of 40 pieces wander across one another, one eastwards and one northwards, crossing several times.
    std::mt19937_64 random(17);
    std::uniform_real_distribution<double> unit(0, 1);
    int cases = 0;
    int crossings = 0;
    while (cases < 300) {
        const std::vector<ChainPiece> one =
            random_chain(random, {0, 10 * unit(random), 0}, 0.6 * unit(random) - 0.3, 40);
        const std::vector<ChainPiece> two =
            random_chain(random, {10 * unit(random), -10, 0}, pi / 2 + 0.6 * unit(random) - 0.3, 40);
        const ChainCrossings expected = crossings_of(one, two);
        if (!expected.clean || expected.rows.empty()) {
            continue;
        }
        ++cases;
        crossings += static_cast<int>(expected.rows.size());
        const auto line_of = [](const std::vector<ChainPiece>& chain, int number) {
            std::vector<LineSegment> segments;
            for (const ChainPiece& piece : chain) {
                segments.push_back(piece.segment);
            }
            return testing_lines::line_of(line_type::arcs, segments, number);
        };
        const LineHandle first = line_of(one, axis_number + 1);
        const LineHandle second = line_of(two, axis_number + 2);
        SCOPED_TRACE(cases);
        Found found = intersect(first, second, Options(), 200);
        ASSERT_LT(found.code, 128);
        // The rows come by pairs of segments, line 1's outer; the plain loop's by station on line 1.
        std::sort(found.rows.begin(), found.rows.end(),
                  [](const IntersectionRow& x, const IntersectionRow& y) { return x.s1 < y.s1; });
        // The solver's stop, as for the crossings of a straight with an arc.
        const double stop = 1e-7 * std::max(first->smax, second->smax);
        double largest_distance = 0;
        for (const IntersectionRow& row : found.rows) {
            largest_distance = std::max(largest_distance, row.distance);
        }
        const double sine = expected.least_sine;
        const double accuracy = 10 * stop / (sine * sine) + 2 * largest_distance / sine;
        expect_rows(found, expected.rows, accuracy, intersection_tolerance_factor * QDB_GEOX_GET_DLTOL());
        if (HasFailure()) {
            return;
        }
    }
    EXPECT_GT(crossings, 400);
}

TEST_F(LineIntersection, KeepsACrossingBesideAMeetingAtALineEnd) {
    // A meeting at an end of a line at a small angle is no tangency: it is a row of its own beside the
    // crossings of the pair, with the bit of the end it lies at.
    const double r = 9.1590465584057128;
    const double from = 1.0641834272664854;
    const double sweep = 1.0483079023245436;
    const Vec3 a{10.160892926262555, 12.759669659954085, 0};
    const Vec3 b{-15.927850356956032, 4.1358260485642715, 0};
    const LineHandle reported = axis({arc(r, from, from + sweep)});
    // The straight crosses the circle in the middle of the arc and again just beyond its end, which it passes
    // 0.0075 away, within the tolerance.
    const Vec3 u = (b - a) / length(b - a);
    const LineHandle past_its_end = straight_through(a, u, 0, length(b - a));
    const double half_b = dot(a, u);
    const double t = -half_b - std::sqrt(half_b * half_b - (dot(a, a) - r * r));
    const Vec3 crossing = a + u * t;
    const Vec3 arc_end = on_circle(r, from + sweep);
    expect_rows(intersect(reported, past_its_end),
                {{r * (std::atan2(crossing.y, crossing.x) - from), t, meeting_class::crossing},
                 {r * sweep, dot(arc_end - a, u), meeting_class::at_end_1}},
                1e-6, 0.0075);

    // A quarter circle of radius 10 and the straight through its points at 70 and 90 degrees, which meets
    // the circle at 10 degrees at both: a crossing at 70 degrees and a meeting at the arc's end.
    const LineHandle quarter = axis({arc(10, 0, pi / 2)});
    const Vec3 at70 = on_circle(10, 70 * degree);
    const Vec3 end = on_circle(10, pi / 2);
    const double chord = length(end - at70);
    const LineHandle through_the_end = straight_through(at70, (end - at70) / chord, 3, chord + 3);
    // The solver's stop at 10 degrees, as in the crossings at small angles on a quarter arc.
    const double sine = std::sin(10 * degree);
    expect_rows(intersect(quarter, through_the_end),
                {{10 * 70 * degree, 3, meeting_class::crossing}, {5 * pi, 3 + chord, meeting_class::at_end_1}},
                4e-6 / (sine * sine), 4e-6 / sine);
}

/// A one-segment arc about `centre`, counter-clockwise from `from` over `sweep`, and a straight from `start`
/// along the unit `direction`.
struct OffCentreArcAndStraight {
    Vec3 centre;
    double radius;
    double from;
    double sweep;
    Vec3 start;
    Vec3 direction;
    double length;
};

/// The meetings of the arc and the straight in closed form, by the station on the arc, each with the class
/// bits of the ends it lies at when the lines meet there at less than ten angle tolerances; and the least
/// sine of their angles.
std::pair<std::vector<Expected>, double> closed_form_meetings(const OffCentreArcAndStraight& c) {
    const Vec3 from_centre = c.start - c.centre;
    const double half_b = dot(from_centre, c.direction);
    const double discriminant = half_b * half_b - (dot(from_centre, from_centre) - c.radius * c.radius);
    const double sine = std::sqrt(std::max(discriminant, 0.0)) / c.radius;
    constexpr double at_end = 1e-9;
    std::vector<Expected> meetings;
    for (const double t : {-half_b - std::sqrt(discriminant), -half_b + std::sqrt(discriminant)}) {
        const Vec3 point = from_centre + c.direction * t;
        double along = std::fmod(std::atan2(point.y, point.x) - c.from + 4 * pi, 2 * pi);
        if (along > 2 * pi - at_end) {
            along = 0;
        }
        if (along > c.sweep + at_end || t < -at_end || t > c.length + at_end) {
            continue;
        }
        int kind = meeting_class::crossing;
        if (sine < 10 * QDB_GEOX_GET_DATOL()) {
            kind |= along < at_end || along > c.sweep - at_end ? meeting_class::at_end_1 : 0;
            kind |= t < at_end || t > c.length - at_end ? meeting_class::at_end_2 : 0;
        }
        meetings.push_back({c.radius * along, t, kind});
    }
    std::sort(meetings.begin(), meetings.end(), [](const Expected& x, const Expected& y) { return x.s1 < y.s1; });
    return {meetings, sine};
}

TEST_F(LineIntersection, FindsCrossingsAtAFewDegreesWhicheverLineComesFirst) {
    const OffCentreArcAndStraight cases[] = {
        // A straight from a point of the arc that crosses it again, both at 3.6 degrees.
        {{-8.9003761327018349, 6.2980812169840092, 0},
         14.249363664602894,
         3.3465419948288786,
         2.7866160849666555,
         {-7.51919596544729, -7.8841860979303426, 0},
         {-0.9994350728093303, -0.033608559008213724, 0},
         5.9239248814222965},
        // A crossing at 3.6 degrees just after the straight's start, the other one before it.
        {{1.8171817202146272, -15.515606655672801, 0},
         16.438335264638798,
         5.7994331074826686,
         1.6872325953814618,
         {16.985830569228561, -21.916121330298136, 0},
         {-0.4648537179853704, -0.88538749758237367, 0},
         39.723077705041895},
        // A long straight from the end of a short arc at 5 degrees, which crosses it again: the chords lie
        // within the angle tolerance of parallel.
        {{17.497595799815514, 11.15213871017318, 0},
         9.0935051717857025,
         0.98720843720090423,
         0.19708805329844081,
         {20.925381296033034, 19.574853409200692, 0},
         {0.88881854932596627, -0.45825930036834489, 0},
         34.499158647016266},
    };
    const double tolerance = intersection_tolerance_factor * QDB_GEOX_GET_DLTOL();
    for (const OffCentreArcAndStraight& c : cases) {
        SCOPED_TRACE(c.radius);
        const LineHandle round = axis({arc_about(c.centre, c.radius, c.from, c.from + c.sweep, 0)});
        const LineHandle straight_line = straight_through(c.start, c.direction, 0, c.length);
        const auto [expected, sine] = closed_form_meetings(c);
        ASSERT_FALSE(expected.empty());
        // The solver's stop, as for the random cases.
        const double accuracy = 1e-6 * std::max(c.radius * c.sweep, c.length) / (sine * sine);
        expect_rows(intersect(round, straight_line), expected, accuracy, tolerance);
        expect_rows(intersect(straight_line, round), exchanged(expected), accuracy, tolerance);
    }
}

TEST_F(LineIntersection, SettlesStraightPairsInClosedForm) {
    // Line 1 runs along the x axis from 0 to 10.
    const LineHandle x_axis = straight_through({0, 0, 0}, {1, 0, 0}, 0, 10);
    const double angle40 = 40 * degree;
    const struct {
        const char* name;
        LineHandle other;
        std::vector<Expected> rows;
        Options options = Options();
    } cases[] = {
        {"90 degrees", straight_through({3, 0, 0}, heading(pi / 2), 2, 2), {{3, 2, 0}}},
        {"15 degrees", straight_through({2, 0, 0}, heading(15 * degree), 3, 3), {{2, 3, 0}}},
        {"1 degree", straight_through({2, 0, 0}, heading(1 * degree), 3, 3), {{2, 3, 0}}},
        {"a T-joint at 15 degrees", straight_through({2, 0, 0}, heading(15 * degree), 0, 5), {{2, 0, 0}}},
        {"collinear", straight_through({4, 0, 0}, {1, 0, 0}, 0, 10), {{4, 0, 1}, {10, 6, 1}}},
        {"identical, opposite", straight_through({10, 0, 0}, {-1, 0, 0}, 0, 10), {{0, 10, 1}, {10, 0, 1}}},
        {"apart", straight_through({0, 1, 0}, {1, 0, 0}, 0, 10), {}},
        {"sharing an end", straight_through({10, 0, 0}, heading(angle40), 0, 5), {{10, 0, 6}}},
        {"end to end", straight_through({10, 0, 0}, {1, 0, 0}, 0, 10), {{10, 0, 6}}},
        {"beyond the end", straight_through({12, 0, 0}, heading(pi / 2), 2, 2), {}},
        {"beyond the end, extended", straight_through({12, 0, 0}, heading(pi / 2), 2, 2), {{12, 2, 0}}, Options(1)},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        expect_rows(intersect(x_axis, row.other, row.options), row.rows, 1e-9);
    }
}

TEST_F(LineIntersection, FindsCrossingsFarBeyondTheEndsOfExtendedStraights) {
    // Beyond its ends a straight's station and point were its ends weighed by the crossing's parameter, whose
    // weights of opposite signs cancel what the ends share: a million beyond a straight 1/128 long the station
    // came out about 1 off where the stations start at 1e8, and 1e7 from the origin the points lay so far apart
    // that the crossing was missed. Line 1 runs along x from `start` for 1/128, line 2 crosses it square on
    // `beyond` past its nearer end, 1 past its own end.
    constexpr double length = 1.0 / 128;
    struct Case {
        double start;
        double first_station;
        double beyond;  ///< negative: before the start
    };
    for (const Case& c :
         {Case{0.25, 1e8, 1e6}, Case{0.25, 1e8, -1e6}, Case{1e7 + 0.25, 0, 1e6}, Case{-1e7 - 0.25, 1e3, -1e6}}) {
        SCOPED_TRACE(testing::Message() << c.start << " " << c.first_station << " " << c.beyond);
        const LineSegment short_one =
            straight({c.start, 0.5, 0}, {c.start + length, 0.5, 0}, c.first_station, c.first_station + length);
        const LineHandle one = testing_lines::line_of(line_type::straight, {short_one}, axis_number);
        const double x = c.beyond > 0 ? c.start + length + c.beyond : c.start + c.beyond;
        const LineHandle two = straight_through({x, 0.5, 0}, {0, 1, 0}, 3, -1);
        const double station = c.beyond > 0 ? c.first_station + length + c.beyond : c.first_station + c.beyond;
        expect_rows(intersect(one, two, Options(Options::extend)), {{station, 3, 0}}, 1e-6);
    }
}

TEST_F(LineIntersection, MeasuresTheSharedStretchInStations) {
    // Line 1 covers x = 0 to 10 with stations 0 to 20, its tangent stored as the derivative by the station or
    // as the unit tangent: the evaluation runs by station between the ends either way.
    const LineHandle two = straight_through({4, 0, 0}, {1, 0, 0}, 0, 16);
    for (const double stored : {0.5, 1.0}) {
        SCOPED_TRACE(stored);
        LineSegment slow = straight({0, 0, 0}, {10, 0, 0}, 0, 20);
        slow.t0 = slow.t1 = {stored, 0, 0};
        const LineHandle one = testing_lines::line_of(line_type::straight, {slow}, axis_number);
        expect_rows(intersect(one, two), {{8, 0, 1}, {20, 6, 1}}, 1e-9);
    }
}

TEST_F(LineIntersection, FindsCrossingsAtSmallAnglesOnAQuarterArc) {
    // A quarter circle of radius 10 in one segment, crossed at many points by short straights at an angle to
    // its tangent; each straight ends before it could meet the circle a second time (2 r sin(angle) on).
    const LineHandle quarter = axis({arc(10, 0, pi / 2)});
    for (const double angle : {3.0, 10.0, 21.0, 28.0, 35.0, 45.0}) {
        for (int k = 0; k < 58; ++k) {
            const double at = (5 + 80.0 * k / 57) * degree;
            SCOPED_TRACE(testing::Message() << angle << " degrees at " << at / degree);
            const Vec3 tangent{-std::sin(at), std::cos(at), 0};
            const Vec3 outwards{std::cos(at), std::sin(at), 0};
            const Vec3 direction = tangent * std::cos(angle * degree) - outwards * std::sin(angle * degree);
            const double half = std::min(2.0, 10 * std::sin(angle * degree));
            const LineHandle across = straight_through(on_circle(10, at), direction, half, half);
            const Found found = intersect(quarter, across);
            EXPECT_EQ(found.code, 0);
            // The solver stops where its gradient falls below 1e-7 of the widest range, 1.6e-6: at a small angle
            // that leaves the points some 1.6e-6 / sin apart and the stations some 1.6e-6 / sin² off (the limit grows
            // by a tenth an iteration after the seventh).
            const double sine = std::sin(angle * degree);
            expect_rows(found, {{10 * at, half, 0}}, 4e-6 / (sine * sine), 4e-6 / sine);
        }
    }
}

TEST_F(LineIntersection, BothFormsKeepTheCrossingsBesideATouchOrANearPass) {
    // Line 1: a straight crossing the x axis at -2.5, a half circle of radius 5 about (5, 5 + gap) touching it
    // at (5, 0) or passing it within the tolerance, then a straight crossing it again at 12.5. Line 2: the x axis
    // from -20 to 20. The touch was taken as a contact that replaced the crossing found before it and ended the
    // search before the one after it.
    const double first = std::sqrt(125.0);
    const double arc_end = first + 5 * pi;
    for (const double gap : {0.0, 0.005, 0.009}) {
        SCOPED_TRACE(gap);
        geometry_store().reset();
        const LineHandle one = axis({straight({-5, -5 + gap, 0}, {0, 5 + gap, 0}, 0, first),
                                     arc_about({5, 5 + gap, 0}, 5, pi, 2 * pi, first),
                                     straight({10, 5 + gap, 0}, {15, -5 + gap, 0}, arc_end, arc_end + first)});
        const LineHandle two = straight_through({0, 0, 0}, {1, 0, 0}, 20, 20);
        // The straights cross y = 0 at x = -2.5 - gap / 2 and x = 12.5 + gap / 2, (5 - gap) / 10 of their
        // lengths from the outer ends.
        const double in = first * (5 - gap) / 10;
        for (const Found& found : {intersect(one, two), merged(one, two)}) {
            SCOPED_TRACE(listed(found.rows));
            ASSERT_EQ(found.rows.size(), 3u);
            EXPECT_NEAR(found.rows[0].s1, in, 1e-6);
            EXPECT_NEAR(found.rows[0].s2, 17.5 - gap / 2, 1e-6);
            // Where the lines touch or pass close, the stations are as good as the square root of the solver's
            // accuracy, or as the stretch within the tolerance is long.
            EXPECT_NEAR(found.rows[1].s1, first + 2.5 * pi, 0.35);
            EXPECT_NEAR(found.rows[1].s2, 25, 0.35);
            EXPECT_LE(found.rows[1].distance, std::max(gap, 0.0) + 1e-3);
            EXPECT_NEAR(found.rows[2].s1, arc_end + first - in, 1e-6);
            EXPECT_NEAR(found.rows[2].s2, 32.5 + gap / 2, 1e-6);
            for (const IntersectionRow& row : found.rows) {
                EXPECT_EQ(row.kind, 0);
            }
        }
    }
}

TEST_F(LineIntersection, GivesOneRowForAStretchWhereTheLinesRunTogetherAndKeepsACrossingBeyondIt) {
    // Line 1: the x axis from 0 to 100. Line 2: a quarter circle of radius 10 down onto y = gap at x = 20, forty
    // straights along it to x = 60, a quarter circle up to (70, 10 + gap) and a straight down across the axis at
    // x = 80 + gap. Its ends lie off line 1, so the stretch is a touch: once it no longer ended the search, each
    // straight along it gave a row of its own.
    for (const double gap : {0.0, 0.004}) {
        SCOPED_TRACE(gap);
        geometry_store().reset();
        std::vector<LineSegment> segments{arc_about({20, 10 + gap, 0}, 10, pi, 1.5 * pi, 0)};
        double station = 5 * pi;
        for (int k = 0; k < 40; ++k) {
            segments.push_back(testing_lines::straight({20.0 + k, gap, 0}, {21.0 + k, gap, 0}, station, station + 1));
            station += 1;
        }
        segments.push_back(arc_about({60, 10 + gap, 0}, 10, 1.5 * pi, 2 * pi, station));
        station += 5 * pi;
        segments.push_back(
            testing_lines::straight({70, 10 + gap, 0}, {90, -10 + gap, 0}, station, station + std::sqrt(800.0)));
        const LineHandle two = testing_lines::line_of(line_type::arcs, segments, axis_number + 1);
        const LineHandle one = straight_through({0, 0, 0}, {1, 0, 0}, 0, 100, axis_number);
        const Found found = intersect(one, two);
        SCOPED_TRACE(listed(found.rows));
        ASSERT_EQ(found.rows.size(), 2u);
        EXPECT_GE(found.rows[0].s1, 20 - 1e-6);
        EXPECT_LE(found.rows[0].s1, 60 + 1e-6);
        EXPECT_LE(found.rows[0].distance, gap + 1e-6);
        EXPECT_NEAR(found.rows[1].s1, 80 + gap, 1e-6);
        EXPECT_NEAR(found.rows[1].s2, station + std::sqrt(2.0) * (10 + gap), 1e-6);
    }
}

TEST_F(LineIntersection, FindsEveryTouchOfAWaveOnALine) {
    // Line 1: 64 lower half circles of radius 1 about (4 k, 1), each touching the x axis at (4 k, 0), joined by
    // straights at y = 1; line 2: the x axis. Touches eight waves apart were taken for one stretch where the lines
    // were compared at eight steps between them, each of which fell on a touch.
    constexpr int waves = 64;
    std::vector<LineSegment> segments;
    double station = 0;
    for (int k = 0; k < waves; ++k) {
        const double x = 4.0 * k;
        segments.push_back(arc_about({x, 1, 0}, 1, pi, 2 * pi, station));
        station += pi;
        if (k + 1 < waves) {
            segments.push_back(testing_lines::straight({x + 1, 1, 0}, {x + 3, 1, 0}, station, station + 2));
            station += 2;
        }
    }
    const LineHandle one = testing_lines::line_of(line_type::arcs, segments, axis_number);
    const LineHandle two = straight_through({-5, 0, 0}, {1, 0, 0}, 0, 4 * waves + 5, axis_number + 1);
    const Found found = intersect(one, two, Options(), 2 * waves);
    ASSERT_EQ(found.rows.size(), static_cast<std::size_t>(waves)) << listed(found.rows);
    for (int k = 0; k < waves; ++k) {
        EXPECT_NEAR(found.rows[static_cast<std::size_t>(k)].s2, 5 + 4.0 * k, 0.05) << k;
    }
}

/// A line along y = `gap` from x = 0 to 100 that leaves it at each of `spikes` (x, ascending) for a spike up to
/// y = 1 of width `width`, come down to it from (-5, 3) and gone up from it to (105, 3) unless it is to run along
/// it at both `ends`.
struct Spikes {
    double width = 0;
    double gap = 0;
    std::vector<double> spikes;
    bool ends = false;

    LineHandle line(int number) const {
        std::vector<Vec3> corners{{0, gap, 0}};
        if (!ends) {
            corners.insert(corners.begin(), {-5, 3, 0});
        }
        for (const double x : spikes) {
            corners.insert(corners.end(), {{x - width / 2, gap, 0}, {x, 1, 0}, {x + width / 2, gap, 0}});
        }
        corners.push_back({100, gap, 0});
        if (!ends) {
            corners.push_back({105, 3, 0});
        }
        std::vector<LineSegment> segments;
        double station = 0;
        for (std::size_t k = 0; k + 1 < corners.size(); ++k) {
            const double piece = length(corners[k + 1] - corners[k]);
            segments.push_back(straight(corners[k], corners[k + 1], station, station + piece));
            station += piece;
        }
        return testing_lines::line_of(line_type::arcs, segments, number);
    }

    /// The flats between the spikes, from x to x.
    std::vector<std::array<double, 2>> flats() const {
        std::vector<std::array<double, 2>> between{{0, 100}};
        for (const double x : spikes) {
            between.back()[1] = x - width / 2;
            between.push_back({x + width / 2, 100});
        }
        return between;
    }
};

/// Meets the x axis from x = -10 to 110 with the line of `spikes`, each as line 1 and as line 2, by `form`, and
/// expects a row on each flat and every row on one.
template <typename Form>
void expect_a_row_on_every_flat(const Spikes& spikes, Form form) {
    const LineHandle axis = straight_through({-10, 0, 0}, {1, 0, 0}, 0, 120, axis_number);
    const LineHandle spiky = spikes.line(axis_number + 1);
    const std::vector<std::array<double, 2>> flats = spikes.flats();
    for (const bool axis_first : {true, false}) {
        SCOPED_TRACE(testing::Message() << "spikes " << spikes.width << " wide, flats " << spikes.gap
                                        << " off, ends on the axis " << spikes.ends << ", axis first " << axis_first);
        const Found found = axis_first ? form(axis, spiky) : form(spiky, axis);
        ASSERT_LT(found.code, 128);
        SCOPED_TRACE(listed(found.rows));
        std::vector<int> on_flat(flats.size());
        for (const IntersectionRow& row : found.rows) {
            const double x = (axis_first ? row.s1 : row.s2) - 10;
            const auto flat = std::find_if(flats.begin(), flats.end(), [x](const std::array<double, 2>& f) {
                return x > f[0] - 0.01 && x < f[1] + 0.01;
            });
            ASSERT_NE(flat, flats.end()) << x;
            ++on_flat[static_cast<std::size_t>(flat - flats.begin())];
        }
        for (std::size_t flat = 0; flat < on_flat.size(); ++flat) {
            EXPECT_GT(on_flat[flat], 0) << "no row on flat " << flat;
        }
    }
}

const std::vector<double> nine_spikes{10, 20, 30, 40, 50, 60, 70, 80, 90};

TEST_F(LineIntersection, GivesARowOnEveryStretchWhereALineRunsAlongAnotherBetweenItsSpikes) {
    // A line lying on the x axis, or passing 0.005 above it within the tolerance, but for nine spikes away from
    // it. Where the axis was line 1, of one segment, a touch on the sixth flat was taken to run together with
    // the rows of the five flats before, as the axis's points at eighths of the way between them all lay near
    // the other line, and it put one row in place of all of theirs: those flats were lost. Fewer rows were then
    // left than the rows of the touch's own pair of segments began at, and sorting those from there ran past the
    // end of the rows.
    for (const double width : {0.5, 0.05}) {
        for (const double gap : {0.0, 0.005}) {
            expect_a_row_on_every_flat(
                Spikes{width, gap, nine_spikes},
                [](const LineHandle& one, const LineHandle& two) { return intersect(one, two, Options(), 100); });
        }
    }
}

TEST_F(LineIntersection, BothFormsGiveARowOnEveryStretchOfALineThatRunsAlongAnotherAtBothEndsAndLeavesIt) {
    // A line from x = 0 to 100 lying on the x axis, or within ten length tolerances of it, at both ends and in
    // its middle, but for spikes away from it. Its ends lying on the axis, it was taken to lie along it all the
    // way: both forms answered the ends as an overlap in place of every row, and the flats between were lost.
    const auto piece_search = [](const LineHandle& one, const LineHandle& two) {
        return intersect(one, two, Options(), 100);
    };
    const auto merged_search = [](const LineHandle& one, const LineHandle& two) { return merged(one, two, 100); };
    for (const std::vector<double>& spikes : {std::vector<double>{10, 20, 30}, std::vector<double>{97}, nine_spikes}) {
        for (const double gap : {0.0, 0.0005}) {
            const Spikes along{0.5, gap, spikes, true};
            expect_a_row_on_every_flat(along, piece_search);
            expect_a_row_on_every_flat(along, merged_search);
        }
    }
}

TEST_F(LineIntersection, FindsWhereGentleLinesTouchOnceAtAnyRadius) {
    // A solver run beside a point where two lines touch stops short of it, beyond the tolerance or within it some
    // way off; and a run confined to the segment before the touching point ends at its joint, where the lines may
    // already lie within the tolerance and run together within the angle tolerance, which ended the search there.
    // Runs of the merged form that ended within the length tolerance some way beside the touching point each gave
    // a row of their own. Line 1 is a piece of a circle about the origin from 0 to 40 degrees in `pieces` segments;
    // line 2 a straight touching it at `at` of the piece, or a circle touching it there from outside (`other_radius` >
    // 0) or inside
    // (< 0). With `swapped` the straight is line 1.
    struct Case {
        double radius;
        int pieces;
        double at;
        double other_radius;
        bool swapped;
    };
    const double span = 40 * degree;
    // The merged form's rows carry the solver's result, any short of a failure; the pair form's a contact's class.
    constexpr int solver_results = 127;
    // A touching point is told only as well as the points' rounding shows the lines apart: a few 1e-8 of the radius.
    const auto accuracy = [](double radius) { return 3e-8 * radius + 1e-3; };
    for (const Case& test :
         {Case{6.35, 18, 15.35 / 18, 0, false}, Case{640, 3, 0.21, 0, false}, Case{3.1e4, 40, 0.613, 0, false},
          Case{2.6e5, 2, 0.38, 0, true}, Case{4.4e3, 7, 0.55, -9e2, false}, Case{7.5e4, 1, 0.7, 2.2e5, false},
          Case{1.2e3, 5, 0.44, -3.6e4, false}, Case{3.71e4, 48, 0.883, 0, true}, Case{3.69e5, 60, 0.366, 0, false},
          Case{1.13e4, 60, 0.112, 0, false}}) {
        SCOPED_TRACE(testing::Message() << test.radius << " " << test.pieces << " at " << test.at << " other "
                                        << test.other_radius << (test.swapped ? " swapped" : ""));
        const double r = test.radius;
        const LineHandle piece = axis(arcs(r, 0, span, test.pieces));
        const double angle = test.at * span;
        if (test.other_radius == 0) {
            const LineHandle touching = straight_through(r * heading(angle), heading(angle + pi / 2), r / 2, r / 2);
            const LineHandle& first = test.swapped ? touching : piece;
            const LineHandle& second = test.swapped ? piece : touching;
            const double s1 = test.swapped ? r / 2 : r * angle;
            const double s2 = test.swapped ? r * angle : r / 2;
            expect_rows(intersect(first, second), {{s1, s2, meeting_class::crossing}}, accuracy(r));
            expect_rows(merged(first, second), {{s1, s2, solver_results}}, accuracy(r), 1e-6, solver_results);
            continue;
        }
        // The circles touch at the point of line 1 at `angle`, the other's centre on the ray through it.
        const double q = std::fabs(test.other_radius);
        const double centre_distance = test.other_radius > 0 ? r + q : r - q;
        const double from = test.other_radius > 0 ? angle + pi - 0.3 : angle - 0.3;
        const LineHandle other = testing_lines::line_of(
            line_type::arcs, {arc_about(centre_distance * heading(angle), q, from, from + 0.6, 0)}, axis_number + 1);
        expect_rows(intersect(piece, other), {{r * angle, q * 0.3, meeting_class::crossing}}, accuracy(r));
        expect_rows(merged(piece, other), {{r * angle, q * 0.3, solver_results}}, accuracy(r), 1e-6, solver_results);
    }
}

TEST_F(LineIntersection, BothFormsFindTheStretchArcsOfOneCircleShareAtAnyRadius) {
    // The feet that tell a stretch the lines share from a touch are found to a share of the line's length, which
    // on long arcs lies farther from the line than the ten length tolerances allowed: the stretch came back as a
    // single crossing. Line 1 is the circle of radius r about the origin from 0.6 to 1.4 radians; line 2 the same
    // circle from 0.3 to 2.0 radians in thirty segments.
    for (const double r : {3e3, 1.3e4, 1.9e5}) {
        SCOPED_TRACE(r);
        const LineHandle part = axis({arc(r, 0.6, 1.4, 0)});
        const LineHandle whole = testing_lines::line_of(line_type::arcs, arcs(r, 0.3, 2.0, 30), axis_number + 1);
        constexpr int ends = meeting_class::at_end_1 | meeting_class::at_end_2;
        const std::vector<Expected> stretch{{0, 0.3 * r, meeting_class::overlap | ends},
                                            {0.8 * r, 1.1 * r, meeting_class::overlap | ends}};
        for (Found found : {intersect(part, whole), merged(part, whole)}) {
            std::sort(found.rows.begin(), found.rows.end(),
                      [](const IntersectionRow& a, const IntersectionRow& b) { return a.s1 < b.s1; });
            expect_rows(found, stretch, 1e-8 * r + 1e-4, 1e-4, ends);
        }
    }
}

/// Both forms' rows of a call with `tolerance`, the merged form's classes left out: they carry the solver's result.
std::array<Found, 2> both_forms(const LineHandle& one, const LineHandle& two, double tolerance) {
    Found merged_rows = merged(one, two, 8, tolerance);
    for (IntersectionRow& row : merged_rows.rows) {
        row.kind = 0;
    }
    return {intersect(one, two, Options(), 8, tolerance), merged_rows};
}

TEST_F(LineIntersection, TheMergedFormFindsCrossingsAtAnglesBelowTheAngleTolerance) {
    // The x axis from 0 to 100 in two pieces against a straight through (37.3, 0) at a small angle, its station 40
    // there. Chords closer to parallel than the angle tolerance were measured only from their ends, which lie
    // well apart at such angles, so the crossing had no candidate.
    const LineHandle x_axis =
        axis({straight({0, 0, 0}, {60, 0, 0}, 0, 60), straight({60, 0, 0}, {100, 0, 0}, 60, 100)});
    // At 0.01 degrees the straight stays within the default tolerance of the axis over its whole length.
    const struct {
        double degrees;
        std::optional<double> tolerance;
    } cases[] = {{1.5, std::nullopt}, {1.5, 1e-6}, {0.1, std::nullopt}, {0.1, 1e-6}, {0.01, 1e-6}, {0.01, 1e-12}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.degrees);
        SCOPED_TRACE(c.tolerance.value_or(0));
        const LineHandle across = straight_through({37.3, 0, 0}, heading(c.degrees * degree), 40, 40);
        expect_rows(merged(x_axis, across, 8, c.tolerance), {{37.3, 40, meeting_class::crossing}}, 1e-6);
    }
}

TEST_F(LineIntersection, BothFormsMeetAtATightToleranceOnce) {
    // The approach from a run's end stopped before a step below a share of the length tolerance, so a crossing
    // was left that far off and lost to a tolerance below it; and runs from both sides of a touching point,
    // spread along it by the points' rounding, were told apart by a reach that shrank with the tolerance, so
    // the touch came back twice. Line 1 is the circle of radius r about the origin from 0 to 0.7 radians in
    // five segments; line 2 a radial straight through it at 0.2 radians, or a straight touching it at 0.3.
    struct Case {
        double radius;
        double tolerance;
        bool touching;
    };
    for (const Case& test : {Case{10, 1e-9, false}, Case{10, 1e-12, false}, Case{1e4, 1e-12, false},
                             Case{1e4, 1e-6, true}, Case{1e4, 1e-9, true}, Case{3e3, 1e-7, true}}) {
        SCOPED_TRACE(testing::Message() << test.radius << " tolerance " << test.tolerance
                                        << (test.touching ? " touching" : " radial"));
        const double r = test.radius;
        const LineHandle piece = axis(arcs(r, 0, 0.7, 5));
        if (!test.touching) {
            const LineHandle radial = straight_through(0.5 * r * heading(0.2), heading(0.2), 0, r);
            for (const Found& found : both_forms(piece, radial, test.tolerance)) {
                expect_rows(found, {{0.2 * r, 0.5 * r, meeting_class::crossing}}, 1e-9 * r, test.tolerance);
            }
            continue;
        }
        const LineHandle touching = straight_through(r * heading(0.3), heading(0.3 + pi / 2), r / 2, r / 2);
        for (const Found& found : both_forms(piece, touching, test.tolerance)) {
            // A touching point is told only as well as the points' rounding shows the lines apart.
            expect_rows(found, {{0.3 * r, r / 2, meeting_class::crossing}}, 1e-3, test.tolerance);
        }
    }
}

TEST_F(LineIntersection, BothFormsFindACrossingAtALineEndBesideAJoint) {
    // A run of the pair form confined to the segment before a crossing ended at its joint, within a wide
    // tolerance of the other line; the crossing itself, found next from the following segment, counted as that
    // meeting and was dropped, so the row stood at the joint, up to the tolerance away. Line 1 is the circle of
    // radius 10 about the origin from 0 to 0.7 radians in five segments (joints every 0.14 radians); line 2 the
    // chord from its point at 0.05 radians to that at `b`, crossing it at both its ends.
    struct Case {
        double b;
        double tolerance;
    };
    for (const Case& test : {Case{0.36, 0.1}, Case{0.455, 0.1}, Case{0.59, 0.1}, Case{0.3, 0.03}, Case{0.563, 0.01}}) {
        SCOPED_TRACE(testing::Message() << "b " << test.b << " tolerance " << test.tolerance);
        constexpr double r = 10;
        const LineHandle piece = axis(arcs(r, 0, 0.7, 5));
        const Vec3 from = r * heading(0.05);
        const Vec3 to = r * heading(test.b);
        const LineHandle chord = straight_through(from, (to - from) * (1 / length(to - from)), 0, length(to - from));
        // The chord meets the arc at half its turn, below ten angle tolerances: a meeting at a line end at such an
        // angle is a row with the bit of that end (which the merged form's rows do not carry).
        constexpr int end = meeting_class::at_end_2;
        for (const Found& found : both_forms(piece, chord, test.tolerance)) {
            expect_rows(found, {{0.05 * r, 0, end}, {test.b * r, length(to - from), end}}, 1e-6, 1e-6, end);
        }
    }
}

TEST_F(LineIntersection, BothFormsKeepTheStationsOfMeetingsAtLineEndsWithinTheLines) {
    // The solver may step beyond a bound by a share of the longer range; on lines of a million units the merged
    // form wrote meetings at line ends at stations a third of a unit outside the lines, some twice. Line 1 is the
    // circle of radius r about the origin from -a to a radians in three segments; line 2 an arc of the circle
    // about (d, 0) through both its ends, from the lower to the upper, with a trailing piece of length 0 where
    // `trailing`: the lines meet at both ends of each.
    struct Case {
        double a;
        double d;
        bool trailing;
    };
    constexpr double r = 1e6;
    for (const Case& test :
         {Case{1.2, 0.4 * r, false}, Case{1.2, 0.4 * r, true}, Case{0.3, 3 * r, true}, Case{1.2, 3 * r, true}}) {
        SCOPED_TRACE(testing::Message() << "a " << test.a << " d " << test.d << (test.trailing ? " trailing" : ""));
        const LineHandle one = axis(arcs(r, -test.a, test.a, 3));
        const Vec3 centre{test.d, 0, 0};
        const Vec3 start = r * heading(-test.a);
        const double q = length(start - centre);
        const double from = std::atan2(start[1], start[0] - test.d);
        std::vector<LineSegment> segments{arc_about(centre, q, from, -from, 0)};
        if (test.trailing) {
            segments.push_back(arc_about(centre, q, -from, -from, -2 * from * q));
        }
        const LineHandle two = testing_lines::line_of(line_type::arcs, segments, axis_number + 1);
        for (const Found& found : both_forms(one, two, intersection_tolerance_factor * QDB_GEOX_GET_DLTOL())) {
            // The lines meet at some twenty degrees, near ten angle tolerances: a row may carry the bits of its ends.
            constexpr int ends = meeting_class::at_both_ends;
            expect_rows(found, {{0, 0, ends}, {2 * test.a * r, -2 * from * q, ends}}, 1e-6, 1e-6, ends);
        }
    }
}

TEST_F(LineIntersection, GivesTheStationsOfAMeetingAtAnEndOfAStraightWithinIt) {
    // A straight starting or ending on a curved line, at an angle: the solver lets a station pass a bound by its
    // step tolerance, and the meeting was answered up to 1.6e-6 before the straight's start or beyond its end, both
    // in the search over pieces and from the caller's stations. Line 1 is a half circle of radius 10, a transition
    // from curvature 1/600 to 1/70 over 120 or its secondary axis 30 to the left, or the weighted rational cubic;
    // line 2 runs from its point at `station` `after` along `angle`, or ends there after `before`.
    struct Case {
        int line;
        double station;
        double angle;
        double before;
        double after;
    };
    const LineHandle lines[] = {axis({arc(10, 0, pi)}), transition_with_offset_axis(1.0 / 600, 1.0 / 70, 120, 30),
                                weighted_cubic(1)};
    const Case cases[] = {{0, 23.356311419606058, 6.0114671725634077, 0, 24.610004500280315},
                          {1, 26.69273135102199, 5.0768111399771785, 24.081601133972175, 0},
                          {2, 0.39235272195617221, 5.7167793390479593, 0, 22.502430141064742},
                          {2, 0.10861378878035551, 4.8213510243297133, 20.023101988389527, 0},
                          {2, 0.4708953866869442, 4.082576099437274, 0, 15.107912894546054},
                          {2, 0.45198047523543794, 4.5940072670239998, 0, 16.234424880424353}};
    for (const Case& c : cases) {
        const LineHandle& line = lines[c.line];
        LinePoint on;
        ASSERT_EQ(QDB_GEO_GAXIS8(view_line(line.get()), Options(), c.station, {}, on), 0);
        const double end = c.before + c.after;
        const LineHandle two = straight_through(on.point, heading(c.angle), c.before, c.after);
        for (const int options : {0, static_cast<int>(Options::start_value_mode)}) {
            SCOPED_TRACE(testing::Message() << "line " << c.line << " at " << c.station << " options " << options);
            std::vector<IntersectionRow> rows(8);
            rows[0].s1 = c.station;
            rows[0].s2 = end / 2;
            int count = 0;
            ASSERT_LT(QDB_GEO_GAXSCT8(view_line(line.get()), view_line(two.get()), Options(options), rows, count), 128);
            rows.resize(static_cast<std::size_t>(count));
            ASSERT_FALSE(rows.empty());
            for (const IntersectionRow& row : rows) {
                EXPECT_GE(row.s1, line->smin);
                EXPECT_LE(row.s1, line->smax);
                EXPECT_GE(row.s2, 0);
                EXPECT_LE(row.s2, end);
            }
            const auto at_station = std::find_if(rows.begin(), rows.end(), [&](const IntersectionRow& row) {
                return std::fabs(row.s1 - c.station) < 1e-4;
            });
            ASSERT_NE(at_station, rows.end()) << listed(rows);
            EXPECT_NEAR(at_station->s2, c.before, 1e-5);
            EXPECT_LT(at_station->distance, 1e-5);
        }
    }
}

TEST_F(LineIntersection, TheMergedFormFindsATouchOnALineOfManySegmentsInLinearTime) {
    // Every candidate along a touch ran the test for line 1 lying along line 2, four foot searches over whole
    // lines, though it looks only at the lines' ends: candidates and searches both grew with the segments, and
    // a straight touching an arc of 100,000 segments took some five seconds. Line 1 is the circle of radius 1e4
    // about the origin from 0 to 1 radian; line 2 the straight touching it at 0.5 radians.
    constexpr double r = 1e4;
    const LineHandle piece = axis(arcs(r, 0, 1, 100000));
    const LineHandle touching = straight_through(r * heading(0.5), heading(0.5 + pi / 2), 300, 300);
    const auto start = std::chrono::steady_clock::now();
    const Found found = merged(piece, touching);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    expect_rows(found, {{0.5 * r, 300, 127}}, 1e-3, 1e-6, 127);
}

TEST_F(LineIntersection, ReportsASharedStretchByItsEndsWithinTheCapacity) {
    // Line 1: the quarter circle of radius 5 in two segments; line 2 the same circle from 45 to 135 degrees.
    const LineHandle one = axis(arcs(5, 0, pi / 2, 2));
    const LineHandle two = testing_lines::line_of(line_type::arcs, {arc(5, pi / 4, 3 * pi / 4, 0)}, axis_number + 1);
    const Found found = intersect(one, two);
    ASSERT_EQ(found.rows.size(), 2u);
    EXPECT_NE(found.code & meeting_class::overlap, 0);
    EXPECT_NEAR(found.rows[0].s1, 5 * pi / 2, 1e-7);
    EXPECT_NEAR(found.rows[0].s2, 5 * pi / 4, 1e-7);
    EXPECT_NEAR(found.rows[1].s1, 5 * pi / 4, 1e-7);
    EXPECT_NEAR(found.rows[1].s2, 0, 1e-7);
    for (const IntersectionRow& row : found.rows) {
        EXPECT_NE(row.kind & meeting_class::overlap, 0);
    }

    // Never more rows than the caller has room for, in either form and for straights.
    const LineHandle x_axis = straight_through({0, 0, 0}, {1, 0, 0}, 0, 10, axis_number + 2);
    const LineHandle collinear = straight_through({4, 0, 0}, {1, 0, 0}, 0, 10, axis_number + 3);
    const LineHandle along = testing_lines::line_of(line_type::arcs, {arc(5, 0, 3 * pi / 4, 0)}, axis_number + 4);
    const LineHandle part = testing_lines::line_of(line_type::arcs, {arc(5, pi / 4, pi / 2, 0)}, axis_number + 5);
    for (const std::size_t capacity : {0u, 1u}) {
        SCOPED_TRACE(capacity);
        EXPECT_EQ(intersect(one, two, Options(), capacity).rows.size(), capacity);
        EXPECT_EQ(intersect(x_axis, collinear, Options(), capacity).rows.size(), capacity);
        EXPECT_EQ(merged(part, along, capacity).rows.size(), capacity);
    }
}

/// A zigzag of `pieces` straights between y = -1 and y = 1 from x = 0, each from x = k to k + 1, which crosses
/// the x axis in the middle of each, at x = k + 0.5.
std::vector<LineSegment> zigzag_of(int pieces) {
    std::vector<LineSegment> zigzag;
    double station = 0;
    for (int k = 0; k < pieces; ++k) {
        const double up = k % 2 == 0 ? 1 : -1;
        const Vec3 from{static_cast<double>(k), -up, 0};
        const Vec3 to{k + 1.0, up, 0};
        zigzag.push_back(straight(from, to, station, station + length(to - from)));
        station += length(to - from);
    }
    return zigzag;
}

TEST_F(LineIntersection, BothFormsSayWhereMoreMeetingsWereFoundThanTheRowsHaveRoomFor) {
    // A zigzag of ten straights crosses the x axis ten times.
    const LineHandle zigs = axis(zigzag_of(10));
    const LineHandle x_axis = straight_through({-1, 0, 0}, {1, 0, 0}, 0, 12, axis_number + 1);
    // The straights' closed form: the same line twice gives the two ends of the stretch they share.
    const LineHandle copy = straight_through({-1, 0, 0}, {1, 0, 0}, 0, 12, axis_number + 2);
    // The piece search's shared stretch: a quarter circle and the same circle from 45 to 135 degrees.
    const LineHandle quarter = testing_lines::line_of(line_type::arcs, {arc(5, 0, pi / 2, 0)}, axis_number + 3);
    const LineHandle over = testing_lines::line_of(line_type::arcs, {arc(5, pi / 4, 3 * pi / 4, 0)}, axis_number + 4);
    // The merged form's: the circle from 45 to 90 degrees lying along it from 0 to 135.
    const LineHandle part = testing_lines::line_of(line_type::arcs, {arc(5, pi / 4, pi / 2, 0)}, axis_number + 5);
    const LineHandle along = testing_lines::line_of(line_type::arcs, {arc(5, 0, 3 * pi / 4, 0)}, axis_number + 6);

    struct Case {
        const char* name;
        Found (*search)(const LineHandle&, const LineHandle&, std::size_t);
        const LineHandle* one;
        const LineHandle* two;
        std::size_t meetings;
    };
    const auto piece_search = [](const LineHandle& one, const LineHandle& two, std::size_t capacity) {
        return intersect(one, two, Options(), capacity);
    };
    const auto merged_search = [](const LineHandle& one, const LineHandle& two, std::size_t capacity) {
        return merged(one, two, capacity);
    };
    const Case cases[] = {
        {"zigzag", piece_search, &zigs, &x_axis, 10},      {"zigzag, merged", merged_search, &zigs, &x_axis, 10},
        {"straights", piece_search, &x_axis, &copy, 2},    {"arcs", piece_search, &quarter, &over, 2},
        {"arcs, merged", merged_search, &part, &along, 2},
    };
    for (const Case& c : cases) {
        for (std::size_t capacity = 0; capacity <= c.meetings + 1; ++capacity) {
            SCOPED_TRACE(std::string(c.name) + ", room for " + std::to_string(capacity));
            const Found found = c.search(*c.one, *c.two, capacity);
            ASSERT_LT(found.code, 128);
            ASSERT_EQ(found.rows.size(), std::min(capacity, c.meetings));
            EXPECT_EQ((found.code & meeting_class::rows_cut) != 0, capacity < c.meetings);
            int classes = 0;
            for (const IntersectionRow& row : found.rows) {
                EXPECT_EQ(row.kind & meeting_class::rows_cut, 0);
                classes |= row.kind;
            }
            EXPECT_EQ(found.code & ~meeting_class::rows_cut, classes);
        }
    }
    // The rows given are the first of them whatever the room.
    const Found all = intersect(zigs, x_axis, Options(), 10);
    const Found first = intersect(zigs, x_axis, Options(), 4);
    ASSERT_EQ(first.rows.size(), 4u);
    for (std::size_t k = 0; k < first.rows.size(); ++k) {
        EXPECT_EQ(first.rows[k].s2, all.rows[k].s2);
    }
}

TEST_F(LineIntersection, StartsFromTheFirstRowsStations) {
    const LineHandle half = axis(arcs(5, 0, pi, 4));
    const LineHandle across = straight_through({0, 3, 0}, {1, 0, 0}, 6, 6);
    std::vector<IntersectionRow> rows(2);
    rows[0].s1 = 12;
    rows[0].s2 = 2.5;
    int count = 0;
    const int code = QDB_GEO_GAXSCT8(view_line(half.get()), view_line(across.get()), Options(Options::start_value_mode),
                                     rows, count);
    EXPECT_LT(code, 128);
    ASSERT_EQ(count, 1);
    EXPECT_NEAR(rows[0].s1, 12.490457724, 1e-7);
    EXPECT_NEAR(rows[0].s2, 2, 1e-7);
    EXPECT_EQ(rows[0].kind, code);

    // No row to start from.
    count = 5;
    EXPECT_EQ(
        QDB_GEO_GAXSCT8(view_line(half.get()), view_line(across.get()), Options(Options::start_value_mode), {}, count),
        128);
    EXPECT_EQ(count, 5);
}

TEST_F(LineIntersection, MergesCandidatesBeforeAndAfterRefining) {
    const LineHandle half = axis(arcs(5, 0, pi, 4));
    // Both crossings of y = 3, in the order of line 1's stations.
    Found found = merged(half, straight_through({0, 3, 0}, {1, 0, 0}, 6, 6));
    ASSERT_EQ(found.rows.size(), 2u);
    EXPECT_NEAR(found.rows[0].s1, 3.217505544, 1e-7);
    EXPECT_NEAR(found.rows[1].s1, 12.490457724, 1e-7);

    // A meeting at the joint of two segments gives one row.
    found = merged(half, straight_through({0, 5, 0}, heading(pi / 2), 3, 3));
    ASSERT_EQ(found.rows.size(), 1u);
    EXPECT_NEAR(found.rows[0].s1, 2.5 * pi, 1e-7);
    EXPECT_NEAR(found.rows[0].s2, 3, 1e-7);

    // A range given backwards gives the same rows.
    found = merged(half, straight_through({0, 3, 0}, {1, 0, 0}, 6, 6), 8, std::nullopt, StationRange{5 * pi, 0});
    EXPECT_EQ(found.rows.size(), 2u);
}

TEST_F(LineIntersection, TheMergedFormFindsEveryCrossingOfALineOfManySegments) {
    // A zigzag of 100 straights between y = -1 and y = 1 crosses the x axis in the middle of each, at
    // x = k + 0.5. Its candidates were cut at 64, and the last 36 crossings were left out with answer 0.
    const Found found = merged(axis(zigzag_of(100)), straight_through({-1, 0, 0}, {1, 0, 0}, 0, 102), 200);
    ASSERT_EQ(found.code, 0);
    ASSERT_EQ(found.rows.size(), 100u);
    for (std::size_t k = 0; k < found.rows.size(); ++k) {
        EXPECT_NEAR(found.rows[k].s2, k + 1.5, 1e-9);
    }
}

TEST_F(LineIntersection, TheMergedFormFindsBothCrossingsOfOnePieceOfAnArc) {
    // One piece of a circle of radius 5 from 36 to 144 degrees, cut by the straight y = c (or tilted by a few
    // degrees about (0, c)) through its bulge: it crosses the piece twice, at the angles asin(c / 5) and
    // 180 degrees less for a level straight. The merged form took one candidate from the pair of pieces and
    // found one crossing with answer 0.
    const double degree = pi / 180;
    const LineHandle piece = axis({arc(5, 36 * degree, 144 * degree)});
    for (const double c : {3.5, 4.5, 4.9}) {
        for (const double tilt : {0.0, 3.0}) {
            SCOPED_TRACE(testing::Message() << c << " tilted " << tilt);
            const Vec3 direction = heading(tilt * degree);
            const Found found = merged(piece, straight_through({0, c, 0}, direction, 6, 6));
            // Where the line (0, c) + t direction meets the circle: t² + 2 c sin(tilt) t + c² - 25 = 0.
            const double b = c * direction.y;
            const double root = std::sqrt(b * b - (c * c - 25));
            std::vector<Expected> expected;
            for (const double t : {root - b, -root - b}) {
                const Vec3 at = Vec3{0, c, 0} + t * direction;
                expected.push_back({5 * (std::atan2(at.y, at.x) - 36 * degree), 6 + t, meeting_class::crossing});
            }
            // The solver stops within the length tolerance, 1e-4.
            expect_rows(found, expected, 1e-4, 1e-4);
        }
    }
}

TEST_F(LineIntersection, TheMergedFormFindsAPointWhereAStraightTouchesAnArcOnce) {
    // The piece of a circle of radius 5 from 36 to 144 degrees and a straight through its point at `angle`, at
    // `gap` inside the circle, turned `tilt` degrees from the tangent there. Runs from both halves of the piece
    // stopped apart near the point where the lines touch, or cross at a small angle, and each end was written as
    // a meeting of its own: two rows for one touching point, six for two crossings; and where the straight
    // touched away from the middle, the chords' parameters clamped each on its own passed too far apart and
    // the meeting was lost. Every meeting is one row, at the stations solved in closed form.
    const LineHandle piece = axis({arc(5, 36 * degree, 144 * degree)});
    struct Case {
        double angle;
        double gap;
        double tilt;
        // A station is fixed only to within the length tolerance over the sine of the angle at which the lines
        // meet, and where they touch to within the root of twice the radius times the length tolerance.
        double accuracy;
    };
    const double touching = std::sqrt(2 * 5 * QDB_GEOX_GET_DLTOL());
    for (const Case& test :
         {Case{90, 0, 0, touching}, Case{60, 0, 0, touching}, Case{110, 0, 0, touching}, Case{40, 0, 0, touching},
          Case{90, 0.001, 0, 6e-3}, Case{90, 0.01, 0, 2e-3}, Case{70, 0.01, 2, 2e-3}}) {
        SCOPED_TRACE(testing::Message() << test.angle << " gap " << test.gap << " tilt " << test.tilt);
        const double at = test.angle * degree;
        const Vec3 through = (5 - test.gap) * heading(at);
        const Vec3 direction = heading(at + pi / 2 + test.tilt * degree);
        const Found found = merged(piece, straight_through(through, direction, 6, 6));
        // Where through + t direction meets the circle: t² + 2 (through · direction) t + |through|² - 25 = 0.
        const double b = dot(through, direction);
        const double root = std::sqrt(std::max(0.0, b * b - (dot(through, through) - 25)));
        std::vector<Expected> expected;
        const bool touches = test.gap == 0 && test.tilt == 0;
        for (const double t : touches ? std::vector<double>{-b} : std::vector<double>{root - b, -root - b}) {
            const Vec3 point = through + t * direction;
            expected.push_back({5 * (std::atan2(point.y, point.x) - 36 * degree), 6 + t, meeting_class::crossing});
        }
        std::sort(expected.begin(), expected.end(), [](const Expected& x, const Expected& y) { return x.s1 < y.s1; });
        expect_rows(found, expected, test.accuracy, 1e-4);
    }
}

TEST_F(LineIntersection, TheMergedFormFindsWhereGentleArcsTouchOrCrossAtAnyRadius) {
    // A solver run beside a point where the lines touch stops short of it, and the band where the lines pass
    // within the tolerance widens with the root of the radius: from radii of some hundred units the runs ended
    // beyond the tolerance, and the meeting was lost, or within it on either side, each a row of its own. Line 1
    // is a piece of a circle about the origin from 0 to 31.6 degrees in `pieces` segments; line 2 a straight
    // touching it, or one `gap` of the radius inside it (two shallow crossings), or a circle touching it from
    // outside or inside, at `at` of the piece. Pieces of a few degrees have chords within the angle tolerance of
    // a straight touching them at a joint, and such a pair was taken as parallel, its chords' distance measured
    // away from the joint, so that no candidate came from it.
    struct Case {
        double radius;
        int pieces;
        double at;
        double gap;           // of the radius, for a straight
        double other_radius;  // 0 for a straight; negative for a circle touching from inside
    };
    const double span = 31.6 * degree;
    for (const Case& test : {Case{2470, 1, 0.113, 0, 0}, Case{9780, 3, 0.705, 0, 0}, Case{1e5, 1, 0.113, 0, 0},
                             Case{8e5, 2, 0.4, 0, 0}, Case{2e4, 2, 0.57, 1.2e-4, 0}, Case{5.4e4, 2, 0.3, 0, 9.2e4},
                             Case{1.1e4, 3, 0.6, 0, -6e3}, Case{1.5e4, 16, 0.5, 0, 0}}) {
        SCOPED_TRACE(testing::Message() << test.radius << " " << test.pieces << " at " << test.at << " gap " << test.gap
                                        << " other " << test.other_radius);
        const double r = test.radius;
        const LineHandle piece = axis(arcs(r, 0, span, test.pieces));
        const double angle = test.at * span;
        std::vector<Expected> expected;
        LineHandle other;
        if (test.other_radius == 0) {
            // through + t direction meets the circle where t = ±√(r² - |through|²).
            const Vec3 through = (1 - test.gap) * r * heading(angle);
            const double half = r * std::sqrt(1 - (1 - test.gap) * (1 - test.gap));
            other = straight_through(through, heading(angle + pi / 2), r, r);
            for (const double t : test.gap == 0 ? std::vector<double>{0} : std::vector<double>{-half, half}) {
                const Vec3 point = through + t * heading(angle + pi / 2);
                expected.push_back({r * std::atan2(point.y, point.x), r + t, meeting_class::crossing});
            }
        } else {
            // The circles touch at the point of line 1 at `angle`, the other's centre on the ray through it.
            const double q = std::fabs(test.other_radius);
            const double centre_distance = test.other_radius > 0 ? r + q : r - q;
            const double from = test.other_radius > 0 ? angle + pi - 0.3 : angle - 0.3;
            other = testing_lines::line_of(line_type::arcs,
                                           {arc_about(centre_distance * heading(angle), q, from, from + 0.6, 0)},
                                           axis_number + 1);
            expected.push_back({r * angle, q * 0.3, meeting_class::crossing});
        }
        expect_rows(merged(piece, other), expected, 1e-7 * r + 1e-4, 1e-4);
    }
}

TEST_F(LineIntersection, TheMergedFormFindsALinePassingOnePointOfTheOtherTwice) {
    // A chain from (-1, -1) to (1, 1), back along y = 1 to (-1, 1) and down to (1, -1) passes the origin twice,
    // at stations √2 and 3√2 + 2, both at station 5 of the x axis from -5. Candidates sharing one station were
    // taken as one meeting and the second pass was left out; in either order of the lines both are found.
    const double r2 = std::sqrt(2.0);
    const LineHandle loop =
        axis({straight({-1, -1, 0}, {1, 1, 0}, 0, 2 * r2), straight({1, 1, 0}, {-1, 1, 0}, 2 * r2, 2 * r2 + 2),
              straight({-1, 1, 0}, {1, -1, 0}, 2 * r2 + 2, 4 * r2 + 2)});
    const LineHandle x_axis = straight_through({-5, 0, 0}, {1, 0, 0}, 0, 10);
    expect_rows(merged(loop, x_axis), {{r2, 5, 0}, {3 * r2 + 2, 5, 0}}, 1e-9);
    expect_rows(merged(x_axis, loop), {{5, r2, 0}, {5, 3 * r2 + 2, 0}}, 1e-9);
}

TEST_F(LineIntersection, MeetsASecondaryAxisWhoseOffsetVariesInsideASegment) {
    // A straight along x over 100 whose secondary axis 1 is offset along y by a table: a bump 0.2 s - 0.002 s²,
    // a spike to 4 between 50 and 52, or a plateau at 10 from 10 to 90. A line dropping 20 towards the axis at
    // x ends on it there, at (x, offset), where the straight's own chord lies far below it.
    using testing_lines::variable_segment;
    struct Case {
        const char* shape;
        std::vector<AxisVariableEntry> table;
        double x;
        double offset;
    };
    const Case cases[] = {
        {"bump", {variable_segment(0, 0, 0.2, -0.002)}, 30, 0.2 * 30 - 0.002 * 30 * 30},
        {"spike", testing_lines::spike_offset(), 50.5, 2},
        {"plateau", {variable_segment(0, 0, 1), variable_segment(10, 10, 0), variable_segment(90, 10, -1)}, 40, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shape);
        const LineHandle offset_line = axis({straight({0, 0, 0}, {100, 0, 0}, 0, 100)});
        testing_lines::offset_secondary_axis_by(*offset_line, c.table);
        const LineHandle dropping = straight_through({c.x, c.offset, 0}, heading(-pi / 2), 20, 0);
        for (const bool merged_form : {false, true}) {
            SCOPED_TRACE(merged_form ? "merged" : "pairs");
            std::vector<IntersectionRow> rows(8);
            int count = -1;
            const LineView one = view_line(offset_line.get(), 1);
            const LineView two = view_line(dropping.get());
            const int code = merged_form ? QDB_GEO_GAXSCTX(one, two, Options(), rows, count)
                                         : QDB_GEO_GAXSCT8(one, two, Options(), rows, count);
            ASSERT_LT(code, 128);
            ASSERT_EQ(count, 1);
            EXPECT_NEAR(rows[0].s1, c.x, 1e-6);
            EXPECT_NEAR(rows[0].s2, 20, 1e-6);
        }
    }
}

TEST_F(LineIntersection, FindsBothMeetingsOfAStraightWithTheBulgeOfASecondaryAxis) {
    // A straight along x over 100 whose secondary axis 1 is offset along y by a cubic bulge from 20 to 80 that
    // starts flat, rises to 10 at 60 and falls back to 0: 0.01875 d² - 0.0003125 d³, d = s - 20. A straight from
    // (0, level) heading by `tilt` meets the bulge where it rises and again where it falls (x from scipy's
    // brentq), to within the distance left over the sine of the angle there. The second meeting was missed wherever
    // the run had to slide along the bulge to reach it.
    const std::vector<AxisVariableEntry> bulge = testing_lines::bulge_offset();
    struct Case {
        double level;
        double tilt;
        std::array<double, 2> x;
    };
    const Case cases[] = {
        {5, 0, {40, 74.641016151}},
        {2, 0.02, {33.568931556, 76.456660621}},
        {5, -0.03, {37.015706342, 77.399657240}},
        {9, -0.03, {47.200603378, 71.855900781}},
        {9.9, 0, {57.643874569, 62.266971793}},
    };
    const LineHandle offset_line = axis({straight({0, 0, 0}, {100, 0, 0}, 0, 100)});
    testing_lines::offset_secondary_axis_by(*offset_line, bulge);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.level << " " << c.tilt);
        const LineHandle crossing = straight_through({0, c.level, 0}, heading(c.tilt), 0, 100);
        std::vector<IntersectionRow> rows(8);
        int count = -1;
        ASSERT_LT(QDB_GEO_GAXSCT8(view_line(offset_line.get(), 1), view_line(crossing.get()), Options(), rows, count),
                  128);
        ASSERT_EQ(count, 2);
        for (std::size_t k = 0; k < 2; ++k) {
            EXPECT_NEAR(rows[k].s1, c.x[k], 1e-3);
            EXPECT_NEAR(rows[k].s2, c.x[k] / std::cos(c.tilt), 1e-3);
        }
    }
}

TEST_F(LineIntersection, FindsTheMeetingsOnBothSidesOfWhereABulgingOffsetEnds) {
    // An arc of radius 60 about the origin from its bottom, counter-clockwise over 100, whose secondary axis 1 lies
    // inside it by a cubic bulge (0.01875 d² - 0.0003125 d³ from 20, back to 0 at 80) or a parabola (0.8 d - 0.02 d²
    // from 30, back to 0 at 70). A straight from (x, -40) to (x + dx, 40) meets the axis just before the offset
    // ends and again on the arc beyond (scipy's brentq on the closed form). The run from the piece beyond slid
    // back over the offset's corner to the meeting already found, and the second meeting was missed.
    using testing_lines::variable_segment;
    const std::vector<AxisVariableEntry> parabola{variable_segment(0, 0, 0), variable_segment(30, 0, 0.8, -0.02),
                                                  variable_segment(70, 0, 0)};
    struct Case {
        const char* name;
        std::vector<AxisVariableEntry> offset;
        double x;
        double dx;
        std::array<double, 2> stations;
    };
    const Case cases[] = {
        {"parabola", parabola, 50, 25, {69.957889909, 82.512070592}},
        {"parabola, steeper", parabola, 49.5, 25, {69.421001704, 86.019291615}},
        {"cubic", testing_lines::bulge_offset(), 54.75, 10, {79.731661710, 96.035093590}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const LineHandle offset_line = axis({arc(60, -pi / 2, -pi / 2 + 100.0 / 60)});
        testing_lines::offset_secondary_axis_by(*offset_line, c.offset);
        const double run = std::hypot(c.dx, 80.0);
        const LineHandle crossing = straight_through({c.x, -40, 0}, Vec3{c.dx, 80, 0} / run, 0, run);
        std::vector<IntersectionRow> rows(8);
        int count = -1;
        ASSERT_LT(QDB_GEO_GAXSCT8(view_line(offset_line.get(), 1), view_line(crossing.get()), Options(), rows, count),
                  128);
        EXPECT_EQ(count, 2);
        for (std::size_t k = 0; k < std::min<std::size_t>(count, 2); ++k) {
            EXPECT_NEAR(rows[k].s1, c.stations[k], 1e-3);
        }
    }
}

TEST_F(LineIntersection, MeetsASecondaryAxisAtAConstantOffsetBesideAnArc) {
    // An arc of radius 80 about the origin from its bottom, counter-clockwise over 100, whose secondary axis 1 lies
    // at a constant offset d towards the centre: the circle of radius |80 - d|, beyond the centre for d over 80.
    // A straight x = (80 - d) / 2 meets it where the arc's angle from its start is pi / 6. Far beside the arc the
    // axis there runs 11.5 or 124 times as fast as the arc, or backwards, and the runs following the arc's own
    // slopes found none; nearer, led by the arc's pace, which the offset changes by d / 80, they stopped some 2e-5
    // short of the axis and found nothing within a tolerance of 1e-6 below half the radius.
    struct Case {
        double offset;
        double reach;  ///< of the straight on either side of the arc's centre line
        std::optional<double> tolerance;
    };
    for (const Case& c :
         {Case{1000, 2e4, {}}, Case{1e4, 2e4, {}}, Case{-1000, 2e4, {}}, Case{5, 300, 1e-6}, Case{20, 300, 1e-6},
          Case{39.99, 300, 1e-6}, Case{40.01, 300, 1e-6}, Case{-5, 300, 1e-6}, Case{-39.99, 300, 1e-6}}) {
        SCOPED_TRACE(c.offset);
        const LineHandle beside_line = axis({arc(80, -pi / 2, -pi / 2 + 100.0 / 80)});
        SecondaryAxis beside;
        beside.id = 1;
        beside.dy = c.offset;
        beside_line->sec = {beside};
        const LineHandle crossing = straight_through({(80 - c.offset) / 2, -c.reach, 0}, {0, 1, 0}, 0, 2 * c.reach);
        std::vector<IntersectionRow> rows(8);
        int count = -1;
        ASSERT_LT(QDB_GEO_GAXSCT8(view_line(beside_line.get(), 1), view_line(crossing.get()), Options(), rows, count,
                                  c.tolerance),
                  128);
        ASSERT_EQ(count, 1);
        EXPECT_NEAR(rows[0].s1, 80 * pi / 6, 1e-4);
        if (c.tolerance) {
            EXPECT_LE(rows[0].distance, *c.tolerance);
        }
    }
}

TEST_F(LineIntersection, FindsBothCrossingsOfAStraightWithOneSegmentOfANurbsLine) {
    // A rational quadratic NURBS line of twelve control points (x, y and the weight; z 0) whose tangent turns by
    // 2.8 radians within one of its segments, 35.40 to 40.46, so that a straight crosses that segment twice. The
    // run from the half holding the second crossing slid back along the segment to the first, and the halving
    // stopped there: the second crossing was missed. The crossings: de Boor's algorithm on the control points
    // meets the straight's line where scipy's brentq puts them, at the parameters 0.386990241 and 0.401414159.
    // clang-format off
    const std::vector<double> points{
        -2.7469920741874176, -2.482097715725507, 0, 1.9813384801779468,
        9.180825358068063, -5.823258253632213, 0, 0.33498940375172304,
        9.77016167778093, 8.768912321826434, 0, 2.891070114371549,
        2.3122924926331674, 9.676695449539181, 0, 0.4692845119576148,
        3.565441328297707, -6.510290590755359, 0, 1.3163451544946605,
        -7.55820593664647, 4.114302561731515, 0, 2.7023725324785812,
        -3.145940599522299, 7.341401155452772, 0, 1.185904155848837,
        9.614291882981064, -0.017479176453116807, 0, 2.3897679219587964,
        4.459558712900568, -8.946565917001926, 0, 0.8685591935846841,
        -8.371558554533646, 1.270453763626243, 0, 0.6006750661815532,
        -2.532767329214611, -5.723429507903857, 0, 1.8766150499817178,
        -8.686686223367246, 2.83043663461771, 0, 2.181594079453437};
    const std::vector<double> knots{
        0.0, 0.0, 0.24896337927175055, 0.3277968363299282, 0.390416800238631, 0.41067213131917624,
        0.4637728985091032, 0.797694772828876, 0.8356872907930988, 0.9036993521056684, 0.9473514656817279, 1.0,
        1.0};
    // clang-format on
    const std::array<Vec3, 2> crossings{Vec3{3.40604451634149, -4.10120843664112, 0},
                                        Vec3{1.77831566171549, -4.54418104837731, 0}};
    const LineHandle curve = QDB_GEO_GLN_ALLOCATE(0, line_kind::axis, axis_number);
    ASSERT_EQ(QDB_GEO_GLN_SETUPNURBS(*curve, line_type::rational_nurbs, 2, PointList{points, 4}, knots), GeoStatus::ok);
    const Vec3 a{41.81320263508195, 6.350974119975945, 0};
    const Vec3 b{-35.379369351201305, -14.656330089333665, 0};
    const LineHandle across = straight_through(a, (b - a) / length(b - a), 0, length(b - a));
    const auto on_curve = [&](double station) {
        LinePoint at;
        EXPECT_EQ(QDB_GEO_GAXIS8(view_line(curve.get()), Options(), station, {}, at), 0);
        return at.point;
    };
    // The whole line, and the stretch about the segment alone.
    const std::optional<StationRange> whole;
    for (const std::optional<StationRange> range : {whole, std::optional{StationRange{30, 45}}}) {
        SCOPED_TRACE(range ? "30 to 45" : "whole");
        std::vector<IntersectionRow> rows(8);
        int count = -1;
        ASSERT_LT(QDB_GEO_GAXSCT8(view_line(curve.get()), view_line(across.get()), Options(), rows, count, std::nullopt,
                                  range),
                  128);
        for (const Vec3& crossing : crossings) {
            const auto found = std::find_if(rows.begin(), rows.begin() + std::max(count, 0), [&](const auto& row) {
                return length(on_curve(row.s1) - crossing) < 1e-4;
            });
            EXPECT_NE(found, rows.begin() + std::max(count, 0)) << crossing.x << " " << crossing.y;
        }
    }
}

TEST_F(LineIntersection, FindsEveryCrossingOfAStraightWithANurbsLineInTheMergedForm) {
    // Rational quadratic NURBS lines of twelve control points (x, y and the weight; z 0) and straights across them.
    // In the first a run from the pieces that hold the crossing at x = -4.72 slid to the one 0.49 away, which
    // another candidate found too; in the second the run from the pieces holding the crossing at y = 0.036 stopped
    // 0.31 from the straight. Either crossing was left out. The crossings: de Boor's algorithm on the control
    // points, bisected onto the straight's line.
    struct Case {
        std::vector<double> points;
        std::vector<double> knots;
        Vec3 a;
        Vec3 b;
        std::vector<Vec3> crossings;
    };
    // clang-format off
    const Case cases[] = {
        {{-1.8960187611408248, 3.3452153764731563, 0, 1.486653538315815,
          5.6347102378932501, 3.6925783917510202, 0, 2.2890210452674964,
          -0.2115427471908351, 9.0798282468827161, 0, 0.71509575383817947,
          2.9823770388441755, 1.1482705715698867, 0, 2.6450352550565324,
          -7.127439719787934, -1.041913107293432, 0, 2.0799299640093656,
          3.2341958930358476, 6.7713327605346088, 0, 1.7379055054751222,
          -9.2070780819806561, -8.0880329456972131, 0, 2.4570164168958986,
          -1.9522302342307505, 3.6490390968363542, 0, 1.6551934246969291,
          -2.0564437689053534, 5.7163338563424482, 0, 2.868607578227961,
          -4.8409079135632993, 0.39763361424263799, 0, 2.6438795812177078,
          -0.81277026424002408, -7.7998894149326246, 0, 2.4573058017165637,
          -0.041617849943165197, -6.0564905922520484, 0, 2.6654027991281541},
         {0, 0, 0.17577938513731689, 0.23309063359083679, 0.23693823952672802, 0.26817446453507965,
          0.37259293744355809, 0.38590367438170864, 0.39850578592083441, 0.78673058844803545, 0.84162964479002222,
          1, 1},
         {-37.081525532371458, -5.0753676237014416, 0}, {42.237132658192181, 5.3433877169585857, 0},
         {{-3.349044251957, -0.644500063516, 0}, {-4.720759448319, -0.824679170853, 0},
          {-4.234970053092, -0.760869205185, 0}}},
        {{-0.20521806206487447, 3.0753196692762881, 0, 2.0667810876351043,
          5.5803361379140188, 9.7054140879945621, 0, 1.7155074843716573,
          8.4310130036612208, 4.4442920044915208, 0, 2.4997215729694648,
          -8.087284585551032, -5.6807563107263874, 0, 0.88805694445390326,
          2.0026263955450432, -4.3533568981183173, 0, 0.82801675985633327,
          8.843311211854644, -0.38720565390767092, 0, 1.7468670756989551,
          -0.64051805147125052, -0.73963872831917499, 0, 0.98575496943383079,
          -3.5954916380774478, 7.2681748517862523, 0, 2.8251641616763985,
          -4.5872358446229944, -0.79639830293472968, 0, 0.78513880191458807,
          5.8035191978064233, 3.2274953890843747, 0, 2.4410738322301042,
          9.0361390476219547, 6.2439594240085228, 0, 2.3467265385063678,
          -9.390833134509819, -5.3969870305953975, 0, 2.8812574374778168},
         {0, 0, 0.11812681378104581, 0.14899910235917826, 0.17473828059281618, 0.43409264765731143,
          0.52264117376180608, 0.54475582736074846, 0.87337921048955647, 0.88788021991609967, 0.92346915583415279,
          1, 1},
         {3.8485786621097198, -37.975216624932017, 0}, {-12.110999805310897, 40.416695299336325, 0},
         {{-3.306703882100, -2.829158090617, 0}, {-2.911723334232, -4.769264490264, 0},
          {-4.257019839577, 1.838702341339, 0}, {-3.889912648079, 0.035507182930, 0},
          {-3.532243047950, -1.721331435869, 0}}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.crossings.front().x);
        geometry_store().reset();
        const LineHandle curve = QDB_GEO_GLN_ALLOCATE(0, line_kind::axis, axis_number);
        ASSERT_EQ(QDB_GEO_GLN_SETUPNURBS(*curve, line_type::rational_nurbs, 2, PointList{c.points, 4}, c.knots),
                  GeoStatus::ok);
        const LineHandle across = straight_through(c.a, (c.b - c.a) / length(c.b - c.a), 0, length(c.b - c.a));
        std::vector<IntersectionRow> rows(16);
        int count = -1;
        ASSERT_LT(QDB_GEO_GAXSCTX(view_line(curve.get()), view_line(across.get()), Options(), rows, count), 128);
        EXPECT_EQ(count, static_cast<int>(c.crossings.size()));
        for (const Vec3& crossing : c.crossings) {
            const auto found = std::find_if(rows.begin(), rows.begin() + std::max(count, 0), [&](const auto& row) {
                LinePoint at;
                EXPECT_EQ(QDB_GEO_GAXIS8(view_line(curve.get()), Options(), row.s1, {}, at), 0);
                return length(at.point - crossing) < 1e-4;
            });
            EXPECT_NE(found, rows.begin() + std::max(count, 0)) << crossing.x << " " << crossing.y;
        }
    }
}

TEST_F(LineIntersection, BothFormsFindEveryCrossingOfANurbsLineOrASecondaryAxisBesideItWhereItBendsTightly) {
    // NURBS lines (x, y and the weight 1; z 0) and straights 80 long across them: a quadratic whose secondary axis 1,
    // 2 to its left, turns back at cusps where the line bends tightly between its knots, and a cubic whose first
    // span, 0.0002 of its knots, bends tightly. Both forms took each segment as one chord with its stored end
    // tangents and left out one or two crossings of each straight. The crossings, as distances along each
    // straight: scipy's B-spline of the control points, offset along its normal, bracketed among 400,000 samples
    // and placed by brentq.
    struct Across {
        Vec3 start;
        Vec3 direction;
        std::vector<double> crossings;
    };
    struct Case {
        int degree;
        std::vector<double> points;
        std::vector<double> knots;
        double offset;  ///< of secondary axis 1, which is met; the line itself where 0
        std::vector<Across> straights;
    };
    // clang-format off
    const Case cases[] = {
        {2,
         {9.9535078654303675, -1.3400349488269985, 0, 1, -8.6209425812816942, -6.6995826642188199, 0, 1,
          0.84518630926164739, 7.4059024040069232, 0, 1, -4.8590605496790094, -2.0124138601110246, 0, 1,
          1.3793559340776813, 3.0138103415829054, 0, 1, 4.4654708216508396, -3.5049166925150699, 0, 1,
          -2.5872403559633907, 7.472056554974543, 0, 1, 8.1216804977741148, -1.652006570508048, 0, 1,
          9.9309952902170799, -6.4964851094960867, 0, 1, 6.4658291056207737, 8.1784721264660263, 0, 1,
          1.2932648079119105, 3.8384407494905037, 0, 1, -8.798044397430834, 6.8527211969960149, 0, 1},
         {0, 0, 0.15993466453560062, 0.17008193252871184, 0.52912479078856711, 0.57842235616945348,
          0.58123182879572854, 0.6079161689298781, 0.62812816854979725, 0.68316319481882715, 0.84730111341226788, 1,
          1},
         2,
         {{{15.062903858154144, -44.732334284994721, 0}, {-0.249305254195197, 0.96842495332920253, 0},
           {40.856780512, 41.439255610, 49.590057640, 49.965271782, 51.989935557, 52.130391057, 55.641394204}},
          {{-27.857579015166095, -23.943241255096869, 0}, {0.67085748723361871, 0.74158629425212208, 0},
           {35.217731395, 36.891060400, 44.252223147}},
          {{34.420484097008902, -7.0353439735350722, 0}, {-0.99468299702604557, 0.10298415134030932, 0},
           {27.119711536, 27.236672110, 27.659891004, 28.437304969, 32.378094564, 38.145872804}},
          {{-38.694125796882382, -18.108029733013979, 0}, {0.8232283441323438, 0.56771039572753934, 0},
           {39.169062117, 45.243739246, 48.101392815}},
          {{31.403386922961172, -20.386783851236661, 0}, {-0.87386397760809842, 0.48617049338575946, 0},
           {31.164621248, 32.096743575, 32.841137110, 41.195977536}},
          {{40.504610957703534, -17.646772983472346, 0}, {-0.82615906440663101, 0.56343695325986565, 0},
           {46.190548181, 47.550468873}}}},
        {3,
         {-6.7722704005989138, -2.4174169854233298, 0, 1, 4.0516063574687795, 4.1213225486559359, 0, 1,
          1.5215886899081248, -1.1973070453104757, 0, 1, 9.2074292366899328, 2.2877259169772159, 0, 1,
          3.2238264336194682, -8.7725103063313412, 0, 1, -0.53887633523048351, 3.0740875899397153, 0, 1,
          6.7593564934147921, -3.1392214828205143, 0, 1, -6.3549995833866557, -0.34977969777140316, 0, 1},
         {0, 0, 0, 0.00022414735887742729, 0.35129400080945078, 0.59883667515552697, 0.94861618221145505, 1, 1, 1},
         0,
         {{{41.166419148045932, -24.911876933100871, 0}, {-0.84190686943763637, 0.53962285273486954, 0},
           {41.445544630, 43.007016218, 44.432510969, 49.086854076}},
          {{15.127806566564576, -36.559507417635238, 0}, {-0.50458488934208234, 0.86336208478693255, 0},
           {40.551834999, 41.850460567}},
          {{-1.113036491751898, -42.549607141078546, 0}, {-0.10301228843403952, 0.99468008345979375, 0},
           {41.205903155, 42.235927733}},
          {{2.2332714768051058, -37.540770337791074, 0}, {-0.20831251272182924, 0.97806231756648188, 0},
           {36.745582558, 37.873827249}},
          {{45.811138779375796, -4.2011239294951661, 0}, {-0.99629503717774615, 0.086001156358466876, 0},
           {39.330294993, 48.773110987}},
          {{32.654943280166862, -10.41577375850715, 0}, {-0.97047119233326895, 0.24121704925490528, 0},
           {27.943052478, 31.494155347, 38.449701582}}}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.degree);
        geometry_store().reset();
        const LineHandle curve = QDB_GEO_GLN_ALLOCATE(0, line_kind::axis, axis_number);
        ASSERT_EQ(QDB_GEO_GLN_SETUPNURBS(*curve, line_type::rational_nurbs, c.degree, PointList{c.points, 4}, c.knots),
                  GeoStatus::ok);
        if (c.offset != 0) {
            add_offset_axis(*curve, c.offset);
        }
        const LineView met = view_line(curve.get(), c.offset != 0 ? 1 : 0);
        for (const Across& straight : c.straights) {
            SCOPED_TRACE(straight.crossings.front());
            const LineHandle across = straight_through(straight.start, straight.direction, 0, 80);
            for (const bool merged_form : {false, true}) {
                SCOPED_TRACE(merged_form ? "merged" : "pieces");
                std::vector<IntersectionRow> rows(16);
                int count = -1;
                const int code = merged_form ? QDB_GEO_GAXSCTX(met, view_line(across.get()), Options(), rows, count)
                                             : QDB_GEO_GAXSCT8(met, view_line(across.get()), Options(), rows, count);
                ASSERT_LT(code, 128);
                SCOPED_TRACE(listed({rows.begin(), rows.begin() + std::max(count, 0)}));
                for (const double crossing : straight.crossings) {
                    EXPECT_TRUE(
                        std::any_of(rows.begin(), rows.begin() + std::max(count, 0),
                                    [&](const IntersectionRow& row) { return std::fabs(row.s2 - crossing) < 1e-4; }))
                        << crossing;
                }
            }
        }
    }
}

TEST_F(LineIntersection, FindsBothCrossingsOfASmallArcWhoseChordLiesWithinTheTolerance) {
    // Half circles of radius 0.05 and 0.03 against straights y = h cutting them at angles a and pi - a: between
    // the crossings the straight lies within the default tolerance of 0.01 of the arc (0.0067 and 0.0076 at most),
    // and the piece search took the second crossing for a run ending along the stretch of the first.
    const struct {
        double radius;
        double height;
    } cases[] = {{0.05, 0.05 * std::sin(pi / 3)}, {0.03, 0.02}, {0.05, 0.045}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.radius << " " << c.height);
        const LineHandle half = axis(arcs(c.radius, 0, pi, 4));
        const LineHandle across = straight_through({0, c.height, 0}, {1, 0, 0}, 0.06, 0.06);
        const double a = std::asin(c.height / c.radius);
        const double x = c.radius * std::cos(a);
        const std::vector<Expected> expected{{c.radius * a, 0.06 + x, meeting_class::crossing},
                                             {c.radius * (pi - a), 0.06 - x, meeting_class::crossing}};
        expect_rows(intersect(half, across), expected, 1e-6);
        expect_rows(merged(half, across), expected, 1e-6);
    }
}

TEST_F(LineIntersection, BothFormsFindBothCrossingsOfASmallArcInPiecesWhereARunEndsBetweenThem) {
    // An arc of radius 0.0976 in two pieces and a straight 0.0935 from its centre, which cuts it twice 0.057 apart
    // and lies within the default tolerance of 0.01 of it between (0.0041 at most). A run ended between the two
    // crossings, within the tolerance, and the piece search kept that end as the one row for both. The crossings are
    // those of the straight with the circle.
    const double r = 0.0975654634;
    const double from = 2.7365727;
    const double d = 0.093462818;
    const double towards = 5.35879655;
    const double before = 0.471280249;
    const LineHandle curve = axis(arcs(r, from, from + 5.02718974, 2));
    const Vec3 along = heading(towards + pi / 2);
    const LineHandle across = straight_through(d * heading(towards), along, before, 0.268098359);
    const double half_chord = std::sqrt(r * r - d * d);
    std::vector<Expected> expected;
    for (const double side : {-1.0, 1.0}) {
        const double angle = towards + side * std::atan2(half_chord, d);
        expected.push_back({r * (angle - from), before + dot(r * heading(angle) - d * heading(towards), along),
                            meeting_class::crossing});
    }
    expect_rows(intersect(curve, across), expected, 1e-6);
    expect_rows(merged(curve, across), expected, 1e-6);
}

TEST_F(LineIntersection, MergedFormWritesANearestApproachOnceWhereSeveralSolverRunsEndAtIt) {
    // A rational quadratic arc of radius 0.057 in three spans, its secondary axis 1 0.02 to its left (inside),
    // and a straight that crosses the axis once and passes 0.0033 from its start. The solver runs moved the
    // candidates and the merge after them looked only at neighbours in the order before, so the approach at the
    // start was written three times, its stations 3e-12 apart.
    // clang-format off
    const std::vector<double> points{
        0.05705748233319671,  0,                   0, 1,
        0.05705748233319671,  0.018620394823434718, 0, 0.9506576529658215,
        0.04607391391921188,  0.033656362643163164, 0, 1,
        0.03509034550522704,  0.0486923304628916,  0, 0.9506576529658215,
        0.017351883696606986, 0.05435502205300334, 0, 1,
        -0.0003865781120130781, 0.06001771364311507, 0, 0.9506576529658215,
        -0.01805062361330556, 0.05412699213307377, 0, 1};
    // clang-format on
    const std::vector<double> knots{0, 0, 1.0 / 3, 1.0 / 3, 2.0 / 3, 2.0 / 3, 1, 1};
    const LineHandle curve = QDB_GEO_GLN_ALLOCATE(0, line_kind::axis, axis_number);
    ASSERT_EQ(QDB_GEO_GLN_SETUPNURBS(*curve, line_type::rational_nurbs, 2, PointList{points, 4}, knots), GeoStatus::ok);
    add_offset_axis(*curve, 0.02);
    const LineHandle across = straight_through({0.21869071075886862, -0.4195135655630854, 0},
                                               {-0.4038650777904979, 0.914818560667237, 0}, 0, 0.8);
    std::vector<IntersectionRow> rows(16);
    int count = -1;
    ASSERT_LT(QDB_GEO_GAXSCTX(view_line(curve.get(), 1), view_line(across.get()), Options(), rows, count), 128);
    ASSERT_GE(count, 1);
    expect_in_order_and_once(rows, count);
    // One crossing: where the straight meets the circle of radius 0.057 - 0.02 about the origin, the second
    // root of |a + t d| = r, 0.49295044 along the straight; the first lies before the arc's start.
    const auto crossing = [](const IntersectionRow& row) { return row.kind == meeting_class::crossing; };
    ASSERT_EQ(std::count_if(rows.begin(), rows.begin() + count, crossing), 1);
    EXPECT_NEAR(std::find_if(rows.begin(), rows.begin() + count, crossing)->s2, 0.4929504369569214, 1e-6);
}

TEST_F(LineIntersection, MergedFormKeepsTwoCrossingsApartWhereARunFromBetweenThemSlidesOnToOne) {
    // A rational quadratic NURBS line 0.15 across, its secondary axis 1 0.02 to its right, and a straight crossing
    // the axis at 0.1982 and 0.2066 of line 1's stations. The run started halfway between two ends of runs at the
    // first slid on to the second and took the first one's place: the second was written twice, the first between.
    // clang-format off
    const std::vector<double> points{
        -0.07891605068516551,  0.040357470086469366,  0, 1.6882273243292099,
        -0.00036663438516431056, -0.025278056533274373, 0, 1.9294867583106172,
        0.07029375426688639,   -0.04461538845891143,  0, 2.580855664044904,
        -0.016676170340596885, 0.00019680213009213077, 0, 2.2699831350592814,
        -0.04825565828163619,  0.08432738430638878,   0, 2.1955875483131875,
        0.023786084791038817,  -0.04539823256534414,  0, 2.1787908188634093,
        -0.04855704978830778,  0.0632905337095966,    0, 0.3309756193224795,
        -0.0666924700211847,   0.011565797177702883,  0, 2.2231587062373963,
        -0.0015038694970208866, 0.0755618998060083,   0, 2.9348488225705736,
        -0.007144585445374432, 0.05359739573524758,   0, 1.6358847548960163,
        0.033019755207041646,  -0.05502500525099181,  0, 0.5957626339088232};
    const std::vector<double> knots{0, 0, 0.17633804461237532, 0.285383534980442, 0.2971877922087583,
                                    0.38007120293467916, 0.41883514756152934, 0.5858283802713244,
                                    0.8149946579460291, 0.9790089403758724, 1, 1};
    // clang-format on
    const LineHandle curve = QDB_GEO_GLN_ALLOCATE(0, line_kind::axis, axis_number);
    ASSERT_EQ(QDB_GEO_GLN_SETUPNURBS(*curve, line_type::rational_nurbs, 2, PointList{points, 4}, knots), GeoStatus::ok);
    add_offset_axis(*curve, -0.02);
    const LineHandle across = straight_through({0.3523713682504827, -0.2512977270882627, 0},
                                               {-0.797422717981456, 0.603421087506119, 0}, 0, 0.8);
    std::vector<IntersectionRow> rows(16);
    int count = -1;
    ASSERT_LT(QDB_GEO_GAXSCTX(view_line(curve.get(), 1), view_line(across.get()), Options(), rows, count), 128);
    SCOPED_TRACE(listed({rows.begin(), rows.begin() + std::max(count, 0)}));
    expect_in_order_and_once(rows, count);
    const double tolerance = QDB_GEOX_GET_DLTOL();
    for (const double crossing : {0.1982413, 0.2066095}) {
        EXPECT_EQ(std::count_if(rows.begin(), rows.begin() + count,
                                [&](const IntersectionRow& row) { return std::fabs(row.s1 - crossing) < tolerance; }),
                  1)
            << crossing;
    }
}

TEST_F(LineIntersection, RefusesNumbersThatAreNotFiniteWhereTheyHideTheMeetings) {
    // The merged form answered a NaN tolerance or range end with no meeting, or with the rows of the whole
    // line; a start of NaN or infinity found a meeting from nowhere, or at the end of the line.
    const LineHandle half = axis(arcs(5, 0, pi, 4));
    const LineHandle across = straight_through({0, 3, 0}, {1, 0, 0}, 6, 6);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        const char* name;
        std::optional<double> tolerance;
        std::optional<StationRange> range;
    } merged_cases[] = {
        {"tolerance", nan, std::nullopt},
        {"range start", std::nullopt, StationRange{nan, 10}},
        {"range end", std::nullopt, StationRange{0, nan}},
    };
    for (const auto& c : merged_cases) {
        SCOPED_TRACE(c.name);
        std::vector<IntersectionRow> rows(4);
        int count = 7;
        EXPECT_EQ(QDB_GEO_GAXSCTX(view_line(half.get()), view_line(across.get()), Options(), rows, count, c.tolerance,
                                  c.range),
                  128);
        EXPECT_EQ(count, 7);
    }
    for (const StationRange start : {StationRange{nan, 2.5}, StationRange{12, inf}, StationRange{-inf, 2.5}}) {
        SCOPED_TRACE(testing::Message() << start[0] << " " << start[1]);
        std::vector<IntersectionRow> rows(2);
        rows[0].s1 = start[0];
        rows[0].s2 = start[1];
        int count = 7;
        EXPECT_EQ(QDB_GEO_GAXSCT8(view_line(half.get()), view_line(across.get()), Options(Options::start_value_mode),
                                  rows, count),
                  128);
        EXPECT_EQ(count, 7);
        EXPECT_EQ(rows[0].s2, start[1]);
    }
}

TEST_F(LineIntersection, FindsLine1LyingAlongLine2) {
    // The arc from 45 to 90 degrees on the arc from 0 to 135 degrees of the same circle: its two ends.
    const LineHandle part = axis({arc(5, pi / 4, pi / 2, 0)});
    const LineHandle along = testing_lines::line_of(line_type::arcs, arcs(5, 0, 3 * pi / 4, 3), axis_number + 1);
    expect_rows(merged(part, along), {{0, 5 * pi / 4, 1}, {5 * pi / 4, 5 * pi / 2, 1}}, 1e-7);

    // A line 1 shorter than ten length tolerances lying on line 2: one row between its ends.
    const LineHandle tiny = axis({straight({5, 0, 0}, {5.0005, 0, 0}, 0, 0.0005)}, line_type::arcs);
    const LineHandle x_axis = straight_through({0, 0, 0}, {1, 0, 0}, 0, 10);
    expect_rows(merged(tiny, x_axis), {{0.00025, 5.00025, 6}}, 1e-7);
}

TEST_F(LineIntersection, TakesAToleranceOfZeroAsGivenOnlyInTheMergedForm) {
    // Two parallel lines 0.001 apart meet within the default tolerance of 0.01.
    const LineHandle one = axis({straight({0, 0, 0}, {10, 0, 0}, 0, 10)}, line_type::arcs);
    const LineHandle two = straight_through({0, 0.001, 0}, {1, 0, 0}, 0, 10);
    EXPECT_FALSE(intersect(one, two, Options(), 8, 0.0).rows.empty());
    EXPECT_FALSE(merged(one, two).rows.empty());
    EXPECT_TRUE(merged(one, two, 8, 0.0).rows.empty());
}

TEST_F(LineIntersection, GivesTheSameRowsThroughEveryMember) {
    const LineHandle half = axis(arcs(5, 0, pi, 4));
    EXPECT_EQ(QDB_GEO_WRITE_GLN(*half), GeoStatus::ok);
    const LineHandle across = straight_through({0, 3, 0}, {1, 0, 0}, 6, 6);
    EXPECT_EQ(QDB_GEO_WRITE_GLN(*across), GeoStatus::ok);
    const std::array<int, 3> first{0, line_kind::axis, axis_number};
    const std::array<int, 4> second{0, line_kind::axis, axis_number + 1, 1};
    const LineHandle one = QDB_GEO_GET_GLN_ITEM(first);
    const LineHandle two = QDB_GEO_GET_GLN_ITEM(std::span(second).first(3));
    ASSERT_TRUE(one && two);

    std::vector<IntersectionRow> wide(4);
    int expected_count = 0;
    const int expected = QDB_GEO_GAXSCT8(view_line(one.get()), view_line(two.get()), Options(), wide, expected_count);
    ASSERT_EQ(expected_count, 2);

    using Member = int (*)(const Line*, const Line*, std::vector<IntersectionRow>&, int&);
    const struct {
        const char* name;
        Member call;
    } members[] = {
        {"7",
         [](const Line*, const Line*, std::vector<IntersectionRow>& rows, int& count) {
             const std::array<int, 3> d1{0, line_kind::axis, axis_number};
             const std::array<int, 4> d2{0, line_kind::axis, axis_number + 1, 1};
             return QDB_GEO_GAXSCT7(d1, d2, Options(), rows, count);
         }},
        {"1",
         [](const Line*, const Line*, std::vector<IntersectionRow>& rows, int& count) {
             const std::array<int, 3> d1{0, line_kind::axis, axis_number};
             const std::array<int, 4> d2{0, line_kind::axis, axis_number + 1, 1};
             std::vector<IntersectionRowf> narrow(rows.size());
             const int code = QDB_GEO_GAXSCT1(d1, d2, Options(), narrow, count);
             for (std::size_t k = 0; k < rows.size(); ++k) {
                 rows[k] = {narrow[k].distance, narrow[k].s1, narrow[k].s2, narrow[k].kind};
             }
             return code;
         }},
        {"2",
         [](const Line* a, const Line* b, std::vector<IntersectionRow>& rows, int& count) {
             std::vector<IntersectionRowf> narrow(rows.size());
             const int code = QDB_GEO_GAXSCT2(a, b, Options(), narrow, count);
             for (std::size_t k = 0; k < rows.size(); ++k) {
                 rows[k] = {narrow[k].distance, narrow[k].s1, narrow[k].s2, narrow[k].kind};
             }
             return code;
         }},
    };
    for (const auto& member : members) {
        SCOPED_TRACE(member.name);
        std::vector<IntersectionRow> rows(4);
        int count = 0;
        EXPECT_EQ(member.call(one.get(), two.get(), rows, count), expected);
        ASSERT_EQ(count, expected_count);
        for (int k = 0; k < count; ++k) {
            EXPECT_NEAR(rows[k].s1, wide[k].s1, 1e-5);
            EXPECT_NEAR(rows[k].s2, wide[k].s2, 1e-5);
            EXPECT_EQ(rows[k].kind, wide[k].kind);
        }
    }

    // A missing line: 128 and the count untouched, in every member and in the merged form.
    const std::array<int, 3> missing{0, line_kind::axis, axis_number + 50};
    std::vector<IntersectionRow> rows(2);
    std::vector<IntersectionRowf> narrow(2);
    int count = 7;
    EXPECT_EQ(QDB_GEO_GAXSCT8(view_line(one.get()), LineView{}, Options(), rows, count), 128);
    EXPECT_EQ(QDB_GEO_GAXSCT7(first, missing, Options(), rows, count), 128);
    EXPECT_EQ(QDB_GEO_GAXSCT1(missing, first, Options(), narrow, count), 128);
    EXPECT_EQ(QDB_GEO_GAXSCT2(one.get(), nullptr, Options(), narrow, count), 128);
    EXPECT_EQ(QDB_GEO_GAXSCTX(LineView{}, view_line(one.get()), Options(), rows, count), 128);
    // A straight without its segment is no line to meet either.
    const LineHandle hollow = testing_lines::line_of(line_type::straight, {}, axis_number + 9);
    EXPECT_EQ(QDB_GEO_GAXSCT8(view_line(hollow.get()), view_line(hollow.get()), Options(), rows, count), 128);
    EXPECT_EQ(count, 7);
}

TEST_F(LineIntersection, TracesTheCallAndEachRow) {
    q::settings().set_options(trace_option_group, debug_bit::searches);
    QDB_GEO_INITIALIZE(0);
    const LineHandle x_axis = straight_through({0, 0, 0}, {1, 0, 0}, 0, 10, axis_number);
    const LineHandle across = straight_through({3, 0, 0}, heading(pi / 2), 2, 2);
    intersect(x_axis, across);
    merged(x_axis, across);
    intersect(x_axis, nullptr);
    const std::vector<std::string>& lines = process_.lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "QDB_GEO_GAXSCT  : GLN1= 1000007 GLN2= 1000008 MODE=  0 ITER=  0 IER=   0");
    EXPECT_EQ(lines[1], "               1: S1=     3.000 S2=     2.000 DIST=     0.000");
    // The merged form's line ends with the solver's iteration count and the row's class.
    const std::string head =
        "QDB_GEO_GAXSCTX : GLN1= 1000007 GLN2= 1000008:  S1=     3.000 S2=     2.000 "
        "DIST=     0.000 ITER=";
    EXPECT_EQ(lines[2].substr(0, head.size()), head);
    EXPECT_EQ(lines[2].substr(head.size() + 3), " IER= 0");

    // Its later rows stand under the first row's fields.
    merged(axis(arcs(5, 0, pi, 4)), straight_through({0, 3, 0}, {1, 0, 0}, 6, 6));
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[4].find_first_not_of(' '), 58u);
    EXPECT_EQ(lines[4].substr(58, 13), "S1=    12.490");
}

}  // namespace
}  // namespace qvx::geo
