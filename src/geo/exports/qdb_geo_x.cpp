// The exported routines of the kernel module QDB_GEO_X: tolerances, hooks, vector algebra, centres,
// distances, the solver, polygons, frame rotation and oriented boxes.

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <span>

#include "exports/forward.h"
#include "qvx/geo/numeric/linear_systems.h"
#include "qvx/geo/numeric/tolerances.h"
#include "qvx/geo/numeric/vector_algebra.h"

using namespace qvx::geo;
using namespace qvx::geo::exports;

// Tolerances and hooks

QVX_GEO_API void QDB_GEO_X_mp_QDB_GEOX_SET_TOL(const float* relative, const float* length,
                                               const float* reference_length) noexcept {
    QDB_GEOX_SET_TOL(optional_argument(relative), optional_argument(length), optional_argument(reference_length));
}

QVX_GEO_API void QDB_GEO_X_mp_QDB_GEOX_SET_DTOL(const double* relative, const double* length,
                                                const double* reference_length) noexcept {
    QDB_GEOX_SET_DTOL(optional_argument(relative), optional_argument(length), optional_argument(reference_length));
}

QVX_GEO_API void QDB_GEO_X_mp_QDB_GEOX_SET_ATOL(const float* angle) noexcept {
    QDB_GEOX_SET_ATOL(*angle);
}

QVX_GEO_API float QDB_GEO_X_mp_QDB_GEOX_GET_LTOL(const float* length) noexcept {
    return QDB_GEOX_GET_LTOL(optional_argument(length));
}

QVX_GEO_API double QDB_GEO_X_mp_QDB_GEOX_GET_DLTOL(const double* length) noexcept {
    return QDB_GEOX_GET_DLTOL(optional_argument(length));
}

QVX_GEO_API float QDB_GEO_X_mp_QDB_GEOX_GET_STOL() noexcept {
    return QDB_GEOX_GET_STOL();
}
QVX_GEO_API double QDB_GEO_X_mp_QDB_GEOX_GET_DSTOL() noexcept {
    return QDB_GEOX_GET_DSTOL();
}
QVX_GEO_API float QDB_GEO_X_mp_QDB_GEOX_GET_ATOL() noexcept {
    return QDB_GEOX_GET_ATOL();
}
QVX_GEO_API double QDB_GEO_X_mp_QDB_GEOX_GET_DATOL() noexcept {
    return QDB_GEOX_GET_DATOL();
}

/// Answers the condition word unchanged (-1 or 1 for true, 0 for false).
QVX_GEO_API int QDB_GEO_X_mp_GEO_FASSERT(const int* condition, const char* /*routine*/) noexcept {
    return *condition;
}

QVX_GEO_API void QDB_GEO_X_mp_GEO_ASSERT1(const int* condition, const char* /*routine*/,
                                          const char* /*message*/) noexcept {
    GEO_ASSERT1((*condition & 1) != 0, {}, {});
}

QVX_GEO_API void QDB_GEO_X_mp_GEO_ASSERT2() noexcept {
    GEO_ASSERT2();
}

QVX_GEO_API void QDB_GEO_X_mp_QDB_GEOX_ISWAP(int* a, int* b) noexcept {
    QDB_GEOX_ISWAP(*a, *b);
}
QVX_GEO_API void QDB_GEO_X_mp_QDB_GEOX_RSWAP(float* a, float* b) noexcept {
    QDB_GEOX_RSWAP(*a, *b);
}
QVX_GEO_API void QDB_GEO_X_mp_QDB_GEOX_DSWAP(double* a, double* b) noexcept {
    QDB_GEOX_DSWAP(*a, *b);
}

/// Writes exactly 8 characters (no terminating zero) to `text`.
QVX_GEO_API void QDB_GEO_X_mp_QDB_GIDTXT(char* text, const int* identifier) noexcept {
    guarded([&] {
        std::memcpy(text, QDB_GIDTXT(*identifier).data(), 8);
        return 0;
    });
}

// Vector algebra. A vector result is written to the first argument.

QVX_GEO_API double QDB_GEO_X_mp_QDB_GEOX_DLENGTH(const double* v) noexcept {
    return QDB_GEOX_DLENGTH(load3(v));
}
QVX_GEO_API float QDB_GEO_X_mp_QDB_GEOX_RLENGTH(const float* v) noexcept {
    return QDB_GEOX_RLENGTH(load3(v));
}

QVX_GEO_API void QDB_GEO_X_mp_QDB_GEOX_DUNIT(double* result, const double* v) noexcept {
    store3(QDB_GEOX_DUNIT(load3(v)), result);
}
QVX_GEO_API void QDB_GEO_X_mp_QDB_GEOX_RUNIT(float* result, const float* v) noexcept {
    store3(QDB_GEOX_RUNIT(load3(v)), result);
}

QVX_GEO_API double QDB_GEO_X_mp_QDB_GEOX_DDOTPROD(const double* a, const double* b) noexcept {
    return QDB_GEOX_DDOTPROD(load3(a), load3(b));
}
QVX_GEO_API float QDB_GEO_X_mp_QDB_GEOX_RDOTPROD(const float* a, const float* b) noexcept {
    return QDB_GEOX_RDOTPROD(load3(a), load3(b));
}

QVX_GEO_API void QDB_GEO_X_mp_QDB_GEOX_DCROSSPROD(double* result, const double* a, const double* b) noexcept {
    store3(QDB_GEOX_DCROSSPROD(load3(a), load3(b)), result);
}
QVX_GEO_API void QDB_GEO_X_mp_QDB_GEOX_DVECPROD(double* result, const double* a, const double* b) noexcept {
    store3(QDB_GEOX_DVECPROD(load3(a), load3(b)), result);
}
QVX_GEO_API void QDB_GEO_X_mp_QDB_GEOX_RCROSSPROD(float* result, const float* a, const float* b) noexcept {
    store3(QDB_GEOX_RCROSSPROD(load3(a), load3(b)), result);
}
QVX_GEO_API void QDB_GEO_X_mp_QDB_GEOX_RVECPROD(float* result, const float* a, const float* b) noexcept {
    store3(QDB_GEOX_RVECPROD(load3(a), load3(b)), result);
}

QVX_GEO_API double QDB_GEO_X_mp_QDB_GEOX_DANGLE(const double* a, const double* b) noexcept {
    return QDB_GEOX_DANGLE(load3(a), load3(b));
}
QVX_GEO_API float QDB_GEO_X_mp_QDB_GEOX_RANGLE(const float* a, const float* b) noexcept {
    return QDB_GEOX_RANGLE(load3(a), load3(b));
}

QVX_GEO_API double QDB_GEO_X_mp_QDB_GEOX_DAZIMUTH(const double* reference, const double* v,
                                                  const double* axis) noexcept {
    return QDB_GEOX_DAZIMUTH(load3(reference), load3(v), load3(axis));
}

QVX_GEO_API double QDB_GEO_X_mp_QDB_GEOX_DSINVEC(const double* a, const double* b) noexcept {
    return QDB_GEOX_DSINVEC(load3(a), load3(b));
}
QVX_GEO_API float QDB_GEO_X_mp_QDB_GEOX_RSINVEC(const float* a, const float* b) noexcept {
    return QDB_GEOX_RSINVEC(load3(a), load3(b));
}
QVX_GEO_API double QDB_GEO_X_mp_QDB_GEOX_DCOSVEC(const double* a, const double* b) noexcept {
    return QDB_GEOX_DCOSVEC(load3(a), load3(b));
}
QVX_GEO_API float QDB_GEO_X_mp_QDB_GEOX_RCOSVEC(const float* a, const float* b) noexcept {
    return QDB_GEOX_RCOSVEC(load3(a), load3(b));
}

QVX_GEO_API float QDB_GEO_X_mp_QDB_GEOX_ADD_ANGLE(const float* a, const float* b) noexcept {
    return QDB_GEOX_ADD_ANGLE(*a, *b);
}

/// Boxes are six reals each: centre x, y, z, then half-size x, y, z.
QVX_GEO_API int QDB_GEO_X_mp_QDB_GEOX_BBOX_TEST(const float* first, const float* second, const float* margin) noexcept {
    const CentredBox box1{load3(first), load3(first + 3)};
    const CentredBox box2{load3(second), load3(second + 3)};
    return logical(QDB_GEOX_BBOX_TEST(box1, box2, *margin));
}

QVX_GEO_API void QDB_GEO_X_mp_QDB_GEOX_GET_ROTATION(const double* angle, const double* axis, double* matrix) noexcept {
    store9(QDB_GEOX_GET_ROTATION(*angle, load3(axis)), matrix);
}

// Dense linear systems

/// A (n x n, column by column) is overwritten by its factors; X is written only when the result is 0.
QVX_GEO_API int QDB_GEO_X_mp_GEOX_GAUSS(const int* n, double* a, const double* b, double* x,
                                        double* determinant) noexcept {
    return guarded([&] {
        const std::size_t order = static_cast<std::size_t>(std::max(*n, 0));
        const GaussSolution solved = GEOX_GAUSS(*n, std::span(a, order * order), std::span(b, order));
        *determinant = solved.determinant;
        std::copy(solved.solution.begin(), solved.solution.end(), x);
        return solved.status;
    });
}
