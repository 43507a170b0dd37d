/*
 * Runs a drawing loop on a plain QWindow: an expose or update request leads to render_now, which
 * draws, swaps the buffers and requests the next update. The OpenGL context and the NanoVG
 * resources are made at the first exposed frame, so groups can be added and a zoom requested
 * before that. The loop stops when the window is no longer exposed or no context can be made
 * current, and a later expose event tries again.
 */
#include "qvx/gs/vg/nanovg_window.h"

#include <QExposeEvent>
#include <QOpenGLContext>
#include <QOpenGLFunctions>

#include "qvx/log/log.h"
#include "view_state.h"

namespace qvx::gs::vg::experimental {
namespace {

constexpr int samples_per_pixel = 4;

QSurfaceFormat multisampled(QSurfaceFormat format) {
    format.setSamples(samples_per_pixel);
    return format;
}

}  // namespace

// The cast picks the QScreen constructor; a bare nullptr would be ambiguous between a screen and a
// parent window.
NanoVGWindow::NanoVGWindow() : QWindow(static_cast<QScreen*>(nullptr)), m_impl(std::make_shared<detail::Impl>()) {
    // Surface type and format take effect when create() makes the platform window, so both are set
    // before it.
    setSurfaceType(QSurface::OpenGLSurface);
    setFormat(multisampled(requestedFormat()));
    create();
    m_impl->install_operators();
    m_impl->on_change = [this] { requestUpdate(); };
}

NanoVGWindow::~NanoVGWindow() {
    // The context is null if the window was never exposed, and makeCurrent fails if it could not
    // be created; in both cases no OpenGL call is made. The context is a child object of the
    // window, so it outlives this body and is deleted by the base destructor.
    if (m_impl->context != nullptr && m_impl->context->makeCurrent(this)) {
        set_gl_functions(m_impl->functions.get());
        m_impl->delete_nanovg();
        set_gl_functions(nullptr);
        m_impl->context->doneCurrent();
    }
    m_impl.reset();
}

void NanoVGWindow::add(Group group) {
    m_impl->scene.groups.push_back(std::move(group));
    requestUpdate();
}

void NanoVGWindow::clear() {
    m_impl->scene.groups.clear();
    requestUpdate();
}

void NanoVGWindow::zoom_extents() {
    m_impl->zoom_extents_pending = true;
    requestUpdate();
}

bool NanoVGWindow::event(QEvent* event) {
    switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseMove:
        case QEvent::Wheel:
            if (m_impl->forward_event(event)) {
                return true;
            }
            break;
        case QEvent::UpdateRequest:
            render_now();
            return true;
        default:
            break;
    }
    return QWindow::event(event);
}

void NanoVGWindow::exposeEvent(QExposeEvent*) {
    if (isExposed()) {
        render_now();
    }
}

void NanoVGWindow::render_now() {
    if (!isExposed()) {
        return;
    }
    if (m_impl->context == nullptr) {
        // Made once only. If create() fails, the invalid context stays in place, so later calls
        // skip this block and return at the isValid test, and the error is logged a single time.
        m_impl->context = new QOpenGLContext(this);
        m_impl->context->setFormat(multisampled(requestedFormat()));
        if (!m_impl->context->create()) {
            QVX_LOG(3) << "NanoVGWindow: no OpenGL context can be made, so nothing is drawn";
        }
    }
    // Without a current context there is nothing to draw with, and no further frame is asked for.
    if (!m_impl->context->isValid() || !m_impl->context->makeCurrent(this)) {
        return;
    }
    // Resolving the functions needs a current context, hence the place after makeCurrent.
    if (!m_impl->functions) {
        m_impl->functions = std::make_unique<QOpenGLFunctions>();
        m_impl->functions->initializeOpenGLFunctions();
        set_gl_functions(m_impl->functions.get());
        if (!m_impl->create_nanovg()) {
            QVX_LOG(3) << "NanoVGWindow: nvgCreateGLES2 failed";
        }
    }
    render();
    m_impl->context->swapBuffers(this);
    requestUpdate();
}

void NanoVGWindow::render() {
    // The surface is the framebuffer, in device pixels, so that a logical pixel is a device-independent one.
    // Its size is rounded to whole device pixels, as Qt rounds the window's.
    const auto ratio = static_cast<float>(devicePixelRatio());
    // At a ratio of 1.25, a width of 211 gives 263.75 and is rounded to 264.
    const QSize framebuffer = size() * devicePixelRatio();
    m_impl->viewport.pixel_ratio = ratio;
    m_impl->viewport.width = static_cast<float>(framebuffer.width());
    m_impl->viewport.height = static_cast<float>(framebuffer.height());
    // Qt reports the pointer in device-independent pixels while the viewport is in device pixels:
    // at a ratio of 2, a pointer at 50 lies at 100 in the view.
    m_impl->input_scale = ratio;
    m_impl->draw_frame();
}

}  // namespace qvx::gs::vg::experimental
