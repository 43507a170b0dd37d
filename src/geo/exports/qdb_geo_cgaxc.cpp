// The exported curve operations on line items. A line is passed by address; point lists are an address with
// their rows and columns, value lists an address with their count, and an absent list is a null address.

#include <algorithm>
#include <cstddef>
#include <optional>
#include <span>

#include "exports/forward.h"
#include "qvx/geo/curves/line_cutting.h"
#include "qvx/geo/curves/line_interpolation.h"
#include "qvx/geo/curves/line_transforms.h"
#include "qvx/geo/curves/nurbs_lines.h"

using namespace qvx::geo;
using namespace qvx::geo::exports;

namespace {

std::size_t count(int value) {
    return static_cast<std::size_t>(std::max(value, 0));
}

PointList point_list(const double* values, int rows, int columns) {
    return {values ? std::span(values, count(rows) * count(columns)) : std::span<const double>{}, rows};
}

PointColumns point_columns(double* values, int rows, int columns) {
    return {values ? std::span(values, count(rows) * count(columns)) : std::span<double>{}, rows};
}

std::optional<std::span<const double>> optional_list(const double* values, const int* size) {
    if (!values || !size) {
        return std::nullopt;
    }
    return std::span(values, count(*size));
}

}  // namespace

/// MATRIX: sixteen reals row by row. A null line does nothing; without memory for the weights a polynomial
/// line would get, or where the matrix would not leave it finite, the line is left as it was.
QVX_GEO_API void QDB_GEO_CGAXC_mp_QDB_GEO_GLN_TRANS(Line* line, const double* matrix) noexcept {
    if (line) {
        guarded([&] {
            Transform transform;
            std::copy_n(matrix, transform.size(), transform.begin());
            QDB_GEO_GLN_TRANS(*line, transform);
            return 0;
        });
    }
}

/// M: nine reals column by column; the shifts A and B may be null (0). A null line does nothing, and a line
/// the move would not leave finite is left as it was.
QVX_GEO_API void QDB_GEO_CGAXC_mp_QDB_GEO_GLN_TRANS_0(Line* line, const double* m, const double* a,
                                                     const double* b) noexcept {
    if (line) {
        Mat3 matrix;
        for (int column = 0; column < 3; ++column) {
            matrix.column(column) = load3(m + 3 * column);
        }
        const Vec3 first = optional_vector(a).value_or(Vec3{});
        const Vec3 second = optional_vector(b).value_or(Vec3{});
        guarded([&] {
            move_keeping_finite(*line, [&](Line& moved) { QDB_GEO_GLN_TRANS_0(moved, matrix, first, second); });
            return 0;
        });
    }
}

/// H0 and H1: the shifts at the start and at the end. A null line does nothing, and a line the shift would not
/// leave finite is left as it was.
QVX_GEO_API void QDB_GEO_CGAXC_mp_QDB_GEO_GLN_SHIFT(Line* line, const double* at_start, const double* at_end) noexcept {
    if (line) {
        guarded([&] {
            move_keeping_finite(*line,
                                [&](Line& moved) { QDB_GEO_GLN_SHIFT(moved, load3(at_start), load3(at_end)); });
            return 0;
        });
    }
}

/// 0; 128 for a null line.
QVX_GEO_API int QDB_GEO_CGAXC_mp_QDB_GEO_GLN_REVERTSENSE(Line* line) noexcept {
    return to_int(line ? QDB_GEO_GLN_REVERTSENSE(*line) : GeoStatus::failed);
}

/// 0, or 128 (also for a null line or result).
QVX_GEO_API int QDB_GEO_CGAXC_mp_QDB_GEO_GLN_TRIM(const Line* line, Line* result, const double* from,
                                                  const double* to) noexcept {
    if (!line || !result) {
        return to_int(GeoStatus::failed);
    }
    return guarded([&] { return to_int(QDB_GEO_GLN_TRIM(*line, *result, *from, *to)); });
}

/// POINTS: ROWS x COLUMNS reals, column by column; KNOTS: KNOT_COUNT reals (null for none).
QVX_GEO_API int QDB_GEO_CGAXC_mp_QDB_GEO_GLN_SETUPNURBS(Line* line, const int* options, const int* degree,
                                                        const double* points, const int* rows, const int* columns,
                                                        const double* knots, const int* knot_count) noexcept {
    if (!line) {
        return to_int(GeoStatus::failed);
    }
    return guarded([&] {
        const auto given_knots = optional_list(knots, knot_count).value_or(std::span<const double>{});
        return to_int(
            QDB_GEO_GLN_SETUPNURBS(*line, *options, *degree, point_list(points, *rows, *columns), given_knots));
    });
}

/// POINTS: ROWS x COLUMNS reals, column by column; PARAMETERS (may be null): PARAMETER_COUNT reals.
QVX_GEO_API int QDB_GEO_CGAXC_mp_QDB_GEO_GLN_SPLINEINTER(Line* line, const int* flags, const int* mode,
                                                         const double* points, const int* rows, const int* columns,
                                                         const double* parameters,
                                                         const int* parameter_count) noexcept {
    if (!line) {
        return to_int(GeoStatus::failed);
    }
    return guarded([&] {
        return to_int(QDB_GEO_GLN_SPLINEINTER(*line, *flags, *mode, point_list(points, *rows, *columns),
                                              optional_list(parameters, parameter_count)));
    });
}

/// POINTS: ROWS x COLUMNS reals, compacted in place; TANGENTS (may be null): TANGENT_ROWS x TANGENT_COLUMNS
/// reals, compacted with the points when they supply the tangents; PARAMETERS (may be null):
/// PARAMETER_COUNT reals.
QVX_GEO_API int QDB_GEO_CGAXC_mp_QDB_GEO_GLN_LOCALINTER(Line* line, const int* flags, double* points, const int* rows,
                                                        const int* columns, double* tangents, const int* tangent_rows,
                                                        const int* tangent_columns, const double* parameters,
                                                        const int* parameter_count) noexcept {
    if (!line) {
        return to_int(GeoStatus::failed);
    }
    return guarded([&] {
        std::optional<PointColumns> given_tangents;
        if (tangents && tangent_rows && tangent_columns) {
            given_tangents = point_columns(tangents, *tangent_rows, *tangent_columns);
        }
        return to_int(QDB_GEO_GLN_LOCALINTER(*line, *flags, point_columns(points, *rows, *columns), given_tangents,
                                             optional_list(parameters, parameter_count)));
    });
}
