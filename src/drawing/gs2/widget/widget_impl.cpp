/*
 * Sets up a drawing widget on demand, paints its frames and takes it down. paint_frame() calls
 * initialize() while the canvas is empty; that creates canvas and view, and create_model() then
 * adds the model, the mouse operators and the shared model-view data. Each frame with that data in
 * place runs its queued actions around the scene's rendering and ends with the canvas update. With
 * continuous rendering on, a timer drives tick(), which asks for the repaints.
 */
#include "widget/widget_impl.h"

#include <QColor>
#include <QWindow>
#include <algorithm>
#include <utility>

#include "qvx/kit3d/operators.h"
#include "qvx/log/record.h"

namespace qvx::gs::v2 {
namespace {

constexpr int anti_alias_samples = 4;
constexpr int repaint_milliseconds = 33;
const QColor contrast_base = QColor::fromRgb(231, 247, 255);
constexpr double window_saturation_factor = 1.2;
constexpr double window_value_factor = 0.9;

kit3d::Color kit_color(const QColor& color) {
    return {float(color.redF()), float(color.greenF()), float(color.blueF()), float(color.alphaF())};
}

/// The window colour: the contrast colour a little more saturated and darker.
QColor window_color() {
    const QColor hsv = contrast_base.toHsv();
    // hsvHueF() is -1 for a grey, which fromHsvF() does not accept, so the clamp makes it 0. The
    // present base has saturation 24/255 = 0.094, raised to 0.113, and value 1.0, lowered to 0.9.
    const double hue = std::clamp(hsv.hsvHueF(), 0.0, 1.0);
    return QColor::fromHsvF(hue, std::clamp(hsv.hsvSaturationF() * window_saturation_factor, 0.0, 1.0),
                            std::clamp(hsv.valueF() * window_value_factor, 0.0, 1.0), hsv.alphaF());
}

/// The shadow of a 3D widget: down the z axis onto the plane z = 5.
kit3d::SimpleShadow view3d_shadow() {
    kit3d::SimpleShadow shadow;
    shadow.resolution = 256;
    shadow.blurring = 1;
    shadow.ignore_transparency = false;
    shadow.light_direction = {0, 0, -1};
    shadow.plane = {0, 0, 1, -5};
    return shadow;
}

/// The plan camera of a 2D widget: looking along +z from z = -10, with +y downward.
kit3d::Camera plan_camera() {
    kit3d::Camera camera;
    camera.position = {0, 0, -10};
    camera.target = {0, 0, 0};
    camera.up = {0, -1, 0};
    camera.projection = kit3d::Projection::Orthographic;
    return camera;
}

}  // namespace

QtGraphicsWidget::Impl::~Impl() {
    QVX_LOG(0) << "unsubscribe event handlers";
    QVX_LOG(0) << "deleting HPS canvas";
    canvas.erase();
    // A `Draw` or `View` handed out may outlive the widget: they must not reach its model and view.
    if (model_view_data) {
        model_view_data->model = nullptr;
        model_view_data->view = nullptr;
    }
    scene.reset();
    view.reset();
    draw.reset();
    model_view_data.reset();
    camera_handler.shutdown();
    warning_handler.shutdown();
    error_handler.shutdown();
    model = {};
    kit_view = {};
    canvas = {};
}

void QtGraphicsWidget::Impl::initialize() {
    QVX_LOG(0) << "gs: deferred init";
    // winId() makes Qt create the native window; before that windowHandle() may return null.
    window_id = widget->winId();
    QWindow* window = widget->windowHandle();
    if (window == nullptr) {
        // The canvas stays empty here, so paint_frame() stops early and tries the whole setup
        // again on the next frame.
        QVX_LOG(3) << "gs2: the widget has no native window to draw on";
        return;
    }
    canvas = kit3d::Canvas::create(*window, "Quorvex HPS", kit3d::WindowOptions{anti_alias_samples});
    kit_view = kit3d::View::create();
    canvas.attach_view_as_layout(kit_view);
    kit3d::subscribe(camera_handler, kit3d::EventType::CameraChanged);
    kit_view.set_visual_effects({.anti_aliasing = true, .shadow = kind == Kind::View3d ? std::optional(view3d_shadow())
                                                                                     : std::nullopt});
    if (kind == Kind::View3d)
        canvas.set_post_process_effects({.ambient_occlusion = kit3d::AmbientOcclusion{1.0f, kit3d::EffectQuality::Fastest},
                                         .silhouette_edges = kit3d::SilhouetteEdges{10.0f, true}});
    canvas.set_background(kit3d::Background::GradientTopToBottom);
    canvas.set_window_colors(kit_color(window_color()), kit_color(contrast_base));
    create_model();
}

void QtGraphicsWidget::Impl::create_model() {
    if (!model.empty())
        model.erase();
    model = kit3d::Model::create();
    kit_view.attach_model(model);

    using kit3d::MouseButtons;
    kit_view.push_operator(
        std::make_shared<kit3d::MouseWheelOperator>(kit3d::WheelZoom::TowardsCursor, kit3d::ModifierKeys::Control), 0);
    kit_view.push_operator(std::make_shared<kit3d::ZoomOperator>(MouseButtons::Middle), 1);
    kit_view.push_operator(std::make_shared<kit3d::PanOperator>(MouseButtons::Right), 1);
    // Orbiting would tilt the fixed plan view, so a 2D widget gets no operator for the left button
    // here.
    if (kind != Kind::View2d)
        kit_view.push_operator(std::make_shared<kit3d::OrbitOperator>(MouseButtons::Left), 1);

    kit_view.set_axis_triad_visible(true);
    kit_view.set_navigation_cube_visible(kind == Kind::View3d);
    kit3d::subscribe(error_handler, kit3d::EventType::Error);
    kit3d::subscribe(warning_handler, kit3d::EventType::Warning);
    if (kind == Kind::View2d)
        kit_view.set_camera(plan_camera());

    model_view_data = std::make_shared<detail::ModelViewData>();
    // These are addresses of members, so they stay right when a later call assigns a new model,
    // but hold only as long as this object does.
    model_view_data->model = &model;
    model_view_data->view = &kit_view;
    QVX_LOG(0) << "gs: deferred init finished";
}

// Repeating a call with the same value keeps the timer as it is, since deleting a null pointer
// does nothing. At 33 ms the timer asks for about 30 frames a second.
void QtGraphicsWidget::Impl::set_continuous_rendering(bool on) {
    QVX_LOG(0) << "gs: continuous rendering = " << (on ? 1 : 0);
    if (on && repaint_timer == nullptr) {
        repaint_timer = new QTimer(widget);
        QObject::connect(repaint_timer, &QTimer::timeout, widget, [this] { tick(); });
        repaint_timer->setInterval(repaint_milliseconds);
        repaint_timer->start();
    } else if (!on) {
        delete repaint_timer;
        repaint_timer = nullptr;
    }
}

// `repaint_pending` starts out true and is cleared by paint_frame(), so ticks do nothing before
// the first frame, nor between an update() request made here and its painting.
void QtGraphicsWidget::Impl::tick() {
    if (repaint_pending)
        return;
    repaint_pending = true;
    widget->update();
}

template <typename Step>
void QtGraphicsWidget::Impl::guarded(const char* what, Step&& step) {
    std::string failure;
    try {
        step();
        return;
    } catch (const std::exception& error) {
        failure = std::string(what) + ": " + error.what();
    } catch (...) {
        failure = std::string(what) + ": an exception of unknown type";
    }
    // A step that succeeds returns above without clearing `last_frame_failure`. A single step
    // failing in each frame is therefore logged once although others succeed in between, and the
    // same failure coming back after good frames is not logged again.
    if (failure != last_frame_failure)
        QVX_LOG(3) << "gs: " << failure;
    last_frame_failure = failure;
}

void QtGraphicsWidget::Impl::paint_frame() {
    // Cleared before the early return, so that a frame without a window still lets the next tick
    // ask for another.
    repaint_pending = false;
    if (canvas.empty())
        initialize();
    if (!model_view_data)
        return;
    // This copy keeps the data alive to the end of the frame, even if an action calls
    // create_model() and replaces the member.
    const std::shared_ptr<detail::ModelViewData> data = model_view_data;
    data->pixel_size = [canvas = canvas](const kit3d::Point& p) { return canvas.projector().pixel_length(p); };
    // Whatever fails in one step, the frame is finished: the model shown and the pixel size removed.
    // The queued actions are taken out first: one may queue another, which then waits for the next frame.
    for (const auto& action : std::exchange(data->pre_frame_actions, {}))
        guarded("pre-frame action", action);
    if (draw) {
        if (scene)
            guarded("scene", [&] { scene->render(*draw); });
        guarded("materials", [&] { draw->end(); });
    }
    // This queue is taken only now, so a post-frame action added by a pre-frame action or by the
    // scene still runs in this frame.
    for (const auto& action : std::exchange(data->post_frame_actions, {}))
        guarded("post-frame action", action);
    canvas.update();
    data->pixel_size = nullptr;
}

}  // namespace qvx::gs::v2
