#pragma once

// The perpendicular foot of a point on a line: the station whose line point lies nearest to the point, and
// that nearest distance.

#include <array>
#include <optional>
#include <span>

#include "qvx/geo/evaluation/conventions.h"
#include "qvx/geo/numeric/nonlinear_solver.h"

namespace qvx::geo {

/// Bits of the perpendicular foot's result besides `eval_code`.
namespace foot_code {
/// The foot lies within the length tolerance of an end of the station range (or beyond it).
inline constexpr int at_range_end = 2;
/// With the start-value mode only: the distance is flat at the foot.
inline constexpr int flat = 1;
}  // namespace foot_code

/// The lowest and the highest station a search may give.
using StationRange = std::array<double, 2>;

/// The squared distance of a point from a line as the solver minimises it: the value R.R, the gradient
/// -2 R.X' and the Hessian 2 X'.X' - 2 R.X'' with R = P - X(s). Points and derivatives are compared after
/// the option word's coordinate suppression, so `point` must be suppressed alike.
class QDB_GEO_GAXLOT_SOLVER : public QDB_GEOX_SOLVER<1> {
  public:
    QDB_GEO_GAXLOT_SOLVER(const LineView& line, Options options, const Vec3& point)
        : line_(line), options_(options), point_(point) {}
    /// The objective refers to the view, which must outlive it.
    QDB_GEO_GAXLOT_SOLVER(LineView&&, Options, const Vec3&) = delete;
    int EVAL(const Vector& x, double& value, Vector& gradient, Matrix& hessian) override;

  private:
    const LineView& line_;
    Options options_;
    Vec3 point_;
};

/// The foot of `point` on `line` within `range` (by default the given item's domain; a reversed range is
/// swapped), written to `station` with its distance to `distance` when given. The comparison is in space,
/// or in the plane the option word's coordinate suppression leaves.
///
/// - With either station-handling bit set the foot may lie on the extension beyond an open end.
/// - A plain straight on its main axis is solved in closed form; the distance is that to the foot after it
///   was clamped into the range.
/// - With `Options::start_value_mode` one solver run starts at the caller's `station`; where it ends inside the
///   range off the normal plane, the search goes on from there to the nearest foot the way the distance falls, and
///   where it stops inside the range where the distance is greatest, to the nearer foot on either side.
/// - Otherwise each segment in the range (arcs of more than half a turn in quarter pieces) gives a
///   candidate: an end, or a solver run from an estimate on its arc or chord; the nearest candidate wins.
///
/// Answers 0 or `foot_code` bits; 128 with `station` and `distance` unchanged for a missing line, a negative
/// type, a line without segments, a range with an end that is not a number, a range wholly beyond the line's
/// domain (by more than the length tolerance) where no station-handling bit is set, a point that is not finite
/// (or so large that its distance overflows), a start value of the start-value mode that is not finite, a failed
/// solver run of that mode, or a foot whose station is not finite (a damaged line).
/// Traces with switch 1 or 2.
int QDB_GEO_GAXLOT8(const LineView& line, Options options, const Vec3& point, double& station,
                    double* distance = nullptr, std::optional<StationRange> range = std::nullopt);

/// `QDB_GEO_GAXLOT8` on the line a descriptor names, within its domain.
int QDB_GEO_GAXLOT7(std::span<const int> descriptor, Options options, const Vec3& point, double& station,
                    double* distance = nullptr);

/// `QDB_GEO_GAXLOT8` on `item` following secondary axis `secondary`, within its domain.
int QDB_GEO_GAXLOT6(const Line* item, int secondary, Options options, const Vec3& point, double& station,
                    double* distance = nullptr);

/// `QDB_GEO_GAXLOT7` in single precision. 128, with the station and the distance as they were, where the
/// station or the distance asked for lies beyond the largest float (one that rounds to it is given).
int QDB_GEO_GAXLOT1(std::span<const int> descriptor, Options options, const Vec3f& point, float& station,
                    float* distance = nullptr);

/// `QDB_GEO_GAXLOT8` on `item` following its own secondary axis, in single precision.
int QDB_GEO_GAXLOT2(const Line* item, Options options, const Vec3f& point, float& station, float* distance = nullptr,
                    std::optional<std::array<float, 2>> range = std::nullopt);

/// `QDB_GEO_GAXLOT6` in single precision.
int QDB_GEO_GAXLOT3(const Line* item, int secondary, Options options, const Vec3f& point, float& station,
                    float* distance = nullptr);

}  // namespace qvx::geo
