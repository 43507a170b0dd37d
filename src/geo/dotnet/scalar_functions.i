/* Functions of one variable: the abstract function and the segmental Bezier function with its supporting
   points and spline segments. */

namespace qvx { namespace math {

%nodefaultctor ScalarFunction;
class ScalarFunction {
  public:
    virtual ~ScalarFunction();
    virtual double eval(double x) const;
    virtual qvx::geo::Interval x_range() const;
    %extend {
        std::vector<qvx::geo::Point2d> getPolygonalApproximation(int n = 8) const {
            return $self->getPolygonalApproximation(n);
        }
    }
    const std::string& name() const;
};

%nodefaultctor SegmentalBezierFunction;
class SegmentalBezierFunction : public ScalarFunction {
  public:
    struct SplineSegment {
        double x_value;
        double y_value;
        double dy_value;
        double ddy_value;
        double dddy_value;
        SplineSegment();
        SplineSegment(double x, double y, double dy = 0, double ddy = 0, double dddy = 0);
    };
    struct SupportingPoint {
        int type;
        double x_value;
        double y_value;
        double dy_value;
    };
    virtual double eval(double x) const;
    virtual qvx::geo::Interval x_range() const;
    %extend {
        std::vector<qvx::geo::Point2d> getPolygonalApproximation(int n = 16) const {
            return $self->getPolygonalApproximation(n);
        }
    }
    %extend {
        static qvx::math::SegmentalBezierFunction* create(
            const std::vector<qvx::math::SegmentalBezierFunction::SupportingPoint>& points,
            const std::string& name = std::string()) {
            return qvx::math::SegmentalBezierFunction::create(points, name).release();
        }
        static qvx::math::SegmentalBezierFunction* create(
            const std::vector<qvx::math::SegmentalBezierFunction::SplineSegment>& segments,
            const std::string& name = std::string()) {
            return qvx::math::SegmentalBezierFunction::create(segments, name).release();
        }
    }
};

}}  // namespace qvx::math
