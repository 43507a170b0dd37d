#pragma once

// A bounded Newton solver for objectives of a few unknowns that give their value, gradient and Hessian.

#include <array>
#include <type_traits>

namespace qvx::geo {

/// Option bits of `QDB_GEOX_SOLVE`.
namespace solver_options {
/// Either of these bits: the bounds are not enforced.
inline constexpr int unbounded = 1;
inline constexpr int unbounded_too = 2;
/// Seek the largest value instead of the smallest. Only the choice of the best point differs; the steps
/// are those of the minimisation.
inline constexpr int largest_value = 512;
}  // namespace solver_options

/// Statuses of an evaluation and bits of the solver's result.
namespace solver_status {
/// An evaluation answering this or more has failed, and so has a solve whose result is this or more.
inline constexpr int failed = 128;
/// The last factorised Hessian had a determinant below the caller's tolerance (a flat extremum).
inline constexpr int flat = 1;
/// The bit of unknown `index` (from 0): its step was cut at a bound at least once. A solve reports it for the
/// first six unknowns only: from the seventh on it would read as a failure.
constexpr int cut_at_bound(int index) {
    return 1 << (index + 1);
}
}  // namespace solver_status

/// The largest number of unknowns the solver is built for.
inline constexpr int most_solver_unknowns = 8;

/// An objective of `N` unknowns. Each problem of the library (a station at a distance, the crossing of an
/// axis with a plane, ...) derives its own and holds what its evaluation needs.
template <int N>
class QDB_GEOX_SOLVER {
  public:
    static_assert(N >= 0 && N <= most_solver_unknowns);
    using Vector = std::array<double, N>;
    using Matrix = std::array<double, N * N>;

    virtual ~QDB_GEOX_SOLVER() = default;

    /// The objective at `x`: its value, its gradient and its Hessian (column by column). Answers 0, or
    /// `solver_status::failed` or more when it cannot evaluate.
    virtual int EVAL(const Vector& x, double& value, Vector& gradient, Matrix& hessian) = 0;
};

/// The lower and then the upper bound of each unknown in turn; a pair given upper first means the same interval.
template <int N>
using SolverLimits = std::array<double, 2 * N>;

/// The outcome of `QDB_GEOX_SOLVE`.
struct SolverResult {
    /// `solver_status` bits; on a failed evaluation its status or-ed in, so 128 or more.
    int status = 0;
    double objective = 0;  ///< the best value found
    int iterations = 0;    ///< evaluations made, at most 50
};

/// Finds the smallest (or, with `solver_options::largest_value`, the largest) value of `problem` by Newton
/// steps with fallbacks (interpolation where the gradient changes sign, secant and gradient steps), within
/// `limits` unless the options disable them. `x` is the start point on entry and the best point found on
/// return (not to be used when the result is a failure). Ends when the value or the gradient is negligible,
/// the step vanishes, an unknown was cut at a bound more than 20 times, an evaluation failed, or after 50
/// evaluations. An unknown cut at a bound twice is held there; a step that vanishes only because of which
/// unknowns are held is taken again with exactly those held that rest on a bound the gradient pushes against,
/// so that a vanished step means no unknown can move inside its bounds to lower the value. A value or gradient
/// that is not finite fails the solve (`solver_status::failed`); so does a bound that is not finite, or bounds too
/// far apart for their width to be a number, before anything is evaluated and with `x` left as it was. A Hessian
/// whose determinant is below `determinant_tolerance` sets the `flat` bit. With no unknowns the objective is
/// evaluated once. Allocates nothing. Built for 0 to `most_solver_unknowns` unknowns.
template <int N>
SolverResult QDB_GEOX_SOLVE(QDB_GEOX_SOLVER<N>& problem, int options,
                            std::type_identity_t<std::array<double, N>>& x,
                            const std::type_identity_t<SolverLimits<N>>& limits, double determinant_tolerance);

}  // namespace qvx::geo
