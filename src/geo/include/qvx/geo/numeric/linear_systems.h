#pragma once

// Dense linear systems: Gaussian elimination with conditional pivoting for several right-hand sides, LU
// solution with scaled partial pivoting and its determinant, and a Householder least-squares fit.
//
// Matrices are flat arrays stored column by column: element (row r, column c), both from 0, is at
// r + c * leading dimension. The routines overwrite their matrices as documented.

#include <span>
#include <vector>

namespace qvx::geo {

/// Pivoting modes of `DSOL2` and `CSOL2`.
namespace pivoting {
/// Search a pivot in every column but the last.
inline constexpr int every_column = 1;
/// Any other mode: search only where the diagonal is small (below 2^-23 of the largest diagonal
/// magnitude of the input) or zero.
inline constexpr int small_diagonal = 0;
}  // namespace pivoting

/// Solves A X = B by Gaussian elimination for `right_sides` columns of B; A is order x order, B is order x
/// right_sides. Pivoting follows `mode` (see `pivoting`); a zero pivot is always searched for. Rows are
/// exchanged in A (from the current column on) and B. On success B holds X and the result is 0; A then
/// holds the scaled eliminated rows above its diagonal and the pivots on it. When every candidate pivot of
/// a column is exactly zero the result is that column, counted from 1, and A and B are partly transformed.
/// A column of A holding a number that is not finite has no usable pivot either: the first such column is
/// the result, A and B untouched, and so has a column whose elimination overflows (a pivot or a scaled row
/// that is not finite), with A and B partly transformed. A pivot whose reciprocal overflows divides its row.
/// From finite right sides, a solution that overflows on the way is refused too: the result is the first row
/// of B, counted from 1, that is not finite, and B holds what was reached. (Right sides that are not finite
/// are not refused: their columns come out as their values allow.)
int DSOL2(std::span<double> matrix, std::span<double> right_sides, int order, int right_side_count, int mode);

/// `DSOL2` in single precision.
int CSOL2(std::span<float> matrix, std::span<float> right_sides, int order, int right_side_count, int mode);

/// The outcome of `QDB_GEOX_GAUSS`.
struct GaussSolution {
    int status = 0;  ///< 0 solved; 1 the matrix counts as singular and `solution` is empty
    std::vector<double> solution;
    double determinant = 0;  ///< as far as the factorisation got
};

/// Solves A x = b (A order x order, column by column) by LU factorisation with scaled partial pivoting; A is
/// overwritten by its factors, b is not changed. Singular when a row of the remaining matrix is zero, when
/// the best scaled pivot is below 1e-15, or when |determinant| < 1e-15.
GaussSolution GEOX_GAUSS(int order, std::span<double> matrix, std::span<const double> right_side);

/// `GEOX_GAUSS` without allocating: `solution` (order values) holds b on entry and x on return when the
/// result is 0; `exchanges` (order values) is working space. Answers 0 solved, 1 singular (`solution` then
/// holds b, or b partly exchanged); `determinant` as far as the factorisation got. A or b holding a number
/// that is not finite is singular, with nothing changed.
int GEOX_GAUSS_IN_PLACE(int order, std::span<double> matrix, std::span<double> solution, std::span<int> exchanges,
                        double& determinant);

/// The outcome of `DLFIT`.
struct LeastSquaresFit {
    std::vector<double> solution;       ///< one value for each unknown
    float residual_sum_of_squares = 0;  ///< summed in single precision; 0 when equations <= unknowns
    int null_column = 0;                ///< 0, or the last column (from 1) found numerically null
};

/// Minimises |A x - b| by Householder reflections. `matrix` has `leading_dimension` rows (at least
/// max(equations, unknowns)) and unknowns + 1 columns: the equations x unknowns design matrix, then b.
/// A column whose remaining squared norm is at most 1.4210854715202004e-11 is flagged and given a pivot of
/// about -1e10, so its unknown comes out near 0 instead of failing; columns beyond the equations are such
/// columns. On return the matrix holds R above its diagonal, the reflections below it, the diagonal of R
/// in the first rows of the last column and the transformed residual below them. A negative count of
/// unknowns, a leading dimension below the equations or the unknowns, or a matrix shorter than its
/// unknowns + 1 columns is refused: the matrix is left as it was, the solution is zeros, the residual 0 and
/// the null column the last one (`unknowns`, 0 for none).
LeastSquaresFit DLFIT(std::span<double> matrix, int unknowns, int equations, int leading_dimension);

}  // namespace qvx::geo
