#pragma once

// The station at which a line meets a plane, and how far the line's point there lies from the plane.

#include <span>

#include "qvx/geo/evaluation/conventions.h"
#include "qvx/geo/numeric/nonlinear_solver.h"

namespace qvx::geo {

/// The distance reported when the search found no segment to try: the square root of the largest double,
/// 1.3407807929942596e154. Callers recognise a line that does not reach the plane by it.
inline constexpr double no_plane_crossing = 1.3407807929942596e154;

/// b² with b = N.X(s) - c, the plane's constant c = N.Q, with its derivatives by the station: gradient
/// 2 b (N.X') and Hessian 2 (N.X')² + 2 b (N.X''). The normal is used as given, not normalised.
class QDB_GEO_GAXPLANE_SOLVER : public QDB_GEOX_SOLVER<1> {
  public:
    QDB_GEO_GAXPLANE_SOLVER(const LineView& line, Options options, const Vec3& normal, double constant)
        : line_(line), options_(options), normal_(normal), constant_(constant) {}
    int EVAL(const Vector& x, double& value, Vector& gradient, Matrix& hessian) override;

  private:
    const LineView& line_;
    Options options_;
    Vec3 normal_;
    double constant_;
};

/// Where `line` meets the plane through `plane_point` with `normal`: the station, and in `distance` (when
/// given) |N.X - N.Q| there, the geometric distance for a unit normal; with no station-handling bit the station lies
/// within the given item's domain. The crossing is sought along the unit
/// normal, so that a normal of any length finds the same one (a zero normal is taken as it is). The option word
/// goes to the solver and the evaluation unchanged (station handling, coordinate suppression, the largest-value
/// bit).
///
/// - With `Options::start_value_mode` one solver run starts at the caller's `station`.
/// - Otherwise `station` is set to 0 and the segments are tried in turn: a segment whose chord (between its
///   stored end points, or on a secondary axis its own, the suppressed coordinate set to 0) crosses the plane
///   within the length tolerance of its ends, or runs parallel to it, gets a solver run from the chord's crossing
///   (its start when parallel), bounded by the given item's domain. A run that stops short of the length tolerance, on
///   a segment whose ends the line passes on either side of the plane, gives way to the crossing inside that segment
///   where it lies nearer. A segment whose chord misses the plane but whose end tangents show it heading towards the
///   plane and away again gives the crossing before it turns, where it reaches the plane; a piece of a rising or
///   falling circular element or transition, or of a secondary axis whose offset an axis variable gives, whose ends
///   head the same way, but whose offset from the plane turns twice between, gives the crossing before or between those
///   turns; so does a NURBS piece whose control points lie on both sides of the plane, its turns found among its slopes
///   at 16 intervals. So does a segment whose chord meets the plane only within the tolerance beyond an end (or runs
///   parallel to it) where the run stops short. The run of the smallest value wins (ties the earlier); an offset within
///   the length tolerance ends the search, and a run that stops farther off leaves the search going on. Where no run
///   comes within the length tolerance on a secondary axis that slows to half its line's pace or less beside some
///   segment (about a cusp, where runs stop short), the nearest crossing that a scan of each piece by the sides of its
///   ends and turns finds wins where it lies nearer.
/// - No segment to try (an empty line included) is no failure: 0, station 0, distance `no_plane_crossing`.
///
/// Answers the bits of the winning run (1 flat, 2 held at a bound at some time), or 0; 128 for a missing
/// line, a negative type, a plane point, normal or start station that is not finite (nothing written), or a
/// failed solver run (station and distance then untouched, except that the search
/// has already set the station to the best station so far). Traces with switch 2.
int QDB_GEO_GAXPLANE8(const LineView& line, Options options, const Vec3& plane_point, const Vec3& normal,
                      double& station, double* distance = nullptr);

/// `QDB_GEO_GAXPLANE8` on the line a descriptor names; a fourth entry selects the secondary axis.
int QDB_GEO_GAXPLANE7(std::span<const int> descriptor, Options options, const Vec3& plane_point, const Vec3& normal,
                      double& station, double* distance = nullptr);

/// `QDB_GEO_GAXPLANE8` on `item` following secondary axis `secondary` (0 the main axis).
int QDB_GEO_GAXPLANE6(const Line* item, int secondary, Options options, const Vec3& plane_point,
                      const Vec3& normal, double& station, double* distance = nullptr);

/// `QDB_GEO_GAXPLANE7` in single precision. The station and the distance are written back also on failure:
/// the station as it came in (the search's best station so far), the distance 0; a distance of
/// `no_plane_crossing` narrows to infinity. With a fourth descriptor entry a line not found answers 128 and
/// writes nothing.
int QDB_GEO_GAXPLANE1(std::span<const int> descriptor, Options options, const Vec3f& plane_point,
                      const Vec3f& normal, float& station, float* distance = nullptr);

/// `QDB_GEO_GAXPLANE8` on `item` following its own secondary axis, in single precision, writing back as
/// `QDB_GEO_GAXPLANE1` does, also for a null item.
int QDB_GEO_GAXPLANE2(const Line* item, Options options, const Vec3f& plane_point, const Vec3f& normal,
                      float& station, float* distance = nullptr);

/// `QDB_GEO_GAXPLANE6` in single precision, writing back as `QDB_GEO_GAXPLANE1` does; a null item answers 128
/// and writes nothing.
int QDB_GEO_GAXPLANE3(const Line* item, int secondary, Options options, const Vec3f& plane_point,
                      const Vec3f& normal, float& station, float* distance = nullptr);

}  // namespace qvx::geo
