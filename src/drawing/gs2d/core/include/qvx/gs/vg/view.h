#pragma once
// The view of one scene and the drawing of one frame of it through any back end.

#include <optional>
#include <vector>

#include "qvx/gs/vg/renderer.h"
#include "qvx/gs/vg/rulers.h"
#include "qvx/gs/vg/scene.h"

namespace qvx::gs::vg {

/// An axis-aligned box in scene units.
struct Box {
    float xmin = 0;
    float ymin = 0;
    float xmax = 0;
    float ymax = 0;
    friend bool operator==(const Box&, const Box&) = default;
};

/// The viewport, the scene, a pending zoom to the extents, and the grid and rulers of one view. Its owner
/// keeps the viewport's width, height and pixel ratio up to date and changes offset and zoom to pan and zoom.
///
/// A frame is: the zoom to the extents when one is pending, the grid (when the scene's settings ask), every
/// visible group (transformable ones mapped into logical pixels first), and the two rulers (when asked).
/// Drawing never changes the scene.
class CommonRendererImpl {
  public:
    Viewport viewport;
    Scene scene;
    bool zoom_extents_pending = false;
    Ruler horizontal_ruler{0, {{}, {}, 0}, {}};
    Ruler vertical_ruler{1, {{}, {}, 1}, {}};
    Grid grid;
    Group horizontal_ruler_group;
    Group vertical_ruler_group;
    Group grid_group;

    /// Draws one frame with `renderer`, which must be able to measure texts. The zoom to the extents fits the
    /// bounds of the groups' shapes (0, 0, 100, 10 when they have none), widened to hold every text, with a
    /// tenth as margin; a scene whose bounds and texts have no extent (a single point) leaves the view as it
    /// is. A singular view transform (a
    /// zoom or axis scale of 0) throws boost::qvm::zero_determinant_error, an axes symbol with an axis of
    /// length 0 boost::qvm::zero_magnitude_error.
    void render_one_frame(RendererBase* renderer);

    /// T(width/2r, height/2r) * S(zoom x_scale/r, zoom y_scale/r) * T(offset), r the pixel ratio.
    Xform view_transform() const;

    /// Centres `box` and zooms so that it fills the surface, measuring its height with |y_scale|. An axis
    /// without extent is left out of the zoom; a box without extent in either axis, or with a corner that is
    /// not finite, leaves the view as it is and returns false.
    bool fit_to_box(const Box& box);

    /// The union of the bounds of all groups, visible or not; none when no group has bounds.
    static std::optional<Box> scene_bounds(const std::vector<Group>& groups);
    /// The extent of a group's shapes (not its texts or holes), leaving out points that are not finite; none
    /// unless all three transform flags are set, or when it has no geometry at finite points.
    static std::optional<Box> group_bounds(const Group& group);
    /// Whether every point of a group's shapes (not its texts or holes) is finite.
    static bool shapes_at_finite_points(const Group& group);

    /// A copy of `group` with every path and every hole mapped by `m` as transform_path does.
    static Group transform_group(const Group& group, const Xform& m);
    /// Maps the first present shape of `path` by `m`: positions when `transform_position`, text sizes and
    /// radii when `transform_size`. A rect under a turn that is no multiple of a quarter turn (within 1e-6
    /// rad), or under a shear, becomes the polygon of its corners, since it is no longer axis-parallel.
    static void transform_path(Path& path, bool transform_position, bool transform_size, const Xform& m);

  private:
    void zoom_to_extents(RendererBase* renderer);
};

}  // namespace qvx::gs::vg
