// The canvas drawing into a window of the X server: what it draws is read back and looked at pixel by pixel.

#include "qvx/kit3d/canvas.h"

#include <bounded_wait.h>
#include <case_watchdog.h>
#include <gtest/gtest.h>

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <numbers>

#include "mesa_driver.h"
#include "qvx/kit3d/world.h"

namespace qvx::kit3d {
namespace {

// The window has the same 4:3 shape as the scene's field of 8 x 6, so nothing is widened and a
// unit is 50 pixels both ways (400 / 8 and 300 / 6). The pixel counts and distances expected below
// rest on this: changing the size or the field changes them all.
constexpr int width = 400;
constexpr int height = 300;
// Each of the red, green and blue channels differs by 0.1 between the two colours, more than the
// default tolerance of near(), so a test can tell the top of the gradient from its bottom.
const Color top_color{0.8f, 0.87f, 0.9f, 1};
const Color bottom_color{0.9f, 0.97f, 1, 1};

// Collects the text of each warning from its construction on. Where it is constructed in a test
// therefore decides which warnings are counted.
struct Warnings : EventHandler {
    std::vector<std::string> messages;
    Warnings() { subscribe(*this, EventType::Warning); }
    HandleResult handle_warning(const WarningEvent& event) override {
        messages.push_back(event.message);
        return HandleResult::Handled;
    }
};

/// A shown window with a canvas on it, looking along +z at a field of 8 x 6 with +y downward, as a plan.
struct Scene {
    // The order of the members matters. The world comes first because creating a canvas without
    // one gives an empty canvas and an error event. Members are destroyed in reverse, so the
    // model, the view and the canvas go before the window and the world they were made with.
    World world;
    QWindow window;
    Canvas canvas;
    View view = View::create();
    Model model = Model::create();

    Scene() {
        window.resize(width, height);
        canvas = Canvas::create(window, "test", WindowOptions{4});
        window.show();
        // A constructor cannot hold a fatal assertion, so a window that is not exposed is recorded
        // as a failure and the test body still runs.
        EXPECT_TRUE(qvx::testing::exposed(&window));
        canvas.attach_view_as_layout(view);
        view.attach_model(model);
        Camera camera;
        // Standing at z = -10 with up along -y puts +x to the right and +y downward. With the
        // view's middle at the origin, the world point (0, -2, 0) lands at pixel (200, 50): 100
        // pixels above the middle row, 150.
        camera.position = {0, 0, -10};
        camera.up = {0, -1, 0};
        camera.field_width = 8;
        camera.field_height = 6;
        camera.projection = Projection::Orthographic;
        view.set_camera(camera);
        canvas.set_background(Background::GradientTopToBottom);
        canvas.set_window_colors(top_color, bottom_color);
    }

    // Takes the canvas's picture without its alpha, so that the colour checks compare plain red,
    // green and blue. A test that compares whole frames exactly calls canvas.grab() itself
    // instead.
    QImage grab(const char* name) {
        const QImage image = canvas.grab().convertToFormat(QImage::Format_RGB32);
        // The picture is kept in the temporary directory for looking at after a failure. The
        // result of saving is not checked, so a directory that cannot be written fails no test,
        // and a name used again, as in the loops below, keeps the last picture alone.
        image.save(QDir(QDir::tempPath()).filePath(QString("kit3d_%1.png").arg(name)));
        return image;
    }

    // Gives the pixel that holds a world point. The conversion cuts off the fraction, so for
    // points inside the window a point on the border of two pixels gives the right or lower one.
    // The parameter hides the member `world` in here.
    QPoint pixel_of(Point world) const {
        const Point p = canvas.convert(Space::World, world, Space::Pixel);
        return {int(p.x), int(p.y)};
    }
};

// Compares channel by channel and leaves alpha out. The default of 0.03 is between 7 and 8 steps
// of 255; callers widen it where smoothing or thin strokes blend the colour with its surroundings.
// Under EXPECT_FALSE a wider tolerance makes the check stricter, not looser.
bool near(QColor a, Color b, double tolerance = 0.03) {
    return std::abs(a.redF() - b.red) < tolerance && std::abs(a.greenF() - b.green) < tolerance &&
           std::abs(a.blueF() - b.blue) < tolerance;
}

/// The pixels of `image` on column `x` of a colour near `color`.
int count_in_column(const QImage& image, int x, Color color) {
    // The whole height of the image is searched, so a caller measuring one line's thickness must
    // pick a column where nothing else has that colour.
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        count += near(image.pixelColor(x, y), color, 0.15) ? 1 : 0;
    return count;
}

/// The number of runs of pixels near `color` along row `y` from `x0` to `x1`.
int runs_in_row(const QImage& image, int y, int x0, int x1, Color color) {
    // Counts the steps from a pixel of another colour to one near `color`; `x1` itself is not
    // looked at. Matching pixels at 3, 4 and 7 make two runs, a solid line makes one, and a run
    // already under way at `x0` counts because `inside` starts out false.
    int runs = 0;
    bool inside = false;
    for (int x = x0; x < x1; ++x) {
        const bool here = near(image.pixelColor(x, y), color, 0.25);
        runs += here && !inside ? 1 : 0;
        inside = here;
    }
    return runs;
}

// Any two of these differ by at least 0.6 in some channel, and each differs as much from both
// gradient colours. Even the widest tolerance used with them, 0.3, therefore cannot take one for
// another or for the background.
const Color red{0.9f, 0.1f, 0.1f, 1};
const Color blue{0.1f, 0.1f, 0.9f, 1};
const Color green{0.2f, 0.7f, 0.2f, 1};

// Each kind of geometry sits in a subsegment of its own with its own attributes, so a colour,
// weight or pattern that leaked from one segment to its neighbours would show in the picture.
TEST(Kit3dCanvas, DrawsLinesPolygonsAndCirclesWithTheirSegmentsAttributes) {
    Scene scene;
    SegmentKey root = scene.model.segment();
    SegmentKey thick = root.subsegment("thick");
    thick.set_color(Colored::Lines, red);
    thick.set_line_weight({5, SizeUnit::ScaleFactor});
    thick.insert_line(Point{-3, -2, 0}, Point{3, -2, 0});
    SegmentKey dashed = root.subsegment("dashed");
    dashed.set_color(Colored::Lines, blue);
    dashed.set_line_pattern("dashed");
    dashed.insert_line(Point{-3, 2, 0}, Point{3, 2, 0});
    SegmentKey faces = root.subsegment("faces");
    faces.set_color(Colored::Faces, green);
    faces.insert_polygon(std::vector<Point>{{-3, -1, 0}, {-1, -1, 0}, {-1, 1, 0}, {-3, 1, 0}});
    faces.insert_circle(Point{2, 0, 0}, 0.8f, Vector{0, 0, 1});
    const QImage image = scene.grab("attributes");
    ASSERT_EQ(image.size(), QSize(width, height));

    // Two rows in from the edge the gradient has moved by less than 0.001 of its 0.1, far inside
    // the tolerance.
    EXPECT_TRUE(near(image.pixelColor(width / 2, 2), top_color)) << "the gradient's top";
    EXPECT_TRUE(near(image.pixelColor(width / 2, height - 3), bottom_color)) << "the gradient's bottom";
    // y = -2 is above the middle with +y downward; the line is 5 pixels wide.
    const QPoint thick_at = scene.pixel_of({0, -2, 0});
    EXPECT_LT(thick_at.y(), height / 2);
    // Nothing else in this column is red, so the count is the line's thickness. One pixel of slack
    // allows for where the line's borders fall between pixel rows.
    EXPECT_NEAR(count_in_column(image, thick_at.x(), red), 5, 1);
    const QPoint dashed_from = scene.pixel_of({-3, 2, 0});
    const QPoint dashed_to = scene.pixel_of({3, 2, 0});
    // The row spans 300 pixels along the line. Drawn solid, it would hold a single run.
    EXPECT_GT(runs_in_row(image, dashed_from.y(), dashed_from.x(), dashed_to.x(), blue), 8) << "dashes";
    EXPECT_TRUE(near(image.pixelColor(scene.pixel_of({-2, 0, 0})), green)) << "the polygon's inside";
    EXPECT_TRUE(near(image.pixelColor(scene.pixel_of({2, 0, 0})), green)) << "the circle's inside";
    // This point is 0.9 from the centre of a circle of radius 0.8, so it lies 5 pixels outside it.
    EXPECT_FALSE(near(image.pixelColor(scene.pixel_of({2, 0.9f, 0})), green, 0.1)) << "outside the circle";

    // Edges appear when switched on, and geometry goes with its key.
    faces.set_visibility(Visibility::Edges, true);
    faces.set_edge_weight({3, SizeUnit::Pixels});
    faces.set_color(Colored::Edges, blue);
    // The changes are made on a canvas that has already drawn a frame, so the next picture also
    // shows that edits and erasures reach a scene drawn before.
    thick.erase();
    const QImage changed = scene.grab("changed");
    EXPECT_EQ(count_in_column(changed, thick_at.x(), red), 0);
    EXPECT_TRUE(near(changed.pixelColor(scene.pixel_of({-1, 0, 0})), blue, 0.25)) << "the polygon's edge";
}

/// The pixels of `image` of a colour near `color`.
int count_in_image(const QImage& image, Color color) {
    // Matches with the tolerance of count_in_column, 0.15.
    int count = 0;
    for (int x = 0; x < image.width(); ++x)
        count += count_in_column(image, x, color);
    return count;
}

// An outline that passes through one of its corners again, as two squares meeting at a corner or a bow-tie of
// two triangles, is filled over both parts and nowhere between them: 50 pixels a unit, so 2,500 a unit square.
TEST(Kit3dCanvas, FillsBothPartsOfAnOutlineMeetingItselfAtACorner) {
    // `pixels` is the filled area times 2,500. The two squares cover 4 + 1 units and the bow-tie
    // two triangles of 2 units each. The square with four holes covers 16 - (3 * 0.25 + 0.1875) =
    // 15.0625, which is 37,656 pixels, and the last outline 8 - 4 * 0.125 = 7.5, which is 18,750.
    const struct {
        const char* name;
        std::vector<Point> outline;
        int pixels;
        // One point that must be covered and one that must not, because a count alone could come
        // out right with the wrong parts filled. `empty` lies outside the outline in some cases
        // and in a hole in others.
        Point filled, empty;
    } cases[] = {
        {"two squares", {{-2, -2, 0}, {0, -2, 0}, {0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 0}, {-2, 0, 0}},
         5 * 2500, {0.5f, 0.5f, 0}, {-1, 0.5f, 0}},
        {"a bow-tie", {{-2, -1, 0}, {0, 0, 0}, {2, -1, 0}, {2, 1, 0}, {0, 0, 0}, {-2, 1, 0}},
         4 * 2500, {1.5f, 0, 0}, {0, 0.5f, 0}},
        // Going round four holes at the end of a cut in this order, the outline crosses itself there.
        {"four holes round the end of a cut",
         {{0, 0, 0}, {0, -2, 0}, {2, -2, 0}, {2, 2, 0}, {-2, 2, 0}, {-2, -2, 0}, {0, -2, 0}, {0, 0, 0}, {0.25f, 0.75f, 0},
          {0.75f, 0.25f, 0}, {0, 0, 0}, {0.75f, -0.25f, 0}, {0.75f, -0.75f, 0}, {0, 0, 0}, {-0.25f, -0.75f, 0},
          {-0.75f, -0.25f, 0}, {0, 0, 0}, {-0.75f, 0.25f, 0}, {-0.25f, 0.75f, 0}},
         37656, {1.5f, 1.5f, 0}, {0.33f, 0.33f, 0}},
        {"two squares meeting at a corner, with holes at that corner in both",
         {{0, 0, 0}, {-2, 0, 0}, {-2, -2, 0}, {0, -2, 0}, {0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}, {0, 0, 0},
          {-0.25f, -1, 0}, {-0.5f, -1, 0}, {0, 0, 0}, {-1, -0.5f, 0}, {-1, -0.25f, 0}, {0, 0, 0}, {0.25f, 1, 0},
          {0.5f, 1, 0}, {0, 0, 0}, {1, 0.5f, 0}, {1, 0.25f, 0}},
         18750, {1.5f, 1.5f, 0}, {-1, 1, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Going round backwards swaps the turning direction of every part and hole. The filled
        // area must not depend on it.
        for (const bool reversed : {false, true}) {
            // A new scene for each pass keeps the polygon of the pass before out of the count.
            Scene scene;
            SegmentKey faces = scene.model.segment().subsegment("faces");
            faces.set_color(Colored::Faces, green);
            std::vector<Point> outline = c.outline;
            if (reversed)
                std::reverse(outline.begin(), outline.end());
            faces.insert_polygon(outline);
            const QImage image = scene.grab("meeting");
            // The slack of 100 pixels covers rounding along the borders, yet is well below the
            // smallest part that could go missing or be filled by mistake: a hole of 0.125 units
            // is 312 pixels.
            EXPECT_NEAR(count_in_image(image, green), c.pixels, 100);
            EXPECT_TRUE(near(image.pixelColor(scene.pixel_of(c.filled)), green));
            EXPECT_FALSE(near(image.pixelColor(scene.pixel_of(c.empty)), green, 0.1));
        }
    }
}

// Holes along a cut, with edges on the cut's line, are left empty however the outline is turned: turned, its corners
// round off the line each on its own, and the outline no longer runs exactly along itself.
TEST(Kit3dCanvas, FillsAroundHolesAlongACutTurnedByAnyAngle) {
    // A square of 4 with a cut to its middle and back, a hole above the way out and one below the way back.
    const std::vector<Point> outline = {{-2, -2, 0},     {2, -2, 0},    {2, 2, 0},      {-2, 2, 0},
                                        {-2, 0, 0},      {-1.5f, 0, 0}, {-1.5f, 0.5f, 0}, {-0.75f, 0.5f, 0},
                                        {-0.75f, 0, 0},  {1, 0, 0},     {0.5f, 0, 0},   {0.5f, -0.5f, 0},
                                        {-0.5f, -0.5f, 0}, {-0.5f, 0, 0}, {-2, 0, 0}};
    // The square less its two holes, 0.75 x 0.5 above the cut and 1 x 0.5 below it: 15.125 units,
    // or about 37,800 pixels. Turned by 45 degrees its corners reach 2.83 units from the middle,
    // still inside the window's half height of 3.
    const double area = 16 - 0.375 - 0.5;
    // 0 keeps the cut exactly on an axis; 0.1 and 89.9 put it almost on one, where the points
    // along the cut are nearly but not quite in line after rounding.
    for (const double degrees : {0.0, 90.0, 17.0, 45.0, 89.9, 0.1}) {
        SCOPED_TRACE(degrees);
        const double angle = degrees * std::numbers::pi / 180;
        // The turn is worked out in double and each coordinate is then rounded to float by itself,
        // which is what moves the corners off the common line.
        std::vector<Point> turned;
        for (const Point& p : outline)
            turned.push_back({float(p.x * std::cos(angle) - p.y * std::sin(angle)),
                              float(p.x * std::sin(angle) + p.y * std::cos(angle)), 0});
        Scene scene;
        SegmentKey faces = scene.model.segment().subsegment("faces");
        faces.set_color(Colored::Faces, green);
        faces.insert_polygon(turned);
        const QImage image = scene.grab("holes_along_a_cut");
        // 200 pixels of slack remain far below the smaller hole's 0.375 * 2,500, about 940 pixels,
        // so a hole that is filled in fails the test.
        EXPECT_NEAR(count_in_image(image, green), area * 2500, 200);
        // Turns a point by the same angle as the outline, so the probes can be given in the
        // coordinates of the unturned square and still land on the same hole or face.
        const auto at = [&](double x, double y) {
            return scene.pixel_of({float(x * std::cos(angle) - y * std::sin(angle)),
                                   float(x * std::sin(angle) + y * std::cos(angle)), 0});
        };
        EXPECT_FALSE(near(image.pixelColor(at(-1.1, 0.25)), green, 0.1)) << "the hole above the cut";
        EXPECT_FALSE(near(image.pixelColor(at(0, -0.25)), green, 0.1)) << "the hole below it";
        EXPECT_TRUE(near(image.pixelColor(at(1.5, 0.5)), green)) << "beyond the cut's end";
    }
}

TEST(Kit3dCanvas, RunsALinePatternOnAlongAPolylineOfShortPieces) {
    Scene scene;
    SegmentKey dashed = scene.model.segment().subsegment("dashed");
    dashed.set_color(Colored::Lines, blue);
    dashed.set_line_pattern("dashed");
    // Pieces of 0.05, two and a half pixels: shorter than a dash.
    std::vector<Point> points;
    // 121 points make 120 pieces from x = -3 to 3. Each x is worked out from `k` and not by adding
    // up steps, so rounding errors do not gather along the line.
    for (int k = 0; k <= 120; ++k)
        points.push_back({-3 + 0.05f * float(k), 2, 0});
    dashed.insert_line(points);
    const QImage image = scene.grab("dashed_polyline");
    const QPoint from = scene.pixel_of({-3, 2, 0});
    const QPoint to = scene.pixel_of({3, 2, 0});
    // If the pattern began anew at each point, every piece would lie within a first dash and the
    // line would look solid, as one run.
    EXPECT_GT(runs_in_row(image, from.y(), from.x(), to.x(), blue), 8) << "dashes";
}

TEST(Kit3dCanvas, DrawsUnknownLinePatternsSolidWithOneWarning) {
    Scene scene;
    SegmentKey segment = scene.model.segment();
    segment.set_color(Colored::Lines, blue);
    segment.set_line_weight({2, SizeUnit::Pixels});
    segment.set_line_pattern("zigzag");
    segment.insert_line(Point{-3, 0, 0}, Point{3, 0, 0});
    // Subscribed after the segment is set up and before the first picture: the one warning
    // expected must come from drawing, and the second picture of the same pattern must not add
    // another.
    Warnings warnings;
    scene.grab("unknown_pattern");
    const QImage image = scene.grab("unknown_pattern");
    ASSERT_EQ(warnings.messages.size(), 1u);
    EXPECT_NE(warnings.messages[0].find("zigzag"), std::string::npos);
    const QPoint from = scene.pixel_of({-3, 0, 0});
    const QPoint to = scene.pixel_of({3, 0, 0});
    // Two pixels are left off at both ends, so how the line's ends are drawn does not matter to
    // the count.
    EXPECT_EQ(runs_in_row(image, from.y(), from.x() + 2, to.x() - 2, blue), 1) << "drawn solid";
    // A name the model defines draws that pattern.
    scene.model.define_line_pattern("zigzag", BuiltInLinePattern::Dashed);
    // The segment is not touched again: it refers to the pattern by name, and the new definition
    // takes effect with the next frame.
    EXPECT_GT(runs_in_row(scene.grab("defined_pattern"), from.y(), from.x() + 2, to.x() - 2, blue), 8);
}

/// The box of the pixels of `image` near `color`.
QRect box_of(const QImage& image, Color color) {
    // Starts as a null rectangle, which united with a pixel gives that pixel, so the box stays
    // empty if no pixel matches. Width and height count pixels, and right() and bottom() are the
    // last column and row inside the box.
    QRect box;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (near(image.pixelColor(x, y), color, 0.3))
                box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

/// Eight capitals of 20 pixels, bottom left at the origin.
TextKit capitals_at_the_origin() {
    // Capital Ms have no parts below the baseline, so the bottom of their ink shows where the text
    // stands. The size in pixels keeps it independent of the camera's field.
    TextKit kit{{0, 0, 0}, "MMMMMMMM", {}, {}};
    kit.attributes.size = Size{20, SizeUnit::Pixels};
    kit.attributes.anchor = TextAnchor{TextAlignment::BottomLeft};
    return kit;
}

TEST(Kit3dCanvas, SetsTextsAtTheirPixelSizeTurnedAndAligned) {
    Scene scene;
    SegmentKey texts = scene.model.segment().subsegment("text");
    texts.set_color(Colored::Text, red);
    TextKit kit = capitals_at_the_origin();
    texts.insert_text(kit);
    // The whole text is measured by the box of its ink. Eight letters in a row must come out far
    // wider than high, and after a quarter turn the other way about.
    const QRect level = box_of(scene.grab("text_level"), red);
    const QPoint anchor = scene.pixel_of({0, 0, 0});
    EXPECT_GT(level.width(), 3 * level.height());
    EXPECT_NEAR(level.left(), anchor.x(), 3);
    EXPECT_NEAR(level.bottom(), anchor.y(), 6) << "bottom left at the anchor";
    EXPECT_NEAR(level.height(), 15, 5) << "capitals of a 20 pixel font";

    // Turned a quarter counter-clockwise on the screen, centred on its anchor.
    texts.geometry().front().erase();
    // Anchored at its centre, the text turns on the spot, so the middle of its box must stay at
    // the anchor. Anchored at a corner, as before, it would swing away from it.
    kit.attributes.anchor = TextAnchor{TextAlignment::Centre};
    kit.attributes.turn = TextTurn{TextRotation::Rotate, 90};
    kit.attributes.transform = TextTransform::NonTransformable;
    texts.insert_text(kit);
    const QRect turned = box_of(scene.grab("text_turned"), red);
    EXPECT_GT(turned.height(), 3 * turned.width());
    EXPECT_NEAR(turned.center().x(), anchor.x(), 3);
    EXPECT_NEAR(turned.center().y(), anchor.y(), 3);

    // Hidden text draws nothing.
    texts.set_visibility(Visibility::Text, false);
    EXPECT_TRUE(box_of(scene.grab("text_hidden"), red).isEmpty());
}

// A text turned by degrees of many revolutions is drawn as the same text turned within one; one turned by no
// finite degrees is drawn unturned.
TEST(Kit3dCanvas, TurnsATextByDegreesOfManyRevolutionsAsWithinOne) {
    // The second number is the remainder of the float actually stored, not of the decimal as
    // written. 1e15f is stored as 999999986991104, which leaves 344 after whole turns of 360,
    // while the decimal 1e15 would leave 280.
    const struct {
        float degrees;
        float within_one;
    } cases[] = {{10000090, 10},
                 {-1e9f, -280},
                 {1e20f, 272},
                 {3e38f, 152},
                 {1e15f, 344},
                 {std::numeric_limits<float>::infinity(), 0},
                 {-std::numeric_limits<float>::infinity(), 0},
                 {std::numeric_limits<float>::quiet_NaN(), 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.degrees);
        // Draws the text in a scene of its own and returns the box of its ink. The text hangs on
        // its bottom left corner, so the box moves round the anchor with the angle, and even half
        // a turn too many would put it on the other side.
        const auto ink_of = [](float degrees) {
            Scene scene;
            SegmentKey texts = scene.model.segment().subsegment("text");
            texts.set_color(Colored::Text, red);
            TextKit kit = capitals_at_the_origin();
            kit.attributes.turn = TextTurn{TextRotation::Rotate, degrees};
            kit.attributes.transform = TextTransform::NonTransformable;
            texts.insert_text(kit);
            return box_of(scene.grab("text_many_turns"), red);
        };
        const QRect within_one = ink_of(c.within_one);
        const QRect drawn = ink_of(c.degrees);
        // Stops here if the reference was not drawn, since there would be nothing to compare with.
        ASSERT_FALSE(within_one.isEmpty());
        // Each box, grown by 2 pixels, must contain the other, which holds exactly when all four
        // sides agree to within 2 pixels. Containment one way alone would also accept a text drawn
        // much too small.
        EXPECT_TRUE(within_one.adjusted(-2, -2, 2, 2).contains(drawn) &&
                    drawn.adjusted(-2, -2, 2, 2).contains(within_one))
            << drawn.x() << "," << drawn.y() << " " << drawn.width() << "x" << drawn.height() << " where within one "
            << within_one.x() << "," << within_one.y() << " " << within_one.width() << "x" << within_one.height();
    }
}

// A text along a path runs the way the path points whatever the path's size, also where the floats cannot square
// it; a path of no finite direction has none, and the text runs along x.
TEST(Kit3dCanvas, RunsATextAlongAPathOfAnySizeTheWayItPoints) {
    constexpr float inf = std::numeric_limits<float>::infinity();
    // `as` points the same way in numbers of ordinary size. Squared, 1e30 exceeds the largest
    // float, about 3.4e38, and 1e-30 becomes zero, so a length taken in float would be endless or
    // nothing. The last two rows have no finite direction and expect x.
    const struct {
        Vector path;
        Vector as;
    } cases[] = {{{1e30f, 1e30f, 0}, {1, 1, 0}},        {{3e38f, -3e38f, 0}, {1, -1, 0}},
                 {{0, 1e-30f, 0}, {0, 1, 0}},           {{-2e-20f, 2e-20f, 0}, {-1, 1, 0}},
                 {{inf, 0, 0}, {1, 0, 0}},              {{std::nanf(""), 1, 0}, {1, 0, 0}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.path.x) + ", " + std::to_string(c.path.y));
        const auto ink_of = [](Vector path) {
            Scene scene;
            SegmentKey texts = scene.model.segment().subsegment("text");
            texts.set_color(Colored::Text, red);
            TextKit kit = capitals_at_the_origin();
            kit.attributes.path = path;
            // The added turn is zero, so the angle seen comes from the path alone.
            kit.attributes.turn = TextTurn{TextRotation::FollowPath, 0};
            texts.insert_text(kit);
            return box_of(scene.grab("text_path_sizes"), red);
        };
        const QRect expected = ink_of(c.as);
        const QRect drawn = ink_of(c.path);
        ASSERT_FALSE(expected.isEmpty());
        EXPECT_TRUE(expected.adjusted(-2, -2, 2, 2).contains(drawn) && drawn.adjusted(-2, -2, 2, 2).contains(expected))
            << drawn.x() << "," << drawn.y() << " " << drawn.width() << "x" << drawn.height() << " where expected "
            << expected.x() << "," << expected.y() << " " << expected.width() << "x" << expected.height();
    }
}

// A fitted world of a micrometre or a nanometre fills the window as one of a metre does, in either projection.
TEST(Kit3dCanvas, FitsAWorldOfAnySizeToFillTheWindow) {
    for (const Projection projection : {Projection::Perspective, Projection::Orthographic}) {
        // Keeps the scene's camera position whatever the size, so the fit has to bring the camera
        // from 10 units away to a world that may be a billionth as large.
        const auto fitted_box = [projection](float size) {
            Scene scene;
            Camera camera = scene.view.camera();
            camera.projection = projection;
            scene.view.set_camera(camera);
            SegmentKey lines = scene.model.segment().subsegment("lines");
            lines.set_color(Colored::Lines, red);
            lines.insert_line(Point{-2 * size, -size, 0}, Point{2 * size, size, 0});
            scene.view.fit_world();
            return box_of(scene.grab("fitted_sizes"), red);
        };
        const QRect metre = fitted_box(1);
        // The line is twice as wide as high and the window 4:3, so the width is what limits the
        // fit. Without this check two nearly empty pictures could agree with each other.
        ASSERT_GT(metre.width(), 0.9 * width);
        for (const float size : {1e-6f, 1e-9f}) {
            SCOPED_TRACE(::testing::Message() << size << (projection == Projection::Perspective ? ", perspective" : ""));
            const QRect drawn = fitted_box(size);
            EXPECT_TRUE(metre.adjusted(-2, -2, 2, 2).contains(drawn) && drawn.adjusted(-2, -2, 2, 2).contains(metre))
                << drawn.x() << "," << drawn.y() << " " << drawn.width() << "x" << drawn.height() << " where a metre is "
                << metre.x() << "," << metre.y() << " " << metre.width() << "x" << metre.height();
        }
    }
}

// Geometry below transforms whose product leaves the floats only on the way down (1e20 times 1e20 times 1e-20) is
// fitted and drawn as the same geometry without them, where it was neither.
TEST(Kit3dCanvas, DrawsGeometryUnderTransformsThatLeaveTheFloatsOnlyOnTheWay) {
    // Nests one subsegment inside another for each scale and draws the line in the innermost; with
    // no scales it is drawn in the root segment, as the reference.
    const auto fitted_box = [](const std::vector<float>& scales) {
        Scene scene;
        SegmentKey segment = scene.model.segment();
        for (const float scale : scales) {
            segment = segment.subsegment();
            segment.set_modelling_matrix(Matrix::scaling(scale, scale, scale));
        }
        segment.set_color(Colored::Lines, red);
        segment.insert_line(Point{-2, -1, 0}, Point{2, 1, 0});
        scene.view.fit_world();
        return box_of(scene.grab("fitted_through_scales"), red);
    };
    const QRect plain = fitted_box({});
    ASSERT_GT(plain.width(), 0.9 * width);
    // Multiplied from the outside in, the first two scales give 1e40, beyond the floats, and the
    // third brings the product back to 1e20, which they hold. The fit then removes the remaining
    // scale, so the line must look like the plain one.
    const QRect drawn = fitted_box({1e20f, 1e20f, 1e-20f});
    EXPECT_TRUE(plain.adjusted(-2, -2, 2, 2).contains(drawn) && drawn.adjusted(-2, -2, 2, 2).contains(plain))
        << drawn.x() << "," << drawn.y() << " " << drawn.width() << "x" << drawn.height();
}

/// The pixels near `color` in `image` within `part` of `box`.
int ink_in(const QImage& image, const QRect& part, Color color) {
    // The bounds run up to and including bottom() and right(), which are the last row and column
    // of a QRect. `part` must lie inside the image.
    int count = 0;
    for (int y = part.top(); y <= part.bottom(); ++y) {
        for (int x = part.left(); x <= part.right(); ++x)
            count += near(image.pixelColor(x, y), color, 0.3) ? 1 : 0;
    }
    return count;
}

/// Which way the tops of the letters "T" face on the screen: up, down, left or right, by where their ink is.
char tops_of_ts(const QImage& image, Color color) {
    // Compares the ink in four bands, each a quarter of the box deep, along its sides. The
    // crossbars of a row of Ts fill the band at their tops, while the opposite band holds just the
    // narrow stems. Equal counts are settled in the order up, down, left, right, so a picture with
    // no ink at all gives 'u'.
    const QRect box = box_of(image, color);
    const int w = box.width() / 4;
    const int h = box.height() / 4;
    const int up = ink_in(image, QRect(box.left(), box.top(), box.width(), h), color);
    const int down = ink_in(image, QRect(box.left(), box.bottom() - h, box.width(), h), color);
    const int left = ink_in(image, QRect(box.left(), box.top(), w, box.height()), color);
    const int right = ink_in(image, QRect(box.right() - w, box.top(), w, box.height()), color);
    const int most = std::max({up, down, left, right});
    return most == up ? 'u' : most == down ? 'd' : most == left ? 'l' : 'r';
}

TEST(Kit3dCanvas, TurnsTransformableTextsByTheirSegmentsTurnNotByTheCamera) {
    Scene scene;
    SegmentKey texts = scene.model.segment().subsegment("text");
    texts.set_color(Colored::Text, red);
    TextKit kit{{0, 0, 0}, "TTTTTT", {}, {}};
    kit.attributes.size = Size{30, SizeUnit::Pixels};
    texts.insert_text(kit);
    EXPECT_EQ(tops_of_ts(scene.grab("text_upright"), red), 'u');
    // A quarter turn of its segment about z, seen with +y downward, turns it to read down the screen.
    texts.set_modelling_matrix(Matrix::rotation({0, 0, 1}, 90));
    EXPECT_EQ(tops_of_ts(scene.grab("text_turned_segment"), red), 'r');
    // Seen from the other side of the plane, where x runs to the left, an unturned text still reads upright.
    texts.set_modelling_matrix(Matrix());
    Camera behind = scene.view.camera();
    // Seen from here the plane's x axis runs the other way. The letters must still stand upright,
    // because the text takes its turn from its segment and not from the camera.
    behind.position = {0, 0, 10};
    scene.view.set_camera(behind);
    EXPECT_EQ(tops_of_ts(scene.grab("text_from_behind"), red), 'u');
}

TEST(Kit3dCanvas, LaysTextsAlongTheirRegion) {
    Scene scene;
    SegmentKey texts = scene.model.segment().subsegment("text");
    texts.set_color(Colored::Text, red);
    TextAttributes size;
    size.size = Size{16, SizeUnit::Pixels};
    // The text below is inserted with a position and a string alone and takes its size from the
    // segment.
    texts.set_text_attributes(size);
    // A region relative to the text's position (1, 1), turned a quarter: the text runs down the screen from
    // (1, 0) to (1, 2) with +y downward, centred on (1, 1).
    TextKey text = texts.insert_text(Point{1, 1, 0}, "MMMMMM");
    TextRegion region;
    region.start = {0, -1, 0};
    region.end = {0, 1, 0};
    region.alignment = RegionAlignment::Centre;
    region.relative_coordinates = true;
    text.set_region(region);
    const QRect centred = box_of(scene.grab("text_region"), red);
    const QPoint middle = scene.pixel_of({1, 1, 0});
    EXPECT_GT(centred.height(), 3 * centred.width());
    EXPECT_NEAR(centred.center().y(), middle.y(), 3);
    // Fitted, it stretches over the region's length of 100 pixels.
    region.fitting = true;
    // Setting the region again on the same key replaces the former one; the text itself is not
    // inserted anew.
    text.set_region(region);
    const QRect fitted = box_of(scene.grab("text_region_fitted"), red);
    EXPECT_NEAR(fitted.height(), scene.pixel_of({1, 2, 0}).y() - scene.pixel_of({1, 0, 0}).y(), 8);
}

TEST(Kit3dCanvas, ShowsTheTriadAndTheCube) {
    Scene scene;
    // The model is left empty, so whatever differs from the background belongs to the triad or the
    // cube.
    scene.view.set_axis_triad_visible(true);
    scene.view.set_navigation_cube_visible(true);
    const QImage image = scene.grab("triad_and_cube");
    const QRect triad = box_of(image, {0.82f, 0.16f, 0.16f, 1});
    EXPECT_FALSE(triad.isEmpty());
    EXPECT_LT(triad.right(), width / 3) << "the x axis in the lower left corner";
    EXPECT_GT(triad.top(), height * 2 / 3);
    // At row 70 the gradient has moved by 70 / 300 * 0.1, about 0.023, from its top colour. That
    // is inside the tolerance of 0.03, so bare background would still count as near and only
    // something drawn there passes.
    EXPECT_FALSE(near(image.pixelColor(width - 70, 70), top_color)) << "the cube in the upper right corner";
}

/// The pixels of `image` in `box` that are neither near `a` nor near `b`: the blends of a smoothed edge.
int blends_in(const QImage& image, QRect box, Color a, Color b) {
    // Expects a box whose top is above its bottom and whose left is before its right; otherwise
    // the loops do not run and the count is 0. Callers normalize the box first.
    int count = 0;
    for (int y = box.top(); y <= box.bottom(); ++y) {
        for (int x = box.left(); x <= box.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            count += !near(c, a, 0.1) && !near(c, b, 0.1) ? 1 : 0;
        }
    }
    return count;
}

TEST(Kit3dCanvas, SmoothsEdgesWithTheWindowsSamplesWhenAskedTo) {
    Scene scene;
    scene.canvas.set_background(Background::Solid);
    scene.canvas.set_window_colors({1, 1, 1, 1}, {1, 1, 1, 1});
    SegmentKey segment = scene.model.segment();
    segment.set_color(Colored::Lines, {0, 0, 0, 1});
    segment.set_line_weight({3, SizeUnit::Pixels});
    segment.insert_line(Point{-3, -2, 0}, Point{3, 1, 0});
    // The box runs from one point of the line to another, a unit of x short of each end, so the
    // line crosses it from corner to corner and its ends stay out of the count.
    const QRect box(scene.pixel_of({-2, -1.5f, 0}), scene.pixel_of({2, 0.5f, 0}));
    const int sharp = blends_in(scene.grab("aliased"), box.normalized(), {1, 1, 1, 1}, {0, 0, 0, 1});
    scene.view.set_visual_effects({.anti_aliasing = true, .shadow = std::nullopt});
    const int smooth = blends_in(scene.grab("anti_aliased"), box.normalized(), {1, 1, 1, 1}, {0, 0, 0, 1});
    // The added 50 keeps the check meaningful when the sharp picture has no blends: twice nothing
    // would be passed by a single blended pixel.
    EXPECT_GT(smooth, 2 * sharp + 50);
}

TEST(Kit3dCanvas, ShowsASolidBackgroundAsAGradientBetweenTwoOfItsColour) {
    // Besides white and a light tint these include channels that fall between the steps of 255,
    // such as 0.123, and a colour that is not opaque, where two ways of filling the window could
    // round or blend differently.
    const Color colours[] = {{1, 1, 1, 1}, {0.9f, 0.97f, 1, 1}, {0.123f, 0.5f, 0.777f, 1}, {0.3f, 0.6f, 0.2f, 0.4f}};
    Scene scene;
    scene.model.segment().insert_line(Point{-3, -2, 0}, Point{3, 1, 0});
    for (const Color& colour : colours) {
        SCOPED_TRACE(colour.red);
        scene.canvas.set_window_colors(colour, colour);
        scene.canvas.set_background(Background::GradientTopToBottom);
        // Taken straight from the canvas, not through Scene::grab, so the comparison below is of
        // the images as the canvas gives them and must hold for each pixel exactly.
        const QImage gradient = scene.canvas.grab();
        scene.canvas.set_background(Background::Solid);
        EXPECT_EQ(scene.canvas.grab(), gradient);
    }
}

TEST(Kit3dCanvas, DrawsEachFrameOnItsOwnBackgroundWhateverItsAlpha) {
    for (const Background background : {Background::Solid, Background::GradientLeftToRight}) {
        SCOPED_TRACE(int(background));
        Scene scene;
        scene.canvas.set_background(background);
        // Neither colour is opaque. If a background were blended over the frame before instead of
        // replacing it, the erased line would still shine through.
        scene.canvas.set_window_colors({0.2f, 0.4f, 0.8f, 0.5f}, {0.8f, 0.4f, 0.2f, 0.25f});
        SegmentKey segment = scene.model.segment();
        segment.set_color(Colored::Lines, red);
        segment.set_line_weight({9, SizeUnit::Pixels});
        segment.insert_line(Point{-3, 0, 0}, Point{3, 0, 0});
        const QImage with_line = scene.canvas.grab();
        segment.erase();
        const QImage without = scene.canvas.grab();
        EXPECT_NE(without, with_line);
        // With nothing changed in between, two frames must be identical. A remnant that faded a
        // little with each frame would make them differ.
        EXPECT_EQ(scene.canvas.grab(), without) << "no trace of the frames before";
        EXPECT_FALSE(near(without.pixelColor(scene.pixel_of({0, 0, 0})), red, 0.2)) << "the erased line";
    }
}

TEST(Kit3dCanvas, LetsTranslucentShapesShowWhatLiesBeneathAndOpaqueOnesCoverIt) {
    Scene scene;
    scene.canvas.set_background(Background::Solid);
    scene.canvas.set_window_colors({1, 1, 1, 1}, {1, 1, 1, 1});
    SegmentKey root = scene.model.segment();
    SegmentKey veil = root.subsegment("veil");
    // Over the white background half of pure blue gives 0.5 * 0 + 0.5 * 1 = 0.5 in red and green
    // and 1 in blue, the colour expected below.
    veil.set_color(Colored::Faces, {0, 0, 1, 0.5f});
    veil.insert_polygon(std::vector<Point>{{-3, -2, 0}, {0, -2, 0}, {0, 2, 0}, {-3, 2, 0}});
    SegmentKey cover = root.subsegment("cover");
    cover.set_color(Colored::Faces, red);
    cover.insert_polygon(std::vector<Point>{{1, -2, 0}, {3, -2, 0}, {3, 2, 0}, {1, 2, 0}});
    const QImage image = scene.grab("translucent");
    EXPECT_TRUE(near(image.pixelColor(scene.pixel_of({-2, 0, 0})), {0.5f, 0.5f, 1, 1}, 0.02)) << "half blue";
    EXPECT_TRUE(near(image.pixelColor(scene.pixel_of({2, 0, 0})), red, 0.01)) << "all red";
}

TEST(Kit3dCanvas, HidesWhatLiesBehindAShapeOfAnotherColourOrBehindATranslucentOne) {
    struct Case {
        const char* name;
        Color near_color;
        Color far_color;
        Color seen;
    };
    const Color veil{0, 0, 1, 0.5f};
    // In the second case the nearer veil hides the farther one, leaving a single layer over white:
    // 0.5 in red and green. Were both blended, those channels would come out at 0.25.
    const Case cases[] = {
        {"two_colours", blue, red, blue},
        {"one_translucent_colour", veil, veil, {0.5f, 0.5f, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene scene;
        scene.canvas.set_background(Background::Solid);
        scene.canvas.set_window_colors({1, 1, 1, 1}, {1, 1, 1, 1});
        SegmentKey root = scene.model.segment();
        // The square in front is drawn first; the one behind it (farther from the camera at z = -10) after.
        SegmentKey in_front = root.subsegment("in_front");
        in_front.set_color(Colored::Faces, c.near_color);
        in_front.insert_polygon(std::vector<Point>{{-2, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-2, 1, 0}});
        SegmentKey behind = root.subsegment("behind");
        behind.set_color(Colored::Faces, c.far_color);
        // Covers x from -1 to 2, so it shares -1 to 1 with the square in front, and the point
        // looked at, x = 0, lies in both. Drawn later but farther away, it must not show there,
        // whether its colour is the same or another.
        behind.insert_polygon(std::vector<Point>{{-1, -1, 2}, {2, -1, 2}, {2, 1, 2}, {-1, 1, 2}});
        const QImage image = scene.grab(c.name);
        EXPECT_TRUE(near(image.pixelColor(scene.pixel_of({0, 0, 0})), c.seen, 0.02)) << "where they overlap";
    }
}

TEST(Kit3dCanvas, StopsAFrameAtItsTimeLimitUnlessTheUpdateIsComplete) {
    Scene scene;
    SegmentKey root = scene.model.segment();
    for (int k = 0; k < 2000; ++k)
        root.subsegment().insert_line(Point{-3, float(k) / 1000 - 1, 0}, Point{3, float(k) / 1000 - 1, 0});
    // With 2,000 segments and a limit of a millionth, the frame cannot be finished in time, so it
    // must report itself as incomplete. A complete update with the same limit must draw
    // everything.
    scene.canvas.update(UpdateType::Default, 1e-6f);
    EXPECT_FALSE(scene.canvas.last_frame_complete());
    scene.canvas.update(UpdateType::Complete, 1e-6f);
    EXPECT_TRUE(scene.canvas.last_frame_complete());
    scene.canvas.update();
    EXPECT_TRUE(scene.canvas.last_frame_complete()) << "no limit";
    // The frame that was cut short counts as well: three updates, three frames.
    EXPECT_EQ(scene.canvas.frames(), 3u);
}

TEST(Kit3dCanvas, IsEmptyOnceErasedOrItsWindowIsGone) {
    World world;
    auto window = std::make_unique<QWindow>();
    Canvas canvas = Canvas::create(*window, "short lived");
    // The copy is looked at after the window has gone to show that copies stand for the same
    // canvas and become empty together.
    const Canvas copy = canvas;
    EXPECT_FALSE(copy.empty());
    window.reset();
    EXPECT_TRUE(copy.empty());
    // Updating a canvas that has lost its window has no result to check; the test just has to get
    // past it.
    canvas.update();
    QWindow other;
    Canvas erased = Canvas::create(other, "erased");
    erased.erase();
    EXPECT_TRUE(erased.empty());
    // `other` still exists here, so it is the erasing that empties this canvas, and its picture is
    // a null image.
    EXPECT_TRUE(erased.grab().isNull());
}

double lightness(const QImage& image, QPoint at) {
    return image.pixelColor(at).lightnessF();
}

TEST(Kit3dCanvas, CastsAShadowOntoItsPlane) {
    Scene scene;
    SegmentKey faces = scene.model.segment();
    faces.set_color(Colored::Faces, green);
    faces.insert_polygon(std::vector<Point>{{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}});
    const QImage plain = scene.grab("no_shadow");
    // Light running away from the camera and to +x, onto the plane z = 2 behind the square: the shadow lies
    // 2 to the right.
    SimpleShadow shadow;
    shadow.light_direction = {1, 0, 1};
    // The plane's four numbers are the factors of x, y and z and a constant: z - 2 = 0. Along (1,
    // 0, 1) light that passes the square at z = 0 reaches the plane 2 further in x, so the square
    // from -1 to 1 shades 1 to 3, and x = 2.5 is in shadow clear of the square itself.
    shadow.plane = {0, 0, 1, -2};
    scene.view.set_visual_effects({.anti_aliasing = false, .shadow = shadow});
    const QImage shaded = scene.grab("shadow");
    const QPoint in_shadow = scene.pixel_of({2.5f, 0, 0});
    EXPECT_LT(lightness(shaded, in_shadow), lightness(plain, in_shadow) - 0.15);
    const QPoint clear = scene.pixel_of({-2.5f, 0, 0});
    EXPECT_NEAR(lightness(shaded, clear), lightness(plain, clear), 0.01);
    EXPECT_TRUE(near(shaded.pixelColor(scene.pixel_of({0, 0, 0})), green)) << "the square stays over its shadow";
    // A light along the plane casts nothing.
    shadow.light_direction = {1, 0, 0};
    // This direction has no part across the plane, so the light never meets it, and the place
    // shaded before must be as light as without a shadow.
    scene.view.set_visual_effects({.anti_aliasing = false, .shadow = shadow});
    EXPECT_NEAR(lightness(scene.grab("shadow_parallel"), in_shadow), lightness(plain, in_shadow), 0.01);
}

TEST(Kit3dCanvas, DrawsSilhouetteEdgesAndAmbientOcclusionFromTheDepth) {
    Scene scene;
    SegmentKey faces = scene.model.segment();
    faces.set_color(Colored::Faces, {0.9f, 0.9f, 0.9f, 1});
    // A square in front (nearer the camera at z = -10) over the left half of a square behind.
    faces.insert_polygon(std::vector<Point>{{-2, -1, 0}, {0, -1, 0}, {0, 1, 0}, {-2, 1, 0}});
    faces.insert_polygon(std::vector<Point>{{-2, -1.5f, 0.3f}, {2, -1.5f, 0.3f}, {2, 1.5f, 0.3f}, {-2, 1.5f, 0.3f}});
    const QImage plain = scene.grab("no_post_process");
    // The corner point lies on the border of the larger square, so one pixel to the left is the
    // last column still on it. The crease is just right of the front square's edge, on the square
    // behind, and the open point is 50 pixels from that edge and from the outline.
    const QPoint outline = scene.pixel_of({2, 0, 0}) - QPoint(1, 0);
    const QPoint crease = scene.pixel_of({0, 0, 0}) + QPoint(2, 0);
    const QPoint open = scene.pixel_of({1, 0, 0});
    // Without effects both places are equally light, so any darkening measured below comes from
    // the effects.
    EXPECT_NEAR(lightness(plain, outline), lightness(plain, open), 0.02);

    // The two effects are switched on one at a time, so that the dark pixels of one cannot be
    // taken for those of the other.
    scene.canvas.set_post_process_effects({.ambient_occlusion = std::nullopt, .silhouette_edges = SilhouetteEdges{}});
    const QImage edged = scene.grab("silhouettes");
    EXPECT_LT(lightness(edged, outline), 0.2) << "the outline against the background";
    const QPoint jump = scene.pixel_of({0, 0, 0});
    // The jump falls on the border between two pixels, and the dark edge may be drawn on either
    // side of it, so the darkest of three neighbours is taken.
    EXPECT_LT(std::min({lightness(edged, jump - QPoint(1, 0)), lightness(edged, jump),
                        lightness(edged, jump + QPoint(1, 0))}),
              0.2)
        << "the depth jump";
    EXPECT_NEAR(lightness(edged, open), lightness(plain, open), 0.02);

    scene.canvas.set_post_process_effects({.ambient_occlusion = AmbientOcclusion{}, .silhouette_edges = std::nullopt});
    const QImage occluded = scene.grab("ambient_occlusion");
    EXPECT_LT(lightness(occluded, crease), lightness(plain, crease) - 0.04) << "beside the square in front";
    EXPECT_NEAR(lightness(occluded, open), lightness(plain, open), 0.02);
}

// A fitted world of any size from a femtometre to 1e30 is drawn as one of a metre is, its silhouette edges and
// shading from the depth included, and a point picked on it lies where it is. In orthographic the camera's
// distance does not change the picture.
TEST(Kit3dCanvas, DrawsTheDepthEffectsOfAWorldOfAnySizeAsOfAnyOther) {
    struct Drawn {
        QImage image;
        Point picked;
    };
    // Draws the two squares scaled by `size` after a fit, with the camera first set at
    // `camera_distance`, and picks a point on the target plane. The pick is divided by `size`, so
    // results for all sizes can be compared as if in metres.
    const auto draw = [](Projection projection, float size, float camera_distance) {
        Scene scene;
        Camera camera = scene.view.camera();
        camera.projection = projection;
        camera.position = {0, 0, -camera_distance};
        scene.view.set_camera(camera);
        SegmentKey faces = scene.model.segment();
        faces.set_color(Colored::Faces, {0.9f, 0.9f, 0.9f, 1});
        const auto square = [&](float left, float top, float right, float bottom, float z) {
            faces.insert_polygon(std::vector<Point>{{left * size, top * size, z * size},
                                                    {right * size, top * size, z * size},
                                                    {right * size, bottom * size, z * size},
                                                    {left * size, bottom * size, z * size}});
        };
        square(-2, -1, 0, 1, 0);
        square(-2, -1.5f, 2, 1.5f, 0.3f);
        scene.view.fit_world();
        scene.canvas.set_post_process_effects(
            {.ambient_occlusion = AmbientOcclusion{}, .silhouette_edges = SilhouetteEdges{}});
        // The window's depth 0 is the target plane, through the middle of the world.
        const QPoint pixel = scene.pixel_of({1.8f * size, 1.2f * size, 0.15f * size});
        const Point picked =
            scene.canvas.convert(Space::Pixel, Point{float(pixel.x()), float(pixel.y()), 0}, Space::World);
        return Drawn{scene.grab("depth_effects_of_any_size"), Point{picked.x / size, picked.y / size, picked.z / size}};
    };
    // Counts the pixels whose grey values differ by more than 8 of 255, which passes over small
    // rounding in the shading. `b` must be at least as large as `a`, which is why the sizes are
    // asserted before the call.
    const auto differing = [](const QImage& a, const QImage& b) {
        int count = 0;
        for (int y = 0; y < a.height(); ++y) {
            for (int x = 0; x < a.width(); ++x)
                count += std::abs(qGray(a.pixel(x, y)) - qGray(b.pixel(x, y))) > 8 ? 1 : 0;
        }
        return count;
    };
    for (const Projection projection : {Projection::Perspective, Projection::Orthographic}) {
        const bool perspective = projection == Projection::Perspective;
        // The picture that the other sizes and distances are held against, drawn once for each
        // projection.
        const Drawn metre = draw(projection, 1, 10);
        const struct {
            float size;
            float camera_distance;
        } cases[] = {{1e-6f, 10}, {1e-9f, 10}, {1e-12f, 10}, {1e-15f, 10}, {1e3f, 10},
                     {1e15f, 10}, {1e30f, 10}, {1, 3},     {1, 1000}};
        for (const auto& c : cases) {
            if (perspective && c.size == 1)
                continue;  // there the camera's distance is seen
            SCOPED_TRACE(::testing::Message()
                         << c.size << " from " << c.camera_distance << (perspective ? ", perspective" : ""));
            const Drawn drawn = draw(projection, c.size, c.camera_distance);
            ASSERT_EQ(drawn.image.size(), metre.image.size());
            // Fewer than 20 of the window's 120,000 pixels may differ.
            EXPECT_LT(differing(drawn.image, metre.image), 20);
            EXPECT_NEAR(drawn.picked.x, metre.picked.x, 2e-3);
            EXPECT_NEAR(drawn.picked.y, metre.picked.y, 2e-3);
            // The world reaches from z = 0 to 0.3 times its size, so the plane through its middle
            // is at 0.15 whatever the size. This is held against the number itself and not against
            // the reference, which could be off by the same amount.
            EXPECT_NEAR(drawn.picked.z, 0.15, 2e-3);
        }
    }
}

TEST(Kit3dCanvas, WithoutAWorldReportsAnErrorAndGivesAnEmptyCanvas) {
    struct Errors : EventHandler {
        int count = 0;
        HandleResult handle_error(const ErrorEvent&) override {
            ++count;
            return HandleResult::Handled;
        }
    } errors;
    // Subscribing works before any world exists, which this test depends on. It must not use a
    // Scene, because that would bring a world with it.
    subscribe(errors, EventType::Error);
    QWindow window;
    const Canvas canvas = Canvas::create(window, "no world");
    EXPECT_TRUE(canvas.empty());
    EXPECT_EQ(errors.count, 1);
}

}  // namespace
}  // namespace qvx::kit3d

int main(int argc, char** argv) {
    qvx::testing::keep_mesa_driver_loaded();
    // Must exist before the first QWindow and outlive the last one; the tests create theirs while
    // RUN_ALL_TESTS runs within this object's lifetime. Qt takes its own options out of the
    // arguments before GoogleTest reads the rest.
    QGuiApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    qvx::testing::watch_each_case();
    return RUN_ALL_TESTS();
}
