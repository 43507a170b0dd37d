// Alignment curves and their vertical profiles. Expected pieces are worked by hand: gradients are height
// differences over station differences, a vertical curve of radius R between gradients g and c has the
// tangent length R (g - c) / 2, and the parabola below the tangent at distance u is u² / (2 R).

#include "qvx/geo/classes/alignment_curve3d.h"

#include <gtest/gtest.h>

#include <limits>
#include <numbers>
#include <stdexcept>

#include "qvx/geo/storage/geometry_store.h"
#include "qvx/q/testkit/fresh_process.h"

namespace qvx::geo {
namespace {

using Segment = AlignmentCurve3d::VtbCalculatedSegment;

tagQDB_GAXD_VTB vertical(double station, double height, double radius = 0) {
    tagQDB_GAXD_VTB record;
    record.station = station;
    record.height = height;
    record.radius = radius;
    return record;
}

void expect_segment(const Segment& s, std::array<double, 2> stations, std::array<double, 2> heights,
                    std::array<double, 2> gradients, double radius) {
    EXPECT_NEAR(s.station[0], stations[0], 1e-9);
    EXPECT_NEAR(s.station[1], stations[1], 1e-9);
    EXPECT_NEAR(s.height[0], heights[0], 1e-9);
    EXPECT_NEAR(s.height[1], heights[1], 1e-9);
    EXPECT_NEAR(s.inclination[0], gradients[0], 1e-12);
    EXPECT_NEAR(s.inclination[1], gradients[1], 1e-12);
    EXPECT_NEAR(s.length, stations[1] - stations[0], 1e-9);
    EXPECT_DOUBLE_EQ(s.radius, radius);
}

TEST(VerticalProfiles, GivesOneStraightForOnePointAndNoneForNone) {
    EXPECT_TRUE(AlignmentCurve3d::calculateVtbSegments({}).empty());
    const auto one = AlignmentCurve3d::calculateVtbSegments({vertical(100, 5)});
    ASSERT_EQ(one.size(), 1u);
    expect_segment(one[0], {0, 100}, {0, 5}, {0, 0}, 0);
}

TEST(VerticalProfiles, RoundsACrestOverTheWholeProfileWhateverTheRadiusSign) {
    for (const double radius : {5000.0, -5000.0}) {
        SCOPED_TRACE(radius);
        const auto pieces =
            AlignmentCurve3d::calculateVtbSegments({vertical(0, 0), vertical(100, 2, radius), vertical(200, 0)});
        ASSERT_EQ(pieces.size(), 1u);
        expect_segment(pieces[0], {0, 200}, {0, 0}, {0.02, -0.02}, 5000);
        EXPECT_TRUE(pieces[0].isCurved());
        const auto points = pieces[0].getPolygonalApproximation(5);
        const double heights[] = {0, 0.75, 1, 0.75, 0};
        ASSERT_EQ(points.size(), 5u);
        for (std::size_t k = 0; k < 5; ++k) {
            EXPECT_NEAR(points[k].x(), 50.0 * static_cast<double>(k), 1e-9);
            EXPECT_NEAR(points[k].y(), heights[k], 1e-9);
        }
    }
}

TEST(VerticalProfiles, SkipsPointsWithANumberThatIsNotFinite) {
    // An infinite height or radius gave a piece from -inf to inf with NaN heights.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    for (const tagQDB_GAXD_VTB& bad : {vertical(50, inf), vertical(50, nan), vertical(inf, 1), vertical(150, 1, inf)}) {
        SCOPED_TRACE(::testing::Message() << bad.station << " " << bad.height << " " << bad.radius);
        std::vector<tagQDB_GAXD_VTB> profile{vertical(0, 0), vertical(100, 2, 5000), vertical(200, 0)};
        profile.insert(profile.begin() + (bad.station < 100 ? 1 : 2), bad);
        const auto pieces = AlignmentCurve3d::calculateVtbSegments(profile);
        ASSERT_EQ(pieces.size(), 1u);
        expect_segment(pieces[0], {0, 200}, {0, 0}, {0.02, -0.02}, 5000);
    }
}

TEST(VerticalProfiles, HaveNoPiecesWhereFiniteNumbersOverflow) {
    // Heights of ±1e308 ten apart gave a gradient of -inf, a large radius at a sharp kink tangent points at
    // infinity, and stations ±1e308 a piece of infinite length.
    const std::vector<std::vector<tagQDB_GAXD_VTB>> profiles{
        {vertical(0, 1e308), vertical(10, -1e308), vertical(20, 0)},
        {vertical(0, 0), vertical(1, 1e300, 1e308), vertical(2, 0)},
        {vertical(-1e308, 0), vertical(1e308, 1e308), vertical(1.5e308, 0)},
    };
    for (const std::vector<tagQDB_GAXD_VTB>& profile : profiles) {
        SCOPED_TRACE(profile[1].height);
        EXPECT_TRUE(AlignmentCurve3d::calculateVtbSegments(profile).empty());
    }
}

TEST(VerticalProfiles, FitsTheLargestCurveIntoTheShorterStraightOfAKink) {
    const auto pieces = AlignmentCurve3d::calculateVtbSegments({vertical(0, 0), vertical(100, 1), vertical(200, 0)});
    ASSERT_EQ(pieces.size(), 2u);
    expect_segment(pieces[0], {0, 100}, {0, 1}, {0.01, -0.01}, 0);
    expect_segment(pieces[1], {100, 200}, {1, 0}, {-0.01, -0.01}, 0);
    const std::vector<double> radii = AlignmentCurve3d::calculateMaxRadii(pieces);
    ASSERT_EQ(radii.size(), 3u);
    EXPECT_DOUBLE_EQ(radii[0], 0);
    EXPECT_NEAR(radii[1], 10000, 1e-6);
    EXPECT_DOUBLE_EQ(radii[2], 0);
    EXPECT_EQ(AlignmentCurve3d::calculateMaxRadii({}), std::vector<double>({0, 0}));
}

TEST(VerticalProfiles, GivesTheRoomOfACurveBetweenItsStraights) {
    // Gradients 0.02 and -0.02 with R = 1000: T = 20, the curve from 80 to 120 between straights of 80.
    const auto pieces =
        AlignmentCurve3d::calculateVtbSegments({vertical(0, 0), vertical(100, 2, 1000), vertical(200, 0)});
    ASSERT_EQ(pieces.size(), 3u);
    expect_segment(pieces[1], {80, 120}, {1.6, 1.6}, {0.02, -0.02}, 1000);
    const std::vector<double> radii = AlignmentCurve3d::calculateMaxRadii(pieces);
    // The curve may grow over both straights: 2 * 100 / 0.04.
    ASSERT_EQ(radii.size(), 3u);
    EXPECT_NEAR(radii[1], 5000, 1e-9);
}

TEST(VerticalProfiles, GivesOnlyRadiiWhoseCurveStaysWithinTheNeighbouringPoints) {
    // The largest curve at a point has the tangent length T of the shorter room beside it, to the next point
    // or to the end of the curve there: R = 2 T / (g - c), whatever radius the point was given.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* what;
        std::vector<tagQDB_GAXD_VTB> profile;
        std::vector<double> radii;
        bool from_pieces;  // whether the pieces alone show the limits
    };
    const Case cases[] = {
        {"fits exactly", {vertical(0, 0), vertical(100, 2, 5000), vertical(200, 0)}, {0, 5000, 0}, true},
        {"room on the straights", {vertical(0, 0), vertical(100, 2, 1000), vertical(200, 0)}, {0, 5000, 0}, true},
        {"past both ends", {vertical(0, 0), vertical(100, 2, 20000), vertical(200, 0)}, {0, 5000, 0}, false},
        {"past both ends a little", {vertical(0, 0), vertical(100, 2, 7000), vertical(200, 0)}, {0, 5000, 0}, false},
        // g 0.02 then -0.06: T = 50 reaches the last point from 150.
        {"to the last point", {vertical(0, 0), vertical(150, 3, 1250), vertical(200, 0)}, {0, 1250, 0}, true},
        {"past the last point", {vertical(0, 0), vertical(150, 3, 3000), vertical(200, 0)}, {0, 1250, 0}, false},
        // g -0.01 then 0.03 at 200: T = 110 would reach back past the kink at 100.
        {"past a kink",
         {vertical(0, 0), vertical(100, 1), vertical(200, 0, 5500), vertical(400, 6)},
         {0, 0, -5000, 0},
         true},
        // g 0.02, -0.02, 0.02, -0.02, 0.02: T = 250 at 100 covers the points at 200 and 300 and reaches 350.
        {"over the next two points",
         {vertical(0, 0), vertical(100, 2, 12500), vertical(200, 0), vertical(300, 2), vertical(400, 0),
          vertical(600, 4)},
         {0, 5000, 0, 0, -2500, 0},
         false},
        // T = 2e-6: too short a curve to be drawn, so the point is a kink with room on both sides.
        {"a curve too short to draw", {vertical(0, 0), vertical(100, 2, 1e-4), vertical(200, 0)}, {0, 5000, 0}, false},
        {"past the first usable point",
         {vertical(50, 3), vertical(50, 4), vertical(nan, 1), vertical(150, 5, 20000), vertical(250, 4)},
         {0, 10000, 0},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<double> radii = AlignmentCurve3d::calculateMaxRadiiOfPoints(c.profile);
        ASSERT_EQ(radii.size(), c.radii.size());
        for (std::size_t i = 0; i < radii.size(); ++i) {
            EXPECT_NEAR(radii[i], c.radii[i], 1e-9 * std::abs(c.radii[i])) << i;
        }
        if (c.from_pieces) {
            EXPECT_EQ(AlignmentCurve3d::calculateMaxRadii(AlignmentCurve3d::calculateVtbSegments(c.profile)), radii);
        }
    }
    EXPECT_EQ(AlignmentCurve3d::calculateMaxRadiiOfPoints({}), std::vector<double>({0, 0}));
}

TEST(VerticalProfiles, StartsAtTheFirstUsablePoint) {
    // Two points at one station: the profile starts at the second, not at (0, 0).
    const auto pieces =
        AlignmentCurve3d::calculateVtbSegments({vertical(50, 3), vertical(50, 4), vertical(150, 5), vertical(250, 4)});
    ASSERT_EQ(pieces.size(), 2u);
    expect_segment(pieces[0], {50, 150}, {4, 5}, {0.01, -0.01}, 0);
    expect_segment(pieces[1], {150, 250}, {5, 4}, {-0.01, -0.01}, 0);
    EXPECT_EQ(AlignmentCurve3d::getVtbTangentialPoints({vertical(50, 3), vertical(50, 4)}).size(), 2u);
}

TEST(VerticalProfiles, SamplesPiecesAtTheirEndsAndAloneAtTheStart) {
    Segment straight;
    straight.station[0] = 10;
    straight.station[1] = 20;
    straight.height[0] = 1;
    straight.inclination[0] = 0.1;
    const auto two = straight.getPolygonalApproximation(2);
    ASSERT_EQ(two.size(), 2u);
    EXPECT_DOUBLE_EQ(two[1].x(), 20);
    EXPECT_DOUBLE_EQ(two[1].y(), 2);
    const auto one = straight.getPolygonalApproximation(1);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_DOUBLE_EQ(one[0].x(), 10);
    EXPECT_DOUBLE_EQ(one[0].y(), 1);
    EXPECT_TRUE(straight.getPolygonalApproximation(0).empty());
    EXPECT_TRUE(straight.isStraight());
}

TEST(VerticalProfiles, GiveNoPointsForACountBeyondWhatAPolygonHolds) {
    Segment straight;
    straight.station[1] = 10;
    for (const int count : {geo::most_polygon_points + 1, 2'000'000'000, std::numeric_limits<int>::max()}) {
        SCOPED_TRACE(count);
        EXPECT_TRUE(straight.getPolygonalApproximation(count).empty());
    }
    EXPECT_EQ(straight.getPolygonalApproximation(geo::most_polygon_points).size(),
              static_cast<std::size_t>(geo::most_polygon_points));
}

class AlignmentCurves : public testing::Test {
  protected:
    AlignmentCurves() { geometry_store().reset(); }
    ~AlignmentCurves() override { geometry_store().reset(); }
    q::testkit::FreshProcess process_;
};

TEST_F(AlignmentCurves, BuildsFromTheMakersElements) {
    AlignmentCurve3dMaker maker;
    maker.set_station(1000)
        .set_origin({5, 5, 0})
        .line(100)
        .arc(50, 200)
        .add_elevation_point(1000, 0, 0)
        .add_elevation_point(1150, 3, 0);
    ASSERT_EQ(maker.atb.size(), 3u);
    EXPECT_EQ(maker.atb[2].arc_radius, 200);
    const auto curve = maker.create();
    ASSERT_TRUE(curve);
    EXPECT_EQ(curve->objectType(), Curve3d::ALIGNMENTCURVE3D);
    EXPECT_NEAR(curve->domain().start(), 1000, 1e-9);
    EXPECT_NEAR(curve->domain().end(), 1150, 1e-6);
    Point3d point;
    Vector3d tangent;
    ASSERT_TRUE(curve->eval(1050, point, tangent));
    EXPECT_NEAR(point.x(), 55, 1e-6);
    EXPECT_NEAR(point.y(), 5, 1e-6);
    EXPECT_NEAR(std::abs(point.z()), 1, 1e-6);  // heights run along -z for axis 3

    const auto vertical_points = curve->getVtbRecords();
    ASSERT_EQ(vertical_points.size(), 2u);
    EXPECT_NEAR(vertical_points[1].path_length, 150, 1e-6);
    EXPECT_GE(curve->getAtbRecords().size(), 3u);

    // The copy keeps the records.
    const std::unique_ptr<AlignmentCurve3d> copy(curve->duplicate());
    EXPECT_EQ(copy->getVtbRecords().size(), 2u);
    EXPECT_EQ(copy->getAtbRecords().size(), curve->getAtbRecords().size());
    ASSERT_TRUE(copy->eval(1050, point, tangent));
    EXPECT_NEAR(point.x(), 55, 1e-6);

    const std::unique_ptr<Curve3d> part = curve->trim(Interval(1020, 1120));
    ASSERT_TRUE(part);
    EXPECT_EQ(part->objectType(), Curve3d::NURBSCURVE3D);
    EXPECT_NEAR(part->domain().start(), 1020, 1e-9);
    Point3d on_part;
    ASSERT_TRUE(part->eval(1100, on_part, tangent));
    ASSERT_TRUE(curve->eval(1100, point, tangent));
    EXPECT_LT(on_part.distanceTo(point), 2e-3);
}

TEST_F(AlignmentCurves, ExtendOverTheirStraightsAndArcs) {
    // The set-up gave the item no box: every alignment had the empty box at the origin.
    AlignmentCurve3dMaker maker;
    maker.set_origin({5, 5, 0}).line(10).arc(5 * std::numbers::pi, 10);  // then a quarter circle to the left
    const auto curve = maker.create();
    ASSERT_TRUE(curve);
    const BoundingBox box = curve->extents();
    EXPECT_NEAR(box.center().x(), 15, 1e-9);
    EXPECT_NEAR(box.center().y(), 10, 1e-9);
    EXPECT_NEAR(box.halfwidth().x(), 10, 1e-9);
    EXPECT_NEAR(box.halfwidth().y(), 5, 1e-9);
    EXPECT_NEAR(box.halfwidth().z(), 0, 1e-9);
}

TEST_F(AlignmentCurves, RefusesTooFewMainPointsAndInconsistentStarts) {
    AlignmentCurve3dMaker maker;
    EXPECT_FALSE(maker.create());
    AlignmentCurve3d curve;
    EXPECT_EQ(curve.createAlignmentCurve(maker.atb.data(), 1), AlignmentCurve3d::NO_ITEM);
    maker.atb.clear();
    EXPECT_THROW(maker.set_station(3), std::runtime_error);
    maker.line(10);
    try {
        maker.set_origin({1, 2, 3});
        FAIL();
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "inconsistent data");
    }
    EXPECT_EQ(maker.atb[0].point, (Vec3{0, 0, 0}));
}

TEST_F(AlignmentCurves, TakesAStartDirectionOfAnyLengthAsItsDirection) {
    // A straight of 10 and a quarter circle of radius 20 heading along (3, 4) / 5: the end lies 10 + 20 along
    // the heading and 20 to its left, whatever the length of the direction given.
    const Vec3 along{0.6, 0.8, 0};
    const Vec3 left{-0.8, 0.6, 0};
    const Vec3 end = 30.0 * along + 20.0 * left;
    // A part along the vertical z counts for nothing.
    for (const Vector3d& direction :
         {Vector3d(3, 4, 0), Vector3d(0.6e-5, 0.8e-5, 0), Vector3d(3e300, 4e300, 0), Vector3d(3, 4, 5),
          Vector3d(3, 4, -50), Vector3d(3e-300, 4e-300, 5e-300), Vector3d(3e300, 4e300, 1e308)}) {
        SCOPED_TRACE(::testing::Message() << direction.x() << " " << direction.z());
        AlignmentCurve3dMaker maker;
        maker.set_origin_direction(direction).line(10).arc(10 * std::numbers::pi, 20);
        const auto curve = maker.create();
        ASSERT_TRUE(curve);
        EXPECT_NEAR(curve->endPoint().distanceTo({end.x, end.y, end.z}), 0, 1e-9);
    }
}

TEST_F(AlignmentCurves, RefusesAStartThatGivesNoDirection) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        const char* name;
        Vector3d direction;
        double length;
    } cases[] = {
        {"zero direction", {0, 0, 0}, 10},
        {"NaN direction", {nan, 1, 0}, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AlignmentCurve3dMaker maker;
        maker.set_origin_direction(c.direction).line(c.length).line(5);
        AlignmentCurve3d curve;
        EXPECT_EQ(curve.createAlignmentCurve(maker.atb.data(), static_cast<int>(maker.atb.size())),
                  AlignmentCurve3d::NO_ITEM);
        EXPECT_FALSE(maker.create());
        // Nor is a start without a direction given and without a next main point to head for.
        maker.atb[0].options = 0;
        EXPECT_FALSE(maker.create());
    }
}

TEST_F(AlignmentCurves, ReverseRefusesACurveHoldingACubicParabolaAndLeavesItAsItWas) {
    // Run from its other end a cubic parabola is another curve: the reversal answered true and drew it off.
    for (const int kind : {0, 1}) {
        SCOPED_TRACE(kind);
        AlignmentCurve3dMaker maker;
        maker.line(20).clothoid(30, 0, 100).arc(20, 100);
        maker.atb[2].transition_kind = kind;
        const auto curve = maker.create();
        ASSERT_TRUE(curve);
        const Point3d start = curve->startPoint();
        const Point3d end = curve->endPoint();
        const bool parabola = kind == 1;
        EXPECT_EQ(curve->reverse(), !parabola);
        // A refused curve keeps its points exactly; one reversed has them the other way round (within the
        // integration's 1e-4 each way).
        const double tolerance = parabola ? 0 : 3e-4;
        EXPECT_LE(curve->startPoint().distanceTo(parabola ? start : end), tolerance);
        EXPECT_LE(curve->endPoint().distanceTo(parabola ? end : start), tolerance);
    }
}

TEST_F(AlignmentCurves, WritesTransitionFamiliesIntoTheElementRecords) {
    AlignmentCurve3dMaker maker;
    maker.clothoid(10, 0, 100)
        .bloss(10, 100, 200)
        .sinus(10, 200, 0)
        .cosinus(10, 0, -50)
        .set_origin_direction({0, 2, 0});
    const int kinds[] = {0, 2, 4, 5};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(maker.atb[static_cast<std::size_t>(k + 1)].transition_kind, kinds[k]);
        EXPECT_EQ(maker.atb[static_cast<std::size_t>(k + 1)].options, alignment_given::length);
    }
    EXPECT_EQ(maker.atb[4].end_radius, -50);
    EXPECT_EQ(maker.atb[0].direction, (Vec3{0, 2, 0}));
    EXPECT_EQ(maker.atb[0].options, 25);
}

}  // namespace
}  // namespace qvx::geo
