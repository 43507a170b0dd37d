// The intersection of two areas: the seed search along the rectangles' edges, the march along the curve, and
// the straight line of two planes.

#include "qvx/geo/evaluation/area_intersection.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "area_inside_meeting.h"
#include "area_meeting_steps.h"
#include "derived_lines.h"
#include "plane_coordinates.h"
#include "qvx/geo/builders/axis_builders.h"
#include "qvx/geo/curves/line_interpolation.h"
#include "qvx/geo/evaluation/area_evaluation.h"
#include "qvx/geo/evaluation/area_foot.h"
#include "qvx/geo/evaluation/area_meeting_forms.h"
#include "qvx/geo/evaluation/line_evaluation.h"
#include "qvx/geo/evaluation/module_state.h"
#include "qvx/geo/numeric/distances.h"
#include "qvx/geo/numeric/ode_integration.h"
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
using meeting::edges_joined;
using meeting::evaluated;
using meeting::meeting_curvature;
using meeting::meeting_step;
using meeting::normal_vanishes;
using meeting::seed_factor;
using meeting::settled_by;
using meeting::settled_share;
using meeting::SettlingTurn;
using meeting::State;
using meeting::unknowns;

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

// ---- The march ----

/// The status of the march's derivative.
enum class MarchStatus { ok = 0, parallel = 1, failed = -1 };

// The march meets the areas extended beyond their rectangles: a curve may run beyond an edge within the
// tolerance and come back, and an area clamped to its edge there let the march slide along that edge, off the
// other area, until another parameter passed its bound.
const Options marched_options(Options::extend);

/// The derivative of the four parameters by arc length along the intersection curve, in direction `sign`.

class MarchDerivative {
  public:
    MarchDerivative(const Area& area1, const Area& area2, double parallel_tolerance)
        : area1_(area1), area2_(area2), parallel_tolerance_(parallel_tolerance) {}

    void start(double sign) {
        sign_ = sign;
        status_ = MarchStatus::ok;
    }
    MarchStatus status() const { return status_; }

    void operator()(double /*t*/, std::span<const double> x, std::span<double> dx) {
        std::fill(dx.begin(), dx.end(), 0.0);
        int code1 = 0;
        int code2 = 0;
        const AreaPoint a1 = evaluated(area1_, marched_options, x[0], x[1], code1);
        const AreaPoint a2 = evaluated(area2_, marched_options, x[2], x[3], code2);
        if (is_failure(code1) || is_failure(code2)) {
            status_ = MarchStatus::failed;
            return;
        }
        Vec3 tangent = sign_ * cross(a2.normal, a1.normal);
        const double size = length(tangent);
        if (size <= std::max(1e-10, parallel_tolerance_ * length(a1.normal) * length(a2.normal)) &&
            !cross_where_parallel(area1_, area2_, {x[0], x[1], x[2], x[3]}, parallel_tolerance_, marched_options)) {
            status_ = MarchStatus::parallel;
            return;
        }
        const std::array<double, unknowns> rates = meeting_rates(a1, a2, tangent / size);
        std::copy(rates.begin(), rates.end(), dx.begin());
    }

  private:
    const Area& area1_;
    const Area& area2_;
    double parallel_tolerance_;
    double sign_ = 0;
    MarchStatus status_ = MarchStatus::ok;
};

/// The marched points and the curve's tangents there, from the first direction's end to the second's.
struct MarchedCurve {
    std::vector<double> points;  ///< x, y, z a point
    std::vector<double> tangents;
};

class March {
  public:
    March(const Area& area1, const Area& area2, const RectanglePair& bounds, double step, double tolerance)
        : area1_(area1),
          area2_(area2),
          bounds_(bounds),
          step_(step),
          tolerance_(tolerance),
          derivative_(area1, area2, tolerance) {
        for (std::size_t k = 0; k < seams_.size(); ++k) {
            const std::size_t first = k < 2 ? 0 : 4;
            const std::array<double, 4> rectangle{bounds[first], bounds[first + 1], bounds[first + 2],
                                                  bounds[first + 3]};
            seams_[k] = edges_joined(k < 2 ? area1 : area2, rectangle, k % 2, tolerance);
        }
    }

    /// Whether the areas touch about the seed: a direction ended before its first point, the normals parallel.
    bool touched() const { return touched_; }

    /// The curve; none when a direction ran out of steps before it ended, or a step of it leapt farther in
    /// space than the curve's length it integrated.
    std::optional<MarchedCurve> run(const State& seed, const Vec3& seed_point, const Vec3& seed_tangent) {
        start_ = {seed_point, seed_tangent};
        std::vector<std::pair<Vec3, Vec3>> backward = direction(seed, -1);
        std::vector<std::pair<Vec3, Vec3>> forward;
        if (!closed_ && !cut_ && !leapt_) {
            // The second direction closes where the first ended: a curve across a seam (where a sphere or a
            // cylinder turns back to its start) passes its seed before it reaches the seam's edge, and closing
            // it at the seed ran it on over the stretch the first direction had marched to that edge.
            if (!backward.empty()) {
                start_ = backward.back();
            }
            forward = direction(seed, 1);
        }
        if (cut_ || leapt_) {
            return std::nullopt;
        }
        std::vector<std::pair<Vec3, Vec3>> marched(backward.rbegin(), backward.rend());
        marched.emplace_back(seed_point, seed_tangent);
        marched.insert(marched.end(), forward.begin(), forward.end());
        without_short_end_spans(marched);
        MarchedCurve curve;
        for (const auto& [point, tangent] : marched) {
            curve.points.insert(curve.points.end(), {point.x, point.y, point.z});
            curve.tangents.insert(curve.tangents.end(), {tangent.x, tangent.y, tangent.z});
        }
        return curve;
    }

  private:
    // Drops the point next to an end where the span to the end is much shorter than the span before it: an
    // edge crossed just past the last marched point, or a seed just beside an edge. The cubic through the
    // points gives each point the mean speed of its two spans, and in a span that short it overshot the end
    // and came back, so that the line ran on past where the curve leaves the rectangle.
    static void without_short_end_spans(std::vector<std::pair<Vec3, Vec3>>& marched) {
        const auto span = [&](std::size_t k) { return length(marched[k + 1].first - marched[k].first); };
        if (marched.size() > 2 && span(marched.size() - 2) < short_end_share * span(marched.size() - 3)) {
            marched.erase(marched.end() - 2);
        }
        if (marched.size() > 2 && span(0) < short_end_share * span(1)) {
            marched.erase(marched.begin() + 1);
        }
    }

    /// The points of one direction, in marching order. A curve that comes back to the line's start ends there.
    std::vector<std::pair<Vec3, Vec3>> direction(const State& seed, double sign) {
        std::vector<std::pair<Vec3, Vec3>> marched;
        // The states of the seed and of every marched point, in order.
        std::vector<State> states{seed};
        State x = seed;
        State dx{};
        // The march's sense along n2 x n1, which may turn where the curve passes a point where a normal
        // vanishes; the tangents kept point along the whole line, from the first direction's end to the second's.
        double sense = sign;
        orientation_ = 1;
        OdeControl control{step_, static_cast<double>(0.2f) * step_, ode_relative_error,
                           ode_absolute_share * tolerance_};
        derivative_.start(sense);
        double farthest = 0;
        double t = 0;
        double step = first_step(seed);
        const std::pair<Vec3, Vec3> seed_point = curve_point(seed);
        Vec3 last_tangent = seed_point.second;
        std::optional<std::size_t> crossed_at;  // the marched points when the curve last crossed a seam or a pole
        double last_step = step;
        // Goes on a step beyond `from`, past a point where a normal vanishes; false where the curve does not.
        const auto go_past = [&](const Vec3& from) {
            const std::optional<std::pair<State, double>> past = past_vanishing_normal(from, sign * last_tangent, last_step);
            if (!past) {
                return false;
            }
            x = past->first;
            sense = past->second;
            orientation_ = sense * sign;
            derivative_.start(sense);
            const std::pair<Vec3, Vec3> point = curve_point(x);
            if (length(point.second) > 0) {
                last_tangent = point.second;
            }
            farthest = std::max(farthest, length(point.first - start_.first));
            marched.push_back(point);
            states.push_back(x);
            crossed_at = marched.size();
            return true;
        };
        // The steps count the points marched; the tries, retries of a step too, are bounded apart so that no
        // direction runs without end. Counting the tries alone refused a circle of radius 1e5, whose bends each
        // take a step twice.
        for (long tries = 0;; ++tries) {
            if (marched.size() >= most_march_steps || tries == most_tries_a_step * long{most_march_steps}) {
                cut_ = true;
                break;
            }
            const State before = x;
            const OdeControl control_before = control;
            control.HMIN = static_cast<double>(0.2f) * step;
            DDFS1(t, t + step, control, x, dx,
                  [this](double at, std::span<const double> y, std::span<double> d) { derivative_(at, y, d); });
            if (derivative_.status() != MarchStatus::ok) {
                if (step > shortest_share * step_) {
                    // The integrator's trial points of a long step may lie beyond an edge the curve leaves by,
                    // where the area extended past a pole has no normal: shorter steps reach the edge first.
                    x = before;
                    control = control_before;
                    step = std::max(shortest_share * step_, step / 4);
                    derivative_.start(sense);
                    continue;
                }
                const bool parallel = derivative_.status() == MarchStatus::parallel;
                // A normal that vanishes just ahead (a sphere's pole) gives no rates there: the curve goes on
                // beyond it.
                touched_ = touched_ || (parallel && marched.empty());
                x = before;
                if (!marched.empty() && go_past(marched.back().first)) {
                    control = control_before;
                    continue;
                }
                break;
            }
            back_onto_areas(x);
            const std::pair<Vec3, Vec3> point = curve_point(x);
            const Vec3 last_point = marched.empty() ? seed_point.first : marched.back().first;
            const double chord = length(point.first - last_point);
            const bool leapt = chord > step + tolerance_;
            if (leapt || (chord < shortest_chord_share * step && step > shortest_share * step_)) {
                // A chord longer than the curve it spans: the rates were taken where a normal is noise. One
                // far shorter: the step went round a curve small beside the areas, and its tangent may have
                // come back to where it was, unseen by the bow's test.
                if (step > shortest_share * step_) {
                    x = before;
                    control = control_before;
                    step = std::max(shortest_share * step_, step / 4);
                    derivative_.start(sense);
                    continue;
                }
                // Even the shortest step leapt: the parameters race about a point where a normal vanishes,
                // which the curve passes close by. It goes on beyond it, or the march fails.
                x = before;
                if (go_past(last_point)) {
                    control = control_before;
                    continue;
                }
                leapt_ = true;
                break;
            }
            const double fitting = step_within_sag(step, last_tangent, point.second);
            if (fitting < step) {
                // The chord from the last point bows too far from the curve: take this step again, shorter. So
                // too where it leaves the rectangle, since its chord up to the bound is a span of the line, and
                // across a seam one within it.
                x = before;
                control = control_before;
                step = fitting;
                continue;
            }
            if (const std::optional<Exit> exit = exit_of(x)) {
                states.push_back(x);
                const State crossing = end_on_bound(*exit, states, crossed_at.value_or(0), marched);
                // Across a seam the curve goes on from the edge on the other side, where the same points lie;
                // a crossing back at once, with no point marched between, ends it on the seam. A curve whose
                // start lies on the seam comes back to it there, and would go round again.
                const bool marched_since = !crossed_at || marched.size() > *crossed_at + 1;
                if (vanishes_at(crossing)) {
                    // At a pole, where the angle of a sphere races round to its seam, or the bound is the pole itself:
                    // the curve goes on through it, onto the area beyond.
                    states.resize(marched.size());
                    states.push_back(crossing);
                    if (!go_past(marched.empty() ? seed_point.first : marched.back().first)) {
                        break;
                    }
                    control = control_before;
                    continue;
                }
                if (!seams_[exit->parameter] || !marched_since) {
                    break;
                }
                if (!marched.empty() && back_at_start(marched.back().first, farthest, step)) {
                    marched.back() = start_;
                    closed_ = true;
                    break;
                }
                crossed_at = marched.size();
                x = crossing;
                const std::size_t k = exit->parameter;
                x[k] = exit->bound == bounds_[2 * k] ? bounds_[2 * k + 1] : bounds_[2 * k];
                states.resize(marched.size());
                states.push_back(x);
                continue;
            }
            t += step;
            last_step = step;
            if (length(point.second) > 0) {
                last_tangent = point.second;
            }
            farthest = std::max(farthest, length(point.first - start_.first));
            if (back_at_start(point.first, farthest, step)) {
                // Back at the line's start: the curve is closed, and the start ends it.
                marched.push_back(start_);
                closed_ = true;
                break;
            }
            step = std::min(step_, fitting);
            marched.push_back(point);
            states.push_back(x);
        }
        return marched;
    }

    // The first step from `seed`: the march's step, or less where the curve bends so much there that the step
    // would go round it, so that its tangent comes back unseen: a plane 5e-3 into a sphere of radius 5000 cuts
    // a circle 44 long, where the sphere's size gives a step of 88.
    double first_step(const State& seed) const {
        const std::optional<double> curvature = meeting_curvature(area1_, area2_, seed, marched_options);
        return curvature && *curvature * step_ > first_turn ? first_turn / *curvature : step_;
    }

    // Whether `point` lies back at the line's start, the curve having gone `farthest` from it: within the step
    // just taken, so that the last span, to the start, is no longer than the others.
    bool back_at_start(const Vec3& point, double farthest, double step) const {
        return farthest > closing_reach * step && length(point - start_.first) < step;
    }

    // The step that keeps the chord of a step within a tenth of the length tolerance of the curve, where a
    // step of `step` turned the tangent from `from` to `to`: the bow of an arc of length h turning by an angle
    // a is about h a / 8, and a grows with h. Where `step` keeps it, the answer is at least `step` (at most
    // twice it), so that the step grows back after a bend; it never falls below a thousandth of the march's
    // step. The march's step alone would bow by more than the tolerance on a curve of a large model, whose
    // length tolerance does not grow with it.
    double step_within_sag(double step, const Vec3& from, const Vec3& to) const {
        const double turned = std::atan2(length(cross(from, to)), dot(from, to));
        const double sag = step * std::fabs(turned) / 8;
        const double most_sag = sag_share * tolerance_;
        const double shortest = shortest_share * step_;
        if (!(sag > most_sag)) {
            return sag > 0 ? std::min(2 * step, step * std::sqrt(most_sag / sag)) : 2 * step;
        }
        return step > shortest ? std::max(shortest, 0.9 * step * std::sqrt(most_sag / sag)) : step;
    }

    /// The midpoint of both areas' points at `x` and the curve's tangent there.
    std::pair<Vec3, Vec3> curve_point(const State& x) const {
        int code1 = 0;
        int code2 = 0;
        const AreaPoint a1 = evaluated(area1_, marched_options, x[0], x[1], code1);
        const AreaPoint a2 = evaluated(area2_, marched_options, x[2], x[3], code2);
        // Where a normal vanishes the tangent is noise: the line's own shape through the points stands in.
        const bool noise = normal_vanishes(area1_, a1) || normal_vanishes(area2_, a2);
        return {(a1.point + a2.point) / 2.0, noise ? Vec3{} : orientation_ * cross(a2.normal, a1.normal)};
    }

    /// Whether a normal of either area vanishes at `x`.
    bool vanishes_at(const State& x) const {
        int code1 = 0;
        int code2 = 0;
        const AreaPoint a1 = evaluated(area1_, marched_options, x[0], x[1], code1);
        const AreaPoint a2 = evaluated(area2_, marched_options, x[2], x[3], code2);
        return !is_failure(code1) && !is_failure(code2) && (normal_vanishes(area1_, a1) || normal_vanishes(area2_, a2));
    }

    // The curve beyond `from`, heading along `heading` past a point where a normal vanishes: the feet of a point
    // ahead on both areas, settled onto both, and the march's sense there along n2 x n1. The point lies
    // `reach` ahead, or four, sixteen... times that up to the march's step, where the normal still vanishes
    // nearer (the steps shrink about a pole). None where the areas have no meeting ahead that goes on the same
    // way (a cone's apex, where a plane through it meets it in two lines at an angle).
    std::optional<std::pair<State, double>> past_vanishing_normal(const Vec3& from, const Vec3& heading,
                                                                  double reach) const {
        if (!(length(heading) > 0) || !(reach > 0)) {
            return std::nullopt;
        }
        const Vec3 along = heading / length(heading);
        for (double ahead = reach;; ahead *= 4) {
            if (const std::optional<std::pair<State, double>> past = meeting_ahead(from, along, ahead)) {
                return past;
            }
            if (!(ahead < step_)) {
                return std::nullopt;
            }
        }
    }

    // The curve `reach` ahead of `from` along the unit `along`, as `past_vanishing_normal` takes it; none where
    // the feet there do not settle onto both areas within the rectangles, a normal vanishes there too, or the
    // curve there does not lie ahead and run on the same way.
    std::optional<std::pair<State, double>> meeting_ahead(const Vec3& from, const Vec3& along, double reach) const {
        const Vec3 ahead = from + reach * along;
        State x{};
        if (is_failure(QDB_GEO_GARLOT8(&area1_, Options(), ahead, x[0], x[1])) ||
            is_failure(QDB_GEO_GARLOT8(&area2_, Options(), ahead, x[2], x[3]))) {
            return std::nullopt;
        }
        const SettlingTurn newton = [](const AreaPoint& a1, const AreaPoint& a2, const State& at) {
            return meeting_step(a1, a2, at, std::nullopt);
        };
        if (!settled_by(area1_, area2_, settled_share * tolerance_, newton, x, marched_options) || exit_of(x)) {
            return std::nullopt;
        }
        int code1 = 0;
        int code2 = 0;
        const AreaPoint a1 = evaluated(area1_, marched_options, x[0], x[1], code1);
        const AreaPoint a2 = evaluated(area2_, marched_options, x[2], x[3], code2);
        if (normal_vanishes(area1_, a1) || normal_vanishes(area2_, a2)) {
            return std::nullopt;
        }
        const Vec3 tangent = cross(a2.normal, a1.normal);
        const Vec3 moved = (a1.point + a2.point) / 2.0 - from;
        const double going_on = length(tangent) > 0 ? dot(tangent, along) / length(tangent) : 0;
        if (!(dot(moved, along) > 0.5 * reach) || length(moved) > 2 * reach || !(std::fabs(going_on) > 0.5)) {
            return std::nullopt;
        }
        return std::pair{x, going_on > 0 ? 1.0 : -1.0};
    }

    /// A parameter that left its range, and the bound it crossed.
    struct Exit {
        std::size_t parameter;
        double bound;
        bool beyond(const State& x, const RectanglePair& bounds) const {
            const bool high = bound == bounds[2 * parameter + 1];
            return high ? x[parameter] > bound : x[parameter] < bound;
        }
    };

    /// The first parameter of `x` that lies beyond its range by more than the tolerance, measured in space.
    std::optional<Exit> exit_of(const State& x) const {
        for (std::size_t k = 0; k < x.size(); ++k) {
            const double low = bounds_[2 * k];
            const double high = bounds_[2 * k + 1];
            const double bound = x[k] < low ? low : high;
            const bool outside = x[k] < low || x[k] > high;
            if (outside && beyond_in_space(x, k, bound)) {
                return Exit{k, bound};
            }
        }
        return std::nullopt;
    }

    // Whether the area's point at `x`, extended beyond its rectangle, lies farther than the tolerance from its
    // point with parameter `k` on `bound`. A parameter's range need not be a length: a thousandth of the
    // parameter of a NURBS area over [0, 1] of radius 500 is 0.8 in space, and a curve leaving its edge by that
    // much and coming back was kept as grazing it. Where the area cannot be evaluated there, the parameter's own
    // overshoot decides.
    bool beyond_in_space(const State& x, std::size_t k, double bound) const {
        const Area& area = k < 2 ? area1_ : area2_;
        const std::size_t first = k < 2 ? 0 : 2;
        State on_bound = x;
        on_bound[k] = bound;
        int code = 0;
        int code_on_bound = 0;
        const Vec3 point = evaluated(area, marched_options, x[first], x[first + 1], code).point;
        const Vec3 foot = evaluated(area, marched_options, on_bound[first], on_bound[first + 1], code_on_bound).point;
        if (is_failure(code) || is_failure(code_on_bound)) {
            return std::fabs(x[k] - bound) > tolerance_;
        }
        return length(point - foot) > tolerance_;
    }

    // Ends the direction where the curve last crossed the bound: on the chord between the last state within it
    // and the next, which may be several steps before the state that passed the tolerance, though not before
    // the state `from` (where the curve came across a seam). The points marched beyond the bound since are
    // dropped, so the curve neither runs outside the rectangle nor turns back; a stretch that only grazed the
    // bound before, within the tolerance, stays. The answer is the crossing's parameters.
    State end_on_bound(const Exit& exit, const std::vector<State>& states, std::size_t from,
                       std::vector<std::pair<Vec3, Vec3>>& marched) const {
        std::size_t first_beyond = states.size() - 1;
        while (first_beyond > from + 1 && exit.beyond(states[first_beyond - 1], bounds_)) {
            --first_beyond;
        }
        const State& inside = states[first_beyond - 1];
        const State& outside = states[first_beyond];
        const std::size_t k = exit.parameter;
        const double share = std::clamp((exit.bound - inside[k]) / (outside[k] - inside[k]), 0.0, 1.0);
        marched.resize(first_beyond - 1);
        State crossing = inside;
        crossing[k] = exit.bound;
        if (first_beyond == 1 && !(share > 0)) {
            // From a seed on the bound the first step already ran beyond it (as from a corner, along the area
            // extended past the other edge): this direction has no curve.
            return crossing;
        }
        for (std::size_t j = 0; j < crossing.size(); ++j) {
            crossing[j] = inside[j] + share * (outside[j] - inside[j]);
        }
        crossing[k] = exit.bound;
        back_onto_areas(crossing, k);
        marched.push_back(curve_point(crossing));
        return crossing;
    }

    // Moves `x` back onto both areas, with parameter `held` kept where it is, where its points lie apart. The
    // march follows the curve's tangent only, and nothing else brings it back: a step the integrator had to
    // take at its floor (across a knot where a NURBS area's parameter speed changes much) left the points many
    // length tolerances apart, and every later point was marched beside the curve by as much. The chord between
    // two states is straight in the parameters only, so a crossing of a bound on it lies as far off. Where the
    // steps do not settle, `x` stays as it is.
    void back_onto_areas(State& x, std::optional<std::size_t> held = std::nullopt) const {
        const SettlingTurn newton = [held](const AreaPoint& a1, const AreaPoint& a2, const State& at) {
            return meeting_step(a1, a2, at, held);
        };
        settled_by(area1_, area2_, settled_share * tolerance_, newton, x, marched_options);
    }

    /// The integrator's error tolerances: relative, and absolute as a share of the length tolerance.
    static constexpr double ode_relative_error = 1e-8;
    static constexpr double ode_absolute_share = 1e-3;
    /// A curve counts as closed once it has gone this many steps away from the line's start and comes back
    /// within one.
    static constexpr double closing_reach = 2;
    /// An end span shorter than this share of the span before it is joined to that span.
    static constexpr double short_end_share = 0.25;
    /// The most a chord between marched points may bow from the curve, in length tolerances, and the shortest
    /// step as a share of the march's step.
    static constexpr double sag_share = 0.1;
    static constexpr double shortest_share = 1e-3;
    /// The most tries of a direction's steps, retries included, a step it may take.
    static constexpr long most_tries_a_step = 16;
    /// The most the curve's tangent may turn, in radians, over the first step from a seed.
    static constexpr double first_turn = 0.25;
    /// A step's chord shorter than this share of it went too far round the curve for the bow's test.
    static constexpr double shortest_chord_share = 0.5;

    const Area& area1_;
    const Area& area2_;
    const RectanglePair& bounds_;
    double step_;
    double tolerance_;
    MarchDerivative derivative_;
    std::pair<Vec3, Vec3> start_;  ///< the point and tangent where the line starts, which a closed curve ends at
    bool closed_ = false;
    bool cut_ = false;      ///< a direction ran out of steps
    bool leapt_ = false;    ///< a step leapt farther than the curve it followed
    double orientation_ = 1;  ///< the sign that turns n2 x n1 along the line in the current direction
    bool touched_ = false;  ///< a direction ended at once where the areas' normals turned parallel
    std::array<bool, unknowns> seams_{};  ///< the parameters whose rectangle's edges are one line in space
};

/// Whether a march may start where the areas' points are `a1` and `a2`. Where a normal vanishes (a sphere's
/// pole, a cone's apex) the curve's tangent is rounding noise and says nothing of touching, and a march from
/// there, or from where the parameters race about it, ran off both areas or stopped after a stub: another
/// seed, or one inside both rectangles, starts it.
bool starts_a_march(const Area& area1, const Area& area2, const AreaPoint& a1, const AreaPoint& a2) {
    return !normal_vanishes(area1, a1, meeting::racing_element) && !normal_vanishes(area2, a2, meeting::racing_element);
}

/// Whether the areas, meeting at `x` where a normal vanishes (their points there `a1` and `a2`), meet there at
/// a point only: the area whose normal vanishes lies on one side of the other all about it, by the length
/// tolerance `tolerance`.
bool touches_at_a_point(const Area& area1, const Area& area2, const State& x, const AreaPoint& a1,
                        const AreaPoint& a2, double tolerance) {
    return normal_vanishes(area1, a1, meeting::racing_element)
               ? meeting::one_side_about(area1, area2, x[0], x[1], a1, tolerance)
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
double reach_of(const MarchedCurve& curve, const Vec3& centre) {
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
    const bool nearly_parallel =
        QDB_GEOX_DSINVEC(meeting::normal_or_limit(area1, x[0], x[1], a1),
                         meeting::normal_or_limit(area2, x[2], x[3], a2)) <
        static_cast<double>(0.1f) * QDB_GEOX_GET_DATOL();
    if (!starts_a_march(area1, area2, a1, a2)) {
        return nearly_parallel || touches_at_a_point(area1, area2, x, a1, a2, lt) ? result::tangent : result::failed;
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
    if (!starts_a_march(area1, area2, b1, b2)) {
        return result::failed;
    }
    March march(area1, area2, bounds, step, lt);
    const std::optional<MarchedCurve> curve = march.run(x, (b1.point + b2.point) / 2.0, cross(b2.normal, b1.normal));
    if (!curve) {
        return result::failed;
    }
    // A seed a little off the place where the areas touch passes the test above, and no curve leads from it:
    // the march stops at once where the normals turn parallel, or, from a seed on an edge, leaves the rectangle
    // within the seed's own tolerance, the normals parallel within the angle tolerance.
    const bool stub_where_parallel = reach_of(*curve, (b1.point + b2.point) / 2.0) < seed_factor * lt &&
                                     QDB_GEOX_DSINVEC(b1.normal, b2.normal) < QDB_GEOX_GET_DATOL();
    if ((curve->points.size() < 2 * 3 && march.touched()) || stub_where_parallel) {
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
