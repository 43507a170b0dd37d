#pragma once

// Integration of a system of first-order ordinary differential equations y' = f(t, y) with the
// Runge-Kutta-Fehlberg 4(5) pair and its classical step control.

#include <functional>
#include <span>

namespace qvx::geo {

/// Stores f(t, y) into `derivative` (as many values as y). It must not change y.
using OdeRightHandSide = std::function<void(double t, std::span<const double> y, std::span<double> derivative)>;

/// The step and tolerances of `DDFS1`, carried from one call to the next.
struct OdeControl {
    double H = 0;       ///< in: the first step (0: choose one); out: the step proposed for the next call
    double HMIN = 0;    ///< the caller's lower bound of the step floor
    double RELERR = 0;  ///< relative tolerance; raised to at least 2.385185791015625e-7
    double ABSERR = 0;  ///< absolute tolerance
};

/// What `DDFS1` answers in `IFLAG`.
namespace ode_flag {
inline constexpr int met = 0;     ///< every step met the tolerance
inline constexpr int forced = 1;  ///< some step was taken at the floor without meeting it, or none could be taken
}  // namespace ode_flag

/// Integrates y' = f(t, y) from `start` to `end` (which may lie below `start`) in one call. `y` holds the
/// state at `start` and receives it at `end`; `derivative` receives f there. Where the tolerance cannot be
/// met above the step floor (max(HMIN, 1.07e-9 |t|)) the step is taken all the same (advancing by the step
/// attempted) and the result is `ode_flag::forced`. A step whose error estimate is not a number (the right-hand
/// side undefined at one of its trial points) is tried again ten times shorter, as the most rejected steps are.
/// When no further progress is possible at all (such a step at the floor, a step that is not finite, or one too
/// small to move t) the integration stops there, also `ode_flag::forced`, with `y` at the point reached and a
/// finite step proposed unless the step given was none. Writes trace records when the kernel trace is on.
int DDFS1(double start, double end, OdeControl& control, std::span<double> y, std::span<double> derivative,
          const OdeRightHandSide& right_hand_side);

}  // namespace qvx::geo
