// The exported axis-variable entry points.

#include "qvx/geo/numeric/axis_variables.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <span>
#include <vector>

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

/// RECORDS holds N records of 36 words; a negative N saves nothing and answers -1.
QVX_GEO_API void GAXVAR_SAVE(const int* database, const int* axis, const int* segments, const int* n,
                             int* result) noexcept {
    *result = guarded([&] {
        if (*n < 0) {
            return axis_variable_saved::negative_count;
        }
        // The words are copied into records, which hold reals beside integers.
        std::vector<records::AxisVariable> records(static_cast<std::size_t>(*n));
        if (!records.empty()) {
            std::memcpy(records.data(), segments, records.size() * sizeof(records::AxisVariable));
        }
        return GAXVAR_SAVE(*database, *axis, records);
    });
}

QVX_GEO_API void GAXVAR_RENEW(const int* database, const int* axis, int* result) noexcept {
    *result = guarded([&] { return GAXVAR_RENEW(*database, *axis); });
}
