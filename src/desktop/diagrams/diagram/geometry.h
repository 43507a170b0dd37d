#pragma once
// The plane geometry of diagrams: the value box with its open (unset) extent, float points with their
// tolerant comparisons, the crossings of a segment with a box, and the named segment a component draws into.
// Every comparison treats two floats as equal when they differ by less than `tolerance`.

#include <QString>
#include <cmath>
#include <limits>
#include <vector>

#include "qvx/geo/classes/points_and_vectors.h"
#include "qvx/q/drawing_types.h"

class CQvxBaseDraw;

namespace qvx::diagram {

/// The single-precision epsilon that every diagram comparison allows.
inline constexpr float tolerance = std::numeric_limits<float>::epsilon();
/// The bound a box holds while its extent in that direction is still open.
inline constexpr float unset_bound = std::numeric_limits<float>::max();

/// True when `a` and `b` differ by less than `tolerance`.
bool nearlyEqual(float a, float b);
/// Whether the value range from `a` to `b` is a single value: its ends differ by no more than the tolerance
/// relative to their size. Values of 1e-10 to 1e-8 are a range, though every two of them are nearly equal.
bool singleValue(float a, float b);
/// a ≥ b, also when the two are equal within the tolerance.
bool atLeast(float a, float b);
/// Greater than 0 and not within the tolerance of it.
bool isPositive(double v);
/// Stores `value` in `field` when it is finite; a length or width that is not leaves the field as it was.
inline void keepFinite(float& field, float value)
{
    if (std::isfinite(value))
        field = value;
}

struct Point {
    float x = 0;
    float y = 0;
};

/// Equal within the tolerance in both coordinates.
bool nearlyEqual(const Point& a, const Point& b);
Point operator+(const Point& p, const qvx::geo::Vector2d& v);
Point operator-(const Point& p, const qvx::geo::Vector2d& v);
qvx::geo::Vector2d operator-(const Point& p, const Point& q);
/// (x, y, 0).
QVX_Point3d toPoint3d(const Point& p);

/// An axis-parallel box of floats. The default box is unset: its min corner is the most negative float and its
/// max corner the largest, so no bound is known yet.
struct ValueBox {
    float minX = -unset_bound;
    float minY = -unset_bound;
    float maxX = unset_bound;
    float maxY = unset_bound;

    /// The box with the given bounds, taken unchanged (the argument order is x1, x2, y1, y2).
    static ValueBox fromValues(float x1, float x2, float y1, float y2);
    /// The smallest box holding both points.
    static ValueBox fromPoints(const Point& p, const Point& q);

    /// No bound at or beyond its unset value.
    bool isValid() const;
    float width() const;
    float height() const;
    /// Inside or on the border, each bound allowing the tolerance.
    bool contains(const Point& p) const;
};

/// Both invalid: the unset box; one valid: that one; both: the box holding both.
ValueBox unite(const ValueBox& a, const ValueBox& b);

/// How far a box reaches beyond another on each side; never negative.
struct Overhang {
    float left = 0;
    float right = 0;
    float top = 0;
    float bottom = 0;
};
/// How far `outer` reaches beyond `box`.
Overhang overhang(const ValueBox& outer, const ValueBox& box);

/// Where the segment p–q crosses the border of `box`. Empty for a segment collapsed to a point. A segment
/// through a corner can give three points (the corner twice).
std::vector<Point> crossings(const Point& p, const Point& q, const ValueBox& box);

/// A named segment of a drawing, open while the scope lives.
class SegmentScope {
  public:
    SegmentScope(CQvxBaseDraw* target, const QString& name);
    ~SegmentScope();
    SegmentScope(const SegmentScope&) = delete;
    SegmentScope& operator=(const SegmentScope&) = delete;

  private:
    CQvxBaseDraw* target_;
};

}  // namespace qvx::diagram
