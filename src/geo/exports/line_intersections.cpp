// The exported intersections of lines: with a plane, and with another line.
//
// Rows of a line-line intersection are four reals each: distance, station on line 1, station on line 2 and
// class code; the count holds the capacity in rows on entry and the rows written on return.

#include <algorithm>
#include <span>
#include <vector>

#include "exports/forward.h"
#include "qvx/geo/evaluation/line_intersection.h"
#include "qvx/geo/evaluation/line_plane_intersection.h"

using namespace qvx::geo;
using exports::descriptor_of;

namespace {

constexpr std::size_t row_values = 4;

template <class Real>
std::optional<std::array<Real, 2>> range_of(const Real* values) {
    return values ? std::optional<std::array<Real, 2>>(std::array<Real, 2>{values[0], values[1]}) : std::nullopt;
}

/// The caller's rows as row records, the core's answer, and the rows written copied back. A missing array
/// has no rows, whatever the count says. The class words handed in are only written, so whatever they hold
/// is not read.
template <class Row, class Real, class Core>
int with_rows(Real* values, int* count, Core&& core) {
    std::vector<Row> rows(values ? exports::count_of(*count) : 0);
    for (std::size_t k = 0; k < rows.size(); ++k) {
        const Real* row = values + k * row_values;
        rows[k].distance = row[0];
        rows[k].s1 = row[1];
        rows[k].s2 = row[2];
    }
    int written = 0;
    const int code = core(std::span(rows), written);
    if (code >= eval_code::failed) {
        return code;
    }
    for (std::size_t k = 0; k < static_cast<std::size_t>(written); ++k) {
        Real* row = values + k * row_values;
        row[0] = rows[k].distance;
        row[1] = rows[k].s1;
        row[2] = rows[k].s2;
        row[3] = static_cast<Real>(rows[k].kind);
    }
    *count = written;
    return code;
}

}  // namespace

/// The STATION (and, when DISTANCE is given, the distance there) where line ITEM meets the plane through
/// PLANE_POINT with NORMAL: the solver's bits, 0 without a crossing (distance 1.34e154), or 128.
QVX_GEO_API int QDB_GEO_1_mp_QDB_GEO_GAXPLANE8(const Line* item, const int* options, const double* plane_point,
                                               const double* normal, double* station, double* distance) noexcept {
    return exports::guarded([&] {
        return QDB_GEO_GAXPLANE8(view_line(item), Options(*options), load3(plane_point), load3(normal), *station,
                                 distance);
    });
}

/// `QDB_GEO_1_mp_QDB_GEO_GAXPLANE8` in single precision, station and distance written back also on failure.
QVX_GEO_API int QDB_GEO_1_mp_QDB_GEO_GAXPLANE2(const Line* item, const int* options, const float* plane_point,
                                               const float* normal, float* station, float* distance) noexcept {
    return exports::guarded([&] {
        return QDB_GEO_GAXPLANE2(item, Options(*options), load3(plane_point), load3(normal), *station, distance);
    });
}

/// `QDB_GEO_1_mp_QDB_GEO_GAXPLANE2` on the line the descriptor of LENGTH entries names (a fourth entry: the
/// secondary axis).
QVX_GEO_API int QDB_GEO_1_mp_QDB_GEO_GAXPLANE1(const int* descriptor, const int* length, const int* options,
                                               const float* plane_point, const float* normal, float* station,
                                               float* distance) noexcept {
    return exports::guarded([&] {
        return QDB_GEO_GAXPLANE1(descriptor_of(descriptor, length), Options(*options), load3(plane_point),
                                 load3(normal), *station, distance);
    });
}

/// `QDB_GEO_1_mp_QDB_GEO_GAXPLANE1` in double precision.
QVX_GEO_API int QDB_GEO_1_mp_QDB_GEO_GAXPLANE7(const int* descriptor, const int* length, const int* options,
                                               const double* plane_point, const double* normal, double* station,
                                               double* distance) noexcept {
    return exports::guarded([&] {
        return QDB_GEO_GAXPLANE7(descriptor_of(descriptor, length), Options(*options), load3(plane_point),
                                 load3(normal), *station, distance);
    });
}

/// The meetings of lines ITEM1 and ITEM2 into ROWS (COUNT: capacity in, rows out); TOLERANCE, RANGE1 and
/// RANGE2 (two stations each) may be null. The OR of the row classes, with 8 where more meetings were found
/// than COUNT has room for (the rows are then the first of them), or 128.
QVX_GEO_API int QDB_GEO_1_mp_QDB_GEO_GAXSCT8(const Line* item1, const Line* item2, const int* options, double* rows,
                                             int* count, const double* tolerance, const double* range1,
                                             const double* range2) noexcept {
    return exports::guarded([&] {
        return with_rows<IntersectionRow>(rows, count, [&](std::span<IntersectionRow> wide, int& written) {
            return QDB_GEO_GAXSCT8(view_line(item1), view_line(item2), Options(*options), wide, written,
                                   exports::optional_argument(tolerance), range_of(range1), range_of(range2));
        });
    });
}

/// `QDB_GEO_1_mp_QDB_GEO_GAXSCT8` in single precision.
QVX_GEO_API int QDB_GEO_1_mp_QDB_GEO_GAXSCT2(const Line* item1, const Line* item2, const int* options, float* rows,
                                             int* count, const float* tolerance, const float* range1,
                                             const float* range2) noexcept {
    return exports::guarded([&] {
        return with_rows<IntersectionRowf>(rows, count, [&](std::span<IntersectionRowf> narrow, int& written) {
            return QDB_GEO_GAXSCT2(item1, item2, Options(*options), narrow, written,
                                   exports::optional_argument(tolerance), range_of(range1), range_of(range2));
        });
    });
}

/// `QDB_GEO_1_mp_QDB_GEO_GAXSCT2` on the lines two descriptors name (a fourth entry is not read), within
/// their domains.
QVX_GEO_API int QDB_GEO_1_mp_QDB_GEO_GAXSCT1(const int* descriptor1, const int* length1, const int* descriptor2,
                                             const int* length2, const int* options, float* rows, int* count,
                                             const float* tolerance) noexcept {
    return exports::guarded([&] {
        return with_rows<IntersectionRowf>(rows, count, [&](std::span<IntersectionRowf> narrow, int& written) {
            return QDB_GEO_GAXSCT1(descriptor_of(descriptor1, length1), descriptor_of(descriptor2, length2),
                                   Options(*options), narrow, written, exports::optional_argument(tolerance));
        });
    });
}

/// `QDB_GEO_1_mp_QDB_GEO_GAXSCT1` in double precision.
QVX_GEO_API int QDB_GEO_1_mp_QDB_GEO_GAXSCT7(const int* descriptor1, const int* length1, const int* descriptor2,
                                             const int* length2, const int* options, double* rows, int* count,
                                             const double* tolerance) noexcept {
    return exports::guarded([&] {
        return with_rows<IntersectionRow>(rows, count, [&](std::span<IntersectionRow> wide, int& written) {
            return QDB_GEO_GAXSCT7(descriptor_of(descriptor1, length1), descriptor_of(descriptor2, length2),
                                   Options(*options), wide, written, exports::optional_argument(tolerance));
        });
    });
}
