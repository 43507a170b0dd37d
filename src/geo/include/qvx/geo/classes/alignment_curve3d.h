#pragma once

// Alignment curves: the 3D curve of an axis given by main points joined by straights, transitions and arcs
// (`tagQDB_GAXD_ATB`) and a vertical profile of tangent points with vertical curves (`tagQDB_GAXD_VTB`),
// the profile's straight and parabolic pieces and the largest vertical-curve radii that fit, and the maker
// that assembles both record lists element by element.

#include <cstdint>
#include <memory>
#include <vector>

#include "qvx/geo/builders/alignment_records.h"
#include "qvx/geo/classes/curves3d.h"

namespace qvx::geo {

class AlignmentCurve3d final : public IFCurve3d {
  public:
    /// The result of building an alignment: 0, `NO_ITEM`, or a sum of the builder's error bits 1 to 32 (16
    /// also for a main point whose record type is not 121).
    enum ErrorCode : std::int32_t {
        BUILT = 0,
        WRONG_RECORD_TYPE = 16,
        NO_ITEM = 128,  ///< no line item, or fewer than two main points
    };

    /// A piece of the vertical profile: straight (`radius` 0) or a parabola of the signed vertical-curve
    /// radius.
    struct VtbCalculatedSegment {
        double station[2] = {};      ///< at its start and end
        double height[2] = {};       ///< elevations there
        double inclination[2] = {};  ///< gradients; a straight ending at a kink carries the next gradient last
        double length = 0;           ///< station[1] - station[0]
        double radius = 0;

        bool isCurved() const;
        bool isStraight() const { return !isCurved(); }
        /// `n` points (station, elevation) at equal steps over the piece; empty for n of 0 or less or above
        /// `most_polygon_points`, the start point for n = 1.
        std::vector<Point2d> getPolygonalApproximation(int n) const;
    };

    AlignmentCurve3d() = default;

    /// The alignment in the plane of the signed `axis` code (3: the x-y plane); empty unless it is built.
    static std::unique_ptr<AlignmentCurve3d> create(const tagQDB_GAXD_ATB* atb, int atbCount,
                                                    const tagQDB_GAXD_VTB* vtb = nullptr, int vtbCount = 0,
                                                    int axis = 3);
    static std::unique_ptr<AlignmentCurve3d> create(const std::vector<tagQDB_GAXD_ATB>& atb,
                                                    const std::vector<tagQDB_GAXD_VTB>& vtb, int axis);
    /// Builds the curve's own item; the builder's status.
    ErrorCode createAlignmentCurve(const tagQDB_GAXD_ATB* atb, int atbCount, const tagQDB_GAXD_VTB* vtb = nullptr,
                                   int vtbCount = 0, int axis = 3);

    /// Copies of the item's main points and of its vertical points as the builder completed them.
    std::vector<tagQDB_GAXD_ATB> getAtbRecords() const;
    std::vector<tagQDB_GAXD_VTB> getVtbRecords() const;

    /// The straight and parabolic pieces of the profile; records closer than 1e-6 to the next, and records
    /// with a station, height or radius that is not finite, are skipped. None where a gradient, station or
    /// length of a piece overflows.
    static std::vector<VtbCalculatedSegment> calculateVtbSegments(const std::vector<tagQDB_GAXD_VTB>& vtb);
    /// The largest vertical-curve radius that fits at each tangent point of the pieces (0 at both ends),
    /// signed like the change of gradient: the curve reaches no further than the neighbouring tangent point,
    /// or the end of the curve there. The pieces alone do not show where the profile starts or ends, so a
    /// curve that was given a radius running past the first or last point keeps that radius here.
    static std::vector<double> calculateMaxRadii(const std::vector<VtbCalculatedSegment>& segments);
    /// The largest vertical-curve radius at each point of the profile of `vtb` (those `calculateVtbSegments`
    /// takes, the first and last 0), signed like the change of gradient: its curve overlaps no curve the
    /// profile draws and reaches past neither the points beside it nor the profile's ends. A point covered by
    /// another curve gets 0, as does one whose gradient changes by 1e-6 or less without a curve drawn; a curve
    /// too short to be drawn counts as none. {0, 0} where `vtb` gives no profile.
    static std::vector<double> calculateMaxRadiiOfPoints(const std::vector<tagQDB_GAXD_VTB>& vtb);
    /// (station, height) of every record, in order.
    static std::vector<Point2d> getVtbTangentialPoints(const std::vector<tagQDB_GAXD_VTB>& vtb);

    Type objectType() const override { return ALIGNMENTCURVE3D; }
    /// A copy with its main points and vertical points.
    AlignmentCurve3d* duplicate() const override;
    /// Re-interpolation of the polyline over the range, as a `NurbsCurve3d`.
    bool trim(Curve3d*& result, Interval range) const override;
    std::unique_ptr<Curve3d> trim(Interval range) const override;

  private:
    friend class Curve3d;
    AlignmentCurve3d(const AlignmentCurve3d& other);
    explicit AlignmentCurve3d(void* data) : IFCurve3d(data) {}
    AlignmentCurve3d& operator=(const AlignmentCurve3d&) { return *this; }
};

/// Assembles the records of an alignment: `atb` starts with the start record, every further record ends one
/// element; `vtb` holds the tangent points in the order added. Every operation but `create` returns the maker.
class AlignmentCurve3dMaker {
  public:
    std::vector<tagQDB_GAXD_ATB> atb;
    std::vector<tagQDB_GAXD_VTB> vtb;

    /// A start record at station 0 at the origin, heading along x.
    AlignmentCurve3dMaker();

    /// These change the start record; they throw `std::runtime_error` ("inconsistent data") when `atb` does
    /// not begin with one.
    AlignmentCurve3dMaker& set_station(double station);
    AlignmentCurve3dMaker& set_origin(const Point3d& p);
    /// Stored as given, not normalised.
    AlignmentCurve3dMaker& set_origin_direction(const Vector3d& d);

    /// Elements of the given length; radii signed, 0 for a straight.
    AlignmentCurve3dMaker& line(double length);
    AlignmentCurve3dMaker& arc(double length, double radius);
    AlignmentCurve3dMaker& clothoid(double length, double startRadius, double endRadius);
    AlignmentCurve3dMaker& bloss(double length, double startRadius, double endRadius);
    AlignmentCurve3dMaker& sinus(double length, double startRadius, double endRadius);
    AlignmentCurve3dMaker& cosinus(double length, double startRadius, double endRadius);
    AlignmentCurve3dMaker& add_elevation_point(double station, double height, double radius);

    std::unique_ptr<AlignmentCurve3d> create(int axis = 3);

  private:
    tagQDB_GAXD_ATB& start_record();
    AlignmentCurve3dMaker& element(double length, int transitionKind, double arcRadius, double startRadius,
                                   double endRadius);
};

}  // namespace qvx::geo
