#pragma once

// The station of a line whose tangent passes through a given point: where a tangent drawn from the point
// touches the line.

#include <span>

#include "qvx/geo/evaluation/conventions.h"
#include "qvx/geo/numeric/nonlinear_solver.h"

namespace qvx::geo {

/// The offset of the point from the tangent as a least-squares objective of the station: with R = P - X,
/// the binormal unit bn of X' x X'' and g = (X' x R).bn, the value |X' x R|², the gradient g g' and the
/// Hessian g'² where g' = (X'' x R).bn. On a straight piece (|X' x X''| below 1e-6) value, gradient and
/// Hessian are 0, which ends the solve there.
class QDB_GEO_GAXTAN_SOLVER : public QDB_GEOX_SOLVER<1> {
  public:
    QDB_GEO_GAXTAN_SOLVER(const LineView& line, Options options, const Vec3& point)
        : line_(line), options_(options), point_(point) {}
    /// The objective refers to the view, which must outlive it.
    QDB_GEO_GAXTAN_SOLVER(LineView&&, Options, const Vec3&) = delete;
    int EVAL(const Vector& x, double& value, Vector& gradient, Matrix& hessian) override;

  private:
    const LineView& line_;
    Options options_;
    Vec3 point_;  ///< suppressed
};

/// The station in the given item's domain where the tangent of `line` passes through `point`, by one solver
/// run from the middle of the segment whose chord passes nearest its middle to the point (or from the
/// caller's `station` with `Options::start_value_mode`). Comparison after the option word's coordinate
/// suppression. `station` receives the best station visited even when an evaluation failed. Answers the
/// solver's result (bits 1 flat, 2 held at a bound at some time; 128 or more a failed evaluation); 128 with
/// `station` unchanged for a missing line, a negative type, a line without segments, or a point or given start
/// that is not finite. A run ending with the point off the tangent (at a nearest approach that misses it, on a
/// straight, or beside a cusp of a secondary axis, where the objective vanishes) is replaced by the station nearest
/// the run's start where the tangent passes through the point within the length tolerance (or a millionth of the
/// point's distance, where that is more), answered 0, if there is one; where there is none the run's station stands
/// with bit 1 (flat) added to its answer, since the tangent there misses the point. A point lying on the axis (within
/// the length tolerance) near the run's end is answered 0 at its own station. So an answer without bit 1 below 128 is
/// a station whose tangent passes through the point.
/// Traces with switch 2.
int QDB_GEO_GAXTAN8(const LineView& line, Options options, const Vec3& point, double& station);

/// `QDB_GEO_GAXTAN8` on `item` following its own secondary axis, in single precision.
int QDB_GEO_GAXTAN2(const Line* item, Options options, const Vec3f& point, float& station);

/// `QDB_GEO_GAXTAN2` on the line a descriptor names, on the item's own axis (a fourth entry is not read).
int QDB_GEO_GAXTAN1(std::span<const int> descriptor, Options options, const Vec3f& point, float& station);

}  // namespace qvx::geo
