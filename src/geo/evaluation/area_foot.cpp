// The perpendicular foot of a point on an area.

#include "qvx/geo/evaluation/area_foot.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <optional>
#include <utility>
#include <vector>

#include "area_lines.h"
#include "plane_coordinates.h"
#include "qvx/geo/evaluation/area_entry_points.h"
#include "qvx/geo/evaluation/area_evaluation.h"
#include "qvx/geo/evaluation/module_state.h"
#include "qvx/geo/numeric/tolerances.h"
#include "qvx/geo/storage/area_item.h"
#include "qvx/geo/storage/geometry_store.h"

namespace qvx::geo {

namespace {

/// A projected plane axis shorter than this makes the projection degenerate.
constexpr double shortest_axis = 1e-6f;

/// What the trace line of a foot reports.
struct Outcome {
    double distance = 0;
    double objective = 0;  ///< the solver's value on failure
    int iterations = 0;
    int code = eval_code::done;
    bool closed_form = false;  ///< on a plane
};

Vec3 projected(Vec3 vector, Options options) {
    if (const std::optional<int> component = options.suppressed_component()) {
        vector[*component] = 0;
    }
    return vector;
}

/// The rectangle of `area` as the solver bounds: u low, u high, v low, v high.
SolverLimits<2> rectangle_of(const Area& area) {
    const std::vector<double>& p = area.parameters;
    return {p[1], p[2], p[3], p[4]};
}

/// The foot on a plane: the 2 x 2 system of the (projected) axes, the foot clamped into the rectangle when
/// both domain-handling bits are clear, the distance to the clamped foot.
Outcome plane_foot(const Area& plane, const SolverLimits<2>& limits, Options options, const Vec3& point, double tol,
                   double& u, double& v) {
    const Vec3 e1 = projected(plane.axes[0], options);
    const Vec3 e2 = projected(plane.axes[1], options);
    const Vec3 d = projected(point - plane.origin, options);
    const std::optional<std::array<double, 2>> free = plane_coordinates(e1, e2, d);
    if (length(e1) < shortest_axis || length(e2) < shortest_axis || !free) {
        return {.code = area_foot_code::degenerate_projection};
    }
    const auto [free_u, free_v] = *free;
    Outcome outcome{.closed_form = true};
    u = free_u;
    v = free_v;
    if (options.station_handling() == 0) {
        const auto clamp = [&](double free, double low, double high, double& value, int bit) {
            value = std::clamp(free, low, high);
            if (free < low - tol || free > high + tol) {
                outcome.code |= bit;
            }
        };
        clamp(free_u, limits[0], limits[1], u, area_foot_code::held_u);
        clamp(free_v, limits[2], limits[3], v, area_foot_code::held_v);
    }
    const Vec3 off = d - u * e1 - v * e2;
    outcome.distance = length(off);
    if (std::isinf(outcome.distance)) {
        // The squares of a far point's offsets overflow where the distance itself need not.
        outcome.distance = std::hypot(off.x, off.y, off.z);
    }
    return outcome;
}

/// A parameter within this share of its range from a bound rests on it: the solver ends that close to a bound
/// it keeps to without reporting a cut step.
constexpr double bound_share = 1e-9;

/// The solver stops on a tolerance of its parameters' ranges, which on a large area leaves its end farther from
/// the foot in space than the length tolerance (0.0024 on a sphere of radius 1e4). Newton steps then go on
/// until one moves the point on the area by no more than this share of the length tolerance, and at most this
/// many of them.
constexpr double settled_share = 0.01;
constexpr int most_settling_steps = 8;
/// Where the distance is nearly flat (a point near a sphere's centre), the Newton step overshoots the foot by
/// far: it is halved, at most this many times, until it shortens the distance.
constexpr int most_step_halvings = 40;
/// The rounding of the squared distance, in epsilons of it and of the distance times the largest coordinate:
/// far from the area a step towards the foot shortens the distance by less than that.
constexpr double rounding_factor = 16;

/// The squared distance of the compared point from the area point `at`, its gradient and its Hessian over
/// (u, v), as the solver minimises them.
void squared_distance(const AreaPoint& at, const Vec3& point, double& value, QDB_GEO_GARLOT_SOLVER::Vector& gradient,
                      QDB_GEO_GARLOT_SOLVER::Matrix& hessian) {
    const Vec3 d = at.point - point;
    value = dot(d, d);
    gradient = {dot(d, at.du), dot(d, at.dv)};
    const double cross_term = dot(at.du, at.dv) + dot(d, at.duv);
    hessian = {dot(at.du, at.du) + dot(d, at.duu), cross_term, cross_term, dot(at.dv, at.dv) + dot(d, at.dvv)};
}

/// Which parameters of the point found at `x` are free to move: not resting on a bound the search keeps to,
/// and not one whose whole range moves the compared point by no more than `tol` (a direction a projection
/// selector flattens).
std::array<bool, 2> free_parameters(const SolverLimits<2>& limits, Options options, double tol,
                                    const std::array<double, 2>& x, const AreaPoint& at) {
    const bool bounded = options.station_handling() == 0;
    const Vec3 tangents[] = {at.du, at.dv};
    std::array<bool, 2> free{};
    for (int index = 0; index < 2; ++index) {
        const double low = limits[2 * index];
        const double high = limits[2 * index + 1];
        const double margin = bound_share * (high - low);
        const bool on_bound = bounded && (x[index] <= low + margin || x[index] >= high - margin);
        const bool flattened = length(tangents[index]) * (high - low) <= tol;
        free[index] = !on_bound && !flattened;
    }
    return free;
}

/// The Newton step of the squared distance over the free parameters, where the distance curves upward along
/// them; empty where it does not.
std::optional<std::array<double, 2>> newton_step(const std::array<bool, 2>& free,
                                                 const QDB_GEO_GARLOT_SOLVER::Vector& gradient,
                                                 const QDB_GEO_GARLOT_SOLVER::Matrix& hessian) {
    if (free[0] && free[1]) {
        const double determinant = hessian[0] * hessian[3] - hessian[1] * hessian[2];
        if (!(hessian[0] > 0 && determinant > 0)) {
            return std::nullopt;
        }
        return std::array<double, 2>{-(hessian[3] * gradient[0] - hessian[2] * gradient[1]) / determinant,
                                     -(hessian[0] * gradient[1] - hessian[1] * gradient[0]) / determinant};
    }
    std::array<double, 2> step{};
    for (int index = 0; index < 2; ++index) {
        const double curvature = hessian[3 * index];
        if (free[index]) {
            if (!(curvature > 0)) {
                return std::nullopt;
            }
            step[index] = -gradient[index] / curvature;
        }
    }
    return step;
}

/// One place of the search: the area point there, the squared distance, and the Newton step towards the
/// nearest point with how far it moves the point on the area.
struct Probe {
    std::array<double, 2> x{};
    AreaPoint at;
    double value = 0;
    QDB_GEO_GARLOT_SOLVER::Vector gradient{};
    std::array<double, 2> curvature{};  ///< of the squared distance along u and along v
    std::array<bool, 2> free{};
    std::optional<std::array<double, 2>> step;
    double move = std::numeric_limits<double>::infinity();
};

/// Frees a parameter resting on a bound where the distance shortens into the rectangle along it: at a pole
/// of a sphere, where the search may stop, the foot lies away from the bound. Frees one the distance does not
/// slope along but curves downward from too, as where a projection folds the area: the foot lies beside it.
void release_driven_inwards(const SolverLimits<2>& limits, Options options, double tol, const std::array<double, 2>& x,
                            Probe& probe) {
    if (options.station_handling() != 0) {
        return;
    }
    const Vec3 tangents[] = {probe.at.du, probe.at.dv};
    for (int index = 0; index < 2; ++index) {
        const double low = limits[2 * index];
        const double high = limits[2 * index + 1];
        const double margin = bound_share * (high - low);
        const bool flattened = length(tangents[index]) * (high - low) <= tol;
        const double slope = probe.gradient[index];
        const bool inwards = (x[index] <= low + margin && slope < 0) || (x[index] >= high - margin && slope > 0);
        const bool perpendicular = flattened || std::abs(slope) <= 2 * tol * length(tangents[index]);
        if (!probe.free[index] &&
            ((!flattened && inwards && !perpendicular) || (perpendicular && probe.curvature[index] < 0))) {
            probe.free[index] = true;
        }
    }
}

/// The probe at `x` (`point` projected as the options project), or nothing where the area cannot be evaluated
/// there or the distance is not finite.
std::optional<Probe> probe_at(const Area& end, const SolverLimits<2>& limits, Options options, const Vec3& point,
                              double tol, const std::array<double, 2>& x) {
    Probe probe;
    probe.x = x;
    if (is_failure(QDB_GEO_GAREA8(&end, options, x[0], x[1], AreaRequest::all(), probe.at))) {
        return std::nullopt;
    }
    QDB_GEO_GARLOT_SOLVER::Matrix hessian{};
    squared_distance(probe.at, point, probe.value, probe.gradient, hessian);
    if (!std::isfinite(probe.value)) {
        return std::nullopt;
    }
    probe.curvature = {hessian[0], hessian[3]};
    probe.free = free_parameters(limits, options, tol, x, probe.at);
    release_driven_inwards(limits, options, tol, x, probe);
    probe.step = newton_step(probe.free, probe.gradient, hessian);
    if (probe.step) {
        probe.move = length((*probe.step)[0] * probe.at.du + (*probe.step)[1] * probe.at.dv);
    }
    return probe;
}

/// How far rounding may move the squared distance of the probe's place from `point`: that of the coordinates,
/// carried through the square of the offset. Far from the area a step towards the foot shortens the distance
/// by less than that.
double rounding_of(const Probe& probe, const Vec3& point) {
    const double scale = std::max({std::abs(point.x), std::abs(point.y), std::abs(point.z), std::abs(probe.at.point.x),
                                   std::abs(probe.at.point.y), std::abs(probe.at.point.z)});
    return rounding_factor * std::numeric_limits<double>::epsilon() * (probe.value + std::sqrt(probe.value) * scale);
}

/// `x` moved by `step`, held in the rectangle where both domain-handling bits are clear; the solver's bits of
/// the parameters held there are or-ed into `cut`.
std::array<double, 2> stepped(const std::array<double, 2>& x, const std::array<double, 2>& step,
                              const SolverLimits<2>& limits, Options options, int& cut) {
    std::array<double, 2> next{x[0] + step[0], x[1] + step[1]};
    if (options.station_handling() != 0) {
        return next;
    }
    for (int index = 0; index < 2; ++index) {
        const double held = std::clamp(next[index], limits[2 * index], limits[2 * index + 1]);
        if (held != next[index]) {
            cut |= solver_status::cut_at_bound(index);
            next[index] = held;
        }
    }
    return next;
}

/// A place to try from `probe` and the solver's bits of the parameters it holds at a bound of the rectangle.
struct Placement {
    std::array<double, 2> x{};
    int cut = 0;
};

/// Places on the edges of the rectangle to try from `probe` where both domain-handling bits are clear: the one
/// with each free parameter its Newton step carries beyond a bound placed on that bound, then one for each free
/// parameter with it placed on the bound its gradient drives it towards. A foot on an edge is found
/// from there along the other parameter: the solver may stop short of the edge, where the step over both
/// parameters leads past it or the distance curves downward across it.
std::vector<Placement> placements_on_bounds(const Probe& probe, const SolverLimits<2>& limits, Options options) {
    std::vector<Placement> placements;
    if (options.station_handling() != 0) {
        return placements;
    }
    Placement beyond{probe.x};
    for (int index = 0; index < 2; ++index) {
        if (!probe.free[index]) {
            continue;
        }
        const double low = limits[2 * index];
        const double high = limits[2 * index + 1];
        if (probe.step) {
            const double ahead = probe.x[index] + (*probe.step)[index];
            if (ahead < low || ahead > high) {
                beyond.x[index] = ahead < low ? low : high;
                beyond.cut |= solver_status::cut_at_bound(index);
            }
        }
        if (probe.gradient[index] != 0) {
            Placement driven{probe.x, solver_status::cut_at_bound(index)};
            driven.x[index] = probe.gradient[index] > 0 ? low : high;
            placements.push_back(driven);
        }
    }
    if (beyond.cut != 0) {
        placements.insert(placements.begin(), beyond);
    }
    return placements;
}

/// A step down the distance along the free parameters, for a place where the distance curves downward and has
/// no Newton step: it moves the point on the area by as far as the point lies from it. None where the distance
/// has no slope along them.
std::optional<std::array<double, 2>> descent_step(const Probe& probe) {
    const std::array<double, 2> down{probe.free[0] ? -probe.gradient[0] : 0.0,
                                     probe.free[1] ? -probe.gradient[1] : 0.0};
    const double move = length(down[0] * probe.at.du + down[1] * probe.at.dv);
    const double scale = std::sqrt(probe.value) / move;
    if (!(move > 0) || !std::isfinite(scale)) {
        return std::nullopt;
    }
    return std::array<double, 2>{down[0] * scale, down[1] * scale};
}

/// A step along a parameter that moves the distance nothing but along which it curves downward, as where a
/// projection folds the area on an edge of its rectangle: into the rectangle from a bound, else forward, as far
/// as the distance would fall to nothing if it kept its curvature. None where no parameter curves so.
std::optional<std::array<double, 2>> fold_step(const Probe& probe, const SolverLimits<2>& limits) {
    for (int index = 0; index < 2; ++index) {
        const double curvature = probe.curvature[index];
        if (!(curvature < 0)) {
            continue;
        }
        const double length = 2 * std::sqrt(probe.value / -curvature);
        const bool on_lower = probe.x[index] <= limits[2 * index];
        const bool on_upper = probe.x[index] >= limits[2 * index + 1];
        const bool backward = on_upper || (!on_lower && probe.gradient[index] > 0);
        std::array<double, 2> step{};
        step[index] = backward ? -length : length;
        if (std::isfinite(length) && length > 0) {
            return step;
        }
    }
    return std::nullopt;
}

/// Newton steps from the solver's end `x` while a step moves the point on the area by more than the settled
/// share of `tol`, each halved until it does not lengthen the distance, else the first of the places on the
/// rectangle's edges that does not, else, where the distance curves downward, a step down it halved likewise
/// (along a parameter it curves downward along, where there is no Newton step, before the edges):
/// the last place reached, or nothing where the area cannot be evaluated
/// at `x`. Bits of the parameters held at the rectangle are or-ed into `status`, the steps
/// taken added to `iterations`.
std::optional<Probe> settled(const Area& end, const SolverLimits<2>& limits, Options options, const Vec3& point,
                             double tol, const std::array<double, 2>& x, int& status, int& iterations) {
    // The solver keeps to the rectangle only within its own tolerance.
    std::optional<Probe> here = probe_at(end, limits, options, point, tol, stepped(x, {0, 0}, limits, options, status));
    const auto nearer = [&](const std::array<double, 2>& next) -> std::optional<Probe> {
        std::optional<Probe> there = probe_at(end, limits, options, point, tol, next);
        if (!there || !(there->value <= here->value + rounding_of(*here, point))) {
            return std::nullopt;
        }
        return there;
    };
    for (int taken = 0; here && !(here->step && here->move <= settled_share * tol) && taken < most_settling_steps;
         ++taken) {
        int cut = 0;
        const auto halved_along = [&](std::array<double, 2> step) {
            std::optional<Probe> found;
            for (int halved = 0; !found && halved <= most_step_halvings; ++halved) {
                cut = 0;
                found = nearer(stepped(here->x, step, limits, options, cut));
                step = {step[0] / 2, step[1] / 2};
            }
            return found;
        };
        std::optional<Probe> there;
        if (here->step) {
            there = halved_along(*here->step);
        } else if (const std::optional<std::array<double, 2>> fold = fold_step(*here, limits)) {
            there = halved_along(*fold);
        }
        if (!there) {
            for (const Placement& placement : placements_on_bounds(*here, limits, options)) {
                there = nearer(placement.x);
                if (there) {
                    cut = placement.cut;
                    break;
                }
            }
        }
        if (const std::optional<std::array<double, 2>> down = descent_step(*here); !there && !here->step && down) {
            there = halved_along(*down);
        }
        if (!there) {
            break;
        }
        here = std::move(there);
        status |= cut;
        ++iterations;
    }
    return here;
}

/// Whether the place of `probe` is a foot: the step to the nearest point along the free parameters, where the
/// distance curves upward there, moves the point on the area by no more than `tol`, or the offset has no part
/// longer than `tol` along a free tangent. The step, not the offset, measures a far point, whose offset turns
/// with the tangent as fast as the distance is long, and one where a projection folds the area, whose tangent
/// vanishes there. The offset measures a point near the area's centre of curvature, where the distance is so
/// flat that the step is long however small the offset. A run that stalls, as on an area continued past its
/// edges, can stop where the point is no foot.
bool is_foot(const Probe& probe, const Vec3& point, double tol) {
    if (probe.move <= tol) {
        return true;
    }
    const Vec3 offset = point - probe.at.point;
    const Vec3 tangents[] = {probe.at.du, probe.at.dv};
    for (int index = 0; index < 2; ++index) {
        if (probe.free[index] && std::abs(dot(offset, tangents[index])) > tol * length(tangents[index])) {
            return false;
        }
    }
    return true;
}

/// The places along a parameter at which an edge is tested for being drawn into one point.
constexpr int collapse_places = 4;

/// Whether the area's points along parameter `index` through the probe's place all lie within `tol` of it: an
/// edge drawn into one point (the apex of a NURBS cone), where that parameter moves nothing and the evaluator
/// gives a derivative from beside the edge.
bool collapsed_along(const Area& end, const SolverLimits<2>& limits, Options options, const Probe& probe, int index,
                     double tol) {
    const double low = limits[2 * index];
    const double high = limits[2 * index + 1];
    for (int k = 0; k <= collapse_places; ++k) {
        std::array<double, 2> x = probe.x;
        x[index] = low + (high - low) * k / collapse_places;
        AreaPoint at;
        if (is_failure(QDB_GEO_GAREA8(&end, options, x[0], x[1], AreaRequest{}, at)) ||
            !(length(at.point - probe.at.point) <= tol)) {
            return false;
        }
    }
    return true;
}

/// Whether the place of `probe` is a foot, where a free parameter along which the area is drawn into one point
/// there moves nothing: the offset along its stand-in derivative says nothing, and the other parameter decides.
bool is_foot_on_collapsed_edge(const Area& end, const SolverLimits<2>& limits, Options options, const Probe& probe,
                               const Vec3& point, double tol) {
    Probe rest = probe;
    for (int index = 0; index < 2; ++index) {
        if (probe.free[index] && collapsed_along(end, limits, options, probe, index, tol)) {
            rest.free[index] = false;
            rest.move = std::numeric_limits<double>::infinity();
            if (!rest.free[1 - index]) {
                return true;
            }
        }
    }
    return rest.free != probe.free && is_foot(rest, point, tol);
}

/// One solver run from (u, v), which it overwrites with the foot, settled in space.
Outcome solved_foot(const Area& end, const SolverLimits<2>& limits, Options options, const Vec3& point, double tol,
                    double& u, double& v) {
    const Vec3 compared = projected(point, options);
    QDB_GEO_GARLOT_SOLVER objective(end, options, compared);
    std::array<double, 2> x{u, v};
    const SolverResult solved = QDB_GEOX_SOLVE<2>(objective, options.word(), x, limits, tol);
    if (is_failure(solved.status)) {
        return {.objective = solved.objective, .iterations = solved.iterations, .code = solved.status};
    }
    int status = solved.status;
    int iterations = solved.iterations;
    const std::optional<Probe> foot = settled(end, limits, options, compared, tol, x, status, iterations);
    if (!foot ||
        !(is_foot(*foot, compared, tol) || is_foot_on_collapsed_edge(end, limits, options, *foot, compared, tol))) {
        return {.objective = solved.objective, .iterations = iterations, .code = eval_code::failed};
    }
    u = foot->x[0];
    v = foot->x[1];
    return {std::sqrt(foot->value), foot->value, iterations, status & ~solver_status::flat};
}

bool starts_on_grid(AreaType type) {
    const int code = static_cast<int>(type);
    return (code >= 3 && code <= 8) || type == AreaType::sweep;
}

Outcome foot_on(const Area& area, Options options, const Vec3& point, double tol, double& u, double& v) {
    const Area& end = last_area(area);
    SolverLimits<2> limits = rectangle_of(area);
    if (end.type == AreaType::plane) {
        return plane_foot(end, limits, options, point, tol, u, v);
    }
    const bool start_given = options.has(Options::start_value_mode);
    if (starts_on_grid(end.type) && !start_given) {
        const std::array<double, 2> start =
            QDB_GEO_GAR_STARTPOINT(end, {limits[0], limits[1], limits[2], limits[3]}, point);
        u = start[0];
        v = start[1];
    } else if (end.type == AreaType::rotation && end.parameters.size() >= area_lines::rotation_parameter_count &&
               !start_given) {
        if (options.has(Options::unclamped)) {
            const double half_turn = std::numbers::pi * end.parameters[13];
            limits[2] -= half_turn;
            limits[3] += half_turn;
        }
        const std::array<double, 2> start = QDB_GEO_GARLOT_ROT(end, options, point);
        u = start[0];
        v = start[1];
    }
    return solved_foot(end, limits, options, point, tol, u, v);
}

void trace(const Area* area, Options options, const Vec3& point, double u, double v, double tol,
           const Outcome& outcome) {
    const bool failed = is_failure(outcome.code);
    TraceLine line =
        TraceLine::search("QDB_GEO_GARLOT", failed ? "ERROR: GAR" : "GAR", area ? area->nr : 0, options.word());
    if (failed) {
        line.real("GLTOL=", tol);
    }
    line.vector("XYZ=", point)
        .real("S=", u)
        .real("T=", v)
        .real(failed ? "DST=" : "DIST=", failed ? outcome.objective : outcome.distance)
        .integer("ITER=", outcome.iterations, failed ? 4 : 3)
        .integer("IER=", outcome.code, 4)
        .write();
}

}  // namespace

int QDB_GEO_GARLOT_SOLVER::EVAL(const Vector& x, double& value, Vector& gradient, Matrix& hessian) {
    AreaPoint at;
    const int code = QDB_GEO_GAREA8(&area_, options_, x[0], x[1], AreaRequest::all(), at);
    if (is_failure(code)) {
        return code;
    }
    squared_distance(at, point_, value, gradient, hessian);
    return eval_code::done;
}

int QDB_GEO_GARLOT8(const Area* area, Options options, const Vec3& point, double& u, double& v, double* distance) {
    const double tol = QDB_GEOX_GET_LTOL();
    Outcome outcome{.code = eval_code::failed};
    // A point that is not finite has no foot; the closed form on a plane would answer one of NaN, and on a
    // rectangle that runs backwards one clamped to its wrong end.
    if (area && has_sound_domain(*area) && has_finite_plane(*area) && is_finite(point)) {
        outcome = foot_on(*area, options, point, tol, u, v);
        // A distance beyond the largest number is no answer.
        if (!is_failure(outcome.code) && !std::isfinite(outcome.distance)) {
            outcome.code = eval_code::failed;
        }
    }
    if (is_failure(outcome.code)) {
        u = 0;
        v = 0;
    } else if (distance) {
        *distance = outcome.distance;
    }
    if (tracing(debug_bit::searches)) {
        if (!distance && outcome.closed_form) {
            outcome.distance = 0;  // not computed for the caller
        }
        trace(area, options, point, u, v, tol, outcome);
    }
    return outcome.code;
}

int QDB_GEO_GARLOT7(std::span<const int> descriptor, Options options, const Vec3& point, double& u, double& v,
                    double* distance) {
    return QDB_GEO_GARLOT8(QDB_GEO_GET_GAR_ITEM(descriptor).get(), options, point, u, v, distance);
}

int QDB_GEO_GARLOT2(const Area* area, Options options, const Vec3f& point, float& u, float& v, float* distance) {
    double wide_u = u;
    double wide_v = v;
    double wide_distance = 0;
    int code = QDB_GEO_GARLOT8(area, options, convert<double>(point), wide_u, wide_v, &wide_distance);
    if (!is_failure(code) && !(is_finite_float(wide_u) && is_finite_float(wide_v) && is_finite_float(wide_distance))) {
        // Beyond the numbers of single precision: refused as the double-precision foot refuses.
        code = eval_code::failed;
        wide_u = 0;
        wide_v = 0;
    }
    u = static_cast<float>(wide_u);
    v = static_cast<float>(wide_v);
    if (distance && !is_failure(code)) {
        *distance = static_cast<float>(wide_distance);
    }
    return code;
}

int QDB_GEO_GARLOT1(std::span<const int> descriptor, Options options, const Vec3f& point, float& u, float& v,
                    float* distance) {
    return QDB_GEO_GARLOT2(QDB_GEO_GET_GAR_ITEM(descriptor).get(), options, point, u, v, distance);
}

}  // namespace qvx::geo
