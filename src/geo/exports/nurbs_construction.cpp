// The exported routines of the kernel module QDB_GEO_X2 that build and change NURBS curves: arcs, degree
// elevation, knot insertion and binomial coefficients.

#include "qvx/geo/numeric/nurbs_construction.h"

#include <algorithm>
#include <cstddef>
#include <span>

#include "exports/forward.h"

using namespace qvx::geo;
using namespace qvx::geo::exports;

/// CP has ROWS (at least 4) x COLUMNS reals, KN has KNOT_PLACES; R may be null. Nothing is written when the
/// arc is refused.
QVX_GEO_API void QDB_GEO_X2_mp_QDB_GEO_CIRCLE2NURBS(const double* start, const double* start_tangent, const double* end,
                                                    const double* end_tangent, double* control_points, const int* rows,
                                                    const int* columns, double* knots, const int* knot_places,
                                                    double* radius) noexcept {
    guarded([&] {
        const int c = *columns;
        if (*rows < 4 || c < 3 || *knot_places < 2 * c - 2) {
            return 0;
        }
        const auto arc = QDB_GEO_CIRCLE2NURBS(load3(start), load3(start_tangent), load3(end), load3(end_tangent), c);
        if (!arc) {
            return 0;
        }
        for (std::size_t column = 0; column < count_of(c); ++column) {
            std::copy_n(arc->control_points.begin() + static_cast<long>(4 * column), 4,
                        control_points + column * count_of(*rows));
        }
        const int written = std::min(*knot_places, 2 * c - 1);
        std::copy_n(arc->knots.begin(), written, knots);
        store_optional(radius, arc->radius);
        return 0;
    });
}

/// QW and UH must hold the raised curve; NH receives the index of its last control point (below 1: failed).
QVX_GEO_API void QDB_GEO_X2_mp_QDB_GEO_DEGREEELEVATECURVE(const double* control_points, const double* knots,
                                                          const int* dimension, const int* last_index,
                                                          const int* degree, const int* raise, double* new_points,
                                                          double* new_knots, int* new_last_index) noexcept {
    const int status = guarded([&] {
        const auto elevated = QDB_GEO_DEGREEELEVATECURVE(
            std::span(control_points, count_of(*dimension) * count_of(*last_index + 1)),
            std::span(knots, count_of(*last_index + *degree + 2)), *dimension, *last_index, *degree, *raise);
        std::copy(elevated.control_points.begin(), elevated.control_points.end(), new_points);
        std::copy(elevated.knots.begin(), elevated.knots.end(), new_knots);
        *new_last_index = elevated.last_index;
        return 0;
    });
    if (status != 0) {
        *new_last_index = 0;
    }
}

/// Q has the rows of PW (DIM) and at least 2 P - 1 columns; only its first min(DIM, 4) rows are written.
QVX_GEO_API void QDB_GEO_X2_mp_QDB_GEO_INSERTKNOT(const double* control_points, const int* dimension,
                                                  const int* point_count, const double* knots, const int* degree,
                                                  const double* u, const int* multiplicity, int* span,
                                                  double* new_points, int* new_count, int* first,
                                                  int* replaced) noexcept {
    *new_count = 0;
    *first = 0;
    *replaced = 0;
    guarded([&] {
        const auto insertion = QDB_GEO_INSERTKNOT(
            std::span(control_points, count_of(*dimension) * count_of(*point_count)), *dimension, *point_count,
            std::span(knots, count_of(*point_count + *degree - 1)), *degree, *u, *multiplicity);
        *span = insertion.span;
        for (std::size_t column = 0; column < count_of(insertion.count); ++column) {
            std::copy_n(insertion.new_points.begin() + static_cast<long>(column * count_of(insertion.rows)),
                        insertion.rows, new_points + column * count_of(*dimension));
        }
        *new_count = insertion.count;
        *first = insertion.first;
        *replaced = insertion.replaced;
        return 0;
    });
}

QVX_GEO_API int QDB_GEO_X2_mp_QDB_GEO_BINOMIAL_COEFFICIENT(const int* n, const int* k) noexcept {
    return QDB_GEO_BINOMIAL_COEFFICIENT(*n, *k);
}
