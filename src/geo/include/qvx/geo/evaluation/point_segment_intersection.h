#pragma once

// A chord of given length placed on a line so that a chosen point of it lies in a plane: two stations s1
// and s2 with |X(s1) - X(s2)| = L whose point X(s1) + e (X(s2) - X(s1)) lies in the plane through X0 with
// normal V.

#include <span>

#include "qvx/geo/evaluation/conventions.h"
#include "qvx/geo/numeric/nonlinear_solver.h"

namespace qvx::geo {

/// The two conditions as a least-squares objective of (s1, s2): residuals r1 = w ((1 - e) X1 + e X2 - X0).V
/// (the offset from the plane times |V|, weighed by w = max(2 |L|, 1) as the slopes of r2 grow with L) and
/// r2 = |X1 - X2|² - L², value r1² + r2², gradient Jᵀr and Hessian JᵀJ with J the residuals' Jacobian.
class QDB_GEO_GAXPSEGMENT_SOLVER : public QDB_GEOX_SOLVER<2> {
  public:
    QDB_GEO_GAXPSEGMENT_SOLVER(const LineView& line, Options options, const Vec3& plane_point, const Vec3& normal,
                               double chord, double fraction)
        : line_(line),
          options_(options),
          plane_point_(plane_point),
          normal_(normal),
          chord_(chord),
          fraction_(fraction) {}
    /// The objective refers to the view, which must outlive it.
    QDB_GEO_GAXPSEGMENT_SOLVER(LineView&&, Options, const Vec3&, const Vec3&, double, double) = delete;
    int EVAL(const Vector& x, double& value, Vector& gradient, Matrix& hessian) override;

  private:
    const LineView& line_;
    Options options_;
    Vec3 plane_point_;
    Vec3 normal_;
    double chord_;
    double fraction_;
};

/// Places the chord of length `chord` with its point at `fraction` (0 at X1, 1 at X2) in the plane through
/// `plane_point` with normal `normal`, on the line a descriptor names (on the item's own axis; a fourth
/// entry is not read). Only the normal's direction counts: a normal of any length places the chord alike (a
/// zero normal, which has none, leaves the chord anywhere on the line). `s1` is the start of the first
/// station; the second starts at min(s1 + chord, end). A start at or beyond the end, or a chord's length before
/// the lower bound, is first taken to the chord's length before the end, or to the lower bound, so that the
/// run does not start from a chord of length 0. Both stay in the given item's domain, or within
/// the chord's length (|`chord`|) beyond it when a station-handling bit is set: those bits tell how the line's stations
/// are read, and do not lift the bounds as the solver's same bits would; a chord only farther out is answered as none
/// fits. Where no chord fits the stations end at the best pair found. A run held at no bound that ends off the plane or
/// the chord's length by more than the length tolerance (as where the plane meets the line at a grazing angle) is
/// finished by Newton steps on the two conditions, each kept while it comes closer within the bounds. On a secondary
/// axis that may turn back at a cusp (offset times curvature reaching 1), where the axis creeps about a cusp and the
/// objective's slopes vanish with its pace, a run that ends off the plane or the chord's length by more than the length
/// tolerance is followed by runs from the chords from each end of the domain to the point the chord's length away and
/// from 16 stations spread evenly over the line's length, each with its second station where the line's point lies the
/// chord's length away, and the placement within the tolerance whose first station lies nearest `s1` is taken. A chord
/// whose second station lies before its first (after it for a negative chord) meets the conditions as well: where no
/// run places one in the chord's order, runs start with the stations the other way round, from `s1` and
/// max(s1 - chord, lower bound), then from the pairs above looked for backwards. Where no
/// run places the chord within the tolerance, the stations are the first run's and the answer carries a bound bit (both
/// where no run was held), so that an answer without one is a chord placed; a chord placed within the tolerance answers
/// without them, also where its run was cut at a bound on the way. Answers the solver's bits (1 flat, 2 s1 and 4 s2
/// held at a bound); 128 with `s1` and `s2` unchanged for a missing line, a number given that is not finite, or a
/// failed evaluation. Traces with switch 2.
int QDB_GEO_GAXPSEGMENT8(std::span<const int> descriptor, Options options, const Vec3& plane_point, const Vec3& normal,
                         double chord, double fraction, double& s1, double& s2);

/// `QDB_GEO_GAXPSEGMENT8` in single precision. 128, with `s1` and `s2` as they were, where a station found lies
/// beyond the largest float (one that rounds to it is given).
int QDB_GEO_GAXPSEGMENT1(std::span<const int> descriptor, Options options, const Vec3f& plane_point,
                         const Vec3f& normal, float chord, float fraction, float& s1, float& s2);

}  // namespace qvx::geo
