#include "qvx/geo/evaluation/line_evaluation.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numbers>
#include <tuple>

#include "line_fixtures.h"
#include "qvx/geo/builders/element_frames.h"
#include "qvx/geo/curves/line_transforms.h"
#include "qvx/geo/numeric/transition_curves.h"
#include "qvx/geo/storage/geometry_store.h"
#include "qvx/q/testkit/fresh_process.h"

namespace qvx::geo {
namespace {

using namespace testing_lines;

constexpr LineRequest everything{true, true, true, true};

/// The point of the XZ plane that the point (x, y) of the XY plane is carried to.
Vec3 upright(const Vec3& v) {
    return {v.x, 0, v.y};
}

/// `segment` carried into another plane by the linear map `into`, its tangents stored `tangent_length` long.
template <class Map>
LineSegment carried(LineSegment segment, Map into, double tangent_length) {
    segment.p0 = into(segment.p0);
    segment.p1 = into(segment.p1);
    segment.t0 = into(segment.t0) * tangent_length;
    segment.t1 = into(segment.t1) * tangent_length;
    return segment;
}

class LineEvaluation : public testing::Test {
  protected:
    LineEvaluation() { geometry_store().reset(); }
    ~LineEvaluation() override { geometry_store().reset(); }

    LinePoint at(const Line& line, double station, int options = 0, LineRequest request = everything) {
        LinePoint result;
        code_ = QDB_GEO_GAXIS8(view_line(&line), Options(options), station, request, result);
        return result;
    }

    q::testkit::FreshProcess process_;
    int code_ = -1;
};

TEST_F(LineEvaluation, ClampsExtendsOrPassesStationsOnAStraight) {
    const LineHandle line = line_of(line_type::straight, {straight({0, 0, 0}, {10, 0, 0}, 0, 10)});
    struct Case {
        double station;
        int options;
        double x;
    };
    for (const Case& c : {Case{4, 0, 4}, Case{12, 0, 10}, Case{12, 1, 12}, Case{12, 2, 12}, Case{-3, 3, -3},
                          Case{-3, 0, 0}}) {
        SCOPED_TRACE(testing::Message() << c.station << " " << c.options);
        const LinePoint result = at(*line, c.station, c.options);
        EXPECT_EQ(code_, 0);
        expect_near(result.point, {c.x, 0, 0}, 1e-12);
        EXPECT_NEAR(result.length, c.x, 1e-12);
        expect_near(result.tangent, {1, 0, 0}, 1e-15);
        EXPECT_EQ(result.second_derivative, Vec3{});
    }
}

TEST_F(LineEvaluation, GivesAStraightsEndsAtItsEndStationsAndItsPointsFarBeyondThemOnIt) {
    // A level straight 0.95 long 650,000 from the origin over stations 603.1 to 603.41. The points beyond it
    // are exact rationals rounded once.
    const Vec3 start{-249858.12, -601279.1, 4.4};
    const Vec3 end{-249858.99, -601279.5, 4.4};
    const LineHandle line = line_of(line_type::straight, {straight(start, end, 603.1, 603.41)});
    EXPECT_EQ(at(*line, 603.1).point, start);
    EXPECT_EQ(at(*line, 603.41).point, end);
    EXPECT_EQ(at(*line, 603.41, Options::unclamped).point, end);
    struct Case {
        double station;
        Vec3 point;
    };
    for (const Case& c : {Case{603.41 + 1e9, {-2806701471.8786983, -1290923860.220495, 4.4}},
                          Case{603.1 - 1e9, {2806201754.768698, 1289721301.620495, 4.4}}}) {
        SCOPED_TRACE(c.station);
        const LinePoint beyond = at(*line, c.station, Options::unclamped);
        EXPECT_EQ(code_, 0);
        expect_near(beyond.point, c.point, 1e-6);
        EXPECT_EQ(beyond.point.z, 4.4);
    }
}

TEST_F(LineEvaluation, GivesAPolylinesCornersAndEndAtTheirStationsAndItsPointsBeyondThemOnItsPieces) {
    // Through the frame of a piece its end did not always come back: the corner (4, 3, 0) as the length measures
    // it (from the earlier piece) and the end (4.1, 3.3, 1.5) came out an ulp or two off. The points beyond are
    // exact rationals rounded once, met within a few ulps.
    const Vec3 corner{4, 3, 0};
    const Vec3 end{4.1, 3.3, 1.5};
    const LineHandle line =
        line_of(line_type::arcs, {straight({0, 0, 0}, corner, 0, 5), straight(corner, end, 5, 7.5)});
    for (const LineRequest& request : {LineRequest{}, everything}) {
        EXPECT_EQ(at(*line, 5, 0, request).point, corner);
        EXPECT_EQ(at(*line, 7.5, 0, request).point, end);
        EXPECT_EQ(at(*line, 7.5, Options::unclamped, request).point, end);
    }
    struct Case {
        double station;
        Vec3 point;
    };
    for (const Case& c : {Case{7.5 + 2.5e9, {100000004.09999965, 300000003.29999983, 1500000001.5}},
                          Case{-2.5e9, {-2000000000.0, -1500000000.0, 0}}}) {
        SCOPED_TRACE(c.station);
        expect_near(at(*line, c.station, Options::unclamped).point, c.point, 1e-6);
        EXPECT_EQ(code_, 0);
    }
}

TEST_F(LineEvaluation, GivesAnAlignmentsCornersAndEndAtTheirStations) {
    // Through the horizontal frame and the height profile of a straight element its end did not always come back:
    // the corner (4, 3, 0.2) as the length measures it (from the earlier element) and the end (7.3, -1.9, 0.7) came
    // out an ulp or two off.
    const Vec3 corner{4, 3, 0.2};
    const Vec3 bend{4.1, 3.3, 1.5};
    const Vec3 end{7.3, -1.9, 0.7};
    const LineHandle line = line_of(2, {straight({0, 0, 0}, corner, 0, 5, 2), straight(corner, bend, 5, 7.5, 2),
                                        straight(bend, end, 7.5, 12.5, 2)});
    for (const LineRequest& request : {LineRequest{}, everything}) {
        EXPECT_EQ(at(*line, 5, 0, request).point, corner);
        EXPECT_EQ(at(*line, 7.5, 0, request).point, bend);
        EXPECT_EQ(at(*line, 12.5, 0, request).point, end);
        EXPECT_EQ(at(*line, 12.5, Options::unclamped, request).point, end);
    }
}

TEST_F(LineEvaluation, SuppressesACoordinateAndLeavesAStraightsTangentUnrepaired) {
    const LineHandle vertical = line_of(line_type::straight, {straight({0, 0, 0}, {0, 0, 5}, 0, 5)});
    const LinePoint result = at(*vertical, 2, 4);
    EXPECT_EQ(result.point, Vec3{});
    EXPECT_EQ(result.tangent, Vec3{});

    const LineHandle arcs = line_of(line_type::arcs, {arc(5, 0, std::numbers::pi / 2, 0)});
    const double mid = 5 * std::numbers::pi / 4;
    for (const auto& [options, zeroed] : {std::pair{8, 1}, std::pair{12, 0}}) {
        const LinePoint suppressed = at(*arcs, mid, options);
        EXPECT_EQ(suppressed.point[zeroed], 0);
        EXPECT_EQ(suppressed.tangent[zeroed], 0);
        EXPECT_EQ(suppressed.second_derivative[zeroed], 0);
        EXPECT_NEAR(suppressed.point[1 - zeroed], 5 * std::sqrt(0.5), 1e-12);
    }
}

TEST_F(LineEvaluation, FollowsArcsWhateverTheSignOfTheirRadius) {
    const double quarter = std::numbers::pi / 2;
    for (const double stored : {5.0, -5.0}) {
        SCOPED_TRACE(stored);
        const LineHandle line = line_of(line_type::arcs, {arc(5, 0, quarter, 0, stored)});
        for (const double angle : {0.0, 0.3, quarter / 2, quarter}) {
            const LinePoint result = at(*line, 5 * angle);
            expect_near(result.point, {5 * std::cos(angle), 5 * std::sin(angle), 0}, 1e-12);
            expect_near(result.tangent, {-std::sin(angle), std::cos(angle), 0}, 1e-12);
            expect_near(result.second_derivative, Vec3{-std::cos(angle), -std::sin(angle), 0} / 5.0, 1e-12);
            EXPECT_NEAR(result.length, 5 * angle, 1e-12);
        }
    }
}

TEST_F(LineEvaluation, FollowsMovedArcsOfThreeHalfTurnsOnTheirOwnCircle) {
    // The end tangents of an arc of three half turns are opposite, so their product gives no side, and the line's
    // normal, which a mirror or a turn leaves as it was, took the arc to the circle beside its own, two radii off.
    // The arc of radius r about the origin from the angle 0.7, mirrored in the yz plane or turned half about the
    // x axis.
    using std::numbers::pi;
    const auto mirrored = [](const Vec3& v) { return Vec3{-v.x, v.y, v.z}; };
    const auto turned_over = [](const Vec3& v) { return Vec3{v.x, -v.y, -v.z}; };
    for (const bool mirror : {true, false}) {
        for (const double radius : {1e3, 1.0}) {
            SCOPED_TRACE(::testing::Message() << mirror << " " << radius);
            const auto move = [&](const Vec3& v) { return mirror ? mirrored(v) : turned_over(v); };
            // Its ends opposite on the circle, its end tangents opposite, as the turn gives them.
            LineSegment segment = arc(radius, 0.7, 0.7 + 3 * pi, 0);
            segment.p1 = -1.0 * segment.p0;
            segment.t1 = -1.0 * segment.t0;
            const LineHandle line = line_of(line_type::arcs, {carried(segment, move, 1)});
            for (int i = 0; i <= 12; ++i) {
                const double angle = 0.7 + 3 * pi * i / 12;
                expect_near(at(*line, radius * 3 * pi * i / 12, 0, {}).point,
                            move(radius * Vec3{std::cos(angle), std::sin(angle), 0}), 1e-9 * radius);
            }
        }
    }
}

TEST_F(LineEvaluation, FollowsArcsWhateverTheLengthOfTheirStoredTangents) {
    // The arc's plane normal, a product of its start tangent and chord, was taken of its square, which overflowed
    // for a tangent stored some 1e154 long or longer: the arc was laid in another frame, off its circle.
    const double quarter = std::numbers::pi / 2;
    for (const double tangent_length : {1e-300, 1e153, 1e200, 1e300}) {
        SCOPED_TRACE(tangent_length);
        const LineHandle line = line_of(line_type::arcs, {arc(5, 0, quarter, 0, 5)});
        line->geo[0].t0 = line->geo[0].t0 * tangent_length;
        line->geo[0].t1 = line->geo[0].t1 * tangent_length;
        for (const double angle : {0.3, quarter / 2, quarter}) {
            const LinePoint result = at(*line, 5 * angle);
            expect_near(result.point, {5 * std::cos(angle), 5 * std::sin(angle), 0}, 1e-12);
            expect_near(result.tangent, {-std::sin(angle), std::cos(angle), 0}, 1e-12);
        }
    }
}

TEST_F(LineEvaluation, FollowsTiltedArcsWhateverTheLengthOfTheirStoredTangents) {
    // The arc's plane normal, a product of its start tangent and chord, vanished for a tangent stored 1e-8 long
    // or shorter and overflowed for one 1e308 long: an arc in an upright plane was laid in the level one.
    const double quarter = std::numbers::pi / 2;
    for (const double tangent_length : {1e-310, 1e-300, 1e-8, 1.0, 1e200, 1e308}) {
        SCOPED_TRACE(tangent_length);
        const LineSegment segment = carried(arc(5, 0, quarter, 0, 5), upright, tangent_length);
        const LineHandle line = line_of(line_type::arcs, {segment});
        for (const double angle : {0.3, quarter / 2, quarter}) {
            const LinePoint result = at(*line, 5 * angle);
            expect_near(result.point, {5 * std::cos(angle), 0, 5 * std::sin(angle)}, 1e-12);
            expect_near(result.tangent, {-std::sin(angle), 0, std::cos(angle)}, 1e-12);
        }
    }
}

TEST_F(LineEvaluation, FollowsShortTiltedArcsInTheirOwnPlaneWhateverTheLengthOfTheirStoredTangents) {
    // Where the product of the start tangent and the chord was under 1e-6, as for an arc of radius 1 over a
    // thousandth of a radian stored with a unit tangent, the arc was laid in the level plane, its end tangent
    // turned by twice its angle; stored with a tangent 1,000 long the same arc was followed in its own plane.
    struct Case {
        double radius, angle;
    };
    for (const Case& c : {Case{1, 1e-3}, Case{100, 1e-4}, Case{1e-2, 1e-2}, Case{1e-4, 0.3}}) {
        for (const double tangent_length : {1e-8, 1.0, 1e3}) {
            for (const double sense : {1.0, -1.0}) {
                SCOPED_TRACE(testing::Message() << c.radius << " " << c.angle << " " << tangent_length << " "
                                                << sense);
                const LineSegment segment =
                    carried(arc(c.radius, 0, c.angle, 0, sense * c.radius), upright, tangent_length);
                const LineHandle line = line_of(line_type::arcs, {segment});
                for (const double part : {0.0, 0.5, 1.0}) {
                    const double angle = part * c.angle;
                    const LinePoint result = at(*line, c.radius * angle);
                    expect_near(result.point, c.radius * Vec3{std::cos(angle), 0, std::sin(angle)}, 1e-12 * c.radius);
                    expect_near(result.tangent, {-std::sin(angle), 0, std::cos(angle)}, 1e-9);
                }
            }
        }
    }
}

TEST_F(LineEvaluation, FollowsArcsTooShortForTheirChordAlongTheirStartTangentHoweverLongItIsStored) {
    // A chord under 1e-6 gives no direction: the arc runs from its start tangent, in the plane of that tangent
    // and the part of the z reference across it. A tangent stored 1e-8 long gave no direction either, and the
    // arc, in a plane turned about the y axis, was laid along the x axis in the level plane.
    const double radius = 1e-7;
    const auto turned = [](const Vec3& v) { return Vec3{0.6 * v.y, -v.x, 0.8 * v.y}; };
    for (const double tangent_length : {1e-8, 1.0, 1e8}) {
        SCOPED_TRACE(tangent_length);
        const LineSegment segment = carried(arc(radius, 0, 1, 0), turned, tangent_length);
        const LineHandle line = line_of(line_type::arcs, {segment});
        for (const double angle : {0.0, 0.5, 1.0}) {
            const LinePoint result = at(*line, radius * angle);
            expect_near(result.point, turned(radius * Vec3{std::cos(angle), std::sin(angle), 0}), 1e-12 * radius);
            expect_near(result.tangent, turned({-std::sin(angle), std::cos(angle), 0}), 1e-9);
        }
    }
}

TEST_F(LineEvaluation, MeasuresLengthsAlongSegmentsOfOtherStations) {
    // Two straights of lengths 3 and 4, the second running over 8 stations: a station covers half a unit.
    const LineHandle line = line_of(line_type::arcs, {straight({0, 0, 0}, {3, 0, 0}, 0, 3),
                                                      straight({3, 0, 0}, {3, 4, 0}, 3, 11)});
    line->geo[1].t0 = line->geo[1].t1 = {0, 0.5, 0};
    for (const auto& [station, expected] : {std::pair{1.5, 1.5}, std::pair{3.0, 3.0}, std::pair{7.0, 5.0},
                                            std::pair{11.0, 7.0}}) {
        SCOPED_TRACE(station);
        const LinePoint result = at(*line, station);
        EXPECT_NEAR(result.length, expected, 1e-12);
        EXPECT_NEAR(result.point.x + result.point.y, expected, 1e-12);
    }
    expect_near(at(*line, 7.0).tangent, {0, 0.5, 0}, 1e-15);
    expect_near(at(*line, 12.0, 1).point, {3, 4.5, 0}, 1e-12);
}

TEST_F(LineEvaluation, InterpolatesCubicSegments) {
    LineSegment cubic = straight({0, 0, 0}, {1, 0, 0}, 0, 1, 3);
    cubic.t0 = {0, 1, 0};  // leaves upwards, arrives along x
    const LineHandle line = line_of(3, {cubic});
    // The Hermite cubic: x = (3 t^2 - 2 t^3) + (t^3 - t^2), y = t - 2 t^2 + t^3.
    const double t = 0.25;
    const LinePoint result = at(*line, t);
    expect_near(result.point, {2 * t * t - t * t * t, t - 2 * t * t + t * t * t, 0}, 1e-14);
    expect_near(result.tangent, {4 * t - 3 * t * t, 1 - 4 * t + 3 * t * t, 0}, 1e-14);
    expect_near(result.second_derivative, {4 - 6 * t, -4 + 6 * t, 0}, 1e-14);
}

TEST_F(LineEvaluation, RaisesAlignmentElementsAlongTheirLengthNotTheirStations) {
    // A crest of radius 2000 between grades 0.02 and -0.02 from 60 to 140 (heights 0, 2, 0 at 0, 100,
    // 200), cut at 100; the second half runs over twice as many stations as its length.
    LineSegment rise = straight({60, 0, 1.2}, {100, 0, 1.6}, 60, 100, 2);
    rise.t0 = rise.t1 = {1, 0, 0.02};
    rise.du = 40;
    LineSegment fall = straight({100, 0, 1.6}, {140, 0, 1.2}, 100, 180, 2);
    fall.t0 = fall.t1 = {1, 0, 0};
    fall.du = 40;
    const LineHandle line = line_of(2, {rise, fall});
    const auto crest = [](double x) { return 1.2 + 0.02 * (x - 60) - (x - 60) * (x - 60) / 4000; };
    for (const auto& [station, x] : {std::pair{80.0, 80.0}, std::pair{100.0, 100.0}, std::pair{140.0, 120.0},
                                     std::pair{180.0, 140.0}}) {
        SCOPED_TRACE(station);
        const LinePoint result = at(*line, station);
        expect_near(result.point, {x, 0, crest(x)}, 1e-12);
        const double per_station = station > 100 ? 0.5 : 1.0;
        EXPECT_NEAR(result.tangent.x, per_station, 1e-14);
        EXPECT_NEAR(result.tangent.z, (0.02 - (x - 60) / 2000) * per_station, 1e-14);
        EXPECT_NEAR(result.second_derivative.z, -per_station * per_station / 2000, 1e-14);
    }
}

TEST_F(LineEvaluation, RaisesCircularElementsOfWholeTurnsAlongATiltedReferenceNormal) {
    // Radius 10 across a reference normal tilted 1.2 rad from z, from the origin along y, rising 3 along it over
    // whole turns or a hair less: its chord runs along the normal, and the rounding left of it as its direction in
    // plan tilted the element's frame, so that its points lay radii off its helix.
    const Vec3 up{std::sin(1.2), 0, std::cos(1.2)};
    const Vec3 across{-std::cos(1.2), 0, std::sin(1.2)};  // from the start point away from the circle's axis
    constexpr double radius = 10;
    constexpr double rise = 3;
    const auto helix = [&](double turning, double share) {
        const double angle = share * turning;
        return across * (radius * (1 - std::cos(angle))) + Vec3{0, radius * std::sin(angle), 0} +
               up * (rise * share * share);
    };
    constexpr double pi = std::numbers::pi;
    for (const double turning : {20 * pi, 6 * pi - 1e-9, 2 * pi}) {
        LineSegment element;
        element.type = 2;
        element.radius = radius;
        element.k0 = element.k1 = 1 / radius;
        element.du = radius * turning;
        element.s1 = element.du;
        element.t0 = {0, 1, 0};
        element.p1 = helix(turning, 1);
        element.t1 = Vec3{0, std::cos(turning), 0} + across * std::sin(turning) + up * (2 * rise / element.du);
        const LineHandle line = line_of(2, {element});
        line->tnorm = up;
        for (const double share : {0.1, 0.37, 0.8}) {
            SCOPED_TRACE(testing::Message() << turning << " rad, at " << share);
            expect_near(at(*line, share * element.du).point, helix(turning, share), 1e-9);
        }
    }
}

/// A straight of 100 along x, then a transition of `kind` of 100 from it to radius 300, split at `cut`
/// (0 for none) into two segments as an alignment stores them.
LineHandle transition_line(int kind, double cut, const Vec3& end) {
    const double parameter = std::sqrt(300.0 * 100);
    const TransitionElement element{0, 1.0 / 300, 100};
    std::vector<LineSegment> segments{straight({0, 0, 0}, {100, 0, 0}, 0, 100, 2)};
    const auto piece = [&](double from, double to, const Vec3& p0, const Vec3& p1) {
        LineSegment segment = straight(p0, p1, 100 + from, 100 + to, 2);
        const double start_turn = transition_turning(from, kind, element);
        const double end_turn = transition_turning(to, kind, element);
        segment.subtype = kind;
        segment.radius = parameter;
        segment.du = to - from;
        segment.k1 = 1.0 / 300;
        segment.extra2 = from;
        segment.t0 = {std::cos(start_turn), std::sin(start_turn), 0};
        segment.t1 = {std::cos(end_turn), std::sin(end_turn), 0};
        return segment;
    };
    if (cut == 0) {
        segments.push_back(piece(0, 100, {100, 0, 0}, end));
    } else {
        LinePoint middle;
        const LineHandle whole = transition_line(kind, 0, end);
        QDB_GEO_GAXIS8(view_line(whole.get()), Options(), 100 + cut, {}, middle);
        segments.push_back(piece(0, cut, {100, 0, 0}, middle.point));
        segments.push_back(piece(cut, 100, middle.point, end));
    }
    return line_of(2, segments);
}

TEST_F(LineEvaluation, FollowsTransitionsAlsoFromInsideThem) {
    // End points by the Fresnel integrals (clothoid) and by quadrature of the direction angle (SciPy, once).
    struct Case {
        int kind;
        Vec3 end;
        Vec3 middle;  ///< at station 150
    };
    for (const Case& c : {Case{transition_kind::clothoid, {199.72257921782744, 5.5445423656288035, 0},
                               {149.9913201421206, 0.6943583325787989, 0}},
                          Case{transition_kind::bloss, {199.74680641746025, 4.989811042384949, 0},
                               {149.9962110370024, 0.4166387925376007, 0}},
                          Case{transition_kind::sine_wave, {199.75698050971553, 4.701320702484417, 0},
                               {149.99807413644183, 0.27226168663247563, 0}},
                          Case{transition_kind::cosine, {199.74845535773653, 4.945820687722724, 0},
                               {149.9965364029406, 0.394622286404052, 0}}}) {
        SCOPED_TRACE(c.kind);
        const LineHandle whole = transition_line(c.kind, 0, c.end);
        expect_near(at(*whole, 150).point, c.middle, 1e-6);
        const LinePoint end = at(*whole, 200);
        expect_near(end.point, c.end, 1e-6);
        EXPECT_NEAR(std::atan2(end.tangent.y, end.tangent.x), 1.0 / 6, 1e-8);
        EXPECT_NEAR(length(cross(end.tangent, end.second_derivative)), 1.0 / 300, 1e-9);

        // Split at 30, the second segment starts 30 along its transition and must go on the same curve.
        const LineHandle split = transition_line(c.kind, 30, c.end);
        for (const double station : {150.0, 200.0}) {
            expect_near(at(*split, station).point, at(*whole, station).point, 1e-6);
        }
    }
}

TEST_F(LineEvaluation, MovesSmoothlyAlongATransitionOfAnySize) {
    // Stations 1e-8 of the length apart about 0.5834622 along a clothoid to a curvature of 1 over 5, and along the
    // same curve a hundred times smaller: the point jumped 3e-4 between two of them, where the integrator's last
    // steps changed.
    for (const double scale : {1.0, 0.01}) {
        SCOPED_TRACE(scale);
        const double k1 = 1 / scale;
        const double size = 5 * scale;
        const LineHandle line = line_of(2, {transition(0, k1, size, offset_transition_point(0, k1, size, size, 0))});
        const double step = 1e-8 * size;
        Vec3 previous = at(*line, 0.5834600 * size).point;
        for (int i = 1; i <= 400; ++i) {
            const Vec3 point = at(*line, (0.5834600 + 1e-8 * i) * size).point;
            ASSERT_NEAR(length(point - previous), step, 1e-3 * step) << "at step " << i;
            previous = point;
        }
    }
}

TEST_F(LineEvaluation, FollowsTransitionsCutInPiecesBackwardsOnceReversed) {
    // A reversed line runs through the same points the other way. Each piece of a transition cut in two kept its
    // place along the transition, which reversed starts at the other end, so the pieces were drawn from the wrong
    // part of it: 1.2 to 1.5 units off at the ends of a transition of 100 to radius 300.
    for (const int kind : {transition_kind::clothoid, transition_kind::bloss, transition_kind::sine_wave,
                           transition_kind::cosine}) {
        for (const double cut : {0.0, 30.0, 75.0}) {
            SCOPED_TRACE(::testing::Message() << "kind " << kind << ", cut at " << cut);
            const LinePoint end = at(*transition_line(kind, 0, {200, 5, 0}), 200);
            const LineHandle line = transition_line(kind, cut, end.point);
            const int count = 16;
            std::vector<LinePoint> forward;
            for (int i = 0; i <= count; ++i) {
                forward.push_back(at(*line, 200.0 * i / count));
            }
            ASSERT_EQ(QDB_GEO_GLN_REVERTSENSE(*line), GeoStatus::ok);
            for (int i = 0; i <= count; ++i) {
                const LinePoint& there = forward[static_cast<std::size_t>(count - i)];
                const LinePoint back = at(*line, 200.0 * i / count);
                expect_near(back.point, there.point, 1e-6);
                expect_near(back.tangent, -there.tangent, 1e-6);
            }
        }
    }
}

TEST_F(LineEvaluation, GivesTheCurvatureOfTheLawWhereEachPieceOfATransitionStarts) {
    // A transition of 100 to radius 300 cut at 30: at the station where its second piece starts (and just after),
    // and where the piece that was first starts once reversed, the curvature is that of the law there. It was the
    // transition's start curvature, 0, as the integration had not moved.
    struct Case {
        int kind;
        double (*law)(double xi);  ///< the curvature at xi over the end curvature
    };
    for (const Case& c :
         {Case{transition_kind::bloss, [](double xi) { return xi * xi * (3 - 2 * xi); }},
          Case{transition_kind::sine_wave,
               [](double xi) { return xi - std::sin(2 * std::numbers::pi * xi) / (2 * std::numbers::pi); }},
          Case{transition_kind::cosine, [](double xi) { return (1 - std::cos(std::numbers::pi * xi)) / 2; }}}) {
        SCOPED_TRACE(c.kind);
        const LinePoint end = at(*transition_line(c.kind, 0, {200, 5, 0}), 200);
        const LineHandle line = transition_line(c.kind, 30, end.point);
        const LineHandle reversed = transition_line(c.kind, 30, end.point);
        ASSERT_EQ(QDB_GEO_GLN_REVERTSENSE(*reversed), GeoStatus::ok);
        // Each station with how far along the transition it lies.
        for (const auto& [item, station, along] :
             {std::tuple{line.get(), 130.0, 30.0}, std::tuple{line.get(), 130.00005, 30.00005},
              std::tuple{reversed.get(), 70.0, 30.0}, std::tuple{reversed.get(), 70.00005, 29.99995}}) {
            SCOPED_TRACE(station);
            // Without the length the segment at a joint is the later one, the piece that starts there.
            const LinePoint point = at(*item, station, 0, {.tangent = true, .second_derivative = true});
            const double speed = length(point.tangent);
            EXPECT_NEAR(length(cross(point.tangent, point.second_derivative)) / (speed * speed * speed),
                        c.law(along / 100) / 300, 1e-10);
        }
    }
}

TEST_F(LineEvaluation, EvaluatesNurbsLinesLikeSciPysBSpline) {
    // Degree 3, knots 0 0 0 0 1 2 2 2 2 (stored without the outer two); BSpline of the (weighted) points.
    const std::array<Vec3, 5> points{Vec3{0, 0, 0}, {1, 2, 0}, {3, 3, 1}, {4, 1, 2}, {6, 0, 0}};
    const std::array<double, 5> weights{1, 2, 0.5, 1.5, 1};
    struct Case {
        int type;
        double u;
        Vec3 point, d1, d2;
    };
    const Case cases[] = {
        {5, 0.3, {0.89325, 1.41525, 0.1215}, {2.9325, 3.5025, 0.765}, {-0.45, -7.65, 2.1}},
        {5, 1.0, {2.75, 2.25, 1.0}, {2.25, -0.75, 1.5}, {-1.5, -4.5, 0.0}},
        {5, 1.7, {4.55775, 0.87975, 1.1925}, {3.7725, -2.7975, -2.175}, {5.85, -1.35, -10.5}},
        {6, 0.3, {0.8628173971339981, 1.5695131148914774, 0.04977792675773067},
         {1.656677082817681, 2.256080906601566, 0.33054326220079766},
         {-2.3173699399709937, -8.964304265842012, 1.2973159064473911}},
        {6, 1.0, {2.4444444444444446, 1.8888888888888888, 0.8888888888888888},
         {3.481481481481482, -1.0370370370370372, 2.2962962962962963},
         {0.8395061728395048, -3.654320987654321, 1.2345679012345683}},
        {6, 1.7, {4.48330099070575, 0.819017465018895, 1.3733020120518846},
         {3.0452930343870275, -1.8466847731415617, -1.9952645048128288},
         {6.0718777354407765, -2.589297370739399, -10.851420457992866}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << " " << c.u);
        const LineHandle line = line_of(c.type, {});
        line->degree = 3;
        line->nseg = 5;
        line->knot = {0, 0, 0, 1, 2, 2, 2};
        line->smax = 2;
        line->cpt_rows = c.type == 5 ? 3 : 4;
        for (std::size_t i = 0; i < points.size(); ++i) {
            const double w = c.type == 5 ? 1.0 : weights[i];
            for (int row = 0; row < 3; ++row) {
                line->cpt.push_back(points[i][row] * w);
            }
            if (c.type == 6) {
                line->cpt.push_back(w);
            }
        }
        const LinePoint result = at(*line, c.u);
        EXPECT_EQ(code_, 0);
        expect_near(result.point, c.point, 1e-12);
        expect_near(result.tangent, c.d1, 1e-12);
        expect_near(result.second_derivative, c.d2, 1e-11);
        EXPECT_DOUBLE_EQ(result.length, c.u);  // no spans stored: the parameter
    }
}

TEST_F(LineEvaluation, TurnsTheFrameOfANurbsLineCarryingItsZReference) {
    // Degree 1 along x from 0 to 2, the carried direction turning from (0, 0, 1) to (0, 1, 0): at u = 1 it is
    // (0, 1, 1) / sqrt 2, which the frame's z axis follows. One span of length 4 from length 1 on.
    const LineHandle line = line_of(line_type::rational_nurbs_7, {});
    line->degree = 1;
    line->nseg = 2;
    line->knot = {0, 2};
    line->smax = 2;
    line->cpt_rows = 7;
    line->cpt = {0, 0, 0, 0, 0, 1, 1, 2, 0, 0, 0, 1, 0, 1};
    LineSegment span = straight({0, 0, 0}, {2, 0, 0}, 0, 2);
    span.du = 4;
    span.u0 = 1;
    line->geo = {span};
    const LinePoint result = at(*line, 1);
    EXPECT_EQ(code_, 0);
    expect_near(result.point, {1, 0, 0}, 1e-15);
    const double half = std::sqrt(0.5);
    expect_near(result.frame.column(2), {0, half, half}, 1e-15);
    expect_near(result.frame.column(1), {0, half, -half}, 1e-15);
    EXPECT_DOUBLE_EQ(result.length, 3);
}

TEST_F(LineEvaluation, FailsOnLinesItCannotEvaluate) {
    const LineHandle empty_arcs = line_of(line_type::arcs, {});
    empty_arcs->smax = 10;
    const LineHandle unknown = line_of(9, {straight({0, 0, 0}, {1, 0, 0}, 0, 1)});
    const LineHandle negative = line_of(-1, {straight({0, 0, 0}, {1, 0, 0}, 0, 1)});
    const LineHandle bad_nurbs = line_of(line_type::nurbs, {});
    bad_nurbs->degree = 3;
    bad_nurbs->smax = 1;
    const LineHandle weightless = line_of(line_type::rational_nurbs, {});  // a weight of 0 everywhere
    weightless->degree = 1;
    weightless->smax = 1;
    weightless->knot = {0, 1};
    weightless->cpt_rows = 4;
    weightless->cpt = {1, 0, 0, 0, 2, 0, 0, 0};
    for (const Line* line : {empty_arcs.get(), unknown.get(), negative.get(), bad_nurbs.get(), weightless.get()}) {
        LinePoint result;
        result.point = {7, 7, 7};
        result.length = 5;
        EXPECT_EQ(QDB_GEO_GAXIS8(view_line(line), Options(), 0.5, everything, result), 128);
        EXPECT_EQ(result.point, Vec3{});
        EXPECT_EQ(result.length, 5);
    }
    LinePoint result;
    EXPECT_EQ(QDB_GEO_GAXIS8(view_line(nullptr), Options(), 0, {}, result), 128);
}

TEST_F(LineEvaluation, GivesTheStartOfALineWithoutStationSpan) {
    const LineHandle line = line_of(line_type::arcs, {straight({1, 2, 3}, {4, 2, 3}, 5, 5)});
    const LinePoint result = at(*line, 9);
    EXPECT_EQ(code_, 0);
    EXPECT_EQ(result.point, (Vec3{1, 2, 3}));
    EXPECT_EQ(result.tangent, Vec3{});
}

TEST_F(LineEvaluation, RepairsAVanishingTangentFromItsNeighbours) {
    // A cubic that stops at its start (zero start tangent): the tangent there is the mean of those at 0.1
    // and 0 (the station clamped), i.e. half the tangent at 0.1 of 6 t - 6 t^2 along x.
    LineSegment cubic = straight({0, 0, 0}, {1, 0, 0}, 0, 1, 3);
    cubic.t0 = {};
    cubic.t1 = {};
    const LineHandle line = line_of(3, {cubic});
    const double t = 0.1f;
    expect_near(at(*line, 0).tangent, {(6 * t - 6 * t * t) / 2, 0, 0}, 1e-15);
    expect_near(at(*line, 0).second_derivative, {6, 0, 0}, 1e-12);
}

TEST_F(LineEvaluation, BuildsFramesFromTheZReferenceOrTheBeamRule) {
    const LineHandle line = line_of(line_type::straight, {straight({0, 0, 0}, {0, 10, 0}, 0, 10)});
    Frame expected;
    expected.column(0) = {0, 1, 0};
    expected.column(1) = {-1, 0, 0};
    expected.column(2) = {0, 0, 1};
    EXPECT_EQ(at(*line, 3).frame, expected);

    // Rule 15 with reference (0, 0, 1): y = R x t = (-1, 0, 0), the same frame.
    line->orient = 15;
    line->orient_dir = {0, 0, 1};
    EXPECT_EQ(at(*line, 3).frame, expected);

    // Rule 13 takes the reference as y, across the tangent: y = (1, 0, 1) / sqrt 2, z = t x y. With the
    // rotation bit y and z then turn by a quarter about x (frames are made in single precision).
    line->orient = 13;
    line->orient_dir = {1, 0, 1};
    const double half = std::sqrt(0.5);
    const Frame beam = at(*line, 3).frame;
    expect_near(beam.column(0), {0, 1, 0}, 1e-7);
    expect_near(beam.column(1), {half, 0, half}, 1e-7);
    expect_near(beam.column(2), {half, 0, -half}, 1e-7);
    line->orient = 13 + element_code::rotate;
    line->orient_value = 0.25;
    const Frame turned = at(*line, 3).frame;
    expect_near(turned.column(1), beam.column(2), 1e-7);
    expect_near(turned.column(2), -1.0 * beam.column(1), 1e-7);
    EXPECT_EQ(at(*line, 3, Options::frame_from_tangent).frame, expected);
}

TEST_F(LineEvaluation, TracesTheCallersStationAndTheGeometrysType) {
    const LineHandle line = line_of(line_type::straight, {straight({0, 0, 0}, {10, 0, 0}, 0, 10)});
    geometry_store().debug = debug_bit::evaluators;
    at(*line, 12);
    ASSERT_EQ(process_.lines().size(), 1u);
    EXPECT_EQ(process_.lines()[0],
              "QDB_GEO_GAXIS   : GLN= 1000001 TYP=  0 MODE=  0 S=    12.000 XYZ=    10.000"
              "     0.000     0.000 IER=    0");
}

}  // namespace
}  // namespace qvx::geo
