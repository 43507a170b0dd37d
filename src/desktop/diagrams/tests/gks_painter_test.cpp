/*
 * Calls QVX_G_GksPainter directly and checks its getters, its mapping between window and pixels,
 * and the ink it leaves on a white image. ImageDevice ties image, painter and device together: a
 * test sets the window and attributes, draws, and calls finished() before it reads pixels, after
 * which nothing more can be drawn. Later tests cover coordinates that are no numbers or lie near
 * the largest float, loaded palettes, and text. Expected positions follow from the window keeping
 * its aspect inside the viewport, with y growing upwards in the window and downwards in the image.
 */
#include "qvx/g/gks_painter.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <cstdlib>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "inked.h"
#include "qvx/g/color_info.h"
#include "qvx/qt/painter.h"

namespace {

/// A white image of 200 × 100 pixels, a painter on it and a device with the keep-aspect flag whose viewport is
/// the whole image.
struct ImageDevice {
    explicit ImageDevice(int width = 200, int height = 100) : image(width, height, QImage::Format_ARGB32) {
        image.fill(Qt::white);
        painter = std::make_unique<QVX_QT_Painter>(&image);
        device.Attach(painter.get(), 1);
        device.SetViewport(QPoint(0, 0), QPoint(width, height));
    }
    // Also runs after finished(), when the painting has already been ended; Detach and end are
    // then called a second time.
    ~ImageDevice() {
        device.Detach();
        painter->end();
    }
    /// Ends the painting so that the image can be read.
    const QImage& finished() {
        device.Detach();
        painter->end();
        return image;
    }

    // The image is declared before the painter, so it is destroyed after it and the painter never
    // outlives what it paints on.
    QImage image;
    std::unique_ptr<QVX_QT_Painter> painter;
    QVX_G_GksPainter device;
};

QRect used_viewport(QVX_G_GksPainter& device) {
    QRect used;
    device.GetUsedViewport(&used);
    return used;
}

TEST(GksPainter, KeepsTheWindowsAspectInTheViewport) {
    ImageDevice on;
    // The unit window is square, so it takes 100 of the 200 pixels and is centred, which leaves 50
    // on either side. The window of 3 by 1 below is 200 / 3 = 66 pixels high, with 17 above it.
    EXPECT_EQ(used_viewport(on.device), QRect(50, 0, 100, 100));
    on.device.SetWindow(0, 3, 0, 1);
    EXPECT_EQ(used_viewport(on.device), QRect(0, 17, 200, 66));
}

TEST(GksPainter, FillsTheWindowInsideTheUsedViewport) {
    ImageDevice on;
    on.device.SetColor(2, 255, 0, 0);
    on.device.SetFillareaStyle(1);
    on.device.SetFillareaColor(2);
    tagKoord2D window[] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    EXPECT_TRUE(on.device.Fillarea(window, 4));
    const QImage& image = on.finished();
    for (int x = 0; x < 200; ++x) {
        SCOPED_TRACE(x);
        const QRgb pixel = image.pixel(x, 50);
        // Columns 49, 50 and 149 to 151 are not judged, as the edge may fall on either side there.
        if (x >= 51 && x <= 148) {
            EXPECT_EQ(pixel, qRgb(255, 0, 0));
        } else if (x <= 48 || x >= 152) {
            EXPECT_EQ(pixel, qRgb(255, 255, 255));
        }
    }
}

TEST(GksPainter, TurnsTheWindowWithTheRotation) {
    ImageDevice on;
    on.device.SetDrehung(90);
    // Unturned, the window's origin lies at the bottom left of the square, (50, 100). A quarter
    // turn takes it to the bottom right and the opposite corner to the top left.
    EXPECT_EQ(on.device.WCtoLC(0, 0), QPoint(150, 100));
    EXPECT_EQ(on.device.WCtoLC(1, 1), QPoint(50, 0));
    // 45 is not taken: the origin stays where the quarter turn put it.
    on.device.SetDrehung(45);
    EXPECT_EQ(on.device.WCtoLC(0, 0), QPoint(150, 100));
    for (const int rotation : {0, 90, 180, 270}) {
        SCOPED_TRACE(rotation);
        on.device.SetDrehung(rotation);
        // The coordinates differ, so swapped axes would show. A pixel is 0.01 of the window here,
        // so the tolerance of 0.02 allows for two.
        const QPoint pixel = on.device.WCtoLC(0.25f, 0.75f);
        float x = 0;
        float y = 0;
        on.device.LCtoWC(pixel.x(), pixel.y(), &x, &y);
        EXPECT_NEAR(x, 0.25, 0.02);
        EXPECT_NEAR(y, 0.75, 0.02);
    }
}

TEST(GksPainter, AnswersOriginWithoutAPainter) {
    QVX_G_GksPainter device;
    EXPECT_EQ(device.WCtoLC(0.5f, 0.5f), QPoint(0, 0));
    // Starts at 7 to show that x is left alone when there is no painter to convert with.
    float x = 7;
    float y = 7;
    device.LCtoWC(3, 3, &x, &y);
    EXPECT_EQ(x, 7);
}

TEST(GksPainter, RefusesAWindowWithoutExtent) {
    ImageDevice on;
    EXPECT_FALSE(on.device.SetWindow(0, 0, 0, 1));
    EXPECT_FALSE(on.device.SetWindow(0, 2, 1, 1));
    // The refused windows leave the unit window in force, so the square in the middle is
    // unchanged.
    EXPECT_EQ(used_viewport(on.device), QRect(50, 0, 100, 100));
}

TEST(GksPainter, DrawsNothingIntoAViewportOfNoSize) {
    ImageDevice on;
    on.device.SetViewport(QPoint(10, 10), QSize(0, 0));
    on.device.SetFillareaStyle(1);
    tagKoord2D window[] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    // Having no room to draw in is no failure: the call still answers true.
    EXPECT_TRUE(on.device.Fillarea(window, 4));
    EXPECT_EQ(on.finished().pixel(10, 10), qRgb(255, 255, 255));
}

TEST(GksPainter, SelectsLineWidthsByPenNumberOnThePicture) {
    ImageDevice on(800, 400);
    on.device.SetWindow(0, 2, 0, 1);
    EXPECT_EQ(used_viewport(on.device).width(), 800);
    on.device.SetPolylineWidth(2.6f);
    EXPECT_EQ(on.device.GetPolylineWidth(), 0) << "no picture size yet";
    // The picture size item: four values, which make the picture 200 mm by 100 mm. On 800 pixels
    // that is 4 pixels to the millimetre, and widths can be worked out only from here on.
    int head[6] = {73, 0, 0, 4, 0, 0};
    int millimetres[4] = {0, 200, 0, 100};
    EXPECT_TRUE(on.device.InterpreteItem(head, millimetres, nullptr));
    // Pen 2.6 comes to 1.4 pixels, which is 0.35 mm, and pen 12 to 16 pixels, which is 4 mm. Pens
    // 0.4 and 1 give 0, the thinnest line.
    struct Case {
        float nominal;
        float pixels;
    };
    for (const Case& c : {Case{2.6f, 1.4f}, Case{12, 16}, Case{0.4f, 0}, Case{1, 0}}) {
        SCOPED_TRACE(c.nominal);
        on.device.SetPolylineWidth(c.nominal);
        EXPECT_NEAR(on.device.GetPolylineWidth(), c.pixels, 1e-5);
    }
    int mm_head[6] = {44, 0, 0, 1, 0, 0};
    // Thousandths again: 500 are 0.5 mm, and 0.5 × 4 gives 2 pixels.
    int half_mm[1] = {500};
    EXPECT_TRUE(on.device.InterpreteItem(mm_head, half_mm, nullptr));
    EXPECT_FLOAT_EQ(on.device.GetPolylineWidth(), 2.0f);
}

TEST(GksPainter, TakesWidthsAndPointsThatAreNoNumberOrTooLarge) {
    ImageDevice on(800, 400);
    on.device.SetWindow(0, 2, 0, 1);
    int head[6] = {73, 0, 0, 4, 0, 0};
    int millimetres[4] = {0, 200, 0, 100};
    ASSERT_TRUE(on.device.InterpreteItem(head, millimetres, nullptr));
    on.device.SetPolylineWidth(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(on.device.GetPolylineWidth(), 0) << "the thinnest line";
    on.device.SetPolylineWidth(1e20f);
    EXPECT_NEAR(on.device.GetPolylineWidth(), 16, 1e-4) << "the widest pen";
    // A pixel position beyond the integers is held at the largest one.
    EXPECT_EQ(on.device.WCtoLC(1e30f, 0).x(), std::numeric_limits<int>::max());
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinite = std::numeric_limits<float>::infinity();
    // A coordinate that is not finite is mapped as if it were 0, also an infinite one, which is
    // not held at an end as a large finite one is.
    EXPECT_EQ(on.device.WCtoLC(nan, 0.5f), on.device.WCtoLC(0, 0.5f));
    EXPECT_EQ(on.device.WCtoLC(0.5f, -infinite), on.device.WCtoLC(0.5f, 0));
    EXPECT_TRUE(on.device.Text(tagKoord2D{1e30f, 1e30f}, "far", nullptr));
    // A polyline leaves antialiasing on, under which such a polygon never finished filling.
    tagKoord2D line[2] = {{0, 0}, {1, 1}};
    EXPECT_TRUE(on.device.Polyline(line, 2));
    on.device.SetFillareaStyle(1);
    tagKoord2D damaged[4] = {{nan, nan}, {0.5f, 0.5f}, {infinite, -infinite}, {0.9f, 0.1f}};
    EXPECT_TRUE(on.device.Fillarea(damaged, 4));
}

TEST(GksPainter, DrawsTheThinnestLineForAMillimetreWidthThatIsNoNumber) {
    ImageDevice on;
    int head[6] = {73, 0, 0, 4, 0, 0};
    int millimetres[4] = {0, 100, 0, 100};
    ASSERT_TRUE(on.device.InterpreteItem(head, millimetres, nullptr));
    on.device.SetPolylineWidth_mm(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(on.device.GetPolylineWidth(), 0);
    tagKoord2D line[2] = {{0.1f, 0.5f}, {0.9f, 0.5f}};
    EXPECT_TRUE(on.device.Polyline(line, 2));
    const QRect drawn = inked(on.finished());
    // From 0.1 to 0.9 of a square of 100 pixels the line is 80 long; 75 leaves room for its ends.
    EXPECT_GE(drawn.width(), 75);
    EXPECT_LE(drawn.height(), 2);
}

TEST(GksPainter, DrawsDashedLinesThatReachFarBeyondTheDevice) {
    ImageDevice on;
    int head[6] = {73, 0, 0, 4, 0, 0};
    int millimetres[4] = {0, 100, 0, 100};
    ASSERT_TRUE(on.device.InterpreteItem(head, millimetres, nullptr));
    // The picture is 100 mm on 100 pixels, so 10 mm are 10 pixels.
    on.device.SetPolylineWidth_mm(10);
    ASSERT_FLOAT_EQ(on.device.GetPolylineWidth(), 10);
    on.device.SetPolylineType(9);
    // Qt's dashing never finished the second segment, whose ends lie some 1e20 pixels apart, nor a circle of
    // that radius; such a circle is left out.
    tagKoord2D far[3] = {{0.5f, 0.5f}, {-1e18f, 1e18f}, {-1.6e7f, -2.1e7f}};
    EXPECT_TRUE(on.device.Polyline(far, 3));
    tagKoord2D huge_circle[3] = {{0.5f, 0.5f}, {0.5f + 1e18f, 0.5f}, {0.5f, 0.5f + 1e18f}};
    // The calls answer true although the circle is left out.
    EXPECT_TRUE(on.device.Circle(huge_circle, false));
    EXPECT_TRUE(on.device.Arc(huge_circle));
    EXPECT_TRUE(on.device.Pie(huge_circle));
    // The part of a line inside the device is drawn where it would be without the far end.
    on.device.SetPolylineType(1);
    // Starts at pixel 50 + 25 = 75, so 76 is inked and 60 is not. Column 199 lies beyond the used
    // viewport, which ends near 150, so lines are not clipped to it.
    tagKoord2D across[2] = {{0.25f, 0.5f}, {1e18f, 0.5f}};
    EXPECT_TRUE(on.device.Polyline(across, 2));
    const QImage& image = on.finished();
    for (const int x : {76, 120, 199}) {
        SCOPED_TRACE(x);
        EXPECT_NE(image.pixel(x, 50), qRgb(255, 255, 255));
    }
    EXPECT_EQ(image.pixel(60, 50), qRgb(255, 255, 255));
}

// A damaged item's point that is no number lies nowhere: no shape is drawn through the window's origin for it.
TEST(GksPainter, LeavesOutShapesThroughPointsThatAreNoNumber) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinite = std::numeric_limits<float>::infinity();
    struct Case {
        const char* name;
        std::function<bool(QVX_G_GksPainter&)> draw;
        QRect inkedAtMost;  // where the finite points may leave ink; empty for none
    };
    const Case cases[] = {
        {"fill area",
         [&](QVX_G_GksPainter& device) {
             // One corner out of four is enough for the whole area to be left out.
             tagKoord2D corners[4] = {{0.5f, 0.25f}, {1.5f, 0.25f}, {1.5f, 0.75f}, {infinite, 0.75f}};
             return device.Fillarea(corners, 4);
         },
         QRect()},
        {"markers",
         [&](QVX_G_GksPainter& device) {
             device.SetPolymarkerType(3);
             // The finite marker at (1, 0.5) lies on pixel (100, 50), the middle of the allowed
             // box of 21 pixels; its neighbour leaves nothing.
             tagKoord2D at[2] = {{1, 0.5f}, {nan, nan}};
             return device.Polymarker(at, 2);
         },
         QRect(90, 40, 21, 21)},
        {"arc",
         [&](QVX_G_GksPainter& device) {
             tagKoord2D arc[3] = {{1, 0.5f}, {1.2f, 0.5f}, {nan, 0.7f}};
             return device.Arc(arc) && device.Pie(arc);
         },
         QRect()},
        {"ellipse",
         [&](QVX_G_GksPainter& device) {
             tagKoord2D ellipse[3] = {{1, 0.5f}, {1.2f, 0.5f}, {1, infinite}};
             return device.Ellipse(ellipse, true) && device.Ellipse(ellipse, false);
         },
         QRect()},
        {"markers of a size that is none",
         [&](QVX_G_GksPainter& device) {
             device.SetPolymarkerType(3);
             // Here the point is finite and the scale is not, which also leaves the marker out.
             tagKoord2D at[1] = {{1.5f, 0.5f}};
             device.SetPolymarkerScale(nan);
             const bool no_number = device.Polymarker(at, 1);
             device.SetPolymarkerScale(infinite);
             return no_number && device.Polymarker(at, 1);
         },
         QRect()},
        {"texts",
         [&](QVX_G_GksPainter& device) {
             // The text is tried in three settings, level, turned by the up vector and written
             // along path 2, so that none of them lets a bad position through.
             device.SetCharacterHeight(0.2f);
             const bool level = device.Text(nan, 0.5f, "Wx") && device.Text(1.5f, -infinite, "Wx");
             device.SetCharacterUp(0, 1, 1, 1);
             const bool turned = device.Text(tagKoord2D{infinite, 0.5f}, "Wx");
             device.SetTextPath(2);
             return level && turned && device.Text(nan, nan, "Wx");
         },
         QRect()},
        {"text item",
         [&](QVX_G_GksPainter& device) {
             // One point and two values: the text item takes its characters as code points and its
             // position as a point.
             int head[6] = {13, 1, 0, 2, 0, 0};
             int code_points[2] = {'W', 'x'};
             VDI_Koord at[1] = {{nan, 0.5f, 0}};
             device.SetCharacterHeight(0.2f);
             return device.InterpreteItem(head, code_points, at);
         },
         QRect()},
    };
    for (const Case& drawn : cases) {
        SCOPED_TRACE(drawn.name);
        ImageDevice on;
        // The window of 2 by 1 fills the image at 100 pixels per unit, so expected boxes can be
        // read straight from the coordinates.
        on.device.SetWindow(0, 2, 0, 1);
        on.device.SetFillareaStyle(1);
        // Leaving a shape out still counts as success.
        EXPECT_TRUE(drawn.draw(on.device));
        const QRect ink = inked(on.finished());
        EXPECT_TRUE(drawn.inkedAtMost.isEmpty() ? ink.isEmpty() : drawn.inkedAtMost.contains(ink))
            << ink.x() << "," << ink.y();
    }
}

// A line is broken at a point that is no number and drawn on from the next one.
TEST(GksPainter, BreaksALineAtAPointThatIsNoNumber) {
    ImageDevice on;
    on.device.SetWindow(0, 2, 0, 1);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // At 100 pixels per unit the two pieces run from 25 to 75 and from 125 to 175. Ink at 90 to
    // 110 would mean that the gap was bridged, and ink at 5 or 20 that the bad point was drawn as
    // x = 0.
    tagKoord2D line[5] = {{0.25f, 0.5f}, {0.75f, 0.5f}, {nan, 0.5f}, {1.25f, 0.5f}, {1.75f, 0.5f}};
    EXPECT_TRUE(on.device.Polyline(line, 5));
    const QImage& image = on.finished();
    for (const int x : {30, 70, 130, 170}) {
        SCOPED_TRACE(x);
        EXPECT_NE(image.pixel(x, 50), qRgb(255, 255, 255));
    }
    for (const int x : {5, 20, 90, 100, 110, 190}) {
        SCOPED_TRACE(x);
        EXPECT_EQ(image.pixel(x, 50), qRgb(255, 255, 255));
    }
}

// Finite points near the largest float: what lies in the window is drawn where it lies, what lies beyond is not.
TEST(GksPainter, DrawsShapesOfPointsNearTheLargestFloatWhereTheyLie) {
    const float largest = std::numeric_limits<float>::max();
    struct Case {
        const char* name;
        std::function<bool(QVX_G_GksPainter&)> draw;
        QRect inked;  // the ink expected, within a pixel; empty for none
        // Pixels that must be inked besides the middle of the box, for shapes whose box alone
        // would not prove that they reach the edges.
        std::vector<QPoint> alsoInked = {};
    };
    const Case cases[] = {
        {"ellipse whose radius is beyond the floats",
         [&](QVX_G_GksPainter& device) {
             // Both ends are finite, but the distance between them is twice the largest float and
             // overflows.
             tagKoord2D ellipse[3] = {{largest, 0.5f}, {-largest, 0.5f}, {largest, 0.8f}};
             return device.Ellipse(ellipse, false);
         },
         QRect()},
        {"marker whose arms reach beyond the floats",
         [&](QVX_G_GksPainter& device) {
             device.SetPolymarkerType(3);
             device.SetPolymarkerScale(1e36f);
             tagKoord2D at[1] = {{largest, 0.5f}};
             return device.Polymarker(at, 1);
         },
         QRect()},
        {"line from far beyond",
         [&](QVX_G_GksPainter& device) {
             tagKoord2D line[2] = {{1e30f, 0.5f}, {0.5f, 0.5f}};
             return device.Polyline(line, 2);
         },
         QRect(50, 50, 150, 1)},
        {"fill area reaching far beyond",
         [&](QVX_G_GksPainter& device) {
             // A line of no length at the window's origin, drawn just to switch antialiasing on.
             // Its ink falls on the bottom row, which is left out of the comparison further down.
             tagKoord2D dot[2] = {{0, 0}, {0, 0}};
             device.Polyline(dot, 2);  // antialiased from here on
             device.SetFillareaStyle(1);
             // The visible part starts at column 50 and reaches down to row 75, as y = 0.25 lies
             // 75 pixels below the top. That gives 150 columns and 76 rows.
             tagKoord2D corners[4] = {{0.5f, 0.25f}, {largest, 0.25f}, {largest, largest}, {0.5f, largest}};
             return device.Fillarea(corners, 4);
         },
         QRect(50, 0, 150, 76)},
        {"line across from far beyond on both sides",
         [&](QVX_G_GksPainter& device) {
             tagKoord2D across[2] = {{-1e30f, 0.5f}, {largest, 0.5f}};
             tagKoord2D down[2] = {{1, largest}, {1, -1e30f}};
             return device.Polyline(across, 2) && device.Polyline(down, 2);
         },
         QRect(0, 0, 200, 99),
         {{0, 50}, {199, 50}, {100, 0}, {100, 98}}},
        {"band of fill area from far beyond on both sides",
         [&](QVX_G_GksPainter& device) {
             device.SetFillareaStyle(1);
             // The far corners lie at different distances, yet the band has to keep its level
             // edges at rows 25 and 75.
             tagKoord2D corners[4] = {{-1e30f, 0.25f}, {1e30f, 0.25f}, {largest, 0.75f}, {-largest, 0.75f}};
             return device.Fillarea(corners, 4);
         },
         QRect(0, 25, 200, 51),
         {{0, 25}, {199, 75}}},
        {"marker whose arms reach far beyond on both sides",
         [&](QVX_G_GksPainter& device) {
             device.SetPolymarkerType(3);
             device.SetPolymarkerScale(1e20f);
             // The arms cross the whole picture from (100, 50). The diagonal ones pass (50, 0) and
             // (150, 0), each 50 pixels across and 50 up, and (53, 97) and (147, 97), 47 across
             // and 47 down.
             tagKoord2D at[1] = {{1, 0.5f}};
             return device.Polymarker(at, 1);
         },
         QRect(0, 0, 200, 99),
         {{0, 50}, {199, 50}, {100, 0}, {100, 98}, {50, 0}, {150, 0}, {53, 97}, {147, 97}}},
    };
    for (const Case& drawn : cases) {
        SCOPED_TRACE(drawn.name);
        ImageDevice on;
        on.device.SetWindow(0, 2, 0, 1);
        EXPECT_TRUE(drawn.draw(on.device));
        const QImage& image = on.finished();
        const QRect ink = inked(image.copy(0, 0, 200, 99));  // the bottom row holds the dot
        if (drawn.inked.isEmpty()) {
            EXPECT_TRUE(ink.isEmpty()) << ink.x() << "," << ink.y() << " " << ink.width() << "x" << ink.height();
            continue;
        }
        // Each edge is compared on its own, so a shape that is shifted fails as well as one of the
        // wrong size.
        EXPECT_LE(std::abs(ink.left() - drawn.inked.left()), 1) << ink.left();
        EXPECT_LE(std::abs(ink.right() - drawn.inked.right()), 1) << ink.right();
        EXPECT_LE(std::abs(ink.top() - drawn.inked.top()), 1) << ink.top();
        EXPECT_LE(std::abs(ink.bottom() - drawn.inked.bottom()), 1) << ink.bottom();
        const QPoint inside = drawn.inked.center();
        EXPECT_NE(image.pixel(inside), qRgb(255, 255, 255));
        for (const QPoint& on : drawn.alsoInked) {
            EXPECT_NE(image.pixel(on), qRgb(255, 255, 255)) << on.x() << "," << on.y();
        }
    }
}

/// The built-in palette of `name` as it stands with nothing stored in the profile.
tColorInfo built_in_palette(const QString& name) {
    // Deletes the stored settings for good, so XDG_CONFIG_HOME has to name a profile that tests
    // may change. The result is ignored, as a file that does not exist serves just as well.
    QFile::remove(qEnvironmentVariable("XDG_CONFIG_HOME") +
                  QStringLiteral("/Quorvex/" QVX_RELEASE_YEAR_TEXT "/quorvex.ini"));
    tColorInfo palette;
    palette.setName(name);
    EXPECT_TRUE(palette.QvxGetPalette());
    return palette;
}

TEST(GksPainter, FillsInTheOpaqueColoursOfALoadedPalette) {
    ImageDevice on;
    tColorInfo palette = built_in_palette(QStringLiteral("ScreenWhite_Default"));
    on.device.ReloadPalette(palette);
    EXPECT_EQ(on.device.GetColor(2), qRgba(255, 0, 0, 255));
    EXPECT_EQ(on.device.GetColor(5), qRgba(0xB7, 0xA0, 0, 255));
    on.device.SetFillareaStyle(1);
    on.device.SetFillareaColor(2);
    tagKoord2D window[] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    EXPECT_TRUE(on.device.Fillarea(window, 4));
    // The middle of the unit window, which lies at columns 50 to 150.
    EXPECT_EQ(on.finished().pixel(100, 50), qRgba(255, 0, 0, 255));
}

/// The rows of column 400 that a horizontal line of pen number `nominal` in colour 1 inks on a picture of
/// 200 × 100 mm drawn 800 pixels wide.
int inked_rows(const tColorInfo* palette, float nominal) {
    ImageDevice on(800, 400);
    on.device.SetWindow(0, 2, 0, 1);
    int head[6] = {73, 0, 0, 4, 0, 0};
    int millimetres[4] = {0, 200, 0, 100};
    on.device.InterpreteItem(head, millimetres, nullptr);
    // Without a palette the device keeps the colours and widths it starts with, which gives the
    // width to compare with.
    if (palette)
        on.device.ReloadPalette(*const_cast<tColorInfo*>(palette));
    // The width factor belongs to a colour, so the line has to use colour 1, the one whose factor
    // the caller changes.
    on.device.SetPolylineColor(1);
    on.device.SetPolylineWidth(nominal);
    tagKoord2D line[2] = {{0, 0.5f}, {2, 0.5f}};
    EXPECT_TRUE(on.device.Polyline(line, 2));
    const QImage& image = on.finished();
    // Every pixel that is not plain white counts, so the rows of a smoothed edge are included.
    // Column 400 is the middle of the line, away from its ends.
    int rows = 0;
    for (int y = 0; y < image.height(); ++y)
        rows += image.pixel(400, y) != qRgb(255, 255, 255);
    return rows;
}

TEST(GksPainter, WidensLinesByTheWidthFactorsOfALoadedPalette) {
    tColorInfo palette = built_in_palette(QStringLiteral("ScreenWhite_Default"));
    // Pen 12 is 16 pixels wide on this picture, so the factor 3 makes it 48.
    palette.setWidth(1, 3);
    EXPECT_NEAR(inked_rows(nullptr, 12), 16, 1);
    EXPECT_NEAR(inked_rows(&palette, 12), 48, 1);
    // 4.2 pixels, with a row of smoothed edge on either side.
    EXPECT_NEAR(inked_rows(&palette, 2.6f), 1.4 * 3 + 2, 1);
}

TEST(GksPainter, MapsColourWordsAndBlackAndWhite) {
    QVX_G_GksPainter device;
    // An index out of range selects colour 1, as does the word 0x4FF.
    device.SetPolylineColor(70);
    EXPECT_EQ(device.GetPolylineColor(), 1);
    device.SetPolylineColor(0x4FF);
    EXPECT_EQ(device.GetPolylineColor(), 1);
    // From here on the text colour setter turns 5 into 1 and leaves 0 as it is. The colours
    // themselves are still stored as given: index 7 answers its 10, 20, 30.
    device.setBlackWhite(true);
    device.SetTextColor(5);
    EXPECT_EQ(device.GetTextColor(), 1);
    device.SetTextColor(0);
    EXPECT_EQ(device.GetTextColor(), 0);
    device.SetColor(7, 10, 20, 30);
    int r = 0, g = 0, b = 0;
    device.GetColor(7, r, g, b);
    EXPECT_EQ(r, 10);
    EXPECT_EQ(g, 20);
    EXPECT_EQ(b, 30);
    // Index -1 counts as 1, so the definition lands there.
    device.SetColor(-1, 1, 2, 3);
    device.GetColor(1, r, g, b);
    EXPECT_EQ(b, 3);
}

TEST(GksPainter, KeepsAColourGivenComponentsThatAreNoFiniteNumber) {
    QVX_G_GksPainter device;
    // Components are cut to bytes: 0.5 × 255 = 127.5 gives 127, and 0.25 × 255 = 63.75 gives 63.
    device.SetColor(7, 0.5f, 0.25f, 1.0f, 1.0f);
    EXPECT_EQ(device.GetColor(7), qRgba(127, 63, 255, 255));
    for (const float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        // A single bad component, the alpha here and the red in the next call, drops the whole
        // call. Had the good ones been stored, 0.1 would show as 25.
        device.SetColor(7, 0.1f, 0.1f, 0.1f, bad);
        device.SetColor(7, -bad, 0.1f, 0.1f, 1.0f);
        EXPECT_EQ(device.GetColor(7), qRgba(127, 63, 255, 255));
    }
}

TEST(GksPainter, TurnsTextsByTheBaseVectorAndTheRotation) {
    QVX_G_GksPainter device;
    // The second entry announces the two vectors, and there are no values, so the value pointer
    // may be null.
    int head[6] = {34, 2, 0, 0, 0, 0};
    VDI_Koord upright[2] = {{0, 1, 0}, {0, 1, 0}};
    device.SetDrehung(90);
    EXPECT_TRUE(device.InterpreteItem(head, nullptr, upright));
    // The height is the length of the up vector, 1, and the rotation of the device does not change
    // it.
    EXPECT_FLOAT_EQ(device.GetCharacterHeight(), 1);
    device.SetCharacterHeight(-1);
    // A negative height is neither refused nor stripped of its sign: it gives 0.02.
    EXPECT_FLOAT_EQ(device.GetCharacterHeight(), 0.02f);
}

TEST(GksPainter, DrawsTextPathsDownCharacterByCharacter) {
    ImageDevice across(200, 200);
    across.device.SetCharacterHeight(0.1f);
    across.device.Text(0.3f, 0.5f, "WWW");
    const QRect row = inked(across.finished());
    ImageDevice down(200, 200);
    down.device.SetCharacterHeight(0.1f);
    // Path 2 writes downwards. The same three letters are drawn as a row and as a column, so their
    // boxes can be compared whatever the font.
    down.device.SetTextPath(2);
    down.device.Text(0.3f, 0.5f, "WWW");
    const QRect column = inked(down.finished());
    ASSERT_FALSE(row.isEmpty());
    ASSERT_FALSE(column.isEmpty());
    EXPECT_GT(row.width(), row.height());
    // Three stacked letters have to be clearly taller than wide, more than twice.
    EXPECT_GT(column.height(), 2 * column.width());
}

// A window and a height scaled alike draw the same text, down to windows of subnormal size.
TEST(GksPainter, DrawsTextsUnderWindowsOfAnySizeAsUnderTheUnitWindow) {
    const auto drawn = [](float unit) {
        ImageDevice image(200, 200);
        // Window, height and position carry the same factor, so it cancels: the text always starts
        // at pixel (20, 120) and is 0.2 of the window high.
        image.device.SetWindow(0, unit, 0, unit);
        image.device.SetCharacterHeight(0.2f * unit);
        image.device.Text(0.1f * unit, 0.4f * unit, "Hi");
        // The lambda answers the image by value, so it stays valid when the local ImageDevice is
        // destroyed.
        return image.finished();
    };
    const QRect unit_window = inked(drawn(1));
    ASSERT_FALSE(unit_window.isEmpty());
    // Floats below about 1.2e-38 are subnormal. That holds for 1e-40 itself, and for 1e-37 as soon
    // as it is multiplied by 0.1 for the position.
    for (const float unit : {1e-30f, 1e-37f, 1e-40f, 1e30f}) {
        SCOPED_TRACE(unit);
        // Within the pixel that the rounding of the scaled coordinates may move the text by.
        const QRect box = inked(drawn(unit));
        EXPECT_NEAR(box.left(), unit_window.left(), 1);
        EXPECT_NEAR(box.top(), unit_window.top(), 1);
        // Both edges may move by a pixel, so the size may differ by two.
        EXPECT_NEAR(box.width(), unit_window.width(), 2);
        EXPECT_NEAR(box.height(), unit_window.height(), 2);
    }
}

TEST(GksPainter, DrawsMarkupAsItsFlags) {
    ImageDevice plain(300, 100);
    plain.device.SetWindow(0, 3, 0, 1);
    plain.device.SetCharacterHeight(0.3f);
    plain.device.Text(0.1f, 0.3f, "Word");
    ImageDevice bold(300, 100);
    bold.device.SetWindow(0, 3, 0, 1);
    bold.device.SetCharacterHeight(0.3f);
    // Word, height, window and position are the same as above, so the tag is the only difference
    // between the two images.
    bold.device.Text(0.1f, 0.3f, "<b>Word");
    const QImage& plain_image = plain.finished();
    const QImage& bold_image = bold.finished();
    int plain_ink = 0;
    int bold_ink = 0;
    for (int y = 0; y < 100; ++y) {
        for (int x = 0; x < 300; ++x) {
            plain_ink += plain_image.pixel(x, y) != qRgb(255, 255, 255);
            bold_ink += bold_image.pixel(x, y) != qRgb(255, 255, 255);
        }
    }
    // The plain word has to show ink first, or the comparison after it would say little.
    EXPECT_GT(plain_ink, 0);
    EXPECT_GT(bold_ink, plain_ink);
}

}  // namespace
