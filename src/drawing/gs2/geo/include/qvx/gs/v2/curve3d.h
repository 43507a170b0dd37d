#pragma once
// A renderable that shows one curve of the geometry classes as a polyline.

#include <memory>
#include <vector>

#include "qvx/geo/classes/points_and_vectors.h"
#include "qvx/gs/v2/renderable.h"

namespace qvx::geo {
class Curve3d;
}

namespace qvx::gs::v2 {

class Material;

/// Shows a `geo::Curve3d` as one 3D polyline in a material. The curve is tessellated once, when it is set,
/// within 0.0005; a frame only replays the points.
///
/// Neither setter marks the renderable modified: after changing the curve or the material of a renderable
/// already drawn, call `update`. Drawing without a material made by the widget's `Draw` fails in the world
/// pass, which skips this renderable until its next `update`. Copies share the modified flag but keep curve,
/// material and points of their own.
class Curve3d : public Renderable {
  public:
    Curve3d() = default;
    Curve3d(const Curve3d&) = default;
    Curve3d(Curve3d&&) = default;
    Curve3d& operator=(const Curve3d&) = default;
    Curve3d& operator=(Curve3d&&) = default;
    ~Curve3d() override;

    /// Shows `c`, shared with the caller; a null curve shows an empty polyline. A curve whose approximation
    /// fails keeps what it produced, possibly nothing.
    void set_curve(const std::shared_ptr<geo::Curve3d>& c);
    /// Takes ownership of `c`.
    void set_curve(geo::Curve3d* c);
    void set_material(const std::shared_ptr<Material>& m);

    const std::shared_ptr<geo::Curve3d>& curve() const;
    /// The tessellation of the curve.
    const std::vector<geo::Point3d>& points() const;

  protected:
    void sub_render_world(Draw& draw) override;

  private:
    std::shared_ptr<Material> material_;
    std::shared_ptr<geo::Curve3d> curve_;
    std::vector<geo::Point3d> points_;
};

}  // namespace qvx::gs::v2
