// A C1 cubic through points, one Bezier arc a span, from given or estimated tangents.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "curves/local_tangents.h"
#include "curves/nurbs_steps.h"
#include "qvx/geo/curves/line_interpolation.h"
#include "qvx/geo/numeric/tolerances.h"
#include "qvx/geo/numeric/vector_algebra.h"

namespace qvx::geo {
namespace {

using curves::NurbsGeometry;

constexpr double duplicate_fraction = 1.0e-4f;
constexpr double equal_parameters = 1.0e-10f;
constexpr double no_tangent = 1.0e-10f;

Vec3 point_of(const PointColumns& points, int column) {
    return load3(curves::view_of(points).column(column));
}

// Drops every point closer than `threshold` (over all rows) to the last one kept, from the points, their
// parameters and tangents and the caller's tangents; returns the number kept.
int drop_duplicates(PointColumns& points, std::vector<double>& parameters, std::vector<Vec3>& tangents,
                    std::optional<PointColumns>& given_tangents, int n, double threshold) {
    int kept = 0;
    for (int column = 1; column < n; ++column) {
        if (curves::distance(points, column, kept) < threshold) {
            continue;
        }
        ++kept;
        if (kept == column) {
            continue;
        }
        std::copy_n(points.column(column), points.rows, points.column(kept));
        parameters[static_cast<std::size_t>(kept)] = parameters[static_cast<std::size_t>(column)];
        tangents[static_cast<std::size_t>(kept)] = tangents[static_cast<std::size_t>(column)];
        if (given_tangents) {
            std::copy_n(given_tangents->column(column), given_tangents->rows, given_tangents->column(kept));
        }
    }
    return n > 0 ? kept + 1 : 0;
}

// A given tangent with the length `speed`, however long it is, unless it is to keep its own.
Vec3 with_speed(const Vec3& tangent, double speed, bool as_given) {
    return as_given ? tangent : over_length(tangent) * speed;
}

// The tangent at an end without one: the end span a parabola, or with zero second derivative at the end.
Vec3 end_tangent(const Vec3& chord_speed, const Vec3& neighbour, int n, bool natural) {
    if (n == 2) {
        return chord_speed;
    }
    return natural ? 1.5 * chord_speed - 0.5 * neighbour : 2.0 * chord_speed - neighbour;
}

// The tangents at the points, or nothing when an end tangent would divide by a parameter step of zero.
std::optional<std::vector<Vec3>> point_tangents(int flags, const PointColumns& points, const std::vector<double>& u,
                                                std::vector<Vec3> tangents, int n) {
    const bool as_given = (flags & line_interpolation::tangents_as_given) != 0;
    auto P = [&](int k) { return point_of(points, k); };
    for (int k = 1; k + 1 < n; ++k) {
        const double d0 = u[static_cast<std::size_t>(k)] - u[static_cast<std::size_t>(k - 1)];
        const double d1 = u[static_cast<std::size_t>(k + 1)] - u[static_cast<std::size_t>(k)];
        if (std::abs(d0) < equal_parameters || std::abs(d1) < equal_parameters) {
            continue;
        }
        Vec3& tangent = tangents[static_cast<std::size_t>(k)];
        if (length(tangent) > no_tangent) {
            const double speed = 0.5 * curves::unbounded_length(P(k) - P(k - 1)) / d0 +
                                 0.5 * curves::unbounded_length(P(k + 1) - P(k)) / d1;
            tangent = with_speed(tangent, speed, as_given);
        } else {
            tangent = curves::parabola_tangent(P(k - 1), P(k), P(k + 1), d0, d1);
        }
    }
    const bool natural = (flags & line_interpolation::natural_ends) != 0;
    const struct { int end, inner; } ends[] = {{0, 1}, {n - 1, n - 2}};
    for (const auto& [end, inner] : ends) {
        Vec3& tangent = tangents[static_cast<std::size_t>(end)];
        if (length(tangent) > no_tangent && as_given) {
            continue;
        }
        const double d = end == 0 ? u[1] - u[0] : u[static_cast<std::size_t>(end)] - u[static_cast<std::size_t>(inner)];
        if (std::abs(d) < equal_parameters) {
            return std::nullopt;
        }
        const Vec3 chord = end == 0 ? P(1) - P(0) : P(end) - P(inner);
        // The end span is laid with its inner tangent within its chord; a parabola or a natural end through the
        // longer one would start off backwards and run before its end point.
        const Vec3& inner_tangent = tangents[static_cast<std::size_t>(inner)];
        const double chord_length = curves::unbounded_length(chord);
        const Vec3 neighbour = as_given ? inner_tangent : curves::within_chord(inner_tangent, d, chord_length);
        tangent = length(tangent) > no_tangent ? with_speed(tangent, chord_length / d, false)
                                               : end_tangent(chord / d, neighbour, n, natural);
    }
    return tangents;
}

// The Bezier arcs of the spans as a cubic with double interior knots, its control points with a row of ones;
// with `bounded` each handle stays within its span's chord. A double knot leaves the point between its two
// handles where they divide in the ratio of the parameter steps, which is the point itself only while both
// spans leave it at the same speed: where the bound shortened one side, the point is held as a control point
// of its own under a triple knot.
NurbsGeometry bezier_spans(const PointColumns& points, const std::vector<double>& u, const std::vector<Vec3>& t, int n,
                           bool bounded) {
    NurbsGeometry geometry;
    geometry.degree = 3;
    geometry.rows = 4;
    geometry.control_points.reserve(12 * static_cast<std::size_t>(n));
    auto add = [&](const Vec3& point) {
        geometry.control_points.insert(geometry.control_points.end(), {point.x, point.y, point.z, 1.0});
    };
    geometry.knots = {u[0], u[0], u[0]};
    add(point_of(points, 0));
    Vec3 arriving;
    for (int k = 0; k + 1 < n; ++k) {
        const std::size_t i = static_cast<std::size_t>(k);
        const double step = u[i + 1] - u[i];
        const double chord = curves::unbounded_length(point_of(points, k + 1) - point_of(points, k));
        const Vec3 start = bounded ? curves::within_chord(t[i], step, chord) : t[i];
        const Vec3 end = bounded ? curves::within_chord(t[i + 1], step, chord) : t[i + 1];
        if (k > 0 && !(start == arriving)) {
            add(point_of(points, k));
            geometry.knots.push_back(u[i]);
        }
        add(point_of(points, k) + start * (step / 3));
        add(point_of(points, k + 1) - end * (step / 3));
        geometry.knots.insert(geometry.knots.end(), {u[i + 1], u[i + 1]});
        arriving = end;
    }
    add(point_of(points, n - 1));
    geometry.knots.push_back(u[static_cast<std::size_t>(n - 1)]);
    geometry.count = static_cast<int>(geometry.control_points.size() / 4);
    return geometry;
}

}  // namespace

GeoStatus QDB_GEO_GLN_LOCALINTER(Line& line, int flags, PointColumns points, std::optional<PointColumns> tangents,
                                 std::optional<std::span<const double>> parameters) {
    Line& target = chain_end(line);
    int n = points.columns();
    if (tangents && (tangents->rows < 3 || tangents->columns() < n)) {
        tangents.reset();
    }
    // Every row of the points takes part in their distances; of the tangents only x, y and z are read.
    if (points.rows < 3 || n < 2 || !all_finite(points.values) ||
        (tangents && !xyz_finite(PointList{tangents->values, tangents->rows}, n)) ||
        !used_values_finite(parameters, n)) {
        return GeoStatus::failed;
    }
    std::vector<double> u = parameters && static_cast<int>(parameters->size()) >= n
                                ? std::vector<double>(parameters->begin(), parameters->begin() + n)
                                : curves::centripetal_parameters(points, n);
    std::vector<Vec3> given(static_cast<std::size_t>(n));
    if (tangents) {
        for (int k = 0; k < n; ++k) {
            given[static_cast<std::size_t>(k)] = load3(tangents->column(k));
        }
    }
    n = drop_duplicates(points, u, given, tangents, n, duplicate_fraction * QDB_GEOX_GET_LTOL());
    if (n < 2 || !curves::parameters_follow_points(points, u, n)) {
        return GeoStatus::failed;
    }
    const auto t = point_tangents(flags, points, u, std::move(given), n);
    if (!t) {
        return GeoStatus::failed;
    }
    // Tangents taken as given keep their handles, however far they reach.
    NurbsGeometry geometry = bezier_spans(points, u, *t, n, (flags & line_interpolation::tangents_as_given) == 0);
    curves::ArcLengthDivision division = curves::divide_by_arc_length(geometry.view(target.tnorm));
    if (division.status != GeoStatus::ok) {
        return GeoStatus::failed;
    }
    curves::install(target, std::move(geometry), std::move(division.segments));
    if ((flags & line_interpolation::keep_parameters) == 0) {
        curves::map_line_domain(target, 0.0, *division.length);
    }
    return GeoStatus::ok;
}

}  // namespace qvx::geo
