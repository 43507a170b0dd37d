#include "qvx/gs/vg/nanovg_widget.h"

#include <bounded_wait.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QApplication>
#include <QDir>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QImageReader>
#include <QPixmap>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>
#include <iostream>
#include <limits>
#include <sstream>

#include "qvx/gs/vg/nanovg_window.h"
#include "qvx/gs/vg/xform.h"
#include "qvx/environment/environment.h"
#include "qvx/log/log.h"
#include "view_state.h"

namespace qvx::gs::vg {
namespace {

const QColor background(0xE7, 0xF7, 0xFF);

Group sample_group() {
    Group group;
    group.strokes.push_back(Stroke{2, RGBA{0, 0, 0, 1}});
    group.patterns.push_back(Pattern{RGBA{0.9f, 0.2f, 0.1f, 1}});
    Path rect;
    rect.rect = Rect{{0, 0}, {200, 100}, {}};
    rect.pattern = 0;
    rect.stroke = 0;
    group.paths.push_back(rect);
    Path circle;
    circle.circle = Circle{{100, 50}, 30};
    circle.stroke = 0;
    group.paths.push_back(circle);
    Path label;
    label.text = Text{};
    label.text->text = "Quorvex 2D";
    label.text->size = 14;
    label.text->position = {100, 120};
    label.pattern = 0;
    group.paths.push_back(label);
    Path dimension;
    dimension.linear_dimension = LinearDimension{0, {0, 100}, {200, 100}, "200"};
    group.dimstyles.emplace_back();
    group.paths.push_back(dimension);
    return group;
}

/// A shown widget of 400 x 300 whose first frame has been drawn.
struct ShownWidget {
    NanoVGWidget widget;
    ShownWidget() {
        widget.resize(400, 300);
        widget.show();
        EXPECT_TRUE(qvx::testing::exposed(&widget));
        widget.grabFramebuffer();
    }
};

template <typename Target>
void send_wheel(Target& target, QPointF at, int delta) {
    QWheelEvent wheel(at, target.mapToGlobal(at.toPoint()), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(&target, &wheel);
}

/// The scene point shown at surface pixel (x, y) of a view; NanoVG draws logical pixels of pixel_ratio device
/// pixels.
Point scene_point_at(const detail::Impl& view, float x, float y) {
    const float ratio = view.viewport.pixel_ratio;
    return apply(inverse(view.view_transform()), {x / ratio, y / ratio});
}

TEST(NanoVGWidget, ClearsToPaleBlueAndDrawsTheScene) {
    ShownWidget shown;
    const QImage empty = shown.widget.grabFramebuffer();
    EXPECT_EQ(empty.pixelColor(200, 150), background);
    EXPECT_GE(shown.widget.view().font, 0) << "the font file was not found";

    shown.widget.add(sample_group());
    shown.widget.zoom_extents();
    const QImage drawn = shown.widget.grabFramebuffer();
    const QColor inside = drawn.pixelColor(120, 150);
    EXPECT_NEAR(inside.redF(), 0.9, 0.02);
    EXPECT_NEAR(inside.greenF(), 0.2, 0.02);

    const QString file = QDir(QDir::tempPath()).filePath("nanovg_widget.png");
    ASSERT_TRUE(drawn.save(file, "PNG"));
    QImageReader reader(file);
    EXPECT_EQ(reader.format(), "png");
    EXPECT_EQ(reader.read().size(), QSize(400, 300));
}

// A font under the font's name in the data folders that is no readable font file (a pipe, a folder, a copy cut short)
// is passed over, never waited for nor read past its end, and the system's font draws the texts.
TEST(NanoVGWidget, DrawsWithTheSystemsFontWhereTheDataFoldersFontIsNoReadableFile) {
    const std::filesystem::path system_font = "/usr/share/fonts/truetype/roboto/unhinted/RobotoTTF/Roboto-Regular.ttf";
    std::ifstream original(system_font, std::ios::binary);
    if (!original) {
        GTEST_SKIP() << "needs the system's Roboto font";
    }
    const std::string bytes{std::istreambuf_iterator<char>(original), {}};
    const std::vector<std::string> cases = {"folder", "cut at 1000 bytes", "cut in half", "pipe"};
    for (const std::string& kind : cases) {
        SCOPED_TRACE(kind);
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        const std::filesystem::path planted = std::filesystem::path(folder.path().toStdString()) / "Roboto-Regular.ttf";
        if (kind == "pipe") {
            ASSERT_EQ(::mkfifo(planted.c_str(), 0600), 0);
        } else if (kind == "folder") {
            std::filesystem::create_directory(planted);
        } else {
            std::ofstream(planted, std::ios::binary) << bytes.substr(0, kind == "cut in half" ? bytes.size() / 2 : 1000);
        }
        auto& folders = app::Environment::instance().getPaths("").directories;
        folders.push_front(planted.parent_path());
        {
            ShownWidget shown;
            EXPECT_GE(shown.widget.view().font, 0);
            ASSERT_TRUE(shown.widget.view().renderer);
            Text text;
            text.text = "MMMMMMMMMM";
            text.size = 9;
            EXPECT_GT(length(shown.widget.view().renderer->text_extents(text).u), 10);
        }
        folders.pop_front();
    }
}

TEST(NanoVGRenderer, SetsTextsInPointsAtNinetySixPixelsAnInch) {
    ShownWidget shown;
    ASSERT_TRUE(shown.widget.view().renderer);
    Text text;
    text.text = "MMMMMMMMMM";
    text.size = 9;
    const OBB box = shown.widget.view().renderer->text_extents(text);
    // 9 points are 12 pixels. NanoVG sizes a font by the height from its ascender to its descender; Qt, which
    // measures the same font here, by its em.
    QFont font("Roboto");
    font.setPixelSize(1000);
    const QFontMetricsF metrics(font);
    const double scale = 12 / (metrics.ascent() + metrics.descent());
    const double width = scale * metrics.horizontalAdvance(QString::fromStdString(text.text));
    EXPECT_NEAR(length(box.u), width, 0.03 * width);      // the two font engines round apart
    EXPECT_NEAR(box.origin.x, -length(box.u) / 2, 1e-3);  // centred on its position
}

// The rasteriser measures a text that large smaller, and its box enlarged in proportion would be beyond floats.
TEST(NanoVGRenderer, MeasuresATextWhoseBoxIsBeyondFloatsAsThePointItStandsAt) {
    ShownWidget shown;
    ASSERT_TRUE(shown.widget.view().renderer);
    Text text;
    text.text = "MMMMMMMMMM";
    text.position = {30, 40};
    for (const float size : {1e38f, 3e38f, std::numeric_limits<float>::max()}) {
        SCOPED_TRACE(size);
        text.size = size;
        const OBB box = shown.widget.view().renderer->text_extents(text);
        EXPECT_EQ(box, (OBB{{30, 40}, {0, 0}, {0, 0}}));
    }
}

/// A group in logical pixels: a blue polygon with a circle and a rectangle cut out, a quarter arc filled by
/// an index past the pattern table, and a line without stroke index.
Group shapes_in_pixels() {
    Group group;
    group.transformable = false;
    group.patterns.push_back(Pattern{RGBA{0, 0, 1, 1}});
    Path polygon;
    polygon.polygon = std::vector<Point>{{20, 20}, {180, 20}, {180, 120}, {20, 120}};
    polygon.pattern = 0;
    Path circle_hole;
    circle_hole.circle = Circle{{60, 70}, 25};
    Path rect_hole;
    rect_hole.rect = Rect{{120, 50}, {40, 40}, {}};
    polygon.holes = {circle_hole, rect_hole};
    group.paths.push_back(polygon);
    Path arc;
    arc.arc = CircleArc{{250, 200}, 60, 0, 1.5707964f};
    arc.pattern = 7;
    group.paths.push_back(arc);
    Path line;
    line.line = Segment{{20, 250}, {180, 250}};
    group.paths.push_back(line);
    return group;
}

TEST(NanoVGWidget, FillsAreasWithHolesAndStrokesLinesWithoutStroke) {
    ShownWidget shown;
    shown.widget.scene().settings = {false, false, false};
    shown.widget.add(shapes_in_pixels());
    const QImage drawn = shown.widget.grabFramebuffer();
    const float r = shown.widget.view().viewport.pixel_ratio;
    const auto at = [&](float x, float y) { return drawn.pixelColor(qRound(x * r), qRound(y * r)); };
    EXPECT_EQ(at(100, 30), QColor(Qt::blue));
    EXPECT_EQ(at(60, 70), background);   // the circle hole
    EXPECT_EQ(at(140, 70), background);  // the rectangle hole
    // The arc is filled between itself and its chord, in the fallback colour.
    EXPECT_EQ(at(290, 235), QColor::fromRgbF(1, 0.2, 1, 1));
    EXPECT_NE(at(100, 250), background);  // the line, in the stroke in force
}

/// The box of the pixels of `image` that are not the background.
QRect drawn_box(const QImage& image) {
    QRect box;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixelColor(x, y) != background) {
                box |= QRect(x, y, 1, 1);
            }
        }
    }
    return box;
}

// On the screen an arc is drawn and fitted by where it lies however far on it starts and however far it sweeps:
// a short arc far on fills the window, one of very many turns shows its whole circle, square, and one that sweeps
// endlessly is not drawn.
TEST(NanoVGWidget, ZoomsToAnArcOfAnyStartAndSweep) {
    const auto shown_arc = [](float start, float sweep) {
        ShownWidget shown;
        shown.widget.scene().settings = {false, false, false};
        Group group;
        group.strokes.push_back(Stroke{1, RGBA{0, 0, 0, 1}});
        Path arc;
        arc.arc = CircleArc{{0, 0}, 100, start, sweep};
        arc.stroke = 0;
        group.paths.push_back(arc);
        shown.widget.add(group);
        shown.widget.zoom_extents();
        return drawn_box(shown.widget.grabFramebuffer());
    };
    for (const float start : {1e15f, -1e17f}) {
        SCOPED_TRACE(start);
        const QRect box = shown_arc(start, 0.01f);
        EXPECT_GT(std::max(box.width() / 400.0, box.height() / 300.0), 0.8) << box.width() << "x" << box.height();
    }
    const QRect circle = shown_arc(2, 1e37f);
    EXPECT_GT(circle.height(), 0.8 * 300);
    EXPECT_NEAR(circle.width(), circle.height(), 3);
    EXPECT_TRUE(shown_arc(0, std::numeric_limits<float>::infinity()).isEmpty());
}

TEST(NanoVGWidget, WheelUpThenDownLeavesZeroPointNineSixAboutThePointer) {
    ShownWidget shown;
    const float zoom = shown.widget.view().viewport.zoom;
    // The pointer lies within pixel (100, 80), which stays in place.
    const QPointF at(100.7, 80.7);
    const Point before = scene_point_at(shown.widget.view(), 100, 80);
    send_wheel(shown.widget, at, 120);
    EXPECT_FLOAT_EQ(shown.widget.view().viewport.zoom, zoom * 1.2f);
    send_wheel(shown.widget, at, -120);
    EXPECT_FLOAT_EQ(shown.widget.view().viewport.zoom, zoom * 0.96f);
    const Point after = scene_point_at(shown.widget.view(), 100, 80);
    EXPECT_NEAR(after.x, before.x, 1e-3);
    EXPECT_NEAR(after.y, before.y, 1e-3);
}

// Zoomed in far beyond the square root of the largest float, the point under the pointer stays in place: the
// scene point at a pixel is (pixel - half the surface) / zoom - offset.
TEST(NanoVGWidget, ZoomsAboutThePointerAtAZoomBeyondTheFloatsSquareRoot) {
    ShownWidget shown;
    const auto scene_at_pointer = [&] {
        const Viewport& v = shown.widget.view().viewport;
        return Point{(100 - v.width / 2) / v.zoom - v.offset.x, (80 - v.height / 2) / v.zoom - v.offset.y};
    };
    const Point before = scene_at_pointer();
    for (int step = 0; step < 400 && shown.widget.view().viewport.zoom < 1e25f; ++step) {
        send_wheel(shown.widget, {100.5, 80.5}, 120);
    }
    ASSERT_GE(shown.widget.view().viewport.zoom, 1e25f);
    const Point after = scene_at_pointer();
    EXPECT_NEAR(after.x, before.x, 1e-3);
    EXPECT_NEAR(after.y, before.y, 1e-3);
}

TEST(NanoVGWidget, IgnoresAZoomThatWouldMakeTheViewSingularOrInfinite) {
    for (const int delta : {-120, 120}) {
        SCOPED_TRACE(delta);
        ShownWidget shown;
        shown.widget.add(sample_group());
        for (int step = 0; step < 2000; ++step) {
            send_wheel(shown.widget, {10, 10}, delta);
        }
        const Viewport& viewport = shown.widget.view().viewport;
        EXPECT_GT(viewport.zoom, 0);
        EXPECT_TRUE(std::isfinite(viewport.zoom));
        EXPECT_TRUE(std::isfinite(viewport.offset.x) && std::isfinite(viewport.offset.y));
        shown.widget.grabFramebuffer();  // draws a frame, rulers included, promptly
    }
}

// The move is sent to the widget itself: QTest moves the pointer, whose move the display may merge or drop.
void drag_with_middle_button(NanoVGWidget& widget, QPoint from, QPoint to) {
    QTest::mousePress(&widget, Qt::MiddleButton, Qt::NoModifier, from);
    QMouseEvent move(QEvent::MouseMove, to, widget.mapToGlobal(to), Qt::NoButton, Qt::MiddleButton, Qt::NoModifier);
    QApplication::sendEvent(&widget, &move);
    QTest::mouseRelease(&widget, Qt::MiddleButton, Qt::NoModifier, to);
}

bool view_is_finite(const detail::Impl& view) {
    return std::isfinite(view.viewport.zoom) && view.viewport.zoom > 0 &&
           has_finite_entries(inverse(view.view_transform()));
}

// Far in or far out, a larger window or a long drag must not take the view where no wheel step can bring it
// back: each step back still zooms by its factor.
TEST(NanoVGWidget, ComesBackByTheWheelFromAViewResizedOrPannedAtItsFarthestZoom) {
    for (const int delta : {-120, 120}) {
        SCOPED_TRACE(delta);
        ShownWidget shown;
        shown.widget.add(sample_group());
        for (int step = 0; step < 2000; ++step) {
            send_wheel(shown.widget, {10, 10}, delta);
        }
        shown.widget.resize(1600, 1200);
        shown.widget.grabFramebuffer();
        for (int drag = 0; drag < 4; ++drag) {
            drag_with_middle_button(shown.widget, {10, 10}, {390, 290});
        }
        for (int drag = 0; drag < 8; ++drag) {
            drag_with_middle_button(shown.widget, {390, 290}, {10, 10});
        }
        EXPECT_TRUE(view_is_finite(shown.widget.view()));
        const float far = shown.widget.view().viewport.zoom;
        send_wheel(shown.widget, {10, 10}, -delta);
        EXPECT_FLOAT_EQ(shown.widget.view().viewport.zoom, far * (delta > 0 ? 0.8f : 1.2f));
        shown.widget.grabFramebuffer();
    }
}

TEST(NanoVGWidget, LeavesTheLeftButtonToTheWidget) {
    NanoVGWidget widget;
    QMouseEvent left(QEvent::MouseButtonPress, {10, 10}, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent middle(QEvent::MouseButtonPress, {10, 10}, Qt::MiddleButton, Qt::MiddleButton, Qt::NoModifier);
    // QWidget's own handler ignores a press; an operator that takes one leaves it accepted.
    QApplication::sendEvent(&widget, &left);
    EXPECT_FALSE(left.isAccepted());
    QApplication::sendEvent(&widget, &middle);
    EXPECT_TRUE(middle.isAccepted());
}

TEST(NanoVGWidget, PansWithTheMiddleButtonAndZoomsByDragging) {
    ShownWidget shown;
    send_wheel(shown.widget, {200, 150}, 120);
    send_wheel(shown.widget, {200, 150}, 120);
    const Viewport start = shown.widget.view().viewport;
    QTest::mousePress(&shown.widget, Qt::MiddleButton, Qt::NoModifier, {100, 100});
    QTest::mouseMove(&shown.widget, {130, 80});
    QTest::mouseRelease(&shown.widget, Qt::MiddleButton, Qt::NoModifier, {130, 80});
    EXPECT_NEAR(shown.widget.view().viewport.offset.x - start.offset.x, 30 / start.zoom, 1e-4);
    EXPECT_NEAR(shown.widget.view().viewport.offset.y - start.offset.y, -20 / start.zoom, 1e-4);

    QTest::mousePress(&shown.widget, Qt::RightButton, Qt::NoModifier, {100, 100});
    QTest::mouseMove(&shown.widget, {140, 100});
    QTest::mouseRelease(&shown.widget, Qt::RightButton, Qt::NoModifier, {140, 100});
    EXPECT_FLOAT_EQ(shown.widget.view().viewport.zoom, start.zoom * 0.9f);
}

TEST(NanoVGWidget, ScalesTheZoomWithTheSmallerSideOnResize) {
    ShownWidget shown;
    const float zoom = shown.widget.view().viewport.zoom;
    shown.widget.resize(800, 300);
    shown.widget.grabFramebuffer();
    EXPECT_FLOAT_EQ(shown.widget.view().viewport.zoom, zoom);
    shown.widget.resize(1600, 600);
    shown.widget.grabFramebuffer();
    EXPECT_FLOAT_EQ(shown.widget.view().viewport.zoom, zoom * 2);
}

TEST(NanoVGWidget, KeepsItsViewOnANewContext) {
    QWidget first;
    first.resize(400, 300);
    auto* widget = new NanoVGWidget(&first);
    widget->resize(400, 300);
    first.show();
    ASSERT_TRUE(qvx::testing::exposed(&first));
    widget->add(sample_group());
    widget->zoom_extents();
    widget->grabFramebuffer();
    const float zoom = widget->view().viewport.zoom;

    QWidget second;
    second.resize(400, 300);
    second.show();
    ASSERT_TRUE(qvx::testing::exposed(&second));
    widget->setParent(&second);
    widget->show();
    const QImage drawn = widget->grabFramebuffer();
    EXPECT_FLOAT_EQ(widget->view().viewport.zoom, zoom);
    EXPECT_NEAR(drawn.pixelColor(120, 150).redF(), 0.9, 0.02);
}

TEST(NanoVGWidget, CleansUpOnceWhenDestroyed) {
    std::ostringstream captured;
    std::streambuf* const console = std::clog.rdbuf(captured.rdbuf());
    qvx::log::enable_console_output(qvx::log::severity_level{0});
    { ShownWidget shown; }
    std::clog.rdbuf(console);
    const auto count = [&](const std::string& message) {
        std::size_t found = 0;
        for (std::size_t at = captured.str().find(message); at != std::string::npos;
             at = captured.str().find(message, at + 1)) {
            ++found;
        }
        return found;
    };
    // Qt destroys the context after the widget's destructor; the widget no longer hears of it then.
    EXPECT_EQ(count("NanoVGWidget::cleanup: cleanup nvg"), 1u);
    EXPECT_EQ(count("NanoVGWidget::cleanup done"), 1u);
}

/// A shown window of 300 x 200 that was given the sample group and asked to zoom to its extents before it was
/// shown.
struct ShownWindow {
    experimental::NanoVGWindow window;
    ShownWindow() {
        window.resize(300, 200);
        window.add(sample_group());
        window.zoom_extents();
        window.show();
        EXPECT_TRUE(qvx::testing::exposed(&window));
    }
    ~ShownWindow() { window.hide(); }

    bool drew_first_frame() {
        return qvx::testing::wait_for("the window's first frame", [&] {
            return window.view().m_vg != nullptr && !window.view().zoom_extents_pending;
        });
    }
};

TEST(NanoVGWindow, DrawsWhatWasAddedBeforeItsFirstFrameAndZoomsAboutThePointer) {
    ShownWindow shown;
    experimental::NanoVGWindow& window = shown.window;
    EXPECT_TRUE(shown.drew_first_frame());
    ASSERT_NE(window.view().m_vg, nullptr);
    EXPECT_FALSE(window.view().zoom_extents_pending);
    const QImage shot = window.screen()->grabWindow(window.winId()).toImage();
    ASSERT_EQ(shot.size(), QSize(300, 200));
    EXPECT_EQ(shot.pixelColor(5, 195), background);
    EXPECT_NEAR(shot.pixelColor(100, 100).redF(), 0.9, 0.02);  // inside the rectangle, beside the circle

    const float zoom = window.view().viewport.zoom;
    const Point before = scene_point_at(window.view(), 50, 50);
    send_wheel(window, {50, 50}, 120);
    EXPECT_FLOAT_EQ(window.view().viewport.zoom, zoom * 1.2f);
    const Point after = scene_point_at(window.view(), 50, 50);
    EXPECT_NEAR(after.x, before.x, 1e-3);
    EXPECT_NEAR(after.y, before.y, 1e-3);
}

bool shows_the_rectangle(const QColor& colour) {
    return std::abs(colour.redF() - 0.9) < 0.03 && std::abs(colour.greenF() - 0.2) < 0.03;
}

Point scene_point_under_pointer(const detail::Impl& view, QPointF at) {
    return apply(inverse(view.view_transform()), {static_cast<float>(at.x()), static_cast<float>(at.y())});
}

// The two HighDensityScreen cases run under a scale factor of two (see CMakeLists.txt): the view fills its window,
// and the pointer acts on the point beneath it, as at one device pixel a pixel.
TEST(HighDensityScreen, TheWindowFillsItselfAndPansAndZoomsUnderThePointer) {
    ShownWindow shown;
    experimental::NanoVGWindow& window = shown.window;
    ASSERT_EQ(window.devicePixelRatio(), 2);
    EXPECT_TRUE(shown.drew_first_frame());
    const QImage shot = window.screen()->grabWindow(window.winId()).toImage();
    ASSERT_EQ(shot.size(), QSize(600, 400));
    EXPECT_EQ(shot.pixelColor(10, 390), background);
    EXPECT_TRUE(shows_the_rectangle(shot.pixelColor(400, 120)));  // (200, 60)

    const QPointF at(50, 50);
    const Point before = scene_point_under_pointer(window.view(), at);
    send_wheel(window, at, 120);
    const Point zoomed = scene_point_under_pointer(window.view(), at);
    EXPECT_NEAR(zoomed.x, before.x, 1e-3);
    EXPECT_NEAR(zoomed.y, before.y, 1e-3);

    const QPointF from(100, 100);
    const QPointF to(130, 90);
    const Point grabbed = scene_point_under_pointer(window.view(), from);
    QMouseEvent press(QEvent::MouseButtonPress, from, Qt::MiddleButton, Qt::MiddleButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &press);
    QMouseEvent move(QEvent::MouseMove, to, Qt::NoButton, Qt::MiddleButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &move);
    const Point dropped = scene_point_under_pointer(window.view(), to);
    EXPECT_NEAR(dropped.x, grabbed.x, 1e-3);
    EXPECT_NEAR(dropped.y, grabbed.y, 1e-3);
}

TEST(HighDensityScreen, TheWidgetFillsItsFramebuffer) {
    ShownWidget shown;
    ASSERT_EQ(shown.widget.devicePixelRatio(), 2);
    shown.widget.add(sample_group());
    shown.widget.zoom_extents();
    const QImage drawn = shown.widget.grabFramebuffer();
    ASSERT_EQ(drawn.size(), QSize(800, 600));
    EXPECT_EQ(drawn.pixelColor(10, 590), background);
    EXPECT_TRUE(shows_the_rectangle(drawn.pixelColor(600, 120)));  // (300, 60)
}

// Zooms a view by twenty wheel steps about `at`, so that the sample's rectangle fills it.
template <typename Target>
void zoom_into_the_rectangle(Target& target, QPointF at) {
    for (int step = 0; step < 20; ++step) {
        send_wheel(target, at, 120);
    }
}

// Run under a scale factor of 1.25 (see CMakeLists.txt), at sizes whose device pixels are no whole number: the
// framebuffer has the rounded size, and the view reaches its last column.
TEST(FractionalDensityScreen, TheWindowAndTheWidgetDrawToTheirLastDevicePixel) {
    {
        ShownWindow shown;
        experimental::NanoVGWindow& window = shown.window;
        ASSERT_EQ(window.devicePixelRatio(), 1.25);
        EXPECT_TRUE(shown.drew_first_frame());
        window.resize(211, 332);  // 263.75 x 415 device pixels
        ASSERT_TRUE(qvx::testing::wait_for("the resized frame", [&] { return window.view().viewport.height == 415; }));
        zoom_into_the_rectangle(window, {105, 166});
        QImage shot;
        EXPECT_TRUE(qvx::testing::wait_for("the zoomed frame", [&] {
            shot = window.screen()->grabWindow(window.winId()).toImage();
            return shows_the_rectangle(shot.pixelColor(250, 400));
        }));
        ASSERT_EQ(shot.size(), QSize(264, 415));
        EXPECT_TRUE(shows_the_rectangle(shot.pixelColor(263, 300))) << shot.pixelColor(263, 300).name().toStdString();
    }
    ShownWidget shown;
    shown.widget.resize(258, 192);  // 322.5 x 240 device pixels
    shown.widget.add(sample_group());
    shown.widget.zoom_extents();
    shown.widget.grabFramebuffer();
    zoom_into_the_rectangle(shown.widget, {129, 96});
    const QImage drawn = shown.widget.grabFramebuffer();
    ASSERT_EQ(drawn.size(), QSize(323, 240));
    EXPECT_TRUE(shows_the_rectangle(drawn.pixelColor(300, 200)));
    EXPECT_TRUE(shows_the_rectangle(drawn.pixelColor(322, 200))) << drawn.pixelColor(322, 200).name().toStdString();
}

// Run without any OpenGL integration (see CMakeLists.txt).
TEST(WithoutOpenGL, TheWindowDrawsNothingAndGoesOn) {
    ShownWindow shown;
    QTest::qWait(200);
    EXPECT_EQ(shown.window.view().m_vg, nullptr);
}

}  // namespace
}  // namespace qvx::gs::vg
