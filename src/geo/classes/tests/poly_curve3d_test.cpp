// Chains of curves: stations, piece lookup, searches, trimming, splitting and polylines, worked by hand from
// the pieces' domains (a straight of length L has the domain (0, L), an arc of radius r and angle a (0, r a)).

#include "qvx/geo/classes/poly_curve3d.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <numbers>
#include <stdexcept>

#include "qvx/geo/classes/curves3d.h"
#include "qvx/geo/classes/infinite_plane.h"
#include "qvx/geo/storage/geometry_store.h"
#include "qvx/q/testkit/fresh_process.h"

namespace qvx::geo {
namespace {

constexpr double pi = std::numbers::pi;

void expect_point(const Point3d& actual, const Point3d& expected, double tolerance = 1e-9) {
    EXPECT_NEAR(actual.x(), expected.x(), tolerance);
    EXPECT_NEAR(actual.y(), expected.y(), tolerance);
    EXPECT_NEAR(actual.z(), expected.z(), tolerance);
}

/// The bits of the values, so that results are compared exactly, not-a-number included.
template <std::size_t n>
std::array<std::uint64_t, n> bits(const std::array<double, n>& values) {
    std::array<std::uint64_t, n> result{};
    for (std::size_t k = 0; k < n; ++k) {
        result[k] = std::bit_cast<std::uint64_t>(values[k]);
    }
    return result;
}

std::array<std::uint64_t, 16> bits(const Xform& frame) {
    std::array<double, 16> values{};
    for (int k = 0; k < 16; ++k) {
        values[static_cast<std::size_t>(k)] = frame(k / 4, k % 4);
    }
    return bits(values);
}

/// Stations over the chain and beyond its ends give, in both forms of `eval` and with the evaluation options
/// of every kind, exactly what the piece that they fall on gives at its own parameter.
void expect_pieces_evaluated_as_themselves(const PolyCurve3d& chain) {
    const Interval domain = chain.domain();
    constexpr int stations = 300;
    for (const int mode : {0, 1, 2, 4, 16}) {
        const auto options = static_cast<Curve3d::EvaluationMode>(mode);
        for (int k = 0; k <= stations; ++k) {
            const double s = domain.start() - 2 + (domain.length() + 4) * k / stations;
            int i = 0;
            while (i + 1 < chain.size() && s > chain.sParameter(i + 1) - 1e-10) {
                ++i;
            }
            const Curve3d& piece = *chain.at(i);
            const double t = s - chain.sParameter(i) + piece.domain().start();
            SCOPED_TRACE(testing::Message() << "mode " << mode << ", station " << s << " on piece " << i);

            Point3d by_chain;
            Vector3d chain_tangent;
            Point3d by_piece;
            Vector3d piece_tangent;
            EXPECT_EQ(chain.eval(s, by_chain, chain_tangent, options), piece.eval(t, by_piece, piece_tangent, options));
            EXPECT_EQ(bits<6>({by_chain.x(), by_chain.y(), by_chain.z(), chain_tangent.x(), chain_tangent.y(),
                               chain_tangent.z()}),
                      bits<6>({by_piece.x(), by_piece.y(), by_piece.z(), piece_tangent.x(), piece_tangent.y(),
                               piece_tangent.z()}));
            Xform chain_frame;
            Xform piece_frame;
            EXPECT_EQ(chain.eval(s, chain_frame, options), piece.eval(t, piece_frame, options));
            EXPECT_EQ(bits(chain_frame), bits(piece_frame));
        }
    }
}

/// A straight along x from (0, 0, 0) to (10, 0, 0), then a quarter arc of radius 6 / pi (length 3) turning
/// left about (10, 6 / pi, 0).
class PolyCurves : public testing::Test {
  protected:
    PolyCurves() {
        geometry_store().reset();
        chain = PolyCurve3d::create(5.0);
        chain->push_back(Line3d::create({0, 0, 0}, {10, 0, 0}));
        chain->push_back(
            std::unique_ptr<Curve3d>(Arc3d::create({10, 0, 0}, {10 + r, r, 0}, {10, r, 0}, {0, 0, 1}).release()));
    }
    ~PolyCurves() override {
        chain.reset();
        geometry_store().reset();
    }

    q::testkit::FreshProcess process_;
    const double r = 6 / pi;
    std::unique_ptr<PolyCurve3d> chain;
};

TEST_F(PolyCurves, GivesEachPieceItsStretchOfStations) {
    ASSERT_EQ(chain->size(), 2);
    EXPECT_EQ(chain->objectType(), Curve3d::POLYCURVE3D);
    EXPECT_DOUBLE_EQ(chain->sParameter(0), 5);
    EXPECT_DOUBLE_EQ(chain->sParameter(1), 15);
    EXPECT_NEAR(chain->sParameter(2), 18, 1e-12);
    EXPECT_NEAR(chain->domain().end(), 18, 1e-12);
    EXPECT_DOUBLE_EQ(chain->domain(1).start(), 15);
    EXPECT_THROW(chain->at(2), std::out_of_range);
    EXPECT_THROW(chain->at(-1), std::out_of_range);
    EXPECT_THROW(chain->sParameter(3), std::out_of_range);

    chain->push_front(Line3d::create({0, -4, 0}, {0, 0, 0}));
    EXPECT_DOUBLE_EQ(chain->sParameter(0), 1);
    EXPECT_DOUBLE_EQ(chain->sParameter(1), 5);
    const std::unique_ptr<Curve3d> first = chain->pop_front();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->objectType(), Curve3d::LINE3D);

    const std::unique_ptr<Curve3d> arc = chain->pop_back();
    EXPECT_EQ(arc->objectType(), Curve3d::ARC3D);
    EXPECT_DOUBLE_EQ(chain->domain().end(), 15);
    chain->push_back(static_cast<Curve3d*>(nullptr));
    EXPECT_EQ(chain->size(), 1);
}

TEST_F(PolyCurves, EvaluatesTheFollowingPieceAtAJoint) {
    Point3d point;
    Vector3d tangent;
    const struct {
        double station;
        Point3d expected;
    } cases[] = {{15, {10, 0, 0}},
                 {15 - 1e-11, {10, 0, 0}},
                 {14.9, {9.9, 0, 0}},
                 {16.5, {10 + r * std::sin(pi / 4), r - r * std::cos(pi / 4), 0}},
                 {0, {0, 0, 0}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.station);
        ASSERT_TRUE(chain->eval(c.station, point, tangent));
        expect_point(point, c.expected);
    }
    // At 15 - 1e-11 the arc is evaluated (its tangent turns left of x).
    Xform frame;
    ASSERT_TRUE(chain->eval(17.9999, frame));
    EXPECT_NEAR(frame(1, 3), r, 1e-3);

    PolyCurve3d none;
    EXPECT_FALSE(none.eval(0, point, tangent));
    EXPECT_THROW(none.eval(0, frame), std::out_of_range);
}

TEST_F(PolyCurves, TakeTheirEndsPastChainsWithinThemThatHaveNoPieces) {
    // A chain within a chain that has no pieces, or holds only such chains, has no point: where one stood last,
    // the chain's end was (0, 0, 0), and at its end station it gave no point, or threw for a frame; where one
    // stood first, it gave no point before its start.
    chain->push_front(PolyCurve3d::create());
    auto nested = PolyCurve3d::create();
    nested->push_back(PolyCurve3d::create());
    chain->push_back(std::move(nested));
    const Point3d end(10 + r, r, 0);
    expect_point(chain->startPoint(), {0, 0, 0});
    expect_point(chain->endPoint(), end);
    const struct {
        double station;
        Point3d expected;
    } cases[] = {{4, {0, 0, 0}}, {18, end}, {18 - 1e-11, end}, {30, end}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.station);
        Point3d point;
        Vector3d tangent;
        ASSERT_TRUE(chain->eval(c.station, point, tangent));
        expect_point(point, c.expected);
        Xform frame;
        ASSERT_TRUE(chain->eval(c.station, frame));
        expect_point({frame(0, 3), frame(1, 3), frame(2, 3)}, c.expected);
    }
}

TEST_F(PolyCurves, CrossPlanesPastChainsWithinThemThatHaveNoPieces) {
    // A chain within a chain that has no pieces, or holds only such chains, answers no crossing, and the chain
    // holding it answered none either, however its other pieces crossed the plane. The stations are those of the
    // line's and the quarter arc's crossings, worked out by hand.
    auto nested = PolyCurve3d::create();
    nested->push_back(PolyCurve3d::create());
    chain->push_front(std::move(nested));
    chain->push_back(PolyCurve3d::create());
    const struct {
        InfinitePlane plane;
        double station;
    } cases[] = {{{{4, 0, 0}, {1, 0, 0}}, 9}, {{{10 + r / 2, 0, 0}, {1, 0, 0}}, 16}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.station);
        double station = 0;
        double second = 0;
        ASSERT_TRUE(chain->intersectWith(c.plane, station, second));
        EXPECT_NEAR(station, c.station, 1e-9);
    }
    // Where its line alone does not reach the plane, neither does the chain, whatever the mode.
    const InfinitePlane far_plane({4e31, 0, 0}, {1, 0, 0});
    for (const Curve3d::EvaluationMode mode : {Curve3d::CLAMPED, Curve3d::EXTENDED, Curve3d::UNCLAMPED}) {
        SCOPED_TRACE(mode);
        auto after_hollow = PolyCurve3d::create(5);
        after_hollow->push_back(PolyCurve3d::create());
        after_hollow->push_back(Line3d::create({0, 0, 0}, {10, 0, 0}));
        double station = -1;
        double second = 0;
        EXPECT_FALSE(after_hollow->intersectWith(far_plane, station, second, mode));
    }
    // A chain of nothing but such chains answers as one without pieces: no crossing, and no foot at 1e30.
    auto hollow = PolyCurve3d::create();
    hollow->push_back(PolyCurve3d::create());
    double station = -1;
    double second = 0;
    EXPECT_FALSE(hollow->intersectWith(cases[0].plane, station, second));
    double distance = 0;
    ASSERT_TRUE(hollow->nearest({1, 2, 3}, station, distance));
    EXPECT_EQ(distance, 1e30);
    EXPECT_EQ(station, -1);
}

TEST_F(PolyCurves, CrossPlanesHoweverFarAndNoneThatNoPieceReaches) {
    // The straight and the arc lie in z = 0. A plane 1e31 above runs parallel to both, whose searches answer their
    // starts 1e31 off: the chain answered true with its station untouched, as nothing was nearer than 1e30. The
    // plane x = 4e31 lies beyond both ends, so that neither piece is tried: the chain answered a crossing.
    const InfinitePlane above({0, 0, 1e31}, {0, 0, 1});
    const InfinitePlane beyond({4e31, 0, 0}, {1, 0, 0});
    for (const auto mode : {Curve3d::CLAMPED, Curve3d::EXTENDED, Curve3d::UNCLAMPED}) {
        SCOPED_TRACE(mode);
        double station = -1;
        double second = -1;
        ASSERT_TRUE(chain->intersectWith(above, station, second, mode));
        EXPECT_EQ(station, 5);
        EXPECT_DOUBLE_EQ(second, 1e31);
        station = -1;
        second = -1;
        EXPECT_FALSE(chain->intersectWith(beyond, station, second, mode));
        EXPECT_EQ(station, -1);
        EXPECT_EQ(second, -1);
    }
    // A piece that does not reach the plane, first or within a chain, gives way to those that do.
    auto inner = PolyCurve3d::create();
    inner->push_back(Line3d::create({100, 0, 0}, {110, 0, 0}));
    chain->push_front(Line3d::create({200, 0, 0}, {210, 0, 0}));
    chain->push_back(std::move(inner));
    double station = -1;
    double second = -1;
    ASSERT_TRUE(chain->intersectWith(InfinitePlane({4, 0, 0}, {1, 0, 0}), station, second));
    EXPECT_NEAR(station, 9, 1e-9);
    EXPECT_NEAR(second, 0, 1e-9);
}

TEST_F(PolyCurves, EvaluatesEveryPieceExactlyAsThePieceItselfDoes) {
    double points[] = {18, 5, 0, 21, 7, 1, 24, 6, 3};
    chain->push_back(NurbsCurve3d::createByInterpolation(0, points, 3, 3, nullptr, 0));
    auto nested = PolyCurve3d::create(-2);
    nested->push_back(Line3d::create({24, 6, 3}, {24, 10, 3}));
    nested->push_back(Arc3d::create({24, 10, 3}, {28, 10, 3}, {26, 10, 3}, {0, 0, -1}));
    chain->push_back(std::move(nested));
    // A secondary axis of a secondary axis of lines that stay outside the chain: it follows the line at the end
    // of its references, that line's axis 'd'.
    const auto first_line = Line3d::create({28, 10, 3}, {28, 30, 3});
    const auto second_line = Arc3d::create({28, 10, 3}, {48, 30, 3}, {48, 10, 3}, {0, 0, 1});
    for (IFCurve3d* line : std::initializer_list<IFCurve3d*>{first_line.get(), second_line.get()}) {
        line->setLocalZ({0, 0, 1});
        ASSERT_TRUE(SecondaryCurve3d::create(*line, 'c', 1, 0, "", ""));
        ASSERT_TRUE(SecondaryCurve3d::create(*line, 'd', 2, 0, "", ""));
    }
    auto middle = std::make_unique<SecondaryCurve3d>();
    ASSERT_TRUE(middle->connect(*first_line, 'c'));
    chain->push_back(SecondaryCurve3d::create(*middle, 'd', 2, 0, "", ""));
    chain->push_front(new Line3d());  // not set up: fails
    ASSERT_EQ(chain->size(), 6);
    {
        SCOPED_TRACE("as built");
        expect_pieces_evaluated_as_themselves(*chain);
    }

    chain->transform(Xform::translation(1, -2, 3));
    chain->setLocalZ({0, 1, 1});
    {
        SCOPED_TRACE("moved, with a z reference of its own");
        expect_pieces_evaluated_as_themselves(*chain);
    }

    // The lines outside move, and then the middle axis comes to follow the other line.
    first_line->transform(Xform::translation(0, 5, 0));
    {
        SCOPED_TRACE("first line moved");
        expect_pieces_evaluated_as_themselves(*chain);
    }
    Point3d before;
    Point3d after;
    Vector3d tangent;
    const double on_last_piece = chain->domain().end() - 1;
    ASSERT_TRUE(chain->eval(on_last_piece, before, tangent));
    ASSERT_TRUE(middle->connect(*second_line, 'c'));
    ASSERT_TRUE(chain->eval(on_last_piece, after, tangent));
    EXPECT_GT(before.distanceTo(after), 1);
    {
        SCOPED_TRACE("following the other line");
        expect_pieces_evaluated_as_themselves(*chain);
    }
}

TEST_F(PolyCurves, FindsTheNearestPieceAndSkipsFailedSearches) {
    double station = 0;
    double distance = 0;
    ASSERT_TRUE(chain->nearest({4, 1, 0}, station, distance));
    EXPECT_NEAR(station, 9, 1e-9);
    EXPECT_NEAR(distance, 1, 1e-9);
    // Twice the radius from the arc's centre, an eighth turn along it.
    ASSERT_TRUE(chain->nearest({10 + 2 * r * std::sin(pi / 4), r - 2 * r * std::cos(pi / 4), 0}, station, distance));
    EXPECT_NEAR(station, 16.5, 1e-7);
    EXPECT_NEAR(distance, r, 1e-7);

    // A piece that is not set up fails its search and contributes nothing.
    chain->push_front(new Line3d());
    ASSERT_TRUE(chain->nearest({4, 1, 0}, station, distance));
    EXPECT_NEAR(distance, 1, 1e-9);

    PolyCurve3d none;
    station = 7;
    ASSERT_TRUE(none.nearest({0, 0, 0}, station, distance));
    EXPECT_EQ(distance, 1e30);
    EXPECT_EQ(station, 7);
}

TEST_F(PolyCurves, FindTheFootOfAPointHoweverFar) {
    // The search started at the distance 1e30: a point farther from every piece was answered as found at 1e30,
    // with its station never written.
    for (const double far : {1e40, 1e100}) {
        for (const auto mode : {Curve3d::CLAMPED, Curve3d::EXTENDED}) {
            SCOPED_TRACE(testing::Message() << far << " mode " << mode);
            double station = -1;
            double distance = 0;
            ASSERT_TRUE(chain->nearest({4, -far, 0}, station, distance, mode));
            EXPECT_NEAR(station, 9, 1e-9);
            EXPECT_DOUBLE_EQ(distance, far);
        }
    }
    // A chain whose only piece is not set up has no foot.
    PolyCurve3d unset;
    unset.push_back(new Line3d());
    double station = -1;
    double distance = 0;
    EXPECT_FALSE(unset.nearest({4, 1, 0}, station, distance));
}

TEST_F(PolyCurves, FindTheFootOnAPieceTurningPastAHalfCircleInEveryMode) {
    // A straight of length 20, then an arc of radius 10 turning 4 rad from its end: points 2 outside the arc
    // have their foot at their own station on it, whatever the mode. Searched again in the caller's mode from
    // the piece's start, the foot became the arc's start (21.65 away), or a station whose point lies on the
    // straight, answered as found.
    constexpr double radius = 10;
    auto at = [](double s, double rho) { return Point3d(rho * std::cos(s / radius), rho * std::sin(s / radius), 0); };
    PolyCurve3d turning;
    turning.push_back(Line3d::create({10, -20, 0}, {10, 0, 0}));
    turning.push_back(Arc3d::create(at(0, radius), at(40, radius), at(20, radius)));
    constexpr int from_start = Curve3d::FROM_START_VALUE;
    for (const int mode : {1, 2, from_start, from_start | 1, from_start | 2}) {
        for (const double s : {5.0, 35.0, 39.9}) {
            SCOPED_TRACE(testing::Message() << "mode " << mode << " at " << s);
            double station = 0;
            double distance = 0;
            ASSERT_TRUE(turning.nearest(at(s, radius + 2), station, distance, Curve3d::EvaluationMode(mode)));
            EXPECT_NEAR(station, 20 + s, 1e-6 * radius);
            EXPECT_NEAR(distance, 2, 1e-6 * radius);
        }
    }
}

TEST_F(PolyCurves, PassOverAChainWithinThemThatHasNoPieces) {
    // A chain without pieces answers the distance 1e30 without a foot: a chain holding one took that as the
    // distance of a foot, at the empty chain's station, for any point farther from its real pieces.
    chain->push_front(PolyCurve3d::create());
    auto nested = PolyCurve3d::create();
    nested->push_back(PolyCurve3d::create());
    chain->push_back(std::move(nested));
    for (const auto mode : {Curve3d::CLAMPED, Curve3d::EXTENDED}) {
        SCOPED_TRACE(mode);
        double station = -1;
        double distance = 0;
        ASSERT_TRUE(chain->nearest({4, -1e40, 0}, station, distance, mode));
        EXPECT_NEAR(station, 9, 1e-9);
        EXPECT_DOUBLE_EQ(distance, 1e40);
    }
}

TEST_F(PolyCurves, IntersectsPlanesAndFailsWithAnyPiece) {
    double station = 0;
    double second = 0;
    ASSERT_TRUE(chain->intersectWith(InfinitePlane({3, 0, 0}, {1, 0, 0}), station, second));
    EXPECT_NEAR(station, 8, 1e-9);
    chain->push_front(new Line3d());
    EXPECT_FALSE(chain->intersectWith(InfinitePlane({3, 0, 0}, {1, 0, 0}), station, second));
    EXPECT_FALSE(PolyCurve3d().intersectWith(InfinitePlane({3, 0, 0}, {1, 0, 0}), station, second));
}

TEST_F(PolyCurves, TrimsToAChainFromZero) {
    const std::unique_ptr<Curve3d> part = chain->trim(Interval(8, 16.5));
    const auto* trimmed = dynamic_cast<const PolyCurve3d*>(part.get());
    ASSERT_NE(trimmed, nullptr);
    ASSERT_EQ(trimmed->size(), 2);
    EXPECT_DOUBLE_EQ(trimmed->sParameter(0), 0);
    EXPECT_NEAR(trimmed->domain().end(), 8.5, 1e-9);
    expect_point(trimmed->startPoint(), {3, 0, 0});
    expect_point(trimmed->endPoint(), {10 + r * std::sin(pi / 4), r - r * std::cos(pi / 4), 0}, 1e-8);

    const std::unique_ptr<Curve3d> whole = chain->trim(Interval(0, 40));
    EXPECT_EQ(dynamic_cast<const PolyCurve3d&>(*whole).at(0)->objectType(), Curve3d::LINE3D);
    Curve3d* nothing = nullptr;
    ASSERT_TRUE(chain->trim(nothing, Interval(100, 200)));
    EXPECT_TRUE(dynamic_cast<PolyCurve3d*>(nothing)->empty());
    delete nothing;
}

TEST_F(PolyCurves, SplitsIntoTwoChains) {
    auto [before, after] = chain->split(10);
    const auto& first = dynamic_cast<const PolyCurve3d&>(*before);
    const auto& second = dynamic_cast<const PolyCurve3d&>(*after);
    ASSERT_EQ(first.size(), 1);
    ASSERT_EQ(second.size(), 2);
    expect_point(first.endPoint(), {5, 0, 0});
    expect_point(second.startPoint(), {5, 0, 0});
    EXPECT_NEAR(second.domain().end(), 8, 1e-9);

    auto [none, all] = chain->split(2);
    EXPECT_TRUE(dynamic_cast<const PolyCurve3d&>(*none).empty());
    EXPECT_EQ(dynamic_cast<const PolyCurve3d&>(*all).size(), 2);
}

TEST_F(PolyCurves, JoinsPolylinesAtTrueJointsOnly) {
    const std::vector<Point3d> points = chain->getPolygonalApproximation(1e-4);
    int at_joint = 0;
    for (const Point3d& p : points) {
        at_joint += p.isEqualTo({10, 0, 0}, 1e-9) ? 1 : 0;
    }
    EXPECT_EQ(at_joint, 1);
    const std::vector<Point3d> ranged = chain->getPolygonalApproximation(Interval(8, 17), 1e-4);
    expect_point(ranged.front(), {3, 0, 0});
    at_joint = 0;
    for (const Point3d& p : ranged) {
        at_joint += p.isEqualTo({10, 0, 0}, 1e-9) ? 1 : 0;
    }
    EXPECT_EQ(at_joint, 1);

    // Two pieces that do not meet keep both ends.
    PolyCurve3d gap;
    gap.push_back(Line3d::create({0, 0, 0}, {1, 0, 0}));
    gap.push_back(Line3d::create({2, 0, 0}, {3, 0, 0}));
    EXPECT_EQ(gap.getPolygonalApproximation(1e-3).size(), 4u);
}

TEST_F(PolyCurves, GiveNoPolylineWhereAPieceGivesNone) {
    // Every piece refused these, and the chain answered true with nothing, or with the other pieces' points.
    const double nan = std::nan("");
    PolyCurve3d outer;
    outer.push_back(std::unique_ptr<Curve3d>(chain->duplicate()));
    for (const Curve3d* curve : {static_cast<const Curve3d*>(chain.get()), static_cast<const Curve3d*>(&outer)}) {
        const std::pair<Interval, double> cases[] = {
            {Interval(nan, 17), 1e-4}, {Interval(8, nan), 1e-4}, {Interval(8, 17), nan}, {curve->domain(), nan}};
        for (const auto& [range, tolerance] : cases) {
            SCOPED_TRACE(testing::Message() << range.start() << " to " << range.end() << ", " << tolerance);
            std::vector<Point3d> points{{1, 2, 3}};
            EXPECT_FALSE(curve->getPolygonalApproximation(points, range, tolerance));
            EXPECT_EQ(points.size(), 1u);
        }
        std::vector<Point3d> points{{1, 2, 3}};
        EXPECT_FALSE(curve->getPolygonalApproximation(points, nan));
        EXPECT_EQ(points.size(), 1u);
    }
    // A range ending at the joint takes the straight alone.
    std::vector<Point3d> straight;
    EXPECT_TRUE(chain->getPolygonalApproximation(straight, Interval(8, 15), 1e-4));
    ASSERT_EQ(straight.size(), 2u);
    expect_point(straight.front(), {3, 0, 0});
    expect_point(straight.back(), {10, 0, 0});
}

TEST_F(PolyCurves, GiveNoPolylineOverARangeTheyDoNotRunAlong) {
    // Ranges beyond either end of the chain (stations 5 to 18), and one of no length at the joint, were
    // answered true with nothing appended, where each piece alone answers false.
    for (const Interval& range : {Interval(20, 30), Interval(0, 4), Interval(15, 15)}) {
        SCOPED_TRACE(testing::Message() << range.start() << " to " << range.end());
        std::vector<Point3d> points{{1, 2, 3}};
        EXPECT_FALSE(chain->getPolygonalApproximation(points, range, 1e-4));
        EXPECT_EQ(points.size(), 1u);
    }
    std::vector<Point3d> none;
    EXPECT_TRUE(PolyCurve3d().getPolygonalApproximation(none, Interval(0, 1), 1e-4));
    EXPECT_TRUE(none.empty());
}

TEST_F(PolyCurves, RestartsAtZeroAfterClearing) {
    chain->clear();
    EXPECT_TRUE(chain->empty());
    EXPECT_EQ(chain->domain().end(), 0);
    chain->push_back(Line3d::create({0, 0, 0}, {4, 0, 0}));
    EXPECT_DOUBLE_EQ(chain->sParameter(0), 0);
    EXPECT_DOUBLE_EQ(chain->sParameter(1), 4);
    chain->clear();
    chain->push_front(Line3d::create({0, 0, 0}, {4, 0, 0}));
    EXPECT_DOUBLE_EQ(chain->sParameter(0), -4);
    EXPECT_DOUBLE_EQ(chain->sParameter(1), 0);
}

TEST_F(PolyCurves, CopiesTrimsAndSplitsKeepASecondaryPieceAtItsStations) {
    // A secondary of length 4 along y = 3 at the front, stations 1 to 5: copies, trims and splits left it out,
    // so that the straight and the arc behind it came 4 stations early, and the copy ran from (0, 3, 0)
    // straight to (0, 0, 0) at station 1. Each now gives the chain's points at the chain's stations.
    const auto primary = Line3d::create({-4, 0, 0}, {0, 0, 0});
    chain->push_front(SecondaryCurve3d::create(*primary, 'A', 3, 0, "", ""));
    ASSERT_EQ(chain->size(), 3);
    const auto expect_as_chain = [&](const Curve3d& part, double from) {
        const Interval domain = part.domain();
        for (int k = 0; k <= 40; ++k) {
            const double t = domain.start() + domain.length() * k / 40;
            SCOPED_TRACE(from + t - domain.start());
            Point3d by_part;
            Point3d by_chain;
            Vector3d tangent;
            ASSERT_TRUE(part.eval(t, by_part, tangent));
            ASSERT_TRUE(chain->eval(from + t - domain.start(), by_chain, tangent));
            expect_point(by_part, by_chain, 1e-6);
        }
    };
    const std::unique_ptr<PolyCurve3d> copy(chain->duplicate());
    ASSERT_EQ(copy->size(), 3);
    EXPECT_DOUBLE_EQ(copy->sParameter(1), 5);
    EXPECT_NE(copy->at(1), chain->at(1));
    expect_as_chain(*copy, 1);
    expect_as_chain(*chain->trim(Interval(2, 18)), 2);
    for (const double station : {3.0, 8.0}) {
        SCOPED_TRACE(station);
        const auto [first, second] = chain->split(station);
        EXPECT_DOUBLE_EQ(first->domain().length(), station - 1);
        expect_as_chain(*first, 1);
        expect_as_chain(*second, station);
    }
}

TEST_F(PolyCurves, ConvertsChainsOfLineItemsIntoOneNurbsCurve) {
    const auto nurbs = NurbsCurve3d::convertFrom(*chain);
    ASSERT_TRUE(nurbs);
    expect_point(nurbs->startPoint(), {0, 0, 0});
    expect_point(nurbs->endPoint(), {10 + r, r, 0}, 1e-8);

    PolyCurve3d nested;
    nested.push_back(Line3d::create({0, 0, 0}, {1, 0, 0}));
    nested.push_back(chain->duplicate());
    EXPECT_FALSE(NurbsCurve3d::convertFrom(nested));
    EXPECT_FALSE(SecondaryCurve3d::create(nested, 'A', 0, 0, "", ""));
    EXPECT_TRUE(NurbsCurve3d().createFrom(PolyCurve3d()));
}

TEST_F(PolyCurves, TransformsEveryPieceAndNeverReverses) {
    chain->transform(Xform::translation(0, 0, 2));
    expect_point(chain->startPoint(), {0, 0, 2});
    EXPECT_DOUBLE_EQ(chain->sParameter(1), 15);
    EXPECT_FALSE(chain->reverse());
    expect_point(chain->startPoint(), {0, 0, 2});
    const BoundingBox box = chain->extents();
    EXPECT_NEAR(box.maximumCorner().x(), 10 + r, 1e-6);
    EXPECT_EQ(PolyCurve3d().extents().halfwidth().x(), -1);  // the empty box
}

/// The bits of the ends and the box of `piece`.
std::array<std::uint64_t, 12> ends_and_box(const Curve3d& piece) {
    const Point3d start = piece.startPoint();
    const Point3d end = piece.endPoint();
    const BoundingBox box = piece.extents();
    return bits(std::array{start.x(), start.y(), start.z(), end.x(), end.y(), end.z(), box.center().x(),
                           box.center().y(), box.center().z(), box.halfwidth().x(), box.halfwidth().y(),
                           box.halfwidth().z()});
}

TEST_F(PolyCurves, AMoveThatOneOfItsPiecesCannotTakeLeavesTheWholeChainAsItWas) {
    // Each piece took the move alone: a piece the move left within range was moved, and one it carried beyond
    // the largest double was left where it was, so that the pieces no longer met.
    PolyCurve3d nested;
    nested.push_back(Line3d::create({0, 0, -1e10}, {0, 0, -1}));
    nested.push_back(Line3d::create({0, 0, -1}, {0, 0, 0}));
    chain->push_front(nested.duplicate());
    for (const Xform& move : {Xform::scaling(1e308), Xform::scaling(Vector3d(1, 1, 1e300))}) {
        const std::unique_ptr<PolyCurve3d> before(chain->duplicate());
        chain->transform(move);
        for (int i = 0; i < chain->size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(ends_and_box(*chain->at(i)), ends_and_box(*before->at(i)));
        }
        const auto* moved_nested = static_cast<const PolyCurve3d*>(chain->at(0));
        EXPECT_EQ(ends_and_box(*moved_nested->at(1)), ends_and_box(*nested.at(1)));
    }
    chain->transform(Xform::translation(1e290, 0, 0));
    expect_point(chain->startPoint(), {1e290, 0, -1e10}, 1e275);
    expect_point(chain->at(1)->startPoint(), {1e290, 0, 0}, 1e275);
    expect_point(chain->endPoint(), {1e290, r, 0}, 1e275);
}

}  // namespace
}  // namespace qvx::geo
