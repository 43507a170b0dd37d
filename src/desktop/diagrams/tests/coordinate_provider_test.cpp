/*
 * Checks how values are mapped to device coordinates, for one axis by the linear and logarithmic
 * providers and for points by CoordinateProvider, which holds a mapping for x and one for y. Value
 * ranges go in with a device box, and the tests compare mapped places with hand-computed ones.
 * They cover reversed, single-value, tiny and huge ranges, where single precision matters most,
 * and then inversion, units and a later change of the device box.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "diagram/coordinate_provider.h"

using namespace qvx::diagram;
using namespace qvx::diagram::draw;

namespace {

// 100 wide and 200 high, with different offsets in x and y, so a mix-up of the axes shows. The
// middle is (60, 120).
const ValueBox plot{10, 20, 110, 220};

CoordinateProvider provider(ValuePoint min, ValuePoint max, int scaleX = Linear, int scaleY = Linear)
{
    return CoordinateProvider(plot, min, max, scaleX, scaleY);
}

TEST(LinearCoordinateProvider, MapsTheEndsExactlyAndClampsBeyond) {
    struct Row {
        float valueMin, valueMax, value, expected;
    };
    const Row rows[] = {
        {0, 10, 0, 10},         {0, 10, 10, 110},       {0, 10, 2.5f, 35},
        {10, 0, 10, 10},        {10, 0, 0, 110},        {10, 0, 2.5f, 85},   // reversed range
        {0, 10, 11, 110},       {0, 10, -3, 10},        {10, 0, 12, 10},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.valueMin << ".." << row.valueMax << " at " << row.value);
        const LinearCoordinateProvider m(10, 110, row.valueMin, row.valueMax);
        EXPECT_NEAR(m.map(row.value), row.expected, 1e-4);
    }
    // The far end has to be hit exactly, where the rows above allow 1e-4.
    EXPECT_EQ(LinearCoordinateProvider(10, 110, 10, 0).map(0), 110.0f);
}

// A range of one value is stretched to include zero, so 3 .. 3 becomes 0 .. 3 and −2 .. −2 becomes
// −2 .. 0. When the value is itself zero nothing can be stretched, and whatever is mapped lands in
// the middle, with logarithmic and square scales too.
TEST(CoordinateProvider, StretchesAValueRangeOfOneValueFromZero) {
    const CoordinateProvider threes = provider({3, 3}, {3, 3});
    EXPECT_EQ(threes.map({3, 3}).x, 110);
    EXPECT_EQ(threes.map({0, 0}).x, 10);
    EXPECT_EQ(threes.x->valueMin, 0);
    const CoordinateProvider negative = provider({-2, 0}, {-2, 1});
    EXPECT_EQ(negative.x->valueMin, -2);
    EXPECT_EQ(negative.x->valueMax, 0);
    const CoordinateProvider zeros = provider({0, 0}, {0, 0}, Logarithmic, Square);
    EXPECT_EQ(zeros.map({0, 0}).x, 60);
    EXPECT_EQ(zeros.map({5, -5}).x, 60);
    EXPECT_EQ(zeros.map({0, 0}).y, 120);
}

// One value is told from a range relative to the values' size: a rounding apart is one value also for large values,
// and small values far apart for their size are a range, though their difference is below the tolerance.
TEST(CoordinateProvider, TellsOneValueFromARangeByTheValuesSize) {
    for (const float v : {2e-3f, 3e6f, -2e30f}) {
        SCOPED_TRACE(v);
        // The neighbouring float towards zero. At 3e6 it is 0.25 away and at 2e30 about 1.5e23, so
        // a fixed tolerance would take the two for a real range.
        const float next = std::nextafter(v, 0.0f);
        const CoordinateProvider one = provider({v, 0}, {next, 1});
        // The stretched range may run either way, so its lower and upper ends are compared: 0 and
        // v for a positive v, v and 0 for a negative one.
        EXPECT_EQ(std::min(one.x->valueMin, one.x->valueMax), std::min(v, 0.0f)) << "stretched from zero";
        EXPECT_EQ(std::max(one.x->valueMin, one.x->valueMax), std::max(v, 0.0f));
    }
    struct Row {
        float valueMin, valueMax, value, expected;
    };
    // 5.05e-9 is the mean of 1e-10 and 1e-8 and so lands at 60. In the reversed last row 5e-9 is a
    // quarter of the way from 1e-8 to −1e-8, at 35.
    const Row rows[] = {
        {1e-10f, 1e-8f, 1e-10f, 10}, {1e-10f, 1e-8f, 1e-8f, 110}, {1e-10f, 1e-8f, 5.05e-9f, 60},
        {-1e-9f, 1e-9f, 0, 60},      {1e-8f, -1e-8f, 5e-9f, 35},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.valueMin << ".." << row.valueMax << " at " << row.value);
        const CoordinateProvider range = provider({row.valueMin, 0}, {row.valueMax, 1});
        EXPECT_NEAR(range.map({row.value, 0}).x, row.expected, 1e-3);
        EXPECT_NEAR(LinearCoordinateProvider(10, 110, row.valueMin, row.valueMax).map(row.value), row.expected, 1e-3);
    }
}

TEST(CoordinateProvider, ChoosesTheMappingByScaleType) {
    struct Row {
        int scale;
        float value;
        float expected;
    };
    const Row rows[] = {
        {Linear, 25, 35},
        {Logarithmic, 10, 60},          // 1 .. 100: log10 10 is half way
        {Square, 50.5f, 10 + 25},       // half the range at a quarter of the device
        {SquareRoot, 25.75f, 60},       // a quarter of the range at half the device
        {7, 25, 35},                    // unknown: linear
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.scale);
        // The logarithmic scale needs a positive minimum, so the rows that are not linear start at
        // 1. For Square, 50.5 is 49.5 / 99 = 0.5 of the range, and 0.5² = 0.25 gives 35.
        const float low = row.scale == Linear || row.scale == 7 ? 0.0f : 1.0f;
        const CoordinateProvider p = provider({low, 0}, {100, 1}, row.scale, Linear);
        EXPECT_NEAR(p.map({row.value, 0}).x, row.expected, 1e-3);
        EXPECT_NEAR(p.map({100, 0}).x, 110, 1e-4);
        // Values below the range are clamped before a logarithm or root of them could matter to
        // the result.
        EXPECT_NEAR(p.map({-50, 0}).x, 10, 1e-4);
    }
    // A range that reaches below zero has no logarithmic mapping; 0 then lands half way between
    // −10 and 10, as on a linear scale.
    const CoordinateProvider non_positive = provider({-10, 0}, {10, 1}, Logarithmic, Linear);
    EXPECT_NEAR(non_positive.map({0, 0}).x, 60, 1e-4);
}

TEST(LogarithmicCoordinateProvider, MapsValuesAtOrBelowZeroToTheLowEnd) {
    // Within the tolerance of a positive minimum of 1e-8 lie 0 and small negative values, which have no
    // logarithm.
    const LogarithmicCoordinateProvider m(10, 110, 1e-8f, 1);
    for (const float value : {0.0f, -5e-8f, -1.0f, 1e-8f})
        EXPECT_EQ(m.map(value), 10) << value;
    // The exponent −4 is half way between −8 and 0.
    EXPECT_NEAR(m.map(1e-4f), 60, 1e-3);
}

TEST(LogarithmicCoordinateProvider, MapsNarrowRangesOfLargeValuesAcrossThePlot) {
    // The logarithms of both ends are one float here; the expected places are those of the exact logarithms.
    struct Row {
        float valueMin, valueMax, value, expected;
    };
    // Floats near 1e6 are 0.0625 apart, so the third and fourth rows map the one float between the
    // two ends. Over so narrow a range the logarithm is almost straight, which puts it at 60.
    const Row rows[] = {
        {1000, 1000.0001f, 1000, 10},
        {1000, 1000.0001f, 1000.0001f, 110},
        {1e6f, 1e6f + 0.125f, 1e6f + 0.0625f, 60},
        {1e6f + 0.125f, 1e6f, 1e6f + 0.0625f, 60},
        {1e30f, 1.0000001e30f, 1.0000001e30f, 110},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.valueMin << ".." << row.valueMax << " at " << row.value);
        const LogarithmicCoordinateProvider m(10, 110, row.valueMin, row.valueMax);
        EXPECT_NEAR(m.map(row.value), row.expected, 1e-3);
    }
}

// An inverted axis runs from the far edge of the device box to the near one: x = 0 moves from 10
// to 110. The flags act per axis, so y = 0 stays at 20 while x alone is inverted.
TEST(CoordinateProvider, MirrorsInvertedCoordinates) {
    CoordinateProvider p = provider({0, 0}, {10, 100});
    p.setInverted(true, false);
    EXPECT_EQ(p.map({0, 0}).x, 110);
    EXPECT_EQ(p.map({10, 0}).x, 10);
    EXPECT_EQ(p.map({0, 0}).y, 20);
    p.setInverted(false, true);
    EXPECT_EQ(p.map({0, 100}).y, 20);
}

TEST(CoordinateProvider, ConvertsPointsOfOtherUnitsFirst) {
    // The units follow the two coordinates and belong to the value range. A point in millimetres
    // is converted to metres before mapping, so 5000 becomes 5, half of 0 .. 10.
    const CoordinateProvider p = provider({0, 0, 13, 0}, {10, 100, 13, 0});  // x in metres
    EXPECT_NEAR(p.map({5000, 0, 16, 0}).x, 60, 1e-3);                         // 5000 mm
    EXPECT_NEAR(p.map({5, 0, 0, 0}).x, 60, 1e-4);                             // unit 0: as it is
    EXPECT_NEAR(p.map({5, 0, 13, 0}).x, 60, 1e-4);
}

TEST(CoordinateProvider, GivesAndTakesItsDeviceBoxAndValueCorners) {
    CoordinateProvider p = provider({1, 2, 13, 16}, {3, 4, 0, 0});
    // The corner takes its units from the minimum point, 13 and 16, although the maximum was given
    // with unit 0 for both.
    const ValuePoint max = p.maxValuePoint();
    EXPECT_EQ(max.x, 3);
    EXPECT_EQ(max.y, 4);
    EXPECT_EQ(max.unitX, 13);
    EXPECT_EQ(max.unitY, 16);
    EXPECT_EQ(p.minValuePoint().y, 2);
    p.setDeviceBox({0, 0, 50, 60});
    const ValueBox box = p.deviceBox();
    EXPECT_EQ(box.maxX, 50);
    EXPECT_EQ(box.maxY, 60);
    // The new device box applies to later mappings without building the provider again: the
    // maximum x now lands at 50.
    EXPECT_EQ(p.map({3, 4, 13, 16}).x, 50);
}

}  // namespace
