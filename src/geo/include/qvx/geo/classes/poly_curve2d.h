#pragma once

// A chain of plane curves on one parameter axis, and a builder that draws such a chain of lines and arcs
// turtle fashion from a start point and a running direction.
//
// Segment i covers the parameters `station i` to `station i + 1`, which differ by the length of its domain;
// the chain parameter s on segment i is the segment parameter s - station i + the start of its domain. A
// parameter at a joint (or less than 1e-10 before it) belongs to the following segment; parameters before the
// chain go to the first segment, after it to the last. A chain within the chain that has no segments, or holds
// only such chains, has no point and is passed over: the chain's ends, and the parameters beyond them, are those
// of the segments beside it.
//
// The chain owns its segments. It keeps a line or an arc that it is given as a copy of its own, beside the
// others, and deletes the object given; a segment of any other class is kept as it came.

#include <memory>

#include "qvx/geo/classes/curves2d.h"

namespace qvx::geo {

class PolyCurve2d : public Curve2d {
  public:
    /// No segments, the single station 0.
    PolyCurve2d();
    ~PolyCurve2d() override;
    static std::unique_ptr<PolyCurve2d> create();

    /// Appends a segment after the last station; null is ignored.
    void push_back(std::unique_ptr<Curve2d> c);
    /// Prepends a segment ending at the first station, so that existing parameters keep their values and the
    /// domain may start below 0; null is ignored.
    void push_front(std::unique_ptr<Curve2d> c);
    /// Deletes every segment; the stations start again at 0.
    void clear();

    int nCurves() const;
    /// Segment i, valid until segments are added or cleared; throws std::out_of_range("invalid deque<T>
    /// subscript") for an index outside the chain.
    const Curve2d* curve(int i) const;

    Type type() const override { return POLYCURVE2D; }
    /// A chain of the segments' copies, its stations starting at 0.
    PolyCurve2d* duplicate() const override;
    /// From the first to the last station.
    Interval domain() const override;
    /// The sum of the segments' lengths.
    double length() const override;
    /// The segment's result with the same mode; false, with (0, 0) and (1, 0), where no segment has a point.
    bool eval(double s, Point2d& p, Vector2d& t, EvaluationMode mode = STANDARD) const override;
    /// The nearest foot over all segments with the same mode, however far; the first within 1e-10 ends the
    /// search, and a chain held as a segment that has no point is passed over. False for a point that
    /// is not finite, where no segment gives a foot, or where the nearest foot's station along the chain is beyond
    /// the largest double (also where it lies on a segment longer than the largest double, which gives no such
    /// foot), with `s` and `distance` untouched; without segments true, with the distance 1e30 and `s` untouched.
    bool nearest(const Point2d& q, double& s, double& distance, EvaluationMode mode = STANDARD) const override;
    /// The first segment that reports a crossing with `other` (asked with `STANDARD`, whatever `mode` is);
    /// false with both parameters 0 when none does.
    bool intersect(const Curve2d& other, double& sThis, double& sOther, EvaluationMode mode) const override;
    /// Those of the first or last segment that has a point; (0, 0) and direction (1, 0) where none has.
    Point2d startPoint() const override;
    Point2d endPoint() const override;
    Vector2d directionAtStart() const override;
    Vector2d directionAtEnd() const override;
    /// Transforms every segment; the stations stay.
    void transform(const Xform& x) override;
    /// Not supported: false.
    bool getPolygonalApproximation(std::vector<Point2d>& out, const Interval& range, double tol) const override;
    /// The segments' polylines appended in order, each joint taken once. False, with nothing appended, where
    /// a segment gives none (a range or size that is not finite, or a tolerance an arc cannot meet).
    bool getPolygonalApproximation(std::vector<Point2d>& out, double tol = 0.001) const override;

  private:
    struct Impl;

    PolyCurve2d(const PolyCurve2d&) = delete;
    PolyCurve2d& operator=(const PolyCurve2d&) = delete;

    std::unique_ptr<Impl> m_impl;
};

/// Draws a chain of lines and arcs. The current point is the end of the chain, or the start point while it
/// has no segment; the running direction is the pending direction when one is set, else the chain's end
/// direction ((1, 0) while it has no segment). Every operation returns the maker, so that calls chain; those
/// that append a segment, and `close`, clear the pending direction.
class PolyCurve2dMaker {
  public:
    PolyCurve2dMaker();

    const PolyCurve2d& curve() const { return m_curve; }

    /// Starts again at `p`, without segments or pending direction.
    PolyCurve2dMaker& set_start(const Point2d& p);
    /// The pending direction becomes `d` normalised.
    PolyCurve2dMaker& set_direction(const Vector2d& d);
    /// Turns the running direction counter-clockwise by `angle` (radians) into the pending direction.
    PolyCurve2dMaker& rotate_direction(double angle);
    PolyCurve2dMaker& line_to(const Point2d& p);
    /// A line of `length` along the running direction.
    PolyCurve2dMaker& line_along(double length);
    /// The counter-clockwise arc about `centre` from the current point to the angle of `end`.
    PolyCurve2dMaker& arc_to(const Point2d& centre, const Point2d& end);
    /// The arc tangent to the running direction, turning left by |angle| for a positive radius, right for a
    /// negative one.
    PolyCurve2dMaker& arc_along(double radius, double angle);
    /// A line back to the start point when the chain has segments and ends farther than 1e-10 from it.
    PolyCurve2dMaker& close();
    /// A copy of the chain drawn so far.
    std::unique_ptr<PolyCurve2d> get() const;

  private:
    Point2d currentPoint() const;
    /// The running direction, normalised.
    Vector2d runningDirection() const;
    PolyCurve2dMaker& append(std::unique_ptr<Curve2d> segment);

    Point2d m_start;
    Vector2d m_direction;
    PolyCurve2d m_curve;
    bool m_direction_set = false;
};

}  // namespace qvx::geo
