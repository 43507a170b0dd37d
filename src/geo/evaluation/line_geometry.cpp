// The geometry of a line at one station, by its type.

#include <algorithm>
#include <array>
#include <cmath>

#include "evaluation/line_geometry.h"
#include "qvx/geo/classes/nurbs_derivatives.h"
#include "qvx/geo/numeric/knot_spans.h"

namespace qvx::geo {

namespace {

/// A straight whose ends lie closer in station than this is its start point.
constexpr double shortest_straight = 1.0e-10f;

/// A NURBS line whose control polygon is shorter than this stands all but still: its points are one where lines
/// are built from points (a ten-thousandth of the usual length tolerance). A longer one runs at its own speed,
/// however small it is.
constexpr double shortest_moving_polygon = 1.0e-8;

/// Values per derivative order in the NURBS evaluation's result.
constexpr int nurbs_row = 6;

/// The segment holding `station` by bisection on the start stations: the last whose start is not above it
/// (so at a joint the later one), else the first. `segments` is not empty.
std::size_t bisected_segment(std::span<const LineSegment> segments, double station) {
    std::size_t low = 0;
    std::size_t high = segments.size();
    while (low + 1 < high) {
        const std::size_t middle = (low + high) / 2;
        if (segments[middle].s0 > station) {
            high = middle;
        } else {
            low = middle;
        }
    }
    return low;
}

/// The segment holding `station` as the length measures it: the first whose end is not below it (so at a
/// joint the earlier one), else the last. `segments` is not empty and their stations ascend.
std::size_t measured_segment(std::span<const LineSegment> segments, double station) {
    const auto found = std::partition_point(segments.begin(), segments.end(),
                                            [station](const LineSegment& segment) { return segment.s1 < station; });
    return found == segments.end() ? segments.size() - 1 : static_cast<std::size_t>(found - segments.begin());
}

/// The share of segment `segment`'s length that lies between `from` and `to` (stations).
double length_between(const LineSegment& segment, double from, double to) {
    const double span = segment.s1 - segment.s0;
    return span != 0 ? segment.du * (to - from) / span : 0;
}

int evaluate_straight(const Line& geometry, double station, const GeometryRequest& request, LinePoint& result) {
    if (geometry.geo.empty()) {
        return eval_code::failed;
    }
    const LineSegment& segment = geometry.geo.front();
    const double a = geometry.smin;
    const double b = geometry.smax;
    if (std::abs(b - a) > shortest_straight) {
        result.point = straight_point(segment.p0, segment.p1, a, b, station);
        result.tangent = segment.t0;
    } else {
        result.point = segment.p0;
    }
    if (request.length) {
        result.length = (station - request.length_origin) * segment.du / std::abs(b - a);
    }
    return eval_code::done;
}

int evaluate_segments(const Line& geometry, double station, const GeometryRequest& request, const Vec3& up,
                      LinePoint& result) {
    const std::span<const LineSegment> segments = geometry.geo;
    if (segments.empty()) {
        return eval_code::failed;
    }
    std::size_t index = 0;
    if (request.length) {
        index = measured_segment(segments, station);
        const LineSegment& segment = segments[index];
        result.length = request.length_sums[index] - length_between(segment, station, segment.s1);
    } else {
        index = bisected_segment(segments, station);
    }
    evaluate_segment(segments[index], station, up, request.order, result);
    return eval_code::done;
}

/// The NURBS span of `geometry` at `station`: its knots and control points, or nothing when the data do not
/// form a curve of the type.
std::optional<NurbsCurveSpan> nurbs_span(const Line& geometry, double station) {
    const int degree = geometry.degree;
    const int points = geometry.cpt_columns();
    const bool rational = geometry.type != line_type::nurbs;
    const int dimension = geometry.type == line_type::rational_nurbs_7 ? 6 : 3;
    if (degree < 1 || degree > nurbs_max_degree || points <= degree ||
        geometry.knot.size() < static_cast<std::size_t>(points + degree - 1) ||
        geometry.cpt_rows < dimension + (rational ? 1 : 0)) {
        return std::nullopt;
    }
    const int first = QDB_GEO_IS_IN_SPAN(station, geometry.knot, points, degree) - 1;
    if (first < 0 || first + degree >= points) {
        return std::nullopt;
    }
    return NurbsCurveSpan{dimension,
                          degree + 1,
                          rational,
                          geometry.cpt.data() + static_cast<std::size_t>(first * geometry.cpt_rows),
                          geometry.cpt_rows,
                          geometry.knot.data() + first};
}

int evaluate_nurbs(const Line& geometry, double station, const GeometryRequest& request, Vec3& up,
                   LinePoint& result) {
    const std::optional<NurbsCurveSpan> span = nurbs_span(geometry, station);
    std::array<double, 3 * nurbs_row> values{};
    if (!span ||
        nurbs_curve_span_derivs_moved(*span, station, values.data(), nurbs_row, request.order) != nurbs_status::done) {
        return eval_code::failed;
    }
    result.point = load3(values.data());
    if (request.order >= 1) {
        result.tangent = load3(values.data() + nurbs_row);
    }
    if (request.order >= 2) {
        result.second_derivative = load3(values.data() + 2 * nurbs_row);
    }
    if (geometry.type == line_type::rational_nurbs_7) {
        const Vec3 carried = load3(values.data() + 3);
        const double carried_length = length(carried);
        if (carried_length > 0) {
            up = carried / carried_length;
        }
    }
    if (request.length) {
        if (geometry.geo.empty()) {
            result.length = station;
        } else {
            const LineSegment& segment = geometry.geo[bisected_segment(geometry.geo, station)];
            result.length = length_between(segment, segment.s0, station) + segment.u0;
        }
    }
    return eval_code::done;
}

}  // namespace

namespace {

/// Calls `visit` with each control point of a NURBS line whose weight leaves it finite, in order.
template <typename Visit>
void visit_control_points(const Line& geometry, Visit visit) {
    const int rows = geometry.cpt_rows;
    const int weight_row = control_rows_for(geometry.type) - 1;
    if (rows < 3 || weight_row >= rows) {
        return;
    }
    for (int column = 0; column < geometry.cpt_columns(); ++column) {
        const Vec3 weighted{geometry.cpt_at(0, column), geometry.cpt_at(1, column), geometry.cpt_at(2, column)};
        const Vec3 point =
            geometry.type == line_type::nurbs ? weighted : weighted / geometry.cpt_at(weight_row, column);
        if (is_finite(point)) {
            visit(point);
        }
    }
}

}  // namespace

ControlPolygon control_polygon_of(const Line& geometry) {
    ControlPolygon polygon;
    std::optional<Vec3> previous;
    visit_control_points(geometry, [&](const Vec3& point) {
        if (previous) {
            polygon.length += length(point - *previous);
        }
        previous = point;
        polygon.largest_coordinate =
            std::max({polygon.largest_coordinate, std::fabs(point.x), std::fabs(point.y), std::fabs(point.z)});
    });
    return polygon;
}

double mean_speed(const LineView& line) {
    if (!is_nurbs_type(line.geometry->type)) {
        return 1;
    }
    const double domain = line.given->smax - line.given->smin;
    const double polygon = control_polygon(line).length;
    const double speed = polygon / domain;
    if (!std::isfinite(speed) || !(speed > 0)) {
        return domain;
    }
    return polygon < shortest_moving_polygon ? std::max(speed, std::min(domain, 1 / domain)) : speed;
}

std::optional<NurbsRoundingScale> nurbs_rounding_scale(const Line& geometry, double station) {
    const std::optional<NurbsCurveSpan> span = nurbs_span(geometry, station);
    if (!span) {
        return std::nullopt;
    }
    const int degree = span->order - 1;
    NurbsRoundingScale scale{span->knots[degree] - span->knots[degree - 1], 1};
    if (!span->rational) {
        return scale;
    }
    // The weight follows the coordinates of each control point; alone it is a curve of one coordinate.
    NurbsCurveSpan weights = *span;
    weights.dim = 1;
    weights.rational = false;
    weights.ctrl += span->dim;
    double weight = 0;
    if (nurbs_curve_span_derivs(weights, station, &weight, 1, 0) != nurbs_status::done) {
        return std::nullopt;
    }
    double largest = 0;
    for (int k = 0; k < span->order; ++k) {
        largest = std::max(largest, std::fabs(weights.ctrl[static_cast<std::ptrdiff_t>(k) * span->stride]));
    }
    const double spread = largest / std::fabs(weight);
    if (std::isfinite(spread) && spread > 1) {
        scale.weight_spread = spread;
    }
    return scale;
}

Vec3 straight_point(const Vec3& start, const Vec3& end, double a, double b, double station) {
    const double t = (station - a) / (b - a);
    if (t > 0 && t < 1) {
        return (start * (b - station) + end * (station - a)) / (b - a);
    }
    return t <= 0 ? start + t * (end - start) : end + ((station - b) / (b - a)) * (end - start);
}

int evaluate_geometry(const Line& geometry, double station, const GeometryRequest& request, Vec3& up,
                      LinePoint& result) {
    result.point = {};
    result.tangent = {};
    result.second_derivative = {};
    if (geometry.type == line_type::straight) {
        return evaluate_straight(geometry, station, request, result);
    }
    if (geometry.type >= line_type::arcs && geometry.type <= line_type::largest_segment_type) {
        return evaluate_segments(geometry, station, request, up, result);
    }
    if (is_nurbs_type(geometry.type)) {
        return evaluate_nurbs(geometry, station, request, up, result);
    }
    return eval_code::failed;
}

}  // namespace qvx::geo
