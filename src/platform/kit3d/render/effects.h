#pragma once
// The shadow and the post-process effects of a frame, drawn with small shaders over OpenGL 2's fixed
// pipeline from images of the frame: the shadow from an image of the model cast onto its plane, the
// post-process effects from the frame's depth.

#include <QOpenGLShaderProgram>
#include <QSize>
#include <functional>
#include <memory>

#include "qvx/kit3d/canvas.h"
#include "qvx/kit3d/view.h"

class QOpenGLContext;
class QOpenGLExtraFunctions;
class QOpenGLFramebufferObject;
class QOpenGLFunctions_2_0;

namespace qvx::kit3d::detail {

/// The transform that casts points along `shadow.light_direction` onto `shadow.plane`; none when the light
/// runs parallel to the plane.
std::optional<Matrix> shadow_matrix(const SimpleShadow& shadow);

class Effects {
public:
    Effects(QOpenGLContext& context, QOpenGLFunctions_2_0& gl);
    ~Effects();
    Effects(const Effects&) = delete;
    Effects& operator=(const Effects&) = delete;

    /// Draws the casters (`draw_casters` draws them in white, its alpha their opacity, with the current
    /// projection) into the shadow image, then lays the softened image over the frame drawn so far.
    void draw_shadow(const SimpleShadow& shadow, QSize frame, const std::function<void()>& draw_casters);
    /// Darkens the frame drawn so far from its depth buffer, whose depths run from `near_distance` to
    /// `far_distance` before the camera.
    void post_process(const PostProcessEffects& effects, QSize frame, float near_distance, float far_distance,
                      bool perspective);

private:
    bool ready();
    void ensure_depth_image(QSize frame);
    void draw_quad();

    QOpenGLFunctions_2_0& gl_;
    QOpenGLExtraFunctions* extra_;
    std::unique_ptr<QOpenGLShaderProgram> blur_;
    std::unique_ptr<QOpenGLShaderProgram> depth_effects_;
    bool failed_ = false;
    std::unique_ptr<QOpenGLFramebufferObject> shadow_image_;
    QSize depth_size_;
    unsigned depth_framebuffer_ = 0;
    unsigned depth_texture_ = 0;
    unsigned colour_texture_ = 0;
};

}  // namespace qvx::kit3d::detail
