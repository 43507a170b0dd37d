// The march's derivative that chooses its direction by the sense of one parameter, and the edge point of one
// area on another as a least-squares problem.

#include "qvx/geo/evaluation/area_meeting_forms.h"

#include <algorithm>

#include "qvx/geo/evaluation/area_evaluation.h"

namespace qvx::geo {

namespace {

/// Both parameters' derivatives (and the normal) of `area` at (u, v); the evaluation's code in `code`.
AreaPoint framed(const Area& area, double u, double v, int& code) {
    AreaPoint at;
    code = QDB_GEO_GAREA8(&area, Options(), u, v, {.frame = true}, at);
    return at;
}

}  // namespace

std::array<double, 4> meeting_rates(const AreaPoint& first, const AreaPoint& second, const Vec3& unit_tangent) {
    const double n1 = squared_length(first.normal);
    const double n2 = squared_length(second.normal);
    return {dot(cross(first.dv, first.normal), unit_tangent) / n1,
            dot(cross(first.normal, first.du), unit_tangent) / n1,
            dot(cross(second.dv, second.normal), unit_tangent) / n2,
            dot(cross(second.normal, second.du), unit_tangent) / n2};
}

GARSCT_MARCH::GARSCT_MARCH(const Area& area1, const Area& area2, double parallel_tolerance, int parameter,
                           int sense)
    : area1_(area1), area2_(area2), parallel_tolerance_(parallel_tolerance), parameter_(parameter), sense_(sense) {}

int GARSCT_MARCH::operator()(std::span<const double, 4> x, std::span<double, 4> dx) {
    int code = 0;
    const AreaPoint a1 = framed(area1_, x[0], x[1], code);
    if (is_failure(code)) {
        return code;
    }
    const AreaPoint a2 = framed(area2_, x[2], x[3], code);
    if (is_failure(code)) {
        return code;
    }
    Vec3 tangent = direction_ == 1 ? cross(a2.normal, a1.normal) : cross(a1.normal, a2.normal);
    const double size = length(tangent);
    if (!(size > parallel_tolerance_)) {
        return 1;
    }
    tangent = tangent / size;
    std::array<double, 4> rates = meeting_rates(a1, a2, tangent);
    if (direction_ == unset) {
        direction_ = 0;
        const double rate = parameter_ >= 1 && parameter_ <= 4 ? rates[static_cast<std::size_t>(parameter_ - 1)] : 0;
        if (sense_ == 1 ? rate < 0 : rate > 0) {
            for (double& value : rates) {
                value = -value;
            }
            direction_ = 1;
        }
    }
    std::copy(rates.begin(), rates.end(), dx.begin());
    return 0;
}

int QDB_GEO_GARSCTBD_SOLVER::residual(const Vector& x, EdgeResidual& result) const {
    const bool on_first = (options_ & (edge_parameter::u1 | edge_parameter::v1)) != 0;
    if (!on_first && (options_ & (edge_parameter::u2 | edge_parameter::v2)) == 0) {
        return solver_status::failed;
    }
    // The edge's area is held at `fixed_` in one parameter and runs in the other; the other area is free.
    const bool fixes_u = (options_ & (on_first ? edge_parameter::u1 : edge_parameter::u2)) != 0;
    const double u = fixes_u ? fixed_ : x[0];
    const double v = fixes_u ? x[0] : fixed_;
    int code = 0;
    const AreaPoint edge = framed(on_first ? area1_ : area2_, u, v, code);
    if (is_failure(code)) {
        return code;
    }
    const AreaPoint other = framed(on_first ? area2_ : area1_, x[1], x[2], code);
    if (is_failure(code)) {
        return code;
    }
    // r = P1 - P2: the edge's columns carry the sign of its area, the other area's the opposite one.
    const double sign = on_first ? 1 : -1;
    result.residual = sign * (edge.point - other.point);
    result.jacobian = {sign * (fixes_u ? edge.dv : edge.du), -sign * other.du, -sign * other.dv};
    return 0;
}

int QDB_GEO_GARSCTBD_SOLVER::EVAL(const Vector& x, double& value, Vector& gradient, Matrix& hessian) {
    EdgeResidual at;
    if (const int code = residual(x, at); code != 0) {
        return code;
    }
    value = squared_length(at.residual);
    for (std::size_t i = 0; i < 3; ++i) {
        gradient[i] = dot(at.jacobian[i], at.residual);
        for (std::size_t j = 0; j < 3; ++j) {
            hessian[3 * j + i] = dot(at.jacobian[i], at.jacobian[j]);
        }
    }
    return 0;
}

int QDB_GEO_GARSCTBD_OBJECTIVE(QDB_GEO_GARSCTBD_SOLVER& problem, const std::array<double, 3>& x, double& value,
                               std::array<double, 3>& gradient, std::array<double, 9>& hessian) {
    return problem.EVAL(x, value, gradient, hessian);
}

}  // namespace qvx::geo
