// The points of a march between two areas: on both areas, settled onto them, and beyond a point where a
// normal vanishes.

#include <algorithm>
#include <cmath>

#include "area_march_state.h"
#include "qvx/geo/evaluation/area_evaluation.h"
#include "qvx/geo/evaluation/area_foot.h"
#include "qvx/geo/evaluation/area_meeting_forms.h"
#include "qvx/geo/numeric/vector_algebra.h"
#include "qvx/geo/storage/area_item.h"

namespace qvx::geo::meeting {

// The point is midway between the two areas' points. The tangent is not of unit length, and a zero
// one means there is none, which callers test before they use it as a heading. `orientation_`
// keeps it pointing along the whole line when the march's sense turns.
std::pair<Vec3, Vec3> March::curve_point(const State& x) const {
    int code1 = 0;
    int code2 = 0;
    const AreaPoint a1 = evaluated(area1_, marched_options, x[0], x[1], code1);
    const AreaPoint a2 = evaluated(area2_, marched_options, x[2], x[3], code2);
    // Where a normal vanishes the tangent is noise: the line's own shape through the points stands in.
    const bool noise = normal_vanishes(area1_, a1) || normal_vanishes(area2_, a2);
    return {(a1.point + a2.point) / 2.0, noise ? Vec3{} : orientation_ * cross(a2.normal, a1.normal)};
}

// An evaluation that had to be repaired counts as vanishing too, but one that failed does not: the
// march then treats the crossing as an ordinary bound.
bool March::vanishes_at(const State& x) const {
    int code1 = 0;
    int code2 = 0;
    const AreaPoint a1 = evaluated(area1_, marched_options, x[0], x[1], code1);
    const AreaPoint a2 = evaluated(area2_, marched_options, x[2], x[3], code2);
    return !is_failure(code1) && !is_failure(code2) &&
           (normal_vanishes(area1_, a1) || normal_vanishes(area2_, a2) || repaired(code1) || repaired(code2));
}

std::optional<std::pair<State, double>> March::past_vanishing_normal(const Vec3& from, const Vec3& heading,
                                                                     double reach) const {
    // A reach of zero would stay zero when multiplied, and the loop below would not end.
    if (!(length(heading) > 0) || !(reach > 0)) {
        return std::nullopt;
    }
    const Vec3 along = heading / length(heading);
    // Tries points farther and farther ahead until one as far as the march's step has been tried:
    // from a reach of 0.1 steps it tries 0.1, 0.4 and 1.6 steps.
    for (double ahead = reach;; ahead *= 4) {
        if (const std::optional<std::pair<State, double>> past = meeting_ahead(from, along, ahead)) {
            return past;
        }
        if (!(ahead < step_)) {
            return std::nullopt;
        }
    }
}

// Steps straight ahead in space, drops feet onto both areas and settles them to a common point.
// The number returned with the state is the sense, along n2 x n1, in which the march goes on from
// there.
std::optional<std::pair<State, double>> March::meeting_ahead(const Vec3& from, const Vec3& along, double reach) const {
    const Vec3 ahead = from + reach * along;
    State x{};
    if (is_failure(QDB_GEO_GARLOT8(&area1_, Options(), ahead, x[0], x[1])) ||
        is_failure(QDB_GEO_GARLOT8(&area2_, Options(), ahead, x[2], x[3]))) {
        return std::nullopt;
    }
    const SettlingTurn newton = [](const AreaPoint& a1, const AreaPoint& a2, const State& at) {
        return meeting_step(a1, a2, at, std::nullopt);
    };
    // A point outside the rectangles is refused even across a seam.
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
    // Settling may slide the point back, or onto another part of the curve. For a reach of 1 it
    // must have advanced more than 0.5 along the heading and lie within 2 of the start, with its
    // tangent line less than 60 degrees from the heading. A zero tangent gives 0 and is refused.
    if (!(dot(moved, along) > 0.5 * reach) || length(moved) > 2 * reach || !(std::fabs(going_on) > 0.5)) {
        return std::nullopt;
    }
    return std::pair{x, going_on > 0 ? 1.0 : -1.0};
}

// Finds the state on both areas nearest at hand to a point in space, trying feet first and Newton
// steps only if those do not settle. With `gap`, the point's distance from the corner, it also
// limits how far settling may move it.
std::optional<State> March::settled_near(const Vec3& near, std::optional<double> gap) const {
    State x{};
    if (is_failure(QDB_GEO_GARLOT8(&area1_, Options(), near, x[0], x[1])) ||
        is_failure(QDB_GEO_GARLOT8(&area2_, Options(), near, x[2], x[3]))) {
        return std::nullopt;
    }
    // Feet on each area in turn move the point across the curve, not along it, where the parameters race
    // about the corner and a least change of all four slides it; Newton steps close in where they are slow.
    const SettlingTurn feet = [this](const AreaPoint& a1, const AreaPoint&, const State& at) -> std::optional<State> {
        // One turn goes from the first area's point to its foot on the second, then from there
        // back to a foot on the first.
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
        // The areas' points may lie up to a hundred times farther apart here than the settling
        // asks for.
        if (is_failure(code1) || is_failure(code2) || !(length(p1 - p2) < settled_share * tolerance_ * 100)) {
            return std::nullopt;
        }
    }
    // For a gap of 0.4 the point may move at most 0.2, so it stays at least 0.2 from the corner
    // and cannot collapse onto it.
    if (exit_of(x) || (gap && length(curve_point(x).first - near) > 0.5 * *gap)) {
        return std::nullopt;
    }
    return x;
}

// A failed evaluation counts as not on both, which makes `direction` retry with a shorter step.
bool March::on_both(const State& x) const {
    int code1 = 0;
    int code2 = 0;
    const Vec3 p1 = evaluated(area1_, marched_options, x[0], x[1], code1).point;
    const Vec3 p2 = evaluated(area2_, marched_options, x[2], x[3], code2).point;
    return !is_failure(code1) && !is_failure(code2) && length(p1 - p2) <= tolerance_;
}

// Whether the state settled is not reported, so `direction` asks `on_both` afterwards. `held`
// names a parameter that must not move, as when a crossing has to stay on its edge.
void March::back_onto_areas(State& x, std::optional<std::size_t> held) const {
    const SettlingTurn newton = [held](const AreaPoint& a1, const AreaPoint& a2, const State& at) {
        return meeting_step(a1, a2, at, held);
    };
    settled_by(area1_, area2_, settled_share * tolerance_, newton, x, marched_options);
}

}  // namespace qvx::geo::meeting
