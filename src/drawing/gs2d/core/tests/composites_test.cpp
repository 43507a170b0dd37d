/*
 * Checks how render_builtin_composites turns linear dimensions, callouts and axes into plain
 * texts, polylines and polygons. The tests build a Path, with a style table in its Group for
 * dimensions and callouts, and pass both to the function with a RecordingRenderer, whose recorded
 * groups they then read. The renderer's text_width and text_height set the label size, so expected
 * positions follow from simple arithmetic. pieces_of sorts recorded paths by kind but keeps their
 * order, and the tests index into that order. Several tests repeat a layout with values whose
 * squares, sums or differences exceed the largest float.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <boost/qvm/error.hpp>
#include <cfloat>
#include <cmath>
#include <numbers>

#include "qvx/gs/vg/renderer.h"
#include "qvx/gs/vg/xform.h"
#include "recording_renderer.h"

namespace qvx::gs::vg {
namespace {

using testing::RecordingRenderer;

MATCHER_P2(IsNear, x, y, "") {
    // The tolerance is absolute, so it suits coordinates of ordinary size; tests with coordinates
    // far from zero use EXPECT_FLOAT_EQ or a tolerance scaled to the value instead. A NaN
    // coordinate fails the match, because its comparison is false.
    return std::abs(arg.x - x) < 1e-4 && std::abs(arg.y - y) < 1e-4;
}

// Builds the smallest group that a dimension can be drawn from: one style, and one path that
// refers to it by index 0. The text "100" is fixed and does not influence the layout here, since
// the renderer is told how large a label is.
Group dimension_group(DimensionStyle style, Point start, Point end) {
    Group group;
    group.dimstyles.push_back(style);
    Path path;
    path.linear_dimension = LinearDimension{0, start, end, "100"};
    group.paths.push_back(path);
    return group;
}

/// The drawn pieces of one composite, sorted by kind.
struct Pieces {
    std::vector<Text> labels;
    // For a dimension that draws everything, entries 0 and 1 are the extension lines at start and
    // end, and the dimension line follows, in one part or in two.
    std::vector<std::vector<Point>> lines;
    std::vector<std::vector<Point>> arrowheads;
};

// Takes the first of text, polyline and polygon that a path holds and skips a path with none of
// them. It also checks that each polyline uses stroke 0 and each polygon pattern 0.
Pieces pieces_of(const Group& group) {
    Pieces pieces;
    for (const Path& path : group.paths) {
        if (path.text) {
            pieces.labels.push_back(*path.text);
        } else if (path.polyline) {
            EXPECT_EQ(path.stroke, 0);
            pieces.lines.push_back(*path.polyline);
        } else if (path.polygon) {
            EXPECT_EQ(path.pattern, 0);
            pieces.arrowheads.push_back(*path.polygon);
        }
    }
    return pieces;
}

// Draws a dimension from the origin to `end` with a label of the given size. The default end lies
// 100 along +x, which makes positions along the line readable as percentages.
Pieces draw_dimension(const DimensionStyle& style, float label_width, float label_height = 10, Point end = {100, 0}) {
    RecordingRenderer renderer;
    renderer.text_width = label_width;
    renderer.text_height = label_height;
    const Group group = dimension_group(style, {0, 0}, end);
    EXPECT_TRUE(render_builtin_composites(renderer, group, group.paths[0]));
    EXPECT_EQ(renderer.groups.size(), 1u);
    // ASSERT macros return without a value and so cannot be used in a function that returns one.
    // When nothing was recorded, an empty result lets the caller's own size checks fail instead of
    // indexing an empty vector.
    return renderer.groups.empty() ? Pieces{} : pieces_of(renderer.groups[0]);
}

TEST(LinearDimension, BreaksTheLineAroundALabelThatFits) {
    const Pieces pieces = draw_dimension(DimensionStyle{}, 20);
    ASSERT_EQ(pieces.labels.size(), 1u);
    EXPECT_THAT(pieces.labels[0].position, IsNear(50, -23));
    ASSERT_EQ(pieces.lines.size(), 4u);
    // The extension lines start at the measured points and run 30 outwards, 7 past the dimension
    // line at -23.
    EXPECT_THAT(pieces.lines[0], ::testing::ElementsAre(IsNear(0, 0), IsNear(0, -30)));
    EXPECT_THAT(pieces.lines[1], ::testing::ElementsAre(IsNear(100, 0), IsNear(100, -30)));
    // The label fits because 100 is greater than 2.5 * 10 + 20 = 45. The gap is exactly its width,
    // 50 - 10 = 40 to 50 + 10 = 60, and both parts start 7 outside the measured points.
    EXPECT_THAT(pieces.lines[2], ::testing::ElementsAre(IsNear(-7, -23), IsNear(40, -23)));
    EXPECT_THAT(pieces.lines[3], ::testing::ElementsAre(IsNear(107, -23), IsNear(60, -23)));
    // Arrowheads point outwards from inside the extension lines.
    ASSERT_EQ(pieces.arrowheads.size(), 2u);
    // The first corner is the tip, on the extension line; the other two lie 10 back from it and
    // 2.5 to either side.
    EXPECT_THAT(pieces.arrowheads[0], ::testing::ElementsAre(IsNear(0, -23), IsNear(10, -20.5), IsNear(10, -25.5)));
    EXPECT_THAT(pieces.arrowheads[1], ::testing::ElementsAre(IsNear(100, -23), IsNear(90, -25.5), IsNear(90, -20.5)));
}

TEST(LinearDimension, MovesALabelThatDoesNotFitPastTheEnd) {
    const Pieces pieces = draw_dimension(DimensionStyle{}, 80);
    ASSERT_EQ(pieces.labels.size(), 1u);
    // 100 is not greater than 2.5 * 10 + 80: the label moves by its height and two arrow sizes.
    EXPECT_THAT(pieces.labels[0].position, IsNear(130, -23));
    ASSERT_EQ(pieces.lines.size(), 3u);
    // With no label in the way the line is a single piece, and it stops at the measured points
    // instead of running 7 past them.
    EXPECT_THAT(pieces.lines[2], ::testing::ElementsAre(IsNear(0, -23), IsNear(100, -23)));
    ASSERT_EQ(pieces.arrowheads.size(), 2u);
    // The arrowheads now stand outside the span: their base corners are at -10 and 110, where a
    // label that fits has them at 10 and 90.
    EXPECT_THAT(pieces.arrowheads[0][1], IsNear(-10, -25.5));
    EXPECT_THAT(pieces.arrowheads[1][1], IsNear(110, -20.5));
}

TEST(LinearDimension, PlacesALabelTallerThanTheSquaresOfTheFloatsReachPastTheEnd) {
    // The square of 2e19 is 4e38, above the largest float of about 3.4e38, so a length computed by
    // squaring floats would be infinite for each of these heights. The width of 3e19 keeps the
    // label from fitting into 100.
    for (const float height : {2e19f, 1e30f, 3e38f}) {
        SCOPED_TRACE(height);
        const Pieces pieces = draw_dimension(DimensionStyle{}, 3e19f, height);
        ASSERT_EQ(pieces.labels.size(), 1u);
        // Past the end by its height and two arrow sizes, which the height outweighs.
        EXPECT_FLOAT_EQ(pieces.labels[0].position.x, height);
        EXPECT_FLOAT_EQ(pieces.labels[0].position.y, -23);
    }
}

TEST(LinearDimension, MeasuresPointsFartherApartThanTheSquaresOfTheFloatsReach) {
    const Pieces pieces = draw_dimension(DimensionStyle{}, 20, 10, {4e19f, 0});
    ASSERT_EQ(pieces.lines.size(), 4u);
    EXPECT_THAT(pieces.lines[0], ::testing::ElementsAre(IsNear(0, 0), IsNear(0, -30)));
    // Only y is compared exactly here: x is about 4e19, where neighbouring floats are far more
    // than 1e-4 apart.
    EXPECT_EQ(pieces.lines[1][1].y, -30);
    ASSERT_EQ(pieces.labels.size(), 1u);
    EXPECT_FLOAT_EQ(pieces.labels[0].position.x, 2e19f);
    EXPECT_FLOAT_EQ(pieces.labels[0].position.y, -23);
}

TEST(LinearDimension, KeepsTheDirectionOfPointsFartherApartThanTheFloatsReach) {
    // The distance of (3e38, 3e38) is beyond the floats; its direction is still the diagonal.
    const Pieces pieces = draw_dimension(DimensionStyle{}, 20, 10, {3e38f, 3e38f});
    ASSERT_FALSE(pieces.lines.empty());
    // The extension line is 30 long at right angles to the diagonal, so each of its components is
    // 30 / sqrt(2), about 21.2.
    const float across = 30 / std::sqrt(2.0f);
    EXPECT_THAT(pieces.lines[0], ::testing::ElementsAre(IsNear(0, 0), IsNear(across, -across)));
}

// Points each within the floats whose span or sum is beyond them: the label still stands at the middle, along the
// span, and the extension lines still run across it.
TEST(LinearDimension, DrawsASpanBeyondTheFloatsAlongItsDirection) {
    // The label's distance of 23 from the measured line, split evenly over both axes for the
    // diagonal case. The rows differ in what overflows: from -3e38 to 3e38 the difference is 6e38,
    // while from 2e38 to 3e38 only the sum of 5e38 is too large and the middle, 2.5e38, is still a
    // float.
    const float diagonal = 23 / std::sqrt(2.0f);
    const struct {
        Point start;
        Point end;
        Point label;
        float angle;
        Vector across;
    } cases[] = {
        {{-3e38f, 0}, {3e38f, 0}, {0, -23}, 0, {0, -30}},
        {{2e38f, 0}, {3e38f, 0}, {2.5e38f, -23}, 0, {0, -30}},
        {{0, -3e38f}, {0, 3e38f}, {23, 0}, std::numbers::pi_v<float> / 2, {30, 0}},
        {{-FLT_MAX, -FLT_MAX},
         {FLT_MAX, FLT_MAX},
         {diagonal, -diagonal},
         std::numbers::pi_v<float> / 4,
         {30 / std::sqrt(2.0f), -30 / std::sqrt(2.0f)}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.end.x);
        RecordingRenderer renderer;
        const Group group = dimension_group(DimensionStyle{}, row.start, row.end);
        ASSERT_TRUE(render_builtin_composites(renderer, group, group.paths[0]));
        ASSERT_EQ(renderer.groups.size(), 1u);
        const Pieces pieces = pieces_of(renderer.groups[0]);
        ASSERT_EQ(pieces.labels.size(), 1u);
        EXPECT_FLOAT_EQ(pieces.labels[0].position.x, row.label.x);
        EXPECT_FLOAT_EQ(pieces.labels[0].position.y, row.label.y);
        EXPECT_FLOAT_EQ(pieces.labels[0].angle, row.angle);
        ASSERT_FALSE(pieces.lines.empty());
        // The points are compared for equality, not nearness. Where a start coordinate is huge,
        // adding 21 or 30 rounds back to the same float, so the expected end is computed with the
        // same rounding.
        EXPECT_THAT(pieces.lines[0], ::testing::ElementsAre(row.start, row.start + row.across));
    }
}

// The label is 80 wide and would be moved to x = 130 if the line were drawn. Without a line there
// is nothing to make room for, so it stays at 50.
TEST(LinearDimension, WithoutADimensionLineKeepsTheLabelInTheMiddle) {
    DimensionStyle style;
    style.show_dim_line = false;
    const Pieces pieces = draw_dimension(style, 80);
    EXPECT_THAT(pieces.labels.at(0).position, IsNear(50, -23));
    EXPECT_EQ(pieces.lines.size(), 2u);  // only the extension lines
}

TEST(LinearDimension, DrawsTicksOnlyForAPositiveExtension) {
    // The float nearest to 0.001 lies just above it.
    for (const auto& [extension, ticks] : {std::pair{0.0f, 0u}, std::pair{0.001f, 2u}, std::pair{0.002f, 2u}}) {
        SCOPED_TRACE(extension);
        DimensionStyle style;
        style.show_ticks = true;
        style.show_arrows = false;
        // Extension lines, dimension line and arrowheads are all switched off, so the number of
        // polylines is the number of ticks.
        style.show_extension_lines = false;
        style.show_dim_line = false;
        style.extend_beyond_dim_line = extension;
        EXPECT_EQ(draw_dimension(style, 20).lines.size(), ticks);
    }
}

TEST(LinearDimension, DrawsNothingForABadStyleOrNoDistance) {
    RecordingRenderer renderer;
    // Points 0.01 apart already count as having no distance. The call still returns true, because
    // the path does hold a composite even though nothing is drawn for it.
    Group group = dimension_group(DimensionStyle{}, {0, 0}, {0.01f, 0});
    EXPECT_TRUE(render_builtin_composites(renderer, group, group.paths[0]));
    group = dimension_group(DimensionStyle{}, {0, 0}, {100, 0});
    // The group has one style, so 1 is the first index past the table; -1 below covers the other
    // side. Neither throws.
    group.paths[0].linear_dimension->dimstyle = 1;
    EXPECT_TRUE(render_builtin_composites(renderer, group, group.paths[0]));
    group.paths[0].linear_dimension->dimstyle = -1;
    EXPECT_TRUE(render_builtin_composites(renderer, group, group.paths[0]));
    EXPECT_TRUE(renderer.groups.empty());
}

/// The pieces of a callout to (100, 0) along +x with its texts' tops upwards, drawn with labels 20 wide and 4
/// (or `height`) high; the leader runs from the tail point (25, 0) and its middle is (62.5, 0).
Pieces draw_callout(std::vector<std::string> tail, std::vector<std::string> side, std::vector<std::string> opposite,
                    float height = 4) {
    RecordingRenderer renderer;
    renderer.text_height = height;
    Group group;
    group.dimstyles.emplace_back();
    Callout callout;
    callout.side = {0, -1};
    callout.tip = {100, 0};
    callout.direction = {1, 0};
    callout.tail_lines = std::move(tail);
    callout.side_lines = std::move(side);
    callout.opposite_lines = std::move(opposite);
    Path path;
    path.callout = callout;
    EXPECT_TRUE(render_builtin_composites(renderer, group, path));
    EXPECT_EQ(renderer.groups.size(), 1u);
    return renderer.groups.empty() ? Pieces{} : pieces_of(renderer.groups[0]);
}

TEST(Callout, StacksSideLinesAwayFromTheLeader) {
    const Pieces pieces = draw_callout({}, {"a", "b", "c"}, {});
    EXPECT_THAT(pieces.lines.at(0), ::testing::ElementsAre(IsNear(25, 0), IsNear(100, 0)));
    ASSERT_EQ(pieces.labels.size(), 3u);
    EXPECT_THAT(pieces.labels[0].position, IsNear(62.5, -10));
    EXPECT_THAT(pieces.labels[2].position, IsNear(62.5, -2));
    for (const Text& label : pieces.labels) {
        EXPECT_NEAR(label.angle, 0, 1e-6);  // horizontal
    }
}

TEST(Callout, CentresTheTailStackBeyondTheTailAndStacksTheOppositeLinesBelow) {
    const Pieces pieces = draw_callout({"a", "b"}, {}, {"c", "d"});
    ASSERT_EQ(pieces.labels.size(), 4u);
    // Each tail line ends at the tail point; the stack of two lines, 8 high, is centred on the leader, the
    // first line lowest.
    EXPECT_THAT(pieces.labels[0].position, IsNear(15, 2));
    EXPECT_THAT(pieces.labels[1].position, IsNear(15, -2));
    // Below the leader, the first line farthest from it.
    EXPECT_THAT(pieces.labels[2].position, IsNear(62.5, 6));
    EXPECT_THAT(pieces.labels[3].position, IsNear(62.5, 2));
}

TEST(Callout, StacksLinesTallerThanTheSquaresOfTheFloatsAwayFromTheLeader) {
    // The largest height gives a stack of 3 * 1e37 = 3e37, which is still a float; only the
    // squares of these values overflow.
    for (const float height : {4e19f, 1e30f, 1e37f}) {
        SCOPED_TRACE(height);
        const Pieces pieces = draw_callout({}, {"a", "b", "c"}, {}, height);
        ASSERT_EQ(pieces.labels.size(), 3u);
        // The middles of three lines stacked from the leader at (62.5, 0) towards -y, each taken from the
        // stack's whole height.
        const float tolerance = 1e-5f * height;
        EXPECT_NEAR(pieces.labels[0].position.y, -2.5f * height, tolerance);
        EXPECT_NEAR(pieces.labels[1].position.y, -1.5f * height, tolerance);
        EXPECT_NEAR(pieces.labels[2].position.y, -0.5f * height, tolerance);
    }
}

TEST(Callout, PutsAStackTallerThanTheFloatsAtTheLeader) {
    // Two lines of 2e38 make a stack of 4e38, which no float can hold. Every label, the tail lines
    // included, then falls back to the middle of the leader.
    const Pieces pieces = draw_callout({"a", "b"}, {"c", "d"}, {}, 2e38f);
    ASSERT_EQ(pieces.labels.size(), 4u);
    for (const Text& label : pieces.labels) {
        EXPECT_THAT(label.position, IsNear(62.5, 0));
    }
}

TEST(Callout, RunsItsLeaderAlongADirectionLongerThanTheSquaresOfTheFloatsReach) {
    // The leader is 75 long whatever the length of the direction, so a diagonal one covers 75 /
    // sqrt(2), about 53, on each axis. The tail is the tip minus that leg along the direction: for
    // (-2e19, 2e19) it is (100 + 53, -53).
    const float leg = 75 / std::sqrt(2.0f);
    const struct {
        Vector direction;
        Point tail;
    } cases[] = {{{1e20f, 0}, {25, 0}}, {{3e38f, 3e38f}, {100 - leg, -leg}}, {{-2e19f, 2e19f}, {100 + leg, -leg}}};
    for (const auto& row : cases) {
        SCOPED_TRACE(row.direction.x);
        RecordingRenderer renderer;
        Group group;
        group.dimstyles.emplace_back();
        Callout callout;
        callout.side = {0, -1};
        callout.tip = {100, 0};
        callout.direction = row.direction;
        Path path;
        path.callout = callout;
        ASSERT_TRUE(render_builtin_composites(renderer, group, path));
        ASSERT_EQ(renderer.groups.size(), 1u);
        const Pieces pieces = pieces_of(renderer.groups[0]);
        ASSERT_FALSE(pieces.lines.empty());
        EXPECT_THAT(pieces.lines[0], ::testing::ElementsAre(IsNear(row.tail.x, row.tail.y), IsNear(100, 0)));
    }
}

TEST(Callout, DrawsNothingWithoutDirectionOrStyle) {
    RecordingRenderer renderer;
    Group group;
    group.dimstyles.emplace_back();
    Path path;
    // A default callout has no direction. Once a direction is set below, only the style index of
    // -1 keeps it from being drawn.
    path.callout = Callout{};
    EXPECT_TRUE(render_builtin_composites(renderer, group, path));
    path.callout->direction = {1, 0};
    path.callout->dimstyle = -1;
    EXPECT_TRUE(render_builtin_composites(renderer, group, path));
    EXPECT_TRUE(renderer.groups.empty());
}

TEST(Axes, DrawsTwoArrowsWithLabels) {
    RecordingRenderer renderer;
    Path path;
    // The order of the drawn paths matters to the checks: entry 0 is the X line, entry 3 the Y
    // arrowhead, and entries 4 and 5 the labels. With unit axes the lines are 30 long and each
    // label stands 5 further on.
    path.axes = Axes{{0.1f, 0.1f}, {1, 0}, {0, 1}, "X", "Y", 10};
    ASSERT_TRUE(render_builtin_composites(renderer, Group{}, path));
    const Group& drawn = renderer.groups.at(0);
    ASSERT_EQ(drawn.paths.size(), 6u);
    EXPECT_THAT(*drawn.paths[0].polyline, ::testing::ElementsAre(IsNear(0.1, 0.1), IsNear(30.1, 0.1)));
    EXPECT_THAT(drawn.paths[3].polygon->front(), IsNear(0.1, 30.1));
    EXPECT_EQ(drawn.paths[4].text->text, "X");
    EXPECT_THAT(drawn.paths[4].text->position, IsNear(35.1, 0.1));
    EXPECT_EQ(drawn.paths[4].text->halign, 0);
    EXPECT_THAT(drawn.paths[5].text->position, IsNear(0.1, 35.1));
    EXPECT_EQ(drawn.paths[5].text->halign, 1);
}

TEST(Axes, PointsTheArrowsOfAxesLongerThanTheSquaresOfTheFloatsReachAlongThem) {
    RecordingRenderer renderer;
    Path path;
    path.axes = Axes{{0, 0}, {1e20f, 0}, {0, 3e37f}, "X", "Y", 10};
    ASSERT_TRUE(render_builtin_composites(renderer, Group{}, path));
    const Group& drawn = renderer.groups.at(0);
    ASSERT_EQ(drawn.paths.size(), 6u);
    // The base corners of each arrowhead lie a quarter of its size either side of the axis.
    EXPECT_FLOAT_EQ(std::abs(drawn.paths[2].polygon->at(1).y), 2.5f);
    EXPECT_FLOAT_EQ(std::abs(drawn.paths[3].polygon->at(1).x), 2.5f);
}

TEST(Axes, ThrowsForAnAxisOfLengthZero) {
    RecordingRenderer renderer;
    Path path;
    path.axes = Axes{{0, 0}, {1, 0}, {0, 0}, "X", "Y", 10};
    // Unlike a dimension without distance, which is silently skipped, a zero axis throws. The
    // exception comes before any group reaches the renderer, even though the X axis is valid.
    EXPECT_THROW(render_builtin_composites(renderer, Group{}, path), boost::qvm::zero_magnitude_error);
    EXPECT_TRUE(renderer.groups.empty());
}

TEST(Composites, APathWithoutACompositeCallsNothing) {
    RecordingRenderer renderer;
    EXPECT_FALSE(render_builtin_composites(renderer, Group{}, Path{}));
    // Adding both counts shows in one check that no group was rendered and no text was measured.
    EXPECT_EQ(renderer.groups.size() + renderer.measured, 0u);
}

}  // namespace
}  // namespace qvx::gs::vg
