// The graphics widget on the X server: what it shows, how its frame copes with failing work, and how Qt's
// input reaches the camera.

#include "qvx/gs/v2/qt_graphics_widget.h"

#include <bounded_wait.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <cmath>
#include <stdexcept>

#include "../tests/model_fixture.h"
#include "mesa_driver.h"
#include "qt_tests.h"
#include "qvx/gs/v2/draw.h"
#include "qvx/gs/v2/global_context.h"
#include "qvx/gs/v2/material.h"
#include "qvx/gs/v2/renderable.h"
#include "qvx/gs/v2/scene.h"
#include "qvx/gs/v2/view.h"

namespace qvx::gs::v2 {
namespace {

constexpr int width = 640;
constexpr int height = 480;

/// Lets the widget paint a few of its frames.
void let_frames_pass(int frames = 4) {
    // `qWait` keeps the event loop running, so timers and paint events go on meanwhile; the
    // default of 4 waits takes about 160 ms.
    for (int k = 0; k < frames; ++k)
        QTest::qWait(40);
}

/// A shown plan widget with one solid material.
struct ShownWidget {
    QtGraphicsWidget widget{QtGraphicsWidget::Kind::View2d, nullptr};
    std::shared_ptr<Material> material;

    ShownWidget() {
        widget.resize(width, height);
        widget.show();
        // A fatal assertion cannot stand in a constructor, so a widget that never appears is
        // recorded as a failure and the test goes on.
        EXPECT_TRUE(qvx::testing::exposed(&widget));
        material = widget.draw()->create_material();
        material->set_visible(Material::Visibility::Lines, true);
        material->lines().set_linetype("solid").set_weight(3);
    }

    QImage screenshot() {
        // Read back from the screen, because the kit draws past Qt and `QWidget::grab` would not
        // contain its picture. The fixed format gives the pixel loops the same kind of image on
        // every screen.
        return widget.screen()->grabWindow(widget.winId()).toImage().convertToFormat(QImage::Format_RGB32);
    }
};

/// Measures the draw's pixel size at (0, 0) whenever it is drawn.
class Measuring : public Renderable {
  public:
    double pixel_size = 0;

  private:
    // The pixel size can be asked for only inside a frame, so it is stored here for the test to
    // read later. A new value needs `update()` first, as a current renderable is not drawn again.
    void sub_render_world(Draw& draw) override { pixel_size = draw.pixel_size({0, 0}); }
};

class Throwing : public Renderable {
    void sub_render_world(Draw&) override { throw std::runtime_error("broken renderable"); }
};

bool dark(QColor c) {
    // Lightness runs from 0 for black to 255 for white.
    return c.lightness() < 100;
}

/// The row of `image` with the most dark pixels.
int darkest_row(const QImage& image) {
    // Stays -1 when the image has no dark pixel at all. Of rows with equal counts the topmost
    // wins, as only a greater count replaces the best: counts of 0, 5, 5 give row 1.
    int best_row = -1;
    int best_count = 0;
    for (int y = 0; y < image.height(); ++y) {
        int count = 0;
        for (int x = 0; x < image.width(); ++x)
            count += dark(image.pixelColor(x, y)) ? 1 : 0;
        if (count > best_count) {
            best_count = count;
            best_row = y;
        }
    }
    return best_row;
}

TEST(QtGraphicsWidget, HandsOutOneSceneViewAndDraw) {
    QtGraphicsWidget widget(QtGraphicsWidget::Kind::View2d, nullptr);
    EXPECT_EQ(widget.scene(), widget.scene());
    EXPECT_EQ(widget.view(), widget.view());
    EXPECT_EQ(widget.draw(), widget.draw());
    EXPECT_EQ(widget.paintEngine(), nullptr);
    widget.set_continuous_rendering(true);
    // The timer is a child of the widget, so the number of timer children shows whether rendering
    // is on.
    EXPECT_EQ(widget.findChildren<QTimer*>().size(), 1) << "turning it on twice keeps one timer";
    widget.set_continuous_rendering(false);
    // No event loop runs in between, so the timer has to be gone as soon as the call returns.
    EXPECT_TRUE(widget.findChildren<QTimer*>().isEmpty());
    // Turning it off a second time, with no timer left, must do no harm.
    widget.set_continuous_rendering(false);
}

TEST(QtGraphicsWidget, ShowsAPlanWithYDownwardFittedToItsWidth) {
    ShownWidget shown;
    // An L: down the y axis, then along x at y = 4.
    shown.widget.draw()->set_current_material(shown.material);
    shown.widget.draw()->line({0, 0}, {0, 4});
    shown.widget.draw()->line({0, 4}, {10, 4});
    auto measuring = std::make_shared<Measuring>();
    shown.widget.scene()->add_renderable(measuring);
    shown.widget.view()->fit();
    let_frames_pass();
    // The first measurement was taken while the frame was being drawn, before the fit queued for
    // its end; only a second one sees the fitted camera.
    measuring->update();
    let_frames_pass();
    // Fitted across: the width shows the 10 of the L with 2 % to spare on each side.
    EXPECT_NEAR(measuring->pixel_size * width, 10 * 1.04, 1e-3);
    const QImage image = shown.screenshot();
    image.save(QDir(QDir::tempPath()).filePath("gs2_widget_plan.png"));
    // The fit puts y = 2 in the middle, at row 240, and a pixel measures 10.4 / 640 = 0.01625. The
    // leg at y = 4 is 2 / 0.01625 = 123 pixels lower, near row 363, just past the limit of 360.
    // With y upward it would be near row 117.
    EXPECT_GT(darkest_row(image), height * 3 / 4) << "the leg along x at y = 4 is at the bottom";
    EXPECT_THROW(shown.widget.draw()->pixel_size({0, 0}), std::runtime_error) << "only inside a frame";
}

TEST(QtGraphicsWidget, FinishesTheFrameWhateverARenderableDoes) {
    ShownWidget shown;
    testing::CapturedLog log;
    const auto scene = shown.widget.scene();
    // The null entry and the thrower come before the measuring renderable, so that one is reached
    // only if the frame gets past both.
    scene->add_renderable(std::shared_ptr<Renderable>());
    scene->add_renderable(std::make_shared<Throwing>());
    auto measuring = std::make_shared<Measuring>();
    scene->add_renderable(measuring);
    shown.widget.draw()->set_current_material(shown.material);
    shown.widget.draw()->line({0, 0}, {5, 0});
    shown.widget.view()->fit();
    let_frames_pass();
    measuring->update();
    let_frames_pass();
    EXPECT_GT(measuring->pixel_size, 0) << "the renderable after the failing one was drawn";
    EXPECT_NEAR(measuring->pixel_size * width, 5 * 1.04, 1e-3) << "the fit queued for after the frame ran";
    EXPECT_THROW(shown.widget.draw()->pixel_size({0, 0}), std::runtime_error) << "the pixel size was removed";
    // Several frames have passed, but the thrower is not tried again without an update, so its
    // message appears once.
    EXPECT_EQ(log.count("broken renderable"), 1u);
}

TEST(QtGraphicsWidget, ZoomsWithTheWheelAboutTheCursor) {
    ShownWidget shown;
    shown.widget.draw()->set_current_material(shown.material);
    shown.widget.draw()->line({0, 0}, {10, 5});
    auto measuring = std::make_shared<Measuring>();
    shown.widget.scene()->add_renderable(measuring);
    shown.widget.view()->fit();
    let_frames_pass();
    measuring->update();
    let_frames_pass();
    const double before = measuring->pixel_size;
    const QPoint at(200, 150);
    // The event has no pixel delta, just an angle delta of 120, which is one notch of an ordinary
    // wheel.
    QWheelEvent notch(QPointF(at), QPointF(shown.widget.mapToGlobal(at)), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&shown.widget, &notch);
    measuring->update();
    let_frames_pass();
    // The 10 of the line's width decides the fit, so a pixel goes from 10.4 / 640 = 0.01625 to
    // 0.013.
    EXPECT_NEAR(measuring->pixel_size, before / 1.25, before * 1e-4) << "one notch zooms in 1.25 times";
}

TEST(QtGraphicsWidget, PansWithTheRightButtonAndOrbitsNotInAPlan) {
    ShownWidget shown;
    shown.widget.draw()->set_current_material(shown.material);
    // An upright line shows a sideways pan as a change of its column, and after the fit it crosses
    // the middle row, the one searched below.
    shown.widget.draw()->line({0, 0}, {0, 10});
    shown.widget.view()->fit();
    let_frames_pass();
    auto column_of_line = [&] {
        const QImage image = shown.screenshot();
        for (int x = 0; x < image.width(); ++x) {
            if (dark(image.pixelColor(x, height / 2)))
                return x;
        }
        // No dark pixel in the middle row; the assertion on `before` rules this out for the
        // starting picture.
        return -1;
    };
    const int before = column_of_line();
    ASSERT_GT(before, 0);
    QTest::mousePress(&shown.widget, Qt::RightButton, Qt::NoModifier, QPoint(300, 200));
    // Built as Qt builds a move during a drag: no button of its own, with the right one among
    // those held.
    QMouseEvent drag(QEvent::MouseMove, QPointF(360, 200), Qt::NoButton, Qt::RightButton, Qt::NoModifier);
    QApplication::sendEvent(&shown.widget, &drag);
    QTest::mouseRelease(&shown.widget, Qt::RightButton, Qt::NoModifier, QPoint(360, 200));
    let_frames_pass();
    // The drag goes from x = 300 to 360, and the drawing follows the cursor pixel for pixel. The
    // tolerance of 2 allows for the rounding of the line's edge.
    EXPECT_NEAR(column_of_line(), before + 60, 2);
    QTest::mousePress(&shown.widget, Qt::LeftButton, Qt::NoModifier, QPoint(300, 200));
    QMouseEvent orbit(QEvent::MouseMove, QPointF(400, 260), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&shown.widget, &orbit);
    QTest::mouseRelease(&shown.widget, Qt::LeftButton, Qt::NoModifier, QPoint(400, 260));
    let_frames_pass();
    // The same column as after the pan, though the left drag went 100 pixels across and 60 down.
    EXPECT_NEAR(column_of_line(), before + 60, 2) << "the left button does nothing in a plan";
}

TEST(QtGraphicsWidget, DrawsInsideADialogBesideOtherWidgets) {
    QDialog dialog;
    auto* layout = new QVBoxLayout(&dialog);
    // The dialog is the parent and deletes the widget, so there is no delete here.
    auto* widget = new QtGraphicsWidget(QtGraphicsWidget::Kind::View3d, &dialog);
    widget->setMinimumSize(320, 240);
    layout->addWidget(widget, 1);
    layout->addWidget(new QPushButton("Update", &dialog), 0);
    dialog.show();
    ASSERT_TRUE(qvx::testing::exposed(&dialog));
    const auto material = widget->draw()->create_material();
    widget->draw()->set_current_material(material);
    widget->draw()->polyline3d({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {1, 1, 1}});
    widget->view()->fit();
    let_frames_pass();
    const QImage before = widget->screen()->grabWindow(widget->winId()).toImage();
    before.save(QDir(QDir::tempPath()).filePath("gs2_widget_3d.png"));
    // The picture must cover the widget alone, without the button and the margins of the dialog.
    ASSERT_EQ(before.size(), widget->size());
    // `darkest_row` gives -1 for a picture without dark pixels, so this fails when nothing was
    // drawn.
    EXPECT_GT(darkest_row(before.convertToFormat(QImage::Format_RGB32)), 0) << "the polyline is drawn";
    // The left button orbits a 3D view.
    QTest::mousePress(widget, Qt::LeftButton, Qt::NoModifier, QPoint(100, 100));
    QMouseEvent drag(QEvent::MouseMove, QPointF(180, 130), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &drag);
    QTest::mouseRelease(widget, Qt::LeftButton, Qt::NoModifier, QPoint(180, 130));
    let_frames_pass();
    const QImage after = widget->screen()->grabWindow(widget->winId()).toImage();
    after.save(QDir(QDir::tempPath()).filePath("gs2_widget_3d_orbited.png"));
    // Any difference will do: the orbit has to change the picture, but by how much is left open.
    EXPECT_NE(before, after);
}

TEST(QtGraphicsWidget, LogsItsEndBeforeTheCanvasGoes) {
    testing::CapturedLog log;
    { QtGraphicsWidget widget(QtGraphicsWidget::Kind::View3d, nullptr); }
    // The widget is gone by now, as it lived only inside the braces above. It was never shown, so
    // the canvas does not depend on that.
    EXPECT_EQ(log.count("unsubscribe event handlers"), 1u);
    EXPECT_EQ(log.count("deleting HPS canvas"), 1u);
}

/// The box of the dark pixels of `image` inside `part`.
QRect ink_box(const QImage& image, const QRect& part) {
    // A default `QRect` is null, and uniting it with another gives that other one, so the first
    // dark pixel starts the box. Without dark pixels it stays empty, which the caller checks.
    QRect box;
    for (int y = part.top(); y <= part.bottom(); ++y)
        for (int x = part.left(); x <= part.right(); ++x)
            if (dark(image.pixelColor(x, y)))
                box |= QRect(x, y, 1, 1);
    return box;
}

// A text along a direction runs that way however short or long the direction is: one along y stands upright,
// one along x lies flat, whatever the size of the component.
TEST(QtGraphicsWidget, RunsATextAlongItsDirectionOfAnySize) {
    // The sizes probe the limits of number types. As a `float`, -5e-324 would become 0 and 3e-39
    // is below the normal range, while the squares of 1e-30 and 3e38 underflow and overflow. In
    // the last case y is 40 orders of magnitude smaller than x, so the text must lie flat.
    const struct {
        geo::Vector2d direction;
        bool upright;
    } cases[] = {
        {{0, 1}, true},    {{0, 1e-30}, true}, {{0, -5e-324}, true}, {{0, 3e-39}, true},
        {{0, 1e12}, true}, {{0, 3e38}, true},  {{1e-30, 0}, false},  {{1e20, 1e-20}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.direction.y());
        ShownWidget shown;
        Draw& draw = *shown.widget.draw();
        draw.set_current_material(shown.material);
        // Two ticks at the corners give the fit its box.
        draw.line({-50, -50}, {-49, -50});
        draw.line({49, 50}, {50, 50});
        draw.text({0, 0}, c.direction, "MMMMMMMMMMMMMMMM", TextAlignment::BottomCenter);
        shown.widget.view()->fit();
        let_frames_pass();
        // Columns 160 to 479 and rows 60 to 419. The two ticks lie at the corners of the fitted
        // box, near the upper and lower edges, and so stay out of the measured ink.
        const QRect ink = ink_box(shown.screenshot(), QRect(width / 4, height / 8, width / 2, height * 3 / 4));
        ASSERT_FALSE(ink.isEmpty()) << "the text is drawn";
        // Sixteen letters in a row are far longer than they are high, so ink that is taller than
        // wide means upright text.
        EXPECT_EQ(ink.height() > ink.width(), c.upright) << ink.width() << " x " << ink.height();
    }
}

TEST(QtGraphicsWidget, LeavesTheDrawAndViewItHandedOutWithoutAModelOnceGone) {
    std::shared_ptr<Draw> draw;
    std::shared_ptr<View> view;
    {
        QtGraphicsWidget widget(QtGraphicsWidget::Kind::View2d, nullptr);
        draw = widget.draw();
        view = widget.view();
        // With a current material set while the widget lives, the later `line` meets only one
        // obstacle, the model that is gone.
        draw->set_current_material(draw->create_material());
    }
    EXPECT_THROW(draw->create_material(), std::runtime_error);
    // Drawing without a model is passed over quietly, while `create_material` above, which has to
    // return something, throws.
    EXPECT_NO_THROW(draw->line({0, 0}, {1, 0}));
    EXPECT_NO_THROW(view->fit());
    EXPECT_THROW(draw->pixel_size({0, 0}), std::runtime_error);
}

}  // namespace
}  // namespace qvx::gs::v2

int main(int argc, char** argv) {
    qvx::testing::keep_mesa_driver_loaded();
    // Qt needs the application object before the first widget is made.
    QApplication application(argc, argv);
    // Only one context can be made in a process, so all tests share this one. It is declared after
    // the application and therefore destroyed before it.
    const auto context = qvx::gs::v2::GlobalContext::create();
    return qvx::testing::run_qt_tests(argc, argv);
}
