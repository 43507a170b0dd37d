/*
 * Draws through a QVX_G_DrawQT on small white images and checks the outcome either by reading the
 * painter's pen and font back or by looking at the pixels left on the image. A test sets
 * attributes on the drawer of its own DrawOn, draws, and calls finished() before it reads pixels,
 * so that drawer and painter are done with the image. Text tests mostly compare the ink box of one
 * text with that of another drawn with the same font, which keeps them free of exact glyph shapes.
 * Values that are no number, or far too large, are passed on purpose, to show which earlier
 * setting stays in force.
 */
#include "qvx/g/draw_qt.h"

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <limits>
#include <string>

#include "inked.h"

namespace {

/// A white image with a painter and a drawer on it.
struct DrawOn {
    // The order matters: the image gets its ground and resolution first, then the painter begins
    // on it, and the drawer comes last because it works on a painter that is already active.
    explicit DrawOn(int width = 200, int height = 100, int dpi = 96) : image(width, height, QImage::Format_ARGB32) {
        image.fill(Qt::white);
        // Qt keeps the resolution in dots per metre, and an inch is 0.0254 m. Adding 0.5 before
        // the cast rounds to the nearest whole number: 96 dpi is 3779.53 and is stored as 3780.
        image.setDotsPerMeterX(static_cast<int>(dpi / 0.0254 + 0.5));
        image.setDotsPerMeterY(static_cast<int>(dpi / 0.0254 + 0.5));
        painter.begin(&image);
        drawer = std::make_unique<QVX_G_DrawQT>(painter);
    }
    // Takes the drawer down before ending the painter it draws with. After this call `drawer` is
    // null and nothing more can be drawn. The reference returned points into this DrawOn, so it
    // must not outlive it.
    const QImage& finished() {
        drawer.reset();
        painter.end();
        return image;
    }

    // Members are destroyed in reverse order: drawer, painter, image. Tests that only read the pen
    // or font do not call finished() and rely on this, since a painter must not outlive the image
    // it paints on.
    QImage image;
    QPainter painter;
    std::unique_ptr<QVX_G_DrawQT> drawer;
};

// Counts the pixels that are not opaque white; each comparison adds 0 or 1. pixel() includes the
// alpha value, so a clear pixel would count as ink too.
int ink_count(const QImage& image) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            count += image.pixel(x, y) != qRgb(255, 255, 255);
        }
    }
    return count;
}

// The check reads the pen from the painter and not from the drawer, with no drawing in between: a
// setter has to reach the painter at once. Each case runs on a fresh DrawOn, so no mode or style
// leaks into the next one.
TEST(DrawQT, SetsPenAttributesByItsTables) {
    struct Case {
        const char* what;
        std::function<void(QVX_G_DrawQT&)> set;
        std::function<void(const QPen&)> check;
    };
    // The comma expressions run from left to right, so black and white is on before the colour is
    // chosen. In that mode index 5 gives black and index 0 white, while a colour passed as four
    // components is taken unchanged.
    const Case cases[] = {
        {"colour 4", [](QVX_G_DrawQT& d) { d.setLineColor(4); },
         [](const QPen& p) { EXPECT_EQ(p.color(), QColor("blue")); }},
        {"colour 8", [](QVX_G_DrawQT& d) { d.setLineColor(8); },
         [](const QPen& p) { EXPECT_EQ(p.color(), QColor(100, 50, 25)); }},
        {"colour 15 is no colour", [](QVX_G_DrawQT& d) { d.setLineColor(15); },
         [](const QPen& p) { EXPECT_FALSE(p.color().isValid()); }},
        {"black and white 5", [](QVX_G_DrawQT& d) { d.setBlackWhite(true), d.setLineColor(5); },
         [](const QPen& p) { EXPECT_EQ(p.color(), QColor("black")); }},
        {"black and white 0", [](QVX_G_DrawQT& d) { d.setBlackWhite(true), d.setLineColor(0); },
         [](const QPen& p) { EXPECT_EQ(p.color(), QColor("white")); }},
        {"RGBA", [](QVX_G_DrawQT& d) { d.setBlackWhite(true), d.setLineColor(10, 20, 30, 40); },
         [](const QPen& p) { EXPECT_EQ(p.color(), QColor(10, 20, 30, 40)); }},
        {"dashes of type 4", [](QVX_G_DrawQT& d) { d.setLineType(4); },
         [](const QPen& p) {
             // A dash pattern lists dashes and gaps in turn, in units of the pen width: 4 drawn, 6
             // left out, 2 drawn, 6 left out.
             EXPECT_EQ(p.dashPattern(), (QVector<qreal>{4, 6, 2, 6}));
         }},
        {"type 11 keeps the style", [](QVX_G_DrawQT& d) { d.setLineType(2), d.setLineType(11), d.setLineType(0); },
         [](const QPen& p) {
             // This is the pattern of type 2. Neither 11 nor 0 replaces it, so types outside the
             // table on both ends leave the last valid style in place.
             EXPECT_EQ(p.dashPattern(), (QVector<qreal>{4, 4}));
         }},
        {"type 1 solid", [](QVX_G_DrawQT& d) { d.setLineType(3), d.setLineType(1); },
         [](const QPen& p) { EXPECT_EQ(p.style(), Qt::SolidLine); }},
        {"width", [](QVX_G_DrawQT& d) { d.setLineWidth(2.5f); },
         [](const QPen& p) { EXPECT_DOUBLE_EQ(p.widthF(), 2.5); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DrawOn on;
        c.set(*on.drawer);
        c.check(on.painter.pen());
    }
}

// At 600 dpi, 0.5 mm is 0.5 / 25.4 * 600 = 11.81 pixels. The high resolution keeps the result well
// apart from the 1.89 pixels that 96 dpi would give.
TEST(DrawQT, GivesMillimetresByTheDevicesResolution) {
    DrawOn fine(20, 20, 600);
    fine.drawer->setLineWidth_mm(0.5f);
    EXPECT_NEAR(fine.painter.pen().widthF(), 11.81, 0.01);
}

TEST(DrawQT, MeasuresTextsAtTheirPixelSize) {
    DrawOn on;
    float width = 0, height = 0;
    on.drawer->getTextExtents("Hello", width, height);
    // No text height has been set yet, so the first measurement uses the one the drawer starts
    // with. Copying the painter's font and changing only its size keeps family and style equal on
    // both sides of the comparison.
    QFont three = on.painter.font();
    three.setPixelSize(3);
    EXPECT_EQ(height, QFontMetrics(three).height()) << "2.5 high gives pixel size 3";
    float negative_width = 0, negative_height = 0;
    // Only the magnitude of a height counts for the measurement: -4 has to give the same extents
    // as 4.
    on.drawer->setTextHeight(-4);
    on.drawer->getTextExtents("Hello", negative_width, negative_height);
    on.drawer->setTextHeight(4);
    on.drawer->getTextExtents("Hello", width, height);
    EXPECT_EQ(negative_width, width);
    EXPECT_EQ(negative_height, height);
    // The factors divide the extents. They differ from each other so that a mix-up of width and
    // height would show: the width is halved and the height quartered.
    on.drawer->setTextScaleFactors(2, 4);
    float scaled_width = 0, scaled_height = 0;
    on.drawer->getTextExtents("Hello", scaled_width, scaled_height);
    EXPECT_FLOAT_EQ(scaled_width, width / 2);
    EXPECT_FLOAT_EQ(scaled_height, height / 4);
}

// A height of no number, or beyond the pixel sizes a font takes, keeps the painter's font size as a height
// below half a pixel does, for the measure and the text alike.
TEST(DrawQT, KeepsTheFontSizeForHeightsThatAreNoPixelSize) {
    // This drawer only measures and is kept for all heights of the loop. Its font metrics are
    // taken before any text height is set, so they describe the painter's own font size.
    DrawOn measure;
    const QFontMetrics own(measure.painter.font());
    DrawOn below(200, 200);
    // A height of 0.2 rounds to 0 pixels, which is no font size. The text written here gives the
    // ink box that the texts with unusable heights must match.
    below.drawer->setTextHeight(0.2f);
    below.drawer->Text({50, 100, 0}, "Hello");
    const QRect kept = inked(below.finished());
    // NaN and both infinities stand beside finite values: 3e9 and -1e30 do not even fit an int,
    // while 65536 and 1e6 do but are still too large for a font.
    for (const float height : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                               -std::numeric_limits<float>::infinity(), 3e9f, -1e30f, 65536.0f, 1e6f}) {
        SCOPED_TRACE(height);
        measure.drawer->setTextHeight(height);
        float width = 0, text_height = 0;
        measure.drawer->getTextExtents("Hello", width, text_height);
        EXPECT_EQ(text_height, own.height());
        EXPECT_EQ(width, own.size(0, "Hello").width());
        DrawOn on(200, 200);
        on.drawer->setTextHeight(height);
        on.drawer->Text({50, 100, 0}, "Hello");
        EXPECT_EQ(inked(on.finished()), kept);
    }
}

// Key 7 was not registered, so the family already in force stays, while key 1 brings in both
// family and point size of the registered font. family() gives the name asked for, not that of the
// font found for it, so neither font needs to be installed.
TEST(DrawQT, KeepsThePaintersFontForAnUnknownKey) {
    DrawOn on;
    QFont registered("Liberation Mono", 20);
    on.drawer->assocFont(registered, 1);
    on.drawer->setFont(7);
    EXPECT_EQ(on.painter.font().family(), QString("Consolas"));
    on.drawer->setFont(1);
    EXPECT_EQ(on.painter.font().family(), registered.family());
    EXPECT_EQ(on.painter.font().pointSize(), 20);
}

// y grows downward in the image, so a text standing on its base line at y = 100 has its ink above
// it, at smaller y. The bounds leave one pixel of play at the edge.
TEST(DrawQT, WritesAlongTheDirectionWithTheNormalUp) {
    DrawOn plain(200, 200);
    plain.drawer->setTextHeight(20);
    plain.drawer->Text({100, 100, 0}, "Text");
    const QRect forward = inked(plain.finished());
    EXPECT_GE(forward.left(), 99);
    EXPECT_LE(forward.bottom(), 101);
    EXPECT_GT(forward.width(), 20);

    DrawOn turned(200, 200);
    turned.drawer->setTextHeight(20);
    // A half turn: the text runs to the left of (100, 100), and its up side turns with it, so the
    // ink hangs below the point. The expected bounds swap sides accordingly.
    turned.drawer->setTextDirection({-1, 0, 0});
    turned.drawer->Text({100, 100, 0}, "Text");
    const QRect back = inked(turned.finished());
    EXPECT_LE(back.right(), 101);
    EXPECT_GE(back.top(), 99);

    DrawOn same(200, 200);
    same.drawer->setTextHeight(20);
    // {1, 1e-7} is off the starting direction by only 1e-7 rad, and a vector of no length has no
    // direction at all. Neither may move the text, so the boxes must be equal to the pixel.
    same.drawer->setTextDirection({1, 1e-7f, 0});
    same.drawer->setTextDirection({0, 0, 0});
    same.drawer->Text({100, 100, 0}, "Text");
    EXPECT_EQ(inked(same.finished()), forward) << "directions within 1e-6 rad change nothing";
}

/// The ink box of "Text" at (100, 100) in 20 pixels, written after `set` on a fresh drawer of 200 × 200 pixels.
QRect text_ink_after(const std::function<void(QVX_G_DrawQT&)>& set) {
    DrawOn on(200, 200);
    // The height is set before `set` runs, so a text that `set` writes itself has the same size as
    // the one written below.
    on.drawer->setTextHeight(20);
    set(*on.drawer);
    on.drawer->Text({100, 100, 0}, "Text");
    return inked(on.finished());
}

/// The ink box of the text written downward from the defaults.
QRect downward_text_ink() {
    return text_ink_after([](QVX_G_DrawQT& drawer) { drawer.setTextDirection({0, 1, 0}); });
}

// A direction or normal that is no number would leave texts without a way to be written: they vanished, and
// every later direction, being parallel to none, was taken for no change.
TEST(DrawQT, KeepsItsTextDirectionAndNormalForVectorsThatAreNoNumber) {
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    constexpr float inf = std::numeric_limits<float>::infinity();
    const QRect forward = text_ink_after([](QVX_G_DrawQT&) {});
    const QRect downward = downward_text_ink();
    // NaN is tried in each of the two coordinates, and infinity beside an ordinary 1, so a check
    // of x alone or for NaN alone would not be enough.
    for (const QVX_Point3d bad : {QVX_Point3d{nan, 0, 0}, QVX_Point3d{0, nan, 0}, QVX_Point3d{inf, 1, 0}}) {
        SCOPED_TRACE(testing::Message() << bad.x << " " << bad.y);
        // The text written between the two bad vectors lies on the same spot as the final one. Had
        // the bad direction turned it, its ink would stretch the common box beyond `forward`.
        EXPECT_EQ(text_ink_after([&](QVX_G_DrawQT& drawer) {
                      drawer.setTextDirection(bad);
                      drawer.Text({100, 100, 0}, "Text");
                      drawer.setTextNormal(bad);
                  }),
                  forward);
        // A valid direction given after a bad one must still take effect, which shows that the bad
        // vector was not stored.
        EXPECT_EQ(text_ink_after([&](QVX_G_DrawQT& drawer) {
                      drawer.setTextDirection(bad);
                      drawer.setTextDirection({0, 1, 0});
                  }),
                  downward);
    }
}

// A normal of no length, or one along the writing direction either way, gives a text no up side: it changes
// nothing, so that neither the next text nor one after a new direction vanishes.
TEST(DrawQT, KeepsTextsVisibleAfterANormalWithoutASide) {
    const QRect forward = text_ink_after([](QVX_G_DrawQT&) {});
    const QRect downward = downward_text_ink();
    // Without this, two texts that both vanished would have equal empty boxes and the comparisons
    // below would pass.
    ASSERT_FALSE(downward.isEmpty());
    // Besides vectors of no or hardly any length and those along the writing direction, {0, 0, 1}
    // is here: it points out of the picture and has no part within it. The square of 1e-30 is
    // below the smallest float, so a length worked out in float would be 0.
    for (const QVX_Point3d none :
         {QVX_Point3d{0, 0, 0}, QVX_Point3d{1e-30f, 0, 0}, QVX_Point3d{0, 0, 1}, QVX_Point3d{1, 0, 0},
          QVX_Point3d{-3, 0, 0}, QVX_Point3d{1, 1e-7f, 0}, QVX_Point3d{1e-9f, 0, 0}}) {
        SCOPED_TRACE(testing::Message() << none.x << " " << none.y << " " << none.z);
        EXPECT_EQ(text_ink_after([&](QVX_G_DrawQT& drawer) { drawer.setTextNormal(none); }), forward);
    }
    // The normal is judged against the direction in force when it is set. {-1, 0, 0} lies along
    // the first direction but square to the new one, so if it were kept for later it could turn
    // the downward text to its other side.
    for (const QVX_Point3d along : {QVX_Point3d{1, 0, 0}, QVX_Point3d{-1, 0, 0}, QVX_Point3d{0, 0, 0}}) {
        SCOPED_TRACE(testing::Message() << along.x << " " << along.y);
        EXPECT_EQ(text_ink_after([&](QVX_G_DrawQT& drawer) {
                      drawer.setTextNormal(along);
                      drawer.setTextDirection({0, 1, 0});
                  }),
                  downward);
    }
}

TEST(DrawQT, AlignsTextsAtTheirPosition) {
    struct Case {
        const char* what;
        int horizontal;
        int vertical;
        std::function<void(const QRect&)> check;
    };
    // Horizontal 1, 2 and 3 are left, centre and right; vertical 2, 3 and 4 are top, half and base
    // line, and 7 is treated as 4. No letter of "Text" goes below the base line, so the lower edge
    // of the ink marks it.
    const Case cases[] = {
        {"left on the base line", 1, 4,
         [](const QRect& ink) {
             EXPECT_GE(ink.left(), 99);
             EXPECT_LE(ink.bottom(), 101);
         }},
        {"right", 3, 4,
         [](const QRect& ink) {
             EXPECT_LE(ink.right(), 101);
             EXPECT_LT(ink.left(), 80);
         }},
        {"centre", 2, 4, [](const QRect& ink) { EXPECT_NEAR(ink.center().x(), 100, 3); }},
        {"top", 1, 2,
         [](const QRect& ink) {
             EXPECT_GE(ink.top(), 99);
             EXPECT_GT(ink.bottom(), 110);
         }},
        {"half", 1, 3,
         [](const QRect& ink) {
             // Half alignment puts y = 100 inside the letters: a text 20 pixels high has to reach
             // more than 3 pixels to either side of it.
             EXPECT_LT(ink.top(), 97);
             EXPECT_GT(ink.bottom(), 103);
         }},
        {"another vertical is the base line", 1, 7, [](const QRect& ink) { EXPECT_LE(ink.bottom(), 101); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DrawOn on(200, 200);
        on.drawer->setTextHeight(20);
        on.drawer->setTextAlignment(c.horizontal, c.vertical);
        on.drawer->Text({100, 100, 0}, "Text");
        c.check(inked(on.finished()));
    }
}

TEST(DrawQT, FillsAreasInTheFillColourEvenInBlackAndWhite) {
    DrawOn on;
    on.drawer->setBlackWhite(true);
    on.drawer->setFillareaColor(5);
    // Both points checked below lie on this diagonal. (30, 30) is also within the square and turns
    // yellow, though line colour 5 would be black in this mode; (70, 70) is outside it and would
    // show ink only if the two corners drew something.
    QVX_Point3d two[] = {{0, 0, 0}, {100, 100, 0}};
    on.drawer->Fillarea(2, two);
    QVX_Point3d square[] = {{10, 10, 0}, {50, 10, 0}, {50, 50, 0}, {10, 50, 0}};
    on.drawer->Fillarea(4, square);
    const QImage& image = on.finished();
    EXPECT_EQ(image.pixel(30, 30), QColor("yellow").rgb());
    EXPECT_EQ(image.pixel(70, 70), qRgb(255, 255, 255)) << "two corners fill nothing";
}

// A fill area with a corner that is no number lies nowhere: the other corners are not filled as a shape of their
// own.
TEST(DrawQT, LeavesOutAFillAreaWithACornerThatIsNoNumber) {
    for (const float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        SCOPED_TRACE(bad);
        DrawOn on;
        on.drawer->setFillareaColor(1);
        // The three finite corners would make a triangle 60 pixels wide and high, well inside the
        // image, so a partial fill could not go unseen.
        QVX_Point3d corners[] = {{120, 20, 0}, {180, 20, 0}, {180, 80, 0}, {bad, 80, 0}};
        on.drawer->Fillarea(4, corners);
        EXPECT_TRUE(inked(on.finished()).isEmpty());
    }
}

TEST(DrawQT, DrawsLinesAsBandsOfTheirWidth) {
    struct Case {
        float width;
        // The band does not grow evenly with the line width: at 20 pixels to the unit, 7, 40 and 4
        // pixels are 0.35, 2 and 0.2 units for the widths 3, 7 and 0. Width 0 still gives a
        // visible band.
        int band_pixels;  // at a scale of 20
    };
    for (const Case& c : {Case{3, 7}, Case{7, 40}, Case{0, 4}}) {
        SCOPED_TRACE(c.width);
        DrawOn on(300, 100);
        on.painter.translate(50, 50);
        on.painter.scale(20, 20);
        on.drawer->setLineColor(2);
        on.drawer->setLineWidth(c.width);
        on.drawer->setDrawLineAsRectangle(true);
        // This comes after the setters because they work on the painter's pen as well.
        on.painter.setPen(Qt::NoPen);  // only the band is drawn
        QVX_Point3d line[] = {{0, 0, 0}, {10, 0, 0}};
        on.drawer->Polyline(2, line);
        const QRect band = inked(on.finished());
        EXPECT_NEAR(band.width(), 200, 1);
        EXPECT_NEAR(band.height(), c.band_pixels, 1);
    }
}

// Ink amounts stand in for shapes. Type 3 has the arms of both 2 and 5 and so more ink than
// either, and type 6 draws nothing. A disc 20 pixels across covers about 314 pixels and its
// outline about 63, so 200 tells a filled circle from a hollow one.
TEST(DrawQT, DrawsMarkersByType) {
    std::map<int, int> ink;
    for (const int type : {1, 2, 3, 4, 5, 6}) {
        DrawOn on(40, 40);
        on.drawer->setMarkerType(type);
        on.drawer->setMarkerHeight(20);
        QVX_Point3d point[] = {{20, 20, 0}};
        on.drawer->Marker(1, point);
        ink[type] = ink_count(on.finished());
    }
    EXPECT_EQ(ink[6], 0);
    EXPECT_GE(ink[1], 1);
    EXPECT_GT(ink[3], ink[2]);
    EXPECT_GT(ink[3], ink[5]);
    EXPECT_GT(ink[4], 200) << "a filled circle";
}

// The arms of a marker reaching far beyond the picture cross it through the marker's centre: the diagonals of one of
// a size near the largest float ran along the picture's top row.
TEST(DrawQT, DrawsTheArmsOfMarkersReachingFarBeyondThroughTheirCentre) {
    for (const float size : {1e30f, std::numeric_limits<float>::max()}) {
        for (const int type : {3, 5}) {
            SCOPED_TRACE(std::to_string(size) + " type " + std::to_string(type));
            DrawOn on;
            on.drawer->setMarkerType(type);
            on.drawer->setMarkerHeight(size);
            QVX_Point3d point[] = {{100, 50, 0}};
            on.drawer->Marker(1, point);
            const QImage& image = on.finished();
            // A diagonal through a pixel's corner may take either neighbour.
            const auto inked_beside = [&](int x, int y) {
                return image.pixel(x - 1, y) != qRgb(255, 255, 255) || image.pixel(x, y) != qRgb(255, 255, 255);
            };
            // Each point is as far from the centre (100, 50) across as it is down, so it lies on a
            // diagonal: (60, 10) is 40 left and 40 up, (149, 99) is 49 right and 49 down.
            for (const QPoint& at :
                 {QPoint(60, 10), QPoint(140, 90), QPoint(140, 10), QPoint(60, 90), QPoint(149, 99), QPoint(51, 99)}) {
                EXPECT_TRUE(inked_beside(at.x(), at.y())) << at.x() << "," << at.y();
            }
            // (100, 10) is straight above the centre, where only an upright arm passes. Type 3 has
            // one, type 5 has diagonals alone.
            EXPECT_EQ(image.pixel(100, 10) != qRgb(255, 255, 255), type == 3) << "the plus of the asterisk only";
            // This point is 20 right of and 30 above the centre, on no arm of either type. It
            // staying white shows that the arms are still thin lines and do not flood the image.
            EXPECT_EQ(image.pixel(120, 20), qRgb(255, 255, 255));
        }
    }
}

// A marker of a size that is no finite number leaves no ink; a line of a width that is none is the thinnest.
TEST(DrawQT, TakesMarkerSizesAndLineWidthsThatAreNoNumber) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinite = std::numeric_limits<float>::infinity();
    for (const float size : {nan, infinite, -infinite}) {
        for (const int type : {1, 2, 3, 4, 5}) {
            SCOPED_TRACE(std::to_string(size) + " type " + std::to_string(type));
            DrawOn on;
            // With smoothing on, even a slight touch of a pixel changes its colour and counts as
            // ink, which makes the test for an empty image stricter.
            on.painter.setRenderHint(QPainter::Antialiasing);
            on.drawer->setMarkerType(type);
            on.drawer->setMarkerHeight(size);
            QVX_Point3d point[] = {{100, 50, 0}};
            on.drawer->Marker(1, point);
            EXPECT_TRUE(inked(on.finished()).isEmpty());
        }
    }
    for (const bool millimetres : {false, true}) {
        SCOPED_TRACE(millimetres);
        DrawOn on;
        millimetres ? on.drawer->setLineWidth_mm(nan) : on.drawer->setLineWidth(nan);
        QVX_Point3d line[] = {{20, 50, 0}, {180, 50, 0}};
        on.drawer->Polyline(2, line);
        // The thinnest line covers both end pixels: from x = 20 to 180 that is 161 pixels, one
        // pixel high.
        EXPECT_EQ(inked(on.finished()), QRect(20, 50, 161, 1));
    }
}

TEST(DrawQT, GreysImagesInBlackAndWhite) {
    QPixmap red(4, 4);
    red.fill(Qt::red);
    DrawOn on(20, 20);
    on.drawer->setBlackWhite(true);
    // The position is the lower left corner: from (0, 10) an image 10 high covers rows 0 to 9. So
    // (5, 5) is inside it and (15, 15) is bare page.
    on.drawer->Image({0, 10, 0}, 10, 10, red);
    const QImage& image = on.finished();
    // Qt's qGray() weighs red, green and blue by 11, 16 and 5 out of 32. Pure red gives 11 * 255 /
    // 32 = 87 in whole numbers.
    const int grey = 11 * 255 / 32;
    EXPECT_EQ(image.pixel(5, 5), qRgb(grey, grey, grey));
    EXPECT_EQ(image.pixel(15, 15), qRgb(255, 255, 255));
}

// A logo on a clear ground, as a page head shows one, printed in black and white: the ground stays clear (it was
// printed black) and a half-clear pixel stays half clear over the page.
TEST(DrawQT, KeepsTheClearPartsOfAnImageInBlackAndWhite) {
    QImage logo(10, 10, QImage::Format_ARGB32);
    logo.fill(Qt::transparent);
    for (int y = 3; y < 7; ++y) {
        for (int x = 3; x < 7; ++x) {
            logo.setPixel(x, y, qRgb(0, 0, 255));
        }
    }
    // Black at alpha 128 covers about half of the white page and leaves 255 - 128 = 127, which is
    // the value expected below.
    logo.setPixel(0, 0, qRgba(0, 0, 0, 128));
    DrawOn on(20, 20);
    on.drawer->setBlackWhite(true);
    // The logo is drawn at its own size of 10 by 10, so each of its pixels lands on one image
    // pixel and can be checked by its own coordinates.
    on.drawer->Image({0, 10, 0}, 10, 10, QPixmap::fromImage(logo));
    const QImage& image = on.finished();
    // Blue has the weight 5 of 32, so pure blue becomes 5 * 255 / 32 = 39.
    const int grey = 5 * 255 / 32;
    EXPECT_EQ(image.pixel(5, 5), qRgb(grey, grey, grey)) << "the logo itself";
    EXPECT_EQ(image.pixel(1, 1), qRgb(255, 255, 255)) << "its clear ground";
    EXPECT_EQ(image.pixel(8, 8), qRgb(255, 255, 255));
    EXPECT_NEAR(qRed(image.pixel(0, 0)), 127, 2) << "black at half cover over white";
    // The opaque square has 4 * 4 = 16 pixels and the half-clear corner adds one. Any further ink
    // would come from the clear ground.
    EXPECT_EQ(ink_count(image), 16 + 1);
}

}  // namespace
