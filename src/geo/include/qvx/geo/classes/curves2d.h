#pragma once

// The plane curves: the abstract `Curve2d` with the operations every plane curve has, the straight `Line2d`
// and the circular `Arc2d`. Chains of them are in qvx/geo/classes/poly_curve2d.h.
//
// Every curve is parametrised by arc length from its start point. Results of `duplicate` are new objects the
// caller owns. Failures are false results, except `trim` and `split`, which no plane curve implements: they
// throw std::runtime_error("not implemented"). Nothing is logged.

#include <cmath>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "qvx/geo/classes/interval.h"
#include "qvx/geo/classes/points_and_vectors.h"
#include "qvx/geo/classes/xform.h"

namespace qvx::geo {

class Curve2d {
  public:
    /// The class of a curve, as `type` gives it.
    enum Type : std::int32_t {
        LINE2D = 1,
        ARC2D = 2,
        POLYCURVE2D = 256,
    };

    /// How parameters beyond the curve are treated. The curves tell `STANDARD` (1) from every other value;
    /// what each does with it is said at each operation.
    enum EvaluationMode : std::int32_t {
        ALTERNATE = 0,
        STANDARD = 1,
    };

    virtual Type type() const = 0;
    virtual ~Curve2d() = default;
    /// A new copy of the same class, owned by the caller.
    virtual Curve2d* duplicate() const = 0;
    virtual Interval domain() const = 0;
    virtual double length() const = 0;
    /// The point and the tangent at parameter `s`.
    virtual bool eval(double s, Point2d& p, Vector2d& t, EvaluationMode mode = STANDARD) const = 0;
    /// The parameter of the foot of `q` and its distance.
    virtual bool nearest(const Point2d& q, double& s, double& distance, EvaluationMode mode = STANDARD) const = 0;
    /// The parameters of a crossing with `other` on both curves.
    virtual bool intersect(const Curve2d& other, double& sThis, double& sOther, EvaluationMode mode) const = 0;
    virtual Point2d startPoint() const = 0;
    virtual Point2d endPoint() const = 0;
    virtual Vector2d directionAtStart() const = 0;
    virtual Vector2d directionAtEnd() const = 0;
    /// Throws std::runtime_error("not implemented").
    virtual std::unique_ptr<Curve2d> trim(const Interval& range) const;
    /// Throws std::runtime_error("not implemented").
    virtual std::pair<std::unique_ptr<Curve2d>, std::unique_ptr<Curve2d>> split(double s) const;
    /// Changes the curve by `x`.
    virtual void transform(const Xform& x) = 0;
    /// Appends a polyline of the curve over `range` to `out`.
    virtual bool getPolygonalApproximation(std::vector<Point2d>& out, const Interval& range, double tol) const = 0;
    /// Appends a polyline of the whole curve to `out`.
    virtual bool getPolygonalApproximation(std::vector<Point2d>& out, double tol = 0.001) const = 0;

  protected:
    Curve2d() = default;
    Curve2d(const Curve2d&) = default;
    Curve2d& operator=(const Curve2d&) = default;
};

/// The straight line from a start to an end point over a domain of its own.
class Line2d final : public Curve2d {
  public:
    /// Both points at the origin, domain [0, 0].
    Line2d() = default;
    /// Domain [0, distance of the points].
    Line2d(const Point2d& a, const Point2d& b);
    Line2d(const Line2d&) = default;
    Line2d& operator=(const Line2d&) = default;
    static std::unique_ptr<Line2d> create(const Point2d& a, const Point2d& b);

    Type type() const override { return LINE2D; }
    Line2d* duplicate() const override;
    Interval domain() const override { return m_domain; }
    double length() const override;
    /// With the lowest bit of `mode` set, `s` is clamped into the domain; otherwise the line is extended, from the
    /// nearer end along the tangent.
    /// False, with the start point and a zero tangent, for a domain shorter than 1e-10; false for a point beyond
    /// the largest double or a station that is not a number. The tangent is the derivative by the parameter.
    bool eval(double s, Point2d& p, Vector2d& t, EvaluationMode mode = STANDARD) const override;
    /// With `mode` 0 the foot is clamped to the segment, with any other value it lies on the infinite line.
    /// False, with the mid parameter and the distance to the start, for end points closer than 1e-5; false with
    /// nothing written for a point that is not finite, a line longer than the largest double, or a foot whose
    /// station or distance is beyond it.
    bool nearest(const Point2d& q, double& s, double& distance, EvaluationMode mode = STANDARD) const override;
    /// Only with another `Line2d`: anything else gives false with the outputs untouched. With `STANDARD` a
    /// crossing beyond either segment is clamped to its end and reported false. Parallel lines give false, as
    /// do lines whose crossing has a station beyond the largest double.
    /// The parameters are written in every case with a line.
    bool intersect(const Curve2d& other, double& sThis, double& sOther, EvaluationMode mode) const override;
    Point2d startPoint() const override { return m_start; }
    Point2d endPoint() const override { return m_end; }
    /// (end - start) divided by the domain's length: the derivative by the parameter.
    Vector2d directionAtStart() const override;
    Vector2d directionAtEnd() const override;
    /// Moves both points; the domain stays.
    void transform(const Xform& x) override;
    /// The points at the range's two ends; the tolerance is not needed. False, with nothing appended, for a
    /// range end or a point there that is not finite.
    bool getPolygonalApproximation(std::vector<Point2d>& out, const Interval& range, double tol) const override;
    /// The two end points; false, with nothing appended, where one is not finite.
    bool getPolygonalApproximation(std::vector<Point2d>& out, double tol = 0.001) const override;

  private:
    Point2d m_start;
    Point2d m_end;
    Interval m_domain;
};

/// A circular arc: centre, radius and the angles of its ends. An end angle below the start angle makes the
/// arc run clockwise. Its domain is [0, length] whatever the sense; tangents have the length of the radius.
class Arc2d final : public Curve2d {
  public:
    /// Everything 0.
    Arc2d() = default;
    /// The counter-clockwise arc about `centre` from `start`; `end` only fixes the end angle, the radius is
    /// the distance of `start`.
    Arc2d(const Point2d& centre, const Point2d& start, const Point2d& end);
    /// The arc of at most half a turn from `start` to `end` with its centre left of the chord for a positive
    /// `radius` (counter-clockwise), right for a negative one. A radius shorter than half the chord puts the
    /// centre on the chord and keeps the radius, so the arc does not reach the points. Coinciding points give
    /// an empty arc at them.
    Arc2d(const Point2d& start, const Point2d& end, double radius);
    /// The arc leaving `start` along `direction`, turning left by |angle| for a radius >= 0, right otherwise.
    Arc2d(const Point2d& start, const Vector2d& direction, double radius, double angle);
    static std::unique_ptr<Arc2d> create(const Point2d& centre, const Point2d& start, const Point2d& end);
    static std::unique_ptr<Arc2d> create(const Point2d& start, const Vector2d& direction, double radius, double angle);

    double radius() const { return m_radius; }
    double start_angle() const { return m_start_angle; }
    double end_angle() const { return m_end_angle; }
    const Point2d& center() const { return m_center; }

    Type type() const override { return ARC2D; }
    Arc2d* duplicate() const override;
    /// [0, length].
    Interval domain() const override { return {0, length()}; }
    double length() const override { return std::abs(m_end_angle - m_start_angle) * m_radius; }
    /// With `STANDARD`, `s` is first taken round the circle to within half a turn of the domain's middle and
    /// then clamped into the domain; other modes go on round the circle. False, with nothing written, for a
    /// station that is not finite, but the end station of an arc longer than the largest double, `length()`, for
    /// one whose angle round the circle is beyond the largest double, for one whose point is, and for any station
    /// of an arc made of values that are no numbers. An arc of radius 0 gives its centre.
    bool eval(double s, Point2d& p, Vector2d& t, EvaluationMode mode = STANDARD) const override;
    /// The foot on the circle; with `STANDARD` a foot outside the arc becomes the nearer end, with the
    /// distance to it. The centre gives parameter 0 at the distance of the radius. True but for a point that is
    /// not finite, whose distance is beyond the largest double, or whose foot within the arc has a station beyond
    /// it, and for an arc made of values that are no numbers: false, with nothing written. The end of an arc longer
    /// than the largest double has the station `length()`.
    bool nearest(const Point2d& q, double& s, double& distance, EvaluationMode mode = STANDARD) const override;
    /// Not supported: false, outputs untouched.
    bool intersect(const Curve2d& other, double& sThis, double& sOther, EvaluationMode mode) const override;
    Point2d startPoint() const override;
    Point2d endPoint() const override;
    Vector2d directionAtStart() const override;
    Vector2d directionAtEnd() const override;
    /// Moves the centre and turns the start angle; a mirroring transformation reverses the sense and the
    /// radius is scaled by the length the start radius vector takes on (exact for uniform scaling).
    void transform(const Xform& x) override;
    /// Points on the circle over `range` (arc parameters) with chords whose height is at most `tol` times the
    /// range's length: at least one chord, at most 1000; 1000 for a tolerance <= 0. False, with nothing
    /// appended, where a positive tolerance needs more than 1000 chords, for a range whose start or length is
    /// not finite, or where a point is not, for a tolerance that is not a number, and for an arc made of values
    /// that are no numbers.
    bool getPolygonalApproximation(std::vector<Point2d>& out, const Interval& range, double tol) const override;
    bool getPolygonalApproximation(std::vector<Point2d>& out, double tol = 0.001) const override;

  private:
    /// +1 for a counter-clockwise arc, -1 for a clockwise one.
    double sense() const;
    /// The point at `angle` on the circle.
    Point2d pointAt(double angle) const;
    /// `s` taken round the circle to within half a turn of the middle of the domain [0, `length`].
    double nearMiddle(double s, double length) const;

    double m_radius = 0;
    double m_start_angle = 0;
    double m_end_angle = 0;
    Point2d m_center;
};

}  // namespace qvx::geo
