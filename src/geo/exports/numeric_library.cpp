// The exported routines of the kernel's numeric library: dense linear systems, the least-squares fit,
// principal values and tensor rotation, and the copies between the precisions.

#include <algorithm>
#include <cstddef>
#include <vector>

#include "exports/forward.h"
#include "qvx/geo/numeric/linear_systems.h"
#include "qvx/geo/numeric/principal_values.h"
#include "qvx/geo/numeric/transforms.h"

using namespace qvx::geo;
using namespace qvx::geo::exports;

namespace {

std::size_t count(int rows, int columns) {
    return count_of(rows) * count_of(columns);
}

template <class Real>
SymmetricTensor<Real> load_tensor(const Real* values) {
    SymmetricTensor<Real> tensor;
    std::copy(values, values + 6, tensor.begin());
    return tensor;
}

template <class Real>
void store_principal_values(const PrincipalValues<Real>& result, Real* values, Real* directions) {
    store3(result.values, values);
    if (result.directions) {
        store9(*result.directions, directions);
    }
}

}  // namespace

/// A (n x n) and B (n x nrhs) column by column, both overwritten; INFO 0 or the column without a pivot.
QVX_GEO_API void DSOL2(double* a, double* b, const int* n, const int* nrhs, const int* mode, int* info) noexcept {
    *info = DSOL2(std::span(a, count(*n, *n)), std::span(b, count(*n, *nrhs)), *n, *nrhs, *mode);
}

QVX_GEO_API void CSOL2(float* a, float* b, const int* n, const int* nrhs, const int* mode, int* info) noexcept {
    *info = CSOL2(std::span(a, count(*n, *n)), std::span(b, count(*n, *nrhs)), *n, *nrhs, *mode);
}

/// A has lda rows and n + 1 columns (the design matrix, then the right-hand side); X receives n values.
QVX_GEO_API void DLFIT(double* a, double* x, const int* n, const int* m, const int* lda, float* ressq,
                       int* ising) noexcept {
    guarded([&] {
        const LeastSquaresFit fit = DLFIT(std::span(a, count(*lda, *n + 1)), *n, *m, *lda);
        std::copy(fit.solution.begin(), fit.solution.end(), x);
        *ressq = fit.residual_sum_of_squares;
        *ising = fit.null_column;
        return 0;
    });
}

/// EVEC is written only when IVEC is not 0.
QVX_GEO_API void CTRIP(const float* tensor, float* values, float* directions, const int* ivec) noexcept {
    guarded([&] {
        store_principal_values(CTRIP(load_tensor(tensor), *ivec != 0), values, directions);
        return 0;
    });
}

QVX_GEO_API void DTRIP(const double* tensor, double* values, double* directions, const int* ivec) noexcept {
    guarded([&] {
        store_principal_values(DTRIP(load_tensor(tensor), *ivec != 0), values, directions);
        return 0;
    });
}

QVX_GEO_API void CTRIT(const float* a1, const float* a2, const float* a3, const int* iax, float* rotation) noexcept {
    store9(CTRIT(*a1, *a2, *a3, *iax), rotation);
}

QVX_GEO_API void CTRITA(const int* mode, const float* values, float* rotation) noexcept {
    store9(CTRITA(*mode, load3(values)), rotation);
}

QVX_GEO_API void CTRITL(float* tensor, const float* rotation) noexcept {
    const auto turned = CTRITL(load_tensor(tensor), load9(rotation));
    std::copy(turned.begin(), turned.end(), tensor);
}

QVX_GEO_API void CTRITG(float* tensor, const float* rotation) noexcept {
    const auto turned = CTRITG(load_tensor(tensor), load9(rotation));
    std::copy(turned.begin(), turned.end(), tensor);
}

/// Widens N values; DST may be the same storage as SRC.
QVX_GEO_API void QDB_GEOX_R2D(const float* source, double* destination, const int* n) noexcept {
    guarded([&] {
        if (*n > 0) {
            const std::vector<double> widened = QDB_GEOX_R2D(std::span(source, count_of(*n)));
            std::copy(widened.begin(), widened.end(), destination);
        }
        return 0;
    });
}

/// Rounds N values to single precision; the arrays must not overlap.
QVX_GEO_API void QDB_GEOX_D2R(const double* source, float* destination, const int* n) noexcept {
    guarded([&] {
        if (*n > 0) {
            const std::vector<float> narrowed = QDB_GEOX_D2R(std::span(source, count_of(*n)));
            std::copy(narrowed.begin(), narrowed.end(), destination);
        }
        return 0;
    });
}
