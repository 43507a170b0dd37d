/*
 * Connects Qt's widget callbacks to the view state in m_impl. Changes to the scene go through
 * on_change to request_repaint, and Qt later calls paintGL, which brings the scale factors up to
 * date and lets m_impl draw the frame. initializeGL makes the NanoVG resources for each new
 * context, and cleanup frees them when that context is about to go or the widget is destroyed.
 * NanoVG reaches OpenGL through a function table that is set just around the calls that need it.
 */
#include "qvx/gs/vg/nanovg_widget.h"

#include <QMouseEvent>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QScreen>
#include <QWheelEvent>
#include <cmath>

#include "gl_forward.h"
#include "qvx/log/log.h"
#include "view_state.h"

namespace qvx::gs::vg {
namespace {

constexpr double reference_dpi = 96.0;

}  // namespace

NanoVGWidget::NanoVGWidget(QWidget* parent) : QOpenGLWidget(parent), m_impl(std::make_shared<detail::Impl>()) {
    QSurfaceFormat format;
    format.setDepthBufferSize(24);
    // NanoVG fills concave outlines and holes by way of the stencil buffer. The format has to be
    // set before Qt makes the context, so it belongs in the constructor.
    format.setStencilBufferSize(8);
    format.setRenderableType(QSurfaceFormat::OpenGL);
    setFormat(format);
    setUpdatesEnabled(true);
    setAttribute(Qt::WA_MouseTracking);
    m_impl->install_operators();
    // add, clear, scene and zoom_extents call on_change without testing it, and an empty
    // std::function would throw.
    m_impl->on_change = [this] { request_repaint(); };
}

NanoVGWidget::~NanoVGWidget() {
    // Qt destroys the context after this destructor; the widget must not hear of it any more.
    disconnect(context_destroyed_);
    // This has to happen here, while the QOpenGLWidget part still exists and can make its context
    // current, and before m_impl, which holds the NanoVG handle, is released.
    cleanup();
    QVX_LOG(0) << "NanoVGWidget::cleanup: destroying m_impl";
    m_impl.reset();
}

void NanoVGWidget::request_repaint() {
    if (parentWidget() != nullptr) {
        parentWidget()->update();
    }
    update();
}

void NanoVGWidget::add(Group group) {
    m_impl->scene.groups.push_back(std::move(group));
    m_impl->on_change();
}

void NanoVGWidget::clear() {
    m_impl->scene.groups.clear();
    m_impl->on_change();
}

// The repaint is requested before the caller has changed anything. This works because update()
// only queues a paint, so changes made before control returns to the event loop are in that frame.
// Changes made later through a kept reference need a repaint request of their own.
Scene& NanoVGWidget::scene() {
    m_impl->on_change();
    return m_impl->scene;
}

void NanoVGWidget::zoom_extents() {
    m_impl->zoom_extents_pending = true;
    m_impl->on_change();
}

void NanoVGWidget::set_y_scale(double y_scale) {
    m_impl->viewport.y_scale = static_cast<float>(y_scale);
}

void NanoVGWidget::set_horizontal_ruler_value_formatter(std::function<std::string(double)> formatter) {
    m_impl->horizontal_ruler.value_formatter = std::move(formatter);
}

void NanoVGWidget::set_vertical_ruler_value_formatter(std::function<std::string(double)> formatter) {
    m_impl->vertical_ruler.value_formatter = std::move(formatter);
}

void NanoVGWidget::initializeGL() {
    QOpenGLContext* context = QOpenGLContext::currentContext();
    QOpenGLFunctions* functions = context != nullptr ? context->functions() : nullptr;
    if (functions == nullptr) {
        return;
    }
    // Qt calls initializeGL again for each new context, so the link to the previous one is dropped
    // first. The direct connection makes cleanup run during the signal, while the context can
    // still be made current.
    disconnect(context_destroyed_);
    context_destroyed_ = connect(
        context, &QOpenGLContext::aboutToBeDestroyed, this, [this] { cleanup(); }, Qt::DirectConnection);
    set_gl_functions(functions);
    gl::glClearColor(detail::clear_color[0], detail::clear_color[1], detail::clear_color[2], detail::clear_color[3]);
    if (!m_impl->create_nanovg()) {
        QVX_LOG(3) << "NanoVGWidget::initializeGL: nvgCreateGLES2 failed";
    }
    // The functions belong to the context, so the pointer is not kept beyond this call.
    set_gl_functions(nullptr);
}

void NanoVGWidget::paintGL() {
    QOpenGLContext* context = QOpenGLContext::currentContext();
    QOpenGLFunctions* functions = context != nullptr ? context->functions() : nullptr;
    if (functions == nullptr || !m_impl) {
        return;
    }
    const QScreen* shown_on = screen();
    // Read at each paint, so a move to another screen is followed: 120 logical dots an inch give
    // 120 / 96 = 1.25. The device pixel ratio is a separate factor and goes into
    // framebuffer_scale.
    m_impl->viewport.pixel_ratio =
        shown_on != nullptr ? static_cast<float>(shown_on->logicalDotsPerInchX() / reference_dpi) : 1.0f;
    m_impl->framebuffer_scale = static_cast<float>(devicePixelRatioF());
    set_gl_functions(functions);
    m_impl->draw_frame();
    set_gl_functions(nullptr);
}

void NanoVGWidget::resizeGL(int width, int height) {
    m_impl->resize(static_cast<float>(width), static_cast<float>(height));
}

// An event that an operator uses stops here. Any other press, such as one of the left button, goes
// to the base class, whose handler ignores it so that Qt can offer it to the parent widget.
void NanoVGWidget::mousePressEvent(QMouseEvent* event) {
    if (!forward_event_to_operators(event)) {
        QOpenGLWidget::mousePressEvent(event);
    }
}

void NanoVGWidget::mouseMoveEvent(QMouseEvent* event) {
    if (!forward_event_to_operators(event)) {
        QOpenGLWidget::mouseMoveEvent(event);
    }
}

void NanoVGWidget::mouseReleaseEvent(QMouseEvent* event) {
    if (!forward_event_to_operators(event)) {
        QOpenGLWidget::mouseReleaseEvent(event);
    }
}

void NanoVGWidget::wheelEvent(QWheelEvent* event) {
    if (!forward_event_to_operators(event)) {
        QOpenGLWidget::wheelEvent(event);
    }
}

bool NanoVGWidget::forward_event_to_operators(QEvent* event) {
    return m_impl && m_impl->forward_event(event);
}

void NanoVGWidget::cleanup() {
    QVX_LOG(0) << "NanoVGWidget::cleanup";
    // Freeing NanoVG's resources makes OpenGL calls, and another context may be current when the
    // signal or the destructor gets here.
    makeCurrent();
    if (m_impl) {
        QVX_LOG(0) << "NanoVGWidget::cleanup: m_impl";
        if (m_impl->m_vg != nullptr) {
            QVX_LOG(0) << "NanoVGWidget::cleanup: m_vg";
            QOpenGLContext* context = QOpenGLContext::currentContext();
            QOpenGLFunctions* functions = context != nullptr ? context->functions() : nullptr;
            if (functions != nullptr) {
                QVX_LOG(0) << "NanoVGWidget::cleanup: cleanup nvg";
                set_gl_functions(functions);
                m_impl->delete_nanovg();
            } else if (context != nullptr) {
                QVX_LOG(2) << "NanoVGWidget::cleanup: could not acquire ctx->functions()";
            } else {
                QVX_LOG(2) << "NanoVGWidget::cleanup: could not acquire QOpenGLContext::currentContext()";
            }
            // Without a context NanoVG's resources cannot be freed; they went with the context.
            m_impl->m_vg = nullptr;
            // The renderer was made for the NanoVG context, so it goes with it. With m_vg null, a
            // second cleanup skips this block until initializeGL has made new resources.
            m_impl->renderer.reset();
            set_gl_functions(nullptr);
        }
    }
    doneCurrent();
    QVX_LOG(0) << "NanoVGWidget::cleanup done";
}

}  // namespace qvx::gs::vg
