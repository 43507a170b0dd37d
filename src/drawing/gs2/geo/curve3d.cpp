/*
 * Splits the work in two: setting a curve computes its points, and the world pass only hands them
 * to the `Draw` with the material.
 */
#include "qvx/gs/v2/curve3d.h"

#include "qvx/geo/classes/curve3d.h"
#include "qvx/gs/v2/draw.h"

namespace qvx::gs::v2 {

namespace {
/// The largest distance of the polyline's chords from the curve, in model units.
constexpr double tessellation_tolerance = 0.0005;
}  // namespace

Curve3d::~Curve3d() = default;

void Curve3d::set_curve(const std::shared_ptr<geo::Curve3d>& c) {
    // Cleared before the null check, so that no points of the previous curve remain.
    points_.clear();
    curve_ = c;
    if (curve_) {
        curve_->getPolygonalApproximation(points_, tessellation_tolerance);
    }
}

void Curve3d::set_curve(geo::Curve3d* c) {
    // A pointer that another owner also deletes would be freed twice.
    set_curve(std::shared_ptr<geo::Curve3d>(c));
}

void Curve3d::set_material(const std::shared_ptr<Material>& m) {
    material_ = m;
}

const std::shared_ptr<geo::Curve3d>& Curve3d::curve() const {
    return curve_;
}

const std::vector<geo::Point3d>& Curve3d::points() const {
    return points_;
}

void Curve3d::sub_render_world(Draw& draw) {
    draw.set_current_material(material_);
    draw.polyline3d(points_);
}

}  // namespace qvx::gs::v2
