// Arc length, turning and curvature along a line.

#include "qvx/geo/evaluation/line_integration.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "line_search_support.h"
#include "qvx/geo/numeric/integration_rules.h"

namespace qvx::geo {

namespace {

constexpr int default_order = 4;
constexpr int largest_order = 8;
/// A tangent shorter than this has no direction.
constexpr double shortest_tangent = 1e-8f;
constexpr int length_row = 0;
constexpr int turning_row = 1;
constexpr int curvature_row = 2;
const Options extended{Options::extend};

/// Whether a point or tangent table can take vectors.
bool takes_vectors(const ColumnTable<double>& table) {
    return table.rows >= 3 && table.columns() > 0;
}

void store_column(const ColumnTable<double>& table, std::size_t column, const Vec3& value) {
    if (takes_vectors(table) && column < table.columns()) {
        for (int axis = 0; axis < 3; ++axis) {
            table.at(axis, column) = value[axis];
        }
    }
}

/// The angle between two tangents of lengths `a` and `b`, in [0, π/2].
double turning(const Vec3& previous, double a, const Vec3& next, double b) {
    const double scale = a * b;
    return scale > 0 ? std::asin(std::min(1.0, length(cross(previous, next)) / scale)) : 0.0;
}

double curvature(const search::Derivatives& at, double size) {
    return length(cross(at.first, at.second)) / (size * size * size);
}

/// Whether every interval between two of the stations has a length in double precision: stations near both
/// ends of its range lie farther apart than the largest double, and an interval of infinite length has nodes
/// at no station.
bool spans_are_finite(std::span<const double> stations) {
    const auto [lowest, highest] = std::ranges::minmax(stations);
    return std::isfinite(highest - lowest);
}

}  // namespace

int QDB_GEO_GAXINTEGRATE8(const LineView& line, std::span<const double> stations, ColumnTable<double> results,
                          std::optional<int> order, ColumnTable<double> points, ColumnTable<double> tangents) {
    if (!line) {
        return eval_code::failed;
    }
    const std::size_t count = std::min(stations.size(), results.columns());
    if (count <= 1 || results.rows <= 0) {
        return eval_code::done;
    }
    if (!all_finite(stations.first(count)) || !spans_are_finite(stations.first(count))) {
        return eval_code::failed;
    }
    const std::optional<QuadratureRule> rule =
        CINTGW(std::min(order.value_or(default_order), largest_order), quadrature_type::gauss_unit);
    if (!rule) {
        return eval_code::failed;
    }
    const LineView geometry{line.geometry, line.geometry, 0};
    const int rows = results.rows;

    for (int row = 0; row < rows; ++row) {
        results.at(row, 0) = 0;
    }
    search::Derivatives at = search::derivatives_at(geometry, extended, stations[0]);
    store_column(points, 0, at.point);
    // The tangent at the last station written, from which each interval's turning is counted.
    double station_size = length(at.first);
    Vec3 station_tangent = at.first;
    if (station_size > shortest_tangent) {
        if (rows > curvature_row) {
            results.at(curvature_row, 0) = curvature(at, station_size);
        }
        store_column(tangents, 0, at.first);
    }

    double previous_station = stations[0];
    double arc_length = 0;
    double angle = 0;
    for (std::size_t i = 1; i < count; ++i) {
        const double span = stations[i] - previous_station;
        double interval_length = 0;
        double interval_turning = 0;
        // An interval after a station left unwritten starts again at the last station written, with its tangent:
        // the tangent of the dropped interval's last Gauss point counted the turning back to there once more.
        double previous_size = station_size;
        Vec3 previous_tangent = station_tangent;
        for (std::size_t j = 0; j < rule->points.size(); ++j) {
            at = search::derivatives_at(geometry, extended, previous_station + span * rule->points[j]);
            const double size = length(at.first);
            if (size < shortest_tangent) {
                continue;
            }
            interval_turning += turning(previous_tangent, previous_size, at.first, size);
            interval_length += rule->weights[j] * size * span;
            previous_tangent = at.first;
            previous_size = size;
        }
        at = search::derivatives_at(geometry, extended, stations[i]);
        store_column(points, i, at.point);
        const double size = length(at.first);
        if (size < shortest_tangent) {
            continue;
        }
        interval_turning += turning(previous_tangent, previous_size, at.first, size);
        station_tangent = at.first;
        station_size = size;
        arc_length += interval_length;
        angle += interval_turning;
        results.at(length_row, i) = arc_length;
        if (rows > turning_row) {
            results.at(turning_row, i) = angle;
        }
        if (rows > curvature_row) {
            results.at(curvature_row, i) = curvature(at, size);
        }
        store_column(tangents, i, at.first);
        previous_station = stations[i];
    }
    return eval_code::done;
}

int QDB_GEO_GAXINTEGRATE7(std::span<const int> descriptor, std::span<const double> stations,
                          ColumnTable<double> results, std::optional<int> order, ColumnTable<double> points,
                          ColumnTable<double> tangents) {
    return QDB_GEO_GAXINTEGRATE8(search::view_of_item(descriptor), stations, results, order, points, tangents);
}

namespace {

/// A working copy in double precision of a single-precision table, holding its values.
struct WideTable {
    explicit WideTable(const ColumnTable<float>& table)
        : narrow(table), values(table.values.begin(), table.values.end()) {}
    ColumnTable<double> wide() { return {values, narrow.rows}; }
    void narrow_back() const { std::copy(values.begin(), values.end(), narrow.values.begin()); }
    /// Whether every value has a single-precision form: a value written beyond the largest float has none
    /// (those not written are the caller's, whatever they hold).
    bool narrows() const {
        return std::ranges::none_of(
            values, [](double value) { return std::isfinite(value) && !std::isfinite(static_cast<float>(value)); });
    }

    ColumnTable<float> narrow;
    std::vector<double> values;
};

int in_single_precision(const LineView& line, std::span<const float> stations, ColumnTable<float> results,
                        std::optional<int> order, ColumnTable<float> points, ColumnTable<float> tangents) {
    const std::vector<double> wide_stations(stations.begin(), stations.end());
    WideTable wide_results(results);
    WideTable wide_points(points);
    WideTable wide_tangents(tangents);
    const int code = QDB_GEO_GAXINTEGRATE8(line, wide_stations, wide_results.wide(), order, wide_points.wide(),
                                           wide_tangents.wide());
    if (!wide_results.narrows() || !wide_points.narrows() || !wide_tangents.narrows()) {
        return eval_code::failed;
    }
    wide_results.narrow_back();
    wide_points.narrow_back();
    wide_tangents.narrow_back();
    return code;
}

}  // namespace

int QDB_GEO_GAXINTEGRATE2(const Line* item, std::span<const float> stations, ColumnTable<float> results,
                          std::optional<int> order, ColumnTable<float> points, ColumnTable<float> tangents) {
    return in_single_precision(view_line(item), stations, results, order, points, tangents);
}

int QDB_GEO_GAXINTEGRATE1(std::span<const int> descriptor, std::span<const float> stations,
                          ColumnTable<float> results, std::optional<int> order, ColumnTable<float> points,
                          ColumnTable<float> tangents) {
    return in_single_precision(search::view_of_item(descriptor), stations, results, order, points, tangents);
}

}  // namespace qvx::geo
