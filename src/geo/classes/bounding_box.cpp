#include "qvx/geo/classes/bounding_box.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <numeric>
#include <tuple>
#include <utility>

namespace qvx::geo {

namespace {

constexpr double empty_halfwidth = -1.0;

/// `to` - `from`, rounded up where rounding took it below the exact difference.
double difference_up(double to, double from) {
    const double difference = to - from;
    // The rounding error of the difference, exact where the difference is finite.
    const double taken = difference - to;
    const double error = (to - (difference - taken)) + (-from - taken);
    return error > 0 ? std::nextafter(difference, std::numeric_limits<double>::infinity()) : difference;
}

/// The half width about `middle` that reaches both `lowest` and `highest`, at least `half`.
double reach_of(double middle, double half, double lowest, double highest) {
    double reach = half;
    for (const double distance : {difference_up(middle, lowest), difference_up(highest, middle)}) {
        if (std::isfinite(distance)) {
            reach = std::max(reach, distance);
        }
    }
    return reach;
}

/// The middle of the range from `low` to `high` and half its width, negative where `high` is the lower. Where their
/// sum or difference is beyond the largest double, though both are finite, those are taken of their halves;
/// elsewhere not, as halving first would lose the last bit of a bound below the normal doubles. The rounded middle
/// and half may fall short of an end: the half is then widened to the end's distance from the middle, rounded up,
/// so that the box holds both ends. For a range ending at or near the largest double that may put a corner beyond
/// it: the middle is then moved away from that end by its last bit, a step or two, and where that is not enough
/// the half is taken down until both corners are finite.
std::pair<double, double> middle_and_half(double low, double high) {
    double middle = (low + high) / 2;
    double half = (high - low) / 2;
    if (!std::isfinite(low) || !std::isfinite(high)) {
        return {middle, half};
    }
    middle = std::isfinite(middle) ? middle : low / 2 + high / 2;
    half = std::isfinite(half) ? half : high / 2 - low / 2;
    const double lowest = std::min(low, high);
    const double highest = std::max(low, high);
    double reach = reach_of(middle, std::abs(half), lowest, highest);
    constexpr int most_middle_moves = 8;
    for (int move = 0; move < most_middle_moves && !std::isfinite(middle + reach); ++move) {
        middle = std::nextafter(middle, lowest);
        reach = reach_of(middle, std::abs(half), lowest, highest);
    }
    for (int move = 0; move < most_middle_moves && !std::isfinite(middle - reach); ++move) {
        middle = std::nextafter(middle, highest);
        reach = reach_of(middle, std::abs(half), lowest, highest);
    }
    while (!std::isfinite(middle + reach) || !std::isfinite(middle - reach)) {
        reach = std::nextafter(reach, 0.0);
    }
    return {middle, std::copysign(reach, half)};
}

/// Whether the coordinates `a` and `b` lie farther apart than the sum of `reach`, added in its order; also where
/// any of them is not a number. Where the distance or the reach is beyond the largest double, though the
/// coordinates are finite, both are taken of halves; elsewhere not, as halving first would lose the last bit of
/// values below the normal doubles.
bool farther_apart(double a, double b, std::initializer_list<double> reach) {
    const double distance = std::abs(a - b);
    const double whole = std::accumulate(reach.begin(), reach.end(), 0.0);
    if ((std::isfinite(distance) && std::isfinite(whole)) || !std::isfinite(a) || !std::isfinite(b)) {
        return !(distance <= whole);
    }
    const auto add_half = [](double sum, double part) { return sum + part / 2; };
    return !(std::abs(a / 2 - b / 2) <= std::accumulate(reach.begin(), reach.end(), 0.0, add_half));
}

/// A box of centre and half widths cannot reach a coordinate that is not finite, and one that is no number
/// lies nowhere: such a point takes no part in a box grown by points.
bool has_finite_coordinates(const Point3d& point) {
    return std::isfinite(point.x()) && std::isfinite(point.y()) && std::isfinite(point.z());
}

bool has_a_coordinate_of_no_number(const Point3d& point) {
    return std::isnan(point.x()) || std::isnan(point.y()) || std::isnan(point.z());
}

}  // namespace

BoundingBox::BoundingBox(const Point3d& a, Point3d b) {
    for (std::size_t axis = 0; axis < 3; ++axis) {
        const auto [middle, half] = middle_and_half(a[axis], b[axis]);
        m_center[axis] = middle;
        m_halfwidth[axis] = std::abs(half);
    }
}

BoundingBox::BoundingBox(const Point3d& centre, const Vector3d& halfwidth)
    : m_center(centre), m_halfwidth(std::abs(halfwidth.x()), std::abs(halfwidth.y()), std::abs(halfwidth.z())) {}

BoundingBox::BoundingBox(const std::vector<Point3d>& points) {
    if (std::ranges::any_of(points, has_a_coordinate_of_no_number)) {
        const double no_number = std::numeric_limits<double>::quiet_NaN();
        m_center = Point3d(no_number, no_number, no_number);
        m_halfwidth = Vector3d(no_number, no_number, no_number);
        return;
    }
    const auto first = std::ranges::find_if(points, has_finite_coordinates);
    if (first == points.end()) {
        return;
    }
    Point3d lowest = *first;
    Point3d highest = *first;
    for (const Point3d& point : points) {
        if (!has_finite_coordinates(point)) {
            continue;
        }
        for (std::size_t axis = 0; axis < 3; ++axis) {
            lowest[axis] = std::min(lowest[axis], point[axis]);
            highest[axis] = std::max(highest[axis], point[axis]);
        }
    }
    for (std::size_t axis = 0; axis < 3; ++axis) {
        std::tie(m_center[axis], m_halfwidth[axis]) = middle_and_half(lowest[axis], highest[axis]);
    }
}

Point3d BoundingBox::minimumCorner() const {
    return m_center - m_halfwidth;
}
Point3d BoundingBox::maximumCorner() const {
    return m_center + m_halfwidth;
}

bool BoundingBox::contains(const Point3d& point, double tolerance) const {
    for (std::size_t axis = 0; axis < 3; ++axis) {
        if (!(point[axis] >= m_center[axis] - m_halfwidth[axis] - tolerance &&
              point[axis] <= m_center[axis] + m_halfwidth[axis] + tolerance)) {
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
        if (!(inner_lower[axis] >= lower[axis] - tolerance && inner_upper[axis] <= upper[axis] + tolerance)) {
            return false;
        }
    }
    return true;
}

bool BoundingBox::intersects(const Point3d& point, double tolerance) const {
    for (std::size_t axis = 0; axis < 3; ++axis) {
        if (farther_apart(point[axis], m_center[axis], {tolerance, m_halfwidth[axis]})) {
            return false;
        }
    }
    return true;
}

bool BoundingBox::intersects(const BoundingBox& box, double tolerance) const {
    for (std::size_t axis = 0; axis < 3; ++axis) {
        if (farther_apart(box.m_center[axis], m_center[axis], {box.m_halfwidth[axis], m_halfwidth[axis], tolerance})) {
            return false;
        }
    }
    return true;
}

void BoundingBox::extendBy(const Point3d& point) {
    // A box that is no number holds nothing, and growing it by a point does not make it the box of that point.
    if (!has_finite_coordinates(point) || isNoNumber()) {
        return;
    }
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
        std::tie(m_center[axis], m_halfwidth[axis]) = middle_and_half(low, high);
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

bool BoundingBox::isNoNumber() const {
    return has_a_coordinate_of_no_number(m_center) || std::isnan(m_halfwidth.x()) || std::isnan(m_halfwidth.y()) ||
           std::isnan(m_halfwidth.z());
}

bool BoundingBox::isEmpty() const {
    return m_halfwidth.x() == empty_halfwidth;
}

}  // namespace qvx::geo
