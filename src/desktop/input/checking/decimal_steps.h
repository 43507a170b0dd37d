#pragma once
// The values of a loop counted on the decimals the user wrote rather than added up in binary.

#include <optional>

namespace qvx::h {

/// The values start + k × increment of a loop, counted exactly as decimals, so that each is the double nearest
/// its own decimal: the 0.3 of "0 0.5 0.1" is 0.3, where adding 0.1 three times gives 0.30000000000000004.
/// Only for loops whose numbers are decimals of at most 15 significant digits, as typed numbers are, and whose
/// values need no more digits than that.
class DecimalSteps {
  public:
    /// Steps of `increment` from `start` towards `to`; nothing where one of them has no such decimal.
    static std::optional<DecimalSteps> stepping(double start, double increment, double to);
    /// `parts` equal steps from `from` to `to`; nothing where the step has no decimal of 15 digits within that
    /// span (1 to 2 in 3 parts).
    static std::optional<DecimalSteps> dividing(double from, double to, int parts);

    /// The double nearest start + k × increment. `k` lies where the loop's values lie, between start and to.
    double at(long long k) const;

  private:
    DecimalSteps(long long start, long long increment, int exponent)
        : start_(start), increment_(increment), exponent_(exponent) {}

    long long start_;      ///< start as a whole number of 10^exponent
    long long increment_;  ///< increment as a whole number of 10^exponent
    int exponent_;
};

}  // namespace qvx::h
