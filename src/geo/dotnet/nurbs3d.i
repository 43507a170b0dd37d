/* NURBS curves in space and the pairs of a control point and its weight. */

namespace std {
template <class A, class B>
struct pair {
    pair();
    pair(A first, B second);
    pair(const pair& other);
    A first;
    B second;
};
}  // namespace std

%template(Point3d_value) std::pair<qvx::geo::Point3d, double>;

namespace qvx { namespace geo {

class NurbsCurve3d : public IFCurve3d {
  public:
    NurbsCurve3d();
    %extend {
        static qvx::geo::NurbsCurve3d* create(int type, int degree, double* controlPoints, int rows, int count) {
            return qvx::geo::NurbsCurve3d::create(type, degree, controlPoints, rows, count).release();
        }
        static qvx::geo::NurbsCurve3d* create(int type, int degree, double* controlPoints, int rows, int count,
                                              double* knots, int knotCount) {
            return qvx::geo::NurbsCurve3d::create(type, degree, controlPoints, rows, count, knots, knotCount)
                .release();
        }
    }
    bool createNurbs(int type, int degree, double* controlPoints, int rows, int count);
    bool createNurbs(int type, int degree, double* controlPoints, int rows, int count, double* knots,
                     int knotCount);
    %extend {
        static qvx::geo::NurbsCurve3d* createByInterpolation(int option, double* points, int rows, int count,
                                                             double* parameters, int parameterCount = 0) {
            return qvx::geo::NurbsCurve3d::createByInterpolation(option, points, rows, count, parameters,
                                                                 parameterCount).release();
        }
        static qvx::geo::NurbsCurve3d* createByInterpolation(int option, double* points, int rows, int count) {
            return qvx::geo::NurbsCurve3d::createByInterpolation(option, points, rows, count, nullptr, 0).release();
        }
        static qvx::geo::NurbsCurve3d* createByInterpolation(int option, double* points, int rows, int count,
                                                             double* tangents, int tangentRows, int tangentCount,
                                                             double* parameters, int parameterCount = 0) {
            return qvx::geo::NurbsCurve3d::createByInterpolation(option, points, rows, count, tangents, tangentRows,
                                                                 tangentCount, parameters, parameterCount)
                .release();
        }
        static qvx::geo::NurbsCurve3d* createByInterpolation(int option, double* points, int rows, int count,
                                                             double* tangents, int tangentRows, int tangentCount) {
            return qvx::geo::NurbsCurve3d::createByInterpolation(option, points, rows, count, tangents, tangentRows,
                                                                 tangentCount, nullptr, 0).release();
        }
        static qvx::geo::NurbsCurve3d* createByInterpolation(std::vector<qvx::geo::Point3d> points,
                                                             std::vector<double> stations) {
            return qvx::geo::NurbsCurve3d::createByInterpolation(points, stations).release();
        }
        static qvx::geo::NurbsCurve3d* createByInterpolation(std::vector<qvx::geo::Point3d> points,
                                                             std::vector<qvx::geo::Vector3d> tangents) {
            return qvx::geo::NurbsCurve3d::createByInterpolation(points, tangents).release();
        }
        bool createNurbsByInterpolation(int option, double* points, int rows, int count, double* parameters,
                                        int parameterCount = 0) {
            return $self->createNurbsByInterpolation(option, points, rows, count, parameters, parameterCount);
        }
        bool createNurbsByInterpolation(int option, double* points, int rows, int count) {
            return $self->createNurbsByInterpolation(option, points, rows, count, nullptr, 0);
        }
        bool createNurbsByInterpolation(int option, double* points, int rows, int count, double* tangents,
                                        int tangentRows, int tangentCount, double* parameters,
                                        int parameterCount = 0) {
            return $self->createNurbsByInterpolation(option, points, rows, count, tangents, tangentRows,
                                                     tangentCount, parameters, parameterCount);
        }
        bool createNurbsByInterpolation(int option, double* points, int rows, int count, double* tangents,
                                        int tangentRows, int tangentCount) {
            return $self->createNurbsByInterpolation(option, points, rows, count, tangents, tangentRows,
                                                     tangentCount, nullptr, 0);
        }
        static qvx::geo::NurbsCurve3d* convertFrom(const qvx::geo::Curve3d& curve) {
            return qvx::geo::NurbsCurve3d::convertFrom(curve).release();
        }
    }
    bool createFrom(const Curve3d& curve);
    int degree() const;
    int knotCount() const;
    int controlPointCount() const;
    %extend {
        const double* getKnots(int* count) const { return $self->getKnots(*count); }
        void getKnots(int* count, double* buffer) const {
            const double* knots = $self->getKnots(*count);
            if (knots && buffer) std::copy(knots, knots + *count, buffer);
        }
        const double* getControlPoints(int* rows, int* count) const { return $self->getControlPoints(*rows, *count); }
        std::vector<std::pair<qvx::geo::Point3d, double>>* getControlPointsAndWeights(int* rows, int* count) const {
            return qvx::geo::dotnet::controlPointsAndWeights(*$self, *rows, *count);
        }
        std::vector<qvx::geo::Point3d>* getControlPointsVector(int* rows, int* count) const {
            return qvx::geo::dotnet::controlPoints(*$self, *rows, *count);
        }
    }
    QVX_CURVE3D_KIND(NurbsCurve3d)
};

}}  // namespace qvx::geo
