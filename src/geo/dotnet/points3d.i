/* Points, vectors and intervals in space, and the transformation matrix. */

namespace qvx { namespace geo {

class Xform;
class Vector3d;

class Point3d {
  public:
    Point3d();
    Point3d(double x, double y, double z);
    %extend {
        Point3d(double x, double y) { return new qvx::geo::Point3d(x, y, 0.0); }
    }
    Point3d(const double* xyz);
    Point3d(const float* xyz);
    %extend {
        double x__SWIG_0() const { return $self->x(); }
        double y__SWIG_0() const { return $self->y(); }
        double z__SWIG_0() const { return $self->z(); }
        double* m_x_get() { return &(*$self)[0]; }
        void m_x_set(const double* values) { if (values) $self->set(values[0], values[1], values[2]); }
    }
    Point3d& set(double x, double y, double z);
    Point3d& transform(const Xform& xform);
    %extend {
        qvx::geo::Point3d operator_divide(double divisor) const { return *$self / divisor; }
        static qvx::geo::Point3d* Origin_get() { return &qvx::geo::Point3d::Origin; }
        static void Origin_set(const qvx::geo::Point3d* point) {
            if (point) qvx::geo::Point3d::Origin = *point;
        }
    }
    Vector3d asVector() const;
    double distanceTo(const Point3d& other) const;
    bool isEqualTo(const Point3d& other, double tolerance = 1e-6) const;
    %extend {
        qvx::geo::Point3d operator_plus(const qvx::geo::Point3d& other) const { return *$self + other; }
        qvx::geo::Point3d operator_plus(const qvx::geo::Vector3d& offset) const { return *$self + offset; }
        qvx::geo::Point3d operator_minus(const qvx::geo::Vector3d& offset) const { return *$self - offset; }
        qvx::geo::Vector3d operator_minus(const qvx::geo::Point3d& other) const { return *$self - other; }
        qvx::geo::Point3d operator_multiply(double factor) const { return *$self * factor; }
        qvx::geo::Point3d operator_multiply(const qvx::geo::Xform& xform) const { return *$self * xform; }
    }
};

class Vector3d {
  public:
    Vector3d();
    Vector3d(double x, double y, double z);
    %extend {
        Vector3d(double x, double y) { return new qvx::geo::Vector3d(x, y, 0.0); }
    }
    Vector3d(const Point3d& point);
    Vector3d(const double* xyz);
    Vector3d(const float* xyz);
    %extend {
        double x__SWIG_0() const { return $self->x(); }
        double y__SWIG_0() const { return $self->y(); }
        double z__SWIG_0() const { return $self->z(); }
        double* m_v_get() { return &(*$self)[0]; }
        void m_v_set(const double* values) { if (values) $self->set(values[0], values[1], values[2]); }
    }
    Vector3d& set(double x, double y, double z);
    Vector3d& transform(const Xform& xform);
    %extend {
        qvx::geo::Vector3d operator_divide(double divisor) const { return *$self / divisor; }
        qvx::geo::Vector3d operator_plus(const qvx::geo::Vector3d& other) const { return *$self + other; }
        qvx::geo::Vector3d operator_minus(const qvx::geo::Vector3d& other) const { return *$self - other; }
        qvx::geo::Vector3d operator_multiply(double factor) const { return *$self * factor; }
        qvx::geo::Vector3d operator_multiply(const qvx::geo::Xform& xform) const { return *$self * xform; }
        double operator_multiply(const qvx::geo::Vector3d& other) const { return *$self * other; }
    }
    double length() const;
    double dotProduct(const Vector3d& other) const;
    double angleTo(const Vector3d& other) const;
    Vector3d crossProduct(const Vector3d& other) const;
    Vector3d normal() const;
    Vector3d& normalize();
    Vector3d& reverse();
    Vector3d reversed() const;
    bool isParallelTo(const Vector3d& other, double tolerance = 1e-6) const;
    bool isAntiParallelTo(const Vector3d& other, double tolerance = 1e-6) const;
};

class Interval {
  public:
    Interval();
    Interval(double start, double end);
    double start() const;
    double end() const;
    double minVal() const;
    double maxVal() const;
    double mid() const;
    double length() const;
    double sFromXi(double xi) const;
    double xiFromS(double s) const;
    void set(double start, double end);
    bool contains(double x, double tolerance = 1e-6) const;
    %extend {
        double* m_t_get() { static_assert(sizeof(qvx::geo::Interval) == 2 * sizeof(double)); return reinterpret_cast<double*>($self); }
        void m_t_set(const double* values) { if (values) $self->set(values[0], values[1]); }
    }
};

class Xform {
  public:
    Xform();
    %extend {
        Xform(const double* values) {
            auto* xform = new qvx::geo::Xform();
            std::copy(values, values + 16, qvx::geo::dotnet::xformValues(*xform));
            return xform;
        }
        double* m_t_get() { return qvx::geo::dotnet::xformValues(*$self); }
        void m_t_set(const double* values) { if (values) std::copy(values, values + 16, qvx::geo::dotnet::xformValues(*$self)); }
    }
    static Xform identity();
    static Xform frame(const Point3d& origin, const Vector3d& x, const Vector3d& y, const Vector3d& z);
    Point3d origin() const;
    Vector3d x_axis() const;
    Vector3d y_axis() const;
    Vector3d z_axis() const;
    Xform inverse(double* minPivot = nullptr) const;
    bool invert(double* minPivot = nullptr);
    bool isIdentity(double tolerance = 1e-10) const;
    %extend {
        qvx::geo::Xform& translate__SWIG_0(double dx, double dy, double dz) { return $self->translate(dx, dy, dz); }
        qvx::geo::Xform& translate__SWIG_1(double dx, double dy) { return $self->translate(dx, dy, 0.0); }
        qvx::geo::Xform& translate__SWIG_3(const qvx::geo::Vector3d& offset) { return $self->translate(offset); }
        static qvx::geo::Xform translation__SWIG_0(double dx, double dy, double dz) {
            return qvx::geo::Xform::translation(dx, dy, dz);
        }
        static qvx::geo::Xform translation__SWIG_1(double dx, double dy) {
            return qvx::geo::Xform::translation(dx, dy, 0.0);
        }
        static qvx::geo::Xform translation__SWIG_2(const qvx::geo::Vector3d& offset) {
            return qvx::geo::Xform::translation(offset);
        }
    }
    /* Plane and space forms, numbered in the order of the full set of overloads. */
    %extend {
        qvx::geo::Xform& rotate__SWIG_0(double sine, double cosine, const qvx::geo::Point2d& centre) {
            return $self->rotate(sine, cosine, centre);
        }
        qvx::geo::Xform& rotate__SWIG_2(double angle, const qvx::geo::Point2d& centre) {
            return $self->rotate(angle, centre);
        }
        static qvx::geo::Xform rotation__SWIG_0(double sine, double cosine, const qvx::geo::Point2d& centre) {
            return qvx::geo::Xform::rotation(sine, cosine, centre);
        }
        static qvx::geo::Xform rotation__SWIG_2(double angle, const qvx::geo::Point2d& centre) {
            return qvx::geo::Xform::rotation(angle, centre);
        }
        qvx::geo::Xform& scale__SWIG_1(const qvx::geo::Vector2d& factors) { return $self->scale(factors); }
        qvx::geo::Xform& scale__SWIG_3(const qvx::geo::Point2d& centre, const qvx::geo::Vector2d& factors) {
            return $self->scale(centre, factors);
        }
        static qvx::geo::Xform scaling__SWIG_1(const qvx::geo::Vector2d& factors) {
            return qvx::geo::Xform::scaling(factors);
        }
        static qvx::geo::Xform scaling__SWIG_3(const qvx::geo::Point2d& centre, const qvx::geo::Vector2d& factors) {
            return qvx::geo::Xform::scaling(centre, factors);
        }
        qvx::geo::Xform& translate__SWIG_2(const qvx::geo::Vector2d& offset) { return $self->translate(offset); }
        static qvx::geo::Xform translation__SWIG_3(const qvx::geo::Vector2d& offset) {
            return qvx::geo::Xform::translation(offset);
        }
        qvx::geo::Xform& rotate__SWIG_1(double sine, double cosine, const qvx::geo::Point3d& centre,
                                        const qvx::geo::Vector3d& axis) {
            return $self->rotate(sine, cosine, centre, axis);
        }
        qvx::geo::Xform& rotate__SWIG_3(double angle, const qvx::geo::Point3d& centre, const qvx::geo::Vector3d& axis) {
            return $self->rotate(angle, centre, axis);
        }
        static qvx::geo::Xform rotation__SWIG_1(double sine, double cosine, const qvx::geo::Point3d& centre,
                                                const qvx::geo::Vector3d& axis) {
            return qvx::geo::Xform::rotation(sine, cosine, centre, axis);
        }
        static qvx::geo::Xform rotation__SWIG_3(double angle, const qvx::geo::Point3d& centre,
                                                const qvx::geo::Vector3d& axis) {
            return qvx::geo::Xform::rotation(angle, centre, axis);
        }
        qvx::geo::Xform& scale__SWIG_0(double factor) { return $self->scale(factor); }
        qvx::geo::Xform& scale__SWIG_2(const qvx::geo::Vector3d& factors) { return $self->scale(factors); }
        qvx::geo::Xform& scale__SWIG_4(const qvx::geo::Point3d& centre, const qvx::geo::Vector3d& factors) {
            return $self->scale(centre, factors);
        }
        static qvx::geo::Xform scaling__SWIG_0(double factor) { return qvx::geo::Xform::scaling(factor); }
        static qvx::geo::Xform scaling__SWIG_2(const qvx::geo::Vector3d& factors) {
            return qvx::geo::Xform::scaling(factors);
        }
        static qvx::geo::Xform scaling__SWIG_4(const qvx::geo::Point3d& centre, const qvx::geo::Vector3d& factors) {
            return qvx::geo::Xform::scaling(centre, factors);
        }
    }
};

/* The free functions on vectors, the plane forms first. */
double angleBetween(const Vector2d& a, const Vector2d& b);
double angleBetween(const Vector3d& a, const Vector3d& b);
double dotProduct(const Vector2d& a, const Vector2d& b);
double dotProduct(const Vector3d& a, const Vector3d& b);
Vector2d crossProduct(const Vector2d& a, const Vector2d& b);
Vector3d crossProduct(const Vector3d& a, const Vector3d& b);

}}  // namespace qvx::geo

/* A double times a vector or point, every coordinate multiplied. */
%inline %{
inline qvx::geo::Vector2d operator_multiply__SWIG_0(double factor, const qvx::geo::Vector2d& v) { return factor * v; }
inline qvx::geo::Vector3d operator_multiply__SWIG_1(double factor, const qvx::geo::Vector3d& v) { return factor * v; }
inline qvx::geo::Point2d operator_multiply__SWIG_2(double factor, const qvx::geo::Point2d& p) {
    return qvx::geo::Point2d(factor * p.x(), factor * p.y());
}
inline qvx::geo::Point3d operator_multiply__SWIG_3(double factor, const qvx::geo::Point3d& p) {
    return qvx::geo::Point3d(factor * p.x(), factor * p.y(), factor * p.z());
}
%}
