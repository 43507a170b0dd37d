// The intersection of two areas: the seed search along the rectangles' edges, the line through the curve
// marched from a seed, and the straight line of two planes.

#include "qvx/geo/evaluation/area_intersection.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "area_inside_meeting.h"
#include "area_march.h"
#include "area_meeting_steps.h"
#include "derived_lines.h"
#include "plane_coordinates.h"
#include "qvx/geo/builders/axis_builders.h"
#include "qvx/geo/curves/line_interpolation.h"
#include "qvx/geo/evaluation/area_evaluation.h"
#include "qvx/geo/evaluation/area_foot.h"
#include "qvx/geo/evaluation/line_evaluation.h"
#include "qvx/geo/evaluation/module_state.h"
#include "qvx/geo/numeric/distances.h"
#include "qvx/geo/numeric/tolerances.h"
#include "qvx/geo/numeric/trace.h"
#include "qvx/geo/numeric/vector_algebra.h"
#include "qvx/geo/storage/area_item.h"
#include "qvx/geo/storage/geometry_store.h"
#include "qvx/geo/storage/line_writing.h"
#include "qvx/q/printer.h"

namespace qvx::geo {

namespace {

using code = int;
namespace result = area_intersection_code;

// ---- Common ----

/// Puts the kernel's tolerances back as they were when it was made.
class ToleranceScope {
  public:
    ToleranceScope() : saved_(kernel_tolerances()) {}
    ToleranceScope(const ToleranceScope&) = delete;
    ToleranceScope& operator=(const ToleranceScope&) = delete;
    ~ToleranceScope() { restore_kernel_tolerances(saved_); }

  private:
    KernelTolerances saved_;
};

RectanglePair rectangles_of(const Area& area1, const Area& area2) {
    const std::vector<double>& p = area1.parameters;
    const std::vector<double>& q = area2.parameters;
    return {p[1], p[2], p[3], p[4], q[1], q[2], q[3], q[4]};
}

/// An area whose rectangle runs backwards or is not finite, or a plane whose frame is not, has no point to meet,
/// which is no answer of "no crossing" or of planes running parallel.
bool usable(const Area* area) {
    return area && has_sound_domain(*area) && has_sound_domain(last_area(*area)) && has_finite_plane(*area);
}

bool is_plane(const Area& end) {
    return GAR_TYPE(end) == static_cast<int>(AreaType::plane);
}

void trace_names(q::LinePrinter& printer, const Area& area1, const Area& area2) {
    printer.text("QDB_GEO_GARSCT", 16);
    printer.text(": GAR1=" + QDB_GIDTXT(area1.nr));
    printer.text(" GAR2=" + QDB_GIDTXT(area2.nr));
}

// ---- Points where the areas meet ----

using meeting::cross_where_parallel;
using meeting::evaluated;
using meeting::meeting_step;
using meeting::normal_vanishes;
using meeting::seed_factor;
using meeting::settled_by;
using meeting::settled_share;
using meeting::SettlingTurn;
using meeting::State;

/// The first parameter of `x` that lies on an edge of its rectangle, within `tolerance`.
std::optional<std::size_t> parameter_on_edge(const State& x, const RectanglePair& bounds, double tolerance) {
    for (std::size_t k = 0; k < x.size(); ++k) {
        if (std::fabs(x[k] - bounds[2 * k]) <= tolerance || std::fabs(x[k] - bounds[2 * k + 1]) <= tolerance) {
            return k;
        }
    }
    return std::nullopt;
}

/// A turn of feet: from area 1's point onto area 2, and from there back onto area 1.
std::optional<State> feet_turn(const Area& area1, const Area& area2, const AreaPoint& a1, State x) {
    if (is_failure(QDB_GEO_GARLOT8(&area2, Options(), a1.point, x[2], x[3]))) {
        return std::nullopt;
    }
    int code2 = 0;
    const AreaPoint on2 = evaluated(area2, Options(), x[2], x[3], code2);
    if (is_failure(code2) || is_failure(QDB_GEO_GARLOT8(&area1, Options(), on2.point, x[0], x[1]))) {
        return std::nullopt;
    }
    return x;
}

// ---- The seed search ----

/// The number of the edge parameters: 0 u low, 1 u high, 2 v low, 3 v high.
constexpr int edges[] = {2, 3, 0, 1};
constexpr int edge_steps = 10;
constexpr int most_seeds_an_edge = 8;
constexpr int most_seeds = 64;
constexpr int most_refinements = 50;
constexpr int loose_refinements = 20;
constexpr double loose_factor = 5;

class EdgeSearch {
  public:
    EdgeSearch(const Area& a, const Area& b, int edge, double tolerance)
        : a_(a), b_(b), tolerance_(tolerance), on_u_(edge < 2) {
        const std::vector<double>& p = a.parameters;
        fixed_ = p[static_cast<std::size_t>(edge + 1)];
        low_ = on_u_ ? p[3] : p[1];
        high_ = on_u_ ? p[4] : p[2];
    }

    /// Appends the seeds of this edge to `seeds`. A place where an area cannot be evaluated or its foot on B
    /// is not found gives no seed, and is told by `failed`.
    void run(const Area& host1, const Area& host2, std::vector<Vec3>& seeds) {
        const double step = static_cast<double>(0.1f) * (high_ - low_);
        const double nearness = static_cast<double>(0.1f) * (high_ - low_);
        std::array<std::optional<Vec3>, edge_steps + 1> places;
        for (int m = 0; m <= edge_steps; ++m) {
            places[static_cast<std::size_t>(m)] = on_edge(low_ + m * step);
        }
        std::array<double, 3> last{1e10, 1e10, 1e10};
        int found = 0;
        for (int m = 0; m <= edge_steps && found < most_seeds_an_edge && seeds.size() < most_seeds; ++m) {
            double t = low_ + m * step;
            const std::optional<Vec3>& point = places[static_cast<std::size_t>(m)];
            double ub = 0;
            double vb = 0;
            double distance = 0;
            if (!point || is_failure(QDB_GEO_GARLOT8(&b_, Options(), *point, ub, vb, &distance))) {
                failed_ = true;
                continue;
            }
            if (!(distance < std::max(nearness, spacing_at(places, m)))) {
                continue;
            }
            const auto [best, iterations] = refine(t, *point, ub, vb, distance);
            trace(host1, host2, iterations, best);
            if (std::max({std::fabs(t - last[0]), std::fabs(ub - last[1]), std::fabs(vb - last[2])}) <
                seed_factor * tolerance_) {
                continue;
            }
            if (best < seed_factor * tolerance_) {
                seeds.push_back(best_point_);
                ++found;
                trace_added();
            }
            last = {t, ub, vb};
        }
    }

    /// Whether a place of the edge could not be evaluated or its foot on B was not found.
    bool failed() const { return failed_; }

  private:
    // How far the places next to place `m` lie from it in space. An edge crossing the other area passes it
    // within that of one of its places, whatever the units of the edge's parameter (an angle on a cylinder, or
    // the unit range of a large NURBS area), where a tenth of the parameter range may be far less.
    static double spacing_at(const std::array<std::optional<Vec3>, edge_steps + 1>& places, int m) {
        const auto at = static_cast<std::size_t>(m);
        const auto apart = [&](std::size_t i, std::size_t j) {
            return places[i] && places[j] ? length(*places[i] - *places[j]) : 0.0;
        };
        const double before = at > 0 ? apart(at, at - 1) : 0;
        const double after = at + 1 < places.size() ? apart(at + 1, at) : 0;
        return std::max(before, after);
    }

    /// A's point at `t` along the edge; empty where A cannot be evaluated there.
    std::optional<Vec3> on_edge(double t) const {
        AreaPoint at;
        if (is_failure(QDB_GEO_GAREA8(&a_, Options(), on_u_ ? fixed_ : t, on_u_ ? t : fixed_, {}, at))) {
            return std::nullopt;
        }
        return at.point;
    }

    // Alternating feet on B and back on A's edge, until the point lies on both. A turn whose evaluation or
    // foot fails ends them where the last sound turn left them.
    std::pair<double, int> refine(double& t, Vec3 point, double& ub, double& vb, double distance) {
        double best = distance;
        best_point_ = point;
        int iterations = 0;
        for (int j = 1; j <= most_refinements; ++j) {
            iterations = j;
            AreaPoint on_b;
            double ua = 0;
            double va = 0;
            if (is_failure(QDB_GEO_GAREA8(&b_, Options(), ub, vb, {}, on_b)) ||
                is_failure(QDB_GEO_GARLOT8(&a_, Options(), on_b.point, ua, va))) {
                failed_ = true;
                break;
            }
            const double next_t = on_u_ ? va : ua;
            const std::optional<Vec3> next = on_edge(next_t);
            double next_ub = ub;
            double next_vb = vb;
            double d2 = 0;
            if (!next || is_failure(QDB_GEO_GARLOT8(&b_, Options(), *next, next_ub, next_vb, &d2))) {
                failed_ = true;
                break;
            }
            t = next_t;
            point = *next;
            ub = next_ub;
            vb = next_vb;
            if (d2 < best) {
                best = d2;
                best_point_ = point;
            }
            if (d2 < tolerance_ || (j >= loose_refinements && d2 < loose_factor * tolerance_)) {
                break;
            }
        }
        if (!(best < seed_factor * tolerance_)) {
            settle_on_edge(t, ub, vb, best);
        }
        return {best, iterations};
    }

    // Where the areas meet at a small angle the feet close in too slowly: Newton steps on the gap between both
    // points, along the edge and on B, from where the feet ended. Taken only where they meet within the
    // tolerance on the edge's own range.
    void settle_on_edge(double& t, double& ub, double& vb, double& best) {
        State x = on_u_ ? State{fixed_, t, ub, vb} : State{t, fixed_, ub, vb};
        const std::size_t held = on_u_ ? 0 : 1;
        const SettlingTurn newton = [held](const AreaPoint& a, const AreaPoint& b, const State& at) {
            return meeting_step(a, b, at, held);
        };
        if (!settled_by(a_, b_, tolerance_, newton, x)) {
            return;
        }
        const double settled_t = on_u_ ? x[1] : x[0];
        if (settled_t < low_ - tolerance_ || settled_t > high_ + tolerance_) {
            return;
        }
        const std::optional<Vec3> settled_point = on_edge(settled_t);
        double settled_ub = x[2];
        double settled_vb = x[3];
        double distance = 0;
        if (!settled_point ||
            is_failure(QDB_GEO_GARLOT8(&b_, Options(), *settled_point, settled_ub, settled_vb, &distance))) {
            failed_ = true;
            return;
        }
        t = settled_t;
        ub = settled_ub;
        vb = settled_vb;
        best_point_ = *settled_point;
        best = distance;
    }

    void trace(const Area& host1, const Area& host2, int iterations, double best) const {
        if (!tracing(debug_bit::seed_search)) {
            return;
        }
        q::LinePrinter printer;
        trace_names(printer, host1, host2);
        printer.text(" NITER=");
        printer.integer(iterations, 5);
        printer.text(" DIST=");
        printer.real(best, 10.6);
        printer.end();
    }

    void trace_added() const {
        if (!tracing(debug_bit::seed_search)) {
            return;
        }
        q::LinePrinter printer;
        printer.text("---> ADDED", 16);
        printer.text(" X0 = ");
        for (int axis = 0; axis < 3; ++axis) {
            printer.real(best_point_[axis], 10.6);
        }
        printer.end();
    }

    const Area& a_;
    const Area& b_;
    double tolerance_;
    bool on_u_;  ///< the edge holds u fixed, v runs
    double fixed_ = 0;
    double low_ = 0;
    double high_ = 0;
    Vec3 best_point_;
    bool failed_ = false;
};

/// The seeds of the edge search, and whether a place of an edge could not be evaluated or had no foot on the
/// other area, so that no seed there tells nothing of whether the areas meet.
struct EdgeSeeds {
    std::vector<Vec3> seeds;
    bool failed = false;
};

/// The seeds along the edges of both rectangles (of `area1` and `area2`'s chain ends), each farther than ten
/// tolerances from the earlier ones. The trace names the caller's items.
EdgeSeeds seeds_of(const Area& area1, const Area& area2, double tolerance) {
    const Area& end1 = last_area(area1);
    const Area& end2 = last_area(area2);
    std::vector<Vec3> found;
    EdgeSeeds result;
    for (const auto& [a, b] : {std::pair{&end1, &end2}, std::pair{&end2, &end1}}) {
        for (const int edge : edges) {
            EdgeSearch search(*a, *b, edge, tolerance);
            search.run(area1, area2, found);
            result.failed = result.failed || search.failed();
        }
    }
    for (const Vec3& seed : found) {
        if (std::none_of(result.seeds.begin(), result.seeds.end(),
                         [&](const Vec3& kept) { return length(seed - kept) < seed_factor * tolerance; })) {
            result.seeds.push_back(seed);
        }
    }
    return result;
}

/// Whether the parameters of `area` race about its point `at`, evaluated with the code `code`: its normal
/// vanishes there or nearly does by its area element, or the evaluator took a derivative that vanished there
/// from beside the place (a NURBS edge drawn into one point, whose normal there is only that of a point beside
/// it, and differs along the edge).
bool races_at(const Area& area, const AreaPoint& at, int code) {
    return normal_vanishes(area, at, meeting::racing_element) ||
           (code & (area_code::repaired_du | area_code::repaired_dv)) != 0;
}

/// Whether a march may start where the areas' points are `a1` and `a2` (evaluated with the codes `code1` and
/// `code2`). Where a normal vanishes (a sphere's pole, a cone's apex) the curve's tangent is rounding noise and
/// says nothing of touching, and a march from there, or from where the parameters race about it, ran off both
/// areas or stopped after a stub: another seed, or one inside both rectangles, starts it.
bool starts_a_march(const Area& area1, const Area& area2, const AreaPoint& a1, int code1, const AreaPoint& a2,
                    int code2) {
    return !races_at(area1, a1, code1) && !races_at(area2, a2, code2);
}

/// Whether the areas, meeting at `x` where a normal vanishes (their points there `a1` and `a2`, evaluated with
/// the code `code1`), meet there at a point only: the area whose normal vanishes lies on one side of the other
/// all about it, by the length tolerance `tolerance`.
bool touches_at_a_point(const Area& area1, const Area& area2, const State& x, const AreaPoint& a1, int code1,
                        const AreaPoint& a2, double tolerance) {
    return races_at(area1, a1, code1) ? meeting::one_side_about(area1, area2, x[0], x[1], a1, tolerance)
                                      : meeting::one_side_about(area2, area1, x[2], x[3], a2, tolerance);
}

/// Samples of the built line a marched point: the line must lie on both areas between its points too.
constexpr int line_samples_a_point = 2;

/// Whether `line`, built through the `points` marched, lies within `reach` of both areas all along: a step
/// taken where a normal is noise, or a tangent given there, bends or carries the line off them, where the
/// marched points alone may lie on both.
bool lies_on_both(const Area& area1, const Area& area2, const Line& line, std::size_t points, double reach) {
    const std::size_t samples = std::max<std::size_t>(1, points * line_samples_a_point);
    for (std::size_t k = 0; k <= samples; ++k) {
        LinePoint at;
        const double station = line.smin + (line.smax - line.smin) * static_cast<double>(k) / samples;
        if (QDB_GEO_GAXIS8(view_line(&line), Options(), station, {}, at) != eval_code::done) {
            return false;
        }
        for (const Area* area : {&area1, &area2}) {
            double u = 0;
            double v = 0;
            double distance = 0;
            if (is_failure(QDB_GEO_GARLOT8(area, Options(), at.point, u, v, &distance)) || !(distance <= reach)) {
                return false;
            }
        }
    }
    return true;
}

/// The farthest any point of `curve` lies from `centre`.
double reach_of(const meeting::MarchedCurve& curve, const Vec3& centre) {
    double reach = 0;
    for (std::size_t k = 0; k + 2 < curve.points.size(); k += 3) {
        reach = std::max(reach, length(Vec3{curve.points[k], curve.points[k + 1], curve.points[k + 2]} - centre));
    }
    return reach;
}

/// The longest step of the march in areas up to `unscaled_size`; in larger ones it grows with their size
/// (the root of the smaller area value), so that a model drawn in millimetres is marched in the steps of the
/// same model drawn in metres.
constexpr double longest_step = 0.2;
constexpr double unscaled_size = 40;

double step_scale(const Area& area1, const Area& area2) {
    if (area1.parameters.empty() || area2.parameters.empty()) {
        return 1;
    }
    const double smaller = std::min(area1.parameters[0], area2.parameters[0]);
    return smaller > 0 ? std::max(1.0, std::sqrt(smaller) / unscaled_size) : 1.0;
}

/// The chords a parameter line is measured in.
constexpr int extent_chords = 16;

/// How long `area`'s parameter line runs in space from (u0, v0) to (u1, v1); zero where it cannot be
/// evaluated.
double length_in_space(const Area& area, double u0, double v0, double u1, double v1) {
    double sum = 0;
    std::optional<Vec3> last;
    for (int k = 0; k <= extent_chords; ++k) {
        const double share = static_cast<double>(k) / extent_chords;
        int status = 0;
        const AreaPoint at = evaluated(area, Options(), u0 + share * (u1 - u0), v0 + share * (v1 - v0), status);
        if (is_failure(status)) {
            return 0;
        }
        if (last) {
            sum += length(at.point - *last);
        }
        last = at.point;
    }
    return std::isfinite(sum) ? sum : 0;
}

/// How long the rectangle (u from `u0` to `u1`, v from `v0` to `v1`) of `area` is in space along u and along v:
/// the longest of its two edges and its middle line in each direction. The march steps along the curve in
/// space, so its step follows these, whatever the parameters measure (an angle, the unit range of a NURBS
/// area of any size). A direction that cannot be measured keeps its parameter range.
std::array<double, 2> extent_in_space(const Area& area, double u0, double u1, double v0, double v1) {
    double along_u = 0;
    double along_v = 0;
    for (const double share : {0.0, 0.5, 1.0}) {
        const double v = v0 + share * (v1 - v0);
        const double u = u0 + share * (u1 - u0);
        along_u = std::max(along_u, length_in_space(area, u0, v, u1, v));
        along_v = std::max(along_v, length_in_space(area, u, v0, u, v1));
    }
    return {along_u > 0 ? along_u : u1 - u0, along_v > 0 ? along_v : v1 - v0};
}

// ---- Two planes ----

/// One parameter of a plane along the line X(tau) = P0 + tau D: its value at 0 and its rate.
struct Linear {
    double at_zero = 0;
    double rate = 0;
    double low = 0;
    double high = 0;

    double at(double tau) const { return at_zero + tau * rate; }
};

code plane_line(const Area& end1, const Area& end2, const RectanglePair& bounds, int slot, int number) {
    if (!QDB_GEO_DATA_GET_QDB(slot)) {
        return result::tangent;
    }
    const PlaneIntersection meeting = QDB_GEOX_PLSCT(end1.origin, end1.axes[2], end2.origin, end2.axes[2]);
    if (meeting.status != line_result::crossing || !meeting.point) {
        return result::tangent;
    }
    const Vec3 p0 = *meeting.point;
    const Vec3& d = meeting.direction;
    std::array<Linear, 4> parameters;
    for (const std::size_t first : {0u, 2u}) {
        // The plane's own coordinates of the line, whatever the angle between its axes.
        const Area& plane = first == 0 ? end1 : end2;
        const auto at_zero = plane_coordinates(plane.axes[0], plane.axes[1], p0 - plane.origin);
        const auto rate = plane_coordinates(plane.axes[0], plane.axes[1], d);
        if (!at_zero || !rate) {
            return result::tangent;
        }
        for (const std::size_t k : {first, first + 1}) {
            parameters[k] = {(*at_zero)[k - first], (*rate)[k - first], bounds[2 * k], bounds[2 * k + 1]};
        }
    }
    const double relative = QDB_GEOX_GET_DSTOL();
    double tau_min = -std::numeric_limits<double>::infinity();
    double tau_max = std::numeric_limits<double>::infinity();
    for (const Linear& parameter : parameters) {
        if (std::fabs(parameter.rate) > relative) {
            const double a = (parameter.low - parameter.at_zero) / parameter.rate;
            const double b = (parameter.high - parameter.at_zero) / parameter.rate;
            tau_min = std::max(tau_min, std::min(a, b));
            tau_max = std::min(tau_max, std::max(a, b));
        }
    }
    if (!std::isfinite(tau_min) || !std::isfinite(tau_max)) {
        return result::tangent;
    }
    // The rectangles' stretches of the line must overlap, or the line joins them across a gap.
    const double lt = QDB_GEOX_GET_DLTOL();
    if (!(tau_max > tau_min)) {
        return result::not_stored;
    }
    for (const Linear& parameter : parameters) {
        const double a = parameter.at(tau_min);
        const double b = parameter.at(tau_max);
        if (std::max(a, b) < parameter.low - lt || std::min(a, b) > parameter.high + lt) {
            return result::not_stored;
        }
    }
    const Vec3 start = p0 + tau_min * d;
    const Vec3 end = p0 + tau_max * d;
    if (length(end - start) < lt) {
        return result::not_stored;
    }
    std::array<float, axis_input::reals> input{};
    derived_lines::put_point(input, axis_input::start, start);
    derived_lines::put_point(input, axis_input::end, end);
    derived_lines::put_point(input, axis_input::normal, end1.axes[2]);
    const int built =
        derived_lines::build_axis(slot, number, axis_build::straight, input, QDB_GEO_DATA_GET_IACHS(slot));
    return built != axis_build::done ? result::not_stored : result::done;
}

/// Moves the seed's parameters `x` onto the curve where the areas meet: a seed may lie up to ten length
/// tolerances off that curve, and a march from there follows a curve beside it, which may leave the rectangles
/// at once. Feet on each area in turn serve first; where the areas meet at a small angle they close in too
/// slowly, and Newton steps take over. Where neither closes in (areas nearly touching), `x` is left as the
/// feet of the seed gave it, and the answer is false.
bool settle_on_meeting(const Area& area1, const Area& area2, const RectanglePair& bounds, State& x) {
    const double settled = settled_share * QDB_GEOX_GET_DLTOL();
    const SettlingTurn feet = [&](const AreaPoint& a1, const AreaPoint&, const State& at) {
        return feet_turn(area1, area2, a1, at);
    };
    // Newton steps close in at any angle between the areas; a parameter on its rectangle's edge (a seed found
    // on an edge) stays there.
    const std::optional<std::size_t> held = parameter_on_edge(x, bounds, QDB_GEOX_GET_DLTOL());
    const SettlingTurn newton = [held](const AreaPoint& a1, const AreaPoint& a2, const State& at) {
        return meeting_step(a1, a2, at, held);
    };
    return settled_by(area1, area2, settled, feet, x) || settled_by(area1, area2, settled, newton, x);
}

}  // namespace

int QDB_GEO_GARSCT_FREE(const Area& area1, const Area& area2, const Vec3& seed, const RectanglePair& bounds,
                        int number) {
    const double lt = QDB_GEOX_GET_DLTOL();
    const double width = bounds[1] - bounds[0];
    const double height = bounds[3] - bounds[2];
    const double perimeter = 2 * width + 2 * height;
    if (perimeter < lt) {
        return result::failed;
    }
    const auto [along_u, along_v] = extent_in_space(area1, bounds[0], bounds[1], bounds[2], bounds[3]);
    const double step = std::min(longest_step * step_scale(area1, area2),
                                 static_cast<double>(0.02f) * along_u * along_v / (2 * along_u + 2 * along_v));
    if (tracing(debug_bit::integrator)) {
        numeric_trace().GEO_TRACE |= 1;
    }
    State x{};
    if (is_failure(QDB_GEO_GARLOT8(&area1, Options(), seed, x[0], x[1])) ||
        is_failure(QDB_GEO_GARLOT8(&area2, Options(), seed, x[2], x[3]))) {
        return result::failed;
    }
    int code1 = 0;
    int code2 = 0;
    const AreaPoint a1 = evaluated(area1, Options(Options::extend), x[0], x[1], code1);
    const AreaPoint a2 = evaluated(area2, Options(Options::extend), x[2], x[3], code2);
    if (length(a1.point - seed) > seed_factor * lt || length(a2.point - seed) > seed_factor * lt) {
        return result::seed_off_areas;
    }
    // Normals parallel within a tenth of the angle tolerance mark areas that touch, unless, settled on the
    // curve, their crossing reaches deeper between them than the length tolerance allows for touching: a
    // shallow cut of a large area meets it at an angle that small along a curve of any length. Where a
    // normal vanishes its limit there tells (a plane on a sphere's pole touches it).
    const bool nearly_parallel = QDB_GEOX_DSINVEC(meeting::normal_or_limit(area1, x[0], x[1], a1),
                                                  meeting::normal_or_limit(area2, x[2], x[3], a2)) <
                                 static_cast<double>(0.1f) * QDB_GEOX_GET_DATOL();
    if (!starts_a_march(area1, area2, a1, code1, a2, code2)) {
        return nearly_parallel || touches_at_a_point(area1, area2, x, a1, code1, a2, lt) ? result::tangent
                                                                                         : result::failed;
    }
    const bool settled = settle_on_meeting(area1, area2, bounds, x);
    if (nearly_parallel && !(settled && cross_where_parallel(area1, area2, x, lt, Options(Options::extend)))) {
        return result::tangent;
    }
    const AreaPoint b1 = evaluated(area1, Options(Options::extend), x[0], x[1], code1);
    const AreaPoint b2 = evaluated(area2, Options(Options::extend), x[2], x[3], code2);
    // A seed that no step brings onto both areas lies where they come near without meeting: a march from
    // there follows a curve beside both, as far off them as they lie apart. On a small area that reach of
    // the seed spans much of it, and its normals there turn well away from the other's.
    if (!settled) {
        return result::tangent;
    }
    if (!starts_a_march(area1, area2, b1, code1, b2, code2)) {
        return result::failed;
    }
    const meeting::MarchOutcome march = meeting::march_curve(area1, area2, bounds, step, lt, x,
                                                             (b1.point + b2.point) / 2.0, cross(b2.normal, b1.normal));
    const std::optional<meeting::MarchedCurve>& curve = march.curve;
    if (!curve) {
        return result::failed;
    }
    // A seed a little off the place where the areas touch passes the test above, and no curve leads from it:
    // the march stops at once where the normals turn parallel, or, from a seed on an edge, leaves the rectangle
    // within the seed's own tolerance, the normals parallel within the angle tolerance.
    const bool stub_where_parallel = reach_of(*curve, (b1.point + b2.point) / 2.0) < seed_factor * lt &&
                                     QDB_GEOX_DSINVEC(b1.normal, b2.normal) < QDB_GEOX_GET_DATOL();
    if ((curve->points.size() < 2 * 3 && march.touched) || stub_where_parallel) {
        return result::tangent;
    }
    // A curve that never gets a length tolerance away from its seed is no line: a march stalled beside a point
    // where a normal vanishes came back to its start at once.
    if (reach_of(*curve, (b1.point + b2.point) / 2.0) < lt) {
        return result::failed;
    }

    LineHandle line = QDB_GEO_GLN_ALLOCATE(area1.slot, line_kind::axis, number);
    std::vector<double> points = curve->points;
    std::vector<double> tangents = curve->tangents;
    const GeoStatus built = QDB_GEO_GLN_LOCALINTER(*line, 0, PointColumns{points, 3}, PointColumns{tangents, 3});
    const bool sound = built == GeoStatus::ok && lies_on_both(area1, area2, *line, points.size() / 3, seed_factor * lt);
    const bool written = sound && QDB_GEO_WRITE_GLN(*line) == GeoStatus::ok;
    QDB_GEO_GLN_DEALLOCATE(line);
    return written ? result::done : result::failed;
}

int QDB_GEO_GARSCT9(const Area* area1, const Area* area2, std::span<const Vec3> seeds, LineHandle& line,
                    std::optional<int> number) {
    line.reset();
    if (!usable(area1) || !usable(area2) || area1 == area2) {
        return result::failed;
    }
    const Area& end1 = last_area(*area1);
    const Area& end2 = last_area(*area2);
    const int slot = area1->slot;
    const std::optional<int> chosen = number ? number : derived_line_number(slot);
    if (!chosen) {
        return result::failed;
    }
    const RectanglePair bounds = rectangles_of(*area1, *area2);
    code outcome = result::failed;
    line = derived_lines::stored_and_read_back(slot, *chosen, true, [&] {
        if (!is_plane(end1) || !is_plane(end2)) {
            if (!seeds.empty()) {
                outcome = QDB_GEO_GARSCT_FREE(end1, end2, seeds.front(), bounds, *chosen);
            }
        } else {
            outcome = plane_line(end1, end2, bounds, slot, *chosen);
        }
        return outcome == result::done;
    });
    if (outcome != result::done) {
        return outcome | result::failed;
    }
    if (!line) {
        return result::failed;
    }
    if (tracing(debug_bit::searches)) {
        q::LinePrinter printer;
        trace_names(printer, *area1, *area2);
        printer.text("  GLN%S=");
        printer.real(line->smin, 10.3);
        printer.real(line->smax, 10.3);
        printer.text(" IER=");
        printer.integer(0, 5);
        printer.end();
    }
    return result::done;
}

int QDB_GEO_GARSCT3(const Area* area1, const Area* area2, const Vec3f& seed, LineHandle& result,
                    std::optional<int> number) {
    const Vec3 wide = convert<double>(seed);
    return QDB_GEO_GARSCT9(area1, area2, std::span<const Vec3>(&wide, 1), result, number);
}

int QDB_GEO_GARSCT8(const Area* area1, const Area* area2, std::span<const int, 3> target, int* count) {
    if (count) {
        *count = 0;
    }
    if (!usable(area1) || !usable(area2) || area1 == area2) {
        return result::failed;
    }
    const std::optional<int> number = target[2] > 0 ? std::optional<int>(target[2]) : std::nullopt;
    const Area& end1 = last_area(*area1);
    const Area& end2 = last_area(*area2);
    LineHandle line;
    if (is_plane(end1) && is_plane(end2)) {
        const code outcome = QDB_GEO_GARSCT9(area1, area2, {}, line, number);
        return line || outcome > result::failed ? outcome : result::failed;
    }
    const ToleranceScope restored;
    const double relative = std::max(kernel_tolerances().relative, 1e-4);
    const double smaller_area = std::min(end1.parameters[0], end2.parameters[0]);
    const double reference = std::clamp(std::sqrt(std::max(smaller_area, 0.0)), 1.0, 10.0);
    QDB_GEOX_SET_DTOL(relative, std::nullopt, reference);
    const double lt = QDB_GEOX_GET_DLTOL();
    EdgeSeeds edge_seeds = seeds_of(*area1, *area2, lt);
    std::vector<Vec3>& seeds = edge_seeds.seeds;
    code outcome = result::done;
    // A seed from which no line results (one where the areas touch, or at a corner from which the curve leaves
    // both rectangles at once) gives way to the next: the curve may pass by another. Where none gives a line,
    // a seed where the areas touch answers for all: seeds found beside a point of contact lead nowhere, and
    // their failure is no answer for areas that touch. Else the first seed's answer stands.
    bool touching = false;
    const auto try_from = [&](std::size_t first) {
        const code tried = QDB_GEO_GARSCT9(area1, area2, std::span(seeds).subspan(first), line, number);
        if (first == 0 || line) {
            outcome = tried;
        }
        touching = touching || tried == result::tangent;
    };
    for (std::size_t first = 0; first < seeds.size() && !line; ++first) {
        try_from(first);
    }
    // Where the edges give no line, the curve may close inside both rectangles, or the areas touch there; or
    // the edges' only seed is a pole of an area, where its normal vanishes and no march starts.
    if (!line) {
        const meeting::InsideMeeting inside = meeting::meeting_inside(end1, end2, rectangles_of(*area1, *area2), lt);
        touching = touching || inside.touching;
        if (inside.seed) {
            seeds.push_back(*inside.seed);
            try_from(seeds.size() - 1);
        }
    }
    if (!line && touching) {
        outcome = result::tangent;
    }
    // Where a place of an edge had no foot on the other area, no line is no answer that the areas do not meet.
    if (!line && edge_seeds.failed && outcome < result::failed) {
        outcome = result::failed;
    }
    if (!seeds.empty() && !line && outcome <= result::failed) {
        outcome = result::failed;
    }
    if (tracing(debug_bit::searches) && (line || seeds.empty())) {
        q::LinePrinter printer;
        trace_names(printer, *area1, *area2);
        printer.text("  IER=");
        printer.integer(outcome, 5);
        printer.end();
    }
    return outcome;
}

int QDB_GEO_GARSCT1(std::span<const int> area1, std::span<const int> area2, std::span<const int, 3> target,
                    int* count) {
    const std::shared_ptr<Area> first = QDB_GEO_GET_GAR_ITEM(area1);
    const std::shared_ptr<Area> second = QDB_GEO_GET_GAR_ITEM(area2);
    return QDB_GEO_GARSCT8(first.get(), second.get(), target, count);
}

}  // namespace qvx::geo
