#pragma once
// Drawing lines, polylines, polygons, circles and texts into a widget's kit model.

#include <boost/optional.hpp>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "qvx/geo/classes/points_and_vectors.h"
#include "qvx/units/angle.h"

namespace boost::signals2 {
class connection;
}

namespace qvx::kit3d {
class Key;
}

namespace qvx::gs::v2 {

class Material;

namespace detail {
struct ModelViewData;
}

/// Where a text sits on its anchor.
enum class TextAlignment {
    TopCenter = 0,    ///< the top centre of the text at the anchor
    BottomCenter = 1  ///< the bottom centre at the anchor; every other value does the same
};

/// Empty value types of the drawing interface, kept for the callers that name them.
struct Path {};
struct LinearDimension {};

/// Draws into the kit model of one widget. Every primitive goes into the kit segment of the current material,
/// so that a material's attributes are set once for all its geometry. 2D input lies in the plane z = 0.
///
/// Copies share everything: the materials, the current material and the listeners of inserted geometry.
/// Every primitive throws `std::out_of_range` "invalid map<K, T> key", and inserts nothing, when the current
/// material is unset or was not made by this `Draw` or one of its copies. Use it on the GUI thread only.
class Draw {
  public:
    /// Defines the line pattern "dashed" in the model.
    explicit Draw(const std::shared_ptr<detail::ModelViewData>& data);
    Draw(const Draw&) = default;
    Draw& operator=(const Draw&) = default;
    virtual ~Draw();

    /// A new material with a segment of its own (line weight 1, drawn above the default priority). The
    /// current material stays as it is.
    std::shared_ptr<Material> create_material();
    void set_current_material(const std::shared_ptr<Material>& material);

    void line(const geo::Point2d& a, const geo::Point2d& b);
    void polyline(const std::vector<geo::Point2d>& points);
    void polygon(const std::vector<geo::Point2d>& points);
    void polyline3d(const std::vector<geo::Point3d>& points);
    /// Makes the edges of the whole material segment visible, with weight 1, also those drawn before.
    void circle(const geo::Point2d& centre, double radius);

    /// A text of 9 pixels fitted into the region from `a` to `b`, centred; the alignment is not used.
    void text(const geo::Point2d& a, const geo::Point2d& b, const std::string& text, TextAlignment alignment);
    /// A text of 9 pixels anchored at `position`, turned by `angle` about that anchor. Angles of 0.001
    /// degrees or less count as none; texts of one angle (to a tenth of a degree) share a segment.
    void text(const geo::Point2d& position, const std::string& text, TextAlignment alignment,
              boost::optional<units::Angle> angle);
    /// A text of 10 pixels anchored at `position` and running along `direction`. A direction too long for its
    /// segment's name runs the same way with a largest component of 1; one that is not finite runs along x.
    void text(const geo::Point2d& position, const geo::Vector2d& direction, const std::string& text,
              TextAlignment alignment);

    /// The world length of one pixel step along the window's x direction at `p`. Only valid while the widget
    /// paints a frame (in a renderable's `sub_render_world`); throws `std::runtime_error` otherwise.
    double pixel_size(const geo::Point2d& p);

    /// Applies every material changed since the last call to its segment. The widget calls it once a frame.
    void end();

  private:
    friend class Scene;
    /// Calls `listener` with the key of every primitive inserted until the connection is closed.
    boost::signals2::connection listen_to_insertions(std::function<void(const kit3d::Key&)> listener);

    struct Impl;
    std::shared_ptr<detail::ModelViewData> data_;
    std::shared_ptr<Impl> impl_;
};

}  // namespace qvx::gs::v2
