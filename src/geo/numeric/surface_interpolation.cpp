/*
 * Fits a tensor-product spline surface through a grid of points by running the curve interpolation
 * twice, first along u on each row of points, then along v on the control points the first pass
 * left. Both passes work in place on a private copy of the grid, and each line hands its knots to
 * the next as parameters. The knots of the lines are summed and averaged into one list per
 * direction. Grid and knots reach the caller only once everything has succeeded, while the
 * header's result words are zeroed early.
 */
#include <algorithm>
#include <cstddef>
#include <vector>

#include "qvx/geo/numeric/interpolation.h"
#include "qvx/geo/numeric/vector.h"

namespace qvx::geo {
namespace {

constexpr std::size_t area_header_words = 16;

// The sizes along one direction of a grid with `points` points.
struct DirectionSizes {
    int control_points;
    int knots;
    int degree;
};

// Expects at least 2 points. Two points give degree 1 with 2 control points and 2 knots, three
// give degree 2 with 3 and 4. From four on the degree stays 3 and two control points are added: 5
// points give 7 control points and 9 knots. The knot count is two below the textbook control
// points + degree + 1.
DirectionSizes sizes_for(int points) {
    const int degree = std::min(points - 1, 3);
    const int control_points = points < 4 ? points : points + 2;
    return {control_points, degree - 1 + control_points, degree};
}

// Interpolates `count` points taken from `grid` at `first` + i `stride` (values apart) in place, with
// `parameters` as the parameter and knot list.
int interpolate_line(std::vector<double>& grid, int rows, std::size_t first, std::size_t stride, int count,
                     int columns_available, int flags, std::vector<double>& parameters) {
    // Sized for the control points, not just the `count` points, since the result can be two
    // columns longer than the input.
    std::vector<double> line(static_cast<std::size_t>(columns_available) * static_cast<std::size_t>(rows));
    for (int i = 0; i < columns_available; ++i) {
        std::copy_n(grid.begin() + static_cast<long>(first + static_cast<std::size_t>(i) * stride), rows,
                    line.begin() + static_cast<long>(i) * rows);
    }
    CurveHeader header{flags & ~interpolation_flag::given_tangents, count, 0, 0};
    const int status = QDB_GEOX_GAXINTER(header, PointColumns{line, rows}, parameters);
    // Statuses up to 127 count as success. On failure the line is not copied back, so the grid
    // keeps its old values here.
    if (status > 127) {
        return std::max(status, static_cast<int>(interpolation_status::not_possible));
    }
    for (int i = 0; i < columns_available; ++i) {
        std::copy_n(line.begin() + static_cast<long>(i) * rows, rows,
                    grid.begin() + static_cast<long>(first + static_cast<std::size_t>(i) * stride));
    }
    return status;
}

// One direction of the grid: `lines` lines of `points` points each, the first point of line k at
// `first_step` k values, its points `stride` values apart.
struct GridLines {
    int lines;
    std::size_t first_step;
    std::size_t stride;
    int points;
    DirectionSizes sizes;
};

// Interpolates every line of `direction` in place and adds up their knots into `knot_sums`. Each line takes
// the knots of the line before as its parameters, whose repeated first knot the curve interpolation skips.
int interpolate_lines(std::vector<double>& grid, int rows, const GridLines& direction, int flags,
                      std::vector<double>& parameters, std::vector<double>& knot_sums) {
    for (int k = 0; k < direction.lines; ++k) {
        const int status =
            interpolate_line(grid, rows, static_cast<std::size_t>(k) * direction.first_step, direction.stride,
                             direction.points, direction.sizes.control_points, flags, parameters);
        if (status > 127) {
            return status;
        }
        for (int i = 0; i < direction.sizes.knots; ++i) {
            knot_sums[static_cast<std::size_t>(i)] += parameters[static_cast<std::size_t>(i)];
        }
    }
    // A status from 1 to 127 of a single line is dropped here, so the caller's test against ok
    // lets the second pass run.
    return interpolation_status::ok;
}

}  // namespace

int QDB_GEOX_GARINTER(AreaHeader header, PointGrid grid, std::span<double> u, std::span<double> v) {
    if (header.size() < area_header_words) {
        return interpolation_status::not_possible;
    }
    const int flags = header[0];
    const int points_along_u = header[1];
    const int points_along_v = header[2];
    // Clears words 1 to 15 only after the flags and counts are read; a later failure therefore
    // leaves zero sizes in the header.
    std::fill(header.begin() + 1, header.begin() + area_header_words, 0);
    if (points_along_u < 2 || points_along_v < 2 || grid.rows < 3) {
        return interpolation_status::not_possible;
    }
    const DirectionSizes along_u = sizes_for(points_along_u);
    const DirectionSizes along_v = sizes_for(points_along_v);
    // The column and layer checks come before the product, so its factors are positive when it is
    // formed.
    if (static_cast<int>(u.size()) < along_u.knots || static_cast<int>(v.size()) < along_v.knots ||
        grid.columns < along_u.control_points || grid.layers < along_v.control_points ||
        grid.values.size() < static_cast<std::size_t>(grid.rows) * grid.columns * grid.layers) {
        return interpolation_status::not_possible;
    }

    const auto rows = static_cast<std::size_t>(grid.rows);
    const std::size_t layer_size = rows * static_cast<std::size_t>(grid.columns);
    std::vector<double> points(grid.values.begin(), grid.values.end());
    std::vector<double> row_parameters(u.begin(), u.begin() + along_u.knots);
    std::vector<double> column_parameters(v.begin(), v.begin() + along_v.knots);
    std::vector<double> u_sum(u.size(), 0.0);
    std::vector<double> v_sum(v.size(), 0.0);

    const GridLines grid_rows{points_along_v, layer_size, rows, points_along_u, along_u};
    // Runs over the control points along u, not the original points: a 4 by 5 grid takes 5 rows of
    // 4 points to 6 control points each, then 6 columns of 5 points to 7.
    const GridLines grid_columns{along_u.control_points, rows, layer_size, points_along_v, along_v};
    int status = interpolate_lines(points, grid.rows, grid_rows, flags, row_parameters, u_sum);
    if (status == interpolation_status::ok) {
        status = interpolate_lines(points, grid.rows, grid_columns, flags, column_parameters, v_sum);
    }
    if (status != interpolation_status::ok) {
        return status;
    }
    for (int k = 0; k < along_u.knots; ++k) {
        u_sum[static_cast<std::size_t>(k)] /= points_along_v;
    }
    for (int k = 0; k < along_v.knots; ++k) {
        v_sum[static_cast<std::size_t>(k)] /= along_u.control_points;
    }
    // Sums of knots of extreme size can overflow.
    if (!all_finite(u_sum) || !all_finite(v_sum)) {
        return interpolation_status::not_possible;
    }

    std::copy(points.begin(), points.end(), grid.values.begin());
    // The sums are as long as the caller's lists, so entries beyond the knots in use are
    // overwritten with 0.
    std::copy(u_sum.begin(), u_sum.end(), u.begin());
    std::copy(v_sum.begin(), v_sum.end(), v.begin());
    const int results[] = {along_u.control_points, along_v.control_points, along_u.knots,
                           along_v.knots,          along_u.degree,         along_v.degree};
    std::copy(std::begin(results), std::end(results), header.begin() + 1);
    return interpolation_status::ok;
}

}  // namespace qvx::geo
