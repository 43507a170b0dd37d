#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "qvx/model/cad/v1/barmark.h"

namespace qvx::geo {
namespace {

Vector3d rotated(const Vector3d& v, double radians) {
    const double c = std::cos(radians);
    const double s = std::sin(radians);
    return {v.x() * c - v.y() * s, v.x() * s + v.y() * c, v.z()};
}

constexpr double quarter_turn = 1.5707963267948966;

Point3d scaled(const Point3d& p, int exponent) {
    return {std::ldexp(p.x(), exponent), std::ldexp(p.y(), exponent), std::ldexp(p.z(), exponent)};
}

// The geometry works out the circle of an arc in sums and products of its coordinates. Near the largest number
// these overflow: it makes no arc, or, for a radius that large, one that ends elsewhere, and the step would go
// missing from the axis without a word, every later leg drawn from where the arc should have ended. An arc refused
// for its size is told by the same points brought down by a power of two, which do make one; points in a line or
// ends that meet stay refused, as the geometry refuses them at any size.
void check_made(const Curve3d* made, const Point3d& start, const Point3d& end, const Point3d& mid, double radius = 0) {
    double largest = radius;
    for (const Point3d& p : {start, end, mid}) {
        largest = std::max({largest, std::abs(p.x()), std::abs(p.y()), std::abs(p.z())});
    }
    if (made != nullptr) {
        if (radius == 0 || made->endPoint().distanceTo(end) <= 1e-6 * std::max(1.0, largest)) {
            return;
        }
        throw std::invalid_argument("arc reaches beyond the largest number");
    }
    if (largest <= 1) {
        return;
    }
    const int down = -std::ilogb(largest);
    if (Arc3d::create(scaled(start, down), scaled(end, down), scaled(mid, down), 0) != nullptr) {
        throw std::invalid_argument("arc reaches beyond the largest number");
    }
}

}  // namespace

// A length, turn or point that is no finite number, or a step that ends beyond the largest number, would leave
// the turtle nowhere, and every later step of the bar's axis would be dropped without a word: the script fails
// instead.
void check_finite(double value, const char* what) {
    if (!std::isfinite(value))
        throw std::invalid_argument(std::string(what) + " must be finite");
}

void check_finite(const Point3d& point, const char* what) {
    check_finite(point.x(), what);
    check_finite(point.y(), what);
    check_finite(point.z(), what);
}

make_polycurve_3d::make_polycurve_3d(PolyCurve3d& target) : m_target(&target) {
    if (!target.empty()) {
        target.eval(target.domain().end(), m_position, m_heading);
    }
}

void make_polycurve_3d::append(std::unique_ptr<Curve3d> curve) {
    // A curve the geometry refuses (no length, points in a line) adds nothing to the chain.
    if (curve) {
        m_target->push_back(std::move(curve));
    }
}

make_polycurve_3d& make_polycurve_3d::line(double length) {
    check_finite(length, "line length");
    const Point3d end = m_position + m_heading * length;
    check_finite(end, "line end");
    if (end.distanceTo(m_position) > zero_length) {
        append(Line3d::create(m_position, end, 0));
    }
    m_position = end;
    return *this;
}

make_polycurve_3d& make_polycurve_3d::line(double length, units::Angle turn) {
    rotate_xy(turn.radians());
    return line(length);
}

make_polycurve_3d& make_polycurve_3d::rotate_xy(double radians) {
    check_finite(radians, "turn");
    m_heading = rotated(m_heading, radians);
    return *this;
}

make_polycurve_3d& make_polycurve_3d::arc(const Point3d& end_point, const Point3d& mid_point) {
    check_finite(end_point, "arc end point");
    check_finite(mid_point, "arc mid point");
    std::unique_ptr<Curve3d> arc = Arc3d::create(m_position, end_point, mid_point, 0);
    check_made(arc.get(), m_position, end_point, mid_point);
    append(std::move(arc));
    m_position = end_point;
    return *this;
}

make_polycurve_3d& make_polycurve_3d::arc(double length, double radius) {
    check_finite(length, "arc length");
    check_finite(radius, "arc radius");
    const double r = std::abs(radius);
    if (r == 0) {
        return *this;
    }
    const double sense = radius > 0 ? 1 : -1;
    // 6.28 rather than 2 pi: the pictures of the shipped scripts were drawn with this sweep.
    const double sweep = sense * (6.28 - length / r);
    const Vector3d u = rotated(m_heading * -1, radius > 0 ? quarter_turn : -quarter_turn);
    const Point3d centre = m_position + u * r;
    const Vector3d out = rotated(u, sweep) * -1;
    const Point3d end = centre + out * r;
    const Point3d mid = centre + rotated(u, sweep / 2) * r;
    check_finite(end, "arc end");
    check_finite(mid, "arc middle");
    std::unique_ptr<Curve3d> arc = Arc3d::create(m_position, end, mid, 0);
    check_made(arc.get(), m_position, end, mid, r);
    append(std::move(arc));
    m_position = end;
    m_heading = rotated(out, radius > 0 ? -quarter_turn : quarter_turn);
    return *this;
}

}  // namespace qvx::geo
