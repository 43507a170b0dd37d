// The march along the curve where two areas meet, by integrating the rates of their four parameters along it.

#include "area_march.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "area_march_state.h"
#include "qvx/geo/evaluation/area_evaluation.h"
#include "qvx/geo/evaluation/area_foot.h"
#include "qvx/geo/evaluation/area_meeting_forms.h"
#include "qvx/geo/numeric/ode_integration.h"
#include "qvx/geo/numeric/vector_algebra.h"
#include "qvx/geo/storage/area_item.h"

namespace qvx::geo::meeting {

void MarchDerivative::operator()(double /*t*/, std::span<const double> x, std::span<double> dx) {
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

March::March(const Area& area1, const Area& area2, const RectanglePair& bounds, double step, double tolerance)
    : area1_(area1),
      area2_(area2),
      bounds_(bounds),
      step_(step),
      tolerance_(tolerance),
      derivative_(area1, area2, tolerance) {
    for (std::size_t k = 0; k < seams_.size(); ++k) {
        const std::size_t first = k < 2 ? 0 : 4;
        const std::array<double, 4> rectangle{bounds[first], bounds[first + 1], bounds[first + 2], bounds[first + 3]};
        seams_[k] = edges_joined(k < 2 ? area1 : area2, rectangle, k % 2, tolerance);
    }
}

std::optional<MarchedCurve> March::run(const State& seed, const Vec3& seed_point, const Vec3& seed_tangent) {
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

void March::without_short_end_spans(std::vector<std::pair<Vec3, Vec3>>& marched) {
    const auto span = [&](std::size_t k) { return length(marched[k + 1].first - marched[k].first); };
    if (marched.size() > 2 && span(marched.size() - 2) < short_end_share * span(marched.size() - 3)) {
        marched.erase(marched.end() - 2);
    }
    if (marched.size() > 2 && span(0) < short_end_share * span(1)) {
        marched.erase(marched.begin() + 1);
    }
}

std::vector<std::pair<Vec3, Vec3>> March::direction(const State& seed, double sign) {
    std::vector<std::pair<Vec3, Vec3>> marched;
    // The states of the seed and of every marched point, in order.
    std::vector<State> states{seed};
    State x = seed;
    State dx{};
    // The march's sense along n2 x n1, which may turn where the curve passes a point where a normal
    // vanishes; the tangents kept point along the whole line, from the first direction's end to the second's.
    double sense = sign;
    orientation_ = 1;
    OdeControl control{step_, static_cast<double>(0.2f) * step_, ode_relative_error, ode_absolute_share * tolerance_};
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

double March::first_step(const State& seed) const {
    const std::optional<double> curvature = meeting_curvature(area1_, area2_, seed, marched_options);
    return curvature && *curvature * step_ > first_turn ? first_turn / *curvature : step_;
}

bool March::back_at_start(const Vec3& point, double farthest, double step) const {
    return farthest > closing_reach * step && length(point - start_.first) < step;
}

double March::step_within_sag(double step, const Vec3& from, const Vec3& to) const {
    const double turned = std::atan2(length(cross(from, to)), dot(from, to));
    const double sag = step * std::fabs(turned) / 8;
    const double most_sag = sag_share * tolerance_;
    const double shortest = shortest_share * step_;
    if (!(sag > most_sag)) {
        return sag > 0 ? std::min(2 * step, step * std::sqrt(most_sag / sag)) : 2 * step;
    }
    return step > shortest ? std::max(shortest, 0.9 * step * std::sqrt(most_sag / sag)) : step;
}

MarchOutcome march_curve(const Area& area1, const Area& area2, const RectanglePair& bounds, double step,
                         double tolerance, const State& seed, const Vec3& seed_point, const Vec3& seed_tangent) {
    March march(area1, area2, bounds, step, tolerance);
    std::optional<MarchedCurve> curve = march.run(seed, seed_point, seed_tangent);
    return {std::move(curve), march.touched()};
}

}  // namespace qvx::geo::meeting
