/* Alignment curves from main and vertical point records, their vertical profile segments and the maker that
   builds the records element by element. The record vectors cross as handles with no exports of their own. */

struct tagQDB_GAXD_ATB;
struct tagQDB_GAXD_VTB;

namespace qvx { namespace geo {

class AlignmentCurve3d : public IFCurve3d {
  public:
    struct VtbCalculatedSegment {
        double station[2];
        double height[2];
        double inclination[2];
        double length;
        double radius;
        bool isCurved() const;
        bool isStraight() const;
        std::vector<qvx::geo::Point2d> getPolygonalApproximation(int n) const;
        %extend {
            std::vector<double>* getStation() const { return new std::vector<double>{$self->station[0], $self->station[1]}; }
            std::vector<double>* getHeight() const { return new std::vector<double>{$self->height[0], $self->height[1]}; }
        }
    };
    AlignmentCurve3d();
    %extend {
        static qvx::geo::AlignmentCurve3d* create(const tagQDB_GAXD_ATB* atb, int atbCount,
                                                  const tagQDB_GAXD_VTB* vtb = nullptr, int vtbCount = 0,
                                                  int axis = 3) {
            return qvx::geo::AlignmentCurve3d::create(atb, atbCount, vtb, vtbCount, axis).release();
        }
        int createAlignmentCurve(const tagQDB_GAXD_ATB* atb, int atbCount, const tagQDB_GAXD_VTB* vtb = nullptr,
                                 int vtbCount = 0, int axis = 3) {
            return $self->createAlignmentCurve(atb, atbCount, vtb, vtbCount, axis);
        }
        std::vector<tagQDB_GAXD_ATB>* getAtbRecords() const {
            return new std::vector<tagQDB_GAXD_ATB>($self->getAtbRecords());
        }
        std::vector<tagQDB_GAXD_VTB>* getVtbRecords() const {
            return new std::vector<tagQDB_GAXD_VTB>($self->getVtbRecords());
        }
        static std::vector<qvx::geo::AlignmentCurve3d::VtbCalculatedSegment>* calculateVtbSegments(
            const std::vector<tagQDB_GAXD_VTB>& vtb) {
            return new std::vector<qvx::geo::AlignmentCurve3d::VtbCalculatedSegment>(
                qvx::geo::AlignmentCurve3d::calculateVtbSegments(vtb));
        }
        static std::vector<qvx::geo::Point2d>* getVtbTangentialPoints(const std::vector<tagQDB_GAXD_VTB>& vtb) {
            return new std::vector<qvx::geo::Point2d>(qvx::geo::AlignmentCurve3d::getVtbTangentialPoints(vtb));
        }
        static std::vector<double>* calculateMaxRadii(
            const std::vector<qvx::geo::AlignmentCurve3d::VtbCalculatedSegment>& segments) {
            return new std::vector<double>(qvx::geo::AlignmentCurve3d::calculateMaxRadii(segments));
        }
        static std::vector<double>* calculateMaxRadiiOfPoints(const std::vector<tagQDB_GAXD_VTB>& vtb) {
            return new std::vector<double>(qvx::geo::AlignmentCurve3d::calculateMaxRadiiOfPoints(vtb));
        }
    }
    QVX_CURVE3D_KIND(AlignmentCurve3d)
};

class AlignmentCurve3dMaker {
  public:
    AlignmentCurve3dMaker();
    %extend {
        std::vector<tagQDB_GAXD_ATB>* atb_get() { return &$self->atb; }
        void atb_set(const std::vector<tagQDB_GAXD_ATB>* records) { if (records) $self->atb = *records; }
        std::vector<tagQDB_GAXD_VTB>* vtb_get() { return &$self->vtb; }
        void vtb_set(const std::vector<tagQDB_GAXD_VTB>* records) { if (records) $self->vtb = *records; }
    }
    AlignmentCurve3dMaker& set_station(double station);
    AlignmentCurve3dMaker& set_origin(const Point3d& p);
    AlignmentCurve3dMaker& set_origin_direction(const Vector3d& d);
    AlignmentCurve3dMaker& line(double length);
    AlignmentCurve3dMaker& arc(double length, double radius);
    AlignmentCurve3dMaker& clothoid(double length, double startRadius, double endRadius);
    AlignmentCurve3dMaker& bloss(double length, double startRadius, double endRadius);
    AlignmentCurve3dMaker& sinus(double length, double startRadius, double endRadius);
    AlignmentCurve3dMaker& cosinus(double length, double startRadius, double endRadius);
    AlignmentCurve3dMaker& add_elevation_point(double station, double height, double radius);
    %extend {
        qvx::geo::AlignmentCurve3d* create(int axis = 3) { return $self->create(axis).release(); }
    }
};

}}  // namespace qvx::geo
