// Frames of 100,000 line segments drawn by the 3D kit's canvas beside the same segments drawn by a bare
// OpenGL loop (one vertex buffer, one draw call) in a window of the same size, through the kit's own camera,
// so that both cover the same pixels; a run whose two frames differ is a failure, not a measurement. The
// kit's frame adds its background, the walk of its segments and their attributes; a ratio well above 1 means
// it does work per segment and frame that a retained model should not.
//
// Needs an X display: OpenGL is not offered without one.

#include <qvx/bench/side_by_side.h>
#include <qvx/kit3d/canvas.h>
#include <qvx/kit3d/world.h>

#include <QGuiApplication>
#include <QImage>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QOpenGLFunctions_2_0>
#include <QWindow>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int segment_count = 100'000;
constexpr int window_width = 800;
constexpr int window_height = 600;
constexpr int rounds = 7;
constexpr double round_seconds = 0.3;

using qvx::kit3d::Point;

/// Pixels darker than the backgrounds of both frames: those that show a line.
int line_pixels(const QImage& image) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            count += image.pixelColor(x, y).lightness() < 128 ? 1 : 0;
    }
    return count;
}

/// Segments spread over a square of 100 x 100, of lengths and directions that vary, the same each run.
std::vector<Point> segment_ends() {
    std::vector<Point> ends;
    ends.reserve(2 * segment_count);
    for (int k = 0; k < segment_count; ++k) {
        const float x = float(k % 316) * 100 / 316;
        const float y = float(k / 316) * 100 / 316;
        const float angle = float(k) * 0.618f;
        const float length = 0.5f + float(k % 7) * 0.2f;
        ends.push_back({x, y, 0});
        ends.push_back({x + length * std::cos(angle), y + length * std::sin(angle), 0});
    }
    return ends;
}

void show(QWindow& window) {
    window.resize(window_width, window_height);
    window.show();
    while (!window.isExposed())
        QGuiApplication::processEvents();
}

/// The kit's canvas with all segments in one segment of its model, seen from above.
struct KitFrame {
    qvx::kit3d::World world;
    QWindow window;
    qvx::kit3d::Canvas canvas;
    qvx::kit3d::View view = qvx::kit3d::View::create();
    qvx::kit3d::Model model = qvx::kit3d::Model::create();

    explicit KitFrame(const std::vector<Point>& ends) {
        canvas = qvx::kit3d::Canvas::create(window, "benchmark", {4});
        show(window);
        canvas.attach_view_as_layout(view);
        view.attach_model(model);
        qvx::kit3d::Camera camera;
        camera.projection = qvx::kit3d::Projection::Orthographic;
        view.set_camera(camera);
        // Smoothed with the window's samples, as the bare loop's multisampled window draws by default.
        view.set_visual_effects({.anti_aliasing = true, .shadow = std::nullopt});
        qvx::kit3d::SegmentKey lines = model.segment().subsegment("lines");
        for (std::size_t k = 0; k < ends.size(); k += 2)
            lines.insert_line(ends[k], ends[k + 1]);
        view.fit_world();
    }

    void draw() {
        canvas.update();
        QOpenGLContext::currentContext()->functions()->glFinish();
    }

    QImage frame() { return canvas.grab(); }
};

/// The same segments in one vertex buffer of a window of its own, cleared and drawn in one call a frame
/// through the camera of `projector`.
struct BareFrame {
    QWindow window;
    QOpenGLContext context;
    QOpenGLFunctions_2_0* gl = nullptr;
    unsigned buffer = 0;
    int vertices = 0;
    qvx::kit3d::Matrix projection;
    qvx::kit3d::Matrix view;

    BareFrame(const std::vector<Point>& ends, const qvx::kit3d::Projector& projector)
        : projection(projector.projection_matrix(projector.camera().distance() / 2, projector.camera().distance() * 2)),
          view(projector.view_matrix()) {
        QSurfaceFormat format;
        format.setSamples(4);
        format.setDepthBufferSize(24);
        window.setSurfaceType(QSurface::OpenGLSurface);
        window.setFormat(format);
        window.create();
        show(window);
        context.setFormat(format);
        context.create();
        context.makeCurrent(&window);
        gl = context.versionFunctions<QOpenGLFunctions_2_0>();
        gl->initializeOpenGLFunctions();
        gl->glGenBuffers(1, &buffer);
        gl->glBindBuffer(GL_ARRAY_BUFFER, buffer);
        gl->glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(ends.size() * sizeof(Point)), ends.data(), GL_STATIC_DRAW);
        vertices = int(ends.size());
    }

    void draw() {
        context.makeCurrent(&window);
        gl->glViewport(0, 0, window_width, window_height);
        gl->glClearColor(0.9f, 0.97f, 1, 1);
        gl->glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        gl->glMatrixMode(GL_PROJECTION);
        gl->glLoadMatrixf(projection.elements().data());
        gl->glMatrixMode(GL_MODELVIEW);
        gl->glLoadMatrixf(view.elements().data());
        gl->glColor3f(0.1f, 0.1f, 0.1f);
        gl->glBindBuffer(GL_ARRAY_BUFFER, buffer);
        gl->glEnableClientState(GL_VERTEX_ARRAY);
        gl->glVertexPointer(3, GL_FLOAT, 0, nullptr);
        gl->glDrawArrays(GL_LINES, 0, vertices);
        gl->glDisableClientState(GL_VERTEX_ARRAY);
        context.swapBuffers(&window);
        gl->glFinish();
    }

    QImage frame() {
        draw();
        // The back buffer still holds the frame just shown.
        QImage image(window_width, window_height, QImage::Format_RGBA8888);
        gl->glReadPixels(0, 0, window_width, window_height, GL_RGBA, GL_UNSIGNED_BYTE, image.bits());
        return image.mirrored();
    }
};

/// Ends the run unless the two frames show the lines on about the same pixels (anti-aliasing may differ at their
/// edges).
void require_same_lines(int kit_pixels, int bare_pixels) {
    std::printf("kit3d lines: %d line pixels in the kit's frame, %d in the bare loop's\n", kit_pixels, bare_pixels);
    if (bare_pixels == 0 || std::abs(kit_pixels - bare_pixels) > bare_pixels / 10) {
        qvx::bench::fail("kit3d lines: the kit's frame has " + std::to_string(kit_pixels) +
                         " line pixels and the bare loop's " + std::to_string(bare_pixels) +
                         ", where both should have the same within a tenth; nothing measured");
    }
}

const char* const comparison_name = "kit3d frame of 100,000 line segments vs a bare OpenGL loop";

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        qvx::bench::report_not_run(comparison_name,
                                   "needs an X display for OpenGL; DISPLAY is not set");
        return 1;
    }
    qputenv("QT_QPA_PLATFORM", "xcb");
    QGuiApplication application(argc, argv);
    const std::vector<Point> ends = segment_ends();
    KitFrame kit(ends);
    BareFrame bare(ends, kit.canvas.projector());
    require_same_lines(line_pixels(kit.frame()), line_pixels(bare.frame()));
    const qvx::bench::Comparison comparison = qvx::bench::compare(
        comparison_name, [&] { kit.draw(); }, [&] { bare.draw(); },
        rounds, round_seconds);
    std::printf("kit3d lines: %.1f frames per second vs %.1f for the bare OpenGL loop\n",
                1 / comparison.subject_seconds, 1 / comparison.reference_seconds);
    // The kit also paints its background and walks its segments; a quarter more time covers that.
    return qvx::bench::report(comparison, {.at_most = 1.25}) ? 0 : 1;
}
