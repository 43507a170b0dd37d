#include "qvx/geo/classes/infinite_plane.h"

#include <cmath>

#include "qvx/geo/classes/xform.h"

namespace qvx::geo {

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

// Both crossings are one-sided: callers use them to find where a path enters the plane's positive side.
bool InfinitePlane::intersect(const Point3d& point, const Vector3d& direction, double& t) const {
    const double denominator = direction * m_normal;
    if (denominator < zero_length) {
        return false;
    }
    t = ((m_origin - point) * m_normal) / denominator;
    return true;
}

bool InfinitePlane::intersect(const Point3d& p0, const Point3d& p1, double& xi) const {
    const double denominator = (p1 - p0) * m_normal;
    if (denominator < zero_length) {
        return false;
    }
    const double t = ((m_origin - p0) * m_normal) / denominator;
    xi = 2 * t - 1;
    return true;
}

InfinitePlane& InfinitePlane::transform(const Xform& xform) {
    m_origin.transform(xform);
    m_normal.transform(xform);
    return *this;
}

}  // namespace qvx::geo
