// The march along the curve where two areas meet, by integrating the rates of their four parameters along it.

#include "area_march.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <span>

#include "qvx/geo/evaluation/area_evaluation.h"
#include "qvx/geo/evaluation/area_foot.h"
#include "qvx/geo/evaluation/area_meeting_forms.h"
#include "qvx/geo/numeric/ode_integration.h"
#include "qvx/geo/numeric/vector_algebra.h"
#include "qvx/geo/storage/area_item.h"

namespace qvx::geo::meeting {

namespace {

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
        // Goes on along the other branch of a corner ahead of the last state; false where there is none.
        int corners = 0;
        const auto turn_at_corner = [&]() {
            // Behind the seed the curve runs on along its tangent there, marched or not.
            std::vector<Vec3> came_along{seed_point.first};
            if (length(seed_point.second) > 0) {
                const Vec3 behind = -sign * seed_point.second / length(seed_point.second);
                came_along.insert(came_along.begin(), seed_point.first + 2 * corner_steps * step_ * behind);
            }
            for (const auto& point : marched) {
                came_along.push_back(point.first);
            }
            const std::optional<Corner> corner =
                corners < most_corners ? corner_beyond(states.back(), sign * last_tangent, came_along) : std::nullopt;
            if (!corner) {
                return false;
            }
            ++corners;
            const auto keep = [&](const State& at) {
                const std::pair<Vec3, Vec3> point = curve_point(at);
                farthest = std::max(farthest, length(point.first - start_.first));
                marched.push_back(point);
                states.push_back(at);
            };
            states.resize(marched.size() + 1);
            std::for_each(corner->into.begin(), corner->into.end(), keep);
            sense = corner->sense;
            orientation_ = sense * sign;
            derivative_.start(sense);
            std::for_each(corner->out_of.begin(), corner->out_of.end(), keep);
            x = states.back();
            if (length(marched.back().second) > 0) {
                last_tangent = marched.back().second;
            }
            crossed_at = marched.size();
            return true;
        };
        // Goes on a step beyond `from`, past a point where a normal vanishes, or round a corner there; false
        // where the curve does neither.
        const auto go_past = [&](const Vec3& from) {
            const std::optional<std::pair<State, double>> past =
                past_vanishing_normal(from, sign * last_tangent, last_step);
            if (!past) {
                return turn_at_corner();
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
            const bool leapt = chord > step + tolerance_ || !on_both(x);
            // Beside a point where the parameters race, steps down to the length tolerance follow a curve that
            // passes it nearer than the march's shortest step.
            const double shortest = leapt ? std::min(shortest_share * step_, tolerance_) : shortest_share * step_;
            if (leapt || (chord < shortest_chord_share * step && step > shortest)) {
                // A chord longer than the curve it spans, or a step that ends where both areas' points lie apart
                // however they are settled: the rates were taken where a normal is noise, or the parameters
                // raced past a point where it vanishes (beside the pole into which a NURBS edge is drawn) and
                // ended across it. One far shorter: the step went round a curve small beside the areas, and its
                // tangent may have come back to where it was, unseen by the bow's test.
                if (step > shortest) {
                    x = before;
                    control = control_before;
                    step = std::max(shortest, step / 4);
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
                // A curve that grazed on beyond an edge, within the tolerance, up to here ends where it crossed
                // the edge: beside a pole a plane running nearly along the edge stays that close to it for many
                // tolerances.
                if (const std::optional<Exit> grazed = outside_edge(before); grazed && !marched.empty()) {
                    end_on_bound(*grazed, states, crossed_at.value_or(0), marched);
                    break;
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
        return !is_failure(code1) && !is_failure(code2) &&
               (normal_vanishes(area1_, a1) || normal_vanishes(area2_, a2) || repaired(code1) || repaired(code2));
    }

    /// Whether the evaluator took a derivative that vanished from beside the place: a NURBS edge drawn into a point.
    static bool repaired(int code) { return (code & (area_code::repaired_du | area_code::repaired_dv)) != 0; }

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

    /// Where the curve turns at a point where a normal vanishes: the states leading into the corner (the corner
    /// last), those leaving it along the other branch (the branch's point at the ring last), and the march's
    /// sense along n2 x n1 on that branch.
    struct Corner {
        std::vector<State> into;
        std::vector<State> out_of;
        double sense = 1;
        double ahead = 0;  ///< the cosine of the angle between the branch and the way the curve came on
    };

    // The other branch of the curve at a corner ahead of the state `last`, where the curve heading along
    // `heading` comes to a point at which one area's normal vanishes and does not go on the same way: a plane
    // or a cylinder along a cone's axis meets it in two generators at an angle at its apex. The branch is
    // sought on rings about `last` in the other area's tangent plane, from `corner_reach` length tolerances
    // across to `corner_steps` of the march's steps, where the offset of the other area from the first changes
    // its sign away from the way the curve came.
    // The corner is where the two branches meet. Points at shrinking distances from it on both branches keep
    // the cubic through them from rounding the corner off both areas. None where no branch leaves, where both
    // normals vanish there, or where a point does not settle onto both areas.
    std::optional<Corner> corner_beyond(const State& last, const Vec3& heading,
                                        const std::vector<Vec3>& came_along) const {
        int code1 = 0;
        int code2 = 0;
        const AreaPoint a1 = evaluated(area1_, marched_options, last[0], last[1], code1);
        const AreaPoint a2 = evaluated(area2_, marched_options, last[2], last[3], code2);
        const bool first_vanishes = normal_vanishes(area1_, a1, racing_element) || repaired(code1);
        const bool second_vanishes = normal_vanishes(area2_, a2, racing_element) || repaired(code2);
        if (is_failure(code1) || is_failure(code2) || first_vanishes == second_vanishes || !(length(heading) > 0)) {
            return std::nullopt;
        }
        const Area& round = first_vanishes ? area1_ : area2_;
        const Area& flat = first_vanishes ? area2_ : area1_;
        const AreaPoint& on_flat = first_vanishes ? a2 : a1;
        const Vec3 normal = on_flat.normal / length(on_flat.normal);
        const Vec3 along = heading / length(heading);
        const Vec3 across = along - dot(along, normal) * normal;
        if (!(length(across) > 0.5)) {
            return std::nullopt;
        }
        const Vec3 e1 = across / length(across);
        const Vec3 centre = (a1.point + a2.point) / 2.0;
        // The march may have stopped short of the corner, where the parameters began to race: rings of growing
        // size up to the march's step are tried until one holds the corner well inside.
        const double largest = corner_steps * step_;
        for (double reach = corner_reach * tolerance_;; reach *= corner_spacing) {
            const double ring = std::min(reach, largest);
            if (std::optional<Corner> corner =
                    corner_on_ring(round, flat, last, centre, normal, e1, along, ring, came_along)) {
                return corner;
            }
            if (!(reach < largest)) {
                return std::nullopt;
            }
        }
    }

    // The corner of `corner_beyond` sought on the ring of radius `reach` about `centre` in the plane of the
    // unit vectors `e1` (the way on) and `normal` x `e1`.
    std::optional<Corner> corner_on_ring(const Area& round, const Area& flat, const State& last, const Vec3& centre,
                                         const Vec3& normal, const Vec3& e1, const Vec3& along, double reach,
                                         const std::vector<Vec3>& came_along) const {
        const Vec3 e2 = cross(normal, e1);
        const auto ring = [&](double angle) { return centre + reach * (std::cos(angle) * e1 + std::sin(angle) * e2); };
        // The offset from the round area of the flat one's point nearest to the ring's point at `angle`.
        const auto offset = [&](double angle) -> std::optional<double> {
            double u = 0;
            double v = 0;
            if (is_failure(QDB_GEO_GARLOT8(&flat, Options(), ring(angle), u, v))) {
                return std::nullopt;
            }
            int status = 0;
            const Vec3 point = evaluated(flat, Options(), u, v, status).point;
            if (is_failure(status) || is_failure(QDB_GEO_GARLOT8(&round, Options(), point, u, v))) {
                return std::nullopt;
            }
            const AreaPoint foot = evaluated(round, Options(), u, v, status);
            if (is_failure(status) || normal_vanishes(round, foot, racing_element)) {
                return std::nullopt;
            }
            return dot(point - foot.point, foot.normal / length(foot.normal));
        };
        // The branches crossing the ring, but for the way the curve came (`is_way_back`); of the others the one
        // that goes on most nearly ahead is taken.
        std::optional<Corner> taken;
        const std::vector<double> angles = ring_angles();
        std::optional<double> before = offset(angles.front());
        for (std::size_t k = 1; k < angles.size(); ++k) {
            const std::optional<double> now = offset(angles[k]);
            if (before && now && (*before < 0) != (*now < 0)) {
                std::optional<Corner> corner =
                    branch_between(angles[k - 1], angles[k], offset, ring, last, centre, along, reach);
                if (corner && !is_way_back(*corner, centre, reach, came_along) &&
                    (!taken || corner->ahead > taken->ahead)) {
                    taken = std::move(corner);
                }
            }
            before = now;
        }
        return taken;
    }

    // The angles a corner's ring is sampled at, from one step before the way on (angle 0) round to it: evenly, and
    // `behind_subdivisions` times as finely within the way back's cone, where the other branch of a slender cone, or
    // of a plane nearly touching a cone, leaves a few degrees from the way the curve came, and both crossings would
    // fall between two samples.
    static std::vector<double> ring_angles() {
        const double turn = 2 * std::numbers::pi / corner_samples;
        std::vector<double> angles{-turn};
        for (int k = 0; k < corner_samples; ++k) {
            const double low = (k - 1) * turn;
            const bool behind = std::cos(low + turn / 2) < -came_back;
            const int parts = behind ? behind_subdivisions : 1;
            for (int part = 1; part <= parts; ++part) {
                angles.push_back(low + turn * part / parts);
            }
        }
        return angles;
    }

    // Whether the branch of `corner` is the way the curve came, `came_along`: straight behind, and on the points
    // marched where they reach the ring of radius `reach` about `centre` (about a corner at the centre the way back
    // may lie on the ring's place). A branch leaving at a sharp angle from the way back, as the other generator of
    // a slender cone or of a plane through its apex at a slant does, lies straight behind too, but off the points
    // marched.
    bool is_way_back(const Corner& corner, const Vec3& centre, double reach,
                     const std::vector<Vec3>& came_along) const {
        if (corner.ahead > -came_back) {
            return false;
        }
        const bool reaches_ring =
            std::ranges::any_of(came_along, [&](const Vec3& point) { return length(point - centre) >= reach; });
        if (!reaches_ring) {
            return true;
        }
        const Vec3 crossing = curve_point(corner.out_of.back()).first;
        for (std::size_t k = 1; k < came_along.size(); ++k) {
            if (distance_to_segment(crossing, came_along[k - 1], came_along[k]) <= way_back_share * reach) {
                return true;
            }
        }
        return false;
    }

    // The distance of `point` from the segment from `a` to `b`.
    static double distance_to_segment(const Vec3& point, const Vec3& a, const Vec3& b) {
        const Vec3 span = b - a;
        const double squared = dot(span, span);
        const double share = squared > 0 ? std::clamp(dot(point - a, span) / squared, 0.0, 1.0) : 0.0;
        return length(point - (a + share * span));
    }

    // The corner of `corner_beyond` whose branch crosses the ring between the angles `low` and `high`, where
    // `offset` changes its sign; none where that crossing is the way the curve came or does not settle.
    template <typename Offset, typename Ring>
    std::optional<Corner> branch_between(double low, double high, const Offset& offset, const Ring& ring,
                                         const State& last, const Vec3& centre, const Vec3& along,
                                         double reach) const {
        const bool low_below = *offset(low) < 0;
        for (int k = 0; k < corner_bisections; ++k) {
            const double middle = (low + high) / 2;
            const std::optional<double> at = offset(middle);
            if (!at) {
                return std::nullopt;
            }
            ((*at < 0) == low_below ? low : high) = middle;
        }
        const std::optional<State> branch = settled_near(ring((low + high) / 2));
        if (!branch) {
            return std::nullopt;
        }
        const Vec3 point = curve_point(*branch).first;
        const Vec3 out = point - centre;
        if (length(out) < 0.5 * reach || length(out) > 2 * reach) {
            return std::nullopt;
        }
        int code1 = 0;
        int code2 = 0;
        const AreaPoint b1 = evaluated(area1_, marched_options, (*branch)[0], (*branch)[1], code1);
        const AreaPoint b2 = evaluated(area2_, marched_options, (*branch)[2], (*branch)[3], code2);
        const Vec3 tangent = cross(b2.normal, b1.normal);
        if (!(length(tangent) > 0)) {
            return std::nullopt;
        }
        Corner corner;
        corner.ahead = dot(out, along) / length(out);
        corner.sense = dot(tangent, out) > 0 ? 1 : -1;
        // Where the line the curve came along and the branch's tangent line pass nearest.
        const Vec3 leaving = corner.sense * tangent / length(tangent);
        const Vec3 apex = nearest_between(centre, along, point, leaving);
        // A corner estimated within the tolerance of the last state is that state: the round area has no normal
        // there, and the feet of a point so close to its collapsed point may not settle, as between a plane and
        // a cone whose generators meet at 20 to 40 degrees.
        const std::optional<State> at_apex =
            length(apex - centre) <= tolerance_ ? std::optional<State>(last) : settled_near(apex);
        if (!at_apex) {
            return std::nullopt;
        }
        // Points at shrinking distances along the chords from the corner to the ring's points on both branches.
        const Vec3 corner_point = curve_point(*at_apex).first;
        if (length(corner_point - centre) > 0.5 * reach) {
            return std::nullopt;
        }
        const auto towards_corner = [&](const Vec3& from, std::vector<State>& kept) {
            const double span = length(from - corner_point);
            for (double gap = span / corner_spacing; gap > nearest_corner_share * tolerance_; gap /= corner_spacing) {
                const Vec3 near = corner_point + (gap / span) * (from - corner_point);
                if (const std::optional<State> x = settled_near(near, gap)) {
                    kept.push_back(*x);
                }
            }
        };
        towards_corner(centre, corner.into);
        corner.into.push_back(*at_apex);
        towards_corner(point, corner.out_of);
        std::reverse(corner.out_of.begin(), corner.out_of.end());
        corner.out_of.push_back(*branch);
        return corner;
    }

    // The point nearest to both lines, through `p` along the unit `a` and through `q` along the unit `b`: the
    // middle of their closest points, or `q` where they run parallel.
    static Vec3 nearest_between(const Vec3& p, const Vec3& a, const Vec3& q, const Vec3& b) {
        const double c = dot(a, b);
        const double d = 1 - c * c;
        if (!(d > 1e-12)) {
            return q;
        }
        const Vec3 w = p - q;
        const double s = (c * dot(b, w) - dot(a, w)) / d;
        const double t = (dot(b, w) - c * dot(a, w)) / d;
        return (p + s * a + q + t * b) / 2.0;
    }

    // The parameters of the curve's point nearest to `near`: its feet on both areas, settled onto both. None
    // where a foot fails, the feet do not settle, the point lies outside the rectangles, or, with `gap`, it
    // settled farther than half that from `near` (the parameters race about a corner, and a point that slid
    // along the curve would put the line's points out of their order).
    std::optional<State> settled_near(const Vec3& near, std::optional<double> gap = std::nullopt) const {
        State x{};
        if (is_failure(QDB_GEO_GARLOT8(&area1_, Options(), near, x[0], x[1])) ||
            is_failure(QDB_GEO_GARLOT8(&area2_, Options(), near, x[2], x[3]))) {
            return std::nullopt;
        }
        // Feet on each area in turn move the point across the curve, not along it, where the parameters race
        // about the corner and a least change of all four slides it; Newton steps close in where they are slow.
        const SettlingTurn feet = [this](const AreaPoint& a1, const AreaPoint&,
                                         const State& at) -> std::optional<State> {
            State next = at;
            int status = 0;
            if (is_failure(QDB_GEO_GARLOT8(&area2_, Options(), a1.point, next[2], next[3]))) {
                return std::nullopt;
            }
            const Vec3 on2 = evaluated(area2_, Options(), next[2], next[3], status).point;
            if (is_failure(status) || is_failure(QDB_GEO_GARLOT8(&area1_, Options(), on2, next[0], next[1]))) {
                return std::nullopt;
            }
            return next;
        };
        const SettlingTurn newton = [](const AreaPoint& a1, const AreaPoint& a2, const State& at) {
            return meeting_step(a1, a2, at, std::nullopt);
        };
        if (!settled_by(area1_, area2_, settled_share * tolerance_, feet, x, marched_options) &&
            !settled_by(area1_, area2_, settled_share * tolerance_, newton, x, marched_options)) {
            // At the corner itself the derivatives of the round area span no plane: its feet alone stand.
            int code1 = 0;
            int code2 = 0;
            const Vec3 p1 = evaluated(area1_, marched_options, x[0], x[1], code1).point;
            const Vec3 p2 = evaluated(area2_, marched_options, x[2], x[3], code2).point;
            if (is_failure(code1) || is_failure(code2) || !(length(p1 - p2) < settled_share * tolerance_ * 100)) {
                return std::nullopt;
            }
        }
        if (exit_of(x) || (gap && length(curve_point(x).first - near) > 0.5 * *gap)) {
            return std::nullopt;
        }
        return x;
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

    /// The first parameter of `x` that lies beyond its range at an edge that is no seam, however little.
    std::optional<Exit> outside_edge(const State& x) const {
        for (std::size_t k = 0; k < x.size(); ++k) {
            const double low = bounds_[2 * k];
            const double high = bounds_[2 * k + 1];
            if ((x[k] < low || x[k] > high) && !seams_[k]) {
                return Exit{k, x[k] < low ? low : high};
            }
        }
        return std::nullopt;
    }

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

    /// Whether both areas' points at `x` lie within the length tolerance of each other.
    bool on_both(const State& x) const {
        int code1 = 0;
        int code2 = 0;
        const Vec3 p1 = evaluated(area1_, marched_options, x[0], x[1], code1).point;
        const Vec3 p2 = evaluated(area2_, marched_options, x[2], x[3], code2).point;
        return !is_failure(code1) && !is_failure(code2) && length(p1 - p2) <= tolerance_;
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
    /// The ring a corner's other branch is sought on: its smallest radius in length tolerances and its largest
    /// in the march's steps, the places on it and the halvings between two of them.
    static constexpr double corner_reach = 100;
    static constexpr double corner_steps = 8;
    static constexpr int corner_samples = 64;
    /// Each of those steps within the way back's cone is split into this many.
    static constexpr int behind_subdivisions = 16;
    static constexpr int corner_bisections = 30;
    /// The way the curve came crosses a corner's ring at least this near (a cosine) to straight behind.
    static constexpr double came_back = 0.9;
    /// A branch crossing a corner's ring within this share of its radius of the points marched is the way back: a
    /// fiftieth took the other generator of a plane nearly touching a slender cone, a degree from the way back, for it.
    static constexpr double way_back_share = 0.005;
    /// The points by a corner lie this much nearer to it each, down to this share of the length tolerance.
    static constexpr double corner_spacing = 4;
    static constexpr double nearest_corner_share = 0.1;
    /// The most corners a direction turns at.
    static constexpr int most_corners = 4;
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
    bool cut_ = false;                    ///< a direction ran out of steps
    bool leapt_ = false;                  ///< a step leapt farther than the curve it followed
    double orientation_ = 1;              ///< the sign that turns n2 x n1 along the line in the current direction
    bool touched_ = false;                ///< a direction ended at once where the areas' normals turned parallel
    std::array<bool, unknowns> seams_{};  ///< the parameters whose rectangle's edges are one line in space
};

}  // namespace

MarchOutcome march_curve(const Area& area1, const Area& area2, const RectanglePair& bounds, double step,
                         double tolerance, const State& seed, const Vec3& seed_point, const Vec3& seed_tangent) {
    March march(area1, area2, bounds, step, tolerance);
    std::optional<MarchedCurve> curve = march.run(seed, seed_point, seed_tangent);
    return {std::move(curve), march.touched()};
}

}  // namespace qvx::geo::meeting
