#include "qvx/geo/numeric/ode_integration.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

#include "qvx/geo/numeric/trace.h"

namespace qvx::geo {
namespace {

constexpr double smallest_relative_error = 2.385185791015625e-7;
constexpr double relative_step_floor = 1.070134758585084e-9;  // 26 units of double precision
constexpr double absolute_error_floor = 1.0e-10;
constexpr double error_exponent = 0.2;
constexpr double safety = 0.9;
constexpr double smallest_shrink = 0.1;
constexpr double shrink_limit = 59049;  // 9^5: below it 0.9 / e^0.2 shrinks less than 0.1
constexpr double largest_growth = 5.0;
constexpr double growth_limit = 1.889568e-4;  // (0.9 / 5)^5
constexpr double error_norm_divisor = 752400;

constexpr int values_per_trace_line = 10;

// One trace record: " DDFS1", two integers in 5 characters, then the values in exponent form, ten to a line.
void trace(int marker, int number, std::initializer_list<double> scalars, std::span<const double> vector = {},
           std::span<const double> more = {}) {
    std::string line = " DDFS1";
    char integers[16];
    std::snprintf(integers, sizeof integers, "%5d%5d", marker, number);
    line += integers;
    int on_line = 0;
    auto add = [&](double value) {
        if (on_line == values_per_trace_line) {
            write_trace_record(line);
            line = std::string(10, ' ');
            on_line = 0;
        }
        line += exponent_field(value, 11, 4, 1);
        ++on_line;
    };
    for (const double value : scalars) {
        add(value);
    }
    for (const double value : vector) {
        add(value);
    }
    for (const double value : more) {
        add(value);
    }
    write_trace_record(line);
}

// The stage vectors of one Fehlberg step.
struct Stages {
    explicit Stages(std::size_t size) : f1(size), f2(size), f3(size), f4(size), f5(size) {}
    std::vector<double> f1, f2, f3, f4, f5;
};

// One Fehlberg step of size h from (t, y) with y' = yp there: f1 receives the fifth-order result, and the
// answer is the largest ratio of the error estimate to the local error scale.
double fehlberg_step(const OdeRightHandSide& f, double t, double h, std::span<const double> y,
                     std::span<const double> yp, double absolute_term, Stages& s) {
    const std::size_t n = y.size();
    double ch = h / 4;
    for (std::size_t k = 0; k < n; ++k) {
        s.f5[k] = y[k] + ch * yp[k];
    }
    f(t + ch, s.f5, s.f1);
    ch = 0.09375 * h;
    for (std::size_t k = 0; k < n; ++k) {
        s.f5[k] = y[k] + ch * (yp[k] + 3 * s.f1[k]);
    }
    f(t + 0.375 * h, s.f5, s.f2);
    ch = h / 2197;
    for (std::size_t k = 0; k < n; ++k) {
        s.f5[k] = y[k] + ch * (1932 * yp[k] + (7296 * s.f2[k] - 7200 * s.f1[k]));
    }
    f(t + h * 12 / 13, s.f5, s.f3);
    ch = h / 4104;
    for (std::size_t k = 0; k < n; ++k) {
        s.f5[k] = y[k] + ch * ((8341 * yp[k] - 845 * s.f3[k]) + (29440 * s.f2[k] - 32832 * s.f1[k]));
    }
    f(t + h, s.f5, s.f4);
    ch = h / 20520;
    for (std::size_t k = 0; k < n; ++k) {
        s.f1[k] =
            y[k] + ch * ((-6080 * yp[k] + (9295 * s.f3[k] - 5643 * s.f4[k])) + (41040 * s.f1[k] - 28352 * s.f2[k]));
    }
    f(t + h / 2, s.f1, s.f5);
    ch = h / 7618050;
    for (std::size_t k = 0; k < n; ++k) {
        s.f1[k] = y[k] + ch * ((902880 * yp[k] + (3855735 * s.f3[k] - 1371249 * s.f4[k])) +
                               (3953664 * s.f2[k] + 277020 * s.f5[k]));
    }
    double largest_ratio = 0;
    for (std::size_t k = 0; k < n; ++k) {
        const double scale = std::abs(y[k]) + std::abs(s.f1[k]) + absolute_term;
        const double estimate =
            std::abs((-2090 * yp[k] + (21970 * s.f3[k] - 15048 * s.f4[k])) + (22528 * s.f2[k] - 27360 * s.f5[k]));
        // A NaN estimate makes the ratio NaN, which no step accepts.
        const double ratio = estimate / scale;
        if (!(ratio <= largest_ratio)) {
            largest_ratio = ratio;
        }
    }
    return largest_ratio;
}

double initial_step(double start, double span, const OdeControl& control, std::span<const double> y,
                    std::span<const double> yp) {
    double h = std::abs(span);
    bool tolerance_positive = false;
    for (std::size_t k = 0; k < y.size(); ++k) {
        const double tolerance = control.RELERR * std::abs(y[k]) + control.ABSERR;
        if (tolerance > 0) {
            tolerance_positive = true;
            if (std::abs(yp[k]) * std::pow(h, 5) > tolerance) {
                h = std::pow(tolerance / std::abs(yp[k]), error_exponent);
            }
        }
    }
    if (!tolerance_positive) {
        h = 0;
    }
    return std::max({h, control.HMIN, relative_step_floor * std::max(std::abs(start), std::abs(span))});
}

}  // namespace

int DDFS1(double start, double end, OdeControl& control, std::span<double> y, std::span<double> derivative,
          const OdeRightHandSide& right_hand_side) {
    const std::size_t n = y.size();
    if (trace_on()) {
        trace(1, static_cast<int>(n), {start, end, control.ABSERR, control.RELERR});
    }
    int flag = ode_flag::met;
    control.RELERR = std::max(control.RELERR, smallest_relative_error);
    right_hand_side(start, y, derivative);
    auto finish = [&] {
        if (trace_on()) {
            trace(999, flag, {start, end}, y, derivative);
        }
        return flag;
    };
    if (end == start) {
        return finish();
    }

    double span = end - start;
    double h = control.H == 0 ? initial_step(start, span, control, y, derivative) : std::abs(control.H);
    control.H = span < 0 ? -h : h;

    if (std::abs(span) <= relative_step_floor * std::abs(start)) {
        for (std::size_t k = 0; k < n; ++k) {
            y[k] += span * derivative[k];
        }
        right_hand_side(end, y, derivative);
        return finish();
    }

    const double scale = 2 / control.RELERR;
    const double absolute_term = scale * std::max(control.ABSERR, absolute_error_floor);
    Stages stages(n);
    double t = start;
    for (;;) {
        bool failed = false;
        bool output = false;
        const double floor = std::max(relative_step_floor * std::abs(t), control.HMIN);
        span = end - t;
        if (std::abs(span) < 2 * std::abs(control.H)) {
            if (std::abs(span) > std::abs(control.H)) {
                control.H = span / 2;
            } else {
                control.H = span;
                output = true;
            }
        }
        double error_ratio = 0;
        double step_taken = 0;
        for (;;) {
            if (!std::isfinite(control.H) || t + control.H == t) {
                // No step can move t any more.
                flag = ode_flag::forced;
                return finish();
            }
            const double largest_ratio =
                fehlberg_step(right_hand_side, t, control.H, y, derivative, absolute_term, stages);
            error_ratio = std::abs(control.H) * largest_ratio * scale / error_norm_divisor;
            if (trace_on()) {
                trace(250, static_cast<int>(n), {t, control.H, error_ratio}, y);
            }
            if (error_ratio <= 1) {
                step_taken = control.H;
                break;
            }
            const double attempted = control.H;
            const bool attempt_reached_end = output;
            failed = true;
            output = false;
            // An estimate that is no number comes from a right-hand side undefined at some trial point, often
            // one that a long step throws beyond where the solution goes: it is tried again as short as any
            // rejected step is.
            const bool undefined = std::isnan(error_ratio);
            const double shrink = undefined || error_ratio >= shrink_limit
                                      ? smallest_shrink
                                      : safety / std::pow(error_ratio, error_exponent);
            control.H = shrink * control.H;
            if (std::abs(control.H) <= floor && undefined) {
                // Undefined even at the floor: there is no result to take, so y stays at the point reached.
                flag = ode_flag::forced;
                return finish();
            }
            if (std::abs(control.H) <= floor) {
                // Taken at the floor all the same: t advances by the step whose result y takes.
                flag = ode_flag::forced;
                if (trace_on()) {
                    trace(259, 1, {control.H, floor});
                }
                step_taken = attempted;
                output = attempt_reached_end;
                break;
            }
        }
        t = output ? end : t + step_taken;
        std::copy(stages.f1.begin(), stages.f1.end(), y.begin());
        right_hand_side(t, y, derivative);
        double growth = error_ratio <= growth_limit ? largest_growth : safety / std::pow(error_ratio, error_exponent);
        if (failed) {
            growth = std::min(growth, 1.0);
        }
        const double next = std::max(growth * std::abs(control.H), floor);
        control.H = control.H < 0 ? -next : next;
        if (output) {
            return finish();
        }
    }
}

}  // namespace qvx::geo
