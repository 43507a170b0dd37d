/*
 * Draws a soft shadow and darkens edges and corners, each as a quad over the frame already drawn.
 * The shadow goes through an image of its own: casters are drawn into it, then a blur shader lays
 * it over the frame. The post-process effects copy the frame's depth into a texture that a second
 * shader reads. Both routes start with ready(), which builds the shaders once, and both put back
 * the framebuffer that was bound when they began. The GL context must be current throughout, also
 * on destruction.
 */
#include "render/effects.h"

#include <QOpenGLContext>
#include <QOpenGLExtraFunctions>
#include <QOpenGLFramebufferObject>
#include <QOpenGLFunctions_2_0>
#include <algorithm>
#include <cmath>
#include <limits>

#include "qvx/kit3d/events.h"

namespace qvx::kit3d::detail {
namespace {

// How dark a shadow of opaque geometry is.
constexpr float shadow_opacity = 0.35f;
// The blur shader's loops run from -4 to 4, so a larger reach would add no texels. Raising this
// means widening those loops too.
constexpr int most_blurring = 4;
// Ambient occlusion counts samples in front of a pixel by more than the first and less than the second part
// of the depth range.
constexpr float occlusion_least_part = 0.001f;
constexpr float occlusion_most_part = 0.2f;

// Positions pass through untransformed, so draw_quad gives its corners directly in clip space, and
// the current matrices do not matter to the result.
const char* const quad_vertex_shader = R"(#version 120
void main() {
    gl_TexCoord[0] = gl_MultiTexCoord0;
    gl_Position = gl_Vertex;
})";

// The average of the shadow image over a square of (2 reach + 1) texels, as the shadow's darkness.
const char* const blur_fragment_shader = R"(#version 120
uniform sampler2D image;
uniform vec2 texel;
uniform int reach;
uniform float opacity;
void main() {
    float sum = 0.0;
    float count = 0.0;
    for (int x = -4; x <= 4; ++x) {
        for (int y = -4; y <= 4; ++y) {
            if (abs(x) > reach || abs(y) > reach)
                continue;
            sum += texture2D(image, gl_TexCoord[0].xy + vec2(float(x), float(y)) * texel).a;
            count += 1.0;
        }
    }
    gl_FragColor = vec4(0.0, 0.0, 0.0, opacity * sum / count);
})";

// Silhouette edges: a depth jump to a neighbour, or the background within reach. Ambient occlusion: the part
// of the samples around a pixel that lie in front of it, but not far in front (which would be another object
// well before it, casting no such shade).
const char* const depth_fragment_shader = R"(#version 120
uniform sampler2D depth_image;
uniform vec2 texel;
uniform float near_distance;
uniform float far_distance;
uniform bool perspective;
uniform bool edges;
uniform float edge_jump;
uniform int exterior_reach;
uniform bool occlusion;
uniform float occlusion_strength;
uniform int occlusion_samples;
uniform float occlusion_radius;
uniform float occlusion_least;
uniform float occlusion_most;

bool background(vec2 at) {
    return texture2D(depth_image, at).r >= 1.0;
}

float distance_at(vec2 at) {
    float depth = texture2D(depth_image, at).r;
    if (!perspective)
        return near_distance + depth * (far_distance - near_distance);
    // Divided through by far, as near times far of a world of 1e30 is beyond the floats.
    float z = depth * 2.0 - 1.0;
    float near_part = near_distance / far_distance;
    return 2.0 * near_distance / (1.0 + near_part - z * (1.0 - near_part));
}

void main() {
    vec2 at = gl_TexCoord[0].xy;
    if (background(at))
        discard;
    float here = distance_at(at);
    float darkness = 0.0;
    if (edges) {
        for (int x = -2; x <= 2; ++x) {
            for (int y = -2; y <= 2; ++y) {
                vec2 near_by = at + vec2(float(x), float(y)) * texel;
                bool next_to = abs(x) <= 1 && abs(y) <= 1;
                if (background(near_by) && (next_to || (abs(x) <= exterior_reach && abs(y) <= exterior_reach)))
                    darkness = 1.0;
                else if (next_to && !background(near_by) && abs(distance_at(near_by) - here) > edge_jump)
                    darkness = 1.0;
            }
        }
    }
    if (occlusion) {
        float occluded = 0.0;
        for (int k = 0; k < 16; ++k) {
            if (k >= occlusion_samples)
                break;
            float angle = float(k) * 2.3999632;
            float reach = occlusion_radius * (0.35 + 0.65 * fract(float(k) * 0.618034));
            vec2 sample_at = at + vec2(cos(angle), sin(angle)) * reach * texel;
            if (background(sample_at))
                continue;
            float in_front = here - distance_at(sample_at);
            if (in_front > occlusion_least && in_front < occlusion_most)
                occluded += 1.0;
        }
        darkness = max(darkness, occlusion_strength * 0.6 * occluded / float(occlusion_samples));
    }
    gl_FragColor = vec4(0.0, 0.0, 0.0, darkness);
})";

// Compiles the shared vertex shader with `fragment` and links the two. The first step that fails
// ends the chain, its log is reported and the result is null.
std::unique_ptr<QOpenGLShaderProgram> program(const char* fragment) {
    auto made = std::make_unique<QOpenGLShaderProgram>();
    if (!made->addShaderFromSourceCode(QOpenGLShader::Vertex, quad_vertex_shader) ||
        !made->addShaderFromSourceCode(QOpenGLShader::Fragment, fragment) || !made->link()) {
        report_error("a shader of the 3D kit's effects did not build: " + made->log().toStdString());
        return nullptr;
    }
    return made;
}

}  // namespace

// Example: for the plane z = 0, with a = b = d = 0 and c = 1, and light (1, 0, -1), facing is -1
// and the sign is -1. The point (2, 0, 3) then goes to (5, 0, 0) with w = 1, which is three steps
// along the light.
std::optional<Matrix> shadow_matrix(const SimpleShadow& shadow) {
    const float plane[4] = {shadow.plane.a, shadow.plane.b, shadow.plane.c, shadow.plane.d};
    const float light[4] = {shadow.light_direction.x, shadow.light_direction.y, shadow.light_direction.z, 0};
    float facing = 0;
    for (int k = 0; k < 4; ++k)
        facing += plane[k] * light[k];
    // Facing becomes the w of each cast point, so a value near zero would throw points towards
    // infinity.
    if (std::abs(facing) < 1e-6f)
        return std::nullopt;
    // (p . l) I - l p^T moves each point along l onto the plane; its sign keeps w positive.
    const float sign = facing > 0 ? 1.0f : -1.0f;
    std::array<float, 16> elements{};
    for (int row = 0; row < 4; ++row) {
        // OpenGL wants its matrices column by column, hence column * 4 + row.
        for (int column = 0; column < 4; ++column)
            elements[column * 4 + row] = sign * ((row == column ? facing : 0) - light[row] * plane[column]);
    }
    return Matrix::from_elements(elements);
}

// The extra functions belong to the context and gl_ is a reference, so this object must not
// outlive either. No GL object is made until an effect is drawn.
Effects::Effects(QOpenGLContext& context, QOpenGLFunctions_2_0& gl) : gl_(gl), extra_(context.extraFunctions()) {}

// Names of 0 were never generated. The shader programs and the shadow image are released by their
// own pointers afterwards, still needing the context.
Effects::~Effects() {
    if (depth_framebuffer_ != 0)
        extra_->glDeleteFramebuffers(1, &depth_framebuffer_);
    if (depth_texture_ != 0)
        gl_.glDeleteTextures(1, &depth_texture_);
    if (colour_texture_ != 0)
        gl_.glDeleteTextures(1, &colour_texture_);
}

// A failure is remembered in failed_, so a broken shader is reported once and not rebuilt on every
// frame. ensure_depth_image sets the same flag.
bool Effects::ready() {
    if (failed_)
        return false;
    if (!blur_)
        blur_ = program(blur_fragment_shader);
    if (!depth_effects_)
        depth_effects_ = program(depth_fragment_shader);
    failed_ = !blur_ || !depth_effects_;
    return !failed_;
}

// Covers the whole viewport with the bound shader's output, blended by its alpha. It leaves the
// depth test off, blending on and the matrix mode at modelview, where the renderer then loads its
// segment matrices; both matrix stacks end as they were.
void Effects::draw_quad() {
    gl_.glMatrixMode(GL_PROJECTION);
    gl_.glPushMatrix();
    gl_.glLoadIdentity();
    gl_.glMatrixMode(GL_MODELVIEW);
    gl_.glPushMatrix();
    gl_.glLoadIdentity();
    gl_.glDisable(GL_DEPTH_TEST);
    gl_.glEnable(GL_BLEND);
    gl_.glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    const float corners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    gl_.glBegin(GL_QUADS);
    for (const auto& corner : corners) {
        gl_.glTexCoord2f(corner[0], corner[1]);
        gl_.glVertex2f(corner[0] * 2 - 1, corner[1] * 2 - 1);
    }
    gl_.glEnd();
    gl_.glPopMatrix();
    gl_.glMatrixMode(GL_PROJECTION);
    gl_.glPopMatrix();
    gl_.glMatrixMode(GL_MODELVIEW);
}

void Effects::draw_shadow(const SimpleShadow& shadow, QSize frame, const std::function<void()>& draw_casters) {
    if (!ready())
        return;
    // The frame may itself be drawn into a framebuffer object, so the binding is read back here
    // and not taken to be 0.
    GLint frame_buffer = 0;
    gl_.glGetIntegerv(GL_FRAMEBUFFER_BINDING, &frame_buffer);
    // Renderer::draw_shadow clamps the resolution to the same limits to scale its line widths; the
    // two must change together.
    const int side = std::clamp(shadow.resolution, 16, 4096);
    if (!shadow_image_ || shadow_image_->width() != side)
        shadow_image_ = std::make_unique<QOpenGLFramebufferObject>(side, side);
    shadow_image_->bind();
    gl_.glViewport(0, 0, side, side);
    gl_.glClearColor(0, 0, 0, 0);
    gl_.glClear(GL_COLOR_BUFFER_BIT);
    gl_.glDisable(GL_DEPTH_TEST);
    // The plane may lie beyond the depth range of the model itself.
    gl_.glEnable(GL_DEPTH_CLAMP);
    // The image's alpha is the darkest caster over each pixel.
    gl_.glEnable(GL_BLEND);
    // GL_MAX keeps the larger of the old and new alpha and ignores the blend factors. Two casters
    // of alpha 0.4 and 0.7 over one texel leave 0.7 in either order, where adding would darken
    // overlaps. The equation has to go back to GL_FUNC_ADD before the quad is blended.
    extra_->glBlendEquation(GL_MAX);
    draw_casters();
    extra_->glBlendEquation(GL_FUNC_ADD);
    gl_.glDisable(GL_DEPTH_CLAMP);
    extra_->glBindFramebuffer(GL_FRAMEBUFFER, GLuint(frame_buffer));
    gl_.glViewport(0, 0, frame.width(), frame.height());

    blur_->bind();
    gl_.glActiveTexture(GL_TEXTURE0);
    gl_.glBindTexture(GL_TEXTURE_2D, shadow_image_->texture());
    blur_->setUniformValue("image", 0);
    blur_->setUniformValue("texel", QVector2D(1.0f / float(side), 1.0f / float(side)));
    // Reach 0 reads one texel and gives a hard shadow; reach 4 averages 81. A texel whose square
    // is half covered by opaque casters gets 0.35 * 0.5 = 0.175 darkness.
    blur_->setUniformValue("reach", std::clamp(shadow.blurring, 0, most_blurring));
    blur_->setUniformValue("opacity", shadow_opacity);
    draw_quad();
    gl_.glBindTexture(GL_TEXTURE_2D, 0);
    blur_->release();
}

// Makes the textures and framebuffer on first use and gives the textures new storage only when the
// frame's size changes. The names stay the same, so the framebuffer is simply attached to them
// again.
void Effects::ensure_depth_image(QSize frame) {
    if (depth_framebuffer_ != 0 && depth_size_ == frame)
        return;
    if (depth_framebuffer_ == 0) {
        extra_->glGenFramebuffers(1, &depth_framebuffer_);
        gl_.glGenTextures(1, &depth_texture_);
        gl_.glGenTextures(1, &colour_texture_);
    }
    depth_size_ = frame;
    gl_.glBindTexture(GL_TEXTURE_2D, colour_texture_);
    gl_.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, frame.width(), frame.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     nullptr);
    gl_.glBindTexture(GL_TEXTURE_2D, depth_texture_);
    // A depth blit works only between buffers of the same depth format, so this one has to agree
    // with that of the framebuffer the frame is drawn into.
    gl_.glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH24_STENCIL8, frame.width(), frame.height(), 0, GL_DEPTH_STENCIL,
                     GL_UNSIGNED_INT_24_8, nullptr);
    // Depths must not be mixed across an outline: an average of near and far would be a distance
    // at which nothing lies.
    for (const GLenum parameter : {GL_TEXTURE_MIN_FILTER, GL_TEXTURE_MAG_FILTER})
        gl_.glTexParameteri(GL_TEXTURE_2D, parameter, GL_NEAREST);
    // Samples that fall outside the frame read its border pixel and not the opposite side.
    gl_.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl_.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    gl_.glBindTexture(GL_TEXTURE_2D, 0);
    GLint frame_buffer = 0;
    gl_.glGetIntegerv(GL_FRAMEBUFFER_BINDING, &frame_buffer);
    extra_->glBindFramebuffer(GL_FRAMEBUFFER, depth_framebuffer_);
    extra_->glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour_texture_, 0);
    extra_->glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_TEXTURE_2D, depth_texture_, 0);
    if (extra_->glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        report_error("the 3D kit could not read the frame's depth; post-process effects are not drawn");
        failed_ = true;
    }
    extra_->glBindFramebuffer(GL_FRAMEBUFFER, GLuint(frame_buffer));
}

void Effects::post_process(const PostProcessEffects& effects, QSize frame, float near_distance, float far_distance,
                           bool perspective) {
    if (!effects.ambient_occlusion && !effects.silhouette_edges)
        return;
    if (!ready())
        return;
    GLint frame_buffer = 0;
    gl_.glGetIntegerv(GL_FRAMEBUFFER_BINDING, &frame_buffer);
    ensure_depth_image(frame);
    if (failed_) {
        extra_->glBindFramebuffer(GL_FRAMEBUFFER, GLuint(frame_buffer));
        return;
    }
    extra_->glBindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(frame_buffer));
    extra_->glBindFramebuffer(GL_DRAW_FRAMEBUFFER, depth_framebuffer_);
    // The frame may hold several samples a pixel, which a shader cannot read as a plain texture;
    // the blit reduces them to one. Both rectangles have the same size, as a multisampled source
    // requires.
    extra_->glBlitFramebuffer(0, 0, frame.width(), frame.height(), 0, 0, frame.width(), frame.height(),
                              GL_DEPTH_BUFFER_BIT, GL_NEAREST);
    extra_->glBindFramebuffer(GL_FRAMEBUFFER, GLuint(frame_buffer));

    // The depth range of a tiny world is tiny too; the edges and shading scale with it.
    const float depth_range = std::max(far_distance - near_distance, std::numeric_limits<float>::min());
    // The defaults only fill the uniforms of an effect that is absent; the `edges` and `occlusion`
    // flags switch its part of the shader off.
    const SilhouetteEdges edges = effects.silhouette_edges.value_or(SilhouetteEdges{});
    const AmbientOcclusion occlusion = effects.ambient_occlusion.value_or(AmbientOcclusion{});
    const bool nicest = occlusion.quality == EffectQuality::Nicest;
    QOpenGLShaderProgram& shader = *depth_effects_;
    shader.bind();
    gl_.glActiveTexture(GL_TEXTURE0);
    gl_.glBindTexture(GL_TEXTURE_2D, depth_texture_);
    shader.setUniformValue("depth_image", 0);
    shader.setUniformValue("texel", QVector2D(1.0f / float(frame.width()), 1.0f / float(frame.height())));
    // With perspective the shader turns depth 0 back into the near distance and depth 1 into the
    // far one, so its comparisons are made in distances and not in uneven depth steps.
    shader.setUniformValue("near_distance", near_distance);
    shader.setUniformValue("far_distance", far_distance);
    shader.setUniformValue("perspective", perspective);
    shader.setUniformValue("edges", effects.silhouette_edges.has_value());
    // The tolerance is a percentage of the depth range: 0.5 in a range of 200 marks jumps of more
    // than 1.
    shader.setUniformValue("edge_jump", edges.tolerance / 100 * depth_range);
    shader.setUniformValue("exterior_reach", edges.heavy_exterior ? 2 : 1);
    shader.setUniformValue("occlusion", effects.ambient_occlusion.has_value());
    // The shader multiplies this by 0.6 and by the occluded part: strength 1 with 4 of 8 samples
    // occluded darkens by 0.3. Where an edge is darker, the edge wins.
    shader.setUniformValue("occlusion_strength", occlusion.strength);
    // The shader's loop ends at 16, so a larger count would lower the shading, as the sum is
    // divided by this number.
    shader.setUniformValue("occlusion_samples", nicest ? 16 : 8);
    shader.setUniformValue("occlusion_radius", nicest ? 6.0f : 4.0f);
    // In a depth range of 100, samples between 0.1 and 20 in front of the pixel count; the lower
    // bound keeps a surface from shading itself through small depth differences.
    shader.setUniformValue("occlusion_least", occlusion_least_part * depth_range);
    shader.setUniformValue("occlusion_most", occlusion_most_part * depth_range);
    draw_quad();
    gl_.glBindTexture(GL_TEXTURE_2D, 0);
    shader.release();
}

}  // namespace qvx::kit3d::detail
