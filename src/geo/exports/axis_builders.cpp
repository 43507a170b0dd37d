// The exported axis builders, the axis check, the generation of points and lines along axes, the spline
// axes and the set-up of secondary axes. The builders take 17 reals; the status is written last.

#include "qvx/geo/builders/axis_builders.h"

#include "exports/forward.h"
#include "qvx/geo/builders/axis_points.h"
#include "qvx/geo/builders/spline_axes.h"

using namespace qvx::geo;
using qvx::geo::exports::guarded;

// Flat entry points that let a caller building or checking axes pass each argument by address.
// Each one dereferences its pointers without a null test, calls the qvx::geo routine of the same
// name inside guarded, and, apart from the secondary-axis set-up, hands the outcome back through
// the status pointer.
QVX_GEO_API void QDB_GEO_GAXB(const int* slot, const int* kwh, const int* kwl, const int* options, float* input,
                              const int* default_axis_code, int* status) noexcept {
    *status = guarded([&] {
        // The span has a fixed extent, so axis_input::reals must equal the 17 given here. It views
        // the caller's own array, not a copy, and its elements are writable.
        return qvx::geo::QDB_GEO_GAXB(*slot, *kwh, *kwl, *options, std::span<float, axis_input::reals>(input, 17),
                                      *default_axis_code);
    });
}

QVX_GEO_API void QDB_GEO_GAXB8(const int* slot, const int* kwh, const int* kwl, const int* options, double* input,
                               const int* default_axis_code, int* status) noexcept {
    *status = guarded([&] {
        return qvx::geo::QDB_GEO_GAXB8(*slot, *kwh, *kwl, *options, std::span<double, axis_input::reals>(input, 17),
                                       *default_axis_code);
    });
}

QVX_GEO_API void QDB_GEO_GAXB_CHECK(const int* slot, const int* kwh, const int* kwl, const int* options,
                                    int* status) noexcept {
    *status = guarded([&] { return qvx::geo::QDB_GEO_GAXB_CHECK(*slot, *kwh, *kwl, *options); });
}

QVX_GEO_API void QDB_GEO_GAXP(const int* slot, const int* key_class, const int* first_key, const int* flags,
                              const int* number_base, int* status) noexcept {
    // An empty result becomes -1, which marks it as nothing to report.
    const int result = guarded(
        [&] { return qvx::geo::QDB_GEO_GAXP(*slot, *key_class, *first_key, *flags, *number_base).value_or(-1); });
    // A negative result leaves the caller's status as it was: 0 or 3 is stored, -1 is not. Callers
    // must therefore set status beforehand to recognise that case.
    if (result >= 0) {
        *status = result;
    }
}

QVX_GEO_API void QDB_GEO_GAXC(const int* slot, const int* kwh, const int* kwl, const int* options, const int* kind,
                              const int* axis_code, int* status) noexcept {
    *status = guarded([&] { return qvx::geo::QDB_GEO_GAXC(*slot, *kwh, *kwl, *options, *kind, *axis_code); });
}

// With no status argument, the result of guarded is dropped and the caller gets no outcome.
QVX_GEO_API void QDB_GEO_SETUP_GAXS(const int* slot, const int* kwh, const int* kwl) noexcept {
    guarded([&] { return qvx::geo::QDB_GEO_SETUP_GAXS(*slot, *kwh, *kwl); });
}
