/*
 * Draws a view's frame with OpenGL 2's fixed pipeline: background, shadow, segments, post-process
 * effects, then overlays by QPainter. Vertices stay in one GL buffer per segment, filled again
 * only when the segment's revision changes. Walking the segment tree marks the buffers it uses,
 * and a walk that reaches the end deletes the unmarked ones. Texts met on the walk are queued and
 * painted last. The matrix mode stays at modelview between steps, as each segment loads its own
 * matrix there.
 */
#include "render/renderer.h"

#include <QOpenGLContext>
#include <QOpenGLPaintDevice>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <variant>

#include "qvx/kit3d/events.h"
#include "render/line_patterns.h"
#include "render/painting.h"

namespace qvx::kit3d::detail {
namespace {

constexpr float points_per_inch = 72;
constexpr float pixels_per_inch = 96;
// Faces are pushed back by this much so that their edges and lines in the same plane are drawn over them.
constexpr float face_offset_factor = 1;
// The factor's share grows with a face's slope and is zero for one seen head on; the units still
// push that one back.
constexpr float face_offset_units = 1;

void set_color(QOpenGLFunctions_2_0& gl, const Color& color) {
    gl.glColor4f(color.red, color.green, color.blue, color.alpha);
}

/// Sets the colour of the model's shapes drawn next, blended with what lies beneath only where it lets that
/// show through: blending an opaque colour gives the same pixels but reads every one it covers.
void set_shape_color(QOpenGLFunctions_2_0& gl, const Color& color) {
    set_color(gl, color);
    if (color.alpha >= 1)
        gl.glDisable(GL_BLEND);
    else
        gl.glEnable(GL_BLEND);
}

// An orthographic depth range spans at least this part of the camera's distance, so that near and far stay apart
// in the floats however small the world is.
constexpr float least_orthographic_depth_part = 1e-4f;

/// The length of the diagonal of `bounds`, in double so that a world of 1e-20 or 1e30 still has one.
float diagonal_of(const Bounds& bounds) {
    return float(std::hypot(double(bounds.max.x) - bounds.min.x, double(bounds.max.y) - bounds.min.y,
                            double(bounds.max.z) - bounds.min.z));
}

/// The near and far distances that hold the whole of `bounds` in front of the camera, at the camera's own distance
/// however small, so that a tiny world keeps the depth steps of any other.
std::pair<float, float> depth_range(const Bounds& bounds, const Camera& camera) {
    // The floor keeps near and far above zero when the camera stands on its target.
    const float distance = std::max(camera.distance(), std::numeric_limits<float>::min());
    // Without corners to measure, the range is taken around the camera's distance: a distance of
    // 10 gives 0.1 to 1000.
    if (bounds.empty())
        return {distance * 1e-2f, distance * 1e2f};
    float nearest = std::numeric_limits<float>::max();
    float farthest = std::numeric_limits<float>::lowest();
    // The three bits of `corner` choose max or min for x, y and z: corner 5 takes max x, min y and
    // max z.
    for (int corner = 0; corner < 8; ++corner) {
        const Point p{corner & 1 ? bounds.max.x : bounds.min.x, corner & 2 ? bounds.max.y : bounds.min.y,
                      corner & 4 ? bounds.max.z : bounds.min.z};
        const float depth = dot(p - camera.position, camera.forward());
        nearest = std::min(nearest, depth);
        farthest = std::max(farthest, depth);
    }
    // An orthographic picture does not show how far back the camera stands, so its depth steps follow the world's
    // own size, as seen from twice that, and at least some float steps of the camera's distance; a perspective one
    // is seen from the camera.
    const float seen_from = camera.projection == Projection::Perspective
                                ? distance
                                : std::max(2 * diagonal_of(bounds), distance * least_orthographic_depth_part);
    // A flat world seen head on has equal nearest and farthest depths, and seen_from keeps the
    // range open. In perspective, depths 8 to 12 from a distance of 10 get a margin of 1, giving 7
    // to 13.
    const float margin = std::max(farthest - nearest, seen_from) * 0.1f;
    nearest -= margin;
    farthest += margin;
    // Perspective needs a near distance above zero, yet a camera inside the world has corners
    // behind it. Depths from -5 to 20 after the margin become 0.002 to 20. An orthographic range
    // may start behind the camera.
    if (camera.projection == Projection::Perspective)
        nearest = std::max(nearest, farthest * 1e-4f);
    return {nearest, farthest};
}

/// Whether everything below `root` is drawn in one opaque colour: a frame of it shows the same pixels whichever
/// shape lies in front, so it needs no depth test. Judged by the kinds of shapes each segment holds, so a
/// polygon that gives no faces still counts as faces.
bool draws_one_opaque_colour(const Segment& root) {
    // Stays empty until something visible is found, so a model that shows no lines, faces or edges
    // counts as one colour. Texts are not looked at, since they are painted later without the
    // depth test.
    std::optional<Color> drawn;
    bool one = true;
    const auto draw_in = [&](const Color& color) {
        one = one && color.alpha >= 1 && (!drawn || *drawn == color);
        drawn = color;
    };
    walk(root, [&](const Segment& segment, const Resolved& in) {
        bool lines = false;
        bool areas = false;
        for (const auto& [id, shape] : segment.shapes) {
            lines = lines || std::holds_alternative<LineShape>(shape);
            areas = areas || std::holds_alternative<PolygonShape>(shape) || std::holds_alternative<CircleShape>(shape);
        }
        // Hidden kinds are skipped, so their colours cannot force the depth test on.
        if (lines && in.shows(Visibility::Lines))
            draw_in(in.colors.at(Colored::Lines));
        if (areas && in.shows(Visibility::Faces))
            draw_in(in.colors.at(Colored::Faces));
        if (areas && in.shows(Visibility::Edges))
            draw_in(in.colors.at(Colored::Edges));
    });
    return one;
}

}  // namespace

// When the context lacks these functions gl_ stays null, which draw and the destructor test before
// any GL call.
Renderer::Renderer(QOpenGLContext& context) : context_(context) {
    gl_ = context.versionFunctions<QOpenGLFunctions_2_0>();
    if (gl_ == nullptr || !gl_->initializeOpenGLFunctions()) {
        gl_ = nullptr;
        report_error("the OpenGL context offers no OpenGL 2 fixed pipeline; nothing is drawn");
    }
}

Renderer::~Renderer() {
    // The context is current: the canvas makes it so before it destroys its renderer.
    if (gl_ != nullptr) {
        for (auto& entry : batches_) {
            if (entry.second.buffer != 0)
                gl_->glDeleteBuffers(1, &entry.second.buffer);
        }
    }
}

// A solid background is a plain clear. A gradient is a quad with a colour at each corner, which
// OpenGL interpolates between them.
void Renderer::draw_background(const FrameSettings& settings) {
    QOpenGLFunctions_2_0& gl = *gl_;
    gl.glDisable(GL_DEPTH_TEST);
    // The background replaces what the frame buffer held from the frame before, whatever its alpha.
    gl.glDisable(GL_BLEND);
    const Color& a = settings.window_color;
    if (settings.background == Background::Solid) {
        gl.glClearColor(a.red, a.green, a.blue, a.alpha);
        gl.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        return;
    }
    // With both matrices at identity, corners at -1 and 1 are the edges of the viewport.
    gl.glMatrixMode(GL_PROJECTION);
    gl.glLoadIdentity();
    gl.glMatrixMode(GL_MODELVIEW);
    gl.glLoadIdentity();
    // Corners bottom left, bottom right, top right, top left, in window space.
    Color corner[4];
    const Color& b = settings.contrast_color;
    // The window colour lies on the side named first: GradientTopToBottom has it along the top and
    // the contrast colour along the bottom.
    switch (settings.background) {
        case Background::Solid:
            break;
        case Background::GradientTopToBottom:
            corner[0] = corner[1] = b, corner[2] = corner[3] = a;
            break;
        case Background::GradientBottomToTop:
            corner[0] = corner[1] = a, corner[2] = corner[3] = b;
            break;
        case Background::GradientLeftToRight:
            corner[0] = corner[3] = a, corner[1] = corner[2] = b;
            break;
        case Background::GradientRightToLeft:
            corner[0] = corner[3] = b, corner[1] = corner[2] = a;
            break;
    }
    const float xy[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    gl.glBegin(GL_QUADS);
    for (int k = 0; k < 4; ++k) {
        set_color(gl, corner[k]);
        gl.glVertex2f(xy[k][0], xy[k][1]);
    }
    gl.glEnd();
    // The quad has already overwritten the colours, so only the depths of the last frame remain to
    // be cleared.
    gl.glClear(GL_DEPTH_BUFFER_BIT);
}

// Returns the segment's buffer and counts, uploading them if they are new or outdated. The entry
// is marked seen even on a hit, or forget_unseen would delete a buffer still in use.
Renderer::Cached& Renderer::cached(const Segment& segment) {
    Cached& entry = batches_[segment.id];
    entry.seen = true;
    if (entry.buffer != 0 && entry.revision == segment.revision)
        return entry;
    const Batch batch = make_batch(segment);
    entry.revision = segment.revision;
    // Three floats make a vertex, so 12 floats are 4 vertices.
    entry.line_vertices = int(batch.lines.size() / 3);
    entry.strip_vertices = int(batch.strips.size() / 3);
    // The strips follow the pairs in the buffer.
    entry.strip_firsts = batch.strip_firsts;
    // With 8 line vertices ahead of them, strips that start at 0 and 5 start at 8 and 13 in the
    // shared buffer.
    for (int& first : entry.strip_firsts)
        first += entry.line_vertices;
    entry.strip_counts = batch.strip_counts;
    entry.face_vertices = int(batch.faces.size() / 3);
    entry.edge_vertices = int(batch.edges.size() / 3);
    entry.texts = batch.texts;
    if (entry.buffer == 0)
        gl_->glGenBuffers(1, &entry.buffer);
    // The order is lines, strips, faces, edges, and the drawing code works out its offsets from
    // it. With 8, 10 and 30 vertices in the first three, faces start at 18 and edges at 48.
    std::vector<float> all;
    all.reserve(batch.lines.size() + batch.strips.size() + batch.faces.size() + batch.edges.size());
    all.insert(all.end(), batch.lines.begin(), batch.lines.end());
    all.insert(all.end(), batch.strips.begin(), batch.strips.end());
    all.insert(all.end(), batch.faces.begin(), batch.faces.end());
    all.insert(all.end(), batch.edges.begin(), batch.edges.end());
    gl_->glBindBuffer(GL_ARRAY_BUFFER, entry.buffer);
    // This replaces the buffer's whole storage, so a changed segment keeps its buffer name even
    // when its size differs.
    gl_->glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(all.size() * sizeof(float)), all.data(), GL_STATIC_DRAW);
    return entry;
}

float Renderer::pixels_of(Size size, const Projector& projector) const {
    switch (size.unit) {
        case SizeUnit::ScaleFactor:
        case SizeUnit::Pixels:
            return size.value;
        case SizeUnit::Points:
            // 12 points become 12 * 96 / 72 = 16 pixels.
            return size.value * pixels_per_inch / points_per_inch;
        case SizeUnit::World:
            // With a window 800 pixels wide showing 4 world units, a size of 0.5 is 100 pixels, so
            // it grows as the camera zooms in.
            return size.value * float(projector.width()) / projector.visible_width();
    }
    return size.value;
}

void Renderer::set_line_pattern(const std::string& name, const Model& model) {
    const std::optional<BuiltInLinePattern> pattern = model.line_pattern(name);
    // insert reports whether the name is new, so each unknown name is warned about once and not on
    // every frame, until take_model meets another model.
    if (!pattern && warned_patterns_.insert(name).second)
        report_warning("unknown line pattern \"" + name + "\", drawn solid");
    // A solid pattern has no stipple and an unknown name has no pattern; both end with stippling
    // off.
    const std::optional<Stipple> stipple = pattern ? stipple_of(*pattern) : std::nullopt;
    if (stipple) {
        gl_->glEnable(GL_LINE_STIPPLE);
        gl_->glLineStipple(stipple->factor, stipple->bits);
    } else {
        gl_->glDisable(GL_LINE_STIPPLE);
    }
}

// Draws one segment in the order lines, faces, edges and queues its texts. The caller has enabled
// the vertex array and chosen the depth test.
void Renderer::draw_segment(const Cached& batch, const Resolved& in, const Matrix& view_matrix, const Model& model,
                            const Projector& projector) {
    QOpenGLFunctions_2_0& gl = *gl_;
    gl.glLoadMatrixf((view_matrix * in.modelling).elements().data());
    gl.glBindBuffer(GL_ARRAY_BUFFER, batch.buffer);
    // The null pointer means offset 0 in the buffer bound at this moment, so the binding has to
    // come first.
    gl.glVertexPointer(3, GL_FLOAT, 0, nullptr);
    if (batch.line_vertices + batch.strip_vertices > 0 && in.shows(Visibility::Lines)) {
        set_shape_color(gl, in.colors.at(Colored::Lines));
        gl.glLineWidth(std::max(1.0f, pixels_of(in.line_weight, projector)));
        set_line_pattern(in.line_pattern, model);
        gl.glDrawArrays(GL_LINES, 0, batch.line_vertices);
        if (!batch.strip_counts.empty())
            gl.glMultiDrawArrays(GL_LINE_STRIP, batch.strip_firsts.data(), batch.strip_counts.data(),
                                 GLsizei(batch.strip_counts.size()));
        // Edges are drawn as GL_LINES too and would otherwise take over this segment's line
        // pattern.
        gl.glDisable(GL_LINE_STIPPLE);
    }
    const int faces_start = batch.line_vertices + batch.strip_vertices;
    if (batch.face_vertices > 0 && in.shows(Visibility::Faces)) {
        set_shape_color(gl, in.colors.at(Colored::Faces));
        // Only the fill is moved back; edges and lines keep their true depth and win over the
        // faces they lie on.
        gl.glEnable(GL_POLYGON_OFFSET_FILL);
        gl.glPolygonOffset(face_offset_factor, face_offset_units);
        gl.glDrawArrays(GL_TRIANGLES, faces_start, batch.face_vertices);
        gl.glDisable(GL_POLYGON_OFFSET_FILL);
    }
    if (batch.edge_vertices > 0 && in.shows(Visibility::Edges)) {
        set_shape_color(gl, in.colors.at(Colored::Edges));
        gl.glLineWidth(std::max(1.0f, pixels_of(in.edge_weight, projector)));
        gl.glDrawArrays(GL_LINES, faces_start + batch.face_vertices, batch.edge_vertices);
    }
    if (in.shows(Visibility::Text)) {
        // The matrix and colour are stored with each text because `in` describes only the segment
        // being visited.
        for (const TextShape* text : batch.texts)
            texts_.push_back(PendingText{text, in.text_of(*text), in.modelling, in.colors.at(Colored::Text)});
    }
}

// Deletes the buffers that no walk has marked since the last call, and clears the marks of the
// rest so that the next walk starts afresh.
void Renderer::forget_unseen() {
    for (auto entry = batches_.begin(); entry != batches_.end();) {
        if (!entry->second.seen) {
            gl_->glDeleteBuffers(1, &entry->second.buffer);
            entry = batches_.erase(entry);
        } else {
            entry->second.seen = false;
            ++entry;
        }
    }
}

void Renderer::take_model(const Model& model) {
    // Buffers are found by segment id alone, so those of another model could be mistaken for this
    // one's. With every mark cleared, forget_unseen drops them all.
    if (model_drawn_.lock() != model.data()) {
        for (auto& entry : batches_)
            entry.second.seen = false;
        forget_unseen();
        warned_patterns_.clear();
        model_drawn_ = model.data();
        bounds_revision_ = 0;
    }
    // Bounds and the colour test look through the whole model, so they are worked out again only
    // after a change, not when just the camera moves.
    if (!model.empty() && model.revision() != bounds_revision_) {
        bounds_ = model.bounds();
        one_opaque_colour_ = draws_one_opaque_colour(*model.data()->root);
        bounds_revision_ = model.revision();
    }
}

// Returns false when the time limit cut the frame short, and true when there was nothing to draw
// with.
bool Renderer::draw(const View& view, const Projector& projector, const FrameSettings& settings) {
    if (gl_ == nullptr)
        return true;
    const auto started = std::chrono::steady_clock::now();
    // The projector counts window units and OpenGL device pixels: 801 at a ratio of 1.25 is
    // 1001.25, rounded to 1001. paint_overlays rounds the same way, so the overlays match the
    // frame.
    const QSize frame(int(std::lround(projector.width() * settings.pixel_ratio)),
                      int(std::lround(projector.height() * settings.pixel_ratio)));
    gl_->glViewport(0, 0, frame.width(), frame.height());
    draw_background(settings);
    texts_.clear();
    const Model model = view.model();
    take_model(model);
    if (view.visual_effects().anti_aliasing)
        gl_->glEnable(GL_MULTISAMPLE);
    else
        gl_->glDisable(GL_MULTISAMPLE);
    bool complete = true;
    if (!model.empty()) {
        const auto [near_distance, far_distance] = depth_range(bounds_, projector.camera());
        // This comes before the shadow, since the casters are drawn with the same projection.
        set_up_model_drawing(projector.projection_matrix(near_distance, far_distance));
        // The shadow is laid down before any segment, so the model is painted over it. Drawing its
        // quad leaves the depth test off, which is why the test is enabled only afterwards.
        if (const std::optional<SimpleShadow> shadow = view.visual_effects().shadow)
            draw_shadow(model, projector, *shadow, frame);
        // The effects that read the frame's depth need it written.
        const bool reads_depth = settings.post_process.ambient_occlusion || settings.post_process.silhouette_edges;
        // OpenGL writes no depths while the depth test is off, even for shapes that need no test
        // themselves.
        if (reads_depth || !one_opaque_colour_)
            gl_->glEnable(GL_DEPTH_TEST);
        // The clock started before the background, so the shadow's time counts as well. A limit of
        // zero or less means none.
        const auto out_of_time = [&] {
            const std::chrono::duration<float> spent = std::chrono::steady_clock::now() - started;
            return settings.time_limit > 0 && spent.count() > settings.time_limit;
        };
        complete = draw_segments(model, projector, out_of_time);
        effects().post_process(settings.post_process, frame, near_distance, far_distance,
                               projector.camera().projection == Projection::Perspective);
    }
    paint_overlays(view, projector, settings);
    return complete;
}

// Sets the state shared by the casters and the segments. With GL_LEQUAL, a shape drawn later at an
// equal depth still shows.
void Renderer::set_up_model_drawing(const Matrix& projection) {
    QOpenGLFunctions_2_0& gl = *gl_;
    gl.glMatrixMode(GL_PROJECTION);
    gl.glLoadMatrixf(projection.elements().data());
    gl.glMatrixMode(GL_MODELVIEW);
    gl.glDepthFunc(GL_LEQUAL);
    gl.glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

void Renderer::draw_shadow(const Model& model, const Projector& projector, const SimpleShadow& shadow, QSize frame) {
    // Light parallel to the plane casts nothing on it, and the frame goes on without a shadow.
    const std::optional<Matrix> cast = shadow_matrix(shadow);
    if (!cast)
        return;
    // The shadow image shows the same view as the frame with its own number of texels. At 1024
    // texels for a frame 2048 wide the scale is 0.5, and a line of 4 pixels is drawn 2 texels
    // wide.
    const float line_scale = float(std::clamp(shadow.resolution, 16, 4096)) / float(frame.width());
    effects().draw_shadow(shadow, frame, [&] { draw_casters(model, projector, *cast, shadow, line_scale); });
}

bool Renderer::draw_segments(const Model& model, const Projector& projector, const std::function<bool()>& out_of_time) {
    QOpenGLFunctions_2_0& gl = *gl_;
    gl.glEnableClientState(GL_VERTEX_ARRAY);
    const Matrix view_matrix = projector.view_matrix();
    bool complete = true;
    walk(*model.data()->root, [&](const Segment& segment, const Resolved& in) {
        // The visitor cannot stop the walk, so the remaining segments are passed over here.
        if (!complete)
            return;
        draw_segment(cached(segment), in, view_matrix, model, projector);
        // Time is checked after drawing, so even a very short limit gets the first segment onto
        // the screen.
        complete = !out_of_time();
    });
    gl.glDisableClientState(GL_VERTEX_ARRAY);
    // With a buffer still bound, later code that hands OpenGL a memory pointer for its vertices
    // would have it read as an offset.
    gl.glBindBuffer(GL_ARRAY_BUFFER, 0);
    gl.glDisable(GL_DEPTH_TEST);
    // A frame cut short saw only some segments: the buffers of the others are still wanted.
    if (complete)
        forget_unseen();
    return complete;
}

// Made on first use, when draw has the context current.
Effects& Renderer::effects() {
    if (!effects_)
        effects_ = std::make_unique<Effects>(context_, *gl_);
    return *effects_;
}

// Flattens lines and faces onto the shadow's plane, in white, so that only alpha carries
// information. Edges are left out, as they lie on the outlines of faces.
void Renderer::draw_casters(const Model& model, const Projector& projector, const Matrix& cast,
                            const SimpleShadow& shadow, float line_scale) {
    QOpenGLFunctions_2_0& gl = *gl_;
    const Matrix view_matrix = projector.view_matrix();
    gl.glEnableClientState(GL_VERTEX_ARRAY);
    walk(*model.data()->root, [&](const Segment& segment, const Resolved& in) {
        const Cached& batch = cached(segment);
        // Read from the right: the segment goes into the world, is cast onto the plane there, then
        // is seen by the camera.
        gl.glLoadMatrixf((view_matrix * cast * in.modelling).elements().data());
        gl.glBindBuffer(GL_ARRAY_BUFFER, batch.buffer);
        gl.glVertexPointer(3, GL_FLOAT, 0, nullptr);
        // A face of alpha 0.4 casts a shadow of 0.4 strength, or of full strength when
        // transparency is ignored.
        const auto opacity = [&](Colored what) { return shadow.ignore_transparency ? 1 : in.colors.at(what).alpha; };
        if (in.shows(Visibility::Lines)) {
            gl.glColor4f(1, 1, 1, opacity(Colored::Lines));
            gl.glLineWidth(std::max(1.0f, pixels_of(in.line_weight, projector) * line_scale));
            gl.glDrawArrays(GL_LINES, 0, batch.line_vertices);
            if (!batch.strip_counts.empty())
                gl.glMultiDrawArrays(GL_LINE_STRIP, batch.strip_firsts.data(), batch.strip_counts.data(),
                                     GLsizei(batch.strip_counts.size()));
        }
        if (in.shows(Visibility::Faces)) {
            gl.glColor4f(1, 1, 1, opacity(Colored::Faces));
            gl.glDrawArrays(GL_TRIANGLES, batch.line_vertices + batch.strip_vertices, batch.face_vertices);
        }
    });
    gl.glBindBuffer(GL_ARRAY_BUFFER, 0);
}

void Renderer::paint_overlays(const View& view, const Projector& projector, const FrameSettings& settings) {
    // With nothing to paint no QPainter is opened, which spares its setup and its changes to the
    // GL state.
    if (texts_.empty() && !view.axis_triad_visible() && !view.navigation_cube_visible())
        return;
    QOpenGLPaintDevice device(int(std::lround(projector.width() * settings.pixel_ratio)),
                              int(std::lround(projector.height() * settings.pixel_ratio)));
    // This lets the painting below use the projector's window units while the device has its full
    // pixels.
    device.setDevicePixelRatio(settings.pixel_ratio);
    QPainter painter(&device);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    for (const PendingText& text : texts_)
        paint_text(painter, text, projector);
    if (view.axis_triad_visible())
        paint_axis_triad(painter, projector);
    if (view.navigation_cube_visible())
        paint_navigation_cube(painter, projector);
    painter.end();
    // The queue holds pointers to the model's text shapes, so it is not kept past the frame.
    texts_.clear();
}

}  // namespace qvx::kit3d::detail
