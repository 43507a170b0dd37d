#pragma once

// The axis-aligned box of the geometry classes.

#include <vector>

#include "qvx/geo/classes/points_and_vectors.h"

namespace qvx::geo {

/// An axis-aligned box held as its centre and its three half widths.
///
/// The empty box has the centre (0, 0, 0) and the half widths (-1, -1, -1); it is recognised by an x half
/// width of exactly -1. Extending the empty box by a point makes it that point; the containment and overlap
/// tests do not look for it, so they treat it as a box of negative size. Corners of any finite coordinates are
/// kept, also where their sum or difference is beyond the largest double. A box made of corners or points holds
/// them at tolerance 0: where the rounded centre and half width would leave one outside, the half width is
/// rounded up, by a bit or two of the larger coordinate. A point, box or tolerance with a value that is not a
/// number is neither held nor met. A point with an infinite coordinate takes no part in a box made of points or
/// grown by them; one with a coordinate that is no number leaves a box it grows as it was. A box with a centre or
/// half width that is no number stays so when grown.
class BoundingBox {
  public:
    /// The empty box.
    BoundingBox() = default;
    /// The box with the corners `a` and `b`, in any order.
    BoundingBox(const Point3d& a, Point3d b);
    /// The box about `centre`; the half widths are taken by magnitude.
    BoundingBox(const Point3d& centre, const Vector3d& halfwidth);
    /// The tight box of `points`; the empty box for an empty list. Where a point has a coordinate that is no
    /// number, the centre and half widths are no number, so that the box holds and meets nothing, as one made of
    /// such a corner.
    explicit BoundingBox(const std::vector<Point3d>& points);

    Point3d& center() { return m_center; }
    const Point3d& center() const { return m_center; }
    Vector3d& halfwidth() { return m_halfwidth; }
    const Vector3d& halfwidth() const { return m_halfwidth; }
    /// centre - half widths (also for the empty box).
    Point3d minimumCorner() const;
    /// centre + half widths (also for the empty box).
    Point3d maximumCorner() const;

    /// True when `point` lies in the box widened by `tolerance` on every side.
    bool contains(const Point3d& point, double tolerance = default_tolerance) const;
    /// True when `box` lies in this box widened by `tolerance` on every side.
    bool contains(const BoundingBox& box, double tolerance = default_tolerance) const;
    /// The same test as `contains` of a point.
    bool intersects(const Point3d& point, double tolerance = default_tolerance) const;
    /// True when the two boxes, widened by `tolerance`, overlap or touch.
    bool intersects(const BoundingBox& box, double tolerance = default_tolerance) const;

    /// Grows the box to take in `point`; the empty box becomes the point itself.
    void extendBy(const Point3d& point);
    /// Grows the box to take in (x, y, 0).
    void extendBy(const Point2d& point);
    /// Grows the box to take in `box`; an empty `box` changes nothing.
    void extendBy(const BoundingBox& box);
    /// Grows the box by each point in turn, at z = 0.
    void extendBy(const std::vector<Point2d>& points);
    /// Grows the box by each point in turn.
    void extendBy(const std::vector<Point3d>& points);

  private:
    bool isEmpty() const;
    /// Whether a coordinate of the centre or a half width is no number.
    bool isNoNumber() const;

    Point3d m_center;
    Vector3d m_halfwidth{-1, -1, -1};
};

}  // namespace qvx::geo
