// The exported curve routines of the kernel module QDB_GEO_X: transition elements, knot spans, Bezier
// segments and the interpolation of curves and surfaces through points.

#include <algorithm>
#include <cstddef>
#include <optional>
#include <span>

#include "exports/forward.h"
#include "qvx/geo/numeric/interpolation.h"
#include "qvx/geo/numeric/knot_spans.h"
#include "qvx/geo/numeric/nurbs_construction.h"
#include "qvx/geo/numeric/transition_curves.h"

using namespace qvx::geo;
using namespace qvx::geo::exports;

namespace {

std::optional<EndTangents> end_tangents(const double* values) {
    if (!values) {
        return std::nullopt;
    }
    EndTangents tangents;
    std::copy_n(values, 6, tangents.begin());
    return tangents;
}

}  // namespace

/// ELEMENT is (curvature out, start curvature, end curvature, length); XY and T are plane vectors, in and out.
QVX_GEO_API void QDB_GEO_X_mp_QDB_GEOX_EVAL_TRANS(const int* kind, const double* from, const double* to,
                                                  const double* start_angle, double* element, double* xy,
                                                  double* tangent) noexcept {
    const TransitionElement transition{element[1], element[2], element[3]};
    const TransitionPoint end =
        QDB_GEOX_EVAL_TRANS(*kind, *from, *to, *start_angle, transition, {xy[0], xy[1]}, {tangent[0], tangent[1]});
    element[0] = end.curvature;
    xy[0] = end.position.x;
    xy[1] = end.position.y;
    tangent[0] = end.tangent.x;
    tangent[1] = end.tangent.y;
}

/// K holds at least max(N, P + 1) knots.
QVX_GEO_API int QDB_GEO_X_mp_QDB_GEO_IS_IN_SPAN(const double* u, const double* knots, const int* last,
                                                const int* first) noexcept {
    return QDB_GEO_IS_IN_SPAN(*u, std::span(knots, count_of(std::max(*last, *first + 1))), *last, *first);
}

/// B receives 3 x 4 reals, one control point a column.
QVX_GEO_API void QDB_GEO_X_mp_QDB_GEOX_SEGMENT_TO_BEZIER(const double* start, const double* start_tangent,
                                                         const double* end, const double* end_tangent,
                                                         const double* length, double* bezier) noexcept {
    const auto points =
        QDB_GEOX_SEGMENT_TO_BEZIER(load3(start), load3(start_tangent), load3(end), load3(end_tangent), *length);
    for (std::size_t i = 0; i < points.size(); ++i) {
        store3(points[i], bezier + 3 * i);
    }
}

/// HEAD is four integers; P has LD rows and NC columns; T has NT places; OPT (six reals) may be null.
QVX_GEO_API int QDB_GEO_X_mp_QDB_GEOX_GAXINTER(int* head, double* points, const int* rows, const int* columns,
                                               double* knots, const int* knot_places, const double* tangents) noexcept {
    return guarded([&] {
        CurveHeader header{head[0], head[1], head[2], head[3]};
        const int status =
            QDB_GEOX_GAXINTER(header, PointColumns{std::span(points, count_of(*rows) * count_of(*columns)), *rows},
                              std::span(knots, count_of(*knot_places)), end_tangents(tangents));
        head[0] = header.FLAGS;
        head[1] = header.N;
        head[2] = header.NK;
        head[3] = header.DEG;
        return status;
    });
}

/// P has LD rows and room for N + 2 columns, T for N + 4 knots (the given parameters with bit 32).
QVX_GEO_API void QDB_GEO_X_mp_QDB_GEO_INTERCUBIC(const int* head, double* points, const int* rows, const int* n,
                                                 int* control_points, double* knots, const double* tangents,
                                                 int* status) noexcept {
    *status = guarded([&] {
        const std::span all_points(points, count_of(*rows) * count_of(*n + 2));
        const auto cubic = QDB_GEO_INTERCUBIC(head[0], PointColumns{all_points, *rows}, *n,
                                              std::span(knots, count_of(*n + 4)), end_tangents(tangents));
        if (!cubic) {
            return interpolation_status::not_solvable;
        }
        std::copy(cubic->control_points.begin(), cubic->control_points.end(), points);
        std::copy(cubic->knots.begin(), cubic->knots.end(), knots);
        *control_points = cubic->control_point_count;
        return 0;
    });
}

/// HEAD is sixteen integers; P has ROWS x COLUMNS x LAYERS reals; U and V have NU and NV places.
QVX_GEO_API int QDB_GEO_X_mp_QDB_GEOX_GARINTER(int* head, double* points, const int* rows, const int* columns,
                                               const int* layers, double* u, const int* u_places, double* v,
                                               const int* v_places) noexcept {
    return guarded([&] {
        const PointGrid grid{std::span(points, count_of(*rows) * count_of(*columns) * count_of(*layers)), *rows,
                             *columns, *layers};
        return QDB_GEOX_GARINTER(std::span(head, 16), grid, std::span(u, count_of(*u_places)),
                                 std::span(v, count_of(*v_places)));
    });
}
