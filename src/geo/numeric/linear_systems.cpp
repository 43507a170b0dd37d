/*
 * Solves small dense linear systems and least-squares fits held column by column in flat arrays,
 * working in the caller's matrix. DSOL2 and CSOL2 share one elimination for several right sides
 * and return 0 or a position counted from 1. GEOX_GAUSS copies its right side and leaves the work
 * to GEOX_GAUSS_IN_PLACE, which factors the matrix with scaled pivoting, gives the determinant and
 * returns 0 or 1. DLFIT triangularises by reflections and reports a dependent column in its result
 * instead of failing. The matrix does not survive a solve, so a caller that needs it again must
 * keep a copy.
 */
#include "qvx/geo/numeric/linear_systems.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>

#include "qvx/geo/numeric/vector.h"

namespace qvx::geo {
namespace {

// The pivot threshold relative to the largest diagonal magnitude: 2^-23.
constexpr double relative_pivot_threshold = 1.1920928955078125e-7;

// Below this a scaled pivot or the determinant makes the matrix singular.
constexpr double singular_threshold = 1e-15f;

// A column of the least-squares fit whose remaining squared norm is at most this is null.
constexpr double null_column_threshold = 1.4210854715202004e-11;
// What a null column's pivot and squared norm are replaced by.
constexpr double null_column_pivot = 1.0e10;
// The square of null_column_pivot, so a null column is treated as if it held a single entry of
// 1e10. Its diagonal becomes about -1e10, and dividing by that in DLFIT's back substitution holds
// the unknown close to zero.
constexpr double null_column_norm = 1.0e20;

// A column-major matrix over a flat array.
template <class Real>
class ColumnMajor {
  public:
    // Only a view: it owns nothing, checks no index and writes through to the caller's array even
    // when const. With a leading dimension of 3, element (1, 2) is entry 1 + 2 * 3 = 7.
    ColumnMajor(std::span<Real> values, int leading_dimension) : values_(values), leading_(leading_dimension) {}
    Real& operator()(int row, int column) const {
        return values_[static_cast<std::size_t>(row) + static_cast<std::size_t>(column) * leading_];
    }

  private:
    std::span<Real> values_;
    std::size_t leading_;
};

// Reduces the matrix to a unit upper triangle and leaves the solutions in `right_sides`. For 2x +
// y = 4 and 4x + 5y = 14, the first row becomes (1, 0.5 | 2) and the second (0, 3 | 6), then y = 2
// and x = 2 - 0.5 * 2 = 1. The ones and zeros are implied, not stored. A nonzero result is the
// column, from 1, where elimination stopped, with both arrays partly changed.
template <class Real>
int eliminate_and_substitute(std::span<Real> matrix, std::span<Real> right_sides, int order, int count, int mode) {
    const ColumnMajor<Real> a(matrix, order);
    const ColumnMajor<Real> b(right_sides, order);
    Real largest_diagonal = 0;
    for (int k = 0; k < order; ++k) {
        largest_diagonal = std::max(largest_diagonal, std::fabs(a(k, k)));
    }
    const Real threshold = static_cast<Real>(relative_pivot_threshold) * largest_diagonal;
    for (int i = 0; i < order; ++i) {
        // Unless every column is searched, rows are compared only when the diagonal entry is zero
        // or small against the largest diagonal of the matrix as given. The threshold is not
        // renewed as elimination changes the diagonal.
        const bool search =
            std::fabs(a(i, i)) < threshold || a(i, i) == 0 || (mode == pivoting::every_column && i < order - 1);
        if (search) {
            int best_row = i;
            for (int row = i + 1; row < order; ++row) {
                if (std::fabs(a(row, i)) > std::fabs(a(best_row, i))) {
                    best_row = row;
                }
            }
            if (a(best_row, i) == 0) {
                return i + 1;
            }
            if (best_row != i) {
                // Columns left of i are not read again, so the exchange can start at i. The right
                // sides must follow in full.
                for (int column = i; column < order; ++column) {
                    std::swap(a(i, column), a(best_row, column));
                }
                for (int column = 0; column < count; ++column) {
                    std::swap(b(i, column), b(best_row, column));
                }
            }
        }
        // The input is finite: a pivot or a scaled row that is not comes from an elimination that overflowed.
        const Real pivot = a(i, i);
        if (!std::isfinite(pivot)) {
            return i + 1;
        }
        // A pivot so small that its reciprocal overflows divides its row instead.
        const Real reciprocal = 1 / pivot;
        // In float, a pivot of 1e-39 has a reciprocal beyond the largest float, yet 2e-39 / 1e-39
        // is still about 2.
        const auto scaled = [&](Real value) { return std::isfinite(reciprocal) ? value * reciprocal : value / pivot; };
        for (int column = i + 1; column < order; ++column) {
            a(i, column) = scaled(a(i, column));
            if (!std::isfinite(a(i, column))) {
                return i + 1;
            }
        }
        for (int column = 0; column < count; ++column) {
            b(i, column) = scaled(b(i, column));
        }
        for (int row = i + 1; row < order; ++row) {
            const Real factor = a(row, i);
            for (int column = i + 1; column < order; ++column) {
                a(row, column) -= factor * a(i, column);
            }
            for (int column = 0; column < count; ++column) {
                b(row, column) -= factor * b(i, column);
            }
        }
    }
    // The last row is already solved because its pivot was divided out above. Going upwards, each
    // row subtracts only unknowns that are final.
    for (int row = order - 2; row >= 0; --row) {
        for (int column = row + 1; column < order; ++column) {
            for (int side = 0; side < count; ++side) {
                b(row, side) -= a(row, column) * b(column, side);
            }
        }
    }
    return 0;
}

// The first column (from 1) of the order x order matrix that holds a number that is not finite; 0 for none.
template <class Real>
int first_unusable_column(std::span<const Real> matrix, int order) {
    const auto column_size = static_cast<std::size_t>(std::max(order, 0));
    for (int column = 0; column < order; ++column) {
        const std::size_t start = static_cast<std::size_t>(column) * column_size;
        if (start >= matrix.size()) {
            break;
        }
        if (!all_finite(matrix.subspan(start, std::min(column_size, matrix.size() - start)))) {
            return column + 1;
        }
    }
    return 0;
}

// The first row (from 1) of the order x count right sides that holds a number that is not finite; 0 for none.
template <class Real>
int first_unusable_row(std::span<const Real> right_sides, int order, int count) {
    const ColumnMajor<const Real> b(right_sides, order);
    for (int row = 0; row < order; ++row) {
        for (int column = 0; column < count; ++column) {
            if (!std::isfinite(b(row, column))) {
                return row + 1;
            }
        }
    }
    return 0;
}

template <class Real>
int solve_finite(std::span<Real> matrix, std::span<Real> right_sides, int order, int count, int mode) {
    if (const int column = first_unusable_column<Real>(matrix, order)) {
        return column;
    }
    // Taken before elimination overwrites the right sides. If they already held a value that is
    // not finite, such values in the solution are not reported and the result is 0.
    const bool finite_right_sides = first_unusable_row<Real>(right_sides, order, count) == 0;
    if (const int column = eliminate_and_substitute(matrix, right_sides, order, count, mode)) {
        return column;
    }
    // From finite right sides, a solution that is not finite overflowed on the way: the unknown of the first
    // such row has no usable value.
    return finite_right_sides ? first_unusable_row<Real>(right_sides, order, count) : 0;
}

}  // namespace

int DSOL2(std::span<double> matrix, std::span<double> right_sides, int order, int right_side_count, int mode) {
    return solve_finite(matrix, right_sides, order, right_side_count, mode);
}

int CSOL2(std::span<float> matrix, std::span<float> right_sides, int order, int right_side_count, int mode) {
    return solve_finite(matrix, right_sides, order, right_side_count, mode);
}

int GEOX_GAUSS_IN_PLACE(int order, std::span<double> matrix, std::span<double> solution, std::span<int> exchanges,
                        double& determinant) {
    const ColumnMajor<double> a(matrix, order);
    determinant = 0;
    if (first_unusable_column<double>(matrix, order) != 0 ||
        !all_finite(solution.first(std::min(solution.size(), static_cast<std::size_t>(std::max(order, 0)))))) {
        return 1;
    }
    determinant = 1;
    for (int k = 0; k + 1 < order; ++k) {
        int pivot_row = k;
        double best_ratio = -1;
        // Each candidate is weighed against the sum of magnitudes in its remaining row, so a row
        // multiplied by a large constant gains no advantage. Rows (0, 1) and (2, 3) give ratios 0
        // and 2 / 5, and the second is chosen.
        for (int row = k; row < order; ++row) {
            double scale = 0;
            for (int column = k; column < order; ++column) {
                scale += std::fabs(a(row, column));
            }
            if (scale == 0) {
                determinant = 0;
                return 1;
            }
            const double ratio = std::fabs(a(row, k)) / scale;
            if (ratio > best_ratio) {
                best_ratio = ratio;
                pivot_row = row;
            }
        }
        if (best_ratio < singular_threshold) {
            return 1;
        }
        if (pivot_row != k) {
            // Whole rows are exchanged, including the multipliers stored left of k. That is what
            // lets all the recorded exchanges be applied to `solution` first, before the forward
            // substitution.
            for (int column = 0; column < order; ++column) {
                std::swap(a(k, column), a(pivot_row, column));
            }
            determinant = -determinant;
        }
        exchanges[static_cast<std::size_t>(k)] = pivot_row;
        for (int row = k + 1; row < order; ++row) {
            a(row, k) /= a(k, k);
            for (int column = k + 1; column < order; ++column) {
                a(row, column) -= a(row, k) * a(k, column);
            }
        }
        determinant *= a(k, k);
    }
    if (order > 0) {
        determinant *= a(order - 1, order - 1);
    }
    // The limit is absolute, not relative to the entries: a diagonal matrix of 1e-8 and 1e-8 has
    // determinant 1e-16 and is refused. For order 1 this is the only singularity test, as the loop
    // above does not run.
    if (std::fabs(determinant) < singular_threshold) {
        return 1;
    }
    const auto x = [&](int index) -> double& { return solution[static_cast<std::size_t>(index)]; };
    for (int k = 0; k + 1 < order; ++k) {
        std::swap(x(k), x(exchanges[static_cast<std::size_t>(k)]));
    }
    for (int row = 1; row < order; ++row) {
        for (int column = 0; column < row; ++column) {
            x(row) -= a(row, column) * x(column);
        }
    }
    for (int row = order - 1; row >= 0; --row) {
        for (int column = row + 1; column < order; ++column) {
            x(row) -= a(row, column) * x(column);
        }
        x(row) /= a(row, row);
    }
    return 0;
}

// `right_side` must hold at least `order` values. It stays unchanged, while `matrix` is
// overwritten with the factors; the solution is handed over only for status 0.
GaussSolution GEOX_GAUSS(int order, std::span<double> matrix, std::span<const double> right_side) {
    const std::size_t size = static_cast<std::size_t>(std::max(order, 0));
    std::vector<int> exchanges(size);
    std::vector<double> x(right_side.begin(), right_side.begin() + static_cast<std::ptrdiff_t>(size));
    GaussSolution solved;
    solved.status = GEOX_GAUSS_IN_PLACE(order, matrix, x, exchanges, solved.determinant);
    if (solved.status == 0) {
        solved.solution = std::move(x);
    }
    return solved;
}

namespace {

// Whether the columns of `leading_dimension` rows hold the equations and unknowns, and the matrix its
// unknowns + 1 columns: else they would reach past it.
bool fit_matrix_fits(std::span<const double> matrix, int unknowns, int equations, int leading_dimension) {
    // The columns must also span the unknowns when there are fewer equations, because DLFIT writes
    // the diagonal and reads the right-hand column for every unknown.
    if (unknowns < 0 || leading_dimension < std::max(equations, unknowns)) {
        return false;
    }
    return matrix.size() >= static_cast<std::size_t>(leading_dimension) * (static_cast<std::size_t>(unknowns) + 1);
}

}  // namespace

LeastSquaresFit DLFIT(std::span<double> matrix, int unknowns, int equations, int leading_dimension) {
    LeastSquaresFit fit;
    fit.solution.assign(static_cast<std::size_t>(std::max(unknowns, 0)), 0.0);
    // Shorter columns would reach past the matrix: no column counts, and nothing is written.
    if (!fit_matrix_fits(matrix, unknowns, equations, leading_dimension)) {
        fit.null_column = std::max(unknowns, 0);
        return fit;
    }
    const ColumnMajor<double> a(matrix, leading_dimension);
    const int rhs = unknowns;  // the column of the right-hand side
    auto& x = fit.solution;
    for (int k = 0; k < unknowns; ++k) {
        double squared_norm = 0;
        for (int row = k; row < equations; ++row) {
            squared_norm += a(row, k) * a(row, k);
        }
        double pivot = 0;
        if (squared_norm <= null_column_threshold) {
            // A later null column replaces an earlier one, so the result names the last. With k at
            // or past `equations` the sum above is empty, and the column counts as null.
            fit.null_column = k + 1;
            pivot = null_column_pivot;
            squared_norm += null_column_norm;
        } else {
            pivot = a(k, k);
        }
        // The sign opposite to the pivot's keeps pivot - diagonal from cancelling. A column (3, 4)
        // gives diagonal -5 and reflection vector (8, 4). The scale is then -15 - 25 = -40, minus
        // half the vector's squared length, and a right side (3, 4) gets factor 40 / -40 = -1 and
        // becomes (-5, 0).
        const double diagonal = pivot > 0 ? -std::sqrt(squared_norm) : std::sqrt(squared_norm);
        x[static_cast<std::size_t>(k)] = diagonal;
        a(k, k) = pivot - diagonal;
        const double scale = diagonal * pivot - squared_norm;
        if (k >= equations) {
            continue;
        }
        for (int column = k + 1; column <= rhs; ++column) {
            double product = 0;
            for (int row = k; row < equations; ++row) {
                product += a(row, k) * a(row, column);
            }
            const double factor = product / scale;
            for (int row = k; row < equations; ++row) {
                a(row, column) += factor * a(row, k);
            }
        }
    }
    float residual = 0;
    for (int row = unknowns; row < equations; ++row) {
        // After the reflections, the right-hand entries below the triangle are what no choice of
        // unknowns can remove. The sum is rounded to float at each step.
        residual = static_cast<float>(residual + a(row, rhs) * a(row, rhs));
    }
    fit.residual_sum_of_squares = residual;
    for (int k = unknowns - 1; k >= 0; --k) {
        // Until its turn, x[k] holds the triangle's diagonal, since the matrix diagonal holds the
        // head of the reflection vector. The diagonal is moved to the right-hand column before the
        // unknown takes its place.
        const double diagonal = x[static_cast<std::size_t>(k)];
        double value = a(k, rhs);
        a(k, rhs) = diagonal;
        for (int column = k + 1; column < unknowns; ++column) {
            value -= a(k, column) * x[static_cast<std::size_t>(column)];
        }
        x[static_cast<std::size_t>(k)] = value / diagonal;
    }
    return fit;
}

}  // namespace qvx::geo
