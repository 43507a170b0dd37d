/*
 * Exercises the GKS drawing device on small in-memory pictures and checks the result by
 * coordinates, attribute getters, return codes and pixels. Most tests build a fixture that joins a
 * white image, a painter and a device, set attributes on the device, draw, and then close the
 * painter before looking at the image. Attributes and shapes go in either through the device's
 * methods or as numbered items handed to its interpreter, and the two ways are expected to agree.
 * Ink is usually judged by its bounding rectangle, with single pixels probed where a rectangle
 * would prove too little. Later tests concentrate on input that is not finite or lies far beyond
 * the window.
 */
#include "qvx/g/gks_dc.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <array>
#include <functional>
#include <limits>
#include <memory>
#include <set>
#include <vector>

#include "inked.h"
#include "qvx/g/color_info.h"
#include "qvx/q/gks_items.h"

using qvx::q::gks::Item;

namespace {

/// A white image, a painter on it and an extended device over the whole image with the unit window.
struct ContextOn {
    // The resolution is 10000 logical units, so on a picture 100 pixels wide one pixel is 100
    // units, and on one 200 pixels wide it is 50. Widths and expected sizes in the tests follow
    // from this.
    ContextOn(int width, int height, unsigned mode = GksAnisotropic)
        : image(width, height, QImage::Format_ARGB32), painter(&image), device(&painter, mode, 10000, 0) {
        // A QImage made from a size has uninitialised pixels; without this fill, white would not
        // mean "no ink".
        image.fill(Qt::white);
        device.SetViewport(QPoint(0, 0), QSize(width, height));
        device.SetWindow(0, 1, 0, 1);
    }
    // Ends the drawing: the device lets go of the painter first, then the painter is closed, and
    // only then are pixels read. Draw nothing through this fixture afterwards. The returned
    // reference points into the fixture and lives no longer than it does.
    const QImage& finished() {
        device.Detach();
        painter.end();
        return image;
    }

    // The order of these three members matters: the painter is built on the image and the device
    // on the painter, and destruction runs the other way round.
    QImage image;
    QPainter painter;
    CGksDCX device;
};

// Runs one item through the interpreter and returns its code, 1 for accepted and 0 for refused.
// The header is kept in a local so that its data outlives the call.
int interpret(CGksDC& device, Item item) {
    auto head = qvx::q::gks::head_of(item);
    return device.InterpreteItem(head.data(), item.values.data(), item.points.data());
}

TEST(GksDC, MapsTheUnitWindowOntoTheResolution) {
    ContextOn on(100, 100);
    // World y points up and logical y down, so the window's top left corner (0, 1) is the logical
    // origin.
    EXPECT_EQ(on.device.WCtoLogical(0, 1), QPoint(0, 0));
    EXPECT_EQ(on.device.WCtoLogical(1, 0), QPoint(10000, 10000));
    EXPECT_EQ(on.device.WCtoLC(1, 0), QPoint(100, 100));
    // The size of the world coordinate decides here, not that of the result: 1e13 gives 0, while a
    // later test has 1e11 in a tiny window reach a still larger result and stop at the largest
    // int.
    EXPECT_EQ(on.device.WCtoLogical(1e13f, 1), QPoint(0, 0));
}

TEST(GksDC, ItemsOfAWindowMapAlike) {
    ContextOn on(100, 100);
    // Item 71 carries the window as two corners, lower left and upper right.
    EXPECT_EQ(interpret(on.device, {71, 0, {}, {{0, 0, 0}, {1, 1, 0}}}), 1);
    EXPECT_EQ(on.device.WCtoLogical(0, 1), QPoint(0, 0));
    EXPECT_EQ(on.device.WCtoLogical(1, 0), QPoint(10000, 10000));
    // Both corners have x = 0. The item is refused and the previous window stays in force, which
    // the next check confirms.
    EXPECT_EQ(interpret(on.device, {71, 0, {}, {{0, 0, 0}, {0, 1, 0}}}), 0) << "no width";
    EXPECT_EQ(on.device.WCtoLogical(1, 0), QPoint(10000, 10000));
}

TEST(GksDC, KeepsUnitsSquareWhenIsotropic) {
    ContextOn on(200, 100, GksIsotropic);
    on.device.SetWindow(0, 2, 0, 1);
    for (const auto& [x, y] : {std::pair{0.5f, 0.25f}, std::pair{2.0f, 0.0f}, std::pair{1.3f, 0.9f}}) {
        SCOPED_TRACE(x);
        // Both axes share one scale, 10000 units over a world width of 2, so 5000 per world unit.
        // The point (0.5, 0.25) becomes (2500, 3750), and the bottom edge lies at logical y 5000
        // instead of 10000.
        EXPECT_EQ(on.device.WCtoLogical(x, y), QPoint(int(x / 2 * 10000), int((1 - y) / 2 * 10000)));
    }
    EXPECT_EQ(on.device.WCtoLC(2, 0), QPoint(200, 100));
}

TEST(GksDC, TurnsLogicalPointsWithTheRotation) {
    ContextOn on(100, 100);
    on.device.SetDrehung(90);
    // A turn by 90 takes (x, y) to (y, 10000 - x): 10000 - 1250 = 8750.
    EXPECT_EQ(on.device.WCtoLogical(0.125f, 0.75f), QPoint(2500, 8750)) << "logical (1250, 2500) turned";
    for (const int rotation : {0, 90, 180, 270}) {
        SCOPED_TRACE(rotation);
        on.device.SetDrehung(rotation);
        // Going to pixels and back must undo the rotation as well as the scaling. The tolerance of
        // 0.02 is two pixels of the hundred.
        const QPoint pixel = on.device.WCtoLC(0.25f, 0.75f);
        float x = 0, y = 0;
        on.device.LCtoWC(pixel.x(), pixel.y(), &x, &y);
        EXPECT_NEAR(x, 0.25, 0.02);
        EXPECT_NEAR(y, 0.75, 0.02);
    }
}

TEST(GksDC, SetsAttributesByItsOwnRules) {
    // No painter is attached: attributes can be set and read without one.
    CGksDC device;
    // The setter adjusts numbers it does not take as they are, so a getter may return something
    // other than what was set.
    device.SetPolylineType(-5);
    EXPECT_EQ(device.GetPolylineType(), 1);
    device.SetPolylineType(21);
    EXPECT_EQ(device.GetPolylineType(), 5);
    device.SetCharacterHeight(0.00001f);
    EXPECT_FLOAT_EQ(device.GetCharacterHeight(), 0.0001f) << "one logical unit";
    EXPECT_EQ(interpret(device, {24, 0, {0x4FF}, {}}), 1);
    EXPECT_EQ(device.GetPolylineColor(), 0);
    // Index 64 lands in entry 1. Red sits in the lowest byte, so the components 1, 2, 3 read back
    // as 0x030201.
    device.SetColor(64, 1, 2, 3);
    EXPECT_EQ(device.GetColor(1), 0x030201u);
    EXPECT_EQ(interpret(device, {44, 0, {500}, {}}), 0);
    EXPECT_EQ(interpret(device, {73, 0, {0, 200, 0, 100}, {}}), 0);
    EXPECT_EQ(interpret(device, {35, 0, {3}, {}}), 1);
    EXPECT_EQ(device.GetTextPath(), 3);
    // Item 56 gives the entry and then its components in thousandths: 1000 becomes 0xFF, and 500
    // becomes 127.5, cut to 0x7F.
    EXPECT_EQ(interpret(device, {56, 2, {7, 1000, 0, 500}, {}}), 1);
    EXPECT_EQ(device.GetColor(7), 0x7F00FFu);
}

TEST(GksDC, TakesTheViewportAsGiven) {
    ContextOn on(400, 300);
    on.device.SetViewport(QPoint(10, 20), QSize(300, 200));
    QRect used;
    on.device.GetUsedViewport(&used);
    EXPECT_EQ(used, QRect(10, 20, 300, 200));
}

TEST(GksDC, InvertsWhatAnXorLineCovers) {
    ContextOn on(100, 100);
    EXPECT_EQ(interpret(on.device, {24, 0, {0x4FF}, {}}), 1);
    EXPECT_EQ(interpret(on.device, {11, 0, {}, {{0, 0.5f, 0}, {1, 0.5f, 0}}}), 1);
    const QImage& image = on.finished();
    // The line at y 0.5 crosses this pixel, and white inverted is black.
    EXPECT_EQ(image.pixel(50, 50), qRgb(0, 0, 0));
}

TEST(GksDC, DrawsCosmeticDashesInPenModeOne) {
    ContextOn on(200, 40);
    on.device.SetPolylineType(9);
    // As a geometric width this would be 500 * 200 / 10000 = 10 pixels; a cosmetic pen ignores it,
    // hence the expected ink height of 1.
    on.device.SetPolylineWidth(500);
    tagKoord2D line[2] = {{0, 0.5f}, {1, 0.5f}};
    EXPECT_EQ(on.device.Polyline(line, 2), 1);
    const QImage& image = on.finished();
    const QRect ink = inked(image);
    EXPECT_EQ(ink.height(), 1);
    int on_pixels = 0;
    for (int x = 0; x < 200; ++x) {
        on_pixels += image.pixel(x, ink.top()) != qRgb(255, 255, 255);
    }
    // About one pixel in seven is set along the 200, roughly 29.
    EXPECT_NEAR(on_pixels, 200 / 7.0, 3);
}

TEST(GksDC, DrawsTheSolidSystemStylesWideInPenModeZero) {
    // Types 8 and 9 have the solid system style: wide like type 1; type 2 is dashed and one pixel wide.
    struct Case {
        int type;
        // Expected ink height in pixels: the width of 250 units set below is 250 * 200 / 10000 =
        // 5.
        int height;
    };
    for (const Case& c : {Case{1, 5}, Case{8, 5}, Case{9, 5}, Case{2, 1}}) {
        SCOPED_TRACE(c.type);
        // Each case needs its own fixture, because reading the picture ends its painter.
        ContextOn on(200, 40);
        on.device.UsePenstyle(PenStyleSystem);
        on.device.SetPolylineType(c.type);
        on.device.SetPolylineWidth(250);
        tagKoord2D line[2] = {{0.1f, 0.5f}, {0.9f, 0.5f}};
        EXPECT_EQ(on.device.Polyline(line, 2), 1);
        EXPECT_NEAR(inked(on.finished()).height(), c.height, 1);
    }
}

TEST(GksDC, MapsCoordinatesThatAreNoNumberOrBeyondTheIntegersToSomePlace) {
    ContextOn on(100, 100);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // A coordinate that is no number maps as 0 would. Converting such a float straight to an
    // integer is undefined in C++, so the device has to settle on a value first.
    EXPECT_EQ(on.device.WCtoLogical(nan, nan), on.device.WCtoLogical(0, 0));
    on.device.SetWindow(0, 1e-6f, 0, 1e-6f);
    // 1e11 / 1e-6 * 10000 is 1e21, far outside int, so the result stops at the limit.
    EXPECT_EQ(on.device.WCtoLogical(1e11f, 0).x(), std::numeric_limits<int>::max());
    on.device.SetCharacterHeight(nan);
    EXPECT_GT(on.device.GetCharacterHeight(), 0) << "at least one logical unit";
    int head[6] = {34, 2, 0, 0, 0, 0};
    VDI_Koord vectors[2] = {{0, 0.01f, 0}, {nan, nan, 0}};
    EXPECT_EQ(on.device.InterpreteItem(head, nullptr, vectors), 0) << "an item of such vectors is refused";
    // The setter takes the same vectors directly and has no code to refuse them with; drawing text
    // afterwards must still work and return 1.
    on.device.SetCharacterUp(0, 0.01f, nan, nan);
    tagKoord2D at{nan, nan};
    EXPECT_EQ(on.device.Text(at, "x"), 1);
}

// A damaged item's point that is no number lies nowhere: no shape is drawn through the world's origin for it,
// and a line is broken there.
TEST(GksDC, LeavesOutShapesThroughPointsThatAreNoNumber) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinite = std::numeric_limits<float>::infinity();
    struct Case {
        const char* name;
        std::function<int(CGksDC&)> draw;
        QRect inkedAtMost;  // where the finite points may leave ink; empty for none
    };
    // With the window set in the loop below, one world unit is 100 pixels, so (1.25, 0.5) is pixel
    // (125, 50). The finite points lie in the right half, so a stroke dragged to the world's
    // origin at the lower left would leave the allowed rectangle. Skipping a shape is no failure:
    // each draw must still return 1.
    const Case cases[] = {
        {"line",
         [&](CGksDC& device) {
             // Only the first segment has two finite ends; it covers x 125 to 175 on row 50, and
             // the rectangle leaves a pixel of slack around it.
             tagKoord2D line[4] = {{1.25f, 0.5f}, {1.75f, 0.5f}, {nan, 0.5f}, {1.5f, -infinite}};
             return device.Polyline(line, 4);
         },
         QRect(124, 49, 53, 3)},
        {"fill areas",
         [&](CGksDC& device) {
             // One bad corner drops the whole area, in the solid style as well as in style 0; the
             // three finite corners are not filled as a triangle.
             tagKoord2D corners[4] = {{1.25f, 0.25f}, {1.75f, 0.25f}, {1.75f, 0.75f}, {nan, 0.75f}};
             device.SetFillareaStyle(1);
             const bool solid = device.Fillarea(corners, 4);
             device.SetFillareaStyle(0);
             return solid && device.Fillarea(corners, 4);
         },
         QRect()},
        {"markers",
         [&](CGksDC& device) {
             device.SetPolymarkerType(3);
             tagKoord2D at[2] = {{1.5f, 0.5f}, {nan, nan}};
             const int placed = device.Polymarker(at, 2);
             // A scale that is no number must not spread the marker: the second call may leave ink
             // only within the same 21 pixel square around (150, 50).
             device.SetPolymarkerScale(nan);
             return placed && device.Polymarker(at, 1);
         },
         QRect(140, 40, 21, 21)},
        {"circles and arcs",
         [&](CGksDC& device) {
             // The bad value sits in the centre for the circle and in the last point for the arc
             // and pie; either place is enough to leave the shape out.
             tagKoord2D circle[3] = {{nan, 0.5f}, {1.7f, 0.5f}, {1.5f, 0.7f}};
             tagKoord2D arc[3] = {{1.5f, 0.5f}, {1.7f, 0.5f}, {nan, 0.7f}};
             VDI_Koord filled[2] = {{1.5f, 0.5f, 0}, {infinite, 0.5f, 0}};
             device.SetFillareaStyle(1);
             return device.Circle(circle) && device.Arc(arc) && device.Pie(arc) && device.GDP(3, filled, 2);
         },
         QRect()},
        {"curve",
         [&](CGksDC& device) {
             // One bad control point drops the whole curve, unlike the line above, which keeps its
             // finite segment.
             tagKoord2D bezier[4] = {{1.25f, 0.5f}, {1.4f, 0.8f}, {nan, 0.8f}, {1.75f, 0.5f}};
             return device.Bezier(bezier, 4);
         },
         QRect()},
        {"text",
         [&](CGksDC& device) {
             device.SetCharacterHeight(0.2f);
             return device.Text(nan, 0.5f, "Wx") && device.Text(1.5f, infinite, "Wx");
         },
         QRect()},
    };
    for (const Case& drawn : cases) {
        SCOPED_TRACE(drawn.name);
        ContextOn on(200, 100);
        on.device.SetWindow(0, 2, 0, 1);
        EXPECT_EQ(drawn.draw(on.device), 1);
        const QRect ink = inked(on.finished());
        EXPECT_TRUE(drawn.inkedAtMost.isEmpty() ? ink.isEmpty() : drawn.inkedAtMost.contains(ink))
            << ink.x() << "," << ink.y() << " " << ink.width() << "x" << ink.height();
    }
}

// A finite point far beyond the window keeps its side in every shape: a line from it comes in from that side, and
// in its direction, a marker or text there is not seen, and arms reaching far beyond on both sides cross the
// picture through their centre.
TEST(GksDC, DrawsShapesThroughPointsFarBeyondTheWindowWhereTheyLie) {
    const float largest = std::numeric_limits<float>::max();
    struct Case {
        const char* name;
        std::function<int(CGksDCX&)> draw;
        std::vector<QPoint> inked;  // pixels with ink
        QRect inkedAtMost;          // where ink may be; empty for none
    };
    const Case cases[] = {
        {"line across",
         [&](CGksDCX& device) {
             // Multiplying the largest float by any scale above 1 overflows to infinity, so the
             // end has to be cut back without losing its side.
             tagKoord2D line[2] = {{-1e30f, 0.5f}, {largest, 0.5f}};
             return device.Polyline(line, 2);
         },
         {{0, 50}, {100, 50}, {199, 50}},
         QRect(0, 49, 200, 3)},
        {"line out to the right",
         [&](CGksDCX& device) {
             // WCtoLogical answers 0 for 1e13. Drawn with that value, the line would run left from
             // pixel 125 to the edge; the rectangle allows ink only from 124 rightwards.
             tagKoord2D line[2] = {{1.25f, 0.5f}, {1e13f, 0.5f}};
             return device.Polyline(line, 2);
         },
         {{130, 50}, {199, 50}},
         QRect(124, 49, 76, 3)},
        {"line across turned",
         [&](CGksDCX& device) {
             // The turn makes the horizontal line vertical: world y 0.5 becomes column 100.
             device.SetDrehung(90);
             tagKoord2D line[2] = {{-1e30f, 0.5f}, {1e30f, 0.5f}};
             return device.Polyline(line, 2);
         },
         {{100, 0}, {100, 99}},
         QRect(99, 0, 3, 100)},
        {"markers and texts far beyond",
         [&](CGksDCX& device) {
             device.SetPolymarkerType(3);
             device.SetCharacterHeight(0.2f);
             tagKoord2D at[2] = {{1e30f, 0.5f}, {-largest, -largest}};
             return device.Polymarker(at, 2) && device.Text(1e13f, 0.5f, "Wx") && device.Text(1, -1e30f, "Wx");
         },
         {},
         QRect()},
        {"marker arms far beyond",
         [&](CGksDCX& device) {
             device.SetPolymarkerType(2);
             device.SetPolymarkerScale(1e30f);
             // The centre is pixel (100, 50), so the arms fill row 50 and column 100 from edge to
             // edge.
             tagKoord2D at[1] = {{1, 0.5f}};
             return device.Polymarker(at, 1);
         },
         {{0, 50}, {199, 50}, {100, 0}, {100, 99}},
         QRect(0, 0, 200, 100)},
        {"line out to a corner far beyond",
         [&](CGksDCX& device) {
             // The line climbs at 45 degrees from (100, 50) and leaves through the top near x 150,
             // 50 pixels up and 50 across.
             tagKoord2D line[2] = {{1, 0.5f}, {1e30f, 1e30f}};
             return device.Polyline(line, 2);
         },
         {{100, 50}, {125, 25}, {149, 1}},
         QRect(99, 0, 53, 52)},
        {"line out at a slope",
         [&](CGksDCX& device) {
             // The slope is 2.5e12 / 1e13 = 1/4, so from the lower left the line has risen 25
             // pixels at x 100 and about 50 at the right edge. Limiting x and y separately to the
             // same bound would turn it into a diagonal.
             tagKoord2D line[2] = {{0, 0}, {1e13f, 2.5e12f}};
             return device.Polyline(line, 2);
         },
         {{2, 99}, {100, 75}, {198, 50}},
         QRect(0, 48, 200, 52)},
        {"fill area out at a slope",
         [&](CGksDCX& device) {
             device.SetFillareaStyle(1);
             // The same slope bounds the triangle from above; at x 150 the edge is near row 62, so
             // (150, 80) lies inside.
             tagKoord2D corners[3] = {{0, 0}, {1e13f, 0}, {1e13f, 2.5e12f}};
             return device.Fillarea(corners, 3);
         },
         {{150, 80}, {198, 52}, {100, 98}},
         QRect(0, 48, 200, 52)},
        {"cross of scale 1e20 left of the centre",
         [&](CGksDCX& device) {
             device.SetPolymarkerType(5);
             device.SetPolymarkerScale(1e20f);
             // The centre is pixel (50, 50). The diagonals meet the top and bottom of the 100
             // pixel high picture near x 0 and x 100, so the right half must stay white.
             tagKoord2D at[1] = {{0.5f, 0.5f}};
             return device.Polymarker(at, 1);
         },
         {{10, 10}, {90, 90}, {90, 10}, {10, 90}, {50, 50}},
         QRect(0, 0, 102, 100)},
    };
    for (const Case& drawn : cases) {
        SCOPED_TRACE(drawn.name);
        ContextOn on(200, 100);
        on.device.SetWindow(0, 2, 0, 1);
        EXPECT_EQ(drawn.draw(on.device), 1);
        const QImage& image = on.finished();
        const QRect ink = inked(image);
        EXPECT_TRUE(drawn.inkedAtMost.isEmpty() ? ink.isEmpty() : drawn.inkedAtMost.contains(ink))
            << ink.x() << "," << ink.y() << " " << ink.width() << "x" << ink.height();
        // The rectangle only keeps stray ink out; these probes show that the shape really passes
        // where it should.
        for (const QPoint& at : drawn.inked) {
            EXPECT_NE(image.pixel(at), qRgb(255, 255, 255)) << at.x() << "," << at.y();
        }
    }
}

TEST(GksDC, TakesColoursWidthsAndPenStyleFromAPalette) {
    ContextOn on(200, 40);
    tColorInfo palette(QStringLiteral("P,,0000FF,FF0000,,1,3,,2"));
    on.device.ReloadPalette(palette);
    // The lowest byte is red, here as in the palette text: 0000FF is red and FF0000 is blue, which
    // is why the line drawn below is expected in blue.
    EXPECT_EQ(on.device.GetColor(0), 0x0000FFu);
    EXPECT_EQ(on.painter.background().color(), QColor(255, 0, 0));
    on.device.SetPolylineType(9);
    on.device.SetPolylineWidth(500);
    tagKoord2D line[2] = {{0, 0.5f}, {1, 0.5f}};
    EXPECT_EQ(on.device.Polyline(line, 2), 1);
    const QImage& image = on.finished();
    int blue = 0;
    for (int x = 0; x < 200; ++x)
        blue += image.pixel(x, 20) == qRgb(0, 0, 255);
    EXPECT_GT(blue, 0) << "colour 1 of the palette";
    EXPECT_NEAR(inked(image).height(), 500 * 3 * 200 / 10000.0, 1) << "geometric dashes, three times as wide";
}

TEST(GksDC, FillsACircleOnlyByItsOwnFillAttributes) {
    // On green ground, with the painter holding a red brush of its own.
    const auto interior_after = [](int style, int index) {
        ContextOn on(100, 100);
        on.painter.setBrush(Qt::red);
        on.device.SetFillareaStyle(1);
        on.device.SetFillareaColor(3);
        tagKoord2D ground[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        on.device.Fillarea(ground, 4);
        on.device.SetFillareaStyle(style);
        on.device.SetFillareaStyleIndex(index);
        on.device.SetFillareaColor(4);
        int head[6] = {16, 2, 0, 0, 0, 3};
        // The centre and a point on the rim 0.4 away, so the radius is 40 pixels. The block
        // sampled below, 40 to 59 in both directions, lies well inside the outline.
        VDI_Koord circle[2] = {{0.5f, 0.5f, 0}, {0.9f, 0.5f, 0}};
        EXPECT_EQ(on.device.InterpreteItem(head, nullptr, circle), 1);
        // A set of the distinct colours: a plain interior yields one, a pattern as many as its
        // cells show.
        std::set<QRgb> colours;
        const QImage& image = on.finished();
        for (int y = 40; y < 60; ++y) {
            for (int x = 40; x < 60; ++x)
                colours.insert(image.pixel(x, y));
        }
        return colours;
    };
    // The masking in the last case is a bitwise AND with the ground: blue 0000FF with green 00FF00
    // leaves 0, black, while the white cells between leave the green as it was.
    const QRgb green = qRgb(0, 255, 0);
    EXPECT_EQ(interior_after(0, 1), std::set<QRgb>{green}) << "hollow: not the painter's brush";
    EXPECT_EQ(interior_after(1, 1), std::set<QRgb>{qRgb(0, 0, 255)});
    // A transparent pattern masks into the picture on the light background: blue cells on green turn black.
    EXPECT_EQ(interior_after(2, 3 + 32), (std::set<QRgb>{qRgb(0, 0, 0), green}));
}

TEST(GksDC, KeepsColoursAndTextDirectionsGivenNoFiniteNumber) {
    ContextOn on(200, 200);
    CGksDCX& device = on.device;
    device.SetColor(2, 0.5f, 0.25f, 1.0f);
    // Components from 0 to 1 are scaled to 255 and cut: 0.5 gives 0x7F, 0.25 gives 0x3F, and red
    // is again the lowest byte.
    EXPECT_EQ(device.GetColor(2), 0xFF3F7Fu);
    const float inf = std::numeric_limits<float>::infinity();
    for (const float bad : {std::numeric_limits<float>::quiet_NaN(), inf, -inf}) {
        // Only green is bad, yet the whole colour is refused: red and blue keep their old values
        // too.
        device.SetColor(2, 0.1f, bad, 0.1f);
        EXPECT_EQ(device.GetColor(2), 0xFF3F7Fu);
    }

    device.SetCharacterHeight(0.1f);
    // The corners that Text reports stand for the direction in force, so no pixels need comparing;
    // equal boxes mean an unchanged direction.
    const auto box_of = [&device] {
        std::array<QPoint, 4> box;
        device.Text(0.5f, 0.5f, "Wg", box.data());
        return box;
    };
    device.SetCharacterUp(1, 1);
    const std::array<QPoint, 4> leaning = box_of();
    EXPECT_NE(leaning[2], leaning[0]);
    // Squaring or adding these components overflows a float, so the vector's length cannot be
    // taken naively; the direction must still come out as that of (1, 1).
    device.SetCharacterUp(3e38f, 3e38f);  // the same direction near the top of the float range
    EXPECT_EQ(box_of(), leaning);
    device.SetCharacterUp(inf, 1);
    EXPECT_EQ(box_of(), leaning);
    device.SetCharacterUp(1, -inf);
    EXPECT_EQ(box_of(), leaning);
}

// A text direction given by its base line reads the same as one given by its up vector: no finite number, no change.
TEST(GksDC, KeepsTheTextBaseLineGivenNoFiniteNumber) {
    // Sets one base line, then another, and draws the text. If the second is ignored, the picture
    // equals one drawn with the first alone. The copy is returned because the fixture's image ends
    // with this call.
    const auto picture = [](std::pair<float, float> base, std::pair<float, float> then) {
        ContextOn on(200, 200);
        on.device.SetCharacterHeight(0.2f);
        on.device.SetCharacterUp(0, 1, base.first, base.second);
        on.device.SetCharacterUp(0, 1, then.first, then.second);
        on.device.Text(0.3f, 0.3f, "Wg", nullptr);
        return on.finished().copy();
    };
    const QImage leaning = picture({2, 1}, {2, 1});
    // Without this the comparisons below would prove nothing, since a device that ignored base
    // lines altogether would pass them.
    ASSERT_NE(leaning, picture({1, 0}, {1, 0})) << "the base line leans";
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (const auto& bad : {std::pair(inf, inf), {inf, 1.0f}, {1.0f, -inf}, {-inf, -inf}, {nan, 1.0f}}) {
        SCOPED_TRACE(testing::Message() << bad.first << ", " << bad.second);
        EXPECT_EQ(picture({2, 1}, bad), leaning);
    }
}

TEST(GksDC, PutsTheTopOfACapAlignedTextAtThePoint) {
    ContextOn on(200, 200);
    on.device.SetCharacterHeight(0.2f);
    on.device.SetTextAlignment(1, 2);
    EXPECT_EQ(on.device.Text(0.2f, 0.5f, "E"), 1);
    const QRect ink = inked(on.finished());
    ASSERT_FALSE(ink.isEmpty());
    // The point is on row 100 and the character height is 40 pixels: the letter must hang below
    // the point, starting within 15 rows of it.
    EXPECT_GE(ink.top(), 100);
    EXPECT_LT(ink.top(), 115);
    EXPECT_GT(ink.bottom(), 125);
}

TEST(GksDC, DrawsBezierSegmentsBetweenSplineNodes) {
    ContextOn on(100, 100);
    tagKoord2D nodes[4] = {{0.1f, 0.1f}, {1, 0}, {0.9f, 0.9f}, {0, 1}};
    // The count is 2 for four entries, so a node takes up two of them.
    EXPECT_EQ(on.device.SplineR(nodes, 2), 1);
    tagKoord2D three[3] = {{0, 0}, {1, 1}, {0, 1}};
    // Three points do not make up a cubic segment, which needs four, so the call is refused.
    EXPECT_EQ(on.device.Bezier(three, 3), 0);
    const QRect ink = inked(on.finished());
    // The entries (0.1, 0.1) and (0.9, 0.9) are 80 pixels apart in both directions; 70 leaves some
    // room.
    EXPECT_GT(ink.width(), 70);
    EXPECT_GT(ink.height(), 70);
}

TEST(GksDC, DrawsAnEllipseAsACircle) {
    ContextOn on(100, 100);
    // The second point is 20 pixels from the centre and the third only 5. The ink is about 2 * 20
    // + 1 = 41 pixels both ways, so the third does not flatten the shape.
    tagKoord2D p[3] = {{0.5f, 0.5f}, {0.7f, 0.5f}, {0.5f, 0.55f}};
    EXPECT_EQ(on.device.Ellipse(p), 1);
    const QRect ink = inked(on.finished());
    EXPECT_NEAR(ink.width(), 41, 2);
    EXPECT_NEAR(ink.height(), 41, 2);
}

TEST(GksDC, FillsDensityPatternsWithTheirCells) {
    ContextOn on(80, 80);
    on.device.SetColor(4, 0, 0, 255);
    on.device.SetFillareaStyle(2);
    on.device.SetFillareaStyleIndex(9);
    on.device.SetFillareaColor(4);
    tagKoord2D square[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    EXPECT_EQ(on.device.Fillarea(square, 4), 1);
    const QImage& image = on.finished();
    int blue = 0;
    // The inner 40 by 40 block keeps clear of the area's border; half of its 1600 pixels is 800,
    // and the match is exact because the cells are either set or not.
    for (int y = 20; y < 60; ++y) {
        for (int x = 20; x < 60; ++x) {
            blue += image.pixel(x, y) == qRgb(0, 0, 255);
        }
    }
    EXPECT_EQ(blue, 800) << "half the cells";
}

}  // namespace
