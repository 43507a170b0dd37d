#include "qvx/geo/numeric/nonlinear_solver.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <vector>

#include "qvx/geo/numeric/linear_systems.h"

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

using Values = std::vector<double>;

double dot_product(const Values& a, const Values& b) {
    double sum = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        sum += a[i] * b[i];
    }
    return sum;
}

double norm(const Values& a) {
    return std::sqrt(dot_product(a, a));
}

// The bounds of the unknowns and what the solve derives from them.
struct Bounds {
    Values lower;
    Values upper;
    Values width;
    double smallest_width = 0;
    double largest_width = 0;
};

Bounds bounds_of(std::span<const double> limits, std::size_t unknowns) {
    Bounds bounds;
    for (std::size_t i = 0; i < unknowns; ++i) {
        bounds.lower.push_back(limits[2 * i]);
        bounds.upper.push_back(limits[2 * i + 1]);
        bounds.width.push_back(std::fabs(limits[2 * i + 1] - limits[2 * i]));
    }
    bounds.smallest_width = *std::min_element(bounds.width.begin(), bounds.width.end());
    bounds.largest_width = *std::max_element(bounds.width.begin(), bounds.width.end());
    return bounds;
}

// The state carried from one iteration to the next.
struct Iterate {
    Values x;
    Values previous_x;
    Values gradient;
    Values previous_gradient;
    Values hessian;
    double previous_gradient_norm = std::numeric_limits<double>::max();
    double tolerance = 0;
    int iteration = 0;
};

// The step when Newton's is refused.
Values fallback_step(const Iterate& at, const Bounds& bounds) {
    const std::size_t n = at.x.size();
    const double gradient_norm = norm(at.gradient);
    Values step(n);
    if (at.iteration == 1) {
        for (std::size_t i = 0; i < n; ++i) {
            step[i] = -(at.gradient[i] / gradient_norm) * fallback_step_fraction * bounds.smallest_width;
        }
        return step;
    }
    if (dot_product(at.gradient, at.previous_gradient) < 0) {
        // Where the gradient would vanish between the previous point and this one.
        for (std::size_t i = 0; i < n; ++i) {
            step[i] = (at.previous_x[i] * gradient_norm + at.x[i] * at.previous_gradient_norm) /
                          (gradient_norm + at.previous_gradient_norm) -
                      at.x[i];
        }
        return step;
    }
    Values gradient_change_vector(n);
    Values move(n);
    for (std::size_t i = 0; i < n; ++i) {
        gradient_change_vector[i] = at.gradient[i] - at.previous_gradient[i];
        move[i] = at.x[i] - at.previous_x[i];
    }
    const double change = norm(gradient_change_vector);
    for (std::size_t i = 0; i < n; ++i) {
        step[i] = change > gradient_change ? -at.gradient[i] * norm(move) / change
                                           : -at.gradient[i] * fallback_step_fraction * bounds.smallest_width;
    }
    return step;
}

}  // namespace

SolverResult QDB_GEOX_SOLVE(QDB_GEOX_SOLVER& problem, int options, std::span<double> x, std::span<const double> limits,
                            double determinant_tolerance) {
    const std::size_t n = x.size();
    SolverResult result;
    if (n == 0) {
        double value = 0;
        const int status = problem.EVAL({}, value, {}, {});
        result.iterations = 1;
        result.objective = value;
        result.status = status >= solver_status::failed ? status : 0;
        return result;
    }
    const bool enforce_bounds = (options & (solver_options::unbounded | solver_options::unbounded_too)) == 0;
    const bool seek_largest = (options & solver_options::largest_value) != 0;
    const Bounds bounds = bounds_of(limits, n);

    Iterate at;
    at.x.assign(x.begin(), x.end());
    at.previous_x = at.x;
    at.gradient.assign(n, 0);
    at.hessian.assign(n * n, 0);
    if (enforce_bounds) {
        for (std::size_t i = 0; i < n; ++i) {
            at.x[i] = std::max(bounds.lower[i], std::min(at.x[i], bounds.upper[i]));
        }
    }
    at.tolerance = std::max(smallest_step_tolerance, relative_step_tolerance * bounds.largest_width);
    Values best_x = at.x;
    double best = seek_largest ? -std::numeric_limits<double>::max() : std::numeric_limits<double>::max();
    std::vector<int> lower_cuts(n, 0);
    std::vector<int> upper_cuts(n, 0);
    int cut_bits = 0;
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
        if (seek_largest ? value > best : value < best) {
            best_x = at.x;
            best = value;
        }
        const double squared_tolerance = at.tolerance * at.tolerance;
        if (std::fabs(value) < squared_tolerance || norm(at.gradient) < at.tolerance) {
            break;
        }
        for (std::size_t i = 0; i < n; ++i) {
            if (lower_cuts[i] > freezing_cuts || upper_cuts[i] > freezing_cuts) {
                at.gradient[i] = 0;
                at.hessian[i * n + i] = bounds.width[i] * frozen_stiffness;
            }
        }
        Values negative_gradient(n);
        for (std::size_t i = 0; i < n; ++i) {
            negative_gradient[i] = -at.gradient[i];
        }
        Values factors = at.hessian;
        GaussSolution newton = GEOX_GAUSS(static_cast<int>(n), factors, negative_gradient);
        factorised = true;
        last_determinant = newton.determinant;
        Values step;
        if (newton.status == 0 && !(std::fabs(newton.determinant) < at.tolerance) &&
            !(dot_product(at.gradient, newton.solution) > squared_tolerance)) {
            step = std::move(newton.solution);
        } else {
            step = fallback_step(at, bounds);
        }
        bool stop = false;
        if (enforce_bounds) {
            for (std::size_t i = 0; i < n && !stop; ++i) {
                if (step[i] < bounds.lower[i] - at.x[i] - at.tolerance) {
                    if (lower_cuts[i] > most_cuts) {
                        stop = true;
                        break;
                    }
                    ++lower_cuts[i];
                    cut_bits |= solver_status::cut_at_bound(static_cast<int>(i));
                    step[i] = bounds.lower[i] - at.x[i];
                }
                if (step[i] > bounds.upper[i] - at.x[i] + at.tolerance) {
                    if (upper_cuts[i] > most_cuts) {
                        stop = true;
                        break;
                    }
                    ++upper_cuts[i];
                    cut_bits |= solver_status::cut_at_bound(static_cast<int>(i));
                    step[i] = bounds.upper[i] - at.x[i];
                }
            }
        }
        if (stop || dot_product(step, step) < squared_tolerance) {
            break;
        }
        at.previous_x = at.x;
        for (std::size_t i = 0; i < n; ++i) {
            at.x[i] += step[i];
        }
        const double gradient_norm = norm(at.gradient);
        if (at.iteration < loosening_from) {
            at.previous_gradient_norm = gradient_norm;
            continue;
        }
        if (at.iteration % halving_period == 0) {
            for (std::size_t i = 0; i < n; ++i) {
                at.x[i] = (at.x[i] + at.previous_x[i]) / 2;
            }
        }
        if (at.iteration >= most_evaluations) {
            break;
        }
        at.tolerance *= loosening;
        at.previous_gradient_norm = gradient_norm;
    }

    std::copy(best_x.begin(), best_x.end(), x.begin());
    result.objective = best;
    result.iterations = at.iteration;
    result.status = cut_bits;
    if (factorised && std::fabs(last_determinant) < determinant_tolerance) {
        result.status |= solver_status::flat;
    }
    result.status |= failure;
    return result;
}

}  // namespace qvx::geo
