/* The plane curves, their chains and the turtle-fashion maker. The evaluation modes and curve types cross as
   their integer values; the two outputs of nearest are checked for null, as the plane curves write them
   through references. */

/* The operations that every plane curve class exports under its own name. POLY_TOLERANCE is the tolerance of
   the approximation when the caller leaves it off. */
%define QVX_CURVE2D_OPERATIONS(CLASS, POLY_TOLERANCE)
    %extend {
        int type() const { return $self->type(); }
        qvx::geo::CLASS* duplicate() const { return $self->duplicate(); }
        qvx::geo::Interval domain() const { return $self->domain(); }
        double length() const { return $self->length(); }
        bool eval(double s, qvx::geo::Point2d& p, qvx::geo::Vector2d& t, int mode = 1) const {
            return $self->eval(s, p, t, static_cast<qvx::geo::Curve2d::EvaluationMode>(mode));
        }
        bool nearest(const qvx::geo::Point2d& q, double& s, double& distance, int mode = 1) const {
            return $self->nearest(q, s, distance, static_cast<qvx::geo::Curve2d::EvaluationMode>(mode));
        }
        qvx::geo::Point2d startPoint() const { return $self->startPoint(); }
        qvx::geo::Point2d endPoint() const { return $self->endPoint(); }
        qvx::geo::Vector2d directionAtStart() const { return $self->directionAtStart(); }
        qvx::geo::Vector2d directionAtEnd() const { return $self->directionAtEnd(); }
        void transform(const qvx::geo::Xform& xform) { $self->transform(xform); }
        bool getPolygonalApproximation(std::vector<qvx::geo::Point2d>& out, double tolerance = POLY_TOLERANCE) const {
            return $self->getPolygonalApproximation(out, tolerance);
        }
        bool getPolygonalApproximation(std::vector<qvx::geo::Point2d>& out, const qvx::geo::Interval& range,
                                       double tolerance = POLY_TOLERANCE) const {
            return $self->getPolygonalApproximation(out, range, tolerance);
        }
    }
%enddef

%inline %{
/* Where two plane curves meet: the parameter on the curve asked and the one on the other curve. */
struct Curve2dIntersectionResult {
    double sthis = 0.0;
    double sother = 0.0;
};
%}

namespace qvx { namespace geo {

%nodefaultctor Curve2d;
class Curve2d {
  public:
    virtual ~Curve2d();
    QVX_CURVE2D_OPERATIONS(Curve2d, 0.001)
    %extend {
        /* Whatever the search found or left in the two parameters, (0, 0) when it wrote nothing. */
        Curve2dIntersectionResult* intersect(const qvx::geo::Curve2d& other) const {
            auto* result = new Curve2dIntersectionResult();
            $self->intersect(other, result->sthis, result->sother, qvx::geo::Curve2d::STANDARD);
            return result;
        }
    }
};

class Line2d : public Curve2d {
  public:
    Line2d();
    Line2d(const Line2d& other);
    Line2d(const Point2d& a, const Point2d& b);
    %extend {
        static qvx::geo::Line2d* create(const qvx::geo::Point2d& a, const qvx::geo::Point2d& b) {
            return qvx::geo::Line2d::create(a, b).release();
        }
    }
    QVX_CURVE2D_OPERATIONS(Line2d, 0.001)
};

class Arc2d : public Curve2d {
  public:
    Arc2d();
    %extend {
        Arc2d(const qvx::geo::Arc2d& other) { return other.duplicate(); }
    }
    Arc2d(const Point2d& centre, const Point2d& start, const Point2d& end);
    Arc2d(const Point2d& start, const Vector2d& direction, double radius, double angle);
    Arc2d(const Point2d& start, const Point2d& end, double radius);
    %extend {
        static qvx::geo::Arc2d* create(const qvx::geo::Point2d& centre, const qvx::geo::Point2d& start,
                                       const qvx::geo::Point2d& end) {
            return qvx::geo::Arc2d::create(centre, start, end).release();
        }
        static qvx::geo::Arc2d* create(const qvx::geo::Point2d& start, const qvx::geo::Vector2d& direction,
                                       double radius, double angle) {
            return qvx::geo::Arc2d::create(start, direction, radius, angle).release();
        }
    }
    const Point2d& center() const;
    double radius() const;
    double start_angle() const;
    double end_angle() const;
    QVX_CURVE2D_OPERATIONS(Arc2d, 0.001)
};

class PolyCurve2d : public Curve2d {
  public:
    PolyCurve2d();
    %extend {
        static qvx::geo::PolyCurve2d* create() { return qvx::geo::PolyCurve2d::create().release(); }
        const qvx::geo::Curve2d* curve(int index) const { return $self->curve(index); }
        /* The curve belongs to the chain from then on. */
        void push_back(qvx::geo::Curve2d* curve) { $self->push_back(std::unique_ptr<qvx::geo::Curve2d>(curve)); }
    }
    void clear();
    int nCurves() const;
    QVX_CURVE2D_OPERATIONS(PolyCurve2d, 5e-4)
};

class PolyCurve2dMaker {
  public:
    PolyCurve2dMaker();
    const PolyCurve2d& curve() const;
    PolyCurve2dMaker& set_start(const Point2d& p);
    PolyCurve2dMaker& set_direction(const Vector2d& d);
    PolyCurve2dMaker& rotate_direction(double angle);
    PolyCurve2dMaker& line_to(const Point2d& p);
    PolyCurve2dMaker& line_along(double length);
    PolyCurve2dMaker& arc_to(const Point2d& centre, const Point2d& end);
    PolyCurve2dMaker& arc_along(double radius, double angle);
    PolyCurve2dMaker& close();
};

}}  // namespace qvx::geo
