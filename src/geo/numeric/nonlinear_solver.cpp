#include "qvx/geo/numeric/nonlinear_solver.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <span>
#include <type_traits>
#include <utility>

#include "qvx/geo/numeric/linear_systems.h"
#include "qvx/geo/numeric/vector.h"

namespace qvx::geo {
namespace {

constexpr int most_evaluations = 50;
// From this iteration on the tolerances loosen and steps are halved now and then.
constexpr int loosening_from = 8;
constexpr int halving_period = 10;
constexpr double loosening = 1.1f;
// An unknown cut at a bound more often than this ends the solve.
constexpr int most_cuts = 20;
// An unknown cut more often than this is held for the next step.
constexpr int freezing_cuts = 1;
constexpr double frozen_stiffness = 1e10f;
constexpr double smallest_step_tolerance = 1e-8f;
constexpr double relative_step_tolerance = 1e-7f;
constexpr double gradient_change = 1e-6f;
constexpr double fallback_step_fraction = 0.1f;

template <int N>
using Values = std::array<double, N>;

template <int N>
double dot_product(const Values<N>& a, const Values<N>& b) {
    double sum = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        sum += a[i] * b[i];
    }
    return sum;
}

template <int N>
double norm(const Values<N>& a) {
    return std::sqrt(dot_product<N>(a, a));
}

// The bounds of the unknowns and what the solve derives from them.
template <int N>
struct Bounds {
    Values<N> lower{};
    Values<N> upper{};
    Values<N> width{};
    double smallest_width = 0;
    double largest_width = 0;
};

// The smallest width of an unknown free to move, which scales the gradient steps: one fixed by equal bounds
// would make every step vanish. 0 where every unknown is fixed.
template <int N>
double smallest_free_width(const Values<N>& widths) {
    double smallest = 0;
    for (const double width : widths) {
        if (width > 0 && (smallest == 0 || width < smallest)) {
            smallest = width;
        }
    }
    return smallest;
}

template <int N>
Bounds<N> bounds_of(const SolverLimits<N>& limits) {
    Bounds<N> bounds;
    // Bounds given upper first mean the same interval; taken as they stand, every step would be cut.
    for (std::size_t i = 0; i < N; ++i) {
        bounds.lower[i] = std::min(limits[2 * i], limits[2 * i + 1]);
        bounds.upper[i] = std::max(limits[2 * i], limits[2 * i + 1]);
        bounds.width[i] = std::fabs(limits[2 * i + 1] - limits[2 * i]);
    }
    bounds.smallest_width = smallest_free_width<N>(bounds.width);
    bounds.largest_width = *std::max_element(bounds.width.begin(), bounds.width.end());
    return bounds;
}

// Whether the bounds and their widths are numbers: the tolerances follow the widest, and an infinite one would
// take the start for the solution at once.
template <int N>
bool has_finite_bounds(const Bounds<N>& bounds) {
    return all_finite(bounds.lower) && all_finite(bounds.upper) && all_finite(bounds.width);
}

// The state carried from one iteration to the next.
template <int N>
struct Iterate {
    Values<N> x{};
    Values<N> previous_x{};
    Values<N> gradient{};
    Values<N> previous_gradient{};
    Values<N * N> hessian{};
    double previous_gradient_norm = std::numeric_limits<double>::max();
    double tolerance = 0;
    int iteration = 0;
};

// The step when Newton's is refused.
template <int N>
Values<N> fallback_step(const Iterate<N>& at, const Bounds<N>& bounds) {
    const double gradient_norm = norm<N>(at.gradient);
    Values<N> step{};
    if (!(gradient_norm > 0)) {
        return step;  // no slope to follow, as where every unknown with one is held on a bound
    }
    if (at.iteration == 1) {
        for (std::size_t i = 0; i < N; ++i) {
            step[i] = -(at.gradient[i] / gradient_norm) * fallback_step_fraction * bounds.smallest_width;
        }
        return step;
    }
    if (dot_product<N>(at.gradient, at.previous_gradient) < 0) {
        // Where the gradient would vanish between the previous point and this one.
        for (std::size_t i = 0; i < N; ++i) {
            step[i] = (at.previous_x[i] * gradient_norm + at.x[i] * at.previous_gradient_norm) /
                          (gradient_norm + at.previous_gradient_norm) -
                      at.x[i];
        }
        return step;
    }
    Values<N> gradient_change_vector{};
    Values<N> move{};
    for (std::size_t i = 0; i < N; ++i) {
        gradient_change_vector[i] = at.gradient[i] - at.previous_gradient[i];
        move[i] = at.x[i] - at.previous_x[i];
    }
    const double change = norm<N>(gradient_change_vector);
    for (std::size_t i = 0; i < N; ++i) {
        step[i] = change > gradient_change ? -at.gradient[i] * norm<N>(move) / change
                                           : -at.gradient[i] * fallback_step_fraction * bounds.smallest_width;
    }
    return step;
}

// The Newton step -H⁻¹ G, or nothing when the system is singular, nearly flat or the step climbs.
template <int N>
bool newton_step(const Iterate<N>& at, double squared_tolerance, Values<N>& step, double& determinant) {
    Values<N * N> factors = at.hessian;
    std::array<int, N> exchanges{};
    for (std::size_t i = 0; i < N; ++i) {
        step[i] = -at.gradient[i];
    }
    const int status = GEOX_GAUSS_IN_PLACE(N, factors, step, exchanges, determinant);
    return status == 0 && !(std::fabs(determinant) < at.tolerance) &&
           !(dot_product<N>(at.gradient, step) > squared_tolerance);
}

// How the bounds have acted on the steps so far.
template <int N>
struct BoundState {
    std::array<int, N> lower_cuts{};
    std::array<int, N> upper_cuts{};
    // Unknowns kept where they are: cut more often than `freezing_cuts`, or found resting on a bound.
    std::array<bool, N> held{};
    int cut_bits = 0;
};

// The result's bit of unknown `index` cut at a bound; none from the seventh unknown on, whose bit would read as
// a failure.
int reported_cut(std::size_t index) {
    const int bit = solver_status::cut_at_bound(static_cast<int>(index));
    return bit < solver_status::failed ? bit : 0;
}

// The step from `at`: Newton's where it is taken, else a fallback, with the held unknowns kept in place (their
// gradient zeroed in `at`, as the later fallback steps read it) and cut at the bounds where they are enforced.
// False where an unknown was pushed against a bound too often, which ends the solve.
template <int N>
bool bounded_step(Iterate<N>& at, const Bounds<N>& bounds, bool enforce_bounds, BoundState<N>& state, Values<N>& step,
                  double& determinant) {
    for (std::size_t i = 0; i < N; ++i) {
        if (state.held[i]) {
            // An unknown fixed by equal bounds is held as stiffly as one whose width is within the tolerance:
            // a diagonal of 0 would leave it free to take the others' step.
            at.gradient[i] = 0;
            at.hessian[i * N + i] = std::max(bounds.width[i], at.tolerance) * frozen_stiffness;
        }
    }
    if (!newton_step<N>(at, at.tolerance * at.tolerance, step, determinant)) {
        step = fallback_step<N>(at, bounds);
    }
    if (!enforce_bounds) {
        return true;
    }
    for (std::size_t i = 0; i < N; ++i) {
        if (bounds.width[i] == 0) {
            step[i] = bounds.lower[i] - at.x[i];  // fixed: the others' pull must not move it off its value
            continue;
        }
        if (step[i] < bounds.lower[i] - at.x[i] - at.tolerance) {
            if (state.lower_cuts[i] > most_cuts) {
                return false;
            }
            ++state.lower_cuts[i];
            state.cut_bits |= reported_cut(i);
            step[i] = bounds.lower[i] - at.x[i];
        }
        if (step[i] > bounds.upper[i] - at.x[i] + at.tolerance) {
            if (state.upper_cuts[i] > most_cuts) {
                return false;
            }
            ++state.upper_cuts[i];
            state.cut_bits |= reported_cut(i);
            step[i] = bounds.upper[i] - at.x[i];
        }
        if (state.lower_cuts[i] > freezing_cuts || state.upper_cuts[i] > freezing_cuts) {
            state.held[i] = true;
        }
    }
    return true;
}

// Holds exactly the unknowns resting on a bound that the objective's own gradient in `at` pushes them
// against, and frees the others, among them any held one that could now move inside to lower the objective.
// True where that changes which unknowns are held.
template <int N>
bool settle_on_bounds(const Iterate<N>& at, const Bounds<N>& bounds, BoundState<N>& state) {
    bool changed = false;
    for (std::size_t i = 0; i < N; ++i) {
        const bool pushed_below = at.gradient[i] > 0 && at.x[i] - bounds.lower[i] <= at.tolerance;
        const bool pushed_above = at.gradient[i] < 0 && bounds.upper[i] - at.x[i] <= at.tolerance;
        const bool held = pushed_below || pushed_above;
        changed = changed || held != state.held[i];
        state.held[i] = held;
    }
    return changed;
}

template <int N>
SolverResult solve_without_unknowns(QDB_GEOX_SOLVER<N>& problem) {
    SolverResult result;
    typename QDB_GEOX_SOLVER<N>::Vector none{};
    typename QDB_GEOX_SOLVER<N>::Vector no_gradient{};
    typename QDB_GEOX_SOLVER<N>::Matrix no_hessian{};
    double value = 0;
    const int status = problem.EVAL(none, value, no_gradient, no_hessian);
    result.iterations = 1;
    result.objective = value;
    result.status = status >= solver_status::failed ? status : 0;
    return result;
}

}  // namespace

template <int N>
SolverResult QDB_GEOX_SOLVE(QDB_GEOX_SOLVER<N>& problem, int options,
                            std::type_identity_t<std::array<double, N>>& x,
                            const std::type_identity_t<SolverLimits<N>>& limits, double determinant_tolerance) {
    if constexpr (N == 0) {
        return solve_without_unknowns(problem);
    } else {
        const bool enforce_bounds = (options & (solver_options::unbounded | solver_options::unbounded_too)) == 0;
        const bool seek_largest = (options & solver_options::largest_value) != 0;
        const Bounds<N> bounds = bounds_of<N>(limits);
        if (!has_finite_bounds<N>(bounds)) {
            return SolverResult{solver_status::failed, 0, 0};
        }

        Iterate<N> at;
        at.x = x;
        at.previous_x = at.x;
        if (enforce_bounds) {
            for (std::size_t i = 0; i < N; ++i) {
                at.x[i] = std::max(bounds.lower[i], std::min(at.x[i], bounds.upper[i]));
            }
        }
        at.tolerance = std::max(smallest_step_tolerance, relative_step_tolerance * bounds.largest_width);
        Values<N> best_x = at.x;
        double best = seek_largest ? -std::numeric_limits<double>::max() : std::numeric_limits<double>::max();
        BoundState<N> bound_state;
        for (std::size_t i = 0; i < N; ++i) {
            // An unknown fixed by equal bounds is held from the first step: its slope would else turn the
            // gradient steps of the others aside until it had been cut often enough to be held.
            bound_state.held[i] = bounds.width[i] == 0;
        }
        bool factorised = false;
        double last_determinant = 0;
        int failure = 0;

        while (true) {
            ++at.iteration;
            at.previous_gradient = at.gradient;
            double value = 0;
            const int status = problem.EVAL(at.x, value, at.gradient, at.hessian);
            if (status >= solver_status::failed) {
                failure = status;
                break;
            }
            // A value or gradient that is not finite (an objective of extreme size overflowing, or NaN data)
            // leaves nothing to compare or step along.
            if (!std::isfinite(value) || !all_finite(at.gradient)) {
                failure = solver_status::failed;
                break;
            }
            if (seek_largest ? value > best : value < best) {
                best_x = at.x;
                best = value;
            }
            const double squared_tolerance = at.tolerance * at.tolerance;
            if (std::fabs(value) < squared_tolerance || norm<N>(at.gradient) < at.tolerance) {
                break;
            }
            const Iterate<N> unheld = at;
            const BoundState<N> state_before_step = bound_state;
            Values<N> step{};
            factorised = true;
            bool stop = !bounded_step<N>(at, bounds, enforce_bounds, bound_state, step, last_determinant);
            if (!stop && dot_product<N>(step, step) < squared_tolerance && enforce_bounds) {
                // Before ending, make sure the vanished step is not an artefact of which unknowns were held: with
                // exactly those resting on a bound they are pushed against held, the others may still descend.
                Iterate<N> settled = unheld;
                BoundState<N> settled_state = state_before_step;
                Values<N> settled_step{};
                double settled_determinant = 0;
                if (settle_on_bounds<N>(settled, bounds, settled_state) &&
                    bounded_step<N>(settled, bounds, enforce_bounds, settled_state, settled_step,
                                    settled_determinant) &&
                    !(dot_product<N>(settled_step, settled_step) < squared_tolerance)) {
                    at = settled;
                    bound_state = settled_state;
                    step = settled_step;
                    last_determinant = settled_determinant;
                }
            }
            if (stop || dot_product<N>(step, step) < squared_tolerance) {
                break;
            }
            at.previous_x = at.x;
            for (std::size_t i = 0; i < N; ++i) {
                at.x[i] += step[i];
            }
            const double gradient_norm = norm<N>(at.gradient);
            if (at.iteration < loosening_from) {
                at.previous_gradient_norm = gradient_norm;
                continue;
            }
            if (at.iteration % halving_period == 0) {
                for (std::size_t i = 0; i < N; ++i) {
                    at.x[i] = (at.x[i] + at.previous_x[i]) / 2;
                }
            }
            if (at.iteration >= most_evaluations) {
                break;
            }
            at.tolerance *= loosening;
            at.previous_gradient_norm = gradient_norm;
        }

        x = best_x;
        SolverResult result;
        result.objective = best;
        result.iterations = at.iteration;
        result.status = bound_state.cut_bits;
        if (factorised && std::fabs(last_determinant) < determinant_tolerance) {
            result.status |= solver_status::flat;
        }
        result.status |= failure;
        return result;
    }
}

template SolverResult QDB_GEOX_SOLVE<0>(QDB_GEOX_SOLVER<0>&, int, std::array<double, 0>&,
                                        const SolverLimits<0>&, double);
template SolverResult QDB_GEOX_SOLVE<1>(QDB_GEOX_SOLVER<1>&, int, std::array<double, 1>&,
                                        const SolverLimits<1>&, double);
template SolverResult QDB_GEOX_SOLVE<2>(QDB_GEOX_SOLVER<2>&, int, std::array<double, 2>&,
                                        const SolverLimits<2>&, double);
template SolverResult QDB_GEOX_SOLVE<3>(QDB_GEOX_SOLVER<3>&, int, std::array<double, 3>&,
                                        const SolverLimits<3>&, double);
template SolverResult QDB_GEOX_SOLVE<4>(QDB_GEOX_SOLVER<4>&, int, std::array<double, 4>&,
                                        const SolverLimits<4>&, double);
template SolverResult QDB_GEOX_SOLVE<5>(QDB_GEOX_SOLVER<5>&, int, std::array<double, 5>&,
                                        const SolverLimits<5>&, double);
template SolverResult QDB_GEOX_SOLVE<6>(QDB_GEOX_SOLVER<6>&, int, std::array<double, 6>&,
                                        const SolverLimits<6>&, double);
template SolverResult QDB_GEOX_SOLVE<7>(QDB_GEOX_SOLVER<7>&, int, std::array<double, 7>&,
                                        const SolverLimits<7>&, double);
template SolverResult QDB_GEOX_SOLVE<8>(QDB_GEOX_SOLVER<8>&, int, std::array<double, 8>&,
                                        const SolverLimits<8>&, double);

}  // namespace qvx::geo
