#pragma once
// The curve of a diagram graph: pieces that are either given polylines or cubics between two spline points,
// sampled into polylines when built; the value source through which draw components read a curve; the split
// of a polyline at a base level; and the unit rescaling of a value point.

#include <memory>
#include <optional>
#include <vector>

#include "diagram/geometry.h"
#include "qvx/g/spline_point.h"

namespace qvx::geo {
class Curve2d;
}

namespace qvx::diagram {

/// A point in value space with the unit code of each coordinate; unit 0 is never converted.
struct ValuePoint {
    float x = 0;
    float y = 0;
    int unitX = 0;
    int unitY = 0;
};

/// How the curve of a graph is built and sampled.
enum CurveMode : int {
    /// The polynomial of each piece is in absolute x.
    AbsoluteCubic = 1,
    /// Straight pieces: given points are joined, spline points keep only their start.
    Straight = 4,
    /// A natural cubic spline through given points.
    NaturalSpline = 8,
};

struct CurveSegment {
    enum Kind : int { Given = 0, Cubic = 1 };

    std::vector<Point> points;
    int kind = Given;
    QVX_G_SplinePoint start;
    QVX_G_SplinePoint end;

    /// Replaces the points by samples of the cubic from start to end (at most 17).
    void sample(int mode);
};

struct CurveData {
    std::vector<CurveSegment> segments;
    /// Set only when the curve was built from exactly one point.
    std::optional<Point> single;

    /// One cubic piece per pair of consecutive points; one point becomes the single point.
    void buildFromSplinePoints(const std::vector<QVX_G_SplinePoint>& points, int mode);
    /// Mode 4 joins the points by straight pieces, mode 8 lays a natural spline through them (joins them
    /// straight when the spline's coefficients lie beyond the float range); any other mode gives an empty
    /// curve, unless there is only one point. Points that are not finite are left out; z is ignored.
    void buildFromPoints(const std::vector<QVX_Point3d>& points, int mode);
    /// `count` spline points of five floats each (x, a0, a1, a2, a3). A negative count throws
    /// std::length_error and leaves the curve as it was.
    void buildFromFloats(const float* values, int count, int mode);

    /// The pieces joined into one polyline; a point shared by two pieces appears once.
    std::vector<Point> polyline() const;
    /// The box of every point; unset for an empty curve.
    ValueBox boundingBox() const;

  private:
    /// Appends one straight piece for each pair of consecutive points.
    void joinStraight(const std::vector<QVX_Point3d>& points);
};

/// What the draw components read of a graph.
class IValueSource {
  public:
    virtual ~IValueSource() = default;
    /// The points of the curve, in order, unitless.
    virtual std::unique_ptr<std::vector<ValuePoint>> values() = 0;
    /// The corners of the curve's box. The units of `min` become 0; those of `max` are left as they are.
    virtual void valueRange(ValuePoint& min, ValuePoint& max) = 0;
};

class SplineData : public IValueSource {
  public:
    explicit SplineData(const CurveData& curve) : curve_(curve) {}
    std::unique_ptr<std::vector<ValuePoint>> values() override;
    void valueRange(ValuePoint& min, ValuePoint& max) override;

  private:
    CurveData curve_;
};

/// A part of a polyline on one side of a base level: a polygon that starts and ends on the level.
struct SplitPart {
    enum Side : int { On = 0, Above = 1, Below = 2 };
    std::vector<Point> points;
    int side = On;
};

/// Splits `polyline` where it crosses `base`, whose start point's y is the level. Fewer than two points give
/// nothing. Where the line to the next point does not meet the base, the crossing is that point dropped onto
/// the level.
std::vector<SplitPart> splitAtBase(const std::vector<Point>& polyline, const qvx::geo::Curve2d& base);

/// `point` in the units (targetX, targetY); a coordinate whose own or target unit is 0 stays as it is.
ValuePoint rescaled(const ValuePoint& point, int targetX, int targetY);

}  // namespace qvx::diagram
