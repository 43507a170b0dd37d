// The definition data of straight, circular and NURBS lines.

#include "qvx/geo/evaluation/line_definition.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <vector>

#include "qvx/geo/evaluation/conventions.h"
#include "qvx/geo/evaluation/line_evaluation.h"
#include "qvx/geo/numeric/circle_centres.h"
#include "qvx/geo/storage/line_reading.h"

namespace qvx::geo {

namespace {

/// The ends of a line, their tangents, and the circle they define.
struct EndData {
    Vec3 start;
    Vec3 start_tangent;
    Vec3 end;
    Vec3 end_tangent;
    double radius = 0;  ///< the stored radius of an arc, else 0
    Vec3 normal;
    TangentArcCentre<double> centre;
};

/// The status of the centre construction for end directions that are parallel and point the same way.
constexpr int same_direction = -4;
/// A stored radius is kept while the ends lie within this share of it from the fitted centre.
constexpr double radius_agreement = 0.05;
/// A control point's weight is divided out when it is above this.
constexpr double least_weight = 1e-8;

void evaluate_ends(const Line& item, EndData& ends) {
    const LineView line = view_line(&item);
    LinePoint point;
    QDB_GEO_GAXIS8(line, Options(), item.smin, {.tangent = true}, point);
    ends.start = point.point;
    ends.start_tangent = point.tangent;
    QDB_GEO_GAXIS8(line, Options(), item.smax, {.tangent = true}, point);
    ends.end = point.point;
    ends.end_tangent = point.tangent;
}

/// `normal` turned towards the side the line bends to at its start: the centre's construction moves the ends
/// by the stored radius to the left of their tangents about the normal it is given, and an arc that turns
/// clockwise about the z reference (a negative radius, or a mirrored arc, which keeps its radius) bends to
/// the right. The normal as given where the line cannot be evaluated there or does not bend.
Vec3 normal_towards_bend(const Line& item, const Vec3& normal) {
    LinePoint start;
    if (is_failure(QDB_GEO_GAXIS8(view_line(&item), Options(), item.smin, {.tangent = true, .second_derivative = true},
                                  start))) {
        return normal;
    }
    return dot(cross(normal, start.tangent), start.second_derivative) < 0 ? -1.0 * normal : normal;
}

EndData end_data(const Line& item, int options) {
    const Line& geometry = chain_end(item);
    EndData ends;
    const bool evaluated = (options & definition_option::evaluated_ends) != 0 && item.kind == line_kind::structural;
    if (evaluated || geometry.geo.empty()) {
        evaluate_ends(item, ends);
    } else {
        ends.start = geometry.geo.front().p0;
        ends.start_tangent = geometry.geo.front().t0;
        ends.end = geometry.geo.back().p1;
        ends.end_tangent = geometry.geo.back().t1;
    }
    if (geometry.type == line_type::arcs && !geometry.geo.empty()) {
        ends.radius = std::fabs(geometry.geo.front().radius);
    }
    ends.normal = geometry.tnorm;
    const Vec3 turning_normal = ends.radius != 0 ? normal_towards_bend(item, ends.normal) : ends.normal;
    ends.centre =
        QDB_GEOX_DCENTER4(ends.start, ends.end, ends.start_tangent, ends.end_tangent, ends.radius, turning_normal);
    return ends;
}

/// Whether the centre construction failed other than by parallel end directions.
bool no_centre(const EndData& ends) {
    return ends.centre.status < 0 && ends.centre.status != same_direction;
}

template <class Real>
LineCircle<Real> narrowed(const LineCircle<double>& wide) {
    return {convert<Real>(wide.start), convert<Real>(wide.end), convert<Real>(wide.centre),
            static_cast<Real>(wide.radius), convert<Real>(wide.normal)};
}

void copy_knots(const Line& geometry, NurbsArrays<double>& arrays) {
    const int stored = static_cast<int>(geometry.knot.size());
    const int count = std::clamp(std::min(arrays.knot_count, static_cast<int>(arrays.knots.size())), 0, stored);
    std::copy_n(geometry.knot.begin(), count, arrays.knots.begin());
    arrays.knot_count = count;
}

void copy_control_points(const Line& geometry, int options, NurbsArrays<double>& arrays) {
    const int stored = geometry.cpt_columns();
    const int count = std::clamp(std::min(arrays.point_count, static_cast<int>(arrays.points.size())), 0, stored);
    const bool with_weights = geometry.cpt_rows > 3;
    for (int column = 0; column < count; ++column) {
        std::array<double, 4>& point = arrays.points[static_cast<std::size_t>(column)];
        for (int row = 0; row < 3; ++row) {
            point[static_cast<std::size_t>(row)] = geometry.cpt_at(row, column);
        }
        if (!with_weights) {
            continue;
        }
        const double weight = geometry.cpt_at(geometry.cpt_rows - 1, column);
        point[3] = weight;
        if ((options & definition_option::weighted) == 0 && weight > least_weight) {
            for (int row = 0; row < 3; ++row) {
                point[static_cast<std::size_t>(row)] /= weight;
            }
        }
    }
    if (!with_weights) {
        for (std::array<double, 4>& point : arrays.points) {
            point[3] = 1;
        }
    }
    arrays.point_count = count;
}

/// Whether the first `point_count` control points and `knot_count` knots given are finite in single precision.
bool single_precision_data(const std::vector<std::array<double, 4>>& points, int point_count,
                           const std::vector<double>& knots, int knot_count) {
    const auto narrowable = [](double value) { return std::isfinite(static_cast<float>(value)); };
    return std::all_of(points.begin(), points.begin() + point_count,
                       [&](const std::array<double, 4>& point) { return std::ranges::all_of(point, narrowable); }) &&
           std::all_of(knots.begin(), knots.begin() + knot_count, narrowable);
}

}  // namespace

int QDB_GEO_GET_GLN_CIRCLE8(const Line* item, int options, LineCircle<double>& result) {
    if (!item) {
        return eval_code::failed;
    }
    const EndData ends = end_data(*item, options);
    int code = chain_end(*item).type == line_type::arcs ? circle_code::arc : circle_code::not_arc;
    result.start = ends.start;
    result.end = ends.end;
    result.normal = ends.normal;
    if (ends.centre.status < 0) {
        result.centre = {};
        result.radius = std::numeric_limits<double>::max();
        return code | (ends.centre.status == same_direction ? circle_code::parallel_ends : circle_code::no_centre);
    }
    const Vec3 centre = ends.centre.centre.value_or(Vec3{});
    const double mean = (length(ends.start - centre) + length(ends.end - centre)) / 2;
    result.centre = centre;
    result.radius = std::fabs(ends.radius - mean) > radius_agreement * mean ? mean : ends.radius;
    return code;
}

int QDB_GEO_GET_GLN_CIRCLE2(const Line* item, int options, LineCircle<float>& result) {
    LineCircle<double> wide;
    const int code = QDB_GEO_GET_GLN_CIRCLE8(item, options, wide);
    if (code == eval_code::failed) {
        return code;
    }
    // The radius of no circle is the largest double, infinite as a float.
    if (!all_finite_floats(wide.start, wide.end, wide.centre, wide.normal)) {
        return eval_code::failed;
    }
    result = narrowed<float>(wide);
    return code;
}

int QDB_GEO_GET_GLN_CIRCLE1(std::span<const int> descriptor, int options, LineCircle<float>& result) {
    return QDB_GEO_GET_GLN_CIRCLE2(QDB_GEO_GET_GLN_ITEM(descriptor).get(), options, result);
}

int QDB_GEO_GET_GLN_STRAIGHT1(std::span<const int> descriptor, int options, Vector3<float>& start,
                              Vector3<float>& end) {
    const LineHandle item = QDB_GEO_GET_GLN_ITEM(descriptor);
    if (!item) {
        return eval_code::failed;
    }
    const EndData ends = end_data(*item, options);
    if (!all_finite_floats(ends.start, ends.end)) {
        return eval_code::failed;
    }
    start = convert<float>(ends.start);
    end = convert<float>(ends.end);
    const int code = item->type == line_type::straight ? circle_code::arc : circle_code::not_arc;
    return no_centre(ends) ? code + circle_code::no_centre : code;
}

int QDB_GEO_GET_GLN_NURBS8(const Line* item, int options, NurbsArrays<double>& arrays) {
    arrays.degree = 0;
    if (!item) {
        return eval_code::failed;
    }
    // The NURBS data are the geometry's, at the end of the item's own reference chain.
    const Line& geometry = chain_end(*item);
    if (geometry.cpt.empty()) {
        return no_nurbs_data;
    }
    if (arrays.point_count == 0 && arrays.knot_count == 0) {
        arrays.degree = geometry.degree;
        arrays.point_count = geometry.cpt_columns();
        arrays.knot_count = static_cast<int>(geometry.knot.size());
        return eval_code::done;
    }
    arrays.degree = geometry.degree;
    if (geometry.cpt_rows < 3) {
        return no_nurbs_data;
    }
    copy_control_points(geometry, options, arrays);
    copy_knots(geometry, arrays);
    return eval_code::done;
}

int QDB_GEO_GET_GLN_NURBS2(const Line* item, int options, NurbsArrays<float>& arrays) {
    const bool query = arrays.point_count < 1;
    std::vector<std::array<double, 4>> points(query ? 0 : arrays.points.size());
    std::vector<double> knots(query ? 0 : arrays.knots.size());
    NurbsArrays<double> wide{0, points, query ? 0 : arrays.point_count, knots, query ? 0 : arrays.knot_count};
    const int code = QDB_GEO_GET_GLN_NURBS8(item, options, wide);
    arrays.degree = wide.degree;
    if (code != eval_code::done) {
        return code;
    }
    if (!query && !single_precision_data(points, wide.point_count, knots, wide.knot_count)) {
        arrays.degree = 0;
        return eval_code::failed;
    }
    arrays.point_count = wide.point_count;
    arrays.knot_count = wide.knot_count;
    if (!query) {
        for (std::size_t column = 0; column < static_cast<std::size_t>(wide.point_count); ++column) {
            std::transform(points[column].begin(), points[column].end(), arrays.points[column].begin(),
                           [](double value) { return static_cast<float>(value); });
        }
        std::transform(knots.begin(), knots.begin() + wide.knot_count, arrays.knots.begin(),
                       [](double value) { return static_cast<float>(value); });
    }
    return code;
}

int QDB_GEO_GET_GLN_NURBS1(std::span<const int> descriptor, int options, NurbsArrays<float>& arrays) {
    return QDB_GEO_GET_GLN_NURBS2(QDB_GEO_GET_GLN_ITEM(descriptor).get(), options, arrays);
}

}  // namespace qvx::geo
