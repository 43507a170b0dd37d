/* The 3D curves: the abstract curve, the curves over line items and their chains. The evaluation modes and
   curve types cross as their integer values. */

/* The operations that a curve class exports under its own name besides those of its base. */
%define QVX_CURVE3D_KIND(CLASS)
    %extend {
        int objectType() const { return $self->objectType(); }
        qvx::geo::CLASS* duplicate() const { return $self->duplicate(); }
    }
%enddef

/* The evaluations that Curve3d, IFCurve3d and PolyCurve3d export each under their own names. */
%define QVX_CURVE3D_EVALUATIONS
    %extend {
        qvx::geo::Interval domain() const { return $self->domain(); }
        qvx::geo::BoundingBox extents() const { return $self->extents(); }
        bool eval(double station, qvx::geo::Point3d& point, qvx::geo::Vector3d& tangent, int mode) const {
            return $self->eval(station, point, tangent, static_cast<qvx::geo::Curve3d::EvaluationMode>(mode));
        }
        bool eval(double station, qvx::geo::Point3d& point, qvx::geo::Vector3d& tangent) const {
            return $self->eval(station, point, tangent, qvx::geo::Curve3d::CLAMPED);
        }
        bool eval(double station, qvx::geo::Xform& frame, int mode) const {
            return $self->eval(station, frame, static_cast<qvx::geo::Curve3d::EvaluationMode>(mode));
        }
        bool eval(double station, qvx::geo::Xform& frame) const {
            return $self->eval(station, frame, qvx::geo::Curve3d::CLAMPED);
        }
        qvx::geo::Point3d startPoint() const { return $self->startPoint(); }
        qvx::geo::Point3d endPoint() const { return $self->endPoint(); }
        bool reverse() { return $self->reverse(); }
        void transform(const qvx::geo::Xform& xform) { $self->transform(xform); }
    }
%enddef

namespace qvx { namespace geo {

%nodefaultctor Curve3d;
class Curve3d {
  public:
    virtual ~Curve3d();
    QVX_CURVE3D_KIND(Curve3d)
    %extend {
        bool writeQdb(int slot, int listKind, int number) const { return $self->writeQdb(slot, listKind, number); }
    }
    QVX_CURVE3D_EVALUATIONS
    %extend {
        bool nearest(const qvx::geo::Point3d& point, double* station, double* distance) const {
            return $self->nearest(point, *station, *distance, qvx::geo::Curve3d::CLAMPED);
        }
        bool nearest(const qvx::geo::Point3d& point, double* station, double* distance, int mode) const {
            return $self->nearest(point, *station, *distance, static_cast<qvx::geo::Curve3d::EvaluationMode>(mode));
        }
        bool intersectWith(const qvx::geo::InfinitePlane& plane, double* station, double* second) const {
            return $self->intersectWith(plane, *station, *second, qvx::geo::Curve3d::CLAMPED);
        }
        bool intersectWith(const qvx::geo::InfinitePlane& plane, double* station, double* second, int mode) const {
            return $self->intersectWith(plane, *station, *second,
                                        static_cast<qvx::geo::Curve3d::EvaluationMode>(mode));
        }
        qvx::geo::Curve3d* trim(const qvx::geo::Interval range) const { return $self->trim(range).release(); }
        /* The two parts one after the other; each is released with CSharp_delete_Curve3d. */
        void* split(double station) const {
            auto parts = $self->split(station);
            auto** pair = new qvx::geo::Curve3d*[2]{parts.first.release(), parts.second.release()};
            return pair;
        }
        std::vector<qvx::geo::Point3d>* getPolygonalApproximation(double tolerance) const {
            std::vector<qvx::geo::Point3d> points;
            $self->getPolygonalApproximation(points, tolerance);
            return qvx::geo::dotnet::withoutRepeats(std::move(points));
        }
        std::vector<qvx::geo::Point3d>* getPolygonalApproximation() const {
            std::vector<qvx::geo::Point3d> points;
            $self->getPolygonalApproximation(points, 5e-4);
            return qvx::geo::dotnet::withoutRepeats(std::move(points));
        }
        std::vector<qvx::geo::Point3d>* getPolygonalApproximation(const qvx::geo::Interval& range,
                                                                  double tolerance) const {
            std::vector<qvx::geo::Point3d> points;
            $self->getPolygonalApproximation(points, range, tolerance);
            return qvx::geo::dotnet::withoutRepeats(std::move(points));
        }
        std::vector<qvx::geo::Point3d>* getPolygonalApproximation(const qvx::geo::Interval& range) const {
            std::vector<qvx::geo::Point3d> points;
            $self->getPolygonalApproximation(points, range, 5e-4);
            return qvx::geo::dotnet::withoutRepeats(std::move(points));
        }
        qvx::geo::Vector3d getFirstDerivAtParam(double station) const {
            qvx::geo::Point3d point(0.0, 0.0, 0.0);
            qvx::geo::Vector3d tangent(0.0, 0.0, 0.0);
            $self->eval(station, point, tangent, qvx::geo::Curve3d::CLAMPED);
            return tangent;
        }
        double getParamAtPoint(const qvx::geo::Point3d& point) const {
            double station = 0.0;
            double distance = 0.0;
            $self->nearest(point, station, distance, qvx::geo::Curve3d::CLAMPED);
            return station;
        }
    }
};

%nodefaultctor IFCurve3d;
class IFCurve3d : public Curve3d {
  public:
    %extend {
        bool writeQdb(int slot, int listKind, int number) const { return $self->writeQdb(slot, listKind, number); }
    }
    QVX_CURVE3D_EVALUATIONS
    void setLocalZ(const Vector3d& z);
    void* pData() const;
};

class Line3d : public IFCurve3d {
  public:
    Line3d();
    %extend {
        static qvx::geo::Line3d* create(const qvx::geo::Point3d& start, const qvx::geo::Point3d& end) {
            return qvx::geo::Line3d::create(start, end, 0.0).release();
        }
    }
    bool createLine(const Point3d& start, const Point3d& end, double station = 0.0);
    QVX_CURVE3D_KIND(Line3d)
};

class Arc3d : public IFCurve3d {
  public:
    Arc3d();
    %extend {
        static qvx::geo::Arc3d* create(const qvx::geo::Point3d& start, const qvx::geo::Point3d& end,
                                       const qvx::geo::Point3d& centre, const qvx::geo::Vector3d& normal) {
            return qvx::geo::Arc3d::create(start, end, centre, normal, 0.0).release();
        }
        static qvx::geo::Arc3d* create(const qvx::geo::Point3d& start, const qvx::geo::Point3d& end,
                                       const qvx::geo::Point3d& through) {
            return qvx::geo::Arc3d::create(start, end, through, 0.0).release();
        }
    }
    bool createArc(const Point3d& start, const Point3d& end, const Point3d& centre, const Vector3d& normal,
                   double station = 0.0);
    bool createArc(const Point3d& start, const Point3d& end, const Point3d& through, double station = 0.0);
    QVX_CURVE3D_KIND(Arc3d)
};

}}  // namespace qvx::geo
