#pragma once
// The window of the scene test program: a fixed set of test geometry in a 2D graphics widget, and a button
// that moves one figure.

#include <QDialog>
#include <map>
#include <memory>

#include "qvx/geo/classes/points_and_vectors.h"
#include "qvx/gs/v2/renderable.h"

class QPushButton;

namespace qvx::gs::v2 {
class Material;
class QtGraphicsWidget;
}  // namespace qvx::gs::v2

namespace qvx::gs::v2::test_scene {

/// A dimension-like figure between two points: two extension lines perpendicular to the points' join, as
/// long as half of it, and a dimension line drawn 0.2 short of their ends.
class LinearDimension : public Renderable {
  public:
    LinearDimension(const geo::Point2d& a, const geo::Point2d& b, std::shared_ptr<Material> material);

    /// Moves the first point 0.5 to the left and asks for a redraw.
    void move_left();
    const geo::Point2d& a() const { return a_; }
    const geo::Point2d& b() const { return b_; }

  private:
    void sub_render_world(Draw& draw) override;

    std::shared_ptr<Material> material_;
    geo::Point2d a_;
    geo::Point2d b_;
};

/// The test scene: two lines in a solid and a dashed material and a polyline drawn straight into the model,
/// the dimension figure, an alignment curve (dashed) and its start up to station 10 (solid), fitted into the
/// view at the first frame. "Update" moves the figure.
class TestWindow : public QDialog {
  public:
    /// The materials by key: 0 solid of weight 3, 1 dashed.
    enum MaterialKey { solid = 0, dashed = 1 };

    TestWindow();
    ~TestWindow() override;

    QtGraphicsWidget& graphics() const { return *graphics_; }
    QPushButton& update_button() const { return *update_; }
    const std::shared_ptr<LinearDimension>& dimension() const { return dimension_; }

  private:
    void create_materials();
    void draw_fixed_lines();
    void add_curves();

    QtGraphicsWidget* graphics_;
    QPushButton* update_;
    std::map<int, std::shared_ptr<Material>> materials_;
    std::shared_ptr<LinearDimension> dimension_;
};

/// Handles Qt's events, a pass every millisecond, until `window` is hidden or closed.
void run_until_closed(const QWidget& window);

}  // namespace qvx::gs::v2::test_scene
