#include "qvx/geo/classes/nurbs_derivatives.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <type_traits>
#include <vector>

namespace qvx::geo {

namespace {

// An evaluation marked so is compiled twice, once for processors with AVX2, and the library takes the one its
// processor runs when it is loaded. A point's four values then fit one register; the operations are the same,
// with nothing fused or reordered, so the results are the same bit for bit. Clang cannot clone templates, so
// its build has the default form only.
#if defined(__x86_64__) && defined(__linux__) && !defined(__clang__)
#define QVX_ALSO_FOR_AVX2 [[gnu::target_clones("avx2", "default")]]
#else
#define QVX_ALSO_FOR_AVX2
#endif

constexpr int max_order = nurbs_max_degree + 1;
constexpr int max_surface_rows = max_order * (max_order + 1) / 2;

// The values of one control point or one derivative row (coordinates, then the weight).
using Values = std::array<double, nurbs_max_values>;
// A table of the basis functions or their derivatives, [row][function], for degrees below `Order`.
template <std::size_t Order>
using Table = std::array<std::array<double, Order>, Order>;
using Square = Table<max_order>;

// The table size for a degree: exact for a degree known at compile time, the largest otherwise.
template <class Degree>
constexpr std::size_t order_of = max_order;
template <int P>
constexpr std::size_t order_of<std::integral_constant<int, P>> = P + 1;

// Pascal's triangle: exact in doubles as far as it goes.
constexpr int pascal_size = 53;
constexpr auto pascal = [] {
    std::array<std::array<double, pascal_size>, pascal_size> triangle{};
    for (int n = 0; n < pascal_size; ++n) {
        triangle[n][0] = 1;
        for (int k = 1; k <= n; ++k) {
            triangle[n][k] = triangle[n - 1][k - 1] + (k < n ? triangle[n - 1][k] : 0);
        }
    }
    return triangle;
}();

// C(a + b, a) within the table, which covers every order the routines reach.
double table_binomial(int a, int b) {
    return pascal[a + b][std::min(a, b)];
}

// The lower of two counts, a compile-time constant where both are one.
int lower_of(int a, int b) {
    return std::min(a, b);
}
template <int A, int B>
std::integral_constant<int, std::min(A, B)> lower_of(std::integral_constant<int, A>, std::integral_constant<int, B>) {
    return {};
}

bool within_limits(int dim, int values, int nder, std::initializer_list<int> orders) {
    for (const int order : orders) {
        if (order < 2 || order > max_order) {
            return false;
        }
    }
    return dim >= 1 && values <= nurbs_max_values && nder >= 0 && nder <= nurbs_max_degree;
}

/// Whether rows of `dim` values `out_stride` apart lie one after the other; a single row lies anywhere.
bool rows_apart(int out_stride, int rows, int dim) {
    return rows <= 1 || out_stride >= dim;
}

/// The span with its control points at least a point's values apart: a shorter stride, 0 or negative, lays
/// them one after the other.
NurbsCurveSpan points_apart(NurbsCurveSpan span) {
    span.stride = std::max(span.stride, span.dim + (span.rational ? 1 : 0));
    return span;
}

template <class Dim>
void clear_rows(double* out, int out_stride, int rows, Dim dim) {
    for (int row = 0; row < rows; ++row) {
        std::fill_n(out + static_cast<std::ptrdiff_t>(row) * out_stride, dim, 0.0);
    }
}

// Rows that are summed into, or stand for zero derivatives, start at 0; the rest of the table is never read.
void zero_rows(Values* rows, int count) {
    for (int row = 0; row < count; ++row) {
        rows[row].fill(0);
    }
}

template <class Dim>
void copy_rows(const Values* rows, int count, Dim dim, double* out, int out_stride) {
    for (int row = 0; row < count; ++row) {
        std::copy_n(rows[row].begin(), dim, out + static_cast<std::ptrdiff_t>(row) * out_stride);
    }
}

// The triangular table of the non-vanishing basis functions of degrees 0 to p at u: the functions of degree j
// above the diagonal (ndu[r][j]), the knot differences below it (ndu[j][r]), and the reciprocals of the knot
// differences, which both the functions and their derivatives multiply by.
template <std::size_t Order>
struct BasisTable {
    Table<Order> ndu;
    Table<Order> reciprocal;
};

// False for a span of no length. This and the two steps below are inlined into each evaluation: left out of
// line by the compiler's own measure, their tables went through memory at every call.
template <class Degree, std::size_t Order>
[[gnu::always_inline]] inline bool nurbs_basis_funs(Degree p, const double* knots, double u, BasisTable<Order>& table) {
    if (knots[p - 1] == knots[p]) {
        return false;
    }
    auto& ndu = table.ndu;
    // The distances from u to the knots are worked out where they are used, and each knot difference and its
    // reciprocal in the level that first needs them. Kept in arrays and summed in a pass of their own, the
    // distances were read in pairs from a stack copy that two stores had written, which the processor cannot
    // forward: every evaluation waited for them to reach the cache.
    const auto left = [&](int j) { return u - knots[p - j]; };
    const auto right = [&](int j) { return knots[p - 1 + j] - u; };
    ndu[0][0] = 1;
    for (int j = 1; j <= p; ++j) {
        double saved = 0;
        for (int r = 0; r < j; ++r) {
            ndu[j][r] = right(r + 1) + left(j - r);
            table.reciprocal[j][r] = 1 / ndu[j][r];
            const double temp = ndu[r][j - 1] * table.reciprocal[j][r];
            ndu[r][j] = saved + right(r + 1) * temp;
            saved = left(j - r) * temp;
        }
        ndu[j][j] = saved;
    }
    return true;
}

// Derivatives 0 to n (n <= p) of the p + 1 basis functions, ders[k][j], from the table of nurbs_basis_funs.
template <class Degree, class Top, std::size_t Order>
[[gnu::always_inline]] inline void nurbs_basis_derivs(Degree p, Top top, const BasisTable<Order>& table,
                                                      Table<Order>& ders) {
    const auto n = lower_of(top, p);
    const auto& ndu = table.ndu;
    const auto& reciprocal = table.reciprocal;
    // Row k is scaled by p! / (p - k)!.
    std::array<double, Order> factor;
    factor[1] = p;
    for (int k = 2; k <= n; ++k) {
        factor[k] = factor[k - 1] * (p - k + 1);
    }
    for (int j = 0; j <= p; ++j) {
        ders[0][j] = ndu[j][p];
    }
    std::array<std::array<double, Order>, 2> a;
    for (int r = 0; r <= p; ++r) {
        int s1 = 0;
        int s2 = 1;
        a[0][0] = 1;
        for (int k = 1; k <= n; ++k) {
            double d = 0;
            const int rk = r - k;
            const int pk = p - k;
            if (r >= k) {
                a[s2][0] = a[s1][0] * reciprocal[pk + 1][rk];
                d = a[s2][0] * ndu[rk][pk];
            }
            const int j1 = rk >= -1 ? 1 : -rk;
            const int j2 = r - 1 <= pk ? k - 1 : p - r;
            for (int j = j1; j <= j2; ++j) {
                a[s2][j] = (a[s1][j] - a[s1][j - 1]) * reciprocal[pk + 1][rk + j];
                d += a[s2][j] * ndu[rk + j][pk];
            }
            if (r <= pk) {
                a[s2][k] = -a[s1][k - 1] * reciprocal[pk + 1][r];
                d += a[s2][k] * ndu[r][pk];
            }
            ders[k][r] = d * factor[k];
            std::swap(s1, s2);
        }
    }
}

// The basis functions of one direction and their derivatives up to n (n <= p); all 0 for a span of no length.
template <class Degree, class Top, std::size_t Order>
[[gnu::always_inline]] inline void basis_with_derivatives(Degree p, Top n, const double* knots, double u,
                                                          Table<Order>& ders) {
    BasisTable<Order> table;
    if (!nurbs_basis_funs(p, knots, u, table)) {
        for (int k = 0; k <= n; ++k) {
            std::fill_n(ders[k].begin(), p + 1, 0.0);
        }
        return;
    }
    nurbs_basis_derivs(p, n, table, ders);
}

// Calls `call` with `value` as a compile-time constant when it is one of `Common`, so that the loops it bounds
// unroll for the usual degrees and point sizes, and as a plain int otherwise.
template <int... Common, class Call>
void with_constant(int value, Call&& call) {
    const bool matched = ((value == Common ? (call(std::integral_constant<int, Common>{}), true) : false) || ...);
    if (!matched) {
        call(value);
    }
}

// The number of coordinates before the weight, a compile-time constant where the count of values is one.
int coordinates_of(int values) {
    return values - 1;
}
template <int Count>
std::integral_constant<int, Count - 1> coordinates_of(std::integral_constant<int, Count>) {
    return {};
}

// Rows 0 to `top` (at most p) of a span through its basis functions, over the first `values` values of each
// control point; the rows above stay as they are. Inlined, so that it is compiled for the caller's processor.
template <class Degree, class Count, class Top>
[[gnu::always_inline]] inline void nurbs_span_derivs(Degree p, Count values, Top top, const NurbsCurveSpan& span,
                                                     double u, Values* rows) {
    Table<order_of<Degree>> ders;
    basis_with_derivatives(p, top, span.knots, u, ders);
    for (int r = 0; r <= top; ++r) {
        for (int v = 0; v < values; ++v) {
            double sum = 0;
            for (int i = 0; i <= p; ++i) {
                sum += ders[r][i] * span.ctrl[static_cast<std::ptrdiff_t>(i) * span.stride + v];
            }
            rows[r][v] = sum;
        }
    }
}

// The quotient rule: rows 0 to n of homogeneous derivatives (the weight after the `dim` coordinates) become
// those of the rational curve in their first `dim` values. False, with nothing changed, for a weight of 0.
template <class Rows, class Dim>
[[gnu::always_inline]] inline bool nurbs_rational_correction(Values* rows, Rows n, Dim dim) {
    const int weight = dim;
    const double w = rows[0][weight];
    if (w == 0) {
        return false;
    }
    const double reciprocal = 1 / w;
    for (int r = 0; r <= n; ++r) {
        for (int v = 0; v <= weight; ++v) {
            rows[r][v] *= reciprocal;
        }
    }
    for (int r = 1; r <= n; ++r) {
        for (int i = r - 1; i >= 0; --i) {
            const double factor = table_binomial(r - i, i) * rows[r - i][weight];
            for (int v = 0; v < dim; ++v) {
                rows[r][v] -= factor * rows[i][v];
            }
        }
    }
    return true;
}

// When the homogeneous point Q[0] of a rational polygon vanishes as a whole, the polygon has a common factor
// that cancels in the quotient: divides it out until the weight of Q[0] is not 0, then raises the degree back
// to p. False for a point at infinity (a weight of 0 under a coordinate that is not).
bool nurbs_zero_weight_fix(Values* q, int p, int dim, int weight) {
    int degree = p + 1;
    do {
        degree -= 1;
        if (degree < 2) {
            return false;
        }
        for (int v = 0; v < dim; ++v) {
            if (q[0][v] != 0) {
                return false;
            }
        }
        for (int m = 1; m <= degree; ++m) {
            const double factor = static_cast<double>(degree) / m;
            for (int v = 0; v <= weight; ++v) {
                q[m - 1][v] = factor * q[m][v];
            }
        }
    } while (q[0][weight] == 0);
    for (int raised = degree; raised <= p; ++raised) {
        q[raised] = q[raised - 1];
        for (int j = raised - 1; j >= 1; --j) {
            const double share = static_cast<double>(j) / raised;
            for (int v = 0; v <= weight; ++v) {
                q[j][v] = share * q[j - 1][v] + (1 - share) * q[j][v];
            }
        }
    }
    return true;
}

// A span in Bezier form from `a` to `b`: de Casteljau from the nearer end, then differences of the remaining
// polygon, which is the control polygon of the piece from u to the far end. Rows 0 to `nder` are cleared first.
int nurbs_bezier_span_derivs(const NurbsCurveSpan& span, double a, double b, double u, double* out, int out_stride,
                             int nder) {
    clear_rows(out, out_stride, nder + 1, span.dim);
    const int p = span.order - 1;
    const int values = span.dim + (span.rational ? 1 : 0);
    const int stride = span.stride;
    // A rational form keeps every requested row: the quotient rule needs the (zero) homogeneous rows above p.
    const int n = span.rational ? nder : std::min(nder, p);
    std::array<Values, max_order> q;
    zero_rows(q.data(), std::max(n, p) + 1);
    const bool from_start = u <= (a + b) / 2;
    for (int m = 0; m <= p; ++m) {
        const int source = from_start ? m : p - m;
        std::copy_n(span.ctrl + static_cast<std::ptrdiff_t>(source) * stride, values, q[m].begin());
    }
    double t = (u - a) / (b - a);
    double g = 1 / (b - u);
    if (!from_start) {
        t = 1 - t;
        g = 1 / (a - u);
    }
    if (t != 0) {
        for (int level = p; level >= 1; --level) {
            for (int j = 0; j < level; ++j) {
                for (int v = 0; v < values; ++v) {
                    q[j][v] = (1 - t) * q[j][v] + t * q[j + 1][v];
                }
            }
        }
    }
    const int weight = values - 1;
    if (span.rational && q[0][weight] == 0 && !nurbs_zero_weight_fix(q.data(), p, span.dim, weight)) {
        return nurbs_status::failed;
    }
    const int top = std::min(n, p);
    for (int j = 1; j <= top; ++j) {
        const double factor = (p - j + 1) * g;
        for (int m = top; m >= j; --m) {
            for (int v = 0; v < values; ++v) {
                q[m][v] = factor * (q[m][v] - q[m - 1][v]);
            }
        }
    }
    if (span.rational && !nurbs_rational_correction(q.data(), n, span.dim)) {
        return nurbs_status::failed;
    }
    copy_rows(q.data(), n + 1, span.dim, out, out_stride);
    return nurbs_status::done;
}

// A span through its basis functions; for a rational form the homogeneous derivatives and then the quotient
// rule. Writes rows 0 to `nder`.
template <class Degree, class Count, class Rows>
QVX_ALSO_FOR_AVX2 int basis_span_derivs(Degree p, Count values, const NurbsCurveSpan& span, double u, double* out,
                                        int out_stride, Rows nder) {
    if (nder < 0) {
        return nurbs_status::failed;  // refused on entry; repeated so that the compiler sees row 0 written
    }
    const auto top = lower_of(nder, p);
    std::array<Values, max_order> rows;
    nurbs_span_derivs(p, values, top, span, u, rows.data());
    if (span.rational) {
        // The quotient rule needs the homogeneous rows above p, which are 0.
        zero_rows(rows.data() + top + 1, nder - top);
        const auto dim = coordinates_of(values);
        if (!nurbs_rational_correction(rows.data(), nder, dim)) {
            return nurbs_status::failed;
        }
        copy_rows(rows.data(), nder + 1, dim, out, out_stride);
    } else {
        copy_rows(rows.data(), top + 1, values, out, out_stride);
        clear_rows(out + static_cast<std::ptrdiff_t>(top + 1) * out_stride, out_stride, nder - top, values);
    }
    return nurbs_status::done;
}

// The quotient rule for a surface: S^(a,b) = (A^(a,b) - sum over (i, j) != (0, 0) of C(a, i) C(b, j)
// w^(i,j) S^(a-i,b-j)) / w, over rows ordered as the result.
bool nurbs_rational_surface_correction(Values* rows, int n, int dim, int weight) {
    const auto row_of = [](int a, int b) { return (a + b) * (a + b + 1) / 2 + b; };
    const double w = rows[0][weight];
    if (w == 0) {
        return false;
    }
    const int count = (n + 1) * (n + 2) / 2;
    for (int r = 0; r < count; ++r) {
        for (int v = 0; v <= weight; ++v) {
            rows[r][v] /= w;
        }
    }
    for (int total = 1; total <= n; ++total) {
        for (int a = total; a >= 0; --a) {
            const int b = total - a;
            Values& target = rows[row_of(a, b)];
            for (int i = 0; i <= a; ++i) {
                for (int j = 0; j <= b; ++j) {
                    if (i == 0 && j == 0) {
                        continue;
                    }
                    const double factor =
                        table_binomial(i, a - i) * table_binomial(j, b - j) * rows[row_of(i, j)][weight];
                    const Values& lower = rows[row_of(a - i, b - j)];
                    for (int v = 0; v < dim; ++v) {
                        target[v] -= factor * lower[v];
                    }
                }
            }
        }
    }
    return true;
}

}  // namespace

double nurbs_binomial(int a, int b) {
    if (a < 0 || b < 0) {
        return 0;
    }
    const int n = a + b;
    const int k = std::min(a, b);
    if (n < pascal_size) {
        return pascal[n][k];
    }
    // Beyond the table by the addition rule, one row of the triangle after the other.
    std::vector<double> row(pascal[pascal_size - 1].begin(), pascal[pascal_size - 1].end());
    for (int m = pascal_size; m <= n; ++m) {
        row.push_back(1);
        for (int j = m - 1; j >= 1; --j) {
            row[static_cast<std::size_t>(j)] += row[static_cast<std::size_t>(j) - 1];
        }
    }
    return row[static_cast<std::size_t>(k)];
}

namespace {

/// `status`, or `failed` where a value of the rows written is not finite: a number among the inputs that is
/// not finite, or a result beyond the range of numbers.
int with_finite_rows(int status, const double* out, int out_stride, int rows, int dim) {
    if (status != nurbs_status::done) {
        return status;
    }
    for (int row = 0; row < rows; ++row) {
        const double* values = out + static_cast<std::ptrdiff_t>(row) * out_stride;
        if (!std::all_of(values, values + dim, [](double value) { return std::isfinite(value); })) {
            return nurbs_status::failed;
        }
    }
    return status;
}

int curve_span_derivs(const NurbsCurveSpan& span, double u, double* out, int out_stride, int nder) {
    const int values = span.dim + (span.rational ? 1 : 0);
    if (!within_limits(span.dim, values, nder, {span.order}) || !rows_apart(out_stride, nder + 1, span.dim)) {
        return nurbs_status::failed;
    }
    const int p = span.order - 1;
    const double start = span.knots[p - 1];
    const double end = span.knots[p];
    if (end > start && span.knots[0] == start && span.knots[2 * p - 1] == end) {
        return nurbs_bezier_span_derivs(span, start, end, u, out, out_stride, nder);
    }
    int status = nurbs_status::failed;
    with_constant<1, 2, 3, 4, 5>(p, [&](auto degree) {
        with_constant<2, 3, 4>(values, [&](auto count) {
            const auto evaluate = [&](auto rows) {
                status = basis_span_derivs(degree, count, span, u, out, out_stride, rows);
            };
            // Unusual point sizes are not worth a copy of the code for each count of derivatives.
            if constexpr (std::is_same_v<decltype(count), int>) {
                evaluate(nder);
            } else {
                with_constant<0, 1, 2>(nder, evaluate);
            }
        });
    });
    return status;
}

int surface_span_derivs(const NurbsSurfacePatch& patch, double u, double v, double* out, int out_stride, int nder) {
    const int values = patch.dim + (patch.rational ? 1 : 0);
    const int count = (nder + 1) * (nder + 2) / 2;
    // Strides below a point's values would read points over one another, or before the list.
    if (!within_limits(patch.dim, values, nder, {patch.order_u, patch.order_v}) ||
        !rows_apart(out_stride, count, patch.dim) || patch.row_stride < values || patch.point_stride < values) {
        return nurbs_status::failed;
    }
    clear_rows(out, out_stride, count, patch.dim);
    const int pu = patch.order_u - 1;
    const int pv = patch.order_v - 1;
    const int top_u = std::min(nder, pu);
    const int top_v = std::min(nder, pv);
    Square basis_u;
    Square basis_v;
    basis_with_derivatives(pu, top_u, patch.knots_u, u, basis_u);
    basis_with_derivatives(pv, top_v, patch.knots_v, v, basis_v);

    std::array<Values, max_surface_rows> rows;
    zero_rows(rows.data(), count);
    for (int total = 0; total <= nder; ++total) {
        for (int a = total; a >= 0; --a) {
            const int b = total - a;
            if (a > top_u || b > top_v) {
                continue;
            }
            Values& row = rows[static_cast<std::size_t>(total * (total + 1) / 2 + b)];
            for (int i = 0; i <= pu; ++i) {
                for (int j = 0; j <= pv; ++j) {
                    const double factor = basis_u[a][i] * basis_v[b][j];
                    const double* point = patch.ctrl + static_cast<std::ptrdiff_t>(i) * patch.row_stride +
                                          static_cast<std::ptrdiff_t>(j) * patch.point_stride;
                    for (int value = 0; value < values; ++value) {
                        row[value] += factor * point[value];
                    }
                }
            }
        }
    }
    if (patch.rational && !nurbs_rational_surface_correction(rows.data(), nder, patch.dim, values - 1)) {
        return nurbs_status::failed;
    }
    copy_rows(rows.data(), count, patch.dim, out, out_stride);
    return nurbs_status::done;
}

}  // namespace

int nurbs_curve_span_derivs(const NurbsCurveSpan& span, double u, double* out, int out_stride, int nder) {
    return with_finite_rows(curve_span_derivs(points_apart(span), u, out, out_stride, nder), out, out_stride, nder + 1,
                            span.dim);
}

int nurbs_curve_span_derivs_moved(const NurbsCurveSpan& given, double u, double* out, int out_stride, int nder) {
    const NurbsCurveSpan span = points_apart(given);
    const int values = span.dim + (span.rational ? 1 : 0);
    if (span.ctrl == nullptr || span.order < 1 || span.order > max_order || span.dim < 1 || values > nurbs_max_values) {
        return nurbs_curve_span_derivs(span, u, out, out_stride, nder);
    }
    const auto point = [&span](int i) { return span.ctrl + static_cast<std::ptrdiff_t>(i) * span.stride; };
    const auto weight = [&](int i) { return span.rational ? point(i)[span.dim] : 1.0; };
    const int positions = std::min(span.dim, 3);
    std::array<double, 3> origin{};
    for (int i = 0; i < span.order; ++i) {
        if (weight(i) != 0) {
            for (int k = 0; k < positions; ++k) {
                origin[static_cast<std::size_t>(k)] = point(i)[k] / weight(i);
            }
            break;
        }
    }
    if (!std::all_of(origin.begin(), origin.end(), [](double value) { return std::isfinite(value); })) {
        return nurbs_curve_span_derivs(span, u, out, out_stride, nder);
    }
    // A weighted coordinate w x becomes w (x - origin), rounded once.
    std::array<double, static_cast<std::size_t>(max_order) * nurbs_max_values> moved;  // the span's part written
    for (int i = 0; i < span.order; ++i) {
        double* to = moved.data() + static_cast<std::ptrdiff_t>(i) * values;
        std::copy_n(point(i), values, to);
        for (int k = 0; k < positions; ++k) {
            const double at = origin[static_cast<std::size_t>(k)];
            to[k] = span.rational ? std::fma(-weight(i), at, to[k]) : to[k] - at;
        }
    }
    NurbsCurveSpan near = span;
    near.ctrl = moved.data();
    near.stride = values;
    const int status = nurbs_curve_span_derivs(near, u, out, out_stride, nder);
    if (status != nurbs_status::done) {
        return status;
    }
    for (int k = 0; k < positions; ++k) {
        out[k] += origin[static_cast<std::size_t>(k)];
    }
    return with_finite_rows(status, out, out_stride, 1, positions);
}

int nurbs_surface_span_derivs(const NurbsSurfacePatch& patch, double u, double v, double* out, int out_stride,
                              int nder) {
    return with_finite_rows(surface_span_derivs(patch, u, v, out, out_stride, nder), out, out_stride,
                            (nder + 1) * (nder + 2) / 2, patch.dim);
}

}  // namespace qvx::geo
