#pragma once

// The plane of the geometry classes: an origin and a unit normal.

#include "qvx/geo/classes/points_and_vectors.h"

namespace qvx::geo {

/// The plane through `origin` with the unit normal `normal`. The constructor and `setNormal` store the given
/// normal at unit length (a normal of length at most 1e-10 as given).
class InfinitePlane {
  public:
    InfinitePlane(const Point3d& origin, const Vector3d& normal);

    const Point3d& origin() const { return m_origin; }
    const Vector3d& normal() const { return m_normal; }
    void setOrigin(const Point3d& origin) { m_origin = origin; }
    void setNormal(const Vector3d& normal) { m_normal = normal.normal(); }

    /// The plane moved by `offset`, with the same normal.
    InfinitePlane operator+(const Vector3d& offset) const;
    InfinitePlane operator-(const Vector3d& offset) const;
    InfinitePlane& operator+=(const Vector3d& offset);
    InfinitePlane& operator-=(const Vector3d& offset);

    /// The signed distance of `point` from the plane, positive on the side the normal points to.
    double evalHesseForm(const Point3d& point) const;
    /// The distance of `point` from the plane.
    double distanceTo(const Point3d& point) const;

    /// The parameter `t` at which the ray `point` + t `direction` meets the plane. One-sided: false, and `t`
    /// untouched, unless the direction has a component of at least 1e-10 along the normal; a direction that
    /// points against the normal never meets the plane. A plane, point or direction with a coordinate that is
    /// not finite meets nothing.
    bool intersect(const Point3d& point, const Vector3d& direction, double& t) const;
    /// The local coordinate `xi` (-1 at `p0`, +1 at `p1`, beyond the ends outside [-1, 1]) at which the line
    /// through the two points meets the plane. One-sided as the ray form: false, and `xi` untouched, unless
    /// p1 - p0 has a component of at least 1e-10 along the normal, and the plane and both points are finite.
    bool intersect(const Point3d& p0, const Point3d& p1, double& xi) const;

    /// Moves the origin as a point and turns the normal by the upper-left 3 x 3 block of `xform`; the normal
    /// is not brought back to unit length.
    InfinitePlane& transform(const Xform& xform);

  private:
    Point3d m_origin;
    Vector3d m_normal;
};

}  // namespace qvx::geo
