#pragma once
// The objects a first-generation shape script drives: the turtle that appends lines and arcs to the bar
// axis, the dimension list, the fillet requests, and the renderer object that holds them. World lengths are
// metres in the x-y plane; plain-number angles are radians; every rotation is about +z.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "qvx/geo/classes/curves3d.h"
#include "qvx/geo/classes/poly_curve3d.h"
#include "qvx/units/angle.h"

namespace qvx::geo {

/// Throws std::invalid_argument "<what> must be finite" for a value, or a point with a coordinate, that is no
/// finite number.
void check_finite(double value, const char* what);
void check_finite(const Point3d& point, const char* what);

/// A turtle on a chain of curves: a position and a heading (not kept at unit length), appending straight
/// lines and arcs that start at the position. It does not own the chain.
class make_polycurve_3d {
  public:
    /// At the end of `target`, heading along its end derivative; at the origin heading +x when it is empty.
    /// Every step refuses a length, turn, radius or point that is no finite number, and a step that would end
    /// beyond the largest number or draw an arc whose circle lies beyond it, with std::invalid_argument ("line length
    /// must be finite", "line end must be finite", "arc reaches beyond the largest number"), which a script meets as a
    /// Lua error.
    explicit make_polycurve_3d(PolyCurve3d& target);

    /// A line of `length` along the heading (a line of no length appends nothing but moves nowhere).
    make_polycurve_3d& line(double length);
    /// Turns the heading by `turn`, then draws `line(length)`.
    make_polycurve_3d& line(double length, units::Angle turn);
    /// The arc from the position through `mid_point` to `end_point`; the heading stays.
    make_polycurve_3d& arc(const Point3d& end_point, const Point3d& mid_point);
    /// An arc of `length` that turns right for a positive radius and left for a negative one; it sweeps
    /// length / |radius| + (2 pi - 6.28) radians, as the first-generation scripts were drawn with. An arc of
    /// radius 0 appends nothing and leaves the turtle as it was.
    make_polycurve_3d& arc(double length, double radius);
    make_polycurve_3d& rotate_xy(double radians);

    const Point3d& position() const { return m_position; }
    const PolyCurve3d& target() const { return *m_target; }
    const Vector3d& heading() const { return m_heading; }

  private:
    void append(std::unique_ptr<Curve3d> curve);

    Point3d m_position;
    Vector3d m_heading{1, 0, 0};
    PolyCurve3d* m_target;
};

}  // namespace qvx::geo

namespace quorvex::model::cad::v1 {

/// One dimension: a text beside the segment from `from` to `to`, on side 1 (left of the direction) or 0;
/// with a `style`, the segment is drawn dotted as well.
struct DimensionRecord {
    qvx::geo::Point3d from;
    qvx::geo::Point3d to;
    std::string text;
    int side = 1;
    std::optional<std::string> style;
};

/// What a dimension keeps beyond its own size, its texts, which counts against the memory of the script that
/// made it.
std::size_t held_extra(const DimensionRecord& record);

/// The dimensions of a picture, in the order they are drawn.
class Dimensions {
  public:
    /// A dimension from `from` to `to` on side 1. Throws std::invalid_argument ("dimension point must be
    /// finite", "dimension point reaches too far to be drawn") for a point that is no finite number or lies 1e128
    /// or more from the origin along x or y, which the picture could not be widened to.
    void line(const qvx::geo::Point3d& from, const qvx::geo::Point3d& to, const std::string& text, int side = 1,
              std::optional<std::string> style = std::nullopt);
    /// A dimension of curve `index` of `curve`, on the side away from the bend next to it. Throws
    /// std::out_of_range for an index outside the chain.
    void line(const qvx::geo::PolyCurve3d& curve, int index, const std::string& text);

    const std::vector<DimensionRecord>& records() const { return m_records; }

  private:
    std::vector<DimensionRecord> m_records;
};

/// Curve `index` of the bar axis `axis`; raises std::out_of_range "the bar axis has no curve <index> (it has
/// <count>)" for an index outside it.
const qvx::geo::Curve3d& axis_curve(const qvx::geo::PolyCurve3d& axis, int index);

/// The side of a dimension of curve `index`: 1 when the nearest bend (to the next curve for the first one,
/// else from the previous one) turns in the negative sense by at least 0.001 degrees, else 0.
int dimension_side(const qvx::geo::PolyCurve3d& curve, int index);

/// A corner to round between curve `first` and the next one; `second` is kept as the script gave it.
struct FilletRequest {
    double radius = 0;
    int second = 0;
    int first = 0;
};

/// What a shape script builds: the bar axis (the base curve), the turtle on it, dimensions and fillets.
class BarmarkRenderer {
  public:
    BarmarkRenderer();
    BarmarkRenderer(const BarmarkRenderer&) = delete;
    BarmarkRenderer& operator=(const BarmarkRenderer&) = delete;

    const qvx::geo::PolyCurve3d& base_curve() const { return *m_base_curve; }
    qvx::geo::make_polycurve_3d& geometry() { return m_geometry; }
    Dimensions& dimensions() { return m_dimensions; }
    const Dimensions& dimensions() const { return m_dimensions; }
    const std::vector<FilletRequest>& fillets() const { return m_fillets; }

    /// Turns the whole axis about the middle of curve `index` so that this curve runs along +x. The turtle
    /// and the dimensions already made stay where they are.
    void set_base_line(int index);
    void linear_dimension(int index, const std::string& text);
    void linear_dimension(const qvx::geo::Point3d& from, const qvx::geo::Point3d& to, const std::string& text);
    /// Throws std::invalid_argument ("fillet radius must be finite", "fillet radius must not be negative") for a
    /// radius that is no finite number or below 0, with which the corner would be drawn as if no fillet had been
    /// asked for.
    void fillet(int first, int second, double radius);

  private:
    std::unique_ptr<qvx::geo::PolyCurve3d> m_base_curve;
    qvx::geo::make_polycurve_3d m_geometry;
    Dimensions m_dimensions;
    std::vector<FilletRequest> m_fillets;
};

/// Two straight lines (the first ending where the second starts) rounded with radius `r`: the shortened
/// first line, the arc and the shortened second line; nothing unless both are straight, the radius is at
/// least 1e-6 and fits both, they meet at a kink (neither straight on nor turned back), and the arc starts
/// and ends on them.
std::vector<std::unique_ptr<qvx::geo::Curve3d>> fillet_lines(const qvx::geo::Curve3d& first,
                                                             const qvx::geo::Curve3d& second, double r);

/// The renderer's axis with the requested fillets (the largest index first) and every other kink between
/// two straight lines rounded with `bend_radius`. Throws std::out_of_range for a request outside the axis.
std::unique_ptr<qvx::geo::PolyCurve3d> fillet_base_curve(const BarmarkRenderer& renderer, double bend_radius);

}  // namespace quorvex::model::cad::v1
