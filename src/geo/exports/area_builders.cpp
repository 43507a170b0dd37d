// The exported area builders; the status is written last.

#include "exports/forward.h"
#include "qvx/geo/builders/area_builder.h"
#include "qvx/geo/builders/area_thickness.h"
#include "qvx/geo/builders/boundary_areas.h"
#include "qvx/geo/builders/coons_area_setup.h"
#include "qvx/geo/builders/surface_areas.h"

using namespace qvx::geo;
using qvx::geo::exports::guarded;

QVX_GEO_API void QDB_GEO_GARA(const int* slot, const int* kwh, const int* kwl, tagQDB_AREA* area, const int* axis_code,
                              int* status) noexcept {
    *status = guarded([&] { return qvx::geo::QDB_GEO_GARA(*slot, *kwh, *kwl, *area, *axis_code); });
}

// The fourth argument is not read.
QVX_GEO_API void QDB_GEO_GARS(const int* slot, const int* key_kind, const int* number, const int* /*unused*/,
                              int* status) noexcept {
    *status = guarded([&] { return qvx::geo::QDB_GEO_GARS(*slot, *key_kind, *number); });
}

QVX_GEO_API void QDB_GEO_GARB(const int* slot, const int* key_kind, const int* number, const int* axis_code,
                              int* status) noexcept {
    *status = guarded([&] { return qvx::geo::QDB_GEO_GARB(*slot, *key_kind, *number, *axis_code); });
}

QVX_GEO_API void QDB_GEO_GARC(const int* slot, const int* kwh, const int* kwl, const int* axis_code,
                              int* status) noexcept {
    *status = guarded([&] { return qvx::geo::QDB_GEO_GARC(*slot, *kwh, *kwl, *axis_code); });
}

/// THICKNESS: the thickness of area NUMBER at POINT (three reals); 0 when the fit cannot be had.
QVX_GEO_API void QVX_FLIB_GARTHICK(const int* number, const float* point, float* thickness) noexcept {
    try {
        *thickness = qvx::geo::QVX_FLIB_GARTHICK(*number, load3(point));
    } catch (...) {
        *thickness = 0;
    }
}
