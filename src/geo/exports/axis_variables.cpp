// The exported axis-variable entry points.

#include "qvx/geo/numeric/axis_variables.h"

#include <algorithm>
#include <cstddef>
#include <span>

#include "exports/forward.h"

using namespace qvx::geo;
using namespace qvx::geo::exports;

/// COUNT receives the number of variable values set.
QVX_GEO_API void GAXVAR_EVAL(const int* database, const int* axis, const float* station, int* count) noexcept {
    *count = guarded([&] { return GAXVAR_EVAL(*database, *axis, *station); });
}

QVX_GEO_API void GAXVAR_EVAL_ID(const int* database, const int* identifier, int* axis) noexcept {
    *axis = guarded([&] { return GAXVAR_EVAL_ID(*database, *identifier); });
}

/// Two names of four packed words each.
QVX_GEO_API int GAXVAR_TEST(const int* first, const int* second) noexcept {
    return GAXVAR_TEST(std::span<const int, 4>(first, 4), std::span<const int, 4>(second, 4));
}

/// RECORDS holds N records of 36 words.
QVX_GEO_API void GAXVAR_SAVE(const int* database, const int* axis, const int* segments, const int* n,
                             int* result) noexcept {
    *result = guarded([&] {
        const auto* records = reinterpret_cast<const records::AxisVariable*>(segments);
        return GAXVAR_SAVE(*database, *axis, std::span(records, static_cast<std::size_t>(std::max(*n, 0))));
    });
}

QVX_GEO_API void GAXVAR_RENEW(const int* database, const int* axis, int* result) noexcept {
    *result = guarded([&] { return GAXVAR_RENEW(*database, *axis); });
}
