#pragma once
// The interface of a drawing back end, and the expansion of the composite shapes into plain ones.

#include "qvx/gs/vg/scene.h"

namespace qvx::gs::vg {

/// A back end that draws groups. One frame is `begin`, `render` for each group in scene order, `end`.
///
/// A back end draws the plain shapes of each path itself (in the order listed on Path) and hands every other
/// path to render_builtin_composites, which calls `render` again, one level deep, with a group of plain
/// shapes. Coordinates arrive in logical pixels: the view has mapped transformable groups already, so a back
/// end applies no view transform of its own.
class RendererBase {
  public:
    RendererBase() = default;
    RendererBase(const RendererBase&) = default;
    RendererBase& operator=(const RendererBase&) = default;
    virtual ~RendererBase() = default;

    /// Starts a frame. The drawing back ends keep the viewport and ignore the transform.
    virtual void begin(const Viewport& viewport, const Xform& transform) = 0;
    /// Draws the group's paths in order, whatever its flags.
    virtual void render(const Group& group) = 0;
    /// The box of `text` at its position and angle, as `render` would draw it (without the readability
    /// turn). May be called at any time between `begin` and `end`, also from inside `render`.
    virtual OBB text_extents(const Text& text) = 0;
    virtual void end() = 0;
};

/// Draws the composite of `path` (its `axes`, else its `callout`, else its `linear_dimension`) as lines,
/// filled arrowheads and labels in one temporary group handed to `renderer.render`. The fixed lengths of the
/// expansion are logical pixels, so composites keep their size on the screen when the view zooms.
///
/// Returns false, and calls nothing, when the path holds none of the three; true otherwise, also when a
/// degenerate input (a style index outside `group.dimstyles`, a direction or measured distance of squared
/// length below 0.001) draws nothing. Reads only `group.dimstyles`. An axis vector of length 0 throws
/// boost::qvm::zero_magnitude_error; errors of the renderer pass through.
bool render_builtin_composites(RendererBase& renderer, const Group& group, const Path& path);

}  // namespace qvx::gs::vg
