/* Chains of 3D curves. A curve given to push_back, append or push_front belongs to the chain from then on; the
   pieces handed out by at, curve, front and back are borrowed, those by pop_back and pop_front owned. */

namespace qvx { namespace geo {

class PolyCurve3d : public Curve3d {
  public:
    PolyCurve3d(double start);
    PolyCurve3d();
    %extend {
        static qvx::geo::PolyCurve3d* create() { return qvx::geo::PolyCurve3d::create(0.0).release(); }
        void push_back(qvx::geo::Curve3d* curve) { $self->push_back(curve); }
        void append(qvx::geo::Curve3d* curve) { $self->append(curve); }
        void push_front(qvx::geo::Curve3d* curve) { $self->push_front(curve); }
        qvx::geo::Curve3d* pop_back() { return $self->pop_back().release(); }
        qvx::geo::Curve3d* pop_front() { return $self->pop_front().release(); }
        const qvx::geo::Curve3d* front() const { return $self->front(); }
        const qvx::geo::Curve3d* back() const { return $self->back(); }
        const qvx::geo::Curve3d* at(int index) const { return $self->at(index); }
        const qvx::geo::Curve3d* curve(int index) const { return $self->curve(index); }
    }
    int size() const;
    int nCurves() const;
    bool empty() const;
    void clear();
    QVX_CURVE3D_KIND(PolyCurve3d)
    QVX_CURVE3D_EVALUATIONS
    %extend {
        qvx::geo::Interval domain(int index) const { return $self->domain(index); }
    }
    double sParameter(int index) const;
    void setLocalZ(const Vector3d& z);
};

}}  // namespace qvx::geo
