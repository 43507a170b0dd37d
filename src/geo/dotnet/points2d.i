/* Points and vectors in the plane. */

namespace qvx { namespace geo {

class Xform;
class Vector2d;

class Point2d {
  public:
    Point2d();
    Point2d(double x, double y);
    Point2d(const double* xy);
    Point2d(const float* xy);
    %extend {
        double x__SWIG_0() const { return $self->x(); }
        double y__SWIG_0() const { return $self->y(); }
        double* m_x_get() { return &(*$self)[0]; }
        void m_x_set(const double* values) { if (values) $self->set(values[0], values[1]); }
    }
    Point2d& set(double x, double y);
    Point2d& transform(const Xform& xform);
    %extend {
        qvx::geo::Point2d operator_divide(double divisor) const { return *$self / divisor; }
        static qvx::geo::Point2d* Origin_get() { return &qvx::geo::Point2d::Origin; }
        static void Origin_set(const qvx::geo::Point2d* point) {
            if (point) qvx::geo::Point2d::Origin = *point;
        }
    }
    Vector2d asVector() const;
    double distanceTo(const Point2d& other) const;
    bool isEqualTo(const Point2d& other, double tolerance = 1e-6) const;
    %extend {
        qvx::geo::Point2d operator_plus(const qvx::geo::Point2d& other) const { return *$self + other; }
        qvx::geo::Point2d operator_plus(const qvx::geo::Vector2d& offset) const { return *$self + offset; }
        qvx::geo::Point2d operator_minus(const qvx::geo::Vector2d& offset) const { return *$self - offset; }
        qvx::geo::Vector2d operator_minus(const qvx::geo::Point2d& other) const { return *$self - other; }
        qvx::geo::Point2d operator_multiply(double factor) const { return *$self * factor; }
        qvx::geo::Point2d operator_multiply(const qvx::geo::Xform& xform) const { return *$self * xform; }
    }
};

class Vector2d {
  public:
    Vector2d();
    Vector2d(double x, double y);
    Vector2d(const Point2d& point);
    Vector2d(const double* xy);
    Vector2d(const float* xy);
    %extend {
        double x__SWIG_0() const { return $self->x(); }
        double y__SWIG_0() const { return $self->y(); }
        double* m_v_get() { return &(*$self)[0]; }
        void m_v_set(const double* values) { if (values) $self->set(values[0], values[1]); }
    }
    Vector2d& set(double x, double y);
    Vector2d& transform(const Xform& xform);
    %extend {
        qvx::geo::Vector2d operator_divide(double divisor) const { return *$self / divisor; }
        qvx::geo::Vector2d operator_plus(const qvx::geo::Vector2d& other) const { return *$self + other; }
        qvx::geo::Vector2d operator_minus(const qvx::geo::Vector2d& other) const { return *$self - other; }
        qvx::geo::Vector2d operator_multiply(double factor) const { return *$self * factor; }
        qvx::geo::Vector2d operator_multiply(const qvx::geo::Xform& xform) const { return *$self * xform; }
        double operator_multiply(const qvx::geo::Vector2d& other) const { return *$self * other; }
    }
    double length() const;
    double dotProduct(const Vector2d& other) const;
    double angleTo(const Vector2d& other) const;
    Vector2d crossProduct(const Vector2d& other) const;
    Vector2d normal() const;
    Vector2d& normalize();
    Vector2d& reverse();
    Vector2d reversed() const;
    bool isParallel(const Vector2d& other, double tolerance = 1e-6) const;
    bool isAntiParallel(const Vector2d& other, double tolerance = 1e-6) const;
    double atanXY() const;
    Vector2d& rotate(double angle);
    Vector2d rotated(double angle) const;
};

}}  // namespace qvx::geo
