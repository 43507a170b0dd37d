#pragma once

// The station of a line at which the line point lies at a given distance from a point: where a sphere
// (or, with a suppressed coordinate, a circle) about the point cuts the line.

#include <span>

#include "qvx/geo/evaluation/conventions.h"
#include "qvx/geo/numeric/nonlinear_solver.h"

namespace qvx::geo {

/// (h - d)² with h = |X(s) - P| and the target distance d, with its derivatives by the station. Where the
/// point lies on the line (h within the length tolerance) the gradient is d - h and the second derivative
/// 2 (X - P).X', which moves the solver off the point.
class QDB_GEO_GAXDIST_SOLVER : public QDB_GEOX_SOLVER<1> {
  public:
    QDB_GEO_GAXDIST_SOLVER(const LineView& line, Options options, const Vec3& point, double distance)
        : line_(line), options_(options), point_(point), distance_(distance) {}
    /// The objective refers to the view, which must outlive it.
    QDB_GEO_GAXDIST_SOLVER(LineView&&, Options, const Vec3&, double) = delete;
    int EVAL(const Vector& x, double& value, Vector& gradient, Matrix& hessian) override;

  private:
    const LineView& line_;
    Options options_;
    Vec3 point_;
    double distance_;
};

/// One solver run from `station` for the station at `distance` from `point`, bounded by the given item's
/// domain and answered within it unless a station-handling bit is set; the suppressed coordinate acts through the
/// evaluation.
/// A distance the line never reaches is no failure: the station then comes closest inside the bounds.
/// A run answering success off the distance by more than the length tolerance (settled where the distance along the
/// line turns), and on a secondary axis that may turn back at a cusp (offset times curvature reaching 1, where the
/// run's slope vanishes) any run ending so, is replaced by the station nearest the caller's where the distance is
/// reached, answered 0, if sampling finds one. Answers the solver's bits (1 flat, 2 held
/// at a bound at some time); 128 or more with `station` unchanged for a missing line, a negative type, a start, point
/// or distance that is not finite, or a failed evaluation. Traces with switch 2.
int QDB_GEO_GAXDIST8(const LineView& line, Options options, const Vec3& point, double distance, double& station);

/// `QDB_GEO_GAXDIST8` on the line a descriptor names, on the item's own axis (a fourth entry is not read).
int QDB_GEO_GAXDIST7(std::span<const int> descriptor, Options options, const Vec3& point, double distance,
                     double& station);

/// `QDB_GEO_GAXDIST8` on `item` following its own secondary axis, in single precision.
int QDB_GEO_GAXDIST2(const Line* item, Options options, const Vec3f& point, float distance, float& station);

/// `QDB_GEO_GAXDIST7` in single precision.
int QDB_GEO_GAXDIST1(std::span<const int> descriptor, Options options, const Vec3f& point, float distance,
                     float& station);

}  // namespace qvx::geo
