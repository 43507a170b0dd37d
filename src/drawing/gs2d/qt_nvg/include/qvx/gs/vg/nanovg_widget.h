#pragma once
// A Qt OpenGL widget that shows a scene through NanoVG, with pan, zoom and rulers.

#include <QMetaObject>
#include <QOpenGLWidget>
#include <functional>
#include <memory>
#include <string>

#include "qvx/gs/vg/scene.h"

namespace qvx::gs::vg {

namespace detail {
class Impl;
}

/// Shows a Scene: the middle button pans, the wheel zooms by 1.2 or 0.8 about the pointer, a drag with the
/// right button zooms about the press position (in when moving down). Each repaint draws the grid and rulers
/// as the scene's settings ask, on a pale blue (#E7F7FF) background. Texts are set in "Roboto-Regular.ttf",
/// looked up in the program's data search list (qvx::app::Environment's group "") and then in the folder of
/// the fonts-roboto-unhinted package.
///
/// When Qt gives the widget a new OpenGL context (reparenting to another window), the view stays and the
/// drawing resources are made anew on the new context.
class NanoVGWidget : public QOpenGLWidget {
  public:
    explicit NanoVGWidget(QWidget* parent = nullptr);
    ~NanoVGWidget() override;
    NanoVGWidget(const NanoVGWidget&) = delete;
    NanoVGWidget& operator=(const NanoVGWidget&) = delete;

    /// Appends a group to the scene and asks for a repaint.
    void add(Group group);
    /// Removes every group and asks for a repaint.
    void clear();
    /// The scene, for the caller to change; asks for a repaint, which shows the change.
    Scene& scene();
    /// Fits the scene into the widget at the next repaint, which it asks for.
    void zoom_extents();
    /// The extra factor on y; negative turns the scene's y axis upwards. No repaint.
    void set_y_scale(double y_scale);
    /// Writes the labels of a ruler. No repaint.
    void set_horizontal_ruler_value_formatter(std::function<std::string(double)> formatter);
    void set_vertical_ruler_value_formatter(std::function<std::string(double)> formatter);

    /// The view: viewport (zoom, offset, size), scene, grid and rulers.
    const detail::Impl& view() const { return *m_impl; }

  protected:
    void initializeGL() override;
    void paintGL() override;
    void resizeGL(int width, int height) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

  private:
    /// Frees what was made on the OpenGL context while it is still current.
    void cleanup();
    bool forward_event_to_operators(QEvent* event);
    void request_repaint();

    std::shared_ptr<detail::Impl> m_impl;
    QMetaObject::Connection context_destroyed_;
};

}  // namespace qvx::gs::vg
