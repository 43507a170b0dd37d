// Where a marched curve leaves the parameter rectangles, and its end on the edge it crossed.

#include <algorithm>
#include <cmath>

#include "area_march_state.h"
#include "qvx/geo/evaluation/area_evaluation.h"
#include "qvx/geo/evaluation/area_foot.h"
#include "qvx/geo/evaluation/area_meeting_forms.h"
#include "qvx/geo/numeric/vector_algebra.h"
#include "qvx/geo/storage/area_item.h"

namespace qvx::geo::meeting {

// Compares parameters alone and passes over seams, so it also reports a state that has grazed past
// an edge by less than the length tolerance, which `exit_of` lets pass. The first parameter found
// outside is the one returned.
std::optional<March::Exit> March::outside_edge(const State& x) const {
    for (std::size_t k = 0; k < x.size(); ++k) {
        // Each parameter's bounds stand side by side: parameter 2, the first of the second area,
        // has its low at index 4 and its high at 5.
        const double low = bounds_[2 * k];
        const double high = bounds_[2 * k + 1];
        if ((x[k] < low || x[k] > high) && !seams_[k]) {
            return Exit{k, x[k] < low ? low : high};
        }
    }
    return std::nullopt;
}

// Seams count here too, since the march must stop at them to change sides. A state beyond a bound
// by no more than the tolerance in space is still inside.
std::optional<March::Exit> March::exit_of(const State& x) const {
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

bool March::beyond_in_space(const State& x, std::size_t k, double bound) const {
    const Area& area = k < 2 ? area1_ : area2_;
    const std::size_t first = k < 2 ? 0 : 2;
    // Only parameter k moves to the bound, so the distance between the two points is what the
    // overrun is worth in space: near a pole a large overrun in angle may be almost no length.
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

State March::end_on_bound(const Exit& exit, const std::vector<State>& states, std::size_t from,
                          std::vector<std::pair<Vec3, Vec3>>& marched) const {
    // `states[0]` is the seed or the state that stands for it, and `states[j]` belongs to
    // `marched[j - 1]`. The walk back finds the first state beyond the bound but stops after
    // `from`, so it never reaches over the last seam or pole crossed.
    std::size_t first_beyond = states.size() - 1;
    while (first_beyond > from + 1 && exit.beyond(states[first_beyond - 1], bounds_)) {
        --first_beyond;
    }
    const State& inside = states[first_beyond - 1];
    const State& outside = states[first_beyond];
    const std::size_t k = exit.parameter;
    // With the bound at 1, inside at 0.9 and outside at 1.3 the share is 0.25. Where the walk back
    // stopped at a state already beyond the bound the share would be negative, and is held at 0.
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
    // Set exactly, free of the interpolation's rounding, then held while the other three
    // parameters settle.
    crossing[k] = exit.bound;
    back_onto_areas(crossing, k);
    marched.push_back(curve_point(crossing));
    return crossing;
}

}  // namespace qvx::geo::meeting
