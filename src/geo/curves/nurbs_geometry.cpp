/*
 * Reads a line's NURBS data through a checked view, evaluates points and derivatives on it, boxes
 * control points or segments, and puts new data into a line. A view only borrows the arrays of its
 * line or NurbsGeometry, so it holds only while these stay alive and unresized. Evaluation goes
 * from the parameter to a span, and from there to the slice of control points and knots that the
 * span needs. New data are gathered in a NurbsGeometry, which install moves into the line along
 * with the domain and box derived from it.
 */
#include "curves/nurbs_geometry.h"

#include <algorithm>
#include <cstddef>

#include "qvx/geo/classes/nurbs_derivatives.h"
#include "qvx/geo/curves/point_list.h"
#include "qvx/geo/numeric/knot_spans.h"
#include "qvx/geo/numeric/nurbs_construction.h"

namespace qvx::geo::curves {

LineHandle geometry_copy(const Line& line) {
    LineHandle copy = QDB_GEO_GLN_ALLOCATE(0, 0, 0);
    QDB_GEO_GLN_COPY(line, *copy, true);
    return copy;
}

std::optional<NurbsView> nurbs_layout(const Line& line) {
    NurbsView view;
    view.type = line.type;
    view.degree = line.degree;
    view.count = line.nseg;
    view.rows = line.cpt_rows;
    view.normal = line.tnorm;
    // The counts are tested before the list sizes, because a negative count would become a huge
    // number when cast to size_t. Three control points of degree 2 in 4 rows need 12 values and 4
    // knots.
    if (!is_nurbs_type(view.type) || view.degree < 1 || view.count < 2 || view.rows < control_rows_for(view.type) ||
        line.cpt.size() < at(view.count, view.rows) || line.knot.size() < static_cast<std::size_t>(view.knot_count())) {
        return std::nullopt;
    }
    view.control_points = std::span(line.cpt).first(at(view.count, view.rows));
    view.knots = std::span(line.knot).first(static_cast<std::size_t>(view.knot_count()));
    return view;
}

std::optional<NurbsView> nurbs_view(const Line& line) {
    auto view = nurbs_layout(line);
    // A caller may have changed the item in place: knots that run backwards or values that are not finite
    // make no curve.
    if (view && (!knots_in_order(view->knots) || !all_finite(view->control_points))) {
        return std::nullopt;
    }
    return view;
}

namespace {

// The span (from 1) that `t` falls in; a knot vector without a span of any length gives no span within the
// curve, and the last one is taken.
int span_at(const NurbsView& curve, double t) {
    // The upper limit keeps evaluate_span inside the control points: with 6 points of degree 3 the
    // last span is 3, which reads columns 2 to 5.
    return std::clamp(QDB_GEO_IS_IN_SPAN(t, curve.knots, curve.count, curve.degree), 1, curve.count - curve.degree);
}

// The knot where span `span` (from 1) begins.
double span_start(const NurbsView& curve, int span) {
    // Span 1 of a cubic begins at knot index 2, the same knot that install takes as the start of
    // the domain.
    return curve.knots[static_cast<std::size_t>(span + curve.degree - 2)];
}

std::optional<CurvePoint> evaluate_span(const NurbsView& curve, int span, double t) {
    const bool rational = curve.type != line_type::nurbs;
    NurbsCurveSpan piece;
    piece.dim = curve.type == line_type::rational_nurbs_7 ? 6 : 3;
    piece.order = curve.degree + 1;
    piece.rational = rational;
    // A span needs degree + 1 control points from column span - 1 on, and its knots start at the
    // same offset.
    piece.ctrl = curve.control_points.data() + at(span - 1, curve.rows);
    piece.stride = curve.rows;
    piece.knots = curve.knots.data() + (span - 1);
    // Six values a row leave room for the widest case, so the point and its two derivatives start
    // at 0, 6 and 12; only the first three values of each are returned.
    constexpr int stride = 6;
    std::array<double, 3 * stride> values{};
    if (nurbs_curve_span_derivs_moved(piece, t, values.data(), stride, 2) != nurbs_status::done) {
        return std::nullopt;
    }
    return CurvePoint{load3(values.data()), load3(values.data() + stride), load3(values.data() + 2 * stride)};
}

}  // namespace

std::optional<CurvePoint> evaluate(const NurbsView& curve, double t) {
    return evaluate_span(curve, span_at(curve, t), t);
}

std::optional<CurvePoint> evaluate_from_below(const NurbsView& curve, double t) {
    int span = span_at(curve, t);
    // Repeated knots make spans of no length, so one step back may not be enough. For a cubic with
    // knots 0 0 0 1 1 2 2 2, spans 2 and 3 both begin at 1, and t = 1 has to go back to span 1. At
    // the start of the domain span 1 is kept.
    while (span > 1 && span_start(curve, span) >= t) {
        --span;
    }
    return evaluate_span(curve, span, t);
}

Vec3 cartesian_point(std::span<const double> control_points, int rows, int type, int column) {
    const double* values = control_points.data() + at(column, rows);
    const Vec3 point = load3(values);
    // Rational coordinates are stored multiplied by their weight: (2, 4, 6) with weight 2 is the
    // point (1, 2, 3). The weight sits in the last row the type requires, not in the last row
    // stored.
    return type == line_type::nurbs ? point : point / values[control_rows_for(type) - 1];
}

double point_weight(std::span<const double> control_points, int rows, int type, int column) {
    return type == line_type::nurbs
               ? 1.0
               : control_points[at(column, rows) + static_cast<std::size_t>(control_rows_for(type) - 1)];
}

void BoxAccumulator::add(const Vec3& point) {
    for (int axis = 0; axis < 3; ++axis) {
        // The extremes start out inverted, so the first point sets both. A NaN coordinate changes
        // neither, because std::min and std::max return their first argument when the comparison
        // fails.
        minimum[axis] = std::min(minimum[axis], point[axis]);
        maximum[axis] = std::max(maximum[axis], point[axis]);
    }
}

ItemBox BoxAccumulator::box() const {
    ItemBox box;
    for (int axis = 0; axis < 3; ++axis) {
        box.centre[axis] = (minimum[axis] + maximum[axis]) * 0.5;
        // Starting the extremes at a tenth of the largest double keeps this difference finite for
        // a box without points.
        box.half_extents[axis] = (maximum[axis] - minimum[axis]) * 0.5;
    }
    return box;
}

ItemBox control_point_box(std::span<const double> control_points, int rows, int type, int count) {
    BoxAccumulator accumulator;
    // Only whole columns count: 10 values in rows of 4 hold 2 points, however large `count` is.
    // Without rows there are none, and the box stays empty.
    const int available = rows > 0 ? static_cast<int>(control_points.size()) / rows : 0;
    for (int column = 0; column < std::min(count, available); ++column) {
        accumulator.add(cartesian_point(control_points, rows, type, column));
    }
    return accumulator.box();
}

bool weights_of_both_signs(std::span<const double> control_points, int rows, int type, int count) {
    if (type != line_type::rational_nurbs && type != line_type::rational_nurbs_7) {
        return false;
    }
    const int available = rows > 0 ? static_cast<int>(control_points.size()) / rows : 0;
    // Weights that are all negative give false, since a common factor cancels out of a rational
    // curve; 1 and 0 together give true.
    bool positive = false;
    bool other = false;
    for (int column = 0; column < std::min(count, available); ++column) {
        (point_weight(control_points, rows, type, column) > 0 ? positive : other) = true;
    }
    return positive && other;
}

ItemBox segment_box(std::span<const LineSegment> segments, int count) {
    BoxAccumulator accumulator;
    // A cubic lies within the hull of its Bezier points, so the box holds the segment's cubic but
    // may be larger than it. A negative `count` is taken as 0 and a large one as the number of
    // segments.
    for (const LineSegment& segment :
         segments.first(static_cast<std::size_t>(std::clamp<int>(count, 0, static_cast<int>(segments.size()))))) {
        for (const Vec3& point :
             QDB_GEOX_SEGMENT_TO_BEZIER(segment.p0, segment.t0, segment.p1, segment.t1, segment.s1 - segment.s0)) {
            accumulator.add(point);
        }
    }
    return accumulator.box();
}

NurbsView NurbsGeometry::view(const Vec3& normal) const {
    NurbsView view;
    view.type = type;
    view.degree = degree;
    view.count = count;
    view.rows = rows;
    view.control_points = control_points;
    // The knots must already hold count + degree - 1 values here; any beyond that stay out of the
    // view.
    view.knots = std::span(knots).first(static_cast<std::size_t>(view.knot_count()));
    view.normal = normal;
    return view;
}

void install(Line& line, NurbsGeometry geometry, std::vector<LineSegment> segments) {
    line.type = geometry.type;
    line.plane = 0;
    // `nseg` takes the number of control points, not of spans or of `segments`; nurbs_layout reads
    // it back as the count.
    line.nseg = geometry.count;
    line.degree = geometry.degree;
    // The domain runs from the knot at the degree to the one at the point count; open knots reach beyond it.
    line.smin = geometry.knots[static_cast<std::size_t>(geometry.degree - 1)];
    // A cubic with 4 control points has 6 knots and runs from index 2 to index 3. Domain and box
    // are taken before the moves below, which leave the arrays of `geometry` without their values.
    line.smax = geometry.knots[static_cast<std::size_t>(geometry.count - 1)];
    line.cbox = control_point_box(geometry.control_points, geometry.rows, geometry.type, geometry.count);
    line.cpt = std::move(geometry.control_points);
    line.cpt_rows = geometry.rows;
    line.knot = std::move(geometry.knots);
    line.geo = std::move(segments);
}

}  // namespace qvx::geo::curves
