#pragma once

// The 3D curves: the abstract `Curve3d` with the operations every curve has, and `IFCurve3d`, the base of
// every curve that owns one line item of the procedural geometry (through a line handle,
// qvx/geo/builders/line_handles.h) and does all its geometric work on it.
//
// Parameters are stations in the curve's `domain`. Objects own their item for their whole life; copies always
// get an item of their own. Results of `duplicate`, `trim` and `split` are new objects the caller owns. No
// operation throws: failures are false results and empty pointers. Curves are not thread-safe.

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "qvx/geo/classes/bounding_box.h"
#include "qvx/geo/classes/infinite_plane.h"
#include "qvx/geo/classes/interval.h"
#include "qvx/geo/classes/points_and_vectors.h"
#include "qvx/geo/classes/scalar_function.h"
#include "qvx/geo/classes/xform.h"

namespace qvx::geo {

class Curve3d {
  public:
    /// The class of a curve, as `objectType` gives it.
    enum Type : std::int32_t {
        LINE3D = 1,
        ARC3D = 2,
        NURBSCURVE3D = 4,
        ALIGNMENTCURVE3D = 8,
        SECONDARYCURVE3D = 16,
        POLYCURVE3D = 256,
    };

    /// The option word of the line evaluations, handed to them unchanged; the curves never interpret it.
    enum EvaluationMode : std::int32_t {
        CLAMPED = 0,           ///< stations clamped into the domain
        EXTENDED = 1,          ///< extended along the end tangents beyond the domain
        UNCLAMPED = 2,         ///< stations handed to the geometry unchanged
        FROM_START_VALUE = 32  ///< the searches start from the caller's station
    };

    virtual Type objectType() const = 0;
    virtual ~Curve3d() = default;
    /// A new curve of the same class and geometry; null where a class is not duplicated.
    virtual Curve3d* duplicate() const = 0;
    /// Stores the curve as line `number` of `listKind` of data slot `slot`; false for a curve without item.
    virtual bool writeQdb(int slot, int listKind, int number) const;
    virtual Interval domain() const = 0;
    virtual BoundingBox extents() const = 0;
    /// The local frame at `station`: columns 0 to 2 the local axes, column 3 the point. The frame is written
    /// also on failure, when it means nothing.
    virtual bool eval(double station, Xform& frame, EvaluationMode mode = CLAMPED) const = 0;
    /// The point and the first derivative by the station.
    virtual bool eval(double station, Point3d& point, Vector3d& tangent, EvaluationMode mode = CLAMPED) const = 0;
    /// The station of the perpendicular foot of `point` and its distance; false for a point that is not
    /// finite.
    virtual bool nearest(const Point3d& point, double& station, double& distance,
                         EvaluationMode mode = CLAMPED) const = 0;
    /// The station where the curve meets `plane` (`station` is also the start value of the searches that take
    /// one), and in `second` the distance of the curve's point there from the plane.
    virtual bool intersectWith(const InfinitePlane& plane, double& station, double& second,
                               EvaluationMode mode = CLAMPED) const = 0;
    virtual Point3d startPoint() const = 0;
    virtual Point3d endPoint() const = 0;
    virtual bool reverse() = 0;
    /// The part between the range's stations as a new curve in `result`.
    virtual bool trim(Curve3d*& result, Interval range) const = 0;
    virtual std::unique_ptr<Curve3d> trim(Interval range) const = 0;
    /// The parts before and after `station`; on failure the outputs are left as they were.
    virtual bool split(Curve3d*& first, Curve3d*& second, double station) const = 0;
    virtual std::pair<std::unique_ptr<Curve3d>, std::unique_ptr<Curve3d>> split(double station) const = 0;
    /// A polyline whose chords lie within `tolerance` of the curve, over `range` or the whole domain.
    /// These two run the appending forms below on a new vector.
    virtual std::vector<Point3d> getPolygonalApproximation(const Interval& range, double tolerance) const;
    virtual std::vector<Point3d> getPolygonalApproximation(double tolerance) const;
    /// The same appended to `points`: true when more than one point was appended.
    virtual bool getPolygonalApproximation(std::vector<Point3d>& points, const Interval& range,
                                           double tolerance) const = 0;
    virtual bool getPolygonalApproximation(std::vector<Point3d>& points, double tolerance) const = 0;
    virtual void transform(const Xform& x) = 0;

    /// Line `number` of `listKind` of data slot `slot` as a curve of its type (straight `Line3d`, arcs
    /// `Arc3d`, alignment `AlignmentCurve3d`, NURBS `NurbsCurve3d`) on a private copy of the item; empty for
    /// a missing line or another type.
    static std::unique_ptr<Curve3d> loadQdb(int slot, int listKind, int number);

  protected:
    Curve3d() = default;
    Curve3d(const Curve3d&) = default;

  private:
    Curve3d& operator=(const Curve3d&) { return *this; }
};

/// A curve that owns one line item and works through it.
class IFCurve3d : public Curve3d {
  public:
    ~IFCurve3d() override;

    bool writeQdb(int slot, int listKind, int number) const override;
    /// (0, 0) without an item.
    Interval domain() const override;
    /// The item's box; centre (0, 0, 0) and zero half widths without an item.
    BoundingBox extents() const override;
    bool eval(double station, Xform& frame, EvaluationMode mode = CLAMPED) const override;
    bool eval(double station, Point3d& point, Vector3d& tangent, EvaluationMode mode = CLAMPED) const override;
    bool nearest(const Point3d& point, double& station, double& distance,
                 EvaluationMode mode = CLAMPED) const override;
    /// False where the search fails, and where it finds no part of the curve near enough the plane to try, as
    /// where the curve ends short of it; the outputs are then as the search leaves them. False also, with the
    /// outputs untouched, for a plane whose normal is zero.
    bool intersectWith(const InfinitePlane& plane, double& station, double& second,
                       EvaluationMode mode = CLAMPED) const override;
    /// (0, 0, 0) for a curve that is not set up.
    Point3d startPoint() const override;
    Point3d endPoint() const override;
    /// False, with the curve left as it was, where the item cannot be reversed: a secondary axis, a curve that
    /// follows another, one holding a cubic-parabola transition.
    bool reverse() override;
    /// Parts are `NurbsCurve3d` whatever the class trimmed or split.
    bool trim(Curve3d*& result, Interval range) const override;
    std::unique_ptr<Curve3d> trim(Interval range) const override;
    bool split(Curve3d*& first, Curve3d*& second, double station) const override;
    std::pair<std::unique_ptr<Curve3d>, std::unique_ptr<Curve3d>> split(double station) const override;
    using Curve3d::getPolygonalApproximation;
    /// False without appending when the range's smaller end lies at or beyond the domain's end.
    bool getPolygonalApproximation(std::vector<Point3d>& points, const Interval& range,
                                   double tolerance) const override;
    bool getPolygonalApproximation(std::vector<Point3d>& points, double tolerance) const override;
    void transform(const Xform& x) override;

    /// The item's z reference direction becomes `z` normalised; a vector of length up to about 1e-6, or with a
    /// number that is not finite, changes nothing.
    void setLocalZ(const Vector3d& z);
    /// The axis variables of the line as functions of the station: one function for each run of records of
    /// one name (a name that comes again later starts a new function), made of its polynomial segments.
    std::vector<std::unique_ptr<math::ScalarFunction>> getVariables() const;
    /// The line handle, still owned by the curve.
    void* pData() const { return m_data; }

  protected:
    /// A new, undefined item.
    IFCurve3d();
    /// A new item with a copy of the other's geometry.
    IFCurve3d(const IFCurve3d& other);
    /// Adopts `data`.
    explicit IFCurve3d(void* data);

    /// Appends the stations and points of the polyline over `range` (extended beyond the ends) to the two
    /// lists, three coordinates a point; answers the number of points appended.
    int getPolygonalApproximation(std::vector<double>& stations, std::vector<double>& coordinates,
                                  const Interval& range, double tolerance) const;
    /// The curve over `range` re-interpolated through its polyline at 0.001 with the polyline's stations:
    /// false for fewer than two polyline points (`result` not written) and, with `result` null, when the
    /// interpolation fails.
    bool trimByInterpolation(Curve3d*& result, Interval range) const;

  private:
    void operator=(const IFCurve3d&) {}

    void* m_data = nullptr;
};

}  // namespace qvx::geo
