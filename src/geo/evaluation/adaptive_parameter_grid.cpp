// The parameter grid of an area refined where its normal turns, and its printed form.

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "parameter_grid_support.h"
#include "qvx/geo/evaluation/area_evaluation.h"
#include "qvx/geo/evaluation/module_state.h"
#include "qvx/geo/evaluation/parameter_grid.h"
#include "qvx/geo/numeric/tolerances.h"
#include "qvx/geo/numeric/vector_algebra.h"
#include "qvx/geo/storage/area_item.h"
#include "qvx/geo/storage/geometry_store.h"
#include "qvx/q/printer.h"

namespace qvx::geo {

namespace {

constexpr int initial_lines = 3;
/// Neighbouring samples whose normals deviate by more than this (the sine of 45 degrees) are refined.
constexpr double largest_deviation = 0.7071f;
/// The deviation of normals more than a quarter turn apart starts here.
constexpr double beyond_quarter_turn = 1.570796f;
/// Gaps below this share of the parameter range are not refined.
constexpr double smallest_gap = 0.01f;
constexpr double shortest_normal = 1e-8f;
/// The printed grid: values 10 wide with 3 decimals, 20 a line.
constexpr double value_format = 10.3;
constexpr int values_per_line = 20;

struct Sample {
    double across = 0;  ///< the other parameter
    Vec3 point;
    Vec3 normal;  ///< unit, or zero
};

/// A row (fixed u, samples along v) or a column (fixed v, samples along u).
struct GridLine {
    double parameter = 0;
    std::vector<Sample> samples;
};

/// The sample at (u, v); `failed` is set where the area cannot be evaluated there.
Sample sample_at(const Area& area, double u, double v, double across, bool& failed) {
    AreaPoint at;
    if (is_failure(QDB_GEO_GAREA8(&area, Options(0), u, v, {.frame = true}, at))) {
        failed = true;
    }
    const double size = length(at.normal);
    return {across, at.point, size > shortest_normal ? at.normal / size : Vec3{}};
}

/// How far two unit normals deviate: the sine of their angle up to a quarter turn, above 1.570796 beyond.
double deviation(const Vec3& p, const Vec3& q) {
    const double sine = length(QDB_GEOX_DVECPROD(p, q));
    return dot(p, q) < 0 ? beyond_quarter_turn + sine : sine;
}

bool too_different(const GridLine& a, const GridLine& b) {
    for (std::size_t k = 0; k < a.samples.size() && k < b.samples.size(); ++k) {
        if (deviation(a.samples[k].normal, b.samples[k].normal) > largest_deviation) {
            return true;
        }
    }
    return false;
}

/// Inserts lines halfway between neighbours that are too different, until none are or a gap falls below
/// `floor`, where the refinement ends. `fill` samples a line at its parameter.
void refine(std::vector<GridLine>& lines, double floor, const std::function<GridLine(double)>& fill) {
    for (std::size_t r = 0; r + 1 < lines.size();) {
        if (!too_different(lines[r], lines[r + 1])) {
            ++r;
            continue;
        }
        if (std::abs(lines[r + 1].parameter - lines[r].parameter) < floor) {
            return;
        }
        const double middle = (lines[r].parameter + lines[r + 1].parameter) / 2;
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(r) + 1, fill(middle));
    }
}

double even(double low, double high, int index, int count) {
    const double t = static_cast<double>(index) / (count - 1);
    return (1 - t) * low + t * high;
}

/// The columns of the rows: column c holds sample c of every row, at that row's u.
std::vector<GridLine> transposed(const std::vector<GridLine>& rows) {
    std::vector<GridLine> columns(rows.front().samples.size());
    for (std::size_t c = 0; c < columns.size(); ++c) {
        columns[c].parameter = rows.front().samples[c].across;
        for (const GridLine& row : rows) {
            const Sample& sample = row.samples[c];
            columns[c].samples.push_back({row.parameter, sample.point, sample.normal});
        }
    }
    return columns;
}

void print_values(const char* name, const std::vector<double>& values) {
    q::LinePrinter printer;
    printer.text(name);
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i > 0 && (i + 1) % values_per_line == 0) {
            printer.text(" ");
            printer.end();
        }
        printer.real(values[i], value_format);
    }
    printer.text("]");
    printer.end();
}

void print_grid(const Area& area, const ParameterGrid& grid) {
    q::LinePrinter printer;
    printer.text("QDB_GEO_GAR_INIT_PGRID", 32);
    printer.text(" GAR%KWL=");
    printer.text(QDB_GIDTXT(area.nr));
    printer.text(": ");
    printer.text("Grid on parameter plane for fast lookup ");
    printer.end();
    print_values("U = [", grid.u);
    print_values("V = [", grid.v);
}

}  // namespace

void QDB_GEO_GAR_INIT_PGRID2(const Area& area) {
    if (!grid_support::takes_grid(area)) {
        return;
    }
    area.grid = {};
    const std::vector<double>& p = area.parameters;
    const double u_min = p[1], u_max = p[2], v_min = p[3], v_max = p[4];
    int row_count = initial_lines;
    int column_count = initial_lines;
    bool failed = false;
    if (is_nurbs(area.type)) {
        row_count = std::max(2, area.control_points.nu / 2);
        column_count = std::max(2, area.control_points.nv / 2);
    }

    const auto row_at = [&](double u) {
        GridLine row{u, {}};
        for (int s = 0; s < column_count; ++s) {
            const double v = even(v_min, v_max, s, column_count);
            row.samples.push_back(sample_at(area, u, v, v, failed));
        }
        return row;
    };
    std::vector<GridLine> rows;
    for (int r = 0; r < row_count; ++r) {
        rows.push_back(row_at(even(u_min, u_max, r, row_count)));
    }
    refine(rows, smallest_gap * std::abs(u_max - u_min), row_at);

    std::vector<GridLine> columns = transposed(rows);
    const auto column_at = [&](double v) {
        GridLine column{v, {}};
        for (const GridLine& row : rows) {
            column.samples.push_back(sample_at(area, row.parameter, v, row.parameter, failed));
        }
        return column;
    };
    refine(columns, smallest_gap * std::abs(v_max - v_min), column_at);

    // An area that cannot be evaluated everywhere on its rectangle gets no grid, as its samples would
    // mislead the searches that start from it.
    if (failed) {
        return;
    }
    ParameterGrid grid;
    for (const Sample& sample : columns.front().samples) {
        grid.u.push_back(sample.across);
    }
    for (const GridLine& column : columns) {
        grid.v.push_back(column.parameter);
        for (const Sample& sample : column.samples) {
            grid.points.push_back(sample.point);
        }
    }
    grid.lines = grid_support::stamps_of(area);
    area.grid = std::move(grid);
    if (tracing(debug_bit::release_trace)) {
        print_grid(area, area.grid);
    }
}

}  // namespace qvx::geo
