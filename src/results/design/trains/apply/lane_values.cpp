// The lane, station and lane values at a position along the lanes, and the ten load values of an item there.

#include <qvx/geo/evaluation/axis_frames.h>

#include <algorithm>
#include <cmath>

#include "application.h"
#include "qvx/d/train_formulas.h"

namespace qvx::d::apply {
namespace {

namespace word = application_word;
constexpr float tolerance = 0.001f;

// The lane is the first one ending beyond the position, so a position on a common border belongs
// to the following lane, and one past the last end to the last lane. The lanes must not be empty,
// since the result would then be -1.
int find_lane(const Application& a, float position) {
    for (std::size_t k = 0; k < a.lanes.size(); ++k) {
        if (a.lanes[k].end > position) {
            return static_cast<int>(k);
        }
    }
    return static_cast<int>(a.lanes.size()) - 1;
}

// Lowers span_state from 1 to 0 once a loaded span holds the position. Within the tolerance of a
// support two spans match: an unloaded first one does not end the search, so a loaded neighbour
// wins, and the skew is that of the last matching span tried.
void find_span(Application& a, bool skew_wanted, float position) {
    Placement& at = a.at;
    for (int i = 0; i <= a.last_span() && at.span_state > 0; ++i) {
        if (!(a.X(i) - tolerance < position && position < a.X(i + 1) + tolerance)) {
            continue;
        }
        if (skew_wanted) {
            // The floor keeps two supports at one place from dividing by zero. With supports at 20
            // and 40 and skews 0.1 and 0.3, position 25 gives v = 0.25 and a skew of 0.15.
            const float span = std::max(tolerance, a.X(i + 1) - a.X(i));
            const float v = (position - a.X(i)) / span;
            const float s0 = a.supports[static_cast<std::size_t>(i)].skew;
            at.skew = s0 + v * (a.supports[static_cast<std::size_t>(i) + 1].skew - s0);
        }
        at.span_state = std::min(at.span_state, 1 - a.loaded[static_cast<std::size_t>(i)]);
    }
}

void dynamic_factors(Application& a, const Lane& lane) {
    DynamicTrain train{a.type, a.head.flags, std::bit_cast<q::Word>(a.head.P[0])};
    if (std::max(lane.rail[1], lane.rail[2]) > 0) {
        train.flags |= 1 << 5;
    }
    // A word of the application replaces the default only when it is positive; zero and negative
    // values leave the default.
    const auto given = [&](int word, float otherwise) { return a.real(word) > 0 ? a.real(word) : otherwise; };
    const std::array<float, 8> lengths{given(word::dynamic_lengths, lane.parameter),
                                       given(word::dynamic_lengths + 1, a.loaded_length),
                                       given(word::dynamic_lengths + 2, a.influence_length),
                                       a.speed,
                                       a.head.P[10],
                                       a.head.P[11],
                                       a.head.P[12],
                                       a.head.P[13]};
    a.at.phi = QDB_LFT_PHI(train, lengths);
}

void apply_ranges(Application& a, float position) {
    // Without a covering range these start values give a left limit of -999 or less and a right
    // limit of 999 or more, which leaves no offset inside. The factors start at 1, so ranges with
    // 1.2 and 0.8 at one position give phi 1.2, 0.8, 1.2, 0.8.
    float upper = -999, lower = 999, largest = 1, smallest = 1;
    for (const LoadRange& range : a.ranges) {
        if (range.from - tolerance <= position && position <= range.to + tolerance) {
            upper = std::max(upper, std::max(range.limit_a, range.limit_b));
            lower = std::min(lower, std::min(range.limit_a, range.limit_b));
            largest = std::max(largest, range.factor);
            smallest = std::min(smallest, range.factor);
        }
    }
    Placement& at = a.at;
    at.left = std::min(at.left, upper);
    at.right = std::max(at.right, lower);
    at.phi = {largest, std::abs(smallest), largest, std::abs(smallest)};
}

Vec3f unit(int axis, float value) {
    Vec3f v;
    v[axis] = value;
    return v;
}

// The point and directions at `position`: on the axis, or without one on the path of parameters p1 to p5.
void place_geometry(Application& a, float position) {
    Placement& at = a.at;
    // Without an axis p4 and p5 scale the path and are not normalised: 0.6 and 0.8 at position 10
    // move the point 6 along ix and 8 along iy. The zero curvature keeps LOAD_VAL from adding a
    // centrifugal force.
    if (!a.with_axis) {
        const float p4 = a.real(word::first_parameter + 3), p5 = a.real(word::first_parameter + 4);
        at.point = {a.real(word::first_parameter), a.real(word::first_parameter + 1),
                    a.real(word::first_parameter + 2)};
        at.point[a.ix] += position * p4;
        at.point[a.iy] += position * p5;
        at.along = unit(a.ix, p4) + unit(a.iy, p5);
        at.across = unit(a.ix, p5) + unit(a.iy, -p4);
        at.tangent = at.along;
        at.normal = at.across;
        at.curvature = {};
        at.kappa = 0;
        return;
    }
    int status = 0;
    const geo::AxisPointf result = a.axis_at(at.station, {.curvature = true, .frenet = true, .frame = true}, status);
    at.kappa = result.curvature;
    at.tangent = result.frame.column(0);
    at.normal = result.frame.column(1);
    at.along = at.tangent;
    // With a skew of 0.2, one unit across also goes 0.2 back along the tangent. The skew must be
    // final here, which is why find_span runs before.
    at.across = at.normal - at.skew * at.tangent;
    at.curvature = at.kappa * result.frenet.column(1);
    const float p2 = a.real(word::first_parameter + 1), p3 = a.real(word::first_parameter + 2);
    at.point = result.point + p2 * at.across + p3 * result.frame.column(2);
    at.lateral += p2;
}

// The two wheel shares sum to 1. Mode 1 follows the eccentricity: 0.25 with a width of 2 gives
// 0.625 and 0.375. In the last two branches 5/9 goes to the side that lateral points to, and for a
// lateral of 0 to the right when kappa is not negative.
void wheel_split(Application& a, float item_width) {
    Placement& at = a.at;
    constexpr float larger = 5.0f / 9, smaller = 4.0f / 9;
    if (a.split_mode <= 0) {
        at.wheel_left = at.wheel_right = 0.5f;
    } else if (a.split_mode == 1 && item_width != 0) {
        const float l = a.real(word::eccentricity) / (item_width / 2);
        at.wheel_left = (1 + l) / 2;
        at.wheel_right = (1 - l) / 2;
    } else if (at.lateral < 0 || (at.lateral == 0 && at.kappa >= 0)) {
        at.wheel_left = smaller;
        at.wheel_right = larger;
    } else {
        at.wheel_left = larger;
        at.wheel_right = smaller;
    }
}

}  // namespace

// Fills a.at for one position and returns the station. The steps build on each other: the lane
// gives v, v gives the station and limits, ranges replace the dynamic factors set before them, and
// wheel_split reads the lateral offset and curvature that place_geometry leaves.
float SPUR_VAL(Application& a, int lane_index, bool skew_wanted, float position, const ItemPlace& item) {
    Placement& at = a.at;
    at = Placement{};
    // State 2 lies beyond the outer supports, 1 between them but in no loaded span, and 0 in a
    // loaded span.
    at.span_state = position < a.X(0) - tolerance || position > a.X(a.last_span() + 1) + tolerance ? 2 : 1;
    at.lane = lane_index >= 0 ? lane_index : find_lane(a, position);
    if (at.span_state == 1) {
        find_span(a, skew_wanted, position);
    }
    const Lane& lane = a.lanes[static_cast<std::size_t>(at.lane)];
    const float v = lane.end != lane.start ? (position - lane.start) / (lane.end - lane.start) : 0.0f;
    at.station = lane.start_station + v * (lane.end_station - lane.start_station);
    at.parameter = lane.parameter;
    dynamic_factors(a, lane);
    at.centre = lerp(lane.centre, v);
    at.left = lerp(lane.left, v);
    at.right = lerp(lane.right, v);
    if (a.has_ranges()) {
        apply_ranges(a, position);
    }
    at.lateral = at.centre + item.offset;
    at.lever = lerp(lane.lever, v);
    at.gradient = lerp(lane.gradient, v);
    if ((a.integer(word::options) & apply_option::centre_lines) == 0) {
        at.rail = lane.rail;
    }
    place_geometry(a, position);
    at.lane_factor = QDB_LFT_SLVAL(a.type, a.head.P, at.parameter);
    wheel_split(a, item.width);
    return at.station;
}

// Works on the placement in a.at, which SPUR_VAL has to fill first. Value 0 is the vertical load,
// 1 and 2 act along and across, 3 is the moment, 4 and 5 belong to the two edges or wheels, and 6
// to 9 are the horizontal forces and moments on ix and iy.
void LOAD_VAL(Application& a, const TrainRecord& item, const ItemPlace& place) {
    const float width = place.width;
    const Placement& at = a.at;
    const int flags = item.type;
    LoadValues& value = a.values;
    float e = (flags & 8) != 0 ? a.factors[0] : (flags & 1) != 0 ? a.factors[2] : a.factors[1];
    if (at.span_state >= 1) {
        e *= item.P[8];
    }
    if ((flags & 2) != 0) {
        e *= at.lane_factor;
    }
    if ((flags & 16) == 0) {
        e *= at.span_state == 0 ? at.phi[0] : at.phi[1];
    }
    const float largest = std::max(a.real(word::largest_factor), e);
    a.record[word::largest_factor] = std::bit_cast<q::Word>(largest);

    value[0] = e * item.P[0];
    if ((flags & 1) != 0 && width > 0) {
        value[0] /= width;
    }
    value[1] = item.P[3] * a.factors[4];
    if (a.side_bits == 2 || a.speed < 0) {
        value[1] = -value[1];
    }
    value[2] = item.P[4] * a.factors[5];
    value[3] = value[2] * item.P[5];

    const float c = at.across[a.ix] * at.curvature[a.ix] + at.across[a.iy] * at.curvature[a.iy];
    if (c != 0) {
        const float r = 1 / c;
        const float d = r - at.centre - place.offset;
        // Here r is the signed radius on the axis and d the one at the item: c = 0.002 and a total
        // offset of 2 give 500 and 498. An item close to the centre of the curve gets no
        // centrifugal force, since 1 / d would grow without bound.
        if (std::abs(d) > 0.001f * std::abs(r)) {
            const float k = 1 / d;
            if (k != 0) {
                const float centrifugal = QDB_LFT_FUG(a.type, a.head.flags, a.speed, k, at.parameter) *
                                          a.head.P[18] * a.factors[5];
                value[2] += centrifugal * item.P[6];
                value[3] += centrifugal * item.P[6] * item.P[7];
            }
        }
    }

    value[4] = value[5] = value[0];
    const float r18 = at.rail[1];
    const float spread = r18 != 0 ? at.left - at.right : std::abs(width);
    if (spread > 0) {
        if (width > 0) {
            // Edge values of a strip under load and moment: 10 with a moment of 12 over a spread
            // of 3 gives 10 + 8 = 18 and 10 - 8 = 2.
            value[4] = value[0] + 6 * value[3] / (spread * spread);
            value[5] = value[0] - 6 * value[3] / (spread * spread);
        } else if (width < 0 && r18 != 0) {
            const float g = at.gradient;
            float m = at.lever * value[2] + value[3] + value[0] * (g / std::sqrt(g * g + 1)) * item.P[7];
            // The sign of j picks the side for mode 2: that of the couple, or without one that of
            // the lane's centre against the middle of its limits. Close to zero it counts as
            // positive.
            float j = m != 0 ? m : at.centre - (at.left + at.right) / 2;
            if (std::abs(j) < 0.001f) {
                j = 0;
            }
            if (a.split_mode == 1) {
                m += a.real(word::eccentricity) * value[0];
            } else if (a.split_mode == 2) {
                m += value[0] * std::abs(width / 18) * (j >= 0 ? 1.0f : -1.0f);
            }
            // The rails share the vertical load and take the couple m as a pair of opposite loads; without a
            // vertical load the couple alone remains.
            const float couple = 6 * m / (spread * spread);
            // A load of 120 over a spread of 3 with m = 15 gives 50 and 30, whose mean times 3 is
            // again 120.
            value[4] = value[0] / spread + couple;
            value[5] = value[0] / spread - couple;
        } else if (width < 0) {
            value[4] = value[3] / spread + value[0] * at.wheel_left;
            value[5] = value[0] * at.wheel_right - value[3] / spread;
        }
    }
    value[6] = value[1] * at.tangent[a.ix] + value[2] * at.normal[a.ix];
    value[7] = value[1] * at.tangent[a.iy] + value[2] * at.normal[a.iy];
    value[8] = value[3] * at.tangent[a.ix];
    value[9] = value[3] * at.tangent[a.iy];
}

}  // namespace qvx::d::apply
