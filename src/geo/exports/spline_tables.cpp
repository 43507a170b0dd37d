// The exported spline table routines of the numeric library.

#include <algorithm>
#include <cstddef>
#include <span>

#include "exports/forward.h"
#include "qvx/geo/numeric/splines.h"

using namespace qvx::geo;
using namespace qvx::geo::exports;

namespace {

static_assert(sizeof(SplinePoint) == 5 * sizeof(float), "a table record is five reals");

}  // namespace

/// IFLG has N integers and TAB N records of five reals (station, value and three coefficients).
QVX_GEO_API void CSPLI(const int* type, int* flags, float* table, int* n, int* status) noexcept {
    *status = guarded([&] {
        auto* points = reinterpret_cast<SplinePoint*>(table);
        return CSPLI(*type, std::span(flags, count_of(*n)), std::span(points, count_of(*n)), *n);
    });
}

QVX_GEO_API void CSPLIV(const char* type, const float* station, int* segment, float* value, float* first, float* second,
                        const float* table, const int* n) noexcept {
    const auto* points = reinterpret_cast<const SplinePoint*>(table);
    const SplineValue result = CSPLIV(*type, *station, std::span(points, count_of(*n)), *n);
    *segment = result.segment;
    *value = result.value;
    *first = result.first_derivative;
    *second = result.second_derivative;
}
