// A NURBS line from a degree, control points and knots, and the box of a line.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <optional>
#include <utility>

#include "curves/nurbs_geometry.h"
#include "curves/nurbs_steps.h"
#include "qvx/geo/curves/nurbs_lines.h"
#include "qvx/geo/evaluation/arc_pieces.h"
#include "qvx/geo/evaluation/line_boxes.h"
#include "qvx/geo/numeric/knot_spans.h"

namespace qvx::geo {
namespace {

using curves::NurbsGeometry;

constexpr double smallest_knot_tolerance = 1.0e-8f;
constexpr double relative_knot_tolerance = 1.0e-7f;
constexpr double shortest_curve = 1.0e-8f;

// The type the rows allow at most, 0 for fewer than 3 rows.
int highest_type(int rows) {
    if (rows >= 7) {
        return line_type::rational_nurbs_7;
    }
    if (rows >= 4) {
        return line_type::rational_nurbs;
    }
    return rows == 3 ? line_type::nurbs : 0;
}

int chosen_type(int options, int highest) {
    const int requested = options & nurbs_setup::type_bits;
    return requested >= line_type::nurbs && requested < highest ? requested : highest;
}

// The stored knots of n control points and degree p from the given ones (see QDB_GEO_GLN_SETUPNURBS).
std::vector<double> clamped_knots(std::span<const double> given, int n, int p) {
    const int m = static_cast<int>(given.size());
    double tolerance = smallest_knot_tolerance;
    if (m > 0) {
        const auto [low, high] = std::minmax_element(given.begin(), given.end());
        tolerance = std::max(smallest_knot_tolerance, relative_knot_tolerance * (*high - *low));
    }
    auto g = [&](int i) { return given[static_cast<std::size_t>(i - 1)]; };
    int a = 1;
    int b = m;
    if (m > 2) {
        a = p;
        for (int i = 1; i <= p - 1 && i < m; ++i) {
            if (std::abs(g(i + 1) - g(i)) > tolerance) {
                a = i;
                break;
            }
        }
        for (int steps = 0; steps < p - 1 && b > 1 && std::abs(g(b) - g(b - 1)) <= tolerance; ++steps) {
            --b;
        }
    }
    std::vector<double> knots(static_cast<std::size_t>(n + p - 1), 0.0);
    auto K = [&](int i) -> double& { return knots[static_cast<std::size_t>(i - 1)]; };
    if (b - a + 1 >= n - p + 1) {
        for (int i = 0; i <= n - p; ++i) {
            K(p + i) = g(a + i);
        }
    } else {
        const double from = b >= a && m > 0 ? g(a) : 0.0;
        const double to = b > a ? g(b) : from + 1.0;
        for (int i = 0; i <= n - p; ++i) {
            K(p + i) = from + (i * (to - from)) / (n - p);
        }
    }
    for (int i = 1; i <= p - 1; ++i) {
        K(i) = K(p);
        K(n + i) = K(n);
    }
    return knots;
}

NurbsGeometry nurbs_geometry(int options, int degree, const PointList& points, std::span<const double> knots) {
    NurbsGeometry geometry;
    const int n = points.columns();
    geometry.count = n;
    geometry.degree = std::min(std::max(degree, 1), n - 1);
    geometry.type = chosen_type(options, highest_type(points.rows));
    geometry.rows = control_rows_for(geometry.type);
    geometry.knots = clamped_knots(knots, n, geometry.degree);
    const int d = geometry.rows;
    geometry.control_points.resize(static_cast<std::size_t>(d) * static_cast<std::size_t>(n));
    for (int column = 0; column < n; ++column) {
        const double* source = points.column(column);
        double* target = geometry.control_points.data() + static_cast<std::ptrdiff_t>(column) * d;
        std::copy(source, source + d, target);
        if (d > 3 && (options & nurbs_setup::homogeneous) == 0) {
            for (int row = 0; row < d - 1; ++row) {
                target[row] *= target[d - 1];
            }
        }
    }
    return geometry;
}

bool weights_of_both_signs(const Line& line) {
    return curves::weights_of_both_signs(line.cpt, line.cpt_rows, line.type, line.nseg);
}

// Whether the box of the line's control points or segment Bezier points would miss its curve, which the box of its
// pieces holds: the cubic through the ends of an arc or transition of more than half a turn, with their tangents,
// no longer follows it (a whole circle's box was a line along its tangent), and weights of both signs take a curve
// outside its control points.
bool boxed_in_pieces(const Line& line) {
    if (!line.cpt.empty()) {
        return weights_of_both_signs(line);
    }
    return std::ranges::any_of(
        line.geo, [](const LineSegment& segment) { return arc_piece_count(segment, segment.s0, segment.s1) > 1; });
}

/// Control point `column` of `geometry` in space: its coordinates divided by its weight in the rational forms.
Vec3 control_point(const NurbsGeometry& geometry, int column) {
    const double* values = geometry.control_points.data() + static_cast<std::ptrdiff_t>(column) * geometry.rows;
    const double weight = geometry.rows > 3 ? values[geometry.rows - 1] : 1.0;
    return Vec3{values[0], values[1], values[2]} / weight;
}

/// Whether the curve of `geometry` breaks at an inside knot. A knot repeated more times than the degree ends the
/// spans before it at one control point and starts those after it at a later one, so that the curve jumps there
/// from one to the other, unless they are one point: apart by less than the shortest curve the set-up takes, which
/// is the rounding of one point written twice.
bool breaks_at_a_knot(const NurbsGeometry& geometry) {
    const std::vector<double>& knots = geometry.knots;
    const int p = geometry.degree;
    const auto first = static_cast<std::size_t>(p - 1);              // the domain's start
    const auto last = static_cast<std::size_t>(geometry.count - 1);  // its end
    for (std::size_t start = first + 1; start < last;) {
        std::size_t end = start;
        while (end + 1 < last && knots[end + 1] == knots[start]) {
            ++end;
        }
        const auto repeats = static_cast<int>(end - start + 1);
        if (repeats > p && knots[start] > knots[first] && knots[start] < knots[last]) {
            const auto before = static_cast<int>(start);
            const Vec3 jump = control_point(geometry, before + repeats - p) - control_point(geometry, before);
            if (!(length(jump) < shortest_curve)) {
                return true;
            }
        }
        start = end + 1;
    }
    return false;
}

}  // namespace

GeoStatus QDB_GEO_GLN_SETUPNURBS(Line& line, int options, int degree, const PointList& points,
                                 std::span<const double> knots) {
    if (points.rows < 3 || points.columns() < 2 || !knots_in_order(knots)) {
        return GeoStatus::failed;
    }
    const int rows_read = control_rows_for(chosen_type(options, highest_type(points.rows)));
    if (!leading_rows_finite(points, rows_read, points.columns())) {
        return GeoStatus::failed;
    }
    NurbsGeometry geometry = nurbs_geometry(options, degree, points, knots);
    if (breaks_at_a_knot(geometry)) {
        return GeoStatus::failed;
    }
    curves::install(line, std::move(geometry), {});
    const SegmentSetUp segments = QDB_GEO_GLN_SETUPSEGMENTS(line);
    if (segments.status != GeoStatus::ok || *segments.length < shortest_curve) {
        return GeoStatus::failed;
    }
    if ((options & nurbs_setup::keep_parameters) == 0) {
        curves::map_line_domain(line, 0.0, *segments.length);
    }
    if (weights_of_both_signs(line)) {
        QDB_GEO_GLN_UPDATEBBOX(line);
    }
    return GeoStatus::ok;
}

void QDB_GEO_GLN_UPDATEBBOX(Line& line) {
    if (!line.cpt.empty()) {
        line.cbox = curves::control_point_box(line.cpt, line.cpt_rows, line.type, line.nseg);
    } else if (!line.geo.empty()) {
        line.cbox = curves::segment_box(line.geo, line.nseg);
    } else {
        line.cbox = {};
        return;
    }
    if (!boxed_in_pieces(line)) {
        return;
    }
    // Weights of both signs: the hulls of the curve's own pieces. The segments' box, which follows the curve only
    // as far as their cubics do, missed a sharp bulge where the weights' blend comes near 0 by a seventh of the
    // line's size; it serves where the curve goes through infinity.
    const std::optional<curves::NurbsView> curve = curves::nurbs_view(line);
    if (const std::optional<ItemBox> hull = curve ? curves::rational_curve_box(*curve) : std::nullopt) {
        line.cbox = *hull;
    } else if (!line.geo.empty()) {
        if (const std::optional<ItemBox> pieces = QDB_GEO_BBOX8(view_line(&line))) {
            line.cbox = *pieces;
        }
    }
}

}  // namespace qvx::geo
