/* Secondary axes: curves that follow a primary at offsets. A null name or text is reported as "null string". */

namespace qvx { namespace geo {

class SecondaryCurve3d : public IFCurve3d {
  public:
    SecondaryCurve3d();
    %extend {
        static qvx::geo::SecondaryCurve3d* create(const qvx::geo::Curve3d& primary, char letter, double offset1,
                                                  double offset2, const std::string& name = std::string(),
                                                  const std::string& text = std::string()) {
            return qvx::geo::SecondaryCurve3d::create(primary, letter, offset1, offset2, name, text).release();
        }
        static qvx::geo::SecondaryCurve3d* create(const qvx::geo::Curve3d& primary,
                                                  const qvx::geo::Curve3d& reference) {
            return qvx::geo::SecondaryCurve3d::create(primary, reference).release();
        }
    }
    %extend {
        bool createSecondary(const qvx::geo::IFCurve3d& primary, char letter, double offset1, double offset2,
                             const std::string& name = std::string(), const std::string& text = std::string()) {
            return $self->createSecondary(primary, letter, offset1, offset2, name, text);
        }
    }
    bool connect(const IFCurve3d& primary, char letter);
    QVX_CURVE3D_KIND(SecondaryCurve3d)
};

}}  // namespace qvx::geo
