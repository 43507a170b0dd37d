/*
 * Feeds small BIEGEFORM records made by shapeOf to BuildShapePoints and compares the returned
 * table with figures worked out by hand: coordinates, point counts, labels, shown values, hook
 * flags and corners. The table runs along the bar from start to end, so the points of a start hook
 * come first and shift the indexes of all that follow. The helper build fills the ShapeSetting for
 * the ShapePoints tests, except the one that needs formatDeclared. The last test covers
 * NormaliseShapeForNorm, which rewrites a record in place for ISO and BS.
 */
#include "bending/shape_points.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>

#include "shape_records.h"

namespace kolt {
namespace {

// Values of ShapeSetting::norm, also passed to radiusValueIndex and NormaliseShapeForNorm.
constexpr int din = 0, iso = 1, bs = 2;

// The shape is taken by non-const reference because BuildShapePoints writes the hook signs back
// into it, which the test of hook side two reads afterwards. The sections are passed on as a bare
// pointer, so the caller's vector must live until the call returns; only the free forms need them.
ShapePoints build(BIEGEFORM& shape, int norm = din, const std::vector<XABSCHN>* sections = nullptr) {
    ShapeSetting setting;
    setting.norm = norm;
    // The hairpin test rests on this 4: its legs are expected 0.004 to either side.
    setting.rowHeight = 4;
    setting.sections = sections;
    return BuildShapePoints(shape, setting);
}

// The tolerance is absolute and fits coordinates of about 1. Values many orders larger, like those
// of the long spirals, need a check of their own.
void expectPoint(const BIEGEPUNKT& point, float x, float y) {
    EXPECT_NEAR(point.x, x, 1e-5f);
    EXPECT_NEAR(point.y, y, 1e-5f);
}

// Each leg's label sits on the point where the leg ends, so the first point has none to check. The
// differences belong to the same point and look back: dx at point 2 is 2 - 0 = 2, and dy at point
// 1 is 0 - 0.5 = -0.5.
TEST(ShapePoints, AUShapeHasItsThreeLegsLabelledAndTheirDifferences) {
    BIEGEFORM shape = shapeOf(7, {0.5f, 2.0f, 0.5f});
    shape.flags[0] = shape.flags[1] = shape.flags[2] = 1;
    const ShapePoints table = build(shape);
    ASSERT_EQ(table.points.size(), 4u);
    const float expected[][2] = {{0, 0.5f}, {0, 0}, {2, 0}, {2, 0.5f}};
    for (std::size_t i = 0; i < 4; ++i) expectPoint(table.points[i], expected[i][0], expected[i][1]);
    EXPECT_EQ(table.points[1].label, 1);
    EXPECT_EQ(table.points[2].label, 2);
    EXPECT_EQ(table.points[3].label, 3);
    EXPECT_FLOAT_EQ(table.points[2].dx, 2.0f);
    EXPECT_FLOAT_EQ(table.points[1].dy, -0.5f);
    EXPECT_EQ(table.hookFlags, 0);
    EXPECT_FLOAT_EQ(table.smallestSize, 0.4f);
}

// A flag of 1 and one of -1 both bring out the label; the third flag, left as shapeOf sets it,
// gives label 0, which means no letter.
TEST(ShapePoints, OnlyVariableOrUnusedValuesGetTheirLetter) {
    BIEGEFORM shape = shapeOf(7, {0.5f, 2.0f, 0.5f});
    shape.flags[0] = 1;
    shape.flags[1] = -1;
    const ShapePoints table = build(shape);
    EXPECT_EQ(table.points[1].label, 1);
    EXPECT_EQ(table.points[2].label, 2);
    EXPECT_EQ(table.points[3].label, 0);
}

// Point counts of every shape number, without hooks and with hooks of each type and side at both ends.
TEST(ShapePoints, EveryShapeNumberGivesItsPointsWithHooksOfEachTypeAndSide) {
    const struct {
        int number;
        std::size_t plain;  ///< without hooks
        bool hooked;        ///< the construction takes hooks
    } shapes[] = {{1, 2, true},   {2, 2, true},   {3, 3, true},   {4, 3, true},   {5, 4, true},   {6, 4, true},
                  {7, 4, true},   {8, 4, true},   {9, 6, true},   {10, 6, true},  {11, 9, false}, {12, 7, false},
                  {13, 4, true},  {14, 5, false}, {15, 4, true},  {16, 5, true},  {17, 8, true},  {18, 6, true},
                  {19, 3, true},  {20, 3, true},  {21, 4, true},  {22, 4, true},  {23, 6, true},  {24, 6, true},
                  {25, 25, true}, {26, 2, true},  {27, 6, false}, {28, 6, false}, {29, 17, false}, {30, 26, false},
                  {31, 26, false}, {32, 4, true}, {33, 29, true}, {39, 0, false}, {41, 0, false}, {50, 0, false}};
    for (const auto& entry : shapes) {
        SCOPED_TRACE(entry.number);
        BIEGEFORM plain = shapeOf(entry.number, {1.0f, 0.6f, 0.8f, 0.5f, 0.4f, 0.3f});
        EXPECT_EQ(build(plain).points.size(), entry.plain);
        for (int type = 1; type <= 4; ++type) {
            for (int side = 1; side <= 2; ++side) {
                SCOPED_TRACE(type * 10 + side);
                // A fresh copy for each type and side keeps the signs that one build writes into
                // its shape out of the next.
                BIEGEFORM hooked = plain;
                hooked.startHookType = hooked.endHookType = type;
                hooked.startHookSide = hooked.endHookSide = side;
                hooked.startHookLength = hooked.endHookLength = 0.1f;
                const ShapePoints table = build(hooked);
                std::size_t added = 0;
                // Types 1 and 2 add one point at each end and type 4 adds two, so a bar of 2
                // points grows to 4 or 6. Type 3 adds none, apart from the two shapes on the next
                // line, which gain one at each end.
                if (entry.hooked && type != 3) added = type == 4 ? 4 : 2;
                if (entry.hooked && type == 3 && (entry.number == 13 || entry.number == 15)) added = 2;
                EXPECT_EQ(table.points.size(), entry.plain + added);
                for (const BIEGEPUNKT& point : table.points) {
                    EXPECT_TRUE(std::isfinite(point.x) && std::isfinite(point.y));
                }
                // Holds for the shapes that take no hooks as well, even those without a single
                // point: the flag word follows from the shape's hook fields and not from what was
                // drawn.
                EXPECT_EQ(table.hookFlags, 3);
            }
        }
    }
}

// The bar runs from (0, 0) to (2, 0), and side 2 turns both hooks to negative y. Length and type
// of a hook are stored at the point its leg leaves: point 0 for the start hook, but point 2, the
// bar's own end, for the end hook.
TEST(ShapePoints, HookSideTwoTurnsToTheOtherSideAndSetsTheSign) {
    BIEGEFORM shape = shapeOf(1, {2.0f});
    shape.startHookType = shape.endHookType = 1;
    shape.startHookSide = shape.endHookSide = 2;
    shape.startHookLength = shape.endHookLength = 0.2f;
    const ShapePoints table = build(shape);
    ASSERT_EQ(table.points.size(), 4u);
    expectPoint(table.points[0], 0, -0.2f);
    expectPoint(table.points[3], 2, -0.2f);
    EXPECT_FLOAT_EQ(table.points[0].value, 0.2f);
    EXPECT_FLOAT_EQ(table.points[2].value, 0.2f);
    EXPECT_EQ(shape.startHookSign, -1);
    EXPECT_EQ(shape.endHookSign, -1);
    EXPECT_EQ(table.points[0].hookType, 1);
    EXPECT_EQ(table.points[2].hookType, 1);
}

TEST(ShapePoints, AHookAtFortyFiveDegreesLeansAlongTheBar) {
    BIEGEFORM shape = shapeOf(1, {2.0f});
    shape.startHookType = 2;
    shape.startHookSide = 1;
    shape.startHookLength = 0.2f;
    const ShapePoints table = build(shape);
    ASSERT_EQ(table.points.size(), 3u);
    // Both parts of a 0.2 hook at 45 degrees are 0.2 × 0.7071 ≈ 0.141. The positive x puts its tip
    // above the bar, which starts at (0, 0), and not beyond the bar's end.
    const float leg = 0.2f * std::sin(0.78539819f);
    expectPoint(table.points[0], leg, leg);
    EXPECT_EQ(table.hookFlags, 3);
}

// The words fit hooks visited by rising type, the start before the end where types are equal, with
// the last one visited deciding: 3 if it has a side, otherwise 2 for the start and 1 for the end.
// With start type 4 without a side and end type 2 on side 1, the end gives 3 first, then the start
// replaces it with 2.
TEST(ShapePoints, HookFlagWordTakesTheEndsInTheOrderOfTheirTypes) {
    const struct {
        int startType, startSide, endType, endSide, word;
    } cases[] = {{0, 0, 0, 0, 0}, {1, 0, 0, 0, 2}, {0, 0, 1, 0, 1}, {1, 1, 0, 0, 3},
                 {3, 0, 1, 0, 2}, {1, 0, 3, 0, 1}, {4, 0, 2, 1, 2}, {2, 0, 2, 0, 1}};
    for (const auto& c : cases) {
        BIEGEFORM shape = shapeOf(1, {1.0f});
        shape.startHookType = c.startType;
        shape.startHookSide = c.startSide;
        shape.endHookType = c.endType;
        shape.endHookSide = c.endSide;
        EXPECT_EQ(build(shape).hookFlags, c.word) << c.startType << c.endType;
    }
}

// The trapezoid is 0.4 + 1.0 + 0.4 = 1.8 wide and 0.3 high. Both hooks run level and inwards from
// its upper ends, so the tips lie at 0 + 0.1 = 0.1 and 1.8 - 0.1 = 1.7. The shapes that a hook of
// type 3 leaves alone are covered by the point counts above.
TEST(ShapePoints, AStraightHookExtendsOnlyTheTrapezoidAndTheInclinedLegs) {
    BIEGEFORM trapezoid = shapeOf(13, {0.4f, 0.3f, 1.0f, 0.4f});
    trapezoid.startHookType = trapezoid.endHookType = 3;
    trapezoid.startHookSide = trapezoid.endHookSide = 1;
    trapezoid.startHookLength = trapezoid.endHookLength = 0.1f;
    const ShapePoints table = build(trapezoid);
    ASSERT_EQ(table.points.size(), 6u);
    expectPoint(table.points[0], 0.1f, 0.3f);
    expectPoint(table.points[5], 1.7f, 0.3f);  // the end's along part is -1
    EXPECT_EQ(table.points[2].kind, 3);
    EXPECT_EQ(table.points[4].kind, 2);
}

TEST(ShapePoints, TheRoundBendTakesItsRadiusWhereTheReaderStoredIt) {
    for (int norm : {din, iso, bs}) {
        SCOPED_TRACE(norm);
        BIEGEFORM shape = shapeOf(5, {1.0f, 0.8f, 0, 0, 0, 0});
        shape.values[radiusValueIndex(norm)] = 0.2f;
        const ShapePoints table = build(shape, norm);
        ASSERT_EQ(table.points.size(), 4u);
        expectPoint(table.points[1], 0.8f, 0);
        expectPoint(table.points[2], 1.0f, 0.2f);
        EXPECT_FLOAT_EQ(table.points[0].value, 1.0f);  // drawn a - f, shows a
        EXPECT_FLOAT_EQ(table.points[2].value, 0.8f);
        EXPECT_NEAR(table.points[1].bulge, std::tan(1.5707964f / 4), 1e-6f);
        EXPECT_EQ(table.points[2].kind, 4);
    }
    // The place of the radius depends on the norm, so a shape read under one norm and built under
    // another would take a different value for its radius.
    EXPECT_EQ(radiusValueIndex(bs), 4u);
    EXPECT_EQ(radiusValueIndex(din), 5u);
}

// Length over radius is the angle in radians. Up to a full turn the arc has 25 points, whatever
// its angle; beyond that, steps of a twenty-fourth of a turn are added. For 10 / 1 the excess is
// 10 - 6.283 = 3.717, and 3.717 / 0.2618 ≈ 14.2 gives 14 more points.
TEST(ShapePoints, AnArcOfManyRadiansTurnsIntoASpiral) {
    const struct {
        int norm;
        float length, radius;
        std::size_t count;
    } cases[] = {{din, 1.0f, 1.0f, 25}, {din, 10.0f, 1.0f, 25 + 14}, {bs, 10.0f, 1.0f, 25 + 14}, {bs, 0, 0, 0}};
    for (const auto& c : cases) {
        BIEGEFORM shape = shapeOf(25, {c.length, 0.5f, 0, 0, 0, 0});
        shape.values[radiusValueIndex(c.norm)] = c.radius;
        const ShapePoints table = build(shape, c.norm);
        ASSERT_EQ(table.points.size(), c.count) << c.length;
        // Zero length and radius give an empty table, so the points indexed below would not exist.
        if (c.count == 0) continue;
        EXPECT_FLOAT_EQ(table.points[12].value, c.length);
        EXPECT_EQ(table.points[13].kind, 1);
        EXPECT_EQ(table.points[14].kind, 0);
    }
    // The angle comes from length over radius, 1.0 / 1.0, while the circle is drawn with the
    // second value, 0.5, as its radius. The arc lies evenly about the x axis, half a radian to
    // each side.
    BIEGEFORM half = shapeOf(25, {1.0f, 0.5f, 0, 0, 0, 1.0f});
    const ShapePoints table = build(half);
    // one radian around the centre (-0.5, 0): from angle 0.5 down to -0.5
    expectPoint(table.points[0], -0.5f + 0.5f * std::cos(0.5f), 0.5f * std::sin(0.5f));
    expectPoint(table.points[24], -0.5f + 0.5f * std::cos(0.5f), -0.5f * std::sin(0.5f));
}

// An arc many times longer than its radius widens its spiral by 2 % a step: the steps went on past float's range,
// 377,442 of 381,972 points infinite for 1000 mm round a radius of 0.01 mm, and the count grew with the length.
// An arc of many turns (shape 25) and a round stirrup's overlap (33) are drawn as spirals that widen by a fiftieth with
// each step, and the steps went on with the arc's length or the overlap: hundreds of thousands of points, nearly all
// of them infinite, or as many at one place where the spiral's radius was 0, and millions for a stirrup of a hair's
// diameter. Where its points stayed just within the floats, the picture's width between them in display units did not,
// and the bending list printed a blank page beside it.
TEST(ShapePoints, ASpiralOfManyTurnsStopsWhereItsPictureWouldLeaveTheFloats) {
    const struct {
        int shape;
        std::initializer_list<float> values;
        float radius;  ///< of the arc, shape 25
        // For shape 25 this repeats the second value, for shape 33 it is half the first: a
        // diameter of 0.01 starts at 0.005. It must be changed together with the values, as both
        // bounds on the point count are worked out from it.
        float start;   ///< the spiral's first radius
    } cases[] = {
        {25, {1000.0f, 0.5f, 0, 0, 0, 0}, 0.01f, 0.5f},  {25, {1e4f, 0.5f, 0, 0, 0, 0}, 1.0f, 0.5f},
        {25, {99999.0f, 0.5f, 0, 0, 0, 0}, 0.001f, 0.5f}, {25, {1e30f, 0.5f, 0, 0, 0, 0}, 1e-30f, 0.5f},
        {25, {3e38f, 0.5f, 0, 0, 0, 0}, 1.0f, 0.5f},     {25, {1000.0f, 0, 0, 0, 0, 0}, 0.01f, 0},
        {25, {1e4f, 0, 0, 0, 0, 0}, 1e-4f, 0},           {33, {0.01f, 10.0f}, 0, 0.005f},
        {33, {1e-6f, 1.0f}, 0, 5e-7f},                   {33, {1.0f, 1e30f}, 0, 0.5f},
        {33, {0, 1.0f}, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.shape << ": " << *c.values.begin() << ", " << c.values.begin()[1] << " round "
                                        << c.radius);
        BIEGEFORM shape = shapeOf(c.shape, c.values);
        if (c.shape == 25)
            shape.values[radiusValueIndex(din)] = c.radius;
        const ShapePoints table = build(shape);
        // The spiral's radius, c.start times 1.02^k after k steps, stays within the reach of a picture, whose width
        // between two points, times 100 display units, must be a float; its points (up to twice the radius from the
        // axis) can lie within it for at least as many steps as that half does. One of no radius adds no point to the
        // turn it starts from.
        const auto stepsUpTo = [&](double largest) {
            // A start radius of 0 never widens and would divide by zero here; with no steps the
            // bounds become 24 and 25 points.
            return c.start == 0 ? 0.0 : std::log(largest / c.start) / std::log(1.02);
        };
        // Twice the radius times 100 display units makes the divisor 200, so the reach is about
        // 1.7e36. From a start radius of 0.5 that allows some 4247 steps; half the reach allows 35
        // fewer, as ln 2 / ln 1.02 ≈ 35. The table may therefore hold from 4237 to 4272 points.
        const double reach = std::numeric_limits<float>::max() / 200.0;
        EXPECT_LE(table.points.size(), 25 + stepsUpTo(reach));
        EXPECT_GE(table.points.size(), 25 + stepsUpTo(reach / 2) - 1);
        for (const BIEGEPUNKT& point : table.points)
            ASSERT_TRUE(std::isfinite(200.0f * point.x) && std::isfinite(200.0f * point.y))
                << point.x << ", " << point.y;
    }
}

TEST(ShapePoints, TheRoundStirrupAddsWideningPointsForItsOverlap) {
    for (const auto& [overlap, count] : {std::pair{0.0f, 25u}, std::pair{0.15f, 26u}}) {
        BIEGEFORM shape = shapeOf(33, {1.0f, overlap});
        const ShapePoints table = build(shape);
        ASSERT_EQ(table.points.size(), count);
        expectPoint(table.points[0], 0, 0);
        if (count == 26u) {
            EXPECT_NEAR(std::hypot(table.points[25].x - 0.51f, table.points[25].y), 0.51f, 1e-5f);
        }
    }
}

// The first and last legs are drawn at 0.97 of their length, 0.97 for 1.0 and 0.485 for 0.5, while
// the shown values stay 1.0 and 0.5. The start hook moves everything up by one index, so label 1
// is at point 2 and label 4 at point 5. The second shape, whose third leg differs from its first,
// keeps its full length.
TEST(ShapePoints, AClosedStirrupIsDrawnThreePercentShortAndShowsItsLegs) {
    BIEGEFORM closed = shapeOf(16, {1.0f, 0.5f, 1.0f, 0.5f});
    // Entry 6 is where NormaliseShapeForNorm puts the 30.0 or 45.0 of a shape it turns into number
    // 16.
    closed.values[6] = 0;
    closed.flags[0] = closed.flags[3] = 1;
    closed.startHookType = closed.endHookType = 1;
    closed.startHookSide = closed.endHookSide = 1;
    closed.startHookLength = closed.endHookLength = 0.1f;
    const ShapePoints table = build(closed);
    ASSERT_EQ(table.points.size(), 7u);
    expectPoint(table.points[1], 0.97f, 0.5f);
    expectPoint(table.points[5], 1.0f, 0.485f);
    EXPECT_FLOAT_EQ(table.points[1].value, 1.0f);
    EXPECT_FLOAT_EQ(table.points[4].value, 0.5f);
    EXPECT_EQ(table.points[2].label, 1);
    EXPECT_EQ(table.points[5].label, 4);
    expectPoint(table.points[0], 0.97f, 0.4f);  // the start hook, rotated by pi from the first leg

    BIEGEFORM open = shapeOf(16, {1.0f, 0.5f, 0.8f, 0.5f});
    const ShapePoints plain = build(open);
    expectPoint(plain.points[0], 1.0f, 0.5f);
    EXPECT_FLOAT_EQ(plain.points[0].value, 0);
}

// The overlapping legs get opposite offsets of 0.004, a thousandth of the row height set in build.
// The path begins at the far end of the value list, so the labels come in the order 3, 2, 1. Label
// 2 is expected even though its flag is not set here.
TEST(ShapePoints, TheHairpinKeepsItsOverlappingLegsApartByTheRowHeight) {
    BIEGEFORM shape = shapeOf(17, {0.9f, 0.2f, 1.0f});
    shape.flags[0] = shape.flags[2] = 1;
    const ShapePoints table = build(shape);
    ASSERT_EQ(table.points.size(), 8u);
    EXPECT_FLOAT_EQ(table.points[4].offsetY, -0.004f);
    EXPECT_FLOAT_EQ(table.points[7].offsetY, 0.004f);
    EXPECT_EQ(table.points[5].label, 3);
    EXPECT_EQ(table.points[7].label, 1);
    EXPECT_EQ(table.points[6].label, 2);
    EXPECT_FLOAT_EQ(table.points[0].value, 0.005f);
}

TEST(ShapePoints, TheCornerOfTheSlopedShapesIsReported) {
    const struct {
        int number;
        int corner;
    } cases[] = {{15, 1}, {19, 1}, {20, 1}, {21, 1}, {22, 1}, {23, 4}, {24, 4}};
    for (const auto& c : cases) {
        // The same five values serve all seven shapes, so the difference between corner 1 and
        // corner 4 comes from the shape number alone.
        BIEGEFORM shape = shapeOf(c.number, {1.0f, 0.6f, 0.8f, 0.5f, 0.4f});
        EXPECT_EQ(build(shape).specialPoint, c.corner) << c.number;
    }
    BIEGEFORM straight = shapeOf(1, {1.0f});
    EXPECT_EQ(build(straight).specialPoint, none);
}

// The leg's run is √(c² - e²): 0.5 and 0.3 give 0.4, a height of 0 gives the full 0.5. A missing
// leg still keeps its point, which then falls on the one before, so the count stays at 4.
TEST(ShapePoints, TheSecondLegOfTwoInclinedLegsMayLieFlatOrBeMissing) {
    const struct {
        float c, e, run;
    } cases[] = {{0.5f, 0.3f, 0.4f}, {0.5f, 0, 0.5f}, {0, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.c);
        BIEGEFORM shape = shapeOf(15, {0.5f, 2.0f, c.c, 0.3f, c.e});
        const ShapePoints table = build(shape);
        ASSERT_EQ(table.points.size(), 4u);
        EXPECT_NEAR(table.points[3].x - table.points[2].x, c.run, 1e-5f);
        EXPECT_FLOAT_EQ(table.points[3].y, c.e);
    }
}

// Steps of 0.3 across and 0.4 up or down make each leg √(0.09 + 0.16) = 0.5 long, the same as
// laenge. The two must be changed together, since a free form compares them to find the
// coordinates of a hook. The last point has no leg leaving it and therefore 0.
std::vector<XABSCHN> zigzag(int count) {
    std::vector<XABSCHN> points;
    for (int i = 0; i < count; ++i) {
        XABSCHN point;
        point.x = static_cast<float>(i) * 0.3f;
        point.y = i % 2 == 0 ? 0.0f : 0.4f;
        point.laenge = i == count - 1 ? 0.0f : 0.5f;  // the leg leaving the point
        points.push_back(point);
    }
    return points;
}

TEST(ShapePoints, AFreeFormOfManyPointsIsBuiltWhole) {
    const std::vector<XABSCHN> sections = zigzag(125);
    // The first value is the index of the first section and the second the number of sections.
    // Starting at section 3, point 0 lies at x = 3 × 0.3 = 0.9 and, being odd, at y = 0.4.
    BIEGEFORM shape = shapeOf(34, {3.0f, 120.0f});
    const ShapePoints table = build(shape, din, &sections);
    ASSERT_EQ(table.points.size(), 120u);
    expectPoint(table.points[0], 0.9f, 0.4f);
    EXPECT_EQ(table.points[0].kind, 1);
    EXPECT_EQ(table.points[1].kind, 4);
    EXPECT_EQ(table.points[119].pointNumber, 119);
    EXPECT_FLOAT_EQ(table.points[5].value, 0.5f);

    // Sections 10 to 129 are asked for and only 125 exist; the range is refused with an exception
    // and not cut short.
    BIEGEFORM outside = shapeOf(34, {10.0f, 120.0f});
    EXPECT_THROW(build(outside, din, &sections), std::invalid_argument);
}

TEST(ShapePoints, AFreeFormDropsACoordinateThatBelongsToItsHook) {
    const struct {
        int startType, endType;
        std::size_t legWithOtherLength;  ///< the length of the leg leaving it no longer fits its distance
        bool declared;
        std::size_t count;
        float firstX;
    } cases[] = {{0, 1, 0, false, 3, 0.3f},   // word 1: the first coordinate goes
                 {0, 1, 2, false, 4, 0.0f},   // the last is not tested for word 1
                 {1, 0, 2, false, 3, 0.0f},   // word 2: the last coordinate goes
                 {0, 1, 0, true, 4, 0.0f}};   // a declared format keeps them all
    for (const auto& c : cases) {
        std::vector<XABSCHN> sections = zigzag(4);
        // A length of 0.9 against a distance of 0.5 marks the leg as not fitting. On leg 0 it
        // concerns the first coordinate, on leg 2 the last, and the flag word decides which of the
        // two is tested.
        sections[c.legWithOtherLength].laenge = 0.9f;
        BIEGEFORM shape = shapeOf(36, {0, 4.0f});
        shape.startHookType = c.startType;
        shape.endHookType = c.endType;
        ShapeSetting setting;
        setting.sections = &sections;
        setting.formatDeclared = c.declared;
        const ShapePoints table = BuildShapePoints(shape, setting);
        ASSERT_EQ(table.points.size(), c.count) << c.startType << c.endType << c.legWithOtherLength;
        EXPECT_FLOAT_EQ(table.points[0].x, c.firstX);
    }
}

// Several entries are both read and overwritten during the change, so the old values must be read
// first. Worked out after b was replaced, the trapezoid's third value would be √(0.3² + 1.0²) ≈
// 1.04 and not 0.5.
TEST(ShapeNorm, LetterShapesBecomeTheirTwoDigitShapesUnderIsoAndBs) {
    BIEGEFORM trapezoid = shapeOf(13, {0.3f, 0.4f, 1.0f, 0.3f});
    NormaliseShapeForNorm(trapezoid, iso);
    EXPECT_EQ(trapezoid.shapeNumber, 15);
    EXPECT_EQ(trapezoid.code, QStringLiteral("25"));
    EXPECT_FLOAT_EQ(trapezoid.values[0], 0.5f);
    EXPECT_FLOAT_EQ(trapezoid.values[1], 1.0f);
    EXPECT_FLOAT_EQ(trapezoid.values[2], 0.5f);  // from the old b, not the new b = c
    EXPECT_FLOAT_EQ(trapezoid.values[3], 0.4f);
    EXPECT_FLOAT_EQ(trapezoid.values[4], 0.4f);
    EXPECT_EQ(trapezoid.flags[4], 0);
    EXPECT_EQ(trapezoid.flags[5], -1);

    // The third and fourth legs repeat the first two along with their flags, so the 30.0 has to
    // leave entry 2 for entry 6. The length correction equals minus the sum of the four legs: 1.0
    // + 0.5 + 1.0 + 0.5 = 3.0, and for the next shape 0.3 + 0.5 + 1.0 + 0.5 = 2.3.
    BIEGEFORM inclined = shapeOf(12, {1.0f, 0.5f, 30.0f, 0.2f});
    inclined.flags[0] = 1;
    NormaliseShapeForNorm(inclined, bs);
    EXPECT_EQ(inclined.shapeNumber, 16);
    EXPECT_FLOAT_EQ(inclined.values[6], 30.0f);
    EXPECT_FLOAT_EQ(inclined.values[2], 1.0f);
    EXPECT_FLOAT_EQ(inclined.values[3], 0.5f);
    EXPECT_EQ(inclined.flags[2], 1);
    EXPECT_EQ(inclined.flags[3], 0);
    EXPECT_FLOAT_EQ(inclined.lengthCorrection, -3.0f);
    EXPECT_EQ(inclined.hookCount, 2);
    EXPECT_EQ(inclined.startHookSide + inclined.endHookSide, 2);

    BIEGEFORM b4 = shapeOf(14, {0.3f, 0.5f, 1.0f, 0.2f, 45.0f});
    NormaliseShapeForNorm(b4, iso);
    EXPECT_EQ(b4.shapeNumber, 16);
    EXPECT_FLOAT_EQ(b4.values[6], 45.0f);
    EXPECT_FLOAT_EQ(b4.values[3], 0.5f);
    EXPECT_FLOAT_EQ(b4.lengthCorrection, -2.3f);
    EXPECT_EQ(b4.flags[4], -1);

    // Here only the code changes; the shape keeps its number and so its construction.
    BIEGEFORM round = shapeOf(33, {1.0f, 0});
    round.code = QStringLiteral("E3");
    NormaliseShapeForNorm(round, bs);
    EXPECT_EQ(round.shapeNumber, 33);
    EXPECT_EQ(round.code, QStringLiteral("67"));

    BIEGEFORM din11 = shapeOf(11, {1.0f, 0.5f});
    NormaliseShapeForNorm(din11, din);
    EXPECT_EQ(din11.shapeNumber, 11);
}

}  // namespace
}  // namespace kolt
