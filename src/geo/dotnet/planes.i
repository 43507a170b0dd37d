/* Planes and boxes in space. */

namespace qvx { namespace geo {

class InfinitePlane {
  public:
    InfinitePlane(const Point3d& origin, const Vector3d& normal);
    const Point3d& origin() const;
    const Vector3d& normal() const;
    void setOrigin(const Point3d& origin);
    void setNormal(const Vector3d& normal);
    double evalHesseForm(const Point3d& point) const;
    double distanceTo(const Point3d& point) const;
    %extend {
        bool intersect(const qvx::geo::Point3d& point, const qvx::geo::Vector3d& direction, double* t) const {
            return $self->intersect(point, direction, *t);
        }
        bool intersect(const qvx::geo::Point3d& p0, const qvx::geo::Point3d& p1, double* xi) const {
            return $self->intersect(p0, p1, *xi);
        }
    }
    InfinitePlane& transform(const Xform& xform);
};

class BoundingBox {
  public:
    BoundingBox();
    BoundingBox(const Point3d& a, const Point3d b);
    BoundingBox(const Point3d& centre, const Vector3d& halfwidth);
    BoundingBox(const std::vector<Point3d>& points);
    %extend {
        qvx::geo::Point3d& center__SWIG_0() { return $self->center(); }
        qvx::geo::Vector3d& halfwidth__SWIG_0() { return $self->halfwidth(); }
    }
    Point3d minimumCorner() const;
    Point3d maximumCorner() const;
    bool contains(const Point3d& point, double tolerance = 1e-6) const;
    bool contains(const BoundingBox& box, double tolerance = 1e-6) const;
    bool intersects(const Point3d& point, double tolerance = 1e-6) const;
    bool intersects(const BoundingBox& box, double tolerance = 1e-6) const;
    void extendBy(const Point2d& point);
    void extendBy(const Point3d& point);
    void extendBy(const std::vector<Point2d>& points);
    void extendBy(const std::vector<Point3d>& points);
    void extendBy(const BoundingBox& box);
};

}}  // namespace qvx::geo
