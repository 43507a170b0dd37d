#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cfloat>
#include <chrono>
#include <cmath>
#include <limits>

#include "../../input/tests/library/growth_timing.h"
#include "diagram/axis_builder.h"
#include "qvx/g/testkit/recording_draw.h"

using namespace qvx::diagram;
using namespace qvx::diagram::draw;
using qvx::g::testkit::DrawCall;
using qvx::g::testkit::RecordingDraw;

namespace {

std::vector<float> valuesOf(const std::vector<TickValue>& ticks)
{
    std::vector<float> values;
    for (const TickValue& t : ticks)
        values.push_back(t.value);
    return values;
}

/// An x axis over (min, max) on a plot area `length` device units long, the other axis over (-1, 1).
struct AxisFixture {
    QVX_G_Axis axis;
    QVX_G_Axis other;
    RecordingDraw drawer;
    QSharedPointer<CoordinateProvider> provider;

    AxisFixture(float min, float max, float length = 100)
        : provider(QSharedPointer<CoordinateProvider>::create(ValueBox{0, 0, length, 100}, ValuePoint{min, -1},
                                                              ValuePoint{max, 1}, Linear, Linear))
    {
        axis.setTextHeight(4);
    }
    AxisBuilder builder(int orientation = 0) { return AxisBuilder(*axis.imp(), *other.imp(), provider, orientation, &drawer); }
    QSharedPointer<Axis> component()
    {
        const auto [lo, hi] = std::pair{provider->minValuePoint().x, provider->maxValuePoint().x};
        return QSharedPointer<Axis>::create(provider, 0, lo, hi);
    }
    std::vector<float> ticks() { return valuesOf(builder().computeTickValues(component())); }
    /// The ticks under the step mode, zero mode and step given.
    std::vector<float> ticks(int stepMode, int zeroMode, float step)
    {
        axis.setTickStepMode(QVX_G_Axis::TickStepMode(stepMode));
        axis.setTickZeroMode(QVX_G_Axis::TickZeroMode(zeroMode));
        axis.setTickStep(step);
        return ticks();
    }
};

TEST(TickValues, StepThroughTheRangeByMode) {
    struct Row {
        const char* what;
        float min, max;
        int stepMode, zeroMode;
        float step;
        std::vector<float> expected;
    };
    const Row rows[] = {
        {"value step from a multiple", -7, 13, 2, 1, 5, {-5, 0, 5, 10}},
        {"value step from the minimum", -7, 13, 2, 0, 5, {-7, -2, 3, 8, 13}},
        {"five ticks", 0, 8, 3, 1, 5, {0, 2, 4, 6, 8}},
        {"one tick: the ends", 0, 8, 3, 1, 1, {0, 8}},
        {"two ticks: the ends, far from zero", -183.138f, -183.1184f, 3, 0, 2, {-183.138f, -183.1184f}},
        {"three ticks far from zero", 837, 838.1f, 3, 0, 3, {837, 837.55f, 838.1f}},
        {"a device step of 25 on 100 units", 0, 10, 1, 1, 25, {0, 2.5f, 5, 7.5f, 10}},
        {"an unknown mode", 0, 10, 9, 1, 5, {}},
        {"a step far too fine", 0, 1e6f, 2, 1, 1e-6f, {}},
        {"a step beyond the float range on the device", 0, 10, 2, 1, 3e38f, {0}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        AxisFixture f(row.min, row.max);
        EXPECT_EQ(f.ticks(row.stepMode, row.zeroMode, row.step), row.expected);
    }
    // A device step of 3e38 on an axis 1 unit long is 3e39 values: the first multiple above 5 is beyond
    // the maximum and beyond every float.
    AxisFixture beyond(5, 15, 1);
    beyond.axis.setTickStepMode(QVX_G_Axis::DeviceStep);
    beyond.axis.setTickStep(3e38f);
    beyond.axis.appendTickValue(15, true, false);
    EXPECT_TRUE(beyond.ticks().empty());
}

TEST(TickValues, ChooseANiceAutomaticStepFromTheTextHeight) {
    struct Row {
        float textHeight;
        std::vector<float> expected;
    };
    const Row rows[] = {
        {4, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {20, {0, 5, 10}},
        {-1, {0, 10}},
        {0, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},  // an infinite quotient: step 1
        {NAN, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},  // no quotient: step 1
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.textHeight);
        AxisFixture f(0, 10);
        f.axis.setTextHeight(row.textHeight);
        EXPECT_EQ(f.ticks(), row.expected);
    }
    // Ten ticks' worth of a range of 1 or 2 is a step of 0.1 or 0.2, nice already, though neither is exact as a
    // float.
    AxisFixture tenth(0, 1);
    tenth.axis.setTextHeight(4);
    EXPECT_EQ(tenth.ticks().size(), 11u);
    AxisFixture fifth(0, 2);
    fifth.axis.setTextHeight(4);
    EXPECT_EQ(fifth.ticks().size(), 11u);
    AxisFixture given(0, 1);
    given.axis.setTickStepMode(QVX_G_Axis::ValueStep);
    given.axis.setTickStep(0.1f);
    const std::vector<float> tenths = given.ticks();
    ASSERT_EQ(tenths.size(), 11u);
    EXPECT_EQ(tenths.back(), 1.0f) << "the last step reaches the end of the range";
    AxisFixture huge(0, 1e9f);
    huge.axis.setTextHeight(0);
    EXPECT_TRUE(huge.ticks().empty());  // a step of 1 would make 10^9 ticks
}

// Where an end of the range is a multiple of the step, it has its tick, on either side of zero and at any
// magnitude, though neither the end nor the step is exact as a float; the tick at zero is 0 in either zero mode;
// and a step finer than a float holds at the range's size gives each tick it can hold once.
TEST(TickValues, KeepTheTicksAtBothEndsOfTheRange) {
    struct Row {
        const char* what;
        float min, max;
        int stepMode, zeroMode;
        float step;
        double first, decimalStep;
        std::size_t count;
    };
    const Row rows[] = {
        {"automatic on -1..1", -1, 1, 0, 1, 0, -1, 0.2, 11},
        {"automatic on -0.3..0.3", -0.3f, 0.3f, 0, 1, 0, -0.3, 0.1, 7},
        {"tenths from -0.7", -0.7f, 0.7f, 2, 1, 0.1f, -0.7, 0.1, 15},
        {"tenths below zero", -0.9f, -0.1f, 2, 1, 0.1f, -0.9, 0.1, 9},
        {"0.3 from -2.1", -2.1f, 2.1f, 2, 1, 0.3f, -2.1, 0.3, 15},
        {"0.3 from the minimum -2.1", -2.1f, 2.1f, 2, 0, 0.3f, -2.1, 0.3, 15},
        {"0.3 up to 4.2", 2.1f, 4.2f, 2, 1, 0.3f, 2.1, 0.3, 8},
        {"0.7 from -70", -70, 7, 2, 1, 0.7f, -70, 0.7, 111},
        {"1e29 over -1e30..1e30", -1e30f, 1e30f, 2, 1, 1e29f, -1e30, 1e29, 21},
        {"1e-6 over -3e-5..3e-5", -3e-5f, 3e-5f, 2, 1, 1e-6f, -3e-5, 1e-6, 61},
        {"0.1 over -0.3..0.3", -0.3f, 0.3f, 2, 1, 0.1f, -0.3, 0.1, 7},
        {"0.1 from the minimum -0.3", -0.3f, 0.3f, 2, 0, 0.1f, -0.3, 0.1, 7},
        {"1 over 1e7..1e7+10", 1e7f, 1e7f + 10, 2, 1, 1, 1e7, 1, 11},
        {"automatic from the minimum -0.3", -0.3f, 0.3f, 0, 0, 0, -0.3, 0.1, 7},
        {"0.5 over 1e7..1e7+10, finer than a float holds there", 1e7f, 1e7f + 10, 2, 1, 0.5f, 1e7, 1, 11},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        AxisFixture f(row.min, row.max);
        const std::vector<float> ticks = f.ticks(row.stepMode, row.zeroMode, row.step);
        EXPECT_EQ(ticks.size(), row.count);
        if (ticks.size() != row.count)
            continue;
        for (std::size_t index = 0; index < ticks.size(); ++index) {
            const double expected = row.first + static_cast<double>(index) * row.decimalStep;
            EXPECT_NEAR(ticks[index], expected, 1e-5 * row.decimalStep) << index;
            if (std::fabs(expected) < 1e-9 * row.decimalStep) {
                EXPECT_TRUE(ticks[index] == 0 && !std::signbit(ticks[index])) << "the tick at zero reads 0, not -0.0";
            }
        }
        EXPECT_GE(ticks.front(), row.min) << "no tick before the axis begins";
        EXPECT_LE(ticks.back(), row.max) << "no tick after the axis ends";
    }
}

// A step the user gives, or the automatic one, is the decimal it reads as, and so are the ends: thousands of
// steps from zero still end on the ends of the range, ends far from zero whose floats lie off their decimals by
// more than a short step may slip keep their ticks, and a step below a float's epsilon keeps its ticks beside
// zero.
TEST(TickValues, KeepTheirEndsAndTheirTicksBesideZeroAtAnyCountAndSize) {
    struct Row {
        const char* what;
        float min, max, step;
        double decimalStep;
        std::size_t count;
        int zeroMode = QVX_G_Axis::MultipleOfStep;
    };
    const Row rows[] = {
        {"0.1 over -1000..1000", -1000, 1000, 0.1f, 0.1, 20001},
        {"0.1 over 0..9000", 0, 9000, 0.1f, 0.1, 90001},
        {"0.3 over -2100..2100", -2100, 2100, 0.3f, 0.3, 14001},
        {"5e-8 over -1e-6..1e-6", -1e-6f, 1e-6f, 5e-8f, 5e-8, 41},
        {"1e-8 over 0..1e-6", 0, 1e-6f, 1e-8f, 1e-8, 101},
        {"0.02 from 734.84, whose float lies above it", 734.84f, 735.04f, 0.02f, 0.02, 11},
        {"0.02 up to -181.24", -181.44f, -181.24f, 0.02f, 0.02, 11},
        {"0.1 up to 838.1", 837, 838.1f, 0.1f, 0.1, 12},
        {"0.05 from the minimum 179.35 up to 179.95", 179.35f, 179.95f, 0.05f, 0.05, 13, QVX_G_Axis::FromMinimum},
        {"0.01 from the minimum -58.21 up to -58.09", -58.21f, -58.09f, 0.01f, 0.01, 13, QVX_G_Axis::FromMinimum},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        AxisFixture f(row.min, row.max);
        const std::vector<float> ticks = f.ticks(QVX_G_Axis::ValueStep, row.zeroMode, row.step);
        ASSERT_EQ(ticks.size(), row.count);
        EXPECT_EQ(ticks.front(), row.min);
        EXPECT_EQ(ticks.back(), row.max);
        // The roundings of a float of the range's size.
        const double rounding = 2 * std::max(std::fabs(row.min), std::fabs(row.max)) * FLT_EPSILON;
        for (std::size_t index = 0; index < ticks.size(); ++index)
            ASSERT_NEAR(ticks[index], row.min + static_cast<double>(index) * row.decimalStep,
                        std::max(rounding, 1e-5 * row.decimalStep))
                << index;
    }
}

// A range finer than the tolerance is walked through, not on past its end: the end's slack, a tolerance at the
// least, held the walk on for slack / step rounds that only repeated the last tick (for values of some 1e-17, as a
// graph of roundings shows, minutes of them).
TEST(TickValues, WalkARangeFinerThanTheToleranceOnlyToItsEnd) {
    const auto seconds = [](float scale) {
        AxisFixture f(-1 * scale, 2 * scale);
        std::vector<float> ticks;
        const auto start = std::chrono::steady_clock::now();
        for (int round = 0; round < 20; ++round)
            ticks = f.ticks(QVX_G_Axis::ValueStep, QVX_G_Axis::MultipleOfStep, 0.1f * scale);
        const std::chrono::duration<double> taken = std::chrono::steady_clock::now() - start;
        EXPECT_EQ(ticks.size(), 31U) << scale;
        EXPECT_EQ(ticks.front(), -1 * scale);
        EXPECT_EQ(ticks.back(), 2 * scale);
        return taken.count();
    };
    const double ratio = qvx::h::testing::medianTimeRatio([&] { return seconds(1e-12f); }, [&] { return seconds(1); }, 5);
    EXPECT_LT(ratio, 20) << "ticks of 1e-12 against ticks of 1";
}

TEST(TickValues, MergeAppendedValuesAndKeepEqualOnes) {
    AxisFixture f(0, 10);
    f.axis.setTickStepMode(QVX_G_Axis::ValueStep);
    f.axis.setTickStep(5);
    f.axis.appendTickValue(3.3f, false, false);
    f.axis.appendTickValue(5, false, false);
    const auto ticks = f.builder().computeTickValues(f.component());
    EXPECT_EQ(valuesOf(ticks), (std::vector<float>{0, 3.3f, 5, 5, 10}));
    EXPECT_TRUE(ticks[1].withText);

    AxisFixture fine(0, 1e6f);
    fine.axis.setTickStepMode(QVX_G_Axis::ValueStep);
    fine.axis.setTickStep(1);  // a million ticks: none are generated
    fine.axis.appendTickValue(7, false, false);
    EXPECT_EQ(fine.ticks(), (std::vector<float>{7}));

    AxisFixture only(0, 10);
    only.axis.appendTickValue(8, false, true);
    only.axis.appendTickValue(2, true, true);
    const auto explicit_ticks = only.builder().computeTickValues(only.component());
    EXPECT_EQ(valuesOf(explicit_ticks), (std::vector<float>{8, 2}));
    EXPECT_FALSE(explicit_ticks[0].withText);
}

TEST(NiceStep, RoundsToOneTwoOrFive) {
    const std::pair<float, float> rows[] = {{3, 5},  {1.5f, 2}, {0.7f, 1}, {0.3f, 0.5f},
                                            {7, 10}, {0, 1},    {-2, 1},   {std::nanf(""), 1},
                                            {0.1f, 0.1f}, {0.2f, 0.2f}, {0.05f, 0.05f}, {2e-5f, 2e-5f},
                                            {0.11f, 0.2f}};
    for (const auto& [raw, nice] : rows)
        EXPECT_FLOAT_EQ(niceStep(raw), nice) << raw;
    EXPECT_TRUE(std::isinf(niceStep(INFINITY)));
}

TEST(AxisBuilder, CrossesTheOtherAxisAtZeroOrItsNearerEnd) {
    struct Row {
        float otherMin, otherMax, crossing;
    };
    // A range narrower than the tolerance does not hold 0 for being within the tolerance of it.
    for (const Row row : {Row{2, 9, 2}, Row{-9, -2, -2}, Row{-3, 5, 0}, Row{4, 4, 4}, Row{-5, -1e-9f, 0},
                          Row{-3e-20f, -1e-20f, -1e-20f}, Row{1e-20f, 3e-20f, 1e-20f}, Row{0, 3e-20f, 0}}) {
        SCOPED_TRACE(row.otherMin);
        AxisFixture f(0, 10);
        f.other.setValueRange(row.otherMin, row.otherMax);
        const auto axis = f.builder().buildAxis();
        EXPECT_EQ(axis->name(), "Axis 0");
        // The axis line lies at the crossing value on y.
        const float expected_y = f.provider->map({0, row.crossing}).y;
        EXPECT_FLOAT_EQ(axis->endPoints().first.y, expected_y);
    }
}

TEST(AxisBuilder, PutsTextsOfACentredXAxisBelowIt) {
    AxisFixture f(0, 10);
    f.other.setValueRange(-1, 1);
    const auto axis = QSharedPointer<Axis>::create(f.provider, 0, 0, 10);
    EXPECT_EQ(f.builder().autoTextSide(axis), RightOfAxis);
    axis->setCrossing(-0.5f, 0);
    EXPECT_EQ(f.builder().autoTextSide(axis), RightOfAxis);
    axis->setCrossing(0.5f, 0);
    EXPECT_EQ(f.builder().autoTextSide(axis), LeftOfAxis);
}

/// The tick values of the "Ticks" segment of a built axis.
std::vector<float> builtTicks(const QSharedPointer<Axis>& axis)
{
    std::vector<float> values;
    for (const auto& child : axis->children()[0]->children())
        values.push_back(child.dynamicCast<Tick>()->value());
    return values;
}

TEST(AxisBuilder, ThinsTicksThatStandTooClose) {
    AxisFixture f(0, 10, 50);  // one step of 1 is 5 device units, below 1.5 text heights
    f.axis.setTickStepMode(QVX_G_Axis::ValueStep);
    f.axis.setTickStep(1);
    EXPECT_EQ(builtTicks(f.builder().buildAxis()), (std::vector<float>{0, 2, 4, 6, 8, 10}));

    AxisFixture appended(0, 10, 50);
    appended.axis.setTickStepMode(QVX_G_Axis::ValueStep);
    appended.axis.setTickStep(5);
    appended.axis.appendTickValue(5.1f, true, false);
    appended.axis.appendTickValue(5.3f, true, false);
    EXPECT_EQ(builtTicks(appended.builder().buildAxis()), (std::vector<float>{0, 5.1f, 5.3f, 10}));
}

TEST(AxisBuilder, HangsTicksAndTextsInTheTextColour) {
    AxisFixture f(0, 10);
    f.axis.setTickStepMode(QVX_G_Axis::ValueStep);
    f.axis.setTickStep(5);
    f.axis.setTextColor(6);
    f.axis.setColor(3);
    f.axis.setDimText(QStringLiteral("x [m]"));
    const auto axis = f.builder().buildAxis();
    ASSERT_EQ(axis->children().size(), 2u);
    EXPECT_EQ(axis->children()[0]->name(), "Ticks");
    EXPECT_EQ(axis->children()[1]->name(), "Dimension Text");
    EXPECT_EQ(axis->style().colorIndex, 3);
    const auto& ticks = axis->children()[0]->children();
    ASSERT_EQ(ticks.size(), 3u);
    EXPECT_EQ(ticks[0]->style().colorIndex, 6);
    EXPECT_EQ(ticks[0]->children().size(), 1u);

    f.drawer.clear();
    axis->draw(&f.drawer);
    std::vector<std::string> texts;
    for (const DrawCall& call : f.drawer.calls("Text"))
        texts.push_back(call.text);
    EXPECT_THAT(texts, testing::ElementsAre("0.00", "5.00", "10.00", "x [m]"));
}

void shout(float value, QString& text, QVX_G_Axis* axis)
{
    text = QStringLiteral("%1!").arg(value) + (axis ? QString() : QStringLiteral("?"));
}

TEST(AxisBuilder, TickTextsOutliveTheirAxisWithoutReachingIt) {
    auto f = std::make_unique<AxisFixture>(0, 10);
    f->axis.setTickStepMode(QVX_G_Axis::ValueStep);
    f->axis.setTickStep(10);
    f->axis.setCallbackValue2TickText(&shout);
    f->axis.setDimensionPrecision(1);
    const auto axis = f->builder().buildAxis();
    RecordingDraw drawer;
    axis->draw(&drawer);
    EXPECT_EQ(drawer.calls("Text")[0].text, "0!");
    f->axis = QVX_G_Axis();  // the data is replaced, the token stays with the axis
    f->axis.setCallbackValue2TickText(&shout);
    QVX_G_Axis* gone = new QVX_G_Axis(f->axis);
    AxisBuilder builder(*gone->imp(), *f->other.imp(), f->provider, 0, &drawer);
    gone->setTickStepMode(QVX_G_Axis::ValueStep);
    gone->setTickStep(10);
    gone->setDimensionPrecision(1);
    const auto orphan = builder.buildAxis();
    delete gone;
    drawer.clear();
    orphan->draw(&drawer);
    EXPECT_EQ(drawer.calls("Text")[0].text, "0.0");
}

// A tick text shows a float's value to every decimal asked for, up to the 149 that its exact value can have, however
// many a program asks for: by the axis's own formatting, for an axis that is gone, and for a tick without callback.
TEST(AxisBuilder, TickTextsShowAtMostTheDecimalsAFloatHas) {
    constexpr int float_decimals = 149;  // 2^-149, the smallest float, has that many
    for (const int precision : {3, float_decimals, float_decimals + 1, 1000000, std::numeric_limits<int>::max()}) {
        SCOPED_TRACE(precision);
        const std::string expected = "0." + std::string(std::min(precision, float_decimals), '0');
        auto f = std::make_unique<AxisFixture>(0, 10);
        f->axis.setTickStepMode(QVX_G_Axis::ValueStep);
        f->axis.setTickStep(10);
        f->axis.setDimensionPrecision(precision);
        RecordingDraw drawer;
        f->builder().buildAxis()->draw(&drawer);
        EXPECT_EQ(drawer.calls("Text")[0].text, expected);

        QVX_G_Axis* gone = new QVX_G_Axis(f->axis);
        AxisBuilder builder(*gone->imp(), *f->other.imp(), f->provider, 0, &drawer);
        const auto orphan = builder.buildAxis();
        delete gone;
        drawer.clear();
        orphan->draw(&drawer);
        EXPECT_EQ(drawer.calls("Text")[0].text, expected);

        const auto axis = f->component();
        const auto tick = QSharedPointer<Tick>::create(axis, 0.0f, true, 1);
        TickText text(tick, 1);
        text.setPrecision(precision);
        drawer.clear();
        text.draw(&drawer);
        ASSERT_EQ(drawer.calls("Text").size(), 1u);
        EXPECT_EQ(drawer.calls("Text")[0].text, expected);
    }
}

/// The tick texts drawn by `axis`.
std::vector<std::string> tickTextsOf(const QSharedPointer<Axis>& axis) {
    RecordingDraw drawer;
    axis->children()[0]->draw(&drawer);
    std::vector<std::string> texts;
    for (const DrawCall& call : drawer.calls("Text"))
        texts.push_back(call.text);
    return texts;
}

// Tick texts take as many decimals as neighbouring ticks need to read differently and as far apart as they are (to
// the floats' own spacing), never fewer than the axis's decimals, and a power of ten where the digits written out
// would be longer than every digit a float has.
TEST(AxisBuilder, TickTextsTellNeighbouringTicksApart) {
    struct Row {
        float min, max, step;
        int decimals;
        std::vector<std::string> texts;
    };
    const Row rows[] = {
        {1.0001f, 1.0009f, 0.0002f, 2, {"1.0002", "1.0004", "1.0006", "1.0008"}},
        {0.001f, 0.002f, 0.00025f, 2, {"0.00100", "0.00125", "0.00150", "0.00175", "0.00200"}},
        {3.0e38f, 3.2e38f, 0.05e38f, 2, {"3.00e38", "3.05e38", "3.10e38", "3.15e38", "3.20e38"}},
        {1e-30f, 5e-30f, 1e-30f, 2, {"1.00e-30", "2.00e-30", "3.00e-30", "4.00e-30", "5.00e-30"}},
        {0, 1e9f, 2.5e8f, 2, {"0.00", "2.50e8", "5.00e8", "7.50e8", "1.00e9"}},
        {0, 1e8f, 2.5e7f, 2, {"0.00", "25000000.00", "50000000.00", "75000000.00", "100000000.00"}},
        {0, 1, 0.25f, 0, {"0.00", "0.25", "0.50", "0.75", "1.00"}},
        {123456, 123456.3f, 0.1f, 2, {"123456.00", "123456.10", "123456.20", "123456.30"}},  // 123456.1015625 …
        {1, 1.00000024f, 1.1920929e-7f, 2, {"1.0000000", "1.0000001", "1.0000002"}},         // a float apart
        {0, 10, 5, 2, {"0.00", "5.00", "10.00"}},
        {0, 10, 5, 0, {"0", "5", "10"}},
        {-0.3f, 0.3f, 0.3f, 1, {"-0.3", "0.0", "0.3"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.min << " to " << row.max << " by " << row.step);
        AxisFixture f(row.min, row.max, 10000);  // long enough for every text to show
        f.axis.setTickStepMode(QVX_G_Axis::ValueStep);
        f.axis.setTickStep(row.step);
        f.axis.setDimensionPrecision(row.decimals);
        EXPECT_EQ(tickTextsOf(f.builder().buildAxis()), row.texts);
    }
}

// A tick text that would run into the one before is left out, its tick kept: texts 12 units wide on ticks 12.5
// apart (x) and 10 wide on ticks 10 apart (y, after the ticks themselves are thinned) show every second one.
TEST(AxisBuilder, ThinsTickTextsThatWouldRunIntoOneAnother) {
    AxisFixture x(1.0001f, 1.0009f, 100);
    x.axis.setTickStepMode(QVX_G_Axis::ValueStep);
    x.axis.setTickStep(0.0001f);
    const auto xAxis = x.builder().buildAxis();
    EXPECT_EQ(builtTicks(xAxis).size(), 9u);
    EXPECT_EQ(tickTextsOf(xAxis), (std::vector<std::string>{"1.0001", "1.0003", "1.0005", "1.0007", "1.0009"}));

    AxisFixture y(0, 10, 100);  // the y axis runs from -1 to 1 over 100 units
    y.axis.setTickStepMode(QVX_G_Axis::ValueStep);
    y.axis.setTickStep(0.1f);
    const auto yAxis = y.builder(1).buildAxis();
    EXPECT_EQ(builtTicks(yAxis).size(), 11u);
    EXPECT_EQ(tickTextsOf(yAxis), (std::vector<std::string>{"-1.00", "-0.60", "-0.20", "0.20", "0.60", "1.00"}));

    // Ticks given in their own order are thinned along the axis: 0.1 stands beside 0, not beside 10.
    AxisFixture given(0, 10, 100);
    given.axis.setTickStepMode(QVX_G_Axis::AppendedOnly);
    for (const float value : {0.0f, 10.0f, 0.1f})
        given.axis.appendTickValue(value, true, true);
    const auto givenAxis = given.builder().buildAxis();
    EXPECT_EQ(builtTicks(givenAxis), (std::vector<float>{0, 10, 0.1f}));
    EXPECT_EQ(tickTextsOf(givenAxis), (std::vector<std::string>{"0.00", "10.00"}));
}

TEST(AxisBuilder, DrawsTheAxisWithoutTicksForAStepTooFineToShow) {
    AxisFixture f(0, 10);
    f.axis.setTickStepMode(QVX_G_Axis::ValueStep);
    f.axis.setTickStep(1e-9f);
    const auto axis = f.builder().buildAxis();
    EXPECT_TRUE(axis->children()[0]->children().empty());
    RecordingDraw drawer;
    axis->draw(&drawer);
    EXPECT_EQ(drawer.calls("Fillarea").size(), 1u);
    EXPECT_FALSE(drawer.calls("Polyline").empty());
}

TEST(ProjectionOverlap, TellsWhichRangesOverlap) {
    ValueBox i;
    EXPECT_EQ(projectionOverlap({0, 0, 2, 2}, {1, 1, 3, 3}, i), OverlapInX | OverlapInY);
    EXPECT_EQ(i.minX, 1);
    EXPECT_EQ(projectionOverlap({0, 0, 2, 2}, {1, 5, 3, 6}, i), OverlapInX);
    EXPECT_EQ(i.minY, -999999);
    EXPECT_EQ(projectionOverlap({0, 0, 2, 2}, {5, 1, 6, 3}, i), OverlapInY);
    EXPECT_EQ(i.maxX, 999999);
    EXPECT_EQ(projectionOverlap({0, 0, 2, 2}, {5, 5, 6, 6}, i), 0);
}

TEST(AxisBuilder, MovesTheDimensionTextClearOfTheTickTexts) {
    AxisFixture f(0, 10);
    f.axis.setTickStepMode(QVX_G_Axis::TickStepMode(9));  // no ticks: the tick box stays unset
    f.axis.setDimText(QStringLiteral("abcd"));
    const auto axis = f.builder().buildAxis();
    RecordingDraw drawer;
    drawer.setTextHeight(4);
    axis->draw(&drawer);
    const auto texts = drawer.calls("Text");
    ASSERT_EQ(texts.size(), 1u);
    // The axis ends at 100 + the head length 0.03, the text hangs 5.4 below it (1.35 text heights); it is
    // moved along the axis by its own extent (8 wide, 4 high: at most its diagonal) plus 3.
    EXPECT_NEAR(texts[0].points[0].x, 100.03f + 8 + 3, 1e-4);
    EXPECT_NEAR(texts[0].points[0].y, 50 - 5.4f, 1e-4);
}

TEST(AxisBuilder, MovesTheDimensionTextOfAYAxisUpClearOfItsTickTexts) {
    // The y axis runs from -1 to 1 over 100 units at x = 0 with ticks every 0.5; texts 4 high stand 5.4 to
    // its left, written upwards and centred on their ticks: "1.00" covers y 96 to 104. "[-]" at the axis end
    // (100.03) covers 97.03 to 103.03 and moves up by those 6 units plus 3.
    AxisFixture f(0, 10);
    f.axis.setTickStepMode(QVX_G_Axis::ValueStep);
    f.axis.setTickStep(0.5f);
    const auto axis = f.builder(1).buildAxis();
    RecordingDraw drawer;
    axis->draw(&drawer);
    const auto texts = drawer.calls("Text");
    ASSERT_EQ(texts.size(), 6u);
    EXPECT_EQ(texts[4].text, "1.00");
    EXPECT_EQ(texts[5].text, "[-]");
    EXPECT_NEAR(texts[5].points[0].x, -5.4f, 1e-4);
    EXPECT_NEAR(texts[5].points[0].y, 100.03f + 6 + 3, 1e-4);
}

TEST(AxisBuilder, TurnsAutomaticValueTextsWhenTicksCrowd) {
    // One value is 5 device units: appended ticks 0.2 apart stand 1 unit apart, closer than half a text
    // height (2) plus the mean width of two tick marks (1).
    struct Row {
        const char* what;
        std::vector<float> appended;
        int alignH, alignV;
    };
    const Row rows[] = {
        {"apart: along the axis, centred below it", {2, 8}, 2, 2},
        {"crowded: along the axis, aligned as across", {5, 5.2f}, 3, 3},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        AxisFixture f(0, 10, 50);
        f.axis.setValTextDirection(QVX_G_Axis::AutoDirection);
        for (const float value : row.appended)
            f.axis.appendTickValue(value, true, true);
        const auto axis = f.builder().buildAxis();
        const DrawStyle style = axis->children()[0]->style();
        EXPECT_EQ(style.textAlignH, row.alignH);
        EXPECT_EQ(style.textAlignV, row.alignV);
        EXPECT_EQ(style.textDirection.x(), 1);
    }
}

}  // namespace
