// The C face of the NURBS span derivatives, for the procedural geometry and for callers in other languages.
// Every argument is passed by address; the status (1 done, 0 failed) is answered and written to `status`.

#include "qvx/geo/classes/nurbs_derivatives.h"

#include "exports/forward.h"

using namespace qvx::geo;

QVX_GEO_API int qvx_geo_nurbs_curve_derivs(const int* dim, const int* order, const int* rational, const double* ctrl,
                                           const int* ctrlStride, const double* knots, const double* u, double* out,
                                           const int* outStride, const int* nder, int* status) noexcept {
    const NurbsCurveSpan span{*dim, *order, *rational != 0, ctrl, *ctrlStride, knots};
    *status = nurbs_curve_span_derivs(span, *u, out, *outStride, *nder);
    return *status;
}

QVX_GEO_API int qvx_geo_nurbs_surface_derivs(const int* dim, const int* orderU, const int* orderV, const int* rational,
                                             const double* ctrl, const int* rowStride, const int* pointStride,
                                             const double* knotsU, const double* knotsV, const double* u,
                                             const double* v, double* out, const int* outStride, const int* nder,
                                             int* status) noexcept {
    const NurbsSurfacePatch patch{*dim,       *orderU,      *orderV, *rational != 0, ctrl,
                                  *rowStride, *pointStride, knotsU,  knotsV};
    *status = nurbs_surface_span_derivs(patch, *u, *v, out, *outStride, *nder);
    return *status;
}
