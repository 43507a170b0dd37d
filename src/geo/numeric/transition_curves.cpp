#include "qvx/geo/numeric/transition_curves.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace qvx::geo {
namespace {

// The circle constants of the curvature laws, in single precision.
constexpr double two_pi = 6.2831854820251465;
constexpr double pi = 3.1415927410125732;
constexpr double inverse_two_pi = 0.15915493667125702;
constexpr double inverse_pi = 0.31830987334251404;
constexpr double inverse_four_pi_squared = 0.02533029578626156;

// Step control of the integration: relative error 2.220446049250313e-13, and an absolute error that follows
// the element's size.
constexpr double first_step = 0.1584893140949901;            // the fifth root of 1e-4
constexpr double relative_error_factor = 9007199254740.992;  // 2 / relative error
/// The absolute error allowed a step, for each unit of the element's length. The errors of the steps add up
/// to about twice this share of the length, whatever the element's size; the points then also move smoothly
/// with the station, where a fixed 1e-4 left an element 5 long 3e-4 off its curve, jumping by as much between
/// stations where the last steps changed, and one 0.05 long a third of its length off.
constexpr double absolute_error_share = 1e-9;
/// The absolute error of a step is never above this one, nor is it where the element has no usable length.
constexpr double largest_absolute_error = 1e-4;
constexpr double step_floor_factor = 5.773159728050814e-15;  // 26 units of double precision
constexpr double error_norm_divisor = 752400;
constexpr double shrink_limit = 59049;
constexpr double growth_limit = 0.0001889567938633263;
constexpr double safety = 0.9f;
constexpr double error_exponent = 0.2f;
constexpr double smallest_shrink = 0.1;
constexpr double largest_growth = 5;

/// No element needs more steps than this; a run that takes more (from values at the top of the range of
/// numbers) stops without a point.
constexpr int most_steps = 1'000'000;

Vec2 direction(double angle) {
    return {std::cos(angle), std::sin(angle)};
}

// A trial step of the Runge-Kutta-Fehlberg 4(5) pair for an integrand of s alone: the fifth-order result
// and the local error relative to the tolerances (above 1 the step is too long).
struct FehlbergStep {
    Vec2 next;
    double error = 0;
};

/// The absolute error allowed a step on `element`.
double absolute_error(const TransitionElement& element) {
    const double share = absolute_error_share * std::abs(element.length);
    return share > 0 && share < largest_absolute_error ? share : largest_absolute_error;
}

/// The absolute error of a step scaled like the relative one: twice the absolute error over the relative error.
double absolute_error_term(const TransitionElement& element) {
    return relative_error_factor * absolute_error(element);
}

template <class Integrand>
FehlbergStep fehlberg_step(Integrand& integrand, double t, const Vec2& y, const Vec2& yp, double h,
                           double absolute_term) {
    const Vec2 k3 = integrand(t + 3 * h / 8);
    const Vec2 k4 = integrand(t + 12 * h / 13);
    const Vec2 k5 = integrand(t + h);
    const Vec2 k6 = integrand(t + h / 2);
    auto fifth_order = [&](double y0, double d1, double d3, double d4, double d5, double d6) {
        return y0 + h / 7618050 * (902880 * d1 + 3953664 * d3 + 3855735 * d4 - 1371249 * d5 + 277020 * d6);
    };
    auto ratio = [&](double y0, double y1, double d1, double d3, double d4, double d5, double d6) {
        return std::abs(22528 * d3 - 27360 * d6 + 21970 * d4 - 15048 * d5 - 2090 * d1) /
               (std::abs(y0) + std::abs(y1) + absolute_term);
    };
    const Vec2 next{fifth_order(y.x, yp.x, k3.x, k4.x, k5.x, k6.x), fifth_order(y.y, yp.y, k3.y, k4.y, k5.y, k6.y)};
    const double error =
        std::abs(h) *
        std::max(ratio(y.x, next.x, yp.x, k3.x, k4.x, k5.x, k6.x), ratio(y.y, next.y, yp.y, k3.y, k4.y, k5.y, k6.y)) *
        relative_error_factor / error_norm_divisor;
    return {next, error};
}

}  // namespace

double transition_turning(double s, int kind, const TransitionElement& element) {
    const double k1 = element.start_curvature;
    const double dk = element.end_curvature - k1;
    const double length = element.length;
    const double xi = s / length;
    switch (kind) {
        case transition_kind::clothoid:
        case transition_kind::cubic_parabola:
            return length * (k1 * xi + dk * xi * xi / 2);
        case transition_kind::bloss:
            return length * (k1 * xi + dk * xi * xi * xi * (1 - xi / 2));
        case transition_kind::sine_wave:
            return length * (k1 * xi + dk * (xi * xi / 2 + (std::cos(two_pi * xi) - 1) * inverse_four_pi_squared));
        case transition_kind::cosine:
            return length * (k1 * xi + dk * (xi - std::sin(pi * xi) * inverse_pi) / 2);
        default:
            return 0;
    }
}

double transition_direction_change(double s, int kind, const TransitionElement& element) {
    const double turning = transition_turning(s, kind, element);
    return kind == transition_kind::cubic_parabola ? std::atan(turning) : turning;
}

TransitionDerivative FUNC(double s, int kind, double start_angle, const TransitionElement& element) {
    const double k1 = element.start_curvature;
    const double dk = element.end_curvature - k1;
    const double xi = s / element.length;
    const double theta = start_angle + transition_turning(s, kind, element);
    switch (kind) {
        case transition_kind::clothoid:
            return {direction(theta), true, k1 + dk * xi};
        case transition_kind::cubic_parabola: {
            // Along the start tangent the curve advances by 1 and rises by its slope, the turning so far; its
            // curvature is that of the curve so drawn, (k1 + dk xi) / (1 + slope²)^1.5, signed like the turn.
            const double slope = transition_turning(s, kind, element);
            const Vec2 along = direction(start_angle);
            const Vec2 derivative{along.x - slope * along.y, along.y + slope * along.x};
            const double curvature = (k1 + dk * xi) / std::pow(1 + slope * slope, 1.5);
            return {derivative, true, curvature};
        }
        case transition_kind::bloss:
            return {direction(theta), true, k1 + dk * xi * xi * (3 - 2 * xi)};
        case transition_kind::sine_wave:
            return {direction(theta), true, k1 + dk * (xi - std::sin(two_pi * xi) * inverse_two_pi)};
        case transition_kind::cosine:
            return {direction(theta), true, k1 + dk * (1 - std::cos(pi * xi)) / 2};
        default:
            return {direction(start_angle), false, 0};
    }
}

namespace {

/// What an integration that cannot end answers: no point.
TransitionPoint no_point() {
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    return {{nan, nan}, {nan, nan}, nan};
}

}  // namespace

TransitionPoint QDB_GEOX_EVAL_TRANS(int kind, double from, double to, double start_angle,
                                    const TransitionElement& element, Vec2 position, Vec2 tangent) {
    // Arc lengths that are not finite (from a damaged segment) have no end to integrate to.
    if (!std::isfinite(from) || !std::isfinite(to)) {
        return no_point();
    }
    // The curvature where the integration starts: that of the law at `from`, which is the element's start
    // curvature only at its start; the kinds without a curvature law run straight, so they report none.
    const TransitionDerivative at_start = FUNC(from, kind, 0, element);
    const double start_curvature = at_start.has_curvature ? at_start.curvature : 0;
    // A move shorter than the error allowed a step is no move. A fixed 1e-4 kept points up to a tenth of a
    // short element's length at its start, and made them jump by 1e-4 where they began to move.
    if (std::abs(to - from) < absolute_error(element)) {
        return {position, tangent, start_curvature};
    }
    if (element.start_curvature == 0 && element.end_curvature == 0) {
        const double advance = to - from;
        return {{position.x + advance * tangent.x, position.y + advance * tangent.y}, tangent, 0};
    }

    double curvature = start_curvature;
    auto integrand = [&](double s) {
        const TransitionDerivative value = FUNC(s, kind, start_angle, element);
        if (value.has_curvature) {
            curvature = value.curvature;
        }
        return value.derivative;
    };
    const double absolute_term = absolute_error_term(element);
    double t = from;
    Vec2 y = position;
    Vec2 yp = integrand(t);
    double h = first_step;
    bool last = false;
    for (int steps = 0; !last; ++steps) {
        if (steps == most_steps || !std::isfinite(t) || !std::isfinite(h)) {
            return no_point();
        }
        const double floor = step_floor_factor * std::abs(t);
        const double remaining = to - t;
        if (2 * std::abs(h) > std::abs(remaining)) {
            if (std::abs(remaining) > std::abs(h)) {
                h = remaining / 2;
            } else {
                h = remaining;
                last = true;
            }
        }
        bool rejected = false;
        FehlbergStep step = fehlberg_step(integrand, t, y, yp, h, absolute_term);
        while (step.error > 1) {
            last = false;
            rejected = true;
            h *= step.error < shrink_limit ? safety / std::pow(step.error, error_exponent) : smallest_shrink;
            step = fehlberg_step(integrand, t, y, yp, h, absolute_term);
        }
        y = step.next;
        t += h;
        yp = integrand(t);
        double growth = step.error > growth_limit ? safety / std::pow(step.error, error_exponent) : largest_growth;
        if (rejected) {
            growth = std::min(growth, 1.0);
        }
        h = std::copysign(std::max(floor, growth * std::abs(h)), h);
    }
    Vec2 end_tangent = yp;
    if (kind == transition_kind::cubic_parabola) {
        const double norm = std::hypot(yp.x, yp.y);
        end_tangent = {yp.x / norm, yp.y / norm};
    }
    return {y, end_tangent, curvature};
}

}  // namespace qvx::geo
