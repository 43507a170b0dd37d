// The flat functions of frames: rotation set-up, beam and quad frames, and components between local and
// global axes.

#include <algorithm>
#include <array>

#include "classes/flat_entries.h"
#include "classes/flat_support.h"
#include "qvx/geo/classes/flat_functions.h"

using qvx::geo::flat::values_of;

void qvx_geo_gset_rotp(float matrix[][3], float first_vector[3], float second_vector[3], int axis_code) {
    X_QDB_GEO_GSET_ROTP_4(values_of(matrix), first_vector, second_vector, &axis_code);
}

void qvx_geo_gset_rotp(double matrix[][3], double first_vector[3], double second_vector[3], int axis_code) {
    X_QDB_GEO_GSET_ROTP_8(values_of(matrix), first_vector, second_vector, &axis_code);
}

void qvx_geo_gset_tgbeam(float axes[][3], int a, float b, int c) {
    QVX_FLIB_GSET_TGBEAM(values_of(axes), &a, &b, &c);
}

void qvx_geo_gset_tgquad(float axes[][3], int a, float b) {
    QVX_FLIB_GSET_TGQUAD(values_of(axes), &a, &b);
}

// Both sums are formed before any component is written, so that `result` may be `v`.
void qvx_geo_trans_to_global(float v[3], float axes[][3], float result[3]) {
    std::array<float, 3> sums{};
    for (int j = 0; j < 3; ++j) {
        for (int i = 0; i < 3; ++i) {
            sums[j] += v[i] * axes[i][j];
        }
    }
    std::copy(sums.begin(), sums.end(), result);
}

void qvx_geo_trans_to_local(float v[3], float axes[][3], float result[3]) {
    std::array<float, 3> sums{};
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            sums[i] += axes[i][j] * v[j];
        }
    }
    std::copy(sums.begin(), sums.end(), result);
}
