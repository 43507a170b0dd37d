#pragma once

// The concrete 3D curves over line items: straight lines, circular arcs, NURBS curves (also the class of
// every trimmed or split part) and secondary axes that follow a primary axis. The factories never hand out a
// curve that is not set up: they answer an empty pointer instead.

#include <memory>
#include <string>
#include <vector>

#include "qvx/geo/classes/curve3d.h"

namespace qvx::geo {

class Line3d final : public IFCurve3d {
  public:
    Line3d() = default;

    /// The straight from `start` to `end`. The station is accepted for callers' sake but does not change the
    /// domain, which runs from 0 to the length.
    static std::unique_ptr<Line3d> create(const Point3d& start, const Point3d& end, double station = 0.0);
    bool createLine(const Point3d& start, const Point3d& end, double station = 0.0);

    Type objectType() const override { return LINE3D; }
    Line3d* duplicate() const override;

  private:
    friend class Curve3d;
    Line3d(const Line3d& other) = default;
    explicit Line3d(void* data) : IFCurve3d(data) {}
};

class Arc3d final : public IFCurve3d {
  public:
    Arc3d() = default;

    /// The arc about `centre` from `start`, counter-clockwise about `normal`, ending on the ray towards `end`
    /// (divided into pieces of less than 60 degrees). The station does not change the domain.
    static std::unique_ptr<Arc3d> create(const Point3d& start, const Point3d& end, const Point3d& centre,
                                         const Vector3d& normal, double station = 0.0);
    /// The arc from `start` through `through` to `end`; null when the three points lie on one straight line
    /// or `start` and `end` coincide.
    static std::unique_ptr<Arc3d> create(const Point3d& start, const Point3d& end, const Point3d& through,
                                         double station = 0.0);
    bool createArc(const Point3d& start, const Point3d& end, const Point3d& centre, const Vector3d& normal,
                   double station = 0.0);
    bool createArc(const Point3d& start, const Point3d& end, const Point3d& through, double station = 0.0);

    Type objectType() const override { return ARC3D; }
    Arc3d* duplicate() const override;

  private:
    friend class Curve3d;
    Arc3d(const Arc3d& other) = default;
    explicit Arc3d(void* data) : IFCurve3d(data) {}
    Arc3d& operator=(const Arc3d&) { return *this; }
};

class NurbsCurve3d final : public IFCurve3d {
  public:
    NurbsCurve3d() = default;

    /// The NURBS curve of `count` control points of `rows` values each (x, y, z, then the weight and further
    /// values for the rational types 6 and 7), one after the other, and `knotCount` knots in the stored form
    /// (n + p - 1, without the outermost two of the clamped vector). Without knots the set-up makes its own.
    bool createNurbs(int type, int degree, double* controlPoints, int rows, int count, double* knots,
                     int knotCount);
    bool createNurbs(int type, int degree, double* controlPoints, int rows, int count);
    static std::unique_ptr<NurbsCurve3d> create(int type, int degree, double* controlPoints, int rows, int count,
                                                double* knots, int knotCount);
    static std::unique_ptr<NurbsCurve3d> create(int type, int degree, double* controlPoints, int rows, int count);

    /// A C1 cubic through the points; option 128 makes the parameters the stations of the points.
    bool createNurbsByInterpolation(int option, double* points, int rows, int count, double* parameters,
                                    int parameterCount);
    bool createNurbsByInterpolation(int option, double* points, int rows, int count, double* tangents,
                                    int tangentRows, int tangentCount, double* parameters, int parameterCount);
    static std::unique_ptr<NurbsCurve3d> createByInterpolation(const std::vector<Point3d>& points);
    /// Through the first n points at the first n stations, n the smaller size.
    static std::unique_ptr<NurbsCurve3d> createByInterpolation(const std::vector<Point3d>& points,
                                                               const std::vector<double>& stations);
    static std::unique_ptr<NurbsCurve3d> createByInterpolation(const std::vector<Point3d>& points,
                                                               const std::vector<Vector3d>& tangents);
    static std::unique_ptr<NurbsCurve3d> createByInterpolation(int option, double* points, int rows, int count,
                                                               double* parameters, int parameterCount);
    static std::unique_ptr<NurbsCurve3d> createByInterpolation(int option, double* points, int rows, int count,
                                                               double* tangents, int tangentRows,
                                                               int tangentCount, double* parameters,
                                                               int parameterCount);

    /// The NURBS form of a line-item curve, or of a chain of them joined end to start.
    bool createFrom(const Curve3d& c);
    static std::unique_ptr<NurbsCurve3d> convertFrom(const Curve3d& c);

    int degree() const;
    int controlPointCount() const;
    /// degree + controlPointCount - 1: the stored knots, without the outermost two of the clamped vector.
    int knotCount() const;
    /// The item's knots, valid until the curve changes; null when there are none.
    const double* getKnots(int& count) const;
    /// The item's control points, `rows` values each; null for none or fewer than 3 rows.
    const double* getControlPoints(int& rows, int& count) const;

    Type objectType() const override { return NURBSCURVE3D; }
    NurbsCurve3d* duplicate() const override;

  private:
    friend class Curve3d;
    NurbsCurve3d(const NurbsCurve3d& other) = default;
    explicit NurbsCurve3d(void* data) : IFCurve3d(data) {}
    NurbsCurve3d& operator=(const NurbsCurve3d&) { return *this; }
    bool createFromChain(const class PolyCurve3d& chain);
};

/// A secondary axis of a primary axis: an offset axis named by a letter, or the axis that follows a reference
/// line station by station. It refers to the primary's item, which lives as long as the secondary does.
class SecondaryCurve3d final : public IFCurve3d {
  public:
    SecondaryCurve3d() = default;
    SecondaryCurve3d(const SecondaryCurve3d&) = delete;

    /// The axis that follows `reference` along `primary` (both line-item curves).
    static std::unique_ptr<SecondaryCurve3d> create(const Curve3d& primary, const Curve3d& reference);
    /// Defines the secondary axis `letter` on `primary` and follows it.
    static std::unique_ptr<SecondaryCurve3d> create(const Curve3d& primary, char letter, double offset1,
                                                    double offset2, const std::string& name,
                                                    const std::string& text);
    /// Defines the secondary axis `letter` (A to Z, either case) on the primary with the offsets along its
    /// local y and z axes and the names of the variables that vary them (16 characters), and follows it.
    bool createSecondary(const IFCurve3d& primary, char letter, double offset1, double offset2,
                         const std::string& name, const std::string& text);
    /// Follows the primary's secondary axis `letter`; a failure leaves the curve cleared.
    bool connect(const IFCurve3d& primary, char letter);

    Type objectType() const override { return SECONDARYCURVE3D; }
    /// Secondary curves are not duplicated: null.
    SecondaryCurve3d* duplicate() const override { return nullptr; }
    /// Re-interpolation of the polyline over the range, as a `NurbsCurve3d`.
    bool trim(Curve3d*& result, Interval range) const override;
    std::unique_ptr<Curve3d> trim(Interval range) const override;
    /// Not split: false, or two empty pointers.
    bool split(Curve3d*& first, Curve3d*& second, double station) const override;
    std::pair<std::unique_ptr<Curve3d>, std::unique_ptr<Curve3d>> split(double station) const override;

  private:
    explicit SecondaryCurve3d(void* data) : IFCurve3d(data) {}
};

}  // namespace qvx::geo
