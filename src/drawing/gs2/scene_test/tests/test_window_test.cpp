// The scene test program's window on a real X display: what the widget shows after the fit, what a click on
// "Update" changes, and how large a pixel is.

#include "test_window.h"

#include <bounded_wait.h>
#include <gtest/gtest.h>
#include <watchdog.h>

#include <QApplication>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <QWindow>
#include <cmath>
#include <cstdlib>
#include <memory>

#include "mesa_driver.h"
#include "qt_tests.h"
#include "qvx/gs/v2/draw.h"
#include "qvx/gs/v2/global_context.h"
#include "qvx/gs/v2/material.h"
#include "qvx/gs/v2/qt_graphics_widget.h"
#include "qvx/gs/v2/scene.h"
#include "qvx/gs/v2/view.h"

namespace qvx::gs::v2 {
namespace {

/// Lets the widget paint a few of its frames.
void let_frames_pass() {
    for (int i = 0; i < 10; ++i) {
        QTest::qWait(50);
    }
}

/// What the X server shows of `widget`.
QImage screenshot(QWidget& widget) {
    QImage image = widget.screen()->grabWindow(widget.winId()).toImage().convertToFormat(QImage::Format_RGB32);
    if (const char* folder = std::getenv("QVX_SCREENSHOT_DIR")) {
        static int taken = 0;
        image.save(QString("%1/gs2_%2.png").arg(folder).arg(++taken));
    }
    return image;
}

/// The lines are drawn nearly black on a light background.
bool is_line(QRgb pixel) {
    return qRed(pixel) < 110 && qGreen(pixel) < 110 && qBlue(pixel) < 110;
}

struct Box {
    int left = 1 << 30;
    int top = 1 << 30;
    int right = -1;
    int bottom = -1;
    int count = 0;
    void add(int x, int y) {
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
        ++count;
    }
};

Box line_pixels(const QImage& image, int from_row = 0, int to_row = -1) {
    Box box;
    for (int y = from_row; y < (to_row < 0 ? image.height() : to_row); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (is_line(image.pixel(x, y))) {
                box.add(x, y);
            }
        }
    }
    return box;
}

TEST(SceneTestWindow, ShowsEverythingInsideTheWidgetAfterTheFit) {
    test_scene::TestWindow window;
    window.show();
    ASSERT_TRUE(qvx::testing::exposed(&window));
    let_frames_pass();
    const QImage shown = screenshot(window.graphics());
    const Box lines = line_pixels(shown);
    ASSERT_GT(lines.count, 500);
    EXPECT_GT(lines.left, 0);
    EXPECT_GT(lines.top, 0);
    EXPECT_LT(lines.right, shown.width() - 1);
    EXPECT_LT(lines.bottom, shown.height() - 1);
    // Fitted: the geometry fills the widget in one direction.
    EXPECT_TRUE(lines.right - lines.left > shown.width() * 3 / 4 || lines.bottom - lines.top > shown.height() * 3 / 4);
}

/// The pixels in which two pictures of one size differ.
Box differing(const QImage& one, const QImage& other) {
    Box box;
    for (int y = 0; y < one.height(); ++y) {
        for (int x = 0; x < one.width(); ++x) {
            if (one.pixel(x, y) != other.pixel(x, y)) {
                box.add(x, y);
            }
        }
    }
    return box;
}

TEST(SceneTestWindow, ChangesOnlyTheFigureOnUpdate) {
    test_scene::TestWindow window;
    window.show();
    ASSERT_TRUE(qvx::testing::exposed(&window));
    let_frames_pass();
    Scene& scene = *window.graphics().scene();
    const auto figure = window.dimension();
    // Each state is taken with the figure and without it; what is left without it is everything else.
    const QImage before = screenshot(window.graphics());
    scene.remove_renderable(figure);
    let_frames_pass();
    const QImage rest_before = screenshot(window.graphics());
    scene.add_renderable(figure);
    figure->update();
    let_frames_pass();

    QTest::mouseClick(&window.update_button(), Qt::LeftButton);
    let_frames_pass();
    const QImage after = screenshot(window.graphics());
    scene.remove_renderable(figure);
    let_frames_pass();
    const QImage rest_after = screenshot(window.graphics());

    EXPECT_TRUE(rest_after == rest_before)
        << "the rest changed in " << differing(rest_before, rest_after).count << " pixels";
    const Box figure_before = differing(before, rest_before);
    const Box figure_after = differing(after, rest_after);
    EXPECT_GT(figure_before.count, 20);
    EXPECT_LT(figure_after.left, figure_before.left - 4) << "its first point moved 0.5 to the left";
}

TEST(SceneTestWindow, RunsUntilItIsClosed) {
    test_scene::TestWindow window;
    window.show();
    ASSERT_TRUE(qvx::testing::exposed(&window));
    QTimer::singleShot(300, &window, &QDialog::close);
    qvx::testing::within("the scene test window to close", [&window] { test_scene::run_until_closed(window); });
    EXPECT_FALSE(window.isVisible());
}

/// A wide frame of 10 x 2 and a renderable that measures a pixel in its world pass.
class Measuring : public Renderable {
  public:
    explicit Measuring(std::shared_ptr<Material> material) : material_(std::move(material)) {}
    double pixel = 0;

  private:
    void sub_render_world(Draw& draw) override {
        draw.set_current_material(material_);
        draw.polygon({{0, 0}, {10, 0}, {10, 2}, {0, 2}});
        pixel = draw.pixel_size({5, 1});
    }
    std::shared_ptr<Material> material_;
};

/// A material of `widget` that draws edges and no faces.
std::shared_ptr<Material> edges_only(QtGraphicsWidget& widget) {
    const auto material = widget.draw()->create_material();
    material->set_visible(Material::Visibility::Edges, true);
    material->set_visible(Material::Visibility::Faces, false);
    return material;
}

TEST(GraphicsWidget, MeasuresAPixelAsTheVisibleWorldWidthOverTheWidgetWidth) {
    QtGraphicsWidget widget(QtGraphicsWidget::Kind::View2d, nullptr);
    widget.resize(640, 480);
    const auto material = edges_only(widget);
    auto measuring = std::make_shared<Measuring>(material);
    widget.scene()->add_renderable(measuring);
    widget.view()->fit();
    widget.show();
    ASSERT_TRUE(qvx::testing::exposed(&widget));
    let_frames_pass();
    EXPECT_THROW(widget.draw()->pixel_size({0, 0}), std::runtime_error);
    measuring->update();  // measured again, now with the fitted camera
    let_frames_pass();

    const QImage shown = screenshot(widget);
    const Box frame = line_pixels(shown);
    ASSERT_GT(frame.right - frame.left, 100);
    // The frame's left and right edges are 10 apart in the world; the lines are about a pixel wide.
    const double visible_width = 10.0 * shown.width() / (frame.right - frame.left);
    EXPECT_NEAR(measuring->pixel * widget.width(), visible_width, visible_width * 0.01);
}

TEST(GraphicsWidget, FitShowsTheDrawingAgainAfterTheWheelZoomedOutBeyondTheFloats) {
    QtGraphicsWidget widget(QtGraphicsWidget::Kind::View2d, nullptr);
    widget.resize(640, 480);
    const auto material = edges_only(widget);
    widget.scene()->add_renderable(std::make_shared<Measuring>(material));
    widget.view()->fit();
    widget.show();
    ASSERT_TRUE(qvx::testing::exposed(&widget));
    let_frames_pass();
    const Box fitted = line_pixels(screenshot(widget));
    ASSERT_GT(fitted.right - fitted.left, widget.width() * 3 / 4);
    // 1.25 a notch: some 400 notches take the field past the largest float.
    const QPoint middle(320, 240);
    for (int notch = 0; notch < 500; ++notch) {
        QWheelEvent wheel(middle, widget.mapToGlobal(middle), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(&widget, &wheel);
    }
    widget.view()->fit();
    widget.update();
    let_frames_pass();
    const Box again = line_pixels(screenshot(widget));
    EXPECT_EQ(again.left, fitted.left);
    EXPECT_EQ(again.right, fitted.right);
}

/// `notches` turns of the wheel in the middle of `widget`, out where negative.
void turn_wheel(QtGraphicsWidget& widget, int notches) {
    const QPoint middle(widget.width() / 2, widget.height() / 2);
    for (int notch = 0; notch < std::abs(notches); ++notch) {
        QWheelEvent wheel(middle, widget.mapToGlobal(middle), QPoint(), QPoint(0, notches < 0 ? -120 : 120),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&widget, &wheel);
    }
}

// In perspective the wheel widens the angle of view as it zooms out. A fit after it shows the drawing as large
// as a fit of a fresh view does, not as a dot in the wider angle.
TEST(GraphicsWidget, PerspectiveFitFillsTheWindowAfterTheWheelZoomedOut) {
    for (const int notches : {-10, -50, -150}) {
        SCOPED_TRACE(std::to_string(notches) + " notches");
        QtGraphicsWidget widget(QtGraphicsWidget::Kind::View3d, nullptr);
        widget.resize(640, 480);
        widget.scene()->add_renderable(std::make_shared<Measuring>(edges_only(widget)));
        widget.view()->fit();
        widget.show();
        ASSERT_TRUE(qvx::testing::exposed(&widget));
        let_frames_pass();
        // Between the navigation cube at the top and the axis triad at the bottom.
        const auto drawing = [&] { return line_pixels(screenshot(widget), 120, 350); };
        const Box fitted = drawing();
        ASSERT_GT(fitted.right - fitted.left, widget.width() * 2 / 3);
        turn_wheel(widget, notches);
        widget.view()->fit();
        widget.update();
        let_frames_pass();
        const Box again = drawing();
        EXPECT_NEAR(again.left, fitted.left, 2);
        EXPECT_NEAR(again.right, fitted.right, 2);
        EXPECT_NEAR(again.top, fitted.top, 2);
        EXPECT_NEAR(again.bottom, fitted.bottom, 2);
    }
}

// Zoomed in far, a pixel is still a positive length: a notch in divides it by 1.25, in a plan and in perspective,
// and where the camera stops zooming in, a notch out multiplies it by 1.25 again.
TEST(GraphicsWidget, MeasuresAPixelZoomedInAsFarAsTheWheelGoes) {
    for (const auto kind : {QtGraphicsWidget::Kind::View2d, QtGraphicsWidget::Kind::View3d}) {
        SCOPED_TRACE(kind == QtGraphicsWidget::Kind::View2d ? "plan" : "perspective");
        QtGraphicsWidget widget(kind, nullptr);
        widget.resize(640, 480);
        auto measuring = std::make_shared<Measuring>(edges_only(widget));
        widget.scene()->add_renderable(measuring);
        widget.view()->fit();
        widget.show();
        ASSERT_TRUE(qvx::testing::exposed(&widget));
        const auto measure = [&] {
            measuring->update();
            let_frames_pass();
            return measuring->pixel;
        };
        const double fitted = measure();
        ASSERT_GT(fitted, 0);
        int turned = 0;
        for (const int notches : {60, 200, 300}) {
            SCOPED_TRACE(std::to_string(notches) + " notches in");
            turn_wheel(widget, notches - turned);
            turned = notches;
            const double expected = fitted / std::pow(1.25, notches);
            EXPECT_NEAR(measure(), expected, expected * 0.01);
        }
        turn_wheel(widget, 300);
        const double stopped = measure();
        EXPECT_GT(stopped, 0);
        EXPECT_LE(stopped, fitted / std::pow(1.25, 300));
        turn_wheel(widget, -1);
        EXPECT_NEAR(measure(), stopped * 1.25, stopped * 0.01) << "a notch out from the stop";
    }
}

}  // namespace
}  // namespace qvx::gs::v2

int main(int argc, char** argv) {
    qvx::testing::keep_mesa_driver_loaded();
    auto context = qvx::gs::v2::GlobalContext::create();
    int result = 0;
    {
        QApplication application(argc, argv);
        result = qvx::testing::run_qt_tests(argc, argv);
    }
    return result;
}
