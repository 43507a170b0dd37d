#pragma once

// A rank-revealing least-squares fit: the solution of least norm, as for a design matrix whose columns the
// equations do not all determine.

#include <optional>
#include <span>
#include <vector>

namespace qvx::geo {

/// The outcome of `minimum_norm_fit`.
struct MinimumNormFit {
    std::vector<double> solution;  ///< one value for each unknown
    double residual_sum_of_squares = 0;
    int rank = 0;  ///< the number of singular values above the tolerance; below the unknowns, free terms are 0
};

/// The x of least norm among those that minimise |A x - b|, for A of `equations` x `unknowns` stored column by
/// column (element (r, c) at r + c * equations) and b of `equations` values; neither is changed. Each column is
/// divided by its scale first, one of `column_scales` (positive, one for each unknown), or its own length where
/// none are given; the least norm is that of the scaled unknowns. A singular value of the scaled matrix at most
/// `relative_tolerance` times the largest counts as 0: its direction takes no part in x. Columns scaled to unit
/// length each count as determined however small their spread; common scales keep a column that varies only by
/// rounding of the others below the tolerance. Any number of equations serves, also fewer than the unknowns; no
/// equations give x = 0 of rank 0. Empty when A or b holds a number that is not finite, or a scale is not
/// finite and positive.
std::optional<MinimumNormFit> minimum_norm_fit(std::span<const double> matrix, std::span<const double> right_side,
                                               int equations, int unknowns, double relative_tolerance,
                                               std::span<const double> column_scales = {});

}  // namespace qvx::geo
