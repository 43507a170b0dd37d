// The geometry under the shape pictures: lines, arcs, turns in space, the outline and the fitting of a shape
// into the bending list.
#include "bending/bending_geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "bending/lines.h"
#include "bending/rotations.h"
#include "shape_records.h"

namespace kolt {
namespace {

constexpr double fullTurn = 2 * std::numbers::pi;

BIEGEPUNKT pointAt(float x, float y, float z = 0, float bulge = 0) {
    BIEGEPUNKT point;
    point.x = x;
    point.y = y;
    point.z = z;
    point.bulge = bulge;
    return point;
}

std::vector<BIEGEPUNKT> pointsThrough(std::initializer_list<std::array<float, 3>> coordinates) {
    std::vector<BIEGEPUNKT> points;
    for (const auto& [x, y, z] : coordinates) {
        BIEGEPUNKT point = pointAt(x, y, z);
        if (!points.empty()) {
            point.dx = x - points.back().x;
            point.dy = y - points.back().y;
            point.dz = z - points.back().z;
        }
        points.push_back(point);
    }
    return points;
}

// The picture column 10 list units wide, two ranges 30, the whole table 40; text 2.5 high.
PictureFrame frame(int rangeLimit = 3) {
    PictureFrame picture;
    picture.oneRangeWidth = 10;
    picture.twoRangeWidth = 30;
    picture.threeRangeWidth = 40;
    picture.textHeight = 2.5f;
    picture.pictureFactor = 0.3f;
    picture.rangeLimit = rangeLimit;
    return picture;
}

TEST(Lines, DirectionsCoverTheFullTurn) {
    for (const double degrees : {0.0, 30.0, 45.0, 60.0, 90.0, 135.0, 180.0, 200.0, 250.0, 270.0, 300.0, 359.0}) {
        SCOPED_TRACE(degrees);
        const double radians = degrees * std::numbers::pi / 180;
        const float dx = static_cast<float>(2 * std::cos(radians));
        const float dy = static_cast<float>(2 * std::sin(radians));
        EXPECT_NEAR(DirectionAngle(dx, dy), std::fmod(std::atan2(dy, dx) + fullTurn, fullTurn), 1e-5);
    }
    EXPECT_EQ(DirectionAngle(0, 0), notSet);
    EXPECT_EQ(DirectionAngle(1e-11f, -1e-11f), notSet);
}

TEST(Lines, HaveTheirNormalToTheRightAndMeetWhereBothHold) {
    for (const PlanePoint to : {PlanePoint{3, 1}, PlanePoint{-2, 4}, PlanePoint{1, -5}, PlanePoint{0, 2}}) {
        SCOPED_TRACE(to.x);
        const NormalLine line = MakeLine({1, 1}, to);
        EXPECT_NEAR(std::hypot(line.nx, line.ny), 1, 1e-6);
        EXPECT_EQ(SignedDistanceToLine({1, 1}, line), 0);
        EXPECT_NEAR(SignedDistanceToLine(to, line), 0, 1e-5);
        // Right of the direction (dx, dy) lies (dy, -dx); a parallel line at the distance moves to the left.
        const float length = std::hypot(to.x - 1, to.y - 1);
        const PlanePoint right{1 + (to.y - 1), 1 - (to.x - 1)};
        const PlanePoint left{1 - (to.y - 1), 1 + (to.x - 1)};
        EXPECT_NEAR(SignedDistanceToLine(right, line), length, 1e-5);
        EXPECT_NEAR(SignedDistanceToLine(left, ParallelLine(length, line)), 0, 1e-5);
        const NormalLine across = PerpendicularLine(line, to);
        const auto meeting = IntersectLines(line, across);
        ASSERT_TRUE(meeting);
        EXPECT_NEAR(meeting->x, to.x, 1e-5);
        EXPECT_NEAR(meeting->y, to.y, 1e-5);
    }
    EXPECT_FALSE(IntersectLines(MakeLine({0, 0}, {1, 0}), MakeLine({0, 1}, {3, 1})));
    EXPECT_EQ(MakeLine({2, 2}, {2, 2}).direction, notSet);
    EXPECT_NEAR(MakeLineWithDegrees({0, 0}, -90).direction, 3 * std::numbers::pi / 2, 1e-5);
}

TEST(Lines, TakeAnyDirectionWithoutHanging) {
    // A direction far beyond a full turn is brought into it at once; one that is no number gives the line of no
    // direction, as a null vector does.
    for (const float radians : {1e10f, -1e10f, 3e38f, static_cast<float>(100 * fullTurn + 1)}) {
        SCOPED_TRACE(radians);
        const kolt::NormalLine line = kolt::MakeLineWithDirection({1, 2}, radians);
        EXPECT_GE(line.direction, 0);
        EXPECT_LT(line.direction, fullTurn);
        EXPECT_NEAR(std::hypot(line.nx, line.ny), 1, 1e-6);
        EXPECT_EQ(SignedDistanceToLine({1, 2}, line), 0);
    }
    // Far beyond a turn, the direction is the true remainder of the float given, to float's precision.
    const struct {
        float radians;
        double within;
    } far[] = {{1e8f, 1.9426951345040144},          {999999986991104.0f, 1.465241948299533},
               {-999999986991104.0f, 4.817943358880053}, {3.0000000054977558e+38f, 2.076353265201095},
               {123456.7890625f, 4.764147035484902},    {-1e-45f, 0}};
    for (const auto& [radians, within] : far) {
        SCOPED_TRACE(radians);
        EXPECT_NEAR(MakeLineWithDirection({1, 2}, radians).direction, within, 1e-6);
    }
    for (const float radians : {std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                                std::numeric_limits<float>::quiet_NaN()}) {
        SCOPED_TRACE(radians);
        EXPECT_EQ(MakeLineWithDirection({1, 2}, radians).direction, notSet);
        EXPECT_EQ(MakeLineWithDegrees({1, 2}, radians).direction, notSet);
        EXPECT_EQ(LineDirection(radians).through({1, 2}).direction, notSet);
    }
}

// Right angles reached by adding quarter turns, or given in degrees beyond a turn, keep the direction they have
// within the turn to the bit, so that lines of one direction stay parallel (a determinant of exactly 0).
TEST(Lines, KeepRightAnglesExactBeyondATurn) {
    const NormalLine along = MakeLine({0, 0}, {1, 0});
    const NormalLine down = MakeLine({0, 0}, {0, -1});
    EXPECT_FALSE(IntersectLines(PerpendicularLine(down, {0, -5}), along)) << "the square to a leg pointing down";
    for (const float degrees : {0.0f, 90.0f, 180.0f, 270.0f, 45.0f, -90.0f}) {
        for (const int turns : {1, 2, -1, -3, 40}) {
            SCOPED_TRACE(testing::Message() << degrees << " + " << turns << " turns");
            const NormalLine within = MakeLineWithDegrees({1, 2}, degrees);
            const NormalLine beyond = MakeLineWithDegrees({1, 2}, degrees + 360.0f * turns);
            EXPECT_EQ(beyond.direction, within.direction);
            EXPECT_EQ(beyond.nx, within.nx);
            EXPECT_EQ(beyond.ny, within.ny);
            EXPECT_FALSE(IntersectLines(beyond, ParallelLine(3, within)));
        }
    }
}

// Lines along the axes lie on them exactly whichever way they point, from two points, from degrees within and beyond a
// turn, and as the squares of one another: a leg pointing left or up was a hair off its axis, so that it met the leg
// pointing the other way, or the square to an upright leg met a level line, some millions of units away.
TEST(Lines, AlongTheAxesLieOnThemExactlyWhicheverWayTheyPoint) {
    const PlanePoint through{3, -7};
    const struct {
        PlanePoint towards;
        float degrees;
        PlanePoint normal;
        float c;
    } axes[] = {{{1, 0}, 0, {0, -1}, -7}, {{0, 1}, 90, {1, 0}, -3}, {{-1, 0}, 180, {0, 1}, 7}, {{0, -1}, 270, {-1, 0}, 3}};
    for (const auto& axis : axes) {
        SCOPED_TRACE(axis.degrees);
        std::vector<NormalLine> lines = {MakeLine(through, {through.x + axis.towards.x, through.y + axis.towards.y})};
        for (const int turns : {0, 1, -1, 3, -40})
            lines.push_back(MakeLineWithDegrees(through, axis.degrees + 360.0f * float(turns)));
        // A quarter turn on from the axis before.
        lines.push_back(PerpendicularLine(MakeLineWithDegrees({0, 0}, axis.degrees - 90), through));
        for (const NormalLine& line : lines) {
            EXPECT_EQ(line.nx, axis.normal.x);
            EXPECT_EQ(line.ny, axis.normal.y);
            EXPECT_EQ(line.c, axis.c);
            EXPECT_EQ(SignedDistanceToLine(through, line), 0);
        }
        const NormalLine opposite = MakeLine(through, {through.x - axis.towards.x, through.y - axis.towards.y});
        EXPECT_FALSE(IntersectLines(lines.front(), ParallelLine(2, opposite))) << "parallel to the leg the other way";
        const auto crossing = IntersectLines(lines.front(), PerpendicularLine(lines.front(), {10, 20}));
        ASSERT_TRUE(crossing);
        EXPECT_EQ(axis.towards.x == 0 ? crossing->x : crossing->y, axis.towards.x == 0 ? through.x : through.y);
    }
}

TEST(Arcs, AreTracedWithChordsOfAtMostANinthOfAQuarterTurn) {
    struct Case {
        float bulge;
        std::size_t chords;
        float radius, arcAngle;
    };
    // From (1, 0) to (0, 1) counter-clockwise round the origin, and a half circle from (1, 0) to (-1, 0).
    const Case cases[] = {{std::tan(std::numbers::pi_v<float> / 8), 10, 1, -90}, {1, 20, 1, -180}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chords);
        std::vector<BIEGEPUNKT> points{pointAt(1, 0, 0, c.bulge),
                                       pointAt(c.chords == 10 ? 0 : -1, c.chords == 10 ? 1 : 0)};
        const ArcSegment arc = ArcOfSegment(points, 1, 1);
        ASSERT_EQ(arc.chordEnds.size(), c.chords);
        EXPECT_NEAR(arc.centre.x, 0, 1e-5);
        EXPECT_NEAR(arc.centre.y, 0, 1e-5);
        for (const PlanePoint& end : arc.chordEnds)
            EXPECT_NEAR(std::hypot(end.x, end.y), 1, 1e-5);
        EXPECT_NEAR(arc.chordEnds.back().x, points[1].x, 1e-5);
        EXPECT_NEAR(arc.chordEnds.back().y, points[1].y, 1e-5);

        Outline outline;
        const float length = TraceArcSegment(points, 1, 2, outline);
        EXPECT_NEAR(length, -c.arcAngle * std::numbers::pi / 180, 1e-5);
        EXPECT_NEAR(points[0].radius, c.radius, 1e-5);
        EXPECT_NEAR(points[0].arcAngle, c.arcAngle, 1e-3);
        EXPECT_NEAR(points[0].arcLength, length, 1e-5);
        EXPECT_EQ(outline.vertices().size(), c.chords + 1);
        EXPECT_NEAR(outline.vertices().front().x, 200, 1e-3);  // list units × 100 × scale 2
    }
}

TEST(BendAngles, AreMeasuredInThePlaneOfEachBend) {
    struct Case {
        const char* what;
        std::vector<BIEGEPUNKT> points;
        float bendAngle;
    };
    const Case cases[] = {
        {"collinear", pointsThrough({{0, 0, 0}, {1, 1, 1}, {2, 2, 2}}), 0},
        {"left turn in the plane", pointsThrough({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}), 90},
        {"right turn in the plane", pointsThrough({{0, 0, 0}, {1, 0, 0}, {2, -1, 0}}), -45},
        {"in the x-z plane", pointsThrough({{0, 0, 0}, {0, 0, 1}, {1, 0, 1}}), 90},
        {"slanted plane", pointsThrough({{0, 0, 0}, {1, 1, 0}, {1, 1, 2}}), 90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<BIEGEPUNKT> points = c.points;
        ComputeBendAngle(points, 1);
        ComputeBendAngle(points, 2);
        EXPECT_NEAR(std::fabs(points[1].bendAngle), std::fabs(c.bendAngle), 1e-3);
        if (c.points[0].z == 0 && c.points[2].z == 0) {
            EXPECT_NEAR(points[1].bendAngle, c.bendAngle, 1e-3);
        }
        // A segment that shows no value shows its length in space.
        EXPECT_NEAR(points[0].value,
                    std::sqrt(c.points[1].dx * c.points[1].dx + c.points[1].dy * c.points[1].dy +
                              c.points[1].dz * c.points[1].dz),
                    1e-6);
    }
}

TEST(Rotations, TurnAboutEachAxisAsTheMatrixSays) {
    const SpacePoint p{1, 2, 3};
    const float quarter = std::numbers::pi_v<float> / 2;
    struct Case {
        int axis;
        SpacePoint expected;
    };
    // Rows of the other two axes: (cos, sin; -sin, cos).
    for (const Case& c : {Case{1, {1, 3, -2}}, Case{2, {3, 2, -1}}, Case{3, {2, -1, 3}}, Case{4, {1, 2, 3}}}) {
        SCOPED_TRACE(c.axis);
        const SpacePoint q = TransformPoint(AxisRotationMatrix(c.axis, quarter), p);
        EXPECT_NEAR(q.x, c.expected.x, 1e-5);
        EXPECT_NEAR(q.y, c.expected.y, 1e-5);
        EXPECT_NEAR(q.z, c.expected.z, 1e-5);
    }
    const Plane plane = PlaneThroughPoints({SpacePoint{0, 0, 5}, SpacePoint{2, 0, 5}, SpacePoint{0, 3, 5}});
    EXPECT_NEAR(plane.normal.z, 1, 1e-6);
    EXPECT_NEAR(plane.d, -5, 1e-6);
}

TEST(Outline, DropsRepeatedVerticesAndSquaresItsEnds) {
    Outline outline;
    outline.AddOutlinePoint(0, 0, 0);
    outline.AddOutlinePoint(100, 0, 0);
    outline.AddOutlinePoint(100, 0, 0);
    outline.AddOutlinePoint(0, 10, 0);
    ASSERT_EQ(outline.last(), 2);
    EXPECT_NEAR(outline.vertices()[1].direction, 0, 1e-6);
    // The edge back to the left runs at 180 - 5.7 degrees and is kept below a half turn.
    EXPECT_NEAR(outline.vertices()[2].direction, std::atan2(10.0, -100.0), 1e-5);
    EXPECT_NEAR(outline.OutlinePointDistance(0, 1), 100, 1e-4);
    EXPECT_NEAR(outline.DistanceToOutlineLine(50, -5, 1), 5, 1e-4);

    // Move the first edge up by 4 and square its start: the first vertex slides up onto the moved line.
    outline.lineAt(1) = ParallelLine(4, outline.lineAt(1));
    outline.SetOutlineEndLine(1, false);
    outline.IntersectOutlineEdges(1);
    EXPECT_NEAR(outline.vertices()[0].x, 0, 1e-4);
    EXPECT_NEAR(outline.vertices()[0].y, 4, 1e-4);
    // The last edge squared beyond the last vertex: the corner stays on the end line.
    outline.SetOutlineEndLine(2, true);
    outline.IntersectOutlineEdges(3);
    EXPECT_NEAR(outline.vertices()[2].x, 0, 1e-3);
    EXPECT_NEAR(outline.vertices()[2].y, 10, 1e-3);
}

TEST(FitShapePicture, MakesTheShortestLabelledLegAsLongAsItsLabel) {
    for (const bool millimetre : {false, true}) {
        SCOPED_TRACE(millimetre);
        BIEGEFORM shape = shapeOf(3, {0.04f, 1.0f});
        ShapePoints table = BuildShapePoints(shape, {});
        PictureFrame picture = frame();
        picture.twoRangeWidth = 100;
        picture.threeRangeWidth = 200;
        picture.millimetre = millimetre;
        const PictureFit fit = FitShapePicture(table, shape, picture);
        EXPECT_FLOAT_EQ(fit.shortestValue, 0.04f);
        // "4", or "40" in millimetres, half a text height a character; 31.25 or 62.5 wide takes two ranges.
        const float characters = millimetre ? 2.0f : 1.0f;
        EXPECT_NEAR(fit.scale, characters * 2.5f * 0.5f / 0.04f, 1e-3);
        EXPECT_EQ(fit.widthRange, 2);
    }
}

TEST(FitShapePicture, KeepsStraightBarsInThePictureColumn) {
    BIEGEFORM shape = shapeOf(1, {12.0f});
    ShapePoints table = BuildShapePoints(shape, {});
    const PictureFit fit = FitShapePicture(table, shape, frame());
    EXPECT_EQ(fit.widthRange, 1);
    EXPECT_NEAR(fit.scale, 10.0f / 12.0f * 0.3f, 1e-6);
    // A leg that shows no value shows its length.
    EXPECT_FLOAT_EQ(table.points[0].value, 12.0f);
}

TEST(FitShapePicture, KeepsPicturesWithinTheRangeLimitAndAtTheirSmallestSize) {
    BIEGEFORM shape = shapeOf(7, {0.5f, 60.0f, 0.5f});  // 60 wide, smallest size 0.4
    ShapePoints table = BuildShapePoints(shape, {});
    EXPECT_EQ(FitShapePicture(table, shape, frame(3)).widthRange, 3);
    EXPECT_NEAR(FitShapePicture(table, shape, frame(3)).scale, 40.0f / 60.0f, 1e-6);
    EXPECT_EQ(FitShapePicture(table, shape, frame(1)).widthRange, 1);
    EXPECT_EQ(FitShapePicture(table, shape, frame(0)).widthRange, 0);
    EXPECT_NEAR(FitShapePicture(table, shape, frame(0)).scale, 10.0f / 60.0f * 0.3f, 1e-6);
    PictureFrame narrow = frame(1);
    narrow.oneRangeWidth = 0.01f;
    EXPECT_NEAR(FitShapePicture(table, shape, narrow).scale, 0.4f / 60.0f, 1e-7);
}

std::vector<XABSCHN> sectionsThrough(std::initializer_list<std::array<float, 2>> coordinates) {
    std::vector<XABSCHN> sections;
    for (const auto& [x, y] : coordinates) {
        XABSCHN section;
        section.x = x;
        section.y = y;
        sections.push_back(section);
    }
    return sections;
}

PictureFit fitFreeForm(const std::vector<XABSCHN>& sections, ShapePoints& table, int number) {
    BIEGEFORM shape = shapeOf(number, {0, static_cast<float>(sections.size())});
    ShapeSetting setting;
    setting.sections = &sections;
    table = BuildShapePoints(shape, setting);
    return FitShapePicture(table, shape, frame());
}

TEST(FitShapePicture, TurnsTallFreeFormsOnTheirSide) {
    struct Case {
        float height;
        bool turned;
    };
    for (const Case c : {Case{2.0f, true}, Case{1.05f, false}}) {
        SCOPED_TRACE(c.height);
        // An "X3" form seen without rotations, which is not laid along its main direction.
        ShapePoints table;
        const PictureFit fit = fitFreeForm(sectionsThrough({{0, 0}, {0, c.height}, {1, c.height}, {1, 0}}), table, 37);
        const Extents& e = fit.extents;
        EXPECT_NEAR(fit.height, c.height, 1e-5);
        EXPECT_NEAR(e.maxX - e.minX, c.turned ? c.height : 1, 1e-5);
        EXPECT_NEAR(e.maxY - e.minY, c.turned ? 1 : c.height, 1e-5);
        EXPECT_GT(fit.freeFormPointCount, 0);
    }
}

TEST(FitShapePicture, LaysAClosedFreeFormAlongItsLongestLeg) {
    // A ring whose long leg runs at 30 degrees; its ends meet.
    const float c = std::cos(std::numbers::pi_v<float> / 6), s = std::sin(std::numbers::pi_v<float> / 6);
    const auto at = [&](float along, float across) {
        return std::array<float, 2>{along * c - across * s, along * s + across * c};
    };
    ShapePoints table;
    fitFreeForm(sectionsThrough({at(0, 0), at(4, 0), at(4, 1), at(0, 1), at(0, 0.1f)}), table, 34);
    EXPECT_NEAR(table.points[1].y - table.points[0].y, 0, 1e-5);
    EXPECT_NEAR(table.points[1].x - table.points[0].x, 4, 1e-5);
}

TEST(FitShapePicture, ViewsX3ShapesAfterTheirTwoRotations) {
    const std::vector<XABSCHN> sections = sectionsThrough({{0, 0}, {0, 1}});
    BIEGEFORM shape = shapeOf(37, {0, 2});
    shape.angle1 = 90;
    ShapeSetting setting;
    setting.sections = &sections;
    ShapePoints table = BuildShapePoints(shape, setting);
    FitShapePicture(table, shape, frame());
    // (0, 1, 0) turned about x: into the z axis; nothing is left in the picture plane.
    EXPECT_NEAR(table.points[1].y, 0, 1e-6);
    EXPECT_NEAR(std::fabs(table.points[1].z), 1, 1e-6);
}

TEST(BendingGeometry, GivesEverySegmentItsDirectionAndEveryArcItsData) {
    BIEGEFORM u = shapeOf(7, {0.5f, 2.0f, 0.5f});
    const BendingGeometry geometry = ComputeBendingGeometry(u, {}, frame());
    const auto& points = geometry.table.points;
    ASSERT_EQ(points.size(), 4u);
    EXPECT_EQ(points[0].direction, notSet);
    const double quarter = std::numbers::pi / 2;
    EXPECT_NEAR(points[1].direction, 3 * quarter, 1e-5);
    EXPECT_NEAR(points[2].direction, 0, 1e-6);
    EXPECT_NEAR(points[3].direction, quarter, 1e-5);
    EXPECT_NEAR(points[1].bendAngle, 90, 1e-3);
    EXPECT_NEAR(points[2].bendAngle, 90, 1e-3);
    EXPECT_EQ(geometry.outline.vertices().size(), 4u);
    EXPECT_EQ(geometry.segmentEnds, (std::vector<int>{0, 1, 2, 3}));

    BIEGEFORM roundBend = shapeOf(5, {1.0f, 0.8f, 0, 0, 0, 0.2f});  // radius f under DIN
    const BendingGeometry bent = ComputeBendingGeometry(roundBend, {}, frame());
    const auto& arcStart = bent.table.points[1];
    EXPECT_NEAR(arcStart.radius, 0.2f, 1e-5);
    EXPECT_NEAR(arcStart.arcAngle, -90, 1e-3);
    EXPECT_NEAR(arcStart.arcLength, 0.2f * quarter, 1e-5);
    EXPECT_EQ(bent.outline.vertices().size(), 2u + 10u + 1u);
}

TEST(BendingGeometry, TracesArcsAtScaleOneWhenTheFrameLeavesNoRoom) {
    // A free form (no smallest size) with a quarter circle of radius 1.
    std::vector<XABSCHN> sections = sectionsThrough({{1, 0}, {0, 1}});
    sections[0].bulge = std::tan(std::numbers::pi_v<float> / 8);
    BIEGEFORM shape = shapeOf(34, {0, 2});
    ShapeSetting setting;
    setting.sections = &sections;
    PictureFrame none = frame(1);
    none.oneRangeWidth = 0;
    const BendingGeometry bent = ComputeBendingGeometry(shape, setting, none);
    EXPECT_EQ(bent.fit.scale, 0);
    EXPECT_NEAR(bent.table.points[0].radius, 1, 1e-5);
    EXPECT_NEAR(bent.table.points[0].arcAngle, -90, 1e-3);
}

}  // namespace
}  // namespace kolt

