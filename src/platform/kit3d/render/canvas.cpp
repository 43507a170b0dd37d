/*
 * Draws a view into a window through an OpenGL context that the canvas owns. `create` makes the
 * context, while the renderer and the frame buffer wait for the first frame, when the context is
 * current. Updates and grabs meet in `draw_frame`, which renders into the canvas's own frame
 * buffer, copies that to the window and swaps. Setters and injected events act on the settings and
 * the view that the next frame reads. A canvas that is erased or has lost its window ignores calls
 * or answers with defaults.
 */
#include "qvx/kit3d/canvas.h"

#include <QImage>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QOpenGLFunctions>
#include <QSurfaceFormat>

#include "qvx/kit3d/world.h"
#include "render/canvas_data.h"

namespace qvx::kit3d {
namespace detail {

CanvasData::~CanvasData() {
    release();
}

// OpenGL objects can be deleted only with their context current, so the renderer and the frame
// buffer go first and the context last. A second call finds the pointers null and does nothing,
// which lets the destructor follow `erase`.
void CanvasData::release() {
    if (context && window && window->handle() != nullptr && context->makeCurrent(window)) {
        renderer.reset();
        target.reset();
        context->doneCurrent();
    }
    // Without the window the buffers went with the context.
    renderer.reset();
    target.reset();
    context.reset();
}

}  // namespace detail

namespace {

/// The window's own format, as an OpenGL one with the fixed pipeline. The samples, depth and stencil of the
/// frame are those of the canvas's frame buffer, so that a window made before the canvas can take it as it is.
QSurfaceFormat format_for(const QWindow& window) {
    QSurfaceFormat format = window.requestedFormat();
    format.setRenderableType(QSurfaceFormat::OpenGL);
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    return format;
}

/// Makes `window` a surface that OpenGL can draw on. A native window made for raster painting only is made
/// again.
void make_opengl_surface(QWindow& window, const QSurfaceFormat& format) {
    const bool native = window.handle() != nullptr;
    if (native && window.supportsOpenGL())
        return;
    // Qt reads the surface type and format when it creates the native window, so an existing one
    // has to be destroyed before they are set. Destroying also hides the window, hence the note of
    // its visibility beforehand.
    const bool visible = window.isVisible();
    if (native)
        window.destroy();
    window.setSurfaceType(QSurface::OpenGLSurface);
    window.setFormat(format);
    window.create();
    if (visible)
        window.setVisible(true);
}

/// The frame buffer of `size` with `samples` and a depth and stencil buffer; the one there when it fits.
void ensure_target(detail::CanvasData& canvas, QSize size) {
    if (canvas.target && canvas.target->size() == size)
        return;
    canvas.target.reset();
    QOpenGLFramebufferObjectFormat format;
    format.setAttachment(QOpenGLFramebufferObject::CombinedDepthStencil);
    format.setSamples(canvas.samples);
    canvas.target = std::make_unique<QOpenGLFramebufferObject>(size, format);
    if (!canvas.target->isValid() && canvas.samples > 0) {
        report_warning("no frame buffer with " + std::to_string(canvas.samples) + " samples; drawing without");
        // Written back to the canvas, so that the next resize does not try the failed count and
        // warn again.
        canvas.samples = 0;
        format.setSamples(0);
        canvas.target = std::make_unique<QOpenGLFramebufferObject>(size, format);
    }
}

// Has to run after the copy to the window and before the swap, which leaves the back buffer's
// contents undefined. The size is cut to whole pixels just as in `draw_frame`: a width of 801 at a
// ratio of 1.5 gives 1201 in both.
QImage read_back(QOpenGLContext& context, const QWindow& window) {
    const qreal ratio = window.devicePixelRatio();
    QImage image(int(window.width() * ratio), int(window.height() * ratio), QImage::Format_RGBA8888);
    context.functions()->glReadPixels(0, 0, image.width(), image.height(), GL_RGBA, GL_UNSIGNED_BYTE, image.bits());
    // OpenGL counts rows from the bottom.
    return image.mirrored();
}

}  // namespace

Canvas Canvas::create(QWindow& window, std::string_view name, const WindowOptions& options) {
    if (!World::exists()) {
        report_error("a canvas needs the kit's world, and there is none");
        return {};
    }
    const QSurfaceFormat format = format_for(window);
    make_opengl_surface(window, format);
    auto context = std::make_unique<QOpenGLContext>();
    context->setFormat(format);
    if (!context->create()) {
        report_error("no OpenGL context could be made for the canvas \"" + std::string(name) + "\"");
        return {};
    }
    Canvas canvas;
    canvas.data_ = std::make_shared<detail::CanvasData>();
    canvas.data_->name = std::string(name);
    canvas.data_->window = &window;
    canvas.data_->context = std::move(context);
    // A count of 1 is no anti-aliasing: 4 stays 4, while 1, 0 and negative counts become 0.
    canvas.data_->samples = options.anti_alias_samples > 1 ? options.anti_alias_samples : 0;
    return canvas;
}

bool Canvas::empty() const {
    return !data_ || !data_->alive || !data_->window;
}

std::string Canvas::name() const {
    return empty() ? std::string() : data_->name;
}

// Frees the OpenGL objects at once rather than with the last handle. `alive` lies in the shared
// data, so other handles to it turn empty as well.
void Canvas::erase() {
    if (empty())
        return;
    data_->release();
    data_->view = {};
    data_->alive = false;
}

void Canvas::attach_view_as_layout(const View& view) {
    if (!empty())
        data_->view = view;
}

View Canvas::front_view() const {
    return empty() ? View() : data_->view;
}

void Canvas::update() {
    update(UpdateType::Default, -1);
}

void Canvas::update(UpdateType type, float time_limit) {
    draw_frame(type, time_limit, nullptr);
}

QImage Canvas::grab() {
    QImage image;
    // The image stays null if no frame could be drawn, for instance while the window is not
    // exposed. A grab also shows in the window and counts as a frame.
    draw_frame(UpdateType::Complete, 0, &image);
    return image;
}

void Canvas::draw_frame(UpdateType type, float time_limit, QImage* image) {
    if (empty() || !data_->window || !data_->context)
        return;
    detail::CanvasData& canvas = *data_;
    QWindow& window = *canvas.window;
    if (!window.isExposed() || window.width() <= 0 || window.height() <= 0)
        return;
    if (!canvas.context->makeCurrent(&window)) {
        report_error("the OpenGL context of the canvas \"" + canvas.name + "\" could not be made current");
        return;
    }
    if (!canvas.renderer)
        canvas.renderer = std::make_unique<detail::Renderer>(*canvas.context);
    // One projector serves the view and the renderer, so that both work from the same camera and
    // size. It takes the window's logical size, the frame buffer the device pixels: 800 by 600 at
    // a ratio of 2 is drawn into 1600 by 1200.
    const Projector at_now = projector();
    canvas.view.set_projector(at_now);
    canvas.settings.pixel_ratio = float(window.devicePixelRatio());
    canvas.settings.time_limit = type == UpdateType::Complete ? 0 : time_limit;
    const QSize device_size(int(window.width() * window.devicePixelRatio()),
                            int(window.height() * window.devicePixelRatio()));
    ensure_target(canvas, device_size);
    canvas.target->bind();
    canvas.last_frame_complete = canvas.renderer->draw(canvas.view, at_now, canvas.settings);
    canvas.target->release();
    // A null target stands for the window's own frame buffer. The copy also resolves the samples
    // to single pixels, for which both rectangles must have the same size; `glReadPixels` could
    // not read a multisampled buffer directly.
    QOpenGLFramebufferObject::blitFramebuffer(nullptr, QRect(QPoint(), device_size), canvas.target.get(),
                                              QRect(QPoint(), device_size));
    if (image != nullptr)
        *image = read_back(*canvas.context, window);
    canvas.context->swapBuffers(&window);
    ++canvas.frames;
}

std::uint64_t Canvas::frames() const {
    return empty() ? 0 : data_->frames;
}

// An empty canvas counts as complete, so that a caller who redraws until the frame is complete
// does not go on for ever.
bool Canvas::last_frame_complete() const {
    return empty() || data_->last_frame_complete;
}

Projector Canvas::projector() const {
    const Camera camera = empty() ? Camera() : data_->view.camera();
    if (empty() || !data_->window)
        return Projector(camera, 1, 1);
    return Projector(camera, data_->window->width(), data_->window->height());
}

Point Canvas::convert(Space from, Point p, Space to) const {
    return projector().convert(from, p, to);
}

void Canvas::set_background(Background background) {
    if (!empty())
        data_->settings.background = background;
}

void Canvas::set_post_process_effects(const PostProcessEffects& effects) {
    if (!empty())
        data_->settings.post_process = effects;
}

void Canvas::set_window_colors(Color window, Color contrast) {
    if (empty())
        return;
    data_->settings.window_color = window;
    data_->settings.contrast_color = contrast;
}

// The projector is made from the camera and window size of this moment rather than kept from the
// last frame, so a resize in between is taken into account.
void Canvas::inject(const MouseEvent& event) {
    if (!empty())
        data_->view.handle(event, projector());
}

void Canvas::inject(const KeyboardEvent& event) {
    if (!empty())
        data_->view.handle(event);
}

void Canvas::inject(const FocusLostEvent& event) {
    if (!empty())
        data_->view.handle(event);
}

}  // namespace qvx::kit3d
