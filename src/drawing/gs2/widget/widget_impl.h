#pragma once
// What a graphics widget holds: its kit canvas, view and model, the kit event handlers, the repaint timer and
// the scene objects it hands out.

#include <QTimer>
#include <memory>
#include <string>

#include "qvx/gs/v2/draw.h"
#include "qvx/gs/v2/model_view_data.h"
#include "qvx/gs/v2/qt_graphics_widget.h"
#include "qvx/gs/v2/scene.h"
#include "qvx/gs/v2/view.h"
#include "qvx/kit3d/canvas.h"
#include "qvx/kit3d/model.h"
#include "qvx/kit3d/view.h"
#include "widget/kit_handlers.h"

namespace qvx::gs::v2 {

struct QtGraphicsWidget::Impl {
    QWidget* widget;
    Kind kind;
    WId window_id = 0;
    kit3d::Canvas canvas;
    kit3d::View kit_view;
    kit3d::Model model;
    detail::ErrorHandler error_handler;
    detail::WarningHandler warning_handler;
    detail::CameraChangedHandler camera_handler;
    QTimer* repaint_timer = nullptr;
    bool repaint_pending = true;
    std::shared_ptr<detail::ModelViewData> model_view_data;
    std::shared_ptr<Draw> draw;
    std::shared_ptr<View> view;
    std::shared_ptr<Scene> scene;
    /// The last failure of a frame that was logged, so that one failing every frame is logged once.
    std::string last_frame_failure;

    Impl(QWidget* widget, Kind kind) : widget(widget), kind(kind) {}
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;
    ~Impl();

    /// Binds a canvas to the widget's native window and sets up the view, its look and a new model.
    void initialize();
    /// Replaces the model (and with it all geometry), the operators and the model-view data.
    void create_model();
    void set_continuous_rendering(bool on);
    /// One frame: the scene's world pass, the materials, the queued actions and the kit's update.
    void paint_frame();
    void tick();

  private:
    /// Runs `step`; a failure is logged (once while it repeats) and the frame goes on.
    template <typename Step>
    void guarded(const char* what, Step&& step);
};

}  // namespace qvx::gs::v2
