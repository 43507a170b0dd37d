// A polyline or a global cubic spline through points.

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "curves/local_tangents.h"
#include "curves/nurbs_steps.h"
#include "qvx/geo/curves/line_interpolation.h"

namespace qvx::geo {
namespace {

using curves::NurbsGeometry;

// Parameters whose first and last values lie closer than this are treated as if none had been
// given.
constexpr double shortest_parameter_range = 1.0e-8f;
// The flag the interpolation reserves for parameters it was given.
constexpr int given_parameters = interpolation_flag::given_parameters;

std::size_t columns_size(int columns) {
    return 3 * static_cast<std::size_t>(columns);
}

// Only the first n values count, and extra ones are ignored. The n >= 1 test must come before the
// index n - 1, which would wrap around for n = 0. The range is taken without sign, so falling
// values also pass here.
bool parameters_usable(const std::optional<std::span<const double>>& parameters, int n) {
    return parameters && static_cast<int>(parameters->size()) >= n && n >= 1 &&
           std::abs((*parameters)[static_cast<std::size_t>(n - 1)] - parameters->front()) >= shortest_parameter_range;
}

// The capacity must be at least the number of points, or the copy runs past the end; columns
// beyond the points stay zero.
std::vector<double> xyz_columns(const PointList& points, int capacity) {
    std::vector<double> values(columns_size(capacity), 0.0);
    for (int column = 0; column < points.columns(); ++column) {
        std::copy_n(points.column(column), 3, values.begin() + static_cast<std::ptrdiff_t>(columns_size(column)));
    }
    return values;
}

NurbsGeometry polyline(const PointList& points, const std::optional<std::span<const double>>& parameters) {
    const int n = points.columns();
    NurbsGeometry geometry;
    geometry.count = n;
    geometry.control_points = xyz_columns(points, n);
    if (parameters_usable(parameters, n)) {
        geometry.knots.assign(parameters->begin(), parameters->begin() + n);
    } else {
        // Without usable parameters the knots are the running chord lengths: points (0,0,0),
        // (3,4,0) and (3,4,2) give 0, 5, 7.
        geometry.knots.assign(static_cast<std::size_t>(n), 0.0);
        for (int k = 1; k < n; ++k) {
            geometry.knots[static_cast<std::size_t>(k)] = geometry.knots[static_cast<std::size_t>(k - 1)] +
                                                          length(load3(points.column(k)) - load3(points.column(k - 1)));
        }
    }
    return geometry;
}

std::optional<NurbsGeometry> global_spline(int flags, const PointList& points,
                                           const std::optional<std::span<const double>>& parameters) {
    const int n = points.columns();
    CurveHeader header;
    // The caller's flag is dropped and set again only once usable parameters are copied, so the
    // zeros in the knots are not announced as given parameters.
    header.FLAGS = flags & ~given_parameters;
    header.N = n;
    // Room for two control points more than there are points, and for the knots of a cubic through
    // them: 5 points give 7 columns and 7 + 3 - 1 = 9 knots.
    std::vector<double> control_points = xyz_columns(points, n + 2);
    std::vector<double> knots(static_cast<std::size_t>(n + 4), 0.0);
    if (parameters_usable(parameters, n)) {
        std::copy_n(parameters->begin(), n, knots.begin());
        header.FLAGS |= given_parameters;
    }
    if (QDB_GEOX_GAXINTER(header, PointColumns{control_points, 3}, knots) > 127) {
        return std::nullopt;
    }
    NurbsGeometry geometry;
    geometry.count = header.N;
    geometry.degree = header.DEG;
    // The header now holds the resulting count and degree, so both arrays are cut to the sizes
    // these imply.
    control_points.resize(columns_size(header.N));
    knots.resize(static_cast<std::size_t>(header.N + header.DEG - 1));
    geometry.control_points = std::move(control_points);
    geometry.knots = std::move(knots);
    return geometry;
}

}  // namespace

GeoStatus QDB_GEO_GLN_SPLINEINTER(Line& line, int flags, int mode, const PointList& points,
                                  std::optional<std::span<const double>> parameters) {
    Line& target = chain_end(line);
    if (points.rows < 3 || points.columns() < 2 || !xyz_finite(points, points.columns()) ||
        !used_values_finite(parameters, points.columns())) {
        return GeoStatus::failed;
    }
    if (parameters_usable(parameters, points.columns()) &&
        !curves::parameters_follow_points(points, *parameters, points.columns(), 3)) {
        return GeoStatus::failed;
    }
    // Zero and negative modes select the global spline. Any other unhandled mode, or given
    // tangents with the global one, leaves the geometry empty and fails below.
    const int chosen_mode = mode <= 0 ? spline_mode::global : mode;
    std::optional<NurbsGeometry> geometry;
    if (chosen_mode == spline_mode::polyline) {
        geometry = polyline(points, parameters);
    } else if (chosen_mode == spline_mode::global && (flags & interpolation_flag::given_tangents) == 0) {
        geometry = global_spline(flags, points, parameters);
    }
    if (!geometry) {
        return GeoStatus::failed;
    }
    // The division comes before the installation, so a curve that cannot be divided leaves the
    // target's geometry as it was.
    curves::ArcLengthDivision division = curves::divide_by_arc_length(geometry->view(target.tnorm));
    if (division.status != GeoStatus::ok) {
        return GeoStatus::failed;
    }
    curves::install(target, std::move(*geometry), std::move(division.segments));
    // Unless the caller keeps the parameters, they shape the curve but its domain becomes 0 to its
    // arc length, which is set whenever the status is ok.
    if ((flags & line_interpolation::keep_parameters) == 0) {
        curves::map_line_domain(target, 0.0, *division.length);
    }
    return GeoStatus::ok;
}

}  // namespace qvx::geo
