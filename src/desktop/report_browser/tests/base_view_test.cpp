/*
 * Exercises a scrollable view through its public calls and through synthetic mouse and wheel
 * events: zoom requests and steps, the history of area zooms, scroll values and the drawing of
 * pictures. Most tests build a view with fixed scroll ranges, act on it and read the zoom, the
 * scroll bars or the signals back. The drawing tests also need a print layout that is given to the
 * view and holds a painter while pictures are drawn, and they compare returned scales or whole
 * images.
 */
#include "pgrview/base_view.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <cmath>
#include <QApplication>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>
#include <vector>

#include "pgrview/print_layout.h"
#include "pgrview/rpq_node.h"
#include "qvx/qt/painter.h"
#include "qvx/qt/printer.h"

namespace {

/// A view with room to scroll, so that zoom steps have scroll values to keep.
class ScrollingView : public BaseView {
  public:
    // The name is all that tells two of these views apart, and the area zoom test relies on it:
    // "top_rpqview" comes up in text mode and "top_jvxview" does not.
    explicit ScrollingView(const char* name) : BaseView(nullptr, nullptr, name) {
        resize(300, 200);
        // The ranges are set by hand since the view has no document; without them a bar would hold
        // every value at 0 and the tests on kept scroll values would prove nothing.
        horizontalScrollBar()->setRange(0, 500);
        verticalScrollBar()->setRange(0, 500);
    }
};

TEST(Zoom, RequestsAreClampedAndTheFitModesPass) {
    // The rows run on one view and in this order. The fit modes -2 and -1 are reported as the zoom
    // but leave the factor alone, so their 2.5 is what the request for 250 left behind. A request
    // for 0 means 100, and 20000 is cut to 10000.
    const struct {
        int request;
        int zoom;
        double factor;
    } rows[] = {{0, 100, 1.0}, {20000, 10000, 100.0}, {250, 250, 2.5}, {-2, -2, 2.5}, {-1, -1, 2.5}};
    ScrollingView view("top_jvxview");
    view.show();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.request);
        view.setZoom(row.request);
        EXPECT_EQ(view.zoom(), row.zoom);
        EXPECT_DOUBLE_EQ(view.zoomFactor(), row.factor);
    }
    view.horizontalScrollBar()->setValue(40);
    // The loop has left the view at -1, and asking for the current zoom again does nothing on a
    // visible view. Going to -2 first makes the request for -1 a real change.
    view.setZoom(-2);
    view.setZoom(-1);
    EXPECT_EQ(view.horizontalScrollBar()->value(), 0) << "a fit mode scrolls to the left edge";
}

TEST(Zoom, TheCurrentZoomOnAVisibleViewChangesNothing) {
    ScrollingView view("top_jvxview");
    view.show();
    view.setZoom(150);
    // The spies are attached after the first setZoom(150), so its signals are not counted. The
    // later step to 200 shows that both signals do arrive, once each, and that the zeros before it
    // are no accident of the connection.
    QSignalSpy updates(&view, &BaseView::signalUpdateGUI);
    QSignalSpy zooms(&view, &BaseView::signalZoomChanged);
    view.setZoom(150);
    EXPECT_EQ(updates.count(), 0);
    EXPECT_EQ(zooms.count(), 0);
    view.setZoom(200);
    EXPECT_EQ(updates.count(), 1);
    EXPECT_EQ(zooms.count(), 1);
}

TEST(Zoom, WheelStepsSnapToTens) {
    // A step is about a tenth of the present zoom: 100 goes to 110 or 90, 250 to 280 and 1000 to
    // 1100. From 95 it goes to 105, so a result below or near 100 need not be a multiple of ten.
    // At 10 a step down stays at 10.
    const struct {
        double factor;
        bool up;
        int zoom;
    } rows[] = {{1.0, true, 110}, {1.0, false, 90}, {2.5, true, 280}, {10.0, true, 1100},
                {0.95, true, 105}, {0.15, false, 10}, {0.1, false, 10}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.factor);
        EXPECT_EQ(wheelZoom(row.factor, row.up), row.zoom);
    }
}

// Only the delta's vertical part was looked at, so that a wheel tilted sideways zoomed out whichever way it
// went, and so did a wheel event that turned nothing, as touchpads send where a scroll begins or ends.
// A wheel of fine steps (and a touchpad) sends a notch as several small deltas: each zoomed a whole step, so that a
// notch of eight such events zoomed by eight steps.
TEST(Zoom, AFineWheelZoomsOneStepANotch) {
    // A notch is 120 units, and parts of it add up across events: eight times 15 make one step,
    // nine times -40 make three. Turning back drops what was gathered: after 90, a delta of -120
    // is a full notch down to 90 per cent, where a plain sum of -30 would give no step. A single
    // event of 240 counts as two steps, 100 to 110 to 120.
    const struct {
        const char* name;
        std::vector<QPoint> deltas;
        int zoom;
    } rows[] = {
        {"eight eighths of a notch", std::vector<QPoint>(8, QPoint(0, 15)), 110},
        {"two halves", {{0, 60}, {0, 60}}, 110},
        {"half a notch", {{0, 60}}, 100},
        {"three notches of thirds", std::vector<QPoint>(9, QPoint(0, -40)), 70},
        {"a half back and forth", {{0, 60}, {0, -60}, {0, 60}}, 100},
        {"turned back before a notch", {{0, 90}, {0, -120}}, 90},
        {"two notches in one event", {{0, 240}}, 120},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row gets its own view, so that neither the zoom nor an unfinished part of a notch
        // carries over to the next row.
        ScrollingView view("top_jvxview");
        view.show();
        const QPointF at(20, 20);
        for (const QPoint& delta : row.deltas) {
            QWheelEvent wheel(at, view.viewport()->mapToGlobal(at.toPoint()), QPoint(), delta, Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            // The event goes to the viewport, from where the scroll area passes it on to its own
            // wheel handler. sendEvent returns after it was handled, so the zoom can be read at
            // once.
            QApplication::sendEvent(view.viewport(), &wheel);
        }
        EXPECT_EQ(view.zoom(), row.zoom);
    }
}

TEST(Zoom, TheWheelZoomsTheWayItTurns) {
    // The sign of the delta decides, on either axis: a tilt of 120 sideways zooms in like a turn
    // of 120 upwards, and -120 zooms out on both. A delta of zero on both axes must leave the zoom
    // at 100.
    const struct {
        QPoint delta;
        int zoom;
    } rows[] = {{{0, 120}, 110}, {{0, -120}, 90}, {{120, 0}, 110}, {{-120, 0}, 90}, {{0, 0}, 100}};
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << row.delta.x() << "," << row.delta.y());
        ScrollingView view("top_jvxview");
        view.show();
        const QPointF at(20, 20);
        QWheelEvent wheel(at, view.viewport()->mapToGlobal(at.toPoint()), QPoint(), row.delta, Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(view.viewport(), &wheel);
        EXPECT_EQ(view.zoom(), row.zoom);
    }
}

TEST(AreaZoom, APlainClickArmsItOnlyInGraphicViews) {
    ScrollingView graphic("top_jvxview");
    ScrollingView text("top_rpqview");
    EXPECT_FALSE(graphic.isTextMode());
    EXPECT_TRUE(text.isTextMode());
    graphic.show();
    text.show();
    QTest::mouseClick(graphic.viewport(), Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseClick(text.viewport(), Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_TRUE(graphic.canZoomBack()) << "a click without a drag leaves a step behind";
    EXPECT_FALSE(text.canZoomBack());
    // With the control key held, the same click arms the area zoom in a text view too, which the
    // plain click above did not.
    QTest::mouseClick(text.viewport(), Qt::LeftButton, Qt::ControlModifier, QPoint(10, 10));
    EXPECT_TRUE(text.canZoomBack());
    EXPECT_EQ(graphic.zoomBand(), nullptr) << "the release ends the band";
}

TEST(AreaZoom, BackAndPageRestoreTheSteps) {
    ScrollingView view("top_jvxview");
    view.show();
    view.horizontalScrollBar()->setValue(30);
    view.verticalScrollBar()->setValue(40);
    // A click stores the zoom and the scroll values of the moment, so the order of clicks and
    // changes matters. The first click stores 100 with 30 and 40, the second stores 200 with 100
    // across; setZoom(400) comes after both and is stored nowhere.
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    view.setZoom(200);
    view.horizontalScrollBar()->setValue(100);
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    view.setZoom(400);
    ASSERT_EQ(view.zoomHistory().size(), 2u);

    view.zoomBack();
    EXPECT_EQ(view.zoom(), 200);
    EXPECT_EQ(view.horizontalScrollBar()->value(), 100);
    // One entry is left after the step back, the first one. zoomPage restores its zoom and both
    // scroll values and leaves the history empty, which the check for no emitted signal below
    // depends on.
    view.zoomPage();
    EXPECT_EQ(view.zoom(), 100);
    EXPECT_EQ(view.horizontalScrollBar()->value(), 30);
    EXPECT_EQ(view.verticalScrollBar()->value(), 40);
    EXPECT_FALSE(view.canZoomBack());

    QSignalSpy updates(&view, &BaseView::signalUpdateGUI);
    view.clearZoomHistory();
    EXPECT_EQ(updates.count(), 0) << "an empty history is left alone";
}

TEST(Scrolling, ValuesAreClampedToTheBar) {
    ScrollingView view("top_jvxview");
    // Both values lie outside the range of 0 to 500 set by the view's constructor, one beyond each
    // end.
    view.slotSetValueVScroll(900);
    view.slotSetValueHScroll(-5);
    EXPECT_EQ(view.verticalScrollBar()->value(), 500);
    EXPECT_EQ(view.horizontalScrollBar()->value(), 0);
}

TEST(PicturePlaceholders, TextsStandForDateAndPage) {
    const QString date = QStringLiteral("29.12.2026");
    const QString page = QStringLiteral("Page 3");
    // Placeholder 300 empties the text, 301 puts the date in its place, 302 swaps the old date
    // behind a label, with or without a colon, and 303 adds the date after two blanks. 304 and 305
    // give the page text. 299, just below them, leaves the text as it is.
    const struct {
        int placeholder;
        const char* text;
        const char* drawn;
    } rows[] = {
        {300, "anything", ""},
        {301, "old", "29.12.2026"},
        {302, "Date: 01.01.2000", "Date: 29.12.2026"},
        {302, "Date 01.01.2000", "Date 29.12.2026"},
        {303, "Printed", "Printed  29.12.2026"},
        {304, "x", "Page 3"},
        {305, "x", "Page 3"},
        {299, "kept", "kept"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.placeholder);
        EXPECT_EQ(placeholderText(row.placeholder, QString::fromLatin1(row.text), date, page),
                  QString::fromLatin1(row.drawn));
    }
}

/// A picture of `width` x `height` mm that opens with a viewport item.
struct StoredPicture : RpqNode {
    StoredPicture(int pictureWidth, int pictureHeight) {
        flags |= RpqFlag::picture;
        width = pictureWidth;
        height = pictureHeight;
        RpqPrimitive viewport;
        viewport.kind = 72;
        // The viewport is given in tenths of a millimetre: a picture of 20 x 10 mm gets {0, 0,
        // 200, 100}.
        viewport.integers = {0, 0, pictureWidth * 10, pictureHeight * 10};
        primitives.push_back(viewport);
    }
};

TEST(PictureDrawing, TheResultIsTheScaleAtWhichThePictureFits) {
    ScrollingView view("top_rpqview");
    QVX_QT_Printer printer(QPrinter::HighResolution);
    // PDF output gives the layout a page to measure without a real printer on the machine.
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QDir::temp().filePath(QStringLiteral("pgrview_scale_test.pdf")));
    PrintLayout print(nullptr, &printer);
    ASSERT_GT(print.layoutWidth(), 0);
    view.initView(nullptr, &print);
    QImage sheet(800, 1200, QImage::Format_RGB32);
    QVX_QT_Painter painter(&sheet);
    print.setPainter(&painter);

    StoredPicture wide(1, 1);
    // The picture is made twice as wide as the layout, so it fits at half size, 500 in
    // thousandths. Rounding to whole millimetres is why the check allows a difference of 1. The
    // viewport item keeps the 1 x 1 mm of the constructor; the scale follows the node's own width
    // and height.
    wide.width = static_cast<int>(std::lround(2 * print.xToMM(print.layoutWidth())));
    wide.height = 10;
    const QRectF target(0, 0, print.layoutWidth(), print.mmToY(100));
    EXPECT_NEAR(view.drawPicture(painter, target, &wide, 1, false), 500, 1);
    EXPECT_EQ(view.drawPicture(painter, target, &wide, 1, true), 1000);

    StoredPicture small(20, 10);
    // A picture smaller than the target is not enlarged, so its scale stays at 1000. A null
    // picture gives 0.
    EXPECT_EQ(view.drawPicture(painter, target, &small, 1, false), 1000);
    EXPECT_EQ(view.drawPicture(painter, target, nullptr, 1, false), 0);

    RpqNode image;
    image.flags |= RpqFlag::picture | RpqFlag::image;
    EXPECT_EQ(view.drawPicture(painter, target, &image, 1, false), 0) << "no image to draw";
    image.image = std::make_unique<QImage>(4, 4, QImage::Format_RGB32);
    EXPECT_EQ(view.drawPicture(painter, target, &image, 1, false), 1000);
}

// A text put in for a placeholder is drawn by its characters, also those beyond the 16-bit plane: the page text's
// UTF-16 units were stored as the item's code points, so that such a character drew as two replacement characters,
// and the item's own text before the date was read from the low byte of each code point, so that "€" became
// "¬" and a character beyond the 16-bit plane another one or none.
TEST(PictureDrawing, DrawsTheTextsOfAPlaceholderByTheirCharacters) {
    ScrollingView view("top_jvxview");
    QVX_QT_Printer printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QDir::temp().filePath(QStringLiteral("pgrview_placeholder_test.pdf")));
    PrintLayout print(nullptr, &printer);
    view.initView(nullptr, &print);
    constexpr int pageFromFormat = 5;
    // The format has four code points but six UTF-16 units, as its first two characters take two
    // units each. Code that mixes up the two counts shows here.
    print.pageHead().pageNumberData(pageFromFormat, QString::fromUtf8("\U0001D40F\U0001F600 #"), QString());
    const auto drawn = [&](const std::vector<RpqPrimitive>& items) {
        QImage image(400, 200, QImage::Format_RGB32);
        image.fill(Qt::white);
        QVX_QT_Painter painter(&image);
        print.setPainter(&painter);
        StoredPicture picture(40, 20);
        picture.primitives.insert(picture.primitives.end(), items.begin(), items.end());
        view.drawPicture(painter, QRectF(0, 0, 400, 200), &picture, 1, true);
        // The layout keeps a pointer to the painter, which ends with this call, so it is taken
        // back before the return.
        print.setPainter(nullptr);
        return image;
    };
    const auto text_item = [](const QString& text) {
        RpqPrimitive item{13, 0, {}, {0.1f, 0.5f, 0}};
        for (const uint code : text.toUcs4())
            item.integers.push_back(static_cast<int>(code));
        return item;
    };
    const QString page = formattedPage(print, 1);
    ASSERT_EQ(page.toUcs4().size(), 4) << page.toStdString();
    const QString own = QString::fromUtf8("\u20ac\U0001F600 x \u0101\U0001D40F");
    const QString date = formattedDate(print);
    const RpqPrimitive height{34, 0, {}, {0, 0.1f, 0, 0.1f, 0, 0}};
    // Without this check the comparisons below would also hold if no text were drawn at all, as
    // two blank images are equal.
    ASSERT_NE(drawn({height, text_item(page)}), drawn({})) << "the text draws";
    for (const int placeholder : {302, 303, 304}) {
        SCOPED_TRACE(placeholder);
        const QImage expected = drawn({height, text_item(placeholderText(placeholder, own, date, page))});
        // The left image leaves the replacement to the view: a kind 6 item names the placeholder
        // for the text item after it. The right one stores the finished text directly, code point
        // by code point, so equal images mean that no character was lost on the way.
        EXPECT_TRUE(drawn({height, {6, placeholder, {}, {}}, text_item(own)}) == expected);
    }
}

TEST(PictureDrawing, APictureWithoutExtentDrawsNothing) {
    ScrollingView view("top_jvxview");
    QImage sheet(200, 200, QImage::Format_RGB32);
    sheet.fill(Qt::white);
    {
        QVX_QT_Painter painter(&sheet);
        // With an extent of 0 x 0 there is no scale to divide by. The line item would leave marks
        // if it were drawn regardless.
        StoredPicture flat(0, 0);
        RpqPrimitive line;
        line.kind = 11;
        line.points = {0, 0, 0, 100, 100, 0};
        flat.primitives.push_back(line);
        view.drawPicture(painter, QRectF(0, 0, 200, 200), &flat, 1, false);
    }
    // The painter has ended with the block above, so the sheet is complete when its pixels are
    // read.
    for (int y = 0; y < sheet.height(); ++y)
        for (int x = 0; x < sheet.width(); ++x) ASSERT_EQ(sheet.pixel(x, y), qRgb(255, 255, 255));
}

}  // namespace
