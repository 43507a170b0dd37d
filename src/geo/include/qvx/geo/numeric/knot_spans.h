#pragma once

// The knot span of a parameter in the stored knot vector of a clamped NURBS curve, and whether knots can be
// searched at all.

#include <span>

namespace qvx::geo {

/// The span of `u` among the knots K(first) ... K(last), counted from 1, where `knots[i - 1]` is K(i).
/// Equal knots compare exactly; runs of equal knots are skipped. A parameter below the first distinct
/// knot after the opening run gives the span after that run (1 where K(first) does not repeat), one above the
/// last before the closing run gives the last span.
/// For the stored knots of a curve of degree p with n control points (n + p - 1 values: the clamped knot
/// vector without its outer two), `last` = n and `first` = p give k - p + 1, k being the usual span index
/// (U(k) <= u < U(k + 1)); u at the end of the range falls into the last span. A first index below 1, a last
/// index beyond the knots given or no knots give 1, and no knot is read.
int QDB_GEO_IS_IN_SPAN(double u, std::span<const double> knots, int last, int first);

/// Whether `knots` are all finite and never fall: knots that run backwards, or are no number, give points off
/// the curve or surface they are given for. No knots are in order.
bool knots_in_order(std::span<const double> knots);

}  // namespace qvx::geo
