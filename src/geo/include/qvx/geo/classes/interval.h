#pragma once

// A parameter range and the local coordinate xi in [-1, 1] over it.

#include <array>

#include "qvx/geo/classes/points_and_vectors.h"

namespace qvx::geo {

/// The range from `start` to `end`. Nothing orders the two: a start above the end is kept as given, and
/// `contains` and the local coordinate honour the stored order.
class Interval {
  public:
    Interval() = default;
    Interval(double start, double end) : m_t{start, end} {}

    void set(double start, double end) { m_t = {start, end}; }
    double start() const { return m_t[0]; }
    double end() const { return m_t[1]; }

    double minVal() const;
    double maxVal() const;
    double mid() const;
    /// |end - start|
    double length() const;

    /// True when start - tolerance <= x <= end + tolerance; so never for a start above the end by more than
    /// twice the tolerance, nor where an end, `x` or the tolerance is not a number.
    bool contains(double x, double tolerance = default_tolerance) const;

    /// The parameter at local coordinate `xi` (-1 at the start, +1 at the end, beyond the ends outside
    /// [-1, 1]); the midpoint for a range shorter than 1e-10.
    double sFromXi(double xi) const;
    /// The local coordinate of parameter `s`; 0 for a range shorter than 1e-10.
    double xiFromS(double s) const;

  private:
    std::array<double, 2> m_t{};
};

}  // namespace qvx::geo
