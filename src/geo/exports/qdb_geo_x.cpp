// The exported routines of the kernel module QDB_GEO_X: tolerances, hooks, vector algebra, centres,
// distances, the solver, polygons, frame rotation and oriented boxes.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <span>
#include <utility>
#include <vector>

#include "exports/forward.h"
#include "qvx/geo/numeric/circle_centres.h"
#include "qvx/geo/numeric/distances.h"
#include "qvx/geo/numeric/linear_systems.h"
#include "qvx/geo/numeric/nonlinear_solver.h"
#include "qvx/geo/numeric/oriented_boxes.h"
#include "qvx/geo/numeric/polygons.h"
#include "qvx/geo/numeric/tolerances.h"
#include "qvx/geo/numeric/transforms.h"
#include "qvx/geo/numeric/vector_algebra.h"

using namespace qvx::geo;
using namespace qvx::geo::exports;

namespace {

// The values of a point list of `count` points, `stride` reals apart.
template <class Real>
std::span<const Real> point_list(const Real* points, int stride, int count) {
    if (count <= 0) {
        return {};
    }
    return {points, static_cast<std::size_t>(count - 1) * static_cast<std::size_t>(stride) + 3};
}

template <class Point, class Real, int dimensions>
std::vector<Point> points_of(const Real* values, int count) {
    std::vector<Point> points;
    for (int i = 0; i < count; ++i) {
        const Real* at = values + static_cast<std::ptrdiff_t>(i) * dimensions;
        if constexpr (dimensions == 2) {
            points.push_back({at[0], at[1]});
        } else {
            points.push_back({at[0], at[1], at[2]});
        }
    }
    return points;
}

// The exported entries turn a missing vertical axis code, or one outside -3..3, into -3.
std::optional<int> exported_vertical_axis(const int* code) {
    return code && *code != 0 && *code >= -3 && *code <= 3 ? *code : -3;
}

}  // namespace

// Tolerances and hooks

QVX_GEO_API void QDB_GEO_X_mp_QDB_GEOX_SET_TOL(const float* relative, const float* length,
                                               const float* reference_length) noexcept {
    QDB_GEOX_SET_TOL(optional_argument(relative), optional_argument(length), optional_argument(reference_length));
}

QVX_GEO_API void QDB_GEO_X_mp_QDB_GEOX_SET_DTOL(const double* relative, const double* length,
                                                const double* reference_length) noexcept {
    QDB_GEOX_SET_DTOL(optional_argument(relative), optional_argument(length), optional_argument(reference_length));
}

/// A missing ANGLE counts as 0, an angle too small to set the tolerance by.
QVX_GEO_API void QDB_GEO_X_mp_QDB_GEOX_SET_ATOL(const float* angle) noexcept {
    QDB_GEOX_SET_ATOL(given_tolerance(angle));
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

/// Boxes are six reals each: centre x, y, z, then half-size x, y, z. A missing MARGIN counts as 0.
QVX_GEO_API int QDB_GEO_X_mp_QDB_GEOX_BBOX_TEST(const float* first, const float* second, const float* margin) noexcept {
    const CentredBox box1{load3(first), load3(first + 3)};
    const CentredBox box2{load3(second), load3(second + 3)};
    return logical(QDB_GEOX_BBOX_TEST(box1, box2, given_tolerance(margin)));
}

QVX_GEO_API void QDB_GEO_X_mp_QDB_GEOX_GET_ROTATION(const double* angle, const double* axis, double* matrix) noexcept {
    store9(QDB_GEOX_GET_ROTATION(*angle, load3(axis)), matrix);
}

// Dense linear systems

/// A (n x n, column by column) is overwritten by its factors; X is written only when the result is 0.
QVX_GEO_API int QDB_GEO_X_mp_GEOX_GAUSS(const int* n, double* a, const double* b, double* x,
                                        double* determinant) noexcept {
    return guarded([&] {
        const std::size_t order = count_of(*n);
        const GaussSolution solved = GEOX_GAUSS(*n, std::span(a, order * order), std::span(b, order));
        *determinant = solved.determinant;
        std::copy(solved.solution.begin(), solved.solution.end(), x);
        return solved.status;
    });
}

// Circle centres

namespace {

template <class Real>
int store_arc(const ArcCentre<Real>& arc, Real* centre, Real* normal) {
    store3(arc.centre, centre);
    store3(arc.normal, normal);
    return arc.status;
}

template <class Real>
int store_circle(const CircleCentre<Real>& circle, Real* centre) {
    store3(circle.centre, centre);
    return circle.status;
}

}  // namespace

QVX_GEO_API int QDB_GEO_X_mp_QDB_GEOX_DCENTER2(const double* p1, const double* p2, const double* t1, double* centre,
                                               double* normal) noexcept {
    return store_arc(QDB_GEOX_DCENTER2(load3(p1), load3(p2), load3(t1)), centre, normal);
}

QVX_GEO_API int QDB_GEO_X_mp_QDB_GEOX_CENTER2(const float* p1, const float* p2, const float* t1, float* centre,
                                              float* normal) noexcept {
    return store_arc(QDB_GEOX_CENTER2(load3(p1), load3(p2), load3(t1)), centre, normal);
}

QVX_GEO_API int QDB_GEO_X_mp_QDB_GEOX_DCENTER3(const double* p1, const double* p2, const double* normal,
                                               const double* radius, double* centre) noexcept {
    return store_circle(QDB_GEOX_DCENTER3(load3(p1), load3(p2), load3(normal), *radius), centre);
}

QVX_GEO_API int QDB_GEO_X_mp_QDB_GEOX_CENTER3(const float* p1, const float* p2, const float* normal,
                                              const float* radius, float* centre) noexcept {
    return store_circle(QDB_GEOX_CENTER3(load3(p1), load3(p2), load3(normal), *radius), centre);
}

/// The centre is written where the routine determines one (see QDB_GEOX_DCENTER4), else left as it is.
QVX_GEO_API int QDB_GEO_X_mp_QDB_GEOX_DCENTER4(const double* p1, const double* p2, const double* t1, const double* t2,
                                               const double* radius, const double* normal, double* centre) noexcept {
    const auto arc = QDB_GEOX_DCENTER4(load3(p1), load3(p2), load3(t1), load3(t2), *radius, load3(normal));
    if (arc.centre) {
        store3(*arc.centre, centre);
    }
    return arc.status;
}

QVX_GEO_API int QDB_GEO_X_mp_QDB_GEOX_DCENTER5(const double* p1, const double* p2, const double* p3, double* centre,
                                               double* radius) noexcept {
    const auto circle = QDB_GEOX_DCENTER5(load3(p1), load3(p2), load3(p3));
    store3(circle.centre, centre);
    *radius = circle.radius;
    return circle.status;
}

// Distances and intersections

/// S receives the two unbounded parameters; D2, TOL and SINE may be null.
QVX_GEO_API int QDB_GEO_X_mp_QDB_GEOX_LDIST1(const double* a1, const double* a2, const double* b1, const double* b2,
                                             double* s, double* squared_distance, const double* tolerance,
                                             double* sine) noexcept {
    const auto closest = QDB_GEOX_LDIST1(load3(a1), load3(a2), load3(b1), load3(b2), optional_argument(tolerance));
    s[0] = closest.s;
    s[1] = closest.t;
    store_optional(squared_distance, closest.squared_distance);
    store_optional(sine, closest.sine);
    return closest.status;
}

/// X and TOL may be null; X is written only for a crossing.
QVX_GEO_API int QDB_GEO_X_mp_QDB_GEOX_LPLSCT1(const double* a, const double* b, const double* plane_point,
                                              const double* normal, double* parameter, double* point,
                                              const double* tolerance) noexcept {
    const auto crossing =
        QDB_GEOX_LPLSCT1(load3(a), load3(b), load3(plane_point), load3(normal), optional_argument(tolerance));
    *parameter = crossing.parameter;
    if (point && crossing.point) {
        store3(*crossing.point, point);
    }
    return crossing.status;
}

// The nonlinear solver

/// The objective of the exported solver: the value, gradient and Hessian (column by column) at x, and a
/// status (128 or more for a failed evaluation). `context` is the caller's, passed through.
using qvx_geo_objective = int (*)(void* context, const int* n, const double* x, double* value, double* gradient,
                                  double* hessian);

namespace {

template <int N>
class ExportedObjective : public QDB_GEOX_SOLVER<N> {
  public:
    using typename QDB_GEOX_SOLVER<N>::Vector;
    using typename QDB_GEOX_SOLVER<N>::Matrix;

    ExportedObjective(qvx_geo_objective evaluate, void* context) : evaluate_(evaluate), context_(context) {}
    int EVAL(const Vector& x, double& value, Vector& gradient, Matrix& hessian) override {
        const int n = N;
        return evaluate_(context_, &n, x.data(), &value, gradient.data(), hessian.data());
    }

  private:
    qvx_geo_objective evaluate_;
    void* context_;
};

template <int N>
SolverResult solve_exported(qvx_geo_objective evaluate, void* context, int options, double* x, const double* limits,
                            double determinant_tolerance) {
    ExportedObjective<N> problem(evaluate, context);
    std::array<double, N> start{};
    SolverLimits<N> bounds{};
    std::copy(x, x + N, start.begin());
    std::copy(limits, limits + 2 * N, bounds.begin());
    const SolverResult solved = QDB_GEOX_SOLVE<N>(problem, options, start, bounds, determinant_tolerance);
    std::copy(start.begin(), start.end(), x);
    return solved;
}

using ExportedSolve = SolverResult (*)(qvx_geo_objective, void*, int, double*, const double*, double);

template <std::size_t... N>
constexpr std::array<ExportedSolve, sizeof...(N)> exported_solves(std::index_sequence<N...>) {
    return {&solve_exported<static_cast<int>(N)>...};
}

// The solve of each count of unknowns, from 0 to the most the solver is built for.
constexpr auto solves_by_unknowns =
    exported_solves(std::make_index_sequence<static_cast<std::size_t>(most_solver_unknowns) + 1>());

}  // namespace

/// QDB_GEOX_SOLVE for C callers: the evaluation is a function with a context in place of the solver object.
/// LIMITS holds the lower and the upper bound of each unknown in turn. More unknowns than the solver is
/// built for (8) answer 128 with nothing evaluated or written. A missing DETERMINANT_TOLERANCE counts as 0.
QVX_GEO_API int QDB_GEO_X_mp_QDB_GEOX_SOLVE(qvx_geo_objective evaluate, void* context, const int* n, const int* options,
                                            double* x, const double* limits, const double* determinant_tolerance,
                                            double* objective, int* iterations) noexcept {
    return guarded([&] {
        const std::size_t unknowns = count_of(*n);
        if (unknowns >= solves_by_unknowns.size()) {
            return solver_status::failed;
        }
        const SolverResult solved = solves_by_unknowns[unknowns](evaluate, context, *options, x, limits,
                                                                 given_tolerance(determinant_tolerance));
        *objective = solved.objective;
        *iterations = solved.iterations;
        return solved.status;
    });
}

// Point in polygon

/// Vertices are N pairs (x, y); TOL may be null.
QVX_GEO_API int QDB_GEO_X_mp_QDB_GEOX_DPTINPOLY2D(const double* point, const double* vertices, const int* n,
                                                  const double* tolerance) noexcept {
    return guarded([&] {
        const auto polygon = points_of<Vec2, double, 2>(vertices, *n);
        return QDB_GEOX_DPTINPOLY2D({point[0], point[1]}, polygon, optional_argument(tolerance));
    });
}

/// Vertices are N triples; TOL may be null.
QVX_GEO_API int QDB_GEO_X_mp_QDB_GEOX_DPTINPOLY3D(const double* point, const double* vertices, const int* n,
                                                  const double* tolerance) noexcept {
    return guarded([&] {
        const auto polygon = points_of<Vec3, double, 3>(vertices, *n);
        return QDB_GEOX_DPTINPOLY3D(load3(point), polygon, optional_argument(tolerance));
    });
}

QVX_GEO_API void QDB_GEO_X_mp_QDB_GEOX_DPOLYNORM3D(double* normal, const double* vertices, const int* n) noexcept {
    guarded([&] {
        store3(QDB_GEOX_DPOLYNORM3D(points_of<Vec3, double, 3>(vertices, *n)), normal);
        return 0;
    });
}

// Frame rotation

/// IAX may be null; a missing code, or one outside -3..3, counts as -3.
QVX_GEO_API void QDB_GEO_X_mp_QDB_GEO_GSET_ROTP8(double* frame, const double* azimuths, const double* rotations,
                                                 const int* iax) noexcept {
    store9(QDB_GEO_GSET_ROTP8(load9(frame), load3(azimuths), load3(rotations), exported_vertical_axis(iax)), frame);
}

QVX_GEO_API void QDB_GEO_X_mp_QDB_GEO_GSET_ROTP(float* frame, const float* azimuths, const float* rotations,
                                                const int* iax) noexcept {
    store9(QDB_GEO_GSET_ROTP4(load9(frame), load3(azimuths), load3(rotations), exported_vertical_axis(iax)), frame);
}

/// The single-precision rotation under its second name.
QVX_GEO_API void QDB_GEO_X_mp_QDB_GEO_GSET_ROTP4(float* frame, const float* azimuths, const float* rotations,
                                                 const int* iax) noexcept
    __attribute__((alias("QDB_GEO_X_mp_QDB_GEO_GSET_ROTP")));

// Oriented boxes

/// Nothing is written for N <= 0 or LD < 3; EV may be null.
QVX_GEO_API void QDB_GEO_X_mp_QDB_GEOX_ROBBAXES(const float* points, const int* stride, const int* n, float* axes,
                                                float* values) noexcept {
    if (const auto principal = QDB_GEOX_ROBBAXES(point_list(points, *stride, *n), *stride, *n)) {
        store9(principal->axes, axes);
        if (values) {
            store3(principal->values, values);
        }
    }
}

QVX_GEO_API void QDB_GEO_X_mp_QDB_GEOX_DOBBAXES(const double* points, const int* stride, const int* n, double* axes,
                                                double* values) noexcept {
    if (const auto principal = QDB_GEOX_DOBBAXES(point_list(points, *stride, *n), *stride, *n)) {
        store9(principal->axes, axes);
        if (values) {
            store3(principal->values, values);
        }
    }
}

QVX_GEO_API void QDB_GEO_X_mp_QDB_GEOX_ROBBFIT(const float* points, const int* stride, const int* n,
                                               const float* origin, float* minimum, float* maximum,
                                               const float* axes) noexcept {
    const auto extents = QDB_GEOX_ROBBFIT(point_list(points, *stride, *n), *stride, *n, load3(origin), load9(axes));
    store3(extents.minimum, minimum);
    store3(extents.maximum, maximum);
}

QVX_GEO_API void QDB_GEO_X_mp_QDB_GEOX_DOBBFIT(const double* points, const int* stride, const int* n,
                                               const double* origin, double* minimum, double* maximum,
                                               const double* axes) noexcept {
    const auto extents = QDB_GEOX_DOBBFIT(point_list(points, *stride, *n), *stride, *n, load3(origin), load9(axes));
    store3(extents.minimum, minimum);
    store3(extents.maximum, maximum);
}

/// Boxes are twelve reals (nine of axes, column by column, then the centre); answers 1 for an overlap.
QVX_GEO_API int QDB_GEO_X_mp_QDB_GEOX_OBBTEST(const double* box_a, const double* box_b, const double* half_a,
                                              const double* half_b) noexcept {
    const OrientedBox a{load9(box_a), load3(box_a + 9), load3(half_a)};
    const OrientedBox b{load9(box_b), load3(box_b + 9), load3(half_b)};
    return QDB_GEOX_OBBTEST(a, b) ? 1 : 0;
}
