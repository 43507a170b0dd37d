/*
 * Collects a bar's axis, its dimensions and its fillets as data to be drawn later; nothing is
 * painted here. The turtle adds its curves to the same axis that set_base_line turns and
 * linear_dimension measures by index. Values are checked before they are recorded, except a
 * fillet's curve indices, which are taken as given.
 */
#include "qvx/model/cad/v1/barmark.h"

#include <cmath>
#include <stdexcept>

#include "angles.h"
#include "drawing.h"

namespace quorvex::model::cad::v1 {
namespace {

using qvx::geo::Curve3d;
using qvx::geo::Point3d;
using qvx::geo::PolyCurve3d;
using qvx::geo::Vector3d;

struct PointAndTangent {
    Point3d point;
    Vector3d tangent;
};

PointAndTangent middle_of(const Curve3d& curve) {
    PointAndTangent at;
    curve.eval(curve.domain().mid(), at.point, at.tangent);
    return at;
}

double turn_between(const PolyCurve3d& curve, int a, int b) {
    return turn_degrees(middle_of(*curve.at(a)).tangent, middle_of(*curve.at(b)).tangent);
}

// A dimension widens the picture to its points, so one that no painter could place is refused where it is made.
void check_dimension_point(const Point3d& point) {
    qvx::geo::check_finite(point, "dimension point");
    if (!(std::abs(point.x()) < largest_path_coordinate && std::abs(point.y()) < largest_path_coordinate)) {
        throw std::invalid_argument("dimension point reaches too far to be drawn");
    }
}

}  // namespace

const Curve3d& axis_curve(const PolyCurve3d& axis, int index) {
    if (index < 0 || index >= axis.size()) {
        throw std::out_of_range("the bar axis has no curve " + std::to_string(index) + " (it has " +
                                std::to_string(axis.size()) + ")");
    }
    return *axis.at(index);
}

// Takes atan2 of the cross and dot products, so the lengths cancel out: from (1, 0) to (0, -1) it
// is atan2(-1, 0), a right turn of -90.
double turn_degrees(const Vector3d& a, const Vector3d& b) {
    return std::atan2(a.x() * b.y() - a.y() * b.x(), a.x() * b.x() + a.y() * b.y()) * radians_to_degrees;
}

void Dimensions::line(const Point3d& from, const Point3d& to, const std::string& text, int side,
                      std::optional<std::string> style) {
    check_dimension_point(from);
    check_dimension_point(to);
    m_records.push_back({from, to, text, side, std::move(style)});
}

void Dimensions::line(const PolyCurve3d& curve, int index, const std::string& text) {
    // Throws for an index off the curve, so dimension_side gets a valid one.
    const Curve3d& piece = axis_curve(curve, index);
    line(piece.startPoint(), piece.endPoint(), text, dimension_side(curve, index));
}

// Answers 1 where the curve turns right by at least 0.001 degrees, else 0. The first piece looks
// at the turn into the second, a later one at the turn out of the piece before: +x followed by -y
// turns by -90, and both pieces get 1.
int dimension_side(const PolyCurve3d& curve, int index) {
    double turn = 0;
    if (index == 0 && curve.size() > 1) {
        turn = turn_between(curve, 0, 1);
    } else if (index < 1) {
        if (curve.size() < 2) {
            return 0;
        }
        turn = turn_between(curve, index, index + 1);
    } else {
        turn = turn_between(curve, index - 1, index);
    }
    return std::abs(turn) >= 0.001 && turn < 0 ? 1 : 0;
}

// The turtle is built on the axis itself, so m_base_curve has to be initialised before m_geometry.
BarmarkRenderer::BarmarkRenderer()
    : m_base_curve(PolyCurve3d::create(0)), m_geometry(*m_base_curve) {}

// Turns the whole axis about the middle of this curve until its tangent there points along +x.
// Dimensions recorded earlier are not turned with it.
void BarmarkRenderer::set_base_line(int index) {
    const PointAndTangent at = middle_of(axis_curve(*m_base_curve, index));
    const double angle = std::atan2(at.tangent.y(), at.tangent.x());
    m_base_curve->transform(qvx::geo::Xform::rotation(-angle, at.point, Vector3d(0, 0, 1)));
}

void BarmarkRenderer::linear_dimension(int index, const std::string& text) {
    m_dimensions.line(*m_base_curve, index, text);
}

void BarmarkRenderer::linear_dimension(const Point3d& from, const Point3d& to, const std::string& text) {
    m_dimensions.line(from, to, text);
}

void BarmarkRenderer::fillet(int first, int second, double radius) {
    qvx::geo::check_finite(radius, "fillet radius");
    if (radius < 0) {
        throw std::invalid_argument("fillet radius must not be negative");
    }
    m_fillets.push_back({radius, second, first});
}

}  // namespace quorvex::model::cad::v1
