#pragma once

// What the curve operations share: a working copy of a line's geometry, a read-only view of a line's NURBS data with
// its evaluation, boxes, and new NURBS data built apart from the line and installed in one step, so that a failed
// operation leaves its line as it was.

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <vector>

#include "qvx/geo/numeric/vector.h"
#include "qvx/geo/storage/item_box.h"
#include "qvx/geo/storage/line_item.h"

namespace qvx::geo::curves {

/// The position of the first value of `column` in values stored column by column, `rows` a column.
constexpr std::size_t at(int column, int rows) {
    return static_cast<std::size_t>(column) * static_cast<std::size_t>(rows);
}

/// A new line without identity (slot, kind and number 0) that holds a copy of the geometry at the end of
/// `line`'s reference chain, and refers to nothing.
LineHandle geometry_copy(const Line& line);

/// The NURBS data of a line as the evaluation reads them.
struct NurbsView {
    int type = line_type::nurbs;
    int degree = 1;
    int count = 0;  ///< control points
    int rows = 3;   ///< values stored a control point
    std::span<const double> control_points;
    std::span<const double> knots;  ///< count + degree - 1 values
    Vec3 normal;                    ///< the line's reference normal, for the curvature about it

    int knot_count() const { return count + degree - 1; }
};

/// The view of `line`'s own NURBS data (its reference is not followed), or nothing when it has none: a type
/// other than 5 to 7, a degree below 1, fewer than two control points, lists shorter than the counts,
/// knots that decrease or values that are not finite.
std::optional<NurbsView> nurbs_view(const Line& line);

/// The same view judged by the type, degree and counts alone, without reading a value: for an operation
/// that reads only a few values of a long line and checks those itself.
std::optional<NurbsView> nurbs_layout(const Line& line);

/// A point of a curve with its first two derivatives by the parameter.
struct CurvePoint {
    Vec3 point;
    Vec3 first;
    Vec3 second;
};

/// The point and derivatives at `t`; nothing where a rational curve's weight vanishes. At an inner knot they are
/// those of the span that starts there.
std::optional<CurvePoint> evaluate(const NurbsView& curve, double t);

/// `evaluate`, but at an inner knot the derivatives of the span that ends there: where the curve turns a corner,
/// those of the curve coming in.
std::optional<CurvePoint> evaluate_from_below(const NurbsView& curve, double t);

/// Control point `column` in Cartesian form: divided by its weight for the rational types.
Vec3 cartesian_point(std::span<const double> control_points, int rows, int type, int column);

/// The weight of control point `column`: 1 for a polynomial type.
double point_weight(std::span<const double> control_points, int rows, int type, int column);

/// The running extremes of a set of points.
class BoxAccumulator {
  public:
    void add(const Vec3& point);
    /// Centre and half extents; a box without points has centre 0 and half extents of -1.79e307.
    ItemBox box() const;

  private:
    // A tenth of the largest double, the start of every box: a box of no points keeps it.
    static constexpr double start = 1.7976931348623157e308 * static_cast<double>(0.1f);
    Vec3 minimum{start, start, start};
    Vec3 maximum{-start, -start, -start};
};

/// The box of the first `count` control points.
ItemBox control_point_box(std::span<const double> control_points, int rows, int type, int count);

/// Whether the first `count` control points of a rational type carry weights of both signs (or 0): the curve then
/// leaves the hull of its control points, on the far side of a negative one.
bool weights_of_both_signs(std::span<const double> control_points, int rows, int type, int count);

/// The box that holds a rational curve (type 6 or 7) whatever the signs of its weights: the hulls of its Bezier
/// pieces, each halved until its weights share one sign. Nothing for another type, or for a curve whose weights'
/// blend reaches 0 (through infinity) or comes so near it that the halvings give out.
std::optional<ItemBox> rational_curve_box(const NurbsView& curve);

/// The box of the cubic Bezier points of the first `count` segments.
ItemBox segment_box(std::span<const LineSegment> segments, int count);

/// New NURBS data for a line, complete before the line is touched.
struct NurbsGeometry {
    int type = line_type::nurbs;
    int degree = 1;
    int rows = 3;
    int count = 0;
    std::vector<double> control_points;
    std::vector<double> knots;

    NurbsView view(const Vec3& normal) const;
};

/// Makes `geometry` the line's NURBS form: `type`, `nseg`, `degree`, `cpt`, `knot`, the domain from the first to the
/// last knot, `plane` 0 and the box of the control points. The segments are `segments`.
void install(Line& line, NurbsGeometry geometry, std::vector<LineSegment> segments);

}  // namespace qvx::geo::curves
