#pragma once
// The Qt widget that shows a scene through the 3D kit.

#include <QWidget>
#include <memory>

namespace qvx::gs::v2 {

class Draw;
class Scene;
class View;

/// Shows one scene through the 3D kit in its own native window, and hands mouse, wheel, key and focus events
/// to the kit, whose operators pan (right button), zoom (middle button, wheel) and, in 3D, orbit (left
/// button) the camera. A `GlobalContext` must exist before a widget is made.
///
/// The widget repaints itself about 30 times a second while continuous rendering is on (from its
/// construction). A frame draws the modified renderables of its scene, applies changed materials, runs the
/// actions queued for after the frame (such as `View::fit`) and shows the model. Use it on the GUI thread.
class QtGraphicsWidget : public QWidget {
  public:
    enum class Kind {
        View2d = 0,  ///< a plan: looking along +z with +y downward, the axis triad, no orbiting
        View3d = 1,  ///< the kit's default camera, orbiting with the left button, the navigation cube
    };

    QtGraphicsWidget(Kind kind, QWidget* parent);
    ~QtGraphicsWidget() override;

    /// The widget's one scene, view and draw, made at the first call.
    std::shared_ptr<Scene> scene();
    std::shared_ptr<View> view();
    std::shared_ptr<Draw> draw();

    /// Turns the repaint timer (33 ms) on or off.
    void set_continuous_rendering(bool on);

    /// None: the kit paints the native window, Qt paints nothing.
    QPaintEngine* paintEngine() const override;

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace qvx::gs::v2
