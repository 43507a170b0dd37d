// The NURBS surface area: one span evaluation, and the repair of a derivative that vanishes on a collapsed
// edge.

#include <array>

#include "qvx/geo/classes/nurbs_derivatives.h"
#include "qvx/geo/evaluation/area_types.h"
#include "qvx/geo/numeric/knot_spans.h"
#include "qvx/geo/storage/area_item.h"

namespace qvx::geo {

namespace {

/// A derivative shorter than this counts as vanished.
constexpr double least_derivative = 1e-6f;
/// A vanished derivative is taken at the parameter moved this share of the way towards the middle.
constexpr double repair_keep = 0.99f;
constexpr double repair_shift = (1.0f - 0.99f) / 2.0f;

/// The point and derivatives of one span: S, Su, Sv, Suu, Suv, Svv.
struct SpanValues {
    std::array<Vec3, 6> rows{};
    const Vec3& s() const { return rows[0]; }
    const Vec3& su() const { return rows[1]; }
    const Vec3& sv() const { return rows[2]; }
};

/// The control point (i, j), counted from 0, as the first of its values.
const double* first_point(const ControlNet& net, int i, int j) {
    return net.values.data() +
           static_cast<std::size_t>(net.components) *
               (static_cast<std::size_t>(i) + static_cast<std::size_t>(net.nu) * static_cast<std::size_t>(j));
}

struct Surface {
    const Area& area;
    int nu;
    int nv;
    int degree_u;
    int degree_v;
    bool rational;

    /// Whether the knots and control points hold what the counts and degrees need.
    bool consistent() const {
        const ControlNet& net = area.control_points;
        return degree_u >= 1 && degree_v >= 1 && nu > degree_u && nv > degree_v &&
               area.u_knots.size() >= static_cast<std::size_t>(nu + degree_u - 1) &&
               area.v_knots.size() >= static_cast<std::size_t>(nv + degree_v - 1) && net.nu >= nu && net.nv >= nv &&
               net.components >= (rational ? 4 : 3);
    }

    /// The span of (u, v) up to `order` derivatives; empty when the span evaluation fails.
    std::optional<SpanValues> at(double u, double v, int order) const {
        const int span_u = QDB_GEO_IS_IN_SPAN(u, area.u_knots, nu, degree_u);
        const int span_v = QDB_GEO_IS_IN_SPAN(v, area.v_knots, nv, degree_v);
        // Knots without a span of any length (all equal, or a domain that closes where it opens) give a span
        // beyond the net's, whose points and knots lie outside those stored.
        if (span_u < 1 || span_u > nu - degree_u || span_v < 1 || span_v > nv - degree_v) {
            return std::nullopt;
        }
        const ControlNet& net = area.control_points;
        const NurbsSurfacePatch patch{3,
                                      degree_u + 1,
                                      degree_v + 1,
                                      rational,
                                      first_point(net, span_u - 1, span_v - 1),
                                      net.components,
                                      net.components * net.nu,
                                      &area.u_knots[static_cast<std::size_t>(span_u - 1)],
                                      &area.v_knots[static_cast<std::size_t>(span_v - 1)]};
        std::array<double, 18> out{};
        if (nurbs_surface_span_derivs(patch, u, v, out.data(), 3, order) != nurbs_status::done) {
            return std::nullopt;
        }
        SpanValues values;
        for (std::size_t row = 0; row < values.rows.size(); ++row) {
            values.rows[row] = load3(&out[3 * row]);
        }
        return values;
    }
};

double towards_middle(double parameter, double low, double high) {
    return repair_keep * parameter + repair_shift * (low + high);
}

}  // namespace

int evaluate_nurbs(const Area& area, double u, double v, AreaDerivatives derivatives, AreaPoint& result) {
    const auto& definition = area.definition;
    const Surface surface{area,          definition[0], definition[1],
                          definition[2], definition[3], area.type == AreaType::rational_nurbs};
    if (!surface.consistent()) {
        return eval_code::failed;
    }
    const int order = static_cast<int>(derivatives);
    const std::optional<SpanValues> values = surface.at(u, v, order);
    if (!values) {
        return eval_code::failed;
    }
    result.point = values->s();
    if (derivatives == AreaDerivatives::point) {
        return eval_code::done;
    }
    int code = eval_code::done;
    Vec3 su = values->su();
    Vec3 sv = values->sv();
    bool repaired = false;
    const std::vector<double>& p = area.parameters;
    if (length(su) < least_derivative) {
        code |= area_code::repaired_du;
        repaired = true;
        const std::optional<SpanValues> nearby = surface.at(u, towards_middle(v, p[3], p[4]), 1);
        if (nearby && length(nearby->su()) > least_derivative) {
            su = nearby->su();
        }
    }
    if (length(sv) < least_derivative) {
        code |= area_code::repaired_dv;
        repaired = true;
        const std::optional<SpanValues> nearby = surface.at(towards_middle(u, p[1], p[2]), v, 1);
        if (nearby && length(nearby->sv()) > least_derivative) {
            sv = nearby->sv();
        }
    }
    result.du = su;
    result.dv = sv;
    result.normal = cross(su, sv);
    result.element = length(result.normal);
    if (derivatives == AreaDerivatives::second && !repaired) {
        result.duu = values->rows[3];
        result.duv = values->rows[4];
        result.dvv = values->rows[5];
    }
    return code;
}

}  // namespace qvx::geo
