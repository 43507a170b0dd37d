#include "qvx/geo/classes/infinite_plane.h"

#include <cmath>

#include "qvx/geo/classes/xform.h"
#include "qvx/geo/numeric/vector.h"

namespace qvx::geo {

namespace {

/// ((origin - from) . normal) / denominator, of finite points. Where the difference or the denominator is beyond
/// the largest double, both are taken of halves; elsewhere not, as halving first would lose
/// the last bit of values below the normal doubles.
double parameter_of(const Point3d& origin, const Point3d& from, const Vector3d& normal, double denominator,
                    double half_denominator) {
    const double numerator = (origin - from) * normal;
    if (std::isfinite(numerator) && std::isfinite(denominator)) {
        return numerator / denominator;
    }
    return ((origin * 0.5 - from * 0.5) * normal) / half_denominator;
}

}  // namespace

InfinitePlane::InfinitePlane(const Point3d& origin, const Vector3d& normal)
    : m_origin(origin), m_normal(normal.normal()) {}

InfinitePlane InfinitePlane::operator+(const Vector3d& offset) const {
    return {m_origin + offset, m_normal};
}
InfinitePlane InfinitePlane::operator-(const Vector3d& offset) const {
    return {m_origin - offset, m_normal};
}
InfinitePlane& InfinitePlane::operator+=(const Vector3d& offset) {
    m_origin += offset;
    return *this;
}
InfinitePlane& InfinitePlane::operator-=(const Vector3d& offset) {
    m_origin -= offset;
    return *this;
}

double InfinitePlane::evalHesseForm(const Point3d& point) const {
    return (point - m_origin) * m_normal;
}
double InfinitePlane::distanceTo(const Point3d& point) const {
    return std::abs(evalHesseForm(point));
}

// Both crossings are one-sided: callers use them to find where a path enters the plane's positive side. A plane,
// point or direction that is not finite meets nothing, as there is no point to give.
bool InfinitePlane::intersect(const Point3d& point, const Vector3d& direction, double& t) const {
    if (!all_finite_vectors(m_origin.toVec3(), m_normal.toVec3(), point.toVec3(), direction.toVec3())) {
        return false;
    }
    const double denominator = direction * m_normal;
    if (denominator < zero_length) {
        return false;
    }
    t = parameter_of(m_origin, point, m_normal, denominator, (direction * 0.5) * m_normal);
    return true;
}

bool InfinitePlane::intersect(const Point3d& p0, const Point3d& p1, double& xi) const {
    if (!all_finite_vectors(m_origin.toVec3(), m_normal.toVec3(), p0.toVec3(), p1.toVec3())) {
        return false;
    }
    const double denominator = (p1 - p0) * m_normal;
    if (denominator < zero_length) {
        return false;
    }
    const double half_denominator = (p1 * 0.5 - p0 * 0.5) * m_normal;
    xi = 2 * parameter_of(m_origin, p0, m_normal, denominator, half_denominator) - 1;
    return true;
}

InfinitePlane& InfinitePlane::transform(const Xform& xform) {
    m_origin.transform(xform);
    m_normal.transform(xform);
    return *this;
}

}  // namespace qvx::geo
