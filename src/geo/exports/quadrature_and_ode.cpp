// The exported numeric library routines for quadrature rules, Hermite shape functions and the integration of
// ordinary differential equations.

#include <algorithm>
#include <cstddef>
#include <span>

#include "exports/forward.h"
#include "qvx/geo/numeric/integration_rules.h"
#include "qvx/geo/numeric/ode_integration.h"

using namespace qvx::geo;
using namespace qvx::geo::exports;

/// X and W receive N values each; nothing is written when the rule does not exist.
QVX_GEO_API void CINTGW(const int* n, const int* type, double* points, double* weights) noexcept {
    guarded([&] {
        if (const auto rule = CINTGW(*n, *type)) {
            std::copy(rule->points.begin(), rule->points.end(), points);
            std::copy(rule->weights.begin(), rule->weights.end(), weights);
        }
        return 0;
    });
}

/// H has LDH (at least N) rows and NDER columns; nothing is written for an unsupported N or an LDH below N, each
/// reported as the C++ routines report it.
QVX_GEO_API void CFUNH(const double* position, const double* scale, double* values, const int* orders, const int* n,
                       const int* leading_dimension) noexcept {
    guarded([&] {
        if (const auto shape = CFUNH(*position, *scale, *orders, *n);
            shape && hermite_rows_fit(*leading_dimension, *n)) {
            for (int d = 0; d < shape->derivative_orders; ++d) {
                for (int i = 0; i < shape->function_count; ++i) {
                    values[count_of(i) + count_of(d) * count_of(*leading_dimension)] = (*shape)(i, d);
                }
            }
        }
        return 0;
    });
}

/// The right-hand side of `DDFS1`: stores f(t, y) into yp (NEQN values); `data` is passed through.
using OdeFunction = void (*)(const double* t, const double* y, double* yp, void* data);

/// T is not changed; Y and YP have NEQN values; H, RELERR and IFLAG as the C++ routine.
QVX_GEO_API void DDFS1(const double* t, const double* t_out, double* h, const double* h_min, double* y, double* yp,
                       const int* equations, OdeFunction function, void* data, double* relative_error,
                       const double* absolute_error, int* flag) noexcept {
    const int status = guarded([&] {
        OdeControl control{*h, *h_min, *relative_error, *absolute_error};
        const auto n = count_of(*equations);
        const int result = DDFS1(*t, *t_out, control, std::span(y, n), std::span(yp, n),
                                 [&](double at, std::span<const double> state, std::span<double> derivative) {
                                     function(&at, state.data(), derivative.data(), data);
                                 });
        *h = control.H;
        *relative_error = control.RELERR;
        return result;
    });
    *flag = status;
}
