#pragma once

// Quadrature rules (Gauss-Legendre and Gauss-Lobatto) and the one-dimensional Hermite shape functions.

#include <optional>
#include <vector>

namespace qvx::geo {

/// Kinds of rule for `CINTGW`: the quotient by 2 picks the rule, the lowest bit the interval.
namespace quadrature_type {
inline constexpr int gauss = 0;         ///< Gauss-Legendre on [-1, 1]
inline constexpr int gauss_unit = 1;    ///< Gauss-Legendre on [0, 1]
inline constexpr int lobatto = 2;       ///< Gauss-Lobatto on [-1, 1]
inline constexpr int lobatto_unit = 3;  ///< Gauss-Lobatto on [0, 1]
}  // namespace quadrature_type

/// The points of a rule in ascending order and their weights (symmetric: weight i equals weight n-1-i).
struct QuadratureRule {
    std::vector<double> points;
    std::vector<double> weights;
};

/// The `count`-point rule of `type` (see `quadrature_type`; the rule is type / 2 truncated towards zero, so
/// -1 behaves as 1). Gauss rules have 1 to 16 points, held to 15 decimals; Lobatto rules 1 to 9 (1 is the
/// midpoint rule, 2 the trapezoid rule), held to 7 to 10 decimals. On [0, 1] points and weights are mapped
/// by (x + 1) / 2 and w / 2. An odd count has +0.0 (or 0.5) in the middle.
/// Empty, after message -100 "CINTGW:N", "CINTGW:N_LOB" (the count) or "CINTGW:TYP" (the type), when the
/// count or type has no rule.
std::optional<QuadratureRule> CINTGW(int count, int type);

/// Values and derivatives of a set of Hermite shape functions at one position.
struct HermiteValues {
    int function_count = 0;
    int derivative_orders = 0;
    /// Derivative d of function i at (i + function_count * d); i and d from 0.
    std::vector<double> values;

    double operator()(int function, int derivative) const {
        return values[static_cast<std::size_t>(function + function_count * derivative)];
    }
};

/// The `function_count` (2, 4, 6 or 8) Hermite shape functions of degree function_count - 1 on the unit
/// interval at x = position * scale, with their derivatives with respect to `position` of orders 0 to
/// derivative_orders - 1 (orders of function_count and above are 0). With m = function_count / 2, function
/// r (from 0, r < m) has its r-th derivative 1 at x = 0 and its other derivatives below m zero at both ends;
/// function m + r likewise at x = 1. Single-precision coefficients (1/6 is 0.1666667); x is not clamped.
/// Empty, after message -100 "CFUNH" with the count, when the count is not one of 2, 4, 6 and 8.
std::optional<HermiteValues> CFUNH(double position, double scale, int derivative_orders, int function_count);

/// Whether a column-major array of `leading_dimension` rows holds a column of `function_count` shape functions;
/// where it does not, after message -100 "CFUNH:LDH" with the leading dimension, so that nothing is written.
bool hermite_rows_fit(int leading_dimension, int function_count);

}  // namespace qvx::geo
