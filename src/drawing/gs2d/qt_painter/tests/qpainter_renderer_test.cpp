#include "qvx/gs/vg/qpainter_renderer.h"

#include <case_watchdog.h>
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPolygonF>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <numbers>
#include <stdexcept>

#include "qpainter_canvas.h"
#include "qvx/gs/vg/xform.h"

namespace qvx::gs::vg {
namespace {

/// A white picture that a test paints one group into.
class Picture {
  public:
    explicit Picture(int size = 200, double dpi = 96) : image_(size, size, QImage::Format_ARGB32) {
        image_.fill(Qt::white);
        image_.setDotsPerMeterX(qRound(dpi / 0.0254));
        image_.setDotsPerMeterY(qRound(dpi / 0.0254));
    }

    void paint(const Group& group) {
        QPainter painter(&image_);
        QPainterRenderer renderer(&painter);
        renderer.begin(Viewport{}, Xform{});
        renderer.render(group);
        renderer.end();
    }

    /// The box that the renderer measures for `text` on this picture.
    OBB measure(const Text& text) {
        QPainter painter(&image_);
        return QPainterRenderer(&painter).text_extents(text);
    }

    QColor at(int x, int y) const { return image_.pixelColor(x, y); }
    bool inked(int x, int y) const { return at(x, y) != QColor(Qt::white); }
    /// Whether any pixel of the rectangle is not white.
    bool inked_in(const QRect& area) const {
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x) {
                if (inked(x, y)) {
                    return true;
                }
            }
        }
        return false;
    }
    /// Whether any pixel outside the rectangle is not white.
    bool inked_outside(const QRect& area) const {
        for (int y = 0; y < image_.height(); ++y) {
            for (int x = 0; x < image_.width(); ++x) {
                if (!area.contains(x, y) && inked(x, y)) {
                    return true;
                }
            }
        }
        return false;
    }
    QImage& image() { return image_; }

  private:
    QImage image_;
};

/// A text at (100, 100).
Path text_path(const char* characters, float size, float angle = 0, std::int32_t halign = 1) {
    Path path;
    path.text = Text{};
    path.text->text = characters;
    path.text->size = size;
    path.text->position = {100, 100};
    path.text->angle = angle;
    path.text->halign = halign;
    return path;
}

Path square_polygon(float from, float to) {
    Path path;
    path.polygon = std::vector<Point>{{from, from}, {to, from}, {to, to}, {from, to}};
    return path;
}

TEST(QPainterRenderer, FillsPatternsPastTheTableInTheFallbackColour) {
    Group group;
    group.paths.push_back(square_polygon(10, 50));
    group.paths[0].pattern = 0;
    Picture picture;
    picture.paint(group);
    EXPECT_EQ(picture.at(30, 30), QColor::fromRgbF(1, 0.2, 1, 1));

    group.paths[0].pattern = -1;
    EXPECT_THROW(picture.paint(group), std::out_of_range);
}

TEST(QPainterRenderer, StrokesPolylinesButNotLinesWithoutStroke) {
    Group group;
    Path polyline;
    polyline.polyline = std::vector<Point>{{10, 20.5f}, {100, 20.5f}};
    Path line;
    line.line = Segment{{10, 60.5f}, {100, 60.5f}};
    group.paths = {polyline, line};
    Picture picture;
    picture.paint(group);
    EXPECT_EQ(picture.at(50, 20), QColor(Qt::black));
    EXPECT_FALSE(picture.inked(50, 60));
}

TEST(QPainterRenderer, RunsArcsClockwiseOnTheScreen) {
    Group group;
    Path arc;
    arc.arc = CircleArc{{100, 100}, 50, 0, 1.5707964f};
    group.paths.push_back(arc);
    Picture picture;
    picture.paint(group);
    // From (150, 100) down to (100, 150): the quarter below the centre, right of it.
    EXPECT_TRUE(picture.inked_in(QRect(133, 133, 4, 4)));
    EXPECT_FALSE(picture.inked_in(QRect(133, 63, 4, 4)));
    EXPECT_FALSE(picture.inked_in(QRect(63, 133, 4, 4)));
}

TEST(QPainterRenderer, CutsAreaHolesAndIgnoresOthers) {
    Group group;
    group.patterns.push_back(Pattern{RGBA{0, 0, 1, 1}});
    Path rect;
    rect.rect = Rect{{20, 20}, {160, 160}, {}};
    rect.pattern = 0;
    Path circle_hole;
    circle_hole.circle = Circle{{100, 100}, 30};
    Path line_hole;
    line_hole.line = Segment{{20, 40}, {180, 40}};
    rect.holes = {circle_hole, line_hole};
    group.paths.push_back(rect);
    Picture picture;
    picture.paint(group);
    EXPECT_FALSE(picture.inked(100, 100));
    EXPECT_EQ(picture.at(40, 40), QColor(Qt::blue));
    EXPECT_EQ(picture.at(100, 40), QColor(Qt::blue));
}

// Holes that touch make one hole: its outline is stroked, and no edge that they share, which lies inside it.
TEST(QPainterRenderer, StrokesTheOutlineOfTouchingHolesAsOfOneHole) {
    Group group;
    group.patterns.push_back(Pattern{RGBA{0, 0, 1, 1}});
    group.strokes.push_back(Stroke{3, RGBA{1, 0, 0, 1}});
    Path square;
    square.rect = Rect{{20, 20}, {160, 160}, {}};
    square.pattern = 0;
    square.stroke = 0;
    for (const Point corner : {Point{60, 60}, Point{100, 60}, Point{60, 100}, Point{100, 100}}) {
        Path hole;
        hole.rect = Rect{corner, {40, 40}, {}};
        square.holes.push_back(hole);
    }
    group.paths.push_back(square);
    Picture picture;
    picture.paint(group);
    EXPECT_FALSE(picture.inked_in(QRect(QPoint(64, 64), QPoint(136, 136))));
    EXPECT_EQ(picture.at(60, 80), QColor(Qt::red)) << "the hole's own outline";
    EXPECT_EQ(picture.at(40, 40), QColor(Qt::blue));
}

/// A 400 x 400 blue square with `rows` rows of 40 round holes of radius 2, 10 pixels apart, painted; the seconds the
/// fastest of three paints took.
double paint_square_with_holes(Picture& picture, int rows) {
    Group group;
    group.patterns.push_back(Pattern{RGBA{0, 0, 1, 1}});
    Path square;
    square.rect = Rect{{0, 0}, {400, 400}, {}};
    square.pattern = 0;
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < 40; ++column) {
            Path hole;
            hole.circle = Circle{{5.0f + 10 * column, 5.0f + 10 * row}, 2};
            square.holes.push_back(hole);
        }
    }
    group.paths.push_back(square);
    // The fastest of three paints, so that a busy machine does not decide the ratio.
    auto fastest = std::chrono::steady_clock::duration::max();
    for (int run = 0; run < 3; ++run) {
        const auto start = std::chrono::steady_clock::now();
        picture.paint(group);
        fastest = std::min(fastest, std::chrono::steady_clock::now() - start);
    }
    return std::chrono::duration<double>(fastest).count();
}

// Each hole costs about as much as the first: ten times the holes take ten to thirty times as long (the painter's own
// fill grows with them, and more so on a busy machine), where cutting them out one after the other took some seventy
// times as long, 3.7 s for 2,000.
TEST(QPainterRenderer, CutsManyHolesInTimeInProportionToTheirNumber) {
    Picture few(400);
    Picture many(400);
    const double few_seconds = paint_square_with_holes(few, 5);
    const double many_seconds = paint_square_with_holes(many, 50);
    for (int row = 0; row < 40; ++row) {
        for (int column = 0; column < 40; ++column) {
            SCOPED_TRACE(::testing::Message() << "row " << row << ", column " << column);
            EXPECT_FALSE(many.inked(5 + 10 * column, 5 + 10 * row));
            EXPECT_EQ(many.at(10 * column, 10 * row), QColor(Qt::blue));
        }
    }
    EXPECT_EQ(few.at(5, 45), QColor(Qt::white));
    EXPECT_EQ(few.at(5, 55), QColor(Qt::blue));
    EXPECT_LT(many_seconds, 50 * few_seconds) << few_seconds << " s for 200 holes, " << many_seconds << " s for 2000";
}

TEST(QPainterRenderer, SizesTextsByTheDeviceResolution) {
    struct Case {
        double dpi;
        float size;
        int pixels;
    };
    // Truncated, not rounded: 110 / 96 x 10 is 11.46.
    for (const Case& c : {Case{96, 10, 10}, Case{144, 10, 15}, Case{110, 10, 11}, Case{96, 9, 9}}) {
        SCOPED_TRACE(c.dpi);
        Picture picture(200, c.dpi);
        QPainter painter(&picture.image());
        Text text;
        text.text = "Hg";
        text.size = c.size;
        EXPECT_EQ(text_font(painter, text).pixelSize(), c.pixels);
        EXPECT_EQ(text_font(painter, text).family(), "Roboto");
        // The line height of a font of n pixels is a little more than n.
        const OBB box = QPainterRenderer(&painter).text_extents(text);
        EXPECT_GE(box.v.y, c.pixels);
        EXPECT_LT(box.v.y, c.pixels * 1.4);
    }
}

// The font engine takes pixel sizes up to 16 bits. A larger text is measured in proportion and left out of the
// picture, of which it could cover no more than a part of one stroke; a size that is no number, or one whose box
// is beyond the largest float, is measured as the point the text stands at, and not drawn.
TEST(QPainterRenderer, MeasuresTextsLargerThanTheFontEngineTakesInProportionAndLeavesThemOut) {
    const float inf = std::numeric_limits<float>::infinity();
    const float largest = std::numeric_limits<float>::max();
    for (const float size : {65535.0f, 70000.0f, 3e9f, 1e30f, 1e37f, 3e38f, largest, inf, std::nanf("")}) {
        SCOPED_TRACE(size);
        Group group;
        group.paths.push_back(text_path("\u2588\u2588", size));
        Picture picture;
        const OBB box = picture.measure(*group.paths[0].text);
        picture.paint(group);
        for (const float part : {box.origin.x, box.origin.y, box.u.x, box.u.y, box.v.x, box.v.y}) {
            EXPECT_TRUE(std::isfinite(part)) << part;
        }
        // A line of a font is more than its size high, so that the box of these is beyond a float.
        if (!std::isfinite(size) || size >= 3e38f) {
            EXPECT_FLOAT_EQ(std::hypot(box.u.x, box.u.y) + std::hypot(box.v.x, box.v.y), 0);
            EXPECT_FALSE(picture.inked_in(QRect(0, 0, 200, 200)));
            continue;
        }
        // The line height of a font of n pixels is a little more than n.
        EXPECT_GE(box.v.y, size);
        EXPECT_LT(box.v.y, size * 1.4f);
        EXPECT_GT(box.u.x, size);  // two full blocks are wider than high
        // The largest size the engine takes is drawn, and covers the picture.
        EXPECT_EQ(picture.inked_in(QRect(0, 0, 200, 200)), size == 65535.0f);
    }
}

// A text near the end of the float range is measured with every corner a number: as the point it stands at
// where its box would reach beyond the range, else whole.
TEST(QPainterRenderer, MeasuresATextWhoseCornersWouldLieBeyondFloatsAsThePointItStandsAt) {
    const float largest = std::numeric_limits<float>::max();
    const struct {
        Point place;
        bool beyond;  ///< whether the box reaches beyond the range at every turn
    } cases[] = {{{largest, -largest}, true},
                 {{-largest, largest}, true},
                 {{-3e38f, 1e38f}, false},
                 {{3e38f, 3e38f}, false},
                 {{1e38f, 1e38f}, false}};
    Picture picture;
    for (const auto& c : cases) {
        for (const float angle : {0.0f, 1.5707964f, 3.1415927f, 0.7853982f}) {
            SCOPED_TRACE(::testing::Message() << c.place.x << " " << c.place.y << " " << angle);
            Text text = *text_path("MMMMMMMMMM", 1e37f, angle).text;
            text.position = c.place;
            const OBB box = picture.measure(text);
            for (const Point corner :
                 {box.origin, box.origin + box.u, box.origin + box.v, box.origin + box.u + box.v}) {
                EXPECT_TRUE(std::isfinite(corner.x) && std::isfinite(corner.y)) << corner.x << " " << corner.y;
            }
            if (c.beyond) {
                EXPECT_EQ(box, (OBB{c.place, {0, 0}, {0, 0}}));
            }
        }
    }
    // Where the box stays within floats it is measured whole.
    Text near = *text_path("MMMMMMMMMM", 1e37f).text;
    near.position = {1e38f, 1e38f};
    EXPECT_GT(picture.measure(near).u.x, 1e37f);
}

TEST(QPainterRenderer, MeasuresAnEmptyTextAsThePointItStandsAt) {
    Picture picture;
    for (const std::int32_t halign : {0, 1, 2}) {
        SCOPED_TRACE(halign);
        const OBB box = picture.measure(*text_path("", 20, 0.5f, halign).text);
        EXPECT_FLOAT_EQ(box.origin.x, 100);
        EXPECT_FLOAT_EQ(box.origin.y, 100);
        EXPECT_FLOAT_EQ(std::hypot(box.u.x, box.u.y) + std::hypot(box.v.x, box.v.y), 0);
    }
}

TEST(QPainterRenderer, TurnsLeftAnchoredTextAwayFromItsMeasuredBox) {
    Group group;
    group.paths.push_back(text_path("MMMMMMMM", 20, 1.5f, 0));
    Picture picture;
    EXPECT_GT(picture.measure(*group.paths[0].text).u.y, 50);  // the measured box runs downwards from the anchor
    picture.paint(group);
    // Drawn turned by half a turn more, the text runs upwards.
    EXPECT_TRUE(picture.inked_in(QRect(85, 30, 30, 60)));
    EXPECT_FALSE(picture.inked_in(QRect(85, 110, 30, 60)));
}

TEST(QPainterRenderer, DrawsCentredTextInsideItsMeasuredBoxWhenTurned) {
    Group group;
    group.paths.push_back(text_path("MMMMMMMM", 20, 1.5f));
    Picture picture;
    const OBB box = picture.measure(*group.paths[0].text);
    picture.paint(group);
    QPolygonF outline;
    for (const Vector corner : {Vector{}, box.u, box.u + box.v, box.v}) {
        outline << QPointF(box.origin.x + corner.x, box.origin.y + corner.y);
    }
    const QRect bounds = outline.boundingRect().toAlignedRect().adjusted(-1, -1, 1, 1);
    EXPECT_TRUE(picture.inked_in(bounds));
    EXPECT_FALSE(picture.inked_outside(bounds));
}

/// The box of the pixels of `image` that are not white.
QRect ink_box(const QImage& image) {
    QRect box;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixelColor(x, y) != QColor(Qt::white)) {
                box |= QRect(x, y, 1, 1);
            }
        }
    }
    return box;
}

/// That `drawn` is the box `within_one` to within a pixel on every side.
void expect_same_box_to_a_pixel(const QRect& drawn, const QRect& within_one) {
    EXPECT_TRUE(within_one.adjusted(-1, -1, 1, 1).contains(drawn) && drawn.adjusted(-1, -1, 1, 1).contains(within_one))
        << drawn.x() << "," << drawn.y() << " " << drawn.width() << "x" << drawn.height() << " where within one "
        << within_one.x() << "," << within_one.y() << " " << within_one.width() << "x" << within_one.height();
}

// A text turned by whole revolutions more is drawn as the same text turned within one: on the same side of its
// anchor, kept readable the same way.
TEST(QPainterRenderer, DrawsATextTurnedByManyRevolutionsAsWithinOne) {
    for (const float angle : {7.0f, -7.0f, 1e7f, -2.5e8f}) {
        SCOPED_TRACE(angle);
        const auto ink_of = [](float turn) {
            Group group;
            group.paths.push_back(text_path("MMMMMMMM", 12, turn, 0));
            Picture picture;
            picture.paint(group);
            return ink_box(picture.image());
        };
        const QRect within_one = ink_of(static_cast<float>(std::remainder(double{angle}, 2 * std::numbers::pi)));
        const QRect drawn = ink_of(angle);
        ASSERT_FALSE(within_one.isEmpty());
        expect_same_box_to_a_pixel(drawn, within_one);
    }
}

// An arc sweeping many revolutions is drawn as its whole circle, however many; one with no finite start or sweep
// is not drawn.
TEST(QPainterRenderer, DrawsAnArcOfManyRevolutionsAsItsCircleAndNoneWithoutAFiniteSweep) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const auto ink_of = [](float start, float sweep) {
        Group group;
        Path arc;
        arc.arc = CircleArc{{100, 100}, 60, start, sweep};
        group.paths.push_back(arc);
        Picture picture;
        picture.paint(group);
        return ink_box(picture.image());
    };
    // The circle of radius 60 about (100, 100), its line about a pixel wide.
    const QRect circle(40, 40, 121, 121);
    for (const float sweep : {1e7f, -1e20f, 1e37f, -3e38f}) {
        SCOPED_TRACE(sweep);
        expect_same_box_to_a_pixel(ink_of(0.5f, sweep), circle);
    }
    const struct {
        float start;
        float sweep;
    } undrawn[] = {{0, inf}, {0, -inf}, {0, nan}, {nan, 1}, {inf, 1}, {-inf, 7}};
    for (const auto [start, sweep] : undrawn) {
        SCOPED_TRACE(::testing::Message() << start << " " << sweep);
        EXPECT_TRUE(ink_of(start, sweep).isEmpty());
    }
}

// An arc that starts many revolutions on is drawn where the same arc within one revolution is.
TEST(QPainterRenderer, DrawsAnArcStartingManyRevolutionsOnAsWithinOne) {
    // Each start and the same direction within half a turn, worked out apart in exact arithmetic.
    const struct {
        float start;
        float within_one;
    } cases[] = {{7.0f, 0.71681469f},    {-20.0f, -1.15044408f}, {1e7f, 2.70754364f},
                 {-2.5e8f, 1.42644747f}, {1e20f, 0.71627109f},   {3e38f, 2.07635327f}};
    for (const auto [start, within_one_turn] : cases) {
        SCOPED_TRACE(start);
        const auto ink_of = [](float from) {
            Group group;
            Path arc;
            arc.arc = CircleArc{{100, 100}, 60, from, 1.0f};
            group.paths.push_back(arc);
            Picture picture;
            picture.paint(group);
            return ink_box(picture.image());
        };
        const QRect within_one = ink_of(within_one_turn);
        const QRect drawn = ink_of(start);
        ASSERT_FALSE(within_one.isEmpty());
        expect_same_box_to_a_pixel(drawn, within_one);
    }
}

TEST(QPainterRenderer, DrawsTextsInTheirStrokeOrElseInThePenLeftOnThePainter) {
    for (const auto& [stroked, colour] : {std::pair{false, QColor(Qt::red)}, std::pair{true, QColor(Qt::blue)}}) {
        SCOPED_TRACE(stroked);
        Group group;
        group.strokes.push_back(Stroke{1, RGBA{0, 0, 1, 1}});
        group.paths.push_back(text_path("██████", 30));
        if (stroked) {
            group.paths[0].stroke = 0;
        }
        Picture picture;
        {
            QPainter painter(&picture.image());
            painter.setPen(Qt::red);
            QPainterRenderer renderer(&painter);
            renderer.render(group);
            EXPECT_EQ(painter.pen().color(), QColor(Qt::red));  // the painter's state is as it was
        }
        bool found = false;
        for (int x = 60; x < 140 && !found; ++x) {
            found = picture.at(x, 100) == colour;
        }
        EXPECT_TRUE(found);
    }
}

}  // namespace
}  // namespace qvx::gs::vg

int main(int argc, char** argv) {
    QGuiApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    qvx::testing::watch_each_case();
    return RUN_ALL_TESTS();
}
