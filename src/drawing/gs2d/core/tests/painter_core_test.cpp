/*
 * Checks how draw_path turns one path into calls on a Canvas, and where the QPainter and NanoVG
 * policies differ. RecordingCanvas logs each call as a word, so a test compares the whole
 * sequence, including the save and restore around it. The helper draw runs one path on a fresh
 * canvas, and group_with_tables supplies the strokes and patterns that paths refer to by index.
 * The last tests call drawing_angle and turned_text_box directly, because the log does not hold
 * text angles or box geometry.
 */
#include "qvx/gs/vg/painter_core.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <sstream>
#include <stdexcept>

namespace qvx::gs::vg {
namespace {

/// Writes every canvas call as a word, so that a test can compare what was drawn.
class RecordingCanvas : public Canvas {
  public:
    std::vector<std::string> calls;
    // The arguments of the latest draw_text call; the word "text" in the log does not carry them.
    float text_angle = 0;
    bool text_rotated = false;

    void save() override { calls.push_back("save"); }
    void restore() override { calls.push_back("restore"); }
    void set_fill(const RGBA& c) override { calls.push_back("fill-color " + text_of(c)); }
    void set_stroke(const RGBA& c, float width) override {
        // std::to_string writes six decimals, so a width of 2 is logged as "2.000000", whereas
        // text_of streams its numbers and yields short forms such as "0.2".
        calls.push_back("stroke-color " + text_of(c) + " " + std::to_string(width));
    }
    void begin_outline() override { calls.push_back("begin"); }
    // Coordinates are dropped: the log shows the kind and order of outline calls, not where they
    // go.
    void move_to(Point) override { calls.push_back("move"); }
    void line_to(Point) override { calls.push_back("line"); }
    void close_outline() override { calls.push_back("close"); }
    void add_circle(const Circle&) override { calls.push_back("circle"); }
    void add_arc(const CircleArc&) override { calls.push_back("arc"); }
    void add_rect(const Rect&) override { calls.push_back("rect"); }
    void begin_hole() override { calls.push_back("hole"); }
    void end_hole() override { calls.push_back("end-hole"); }
    void fill() override { calls.push_back("fill"); }
    void stroke() override { calls.push_back("stroke"); }
    void draw_text(const Text&, float angle, bool rotate) override {
        calls.push_back("text");
        text_angle = angle;
        text_rotated = rotate;
    }

  private:
    static std::string text_of(const RGBA& c) {
        std::ostringstream out;
        out << c.r << "," << c.g << "," << c.b << "," << c.a;
        return out.str();
    }
};

using ::testing::ElementsAre;

// Also checks that draw_path reports the path as handled, which holds even where the log shows
// only "save" and "restore".
std::vector<std::string> draw(const PainterPolicy& policy, const Group& group, const Path& path) {
    RecordingCanvas canvas;
    EXPECT_TRUE(draw_path(canvas, policy, group, path));
    return canvas.calls;
}

// Stroke 0 is blue and 2 wide, pattern 0 is solid red and pattern 1 has no solid colour. Index 1
// is thus already past the strokes, but still valid for the patterns.
Group group_with_tables() {
    Group group;
    group.strokes.push_back(Stroke{2, RGBA{0, 0, 1, 1}});
    group.patterns.push_back(Pattern{RGBA{1, 0, 0, 1}});
    group.patterns.push_back(Pattern{});  // no solid colour
    return group;
}

TEST(PainterPolicy, StrokesALineWithoutStrokeOnlyOnNanoVG) {
    Path path;
    path.line = Segment{{0, 0}, {10, 0}};
    // Without a stroke index the QPainter policy does not even begin an outline. NanoVG strokes
    // the line although no stroke colour has been set.
    EXPECT_THAT(draw(qpainter_policy(), Group{}, path), ElementsAre("save", "restore"));
    EXPECT_THAT(draw(nanovg_policy(), Group{}, path),
                ElementsAre("save", "begin", "move", "line", "stroke", "restore"));
}

TEST(PainterPolicy, FillsArcsOnlyOnNanoVG) {
    Path path;
    path.arc = CircleArc{{0, 0}, 10, 0, 1.5f};
    path.pattern = 0;
    // Both policies set the fill colour of pattern 0, but the QPainter policy then strokes the
    // arc, even though the path has no stroke index, while NanoVG fills it.
    EXPECT_THAT(draw(qpainter_policy(), group_with_tables(), path),
                ElementsAre("save", "fill-color 1,0,0,1", "begin", "arc", "stroke", "restore"));
    EXPECT_THAT(draw(nanovg_policy(), group_with_tables(), path),
                ElementsAre("save", "fill-color 1,0,0,1", "begin", "arc", "fill", "restore"));
}

TEST(PainterPolicy, APatternWithoutSolidFillsOnlyOnNanoVG) {
    Path path;
    path.polygon = std::vector<Point>{{0, 0}, {1, 0}, {1, 1}};
    path.pattern = 1;
    // Neither policy sets a fill colour for pattern 1. NanoVG fills all the same, so the result
    // depends on the fill already current on the canvas.
    EXPECT_THAT(draw(qpainter_policy(), group_with_tables(), path),
                ElementsAre("save", "begin", "move", "line", "line", "close", "restore"));
    EXPECT_THAT(draw(nanovg_policy(), group_with_tables(), path),
                ElementsAre("save", "begin", "move", "line", "line", "close", "fill", "restore"));
}

TEST(PainterCore, DrawsIndicesPastTheTablesInTheFallbackColour) {
    Path path;
    path.rect = Rect{};
    path.pattern = 5;
    path.stroke = 5;
    for (const PainterPolicy& policy : {qpainter_policy(), nanovg_policy()}) {
        // The tables hold two patterns and one stroke, so index 5 is past both. The fallback
        // colour serves fill and stroke alike, with a stroke width of 1, and both policies agree.
        EXPECT_THAT(draw(policy, group_with_tables(), path),
                    ElementsAre("save", "fill-color 1,0.2,1,1", "stroke-color 1,0.2,1,1 1.000000", "begin", "rect",
                                "fill", "stroke", "restore"));
    }
}

TEST(PainterCore, ThrowsForNegativeIndicesAndRestoresTheCanvas) {
    for (const bool stroke : {false, true}) {
        Path path;
        // An empty polygon is still a shape, so the path is not turned away before its indices are
        // looked up.
        path.polygon = std::vector<Point>{};
        (stroke ? path.stroke : path.pattern) = -1;
        RecordingCanvas canvas;
        EXPECT_THROW(draw_path(canvas, qpainter_policy(), group_with_tables(), path), std::out_of_range);
        // The exception leaves draw_path only after the canvas state has been restored; otherwise
        // a caller that catches it would go on drawing with changed state.
        EXPECT_EQ(canvas.calls.back(), "restore");
    }
}

TEST(PainterCore, DrawsOnlyTheFirstShape) {
    Path path;
    path.polygon = std::vector<Point>{{0, 0}, {1, 0}};
    // The polygon wins over the text, so no "text" word is logged. Its two points are enough to be
    // outlined and closed, unlike a polyline with a single point.
    path.text = Text{};
    path.stroke = 0;
    EXPECT_THAT(
        draw(qpainter_policy(), group_with_tables(), path),
        ElementsAre("save", "stroke-color 0,0,1,1 2.000000", "begin", "move", "line", "close", "stroke", "restore"));
}

TEST(PainterCore, LeavesCompositesAndEmptyPathsToTheExpansion) {
    RecordingCanvas canvas;
    Path path;
    path.linear_dimension = LinearDimension{};
    // The false result separates these paths from the ones that are handled but draw nothing; the
    // helper draw cannot be used here because it expects true.
    EXPECT_FALSE(draw_path(canvas, qpainter_policy(), Group{}, path));
    EXPECT_FALSE(draw_path(canvas, nanovg_policy(), Group{}, Path{}));
}

TEST(PainterCore, SmallCirclesAndShortPolylinesDrawNothingButCount) {
    Path circle;
    // A radius of 1e-6 is still too small, and 2e-6 further down is drawn. The larger circle has
    // neither stroke nor pattern, so its outline is begun but neither filled nor stroked.
    circle.circle = Circle{{0, 0}, 1e-6f};
    Path polyline;
    polyline.polyline = std::vector<Point>{{0, 0}};
    for (const Path& path : {circle, polyline}) {
        EXPECT_THAT(draw(qpainter_policy(), Group{}, path), ElementsAre("save", "restore"));
    }
    circle.circle->radius = 2e-6f;
    EXPECT_THAT(draw(qpainter_policy(), Group{}, circle), ElementsAre("save", "begin", "circle", "restore"));
}

TEST(PainterPolicy, TriesHoleMembersInItsOwnOrder) {
    Path path;
    path.rect = Rect{{0, 0}, {10, 10}, {}};
    Path hole;
    // This hole holds both a circle and a polygon, so the log reveals which member a policy tries
    // first: the polygon for QPainter, the circle for NanoVG. The second hole has only a line, and
    // neither policy opens a hole for it.
    hole.circle = Circle{{5, 5}, 0};
    hole.polygon = std::vector<Point>{{1, 1}, {2, 1}, {2, 2}};
    Path line_hole;
    line_hole.line = Segment{};
    path.holes = {hole, line_hole};
    EXPECT_THAT(draw(qpainter_policy(), Group{}, path),
                ElementsAre("save", "begin", "rect", "hole", "move", "line", "line", "close", "end-hole", "restore"));
    EXPECT_THAT(draw(nanovg_policy(), Group{}, path),
                ElementsAre("save", "begin", "rect", "hole", "circle", "end-hole", "restore"));
    // A QPainter checks the radius of a hole circle; NanoVG does not.
    path.holes = {Path{}};
    path.holes[0].circle = Circle{{5, 5}, 0};
    // The hole is opened before the radius is checked, so the QPainter policy logs an empty
    // "hole", "end-hole" pair.
    EXPECT_THAT(draw(qpainter_policy(), Group{}, path),
                ElementsAre("save", "begin", "rect", "hole", "end-hole", "restore"));
    EXPECT_THAT(draw(nanovg_policy(), Group{}, path),
                ElementsAre("save", "begin", "rect", "hole", "circle", "end-hole", "restore"));
}

TEST(PainterPolicy, TurnsTextsForReadabilityAtItsOwnLimits) {
    constexpr float pi = 3.1415927f;
    struct Case {
        bool nanovg;
        std::int32_t orientation;
        float angle;
        float drawn;
    };
    // Only orientation 1 is turned for readability. The QPainter rows put its limits between 1.47
    // and 1.5 and between -1.7 and -1.6, and a negative angle turns further down, to -1.7 - pi.
    // NanoVG turns at a quarter revolution and adds pi on both sides, so -1.6 becomes about 1.54.
    const Case cases[] = {
        {false, 1, 1.5f, 1.5f + pi},
        {false, 1, 1.47f, 1.47f},
        {false, 1, -1.6f, -1.6f},
        {false, 1, -1.7f, -1.7f - pi},
        {false, 0, 2.0f, 2.0f},
        {true, 1, 2.0f, 2.0f + pi},
        {true, 1, 1.5707964f, 1.5707964f + pi},
        {true, 1, 1.5f, 1.5f},
        {true, 1, -1.6f, -1.6f + pi},
        {true, 0, 2.0f, 2.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.nanovg << " " << c.orientation << " " << c.angle);
        Text text;
        text.orientation = c.orientation;
        text.angle = c.angle;
        EXPECT_FLOAT_EQ(drawing_angle(text, c.nanovg ? nanovg_policy() : qpainter_policy()), c.drawn);
    }
}

// A text turned by more than half a revolution is drawn in the direction of its turn, within one revolution, so
// that the back ends turn it exactly; a readable one points rightwards, whichever way round its turn came.
TEST(PainterPolicy, TurnsTextsOfMoreThanHalfARevolutionByTheirOwnDirection) {
    for (const bool nanovg : {false, true}) {
        for (const std::int32_t orientation : {0, 1}) {
            for (const float angle : {7.0f, -7.0f, 4.0f, 1e7f, -2.5e8f, 1e30f, -3e38f}) {
                SCOPED_TRACE(::testing::Message() << nanovg << " " << orientation << " " << angle);
                Text text;
                text.orientation = orientation;
                text.angle = angle;
                const double drawn = drawing_angle(text, nanovg ? nanovg_policy() : qpainter_policy());
                // An angle of 7 has to come back reduced, for example as 7 - 2 * pi, about 0.72,
                // while 4 may stay as it is when not turned for readability.
                EXPECT_LE(std::abs(drawn), 2 * std::numbers::pi);
                // Along the turn (or against it, turned for readability): the sine of the difference is 0.
                const double along =
                    std::cos(drawn) * std::sin(double{angle}) - std::sin(drawn) * std::cos(double{angle});
                // The expression is sin(angle - drawn), which is 0 for any difference that is a
                // multiple of pi. Whole revolutions and the half turn for readability therefore
                // both pass.
                EXPECT_NEAR(along, 0, 1e-6);
                if (orientation == 1) {
                    // 1.6708 is 0.1 past a quarter turn. The slack is needed because the QPainter
                    // policy leaves angles slightly beyond a quarter turn, such as -1.6, as they
                    // are.
                    EXPECT_GT(std::cos(drawn), std::cos(1.6708)) << "readable, not upside down";
                }
            }
        }
    }
}

TEST(PainterPolicy, DrawsTinyAnglesUnturnedOnlyOnNanoVG) {
    Path path;
    path.text = Text{};
    // Both policies still draw the text; they differ only in the rotate flag passed to draw_text.
    path.text->angle = 0.00005f;
    for (const auto& [policy, rotated] : {std::pair{qpainter_policy(), true}, std::pair{nanovg_policy(), false}}) {
        RecordingCanvas canvas;
        draw_path(canvas, policy, Group{}, path);
        EXPECT_EQ(canvas.text_rotated, rotated);
    }
}

TEST(TurnedTextBox, TurnsTheBoxAboutTheAnchor) {
    // Left and top are relative to the anchor, so the unturned origin is (100 - 10, 50 - 5) = (90,
    // 45), with the width along u and the height along v.
    const OBB flat = turned_text_box({100, 50}, 0, -10, -5, 20, 10);
    EXPECT_EQ(flat, (OBB{{90, 45}, {20, 0}, {0, 10}}));
    // A quarter turn clockwise on the screen: the baseline runs down, the box's bottom lies to the left.
    const OBB turned = turned_text_box({100, 50}, 1.5707964f, -10, -5, 20, 10);
    // A quarter turn maps (x, y) to (-y, x): the corner offset (-10, -5) becomes (5, -10), which
    // puts the origin at (105, 40). In the same way u becomes (0, 20) and v (-10, 0).
    EXPECT_NEAR(turned.origin.x, 105, 1e-4);
    EXPECT_NEAR(turned.origin.y, 40, 1e-4);
    EXPECT_NEAR(turned.u.x, 0, 1e-4);
    EXPECT_NEAR(turned.u.y, 20, 1e-4);
    EXPECT_NEAR(turned.v.x, -10, 1e-4);
    EXPECT_NEAR(turned.v.y, 0, 1e-4);
}

// A box beyond the largest float cannot be turned without answering no number where a side is not turned at all.
TEST(TurnedTextBox, IsThePointAtTheAnchorWhenTheBoxIsBeyondFloats) {
    const float inf = std::numeric_limits<float>::infinity();
    const float largest = std::numeric_limits<float>::max();
    const struct {
        float left, top, width, height;
    } boxes[] = {{-inf, -5, inf, 10}, {-10, -inf, 20, inf}, {-10, -5, 20, std::nanf("")}, {-largest, -5, inf, 10}};
    // At angle 0 the sine is 0, and 0 times infinity is NaN, so even an unturned box needs the
    // fallback. The expected box is compared for equality, which a NaN in any field would fail.
    for (const float angle : {0.0f, 1.5707964f, 0.5f}) {
        for (const auto& box : boxes) {
            SCOPED_TRACE(::testing::Message() << angle << " " << box.left << " " << box.width << " " << box.height);
            EXPECT_EQ(turned_text_box({100, 50}, angle, box.left, box.top, box.width, box.height),
                      (OBB{{100, 50}, {0, 0}, {0, 0}}));
        }
    }
}

}  // namespace
}  // namespace qvx::gs::vg
