// The area evaluation: the domain, the dispatch by type, the linear extension, the projection and the trace.

#include "qvx/geo/evaluation/area_evaluation.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "qvx/geo/evaluation/area_types.h"
#include "qvx/geo/evaluation/module_state.h"
#include "qvx/geo/storage/area_item.h"
#include "qvx/geo/storage/geometry_store.h"

namespace qvx::geo {

namespace {

/// A parameter counts as outside its range when it lies beyond it by more than this share of the range.
constexpr double domain_tolerance = 1e-8;
/// A range whose lower bound lies above its upper one by more than this is damaged; less is taken for the
/// rounding of a range of no width.
constexpr double reversed_range = 1e-6;
constexpr int code_digits = 5;

struct Domain {
    double u_min = 0;
    double u_max = 0;
    double v_min = 0;
    double v_max = 0;
    double u_slack = 0;
    double v_slack = 0;
};

std::optional<Domain> domain_of(const Area& area) {
    if (!has_domain(area)) {
        return std::nullopt;
    }
    const std::vector<double>& p = area.parameters;
    // A damaged domain would let every parameter through unclamped and unreported; one that runs backwards
    // would clamp every parameter to its far end and extend from there.
    if (!all_finite(std::array{p[1], p[2], p[3], p[4]}) || p[1] - p[2] > reversed_range ||
        p[3] - p[4] > reversed_range) {
        return std::nullopt;
    }
    return Domain{p[1], p[2], p[3], p[4], domain_tolerance * (p[2] - p[1]), domain_tolerance * (p[4] - p[3])};
}

/// The bits of the parameters that lie outside the domain.
int outside_bits(const Domain& domain, double u, double v) {
    int bits = 0;
    if (u < domain.u_min - domain.u_slack || u > domain.u_max + domain.u_slack) {
        bits |= area_code::outside_u;
    }
    if (v < domain.v_min - domain.v_slack || v > domain.v_max + domain.v_slack) {
        bits |= area_code::outside_v;
    }
    return bits;
}

/// The type's evaluation; the `area_code` bits or a failure. An unknown type leaves `result` zero.
int evaluate_type(const Area& area, Options options, double u, double v, AreaDerivatives derivatives,
                  AreaPoint& result) {
    const AreaType type = area.type;
    if (type == AreaType::plane) {
        evaluate_plane(area, u, v, result);
        return eval_code::done;
    }
    if (is_nurbs(type)) {
        return evaluate_nurbs(area, u, v, derivatives, result);
    }
    int status = eval_code::done;
    if (is_coons(type)) {
        status = QDB_GEO_EVAL_COON(area, options, derivatives, u, v, result);
    } else if (type == AreaType::rotation) {
        status = QDB_GEO_GAREA_ROT(area, u, v, derivatives, result);
    } else if (type == AreaType::sweep) {
        status = QDB_GEO_GAREA_SWEE(area, u, v, derivatives, result);
    }
    return is_failure(status) ? eval_code::failed : eval_code::done;
}

/// How far `given` lies beyond [low, high] (by more than `slack`): negative below, positive above, else 0.
double overshoot(double given, double low, double high, double slack) {
    if (given < low - slack) {
        return given - low;
    }
    if (given > high + slack) {
        return given - high;
    }
    return 0;
}

/// Continues the area linearly beyond its domain along the boundary derivatives.
void extend(const Domain& domain, double u, double v, AreaPoint& result) {
    const double beyond_u = overshoot(u, domain.u_min, domain.u_max, domain.u_slack);
    const double beyond_v = overshoot(v, domain.v_min, domain.v_max, domain.v_slack);
    if (beyond_u != 0) {
        result.point += beyond_u * result.du;
    }
    if (beyond_v != 0) {
        result.point += beyond_v * result.dv;
    }
    if (beyond_u != 0 || beyond_v != 0) {
        result.duu = result.duv = result.dvv = {};
    }
}

/// Sets one coordinate of the point and the derivatives to 0; the normal follows, the element stays.
void project(int component, AreaPoint& result) {
    for (Vec3* vector : {&result.point, &result.du, &result.dv, &result.duu, &result.duv, &result.dvv}) {
        (*vector)[component] = 0;
    }
    result.normal = cross(result.du, result.dv);
}

/// Whether the point and every result the caller asked for are finite.
bool requested_finite(const AreaPoint& evaluated, const AreaRequest& request) {
    return is_finite(evaluated.point) &&
           (!request.frame || all_finite_vectors(evaluated.normal, evaluated.du, evaluated.dv)) &&
           (!request.element || std::isfinite(evaluated.element)) &&
           (!request.second_derivatives || all_finite_vectors(evaluated.duu, evaluated.duv, evaluated.dvv));
}

void copy_requested(const AreaPoint& evaluated, const AreaRequest& request, AreaPoint& result) {
    result.point = evaluated.point;
    if (request.frame) {
        result.normal = evaluated.normal;
        result.du = evaluated.du;
        result.dv = evaluated.dv;
    }
    if (request.element) {
        result.element = evaluated.element;
    }
    if (request.second_derivatives) {
        result.duu = evaluated.duu;
        result.duv = evaluated.duv;
        result.dvv = evaluated.dvv;
    }
}

void trace(const Area& given, const Area& evaluated, Options options, double u, double v, const Vec3& point, int code) {
    TraceLine("QDB_GEO_GAREA", "GAR", given.nr, GAR_TYPE(evaluated), options.word())
        .real("S=", u)
        .real("T=", v)
        .vector("XYZ=", point)
        .integer("IER=", code, code_digits)
        .write();
}

}  // namespace

const Area& last_area(const Area& area) {
    const Area* end = &area;
    while (end->base) {
        end = end->base.get();
    }
    return *end;
}

bool has_domain(const Area& area) {
    return area.parameters.size() > 4;
}

bool has_sound_domain(const Area& area) {
    return domain_of(area).has_value();
}

bool has_finite_plane(const Area& area) {
    const Area& end = last_area(area);
    return end.type != AreaType::plane ||
           (is_finite(end.origin) && std::ranges::all_of(end.axes, [](const Vec3& axis) { return is_finite(axis); }));
}

int GAR_TYPE(const Area& area) {
    return static_cast<int>(area.type);
}

int QDB_GEO_GAREA8(const Area* area, Options options, double u, double v, const AreaRequest& request,
                   AreaPoint& result) {
    if (!area) {
        return eval_code::failed;
    }
    if (!std::isfinite(u) || !std::isfinite(v)) {
        result.point = {};
        return eval_code::failed;
    }
    const Area& evaluated = last_area(*area);
    const std::optional<Domain> domain = domain_of(evaluated);
    if (!domain) {
        result.point = {};
        return eval_code::failed;
    }
    int code = options.station_handling() == 0 ? outside_bits(*domain, u, v) : eval_code::done;
    double at_u = u;
    double at_v = v;
    if (options.clamps()) {
        at_u = std::min(std::max(u, domain->u_min), domain->u_max);
        at_v = std::min(std::max(v, domain->v_min), domain->v_max);
    }
    AreaPoint evaluation;
    const int status = evaluate_type(evaluated, options, at_u, at_v, derivatives_for(request, options), evaluation);
    if (is_failure(status)) {
        result.point = evaluation.point;
        return eval_code::failed;
    }
    // An area whose stored definition holds a number that is not finite (a damaged record), or one whose
    // point overflows, has no point there.
    if (!is_finite(evaluation.point)) {
        result.point = {};
        return eval_code::failed;
    }
    code |= status;
    if (options.extends()) {
        extend(*domain, u, v, evaluation);
    }
    if (const std::optional<int> component = options.suppressed_component()) {
        project(*component, evaluation);
    }
    // Far beyond the domain the extension, and with huge axes a derivative or the projected normal, overflow.
    if (!requested_finite(evaluation, request)) {
        result.point = {};
        return eval_code::failed;
    }
    copy_requested(evaluation, request, result);
    if (tracing(debug_bit::evaluators)) {
        trace(*area, evaluated, options, u, v, evaluation.point, code);
    }
    return code;
}

}  // namespace qvx::geo
