// The point and tangent of a rational cubic of 1,000 spans through the span derivatives, beside a bare de Boor
// loop over the same spans written out here.

#include <array>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "qvx/bench/side_by_side.h"
#include "qvx/geo/classes/nurbs_derivatives.h"

namespace {

constexpr int degree = 3;
// Spans have unit length, so a parameter's integer part names its span.
constexpr int span_count = 1000;
constexpr int values = 4;  // weighted x, y, z and the weight
constexpr int evaluations = 20000;

struct Curve {
    // 1,007 values: zero four times, 1 to 999 once each, then 1,000 four times.
    std::vector<double> knots;  // clamped, uniform inside
    // 1,003 points, three more than there are spans, because neighbouring spans share three of
    // their four points.
    std::vector<double> ctrl;   // homogeneous, `values` a point
};

Curve make_curve() {
    Curve curve;
    for (int i = 0; i < degree; ++i) {
        curve.knots.push_back(0);
    }
    for (int i = 0; i <= span_count; ++i) {
        curve.knots.push_back(i);
    }
    for (int i = 0; i < degree; ++i) {
        curve.knots.push_back(span_count);
    }
    std::mt19937 generator(17);
    std::uniform_real_distribution<double> coordinate(-10, 10);
    std::uniform_real_distribution<double> weight(0.5, 2);
    for (int i = 0; i < span_count + degree; ++i) {
        // The weight is drawn before the coordinates because they are stored already multiplied by
        // it. It stays between 0.5 and 2, so the division by the evaluated weight never meets
        // zero.
        const double w = weight(generator);
        for (int axis = 0; axis < 3; ++axis) {
            curve.ctrl.push_back(w * coordinate(generator));
        }
        curve.ctrl.push_back(w);
    }
    return curve;
}

// Span s runs from s to s + 1; its control points start at point s and its 2 degree knots at knot s + 1.
int span_of(double u) {
    // The cast rounds down only for u >= 0. The minimum puts the curve's end, u = 1000, into span
    // 999, since no span starts there.
    return std::min(static_cast<int>(u), span_count - 1);
}

// Entries 2 and 3 of the result bound the span itself. For s = 5 the six knots are 3, 4, 5, 6, 7,
// 8, and the span runs from 5 to 6.
const double* span_knots(const Curve& curve, int s) {
    return &curve.knots[static_cast<std::size_t>(s) + 1];
}

struct PointAndTangent {
    std::array<double, 3> point{};
    std::array<double, 3> tangent{};
};

PointAndTangent through_span_derivatives(const Curve& curve, double u) {
    const int s = span_of(u);
    // The span only points into the curve's vectors, so the curve must outlive it and stay
    // unchanged meanwhile.
    const qvx::geo::NurbsCurveSpan span{
        3, degree + 1, true, &curve.ctrl[static_cast<std::size_t>(s) * values], values, span_knots(curve, s)};
    std::array<double, 6> out{};
    qvx::geo::nurbs_curve_span_derivs(span, u, out.data(), 3, 1);
    return {{out[0], out[1], out[2]}, {out[3], out[4], out[5]}};
}

// De Boor's triangle on the homogeneous points; the tangent from the two points of its last but one level.
PointAndTangent bare_de_boor(const Curve& curve, double u) {
    const int s = span_of(u);
    const double* k = span_knots(curve, s);
    std::array<std::array<double, values>, degree + 1> d{};
    for (int j = 0; j <= degree; ++j) {
        for (int v = 0; v < values; ++v) {
            d[j][v] = curve.ctrl[static_cast<std::size_t>((s + j) * values + v)];
        }
    }
    std::array<double, values> derivative{};
    for (int r = 1; r <= degree; ++r) {
        // The derivative has to be taken before the last level runs, because that level overwrites
        // d[degree] with the point itself.
        if (r == degree) {
            const double factor = degree / (k[degree] - k[degree - 1]);
            for (int v = 0; v < values; ++v) {
                derivative[v] = factor * (d[degree][v] - d[degree - 1][v]);
            }
        }
        // Running j downwards leaves d[j - 1] at the previous level until it has been used, so one
        // array is enough.
        for (int j = degree; j >= r; --j) {
            // The divisor is never zero, since its two knots always enclose the whole span. In
            // span 0 the knots are 0, 0, 0, 1, 2, 3, so u = 0.5 with r = 1 and j = 3 gives 0.5 /
            // (3 - 0) = 1/6.
            const double alpha = (u - k[j - 1]) / (k[degree + j - r] - k[j - 1]);
            for (int v = 0; v < values; ++v) {
                d[j][v] = (1 - alpha) * d[j - 1][v] + alpha * d[j][v];
            }
        }
    }
    const double w = d[degree][3];
    PointAndTangent result;
    for (int axis = 0; axis < 3; ++axis) {
        result.point[axis] = d[degree][axis] / w;
        // Quotient rule: with A the weighted point and C = A / w, the tangent is C' = (A' - w' C)
        // / w.
        result.tangent[axis] = (derivative[axis] - derivative[3] * result.point[axis]) / w;
    }
    return result;
}

std::string text_of(const PointAndTangent& evaluated) {
    const auto point_text = [](const std::array<double, 3>& v) {
        return qvx::bench::precise_point({v[0], v[1], v[2]});
    };
    return "point " + point_text(evaluated.point) + ", tangent " + point_text(evaluated.tangent);
}

/// Ends the run unless both evaluations give the same point and tangent at every parameter.
void check_agreement(const Curve& curve, const std::vector<double>& parameters) {
    for (const double u : parameters) {
        const PointAndTangent a = through_span_derivatives(curve, u);
        const PointAndTangent b = bare_de_boor(curve, u);
        for (int axis = 0; axis < 3; ++axis) {
            // The tolerances are absolute; the tangent's is ten times wider.
            if (std::abs(a.point[axis] - b.point[axis]) > 1e-9 || std::abs(a.tangent[axis] - b.tangent[axis]) > 1e-8) {
                qvx::bench::fail("NURBS spans: at u = " + qvx::bench::precise(u) + " the span derivatives give " +
                                 text_of(a) + ", the bare de Boor loop " + text_of(b));
            }
        }
    }
}

}  // namespace

int main() {
    const Curve curve = make_curve();
    std::mt19937 generator(5);
    std::uniform_real_distribution<double> parameter(0, span_count);
    std::vector<double> parameters(evaluations);
    for (double& u : parameters) {
        u = parameter(generator);
    }
    // Comparing results first ensures that the timing below sets two equal computations side by
    // side.
    check_agreement(curve, parameters);
    volatile double sink = 0;
    const auto evaluate_all = [&](auto evaluate) {
        double sum = 0;
        for (const double u : parameters) {
            const PointAndTangent result = evaluate(curve, u);
            // One component of the point and one of the tangent enter the sum, so both results are
            // used.
            sum += result.point[0] + result.tangent[2];
        }
        // The volatile write keeps the evaluations from being optimised away, and happens once a
        // pass to add almost nothing to the time.
        sink = sink + sum;
    };
    const auto comparison = qvx::bench::compare(
        "a rational cubic's point and tangent on a 1,000-span curve", [&] { evaluate_all(through_span_derivatives); },
        [&] { evaluate_all(bare_de_boor); });
    return qvx::bench::report(comparison, {.at_most = 1.3}) ? 0 : 1;
}
