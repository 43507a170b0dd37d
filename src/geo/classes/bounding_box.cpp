#include "qvx/geo/classes/bounding_box.h"

#include <algorithm>
#include <cmath>

namespace qvx::geo {

namespace {

constexpr double empty_halfwidth = -1.0;

}  // namespace

BoundingBox::BoundingBox(const Point3d& a, Point3d b)
    : m_center((a + b) / 2),
      m_halfwidth(std::abs(a.x() - b.x()) / 2, std::abs(a.y() - b.y()) / 2, std::abs(a.z() - b.z()) / 2) {}

BoundingBox::BoundingBox(const Point3d& centre, const Vector3d& halfwidth)
    : m_center(centre), m_halfwidth(std::abs(halfwidth.x()), std::abs(halfwidth.y()), std::abs(halfwidth.z())) {}

BoundingBox::BoundingBox(const std::vector<Point3d>& points) {
    if (points.empty()) {
        return;
    }
    Point3d lowest = points.front();
    Point3d highest = points.front();
    for (const Point3d& point : points) {
        for (std::size_t axis = 0; axis < 3; ++axis) {
            lowest[axis] = std::min(lowest[axis], point[axis]);
            highest[axis] = std::max(highest[axis], point[axis]);
        }
    }
    m_center = (lowest + highest) / 2;
    m_halfwidth = (highest - lowest) / 2;
}

Point3d BoundingBox::minimumCorner() const {
    return m_center - m_halfwidth;
}
Point3d BoundingBox::maximumCorner() const {
    return m_center + m_halfwidth;
}

bool BoundingBox::contains(const Point3d& point, double tolerance) const {
    for (std::size_t axis = 0; axis < 3; ++axis) {
        if (point[axis] < m_center[axis] - m_halfwidth[axis] - tolerance ||
            point[axis] > m_center[axis] + m_halfwidth[axis] + tolerance) {
            return false;
        }
    }
    return true;
}

bool BoundingBox::contains(const BoundingBox& box, double tolerance) const {
    const Point3d lower = minimumCorner();
    const Point3d upper = maximumCorner();
    const Point3d inner_lower = box.minimumCorner();
    const Point3d inner_upper = box.maximumCorner();
    for (std::size_t axis = 0; axis < 3; ++axis) {
        if (inner_lower[axis] < lower[axis] - tolerance || inner_upper[axis] > upper[axis] + tolerance) {
            return false;
        }
    }
    return true;
}

bool BoundingBox::intersects(const Point3d& point, double tolerance) const {
    for (std::size_t axis = 0; axis < 3; ++axis) {
        if (std::abs(point[axis] - m_center[axis]) > tolerance + m_halfwidth[axis]) {
            return false;
        }
    }
    return true;
}

bool BoundingBox::intersects(const BoundingBox& box, double tolerance) const {
    for (std::size_t axis = 0; axis < 3; ++axis) {
        if (std::abs(box.m_center[axis] - m_center[axis]) > box.m_halfwidth[axis] + m_halfwidth[axis] + tolerance) {
            return false;
        }
    }
    return true;
}

void BoundingBox::extendBy(const Point3d& point) {
    if (isEmpty()) {
        m_center = point;
        m_halfwidth = Vector3d(0, 0, 0);
        return;
    }
    const Point3d lower = minimumCorner();
    const Point3d upper = maximumCorner();
    for (std::size_t axis = 0; axis < 3; ++axis) {
        const double low = std::min(point[axis], lower[axis]);
        const double high = std::max(point[axis], upper[axis]);
        m_center[axis] = (low + high) / 2;
        m_halfwidth[axis] = (high - low) / 2;
    }
}

void BoundingBox::extendBy(const Point2d& point) {
    extendBy(Point3d(point.x(), point.y(), 0));
}

void BoundingBox::extendBy(const BoundingBox& box) {
    if (box.isEmpty()) {
        return;
    }
    extendBy(box.minimumCorner());
    extendBy(box.maximumCorner());
}

void BoundingBox::extendBy(const std::vector<Point2d>& points) {
    for (const Point2d& point : points) {
        extendBy(point);
    }
}

void BoundingBox::extendBy(const std::vector<Point3d>& points) {
    for (const Point3d& point : points) {
        extendBy(point);
    }
}

bool BoundingBox::isEmpty() const {
    return m_halfwidth.x() == empty_halfwidth;
}

}  // namespace qvx::geo
