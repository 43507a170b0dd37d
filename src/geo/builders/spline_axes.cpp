#include "qvx/geo/builders/spline_axes.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <new>
#include <optional>
#include <vector>

#include "builders/axis_record_writing.h"
#include "qvx/geo/builders/axis_builders.h"
#include "qvx/geo/curves/line_interpolation.h"
#include "qvx/geo/curves/nurbs_lines.h"
#include "qvx/geo/numeric/vector_algebra.h"
#include "qvx/geo/storage/line_writing.h"
#include "qvx/geo/storage/record_conversion.h"
#include "qvx/geo/storage/record_layouts.h"
#include "qvx/q/databases.h"
#include "qvx/q/record_view.h"

namespace qvx::geo {
namespace {

/// The rows of a collected point: x, y, z, weight and three further values.
constexpr int point_rows = 7;
constexpr int weight_row = 3;
/// Knots or parameters spanning less than this count as none.
constexpr double shortest_span = 1e-10;
/// The flag that tells the interpolations to keep the given parameters.
constexpr int keep_parameters_flag = line_interpolation::keep_parameters;

namespace record_kind {
constexpr q::Word first_segment = 1;
constexpr q::Word last_segment = 7;
constexpr q::Word head = 9;
constexpr q::Word knots = 190;
constexpr q::Word control_point = 191;
constexpr q::Word point = 192;
}  // namespace record_kind


/// What the records of a line give.
struct Collected {
    int kind = 0;
    int degree = 0;
    std::optional<Vec3> local_z;
    std::vector<double> columns;  ///< `point_rows` reals a point
    std::vector<double> knots;
    std::vector<double> parameters;
    bool knot_record_met = false;
    bool degree_unreadable = false;  ///< a segment record's degree is no number or beyond the integers
    bool weight_not_one = false;
    bool positive_weight = false;

    int point_count() const { return static_cast<int>(columns.size()) / point_rows; }
};

void add_column(Collected& collected, const double (&xyz)[3], double weight, const double (&further)[3]) {
    collected.columns.insert(collected.columns.end(), {xyz[0], xyz[1], xyz[2], weight});
    collected.columns.insert(collected.columns.end(), std::begin(further), std::end(further));
}

/// The whole part of a segment record's degree word, read as a single-precision real; none for one that is
/// no number or lies beyond the integers.
std::optional<int> segment_degree(q::Word word) {
    const double degree = std::trunc(std::bit_cast<float>(word));
    if (!(degree >= std::numeric_limits<int>::min() && degree <= std::numeric_limits<int>::max())) {
        return std::nullopt;
    }
    return static_cast<int>(degree);
}

void take_knots(Collected& collected, const q::Record& record) {
    const q::RecordView view(record);
    collected.degree = std::max(collected.degree, static_cast<int>(view.word(1)));
    collected.knot_record_met = true;
    // A record of its degree alone holds no knots; half a knot at its end is none.
    for (std::size_t word = 2; word + 1 < record.size(); word += 2) {
        collected.knots.push_back(view.real8(word));
    }
}

void take(Collected& collected, const q::Record& record) {
    const q::RecordView view(record);
    const q::Word kind = view.word(0);
    if (kind >= record_kind::first_segment && kind <= record_kind::last_segment) {
        if (const std::optional<int> degree = segment_degree(view.word(1))) {
            collected.degree = std::max(collected.degree, *degree);
        } else {
            collected.degree_unreadable = true;
        }
    } else if (kind == record_kind::head) {
        const auto header = records::layout_of<records::LineHeader>(record);
        const Vec3 z = convert<double>(load3(header.normal));
        if (length(z) > shortest_span) {
            collected.local_z = z;
        }
    } else if (kind == record_kind::knots) {
        take_knots(collected, record);
    } else if (kind == record_kind::control_point) {
        const auto point = records::layout_of<records::ControlPointRecord>(record);
        if (collected.kind == 0) {
            collected.kind = spline_axis::nurbs;
        }
        collected.weight_not_one = collected.weight_not_one || point.weight != 1;
        collected.positive_weight = collected.positive_weight || point.weight > 0;
        add_column(collected, point.xyz, point.weight, point.further);
    } else if (kind == record_kind::point) {
        const auto point = records::layout_of<SplinePointRecord>(record);
        if (collected.kind == 0) {
            collected.kind = spline_axis::spline;
        }
        add_column(collected, point.xyz, 1, point.further);
        if (!collected.knot_record_met) {
            collected.parameters.push_back(point.parameter);
        }
    }
}

/// The values unless they span less than `shortest_span`.
std::vector<double> spanning(std::vector<double> values) {
    if (values.empty()) {
        return values;
    }
    const auto [low, high] = std::minmax_element(values.begin(), values.end());
    if (*high - *low < shortest_span) {
        values.clear();
    }
    return values;
}

/// The settled weights and kind, and the knots or parameters that count.
void settle(Collected& collected) {
    if (collected.weight_not_one && collected.kind != spline_axis::nurbs_7_rows) {
        collected.kind = spline_axis::weighted_nurbs;
    }
    if (!collected.positive_weight) {
        for (int point = 0; point < collected.point_count(); ++point) {
            collected.columns[static_cast<std::size_t>(point * point_rows + weight_row)] = 1;
        }
    }
    if (collected.knot_record_met) {
        collected.knots = spanning(std::move(collected.knots));
        collected.parameters.clear();
    } else {
        collected.parameters = spanning(std::move(collected.parameters));
    }
}

std::optional<std::span<const double>> given(const std::vector<double>& values) {
    if (values.empty()) {
        return std::nullopt;
    }
    return std::span<const double>(values);
}

/// The collected points with the weight moved behind the three further values: a curve of seven rows
/// takes its weight from the last row.
std::vector<double> weight_last(const Collected& collected) {
    std::vector<double> columns = collected.columns;
    for (auto column = columns.begin(); column != columns.end(); column += point_rows) {
        std::rotate(column + weight_row, column + weight_row + 1, column + point_rows);
    }
    return columns;
}

/// Builds the curve into `line`; answers the set-up's result.
int set_up(Line& line, const Collected& collected, int flag) {
    const PointList points{collected.columns, point_rows};
    switch (collected.kind) {
        case spline_axis::polyline:
        case spline_axis::spline:
            return to_int(QDB_GEO_GLN_SPLINEINTER(line, flag, collected.kind, points, given(collected.parameters)));
        case spline_axis::local_interpolation: {
            std::vector<double> xyz;
            for (int point = 0; point < collected.point_count(); ++point) {
                const double* column = points.column(point);
                xyz.insert(xyz.end(), column, column + 3);
            }
            // No tangents are given: zero columns count as none.
            std::vector<double> tangents(xyz.size(), 0.0);
            return to_int(QDB_GEO_GLN_LOCALINTER(line, flag, PointColumns{xyz, 3}, PointColumns{tangents, 3},
                                                 given(collected.parameters)));
        }
        case spline_axis::nurbs_7_rows: {
            const std::vector<double> columns = weight_last(collected);
            return to_int(QDB_GEO_GLN_SETUPNURBS(line, collected.kind, collected.degree,
                                                 PointList{columns, point_rows}, collected.knots));
        }
        default:
            return to_int(QDB_GEO_GLN_SETUPNURBS(line, collected.kind, collected.degree, points, collected.knots));
    }
}

bool is_nurbs_kind(int kind) {
    return kind >= spline_axis::nurbs && kind <= spline_axis::nurbs_7_rows;
}

int build(int slot, q::Key key, int options, int kind, int axis_code) {
    const int source = (options & spline_axis::from_slot) != 0 ? slot : q::Databases::work_index;
    const std::optional<std::vector<q::Record>> records = read_axis_records(source, key);
    if (!records) {
        return spline_axis::failed;
    }
    Collected collected;
    collected.kind = kind & spline_axis::kind_mask;
    for (const q::Record& record : *records) {
        take(collected, converted_record(key.high, record));
    }
    settle(collected);
    const bool usable = collected.kind == spline_axis::polyline || collected.kind == spline_axis::spline ||
                        collected.kind == spline_axis::local_interpolation || is_nurbs_kind(collected.kind);
    // A damaged degree leaves the curve's degree unknown.
    if (!usable || collected.degree_unreadable ||
        (is_nurbs_kind(collected.kind) &&
         static_cast<std::int64_t>(collected.knots.size()) >=
             std::int64_t{collected.point_count()} + collected.degree)) {
        return spline_axis::failed;
    }
    const int flag = (options & spline_axis::use_parameters) != 0 &&
                             static_cast<int>(collected.parameters.size()) >= collected.point_count()
                         ? keep_parameters_flag
                         : 0;
    const LineHandle line = QDB_GEO_GLN_ALLOCATE(slot, key.high, key.low);
    line->tnorm = unit_vector(collected.local_z.value_or(unit_of_axis_code<double>(axis_code)));
    const int status = set_up(*line, collected, flag);
    if (status >= spline_axis::failed) {
        return status;
    }
    // The writer also lets go of the lines kept from the records before.
    return QDB_GEO_WRITE_GLN(*line) == GeoStatus::ok ? status : spline_axis::failed;
}

}  // namespace

int QDB_GEO_GAXC(int slot, int kwh, int kwl, int options, int kind, int axis_code) {
    try {
        return build(slot, {kwh, kwl}, options, kind, axis_code);
    } catch (const std::bad_alloc&) {
        return spline_axis::out_of_memory;
    }
}

}  // namespace qvx::geo
