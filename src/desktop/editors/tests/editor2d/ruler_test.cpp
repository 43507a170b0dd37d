/*
 * Checks the arithmetic and layout behind the rulers without painting them. ruler_step() picks a
 * distance from the scene length of one pixel, major_ticks() and minor_ticks() turn a range into
 * positions, and ruler_marks() gives the marks with their labels for one side of a view. The first
 * tests feed plain numbers; the later ones use a view that is sized but not shown.
 */
#include "editor2d/ruler.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <cmath>

#include "qvx/editors/editor_view.h"

namespace {

using namespace qvx::qt::graphics::detail;
using ::testing::DoubleEq;
using ::testing::ElementsAre;

TEST(Ruler, StepsAreTheFirstChoiceLongerThanTenPixels) {
    const struct {
        double pixel_length;
        double step;
    } cases[] = {
        {0.01, 0.2},  // ten pixels span exactly 0.1: the comparison is strict
        {0.001, 0.1}, {0.03, 0.5}, {0.5, 10}, {4.9, 50}, {25, 250},  // past the table: ten pixels
        {5, 100},                                                    // 50 is not longer than ten pixels of 5
        {-0.03, 0.5},                                                // a flipped axis steps by its length
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pixel_length);
        EXPECT_DOUBLE_EQ(ruler_step(c.pixel_length), c.step);
    }
}

TEST(Ruler, MajorTicksStartAtTheRangeTruncatedTowardZero) {
    // -7.3 / 5 is -1.46, truncated to -1, so the walk starts at -5. With a positive start the
    // first tick may lie before the range, as 0 does for 2..4.
    EXPECT_THAT(major_ticks(-7.3, 12, 5), ElementsAre(-5, 0, 5, 10));
    EXPECT_THAT(major_ticks(1300, 3800, 1250), ElementsAre(1250, 2500, 3750));
    EXPECT_THAT(major_ticks(2, 4, 5), ElementsAre(0));
    EXPECT_THAT(major_ticks(6, 9, 5), ElementsAre(5));
    EXPECT_TRUE(major_ticks(0, 10, 0).empty());
    EXPECT_TRUE(major_ticks(0, 10, std::nan("")).empty());
    // -0.3 / 5 truncates to negative zero, which would be labelled "-0" if its sign were kept.
    EXPECT_FALSE(std::signbit(major_ticks(-0.3, 12, 5).front()));
}

TEST(Ruler, FarCoordinatesEndTheWalk) {
    // Near 1e20 neighbouring doubles are 16384 apart, so adding 0.5 changes nothing and the walk
    // must stop instead of repeating the tick forever.
    EXPECT_EQ(major_ticks(1e20, 1e20 + 1e6, 0.5).size(), 1u);
    // Beyond the range of a 32-bit int, yet the ticks must come out exact.
    const std::vector<double> far = major_ticks(3e9, 3e9 + 2000, 500);
    EXPECT_THAT(far, ElementsAre(3e9, 3e9 + 500, 3e9 + 1000, 3e9 + 1500, 3e9 + 2000));
}

TEST(Ruler, MinorTicksStandOnlyBetweenMajorTicks) {
    EXPECT_THAT(minor_ticks({-5, 0}), ElementsAre(-5, -4, -3, -2, -1, 0));
    // Each interval yields six ticks, both ends included, so three intervals give 18 and the inner
    // major ticks appear twice.
    EXPECT_EQ(minor_ticks({-5, 0, 5, 10}).size(), 18u);
    EXPECT_TRUE(minor_ticks({5}).empty());
    EXPECT_TRUE(minor_ticks({}).empty());
}

TEST(Ruler, LabelsUseSixSignificantDigits) {
    // 999999 still fits in six digits; 1e6 needs seven and turns to the exponent form.
    const struct {
        double value;
        const char* text;
    } cases[] = {{0.5, "0.5"}, {-5, "-5"}, {100, "100"}, {999999, "999999"}, {1e6, "1e+06"}, {1250, "1250"}};
    for (const auto& c : cases) {
        EXPECT_EQ(ruler_label(c.value), QString::fromLatin1(c.text));
    }
}

// The smallest distance between neighbouring labelled ticks along one ruler, in pixels.
int closest_labels(const RulerMarks& marks, bool horizontal) {
    // Stays this large with fewer than two marks, so callers first assert that there are two.
    int closest = 1 << 30;
    for (std::size_t i = 1; i < marks.major.size(); ++i) {
        const QPoint gap = marks.major[i].at - marks.major[i - 1].at;
        closest = std::min(closest, std::abs(horizontal ? gap.x() : gap.y()));
    }
    return closest;
}

TEST(Ruler, EachRulerStepsByItsOwnAxis) {
    qvx::qt::graphics::EditorView view;
    view.resize(400, 300);
    const QFontMetrics metrics(view.font());
    // One pixel spans 0.001 in x and 1 in y.
    view.scale(1000, 1);
    view.setCenter(QPointF(0.1, 100), false);
    const RulerMarks left = ruler_marks(view, Qt::Vertical, metrics);
    const RulerMarks top = ruler_marks(view, Qt::Horizontal, metrics);
    ASSERT_GE(left.major.size(), 2u);
    ASSERT_FALSE(top.major.empty());
    // A step taken from the x axis would put the labels of this ruler less than a pixel apart.
    EXPECT_GE(closest_labels(left, false), 50);
    EXPECT_EQ(top.major.front().label, QStringLiteral("0"));
    EXPECT_LE(left.major.size(), 300u / 50 + 2);
    EXPECT_EQ(left.minor.size(), 6 * (left.major.size() - 1));
}

TEST(Ruler, AFlippedAxisKeepsItsLabels) {
    qvx::qt::graphics::EditorView view;
    view.resize(400, 300);
    view.scale(1, -1);
    const RulerMarks left = ruler_marks(view, Qt::Vertical, QFontMetrics(view.font()));
    ASSERT_GE(left.major.size(), 2u);
    // Upward y reverses the order of the marks on screen, which is why closest_labels() measures
    // absolute gaps.
    EXPECT_GE(closest_labels(left, false), 50);
    EXPECT_EQ(left.major.front().at.x(), 0);
}

TEST(Ruler, MarksStandOnTheirEdges) {
    qvx::qt::graphics::EditorView view;
    view.resize(400, 300);
    const QFontMetrics metrics(view.font());
    const RulerMarks top = ruler_marks(view, Qt::Horizontal, metrics);
    const RulerMarks left = ruler_marks(view, Qt::Vertical, metrics);
    ASSERT_FALSE(top.major.empty());
    ASSERT_FALSE(left.major.empty());
    for (const MajorMark& mark : top.major) {
        EXPECT_EQ(mark.at.y(), 0);
        // At scale 1 a mark rounded to a whole pixel is off by at most one unit from the number on
        // its label.
        EXPECT_NEAR(view.mapToScene(mark.at).x(), mark.label.toDouble(), 1.0);
        EXPECT_GT(mark.label_box.center().y(), 8);
    }
    for (const MajorMark& mark : left.major) {
        EXPECT_EQ(mark.at.x(), 0);
        EXPECT_GT(mark.label_box.left(), 8);
    }
}

}  // namespace
