// The railway load models: LM 71 (and LM 71 with standard maintenance), the heavy loads SW/0, SW/2 and their
// DS 804 counterparts, the high-speed models HSLM-A and HSLM-B, BS 5400 railway loading and the railway
// traffic of the Australian code. Every item with a width stands on the two rails at the track gauge.

#include <qvx/q/text.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <string>

#include "qvx/d/design_code.h"
#include "train_builder.h"

namespace qvx::d::trains {
namespace {

constexpr int longitudinal_kind = 2053;
constexpr int point_kind = 2048;
constexpr int distributed_kind = 2049;
constexpr int bogie_kind = 1024;
constexpr int head_flag_narrow_range = 64;

/// The stretch of LM 71's four point loads: 6.4 m, the loads 1.6 m apart about its middle.
constexpr float point_load_stretch = 6.4f;
constexpr float point_load_spacing = 1.6f;
/// From this distribution length on, the point loads are a distributed load over their stretch.
constexpr float longest_point_distribution = 0.8f;
/// Four loads of Q spread over 6.4 m give 0.625 Q per metre; the code's tables use 0.624.
constexpr float spread_point_share = 0.624f;

float rail_width(const TrainBuilder& builder) {
    return -std::abs(builder.head_value(14));
}

// The transverse range (p1, p2) of the vertical loads: narrow about the track's middle with head flag 64.
std::pair<float, float> vertical_range(const TrainBuilder& builder) {
    if ((builder.head().flags & head_flag_narrow_range) != 0) {
        const float reach = std::abs(rail_width(builder)) / 18;
        return {reach, -reach};
    }
    const float reach = std::abs(builder.context().position);
    return {reach, -reach};
}

void place(TrainRecord& item, std::pair<float, float> range, const TrainBuilder& builder) {
    item.P[1] = range.first;
    item.P[2] = range.second;
    item.P[8] = builder.head_value(19);
}

ItemShape on_rails(float width, bool with_area = false) {
    ItemShape shape;
    shape.width = width;
    if (with_area) {
        shape.area_factor = 1.0f;
    }
    return shape;
}

// The nosing force on the rail of its sign's side, at least at its full value.
void add_nosing_force(TrainBuilder& builder) {
    const float nosing = builder.head_value(3);
    if (nosing == 0) {
        return;
    }
    TrainRecord& item = builder.add(point_kind, 0, on_rails(0.0f));
    const float rail = 0.5f * std::abs(rail_width(builder));
    item.P[1] = item.P[2] = nosing > 0 ? rail : -rail;
    item.P[4] = std::max(1.0f, builder.context().factor) * nosing;
    item.P[5] = 0;
}

// LM 71's distributed load taken out under its point loads.
void remove_under_point_loads(TrainBuilder& builder, int distributed, std::pair<float, float> range) {
    TrainRecord& removal = builder.copy(distributed, -builder.context().factor * builder.head_value(2));
    place(removal, range, builder);
    removal.P[9] = -point_load_stretch / 2;
    removal.P[10] = point_load_stretch;
}

void add_point_loads(TrainBuilder& builder, std::pair<float, float> range, int distributed) {
    const float f = builder.context().factor;
    const float g = rail_width(builder);
    const float point = f * builder.head_value(1);
    const float spread = builder.head_value(0);
    if (spread >= longest_point_distribution) {
        TrainRecord& item = builder.add(
            distributed_kind, f * (spread_point_share * builder.head_value(1) - builder.head_value(2)), on_rails(g));
        place(item, range, builder);
        item.P[9] = -point_load_stretch / 2;
        item.P[10] = point_load_stretch;
        return;
    }
    remove_under_point_loads(builder, distributed, range);
    // Behind the removal the reference point stands at the stretch's end, 3.2 m ahead; the loads stand at
    // -2.4, -0.8, 0.8 and 2.4.
    constexpr float to_first_load = -point_load_stretch / 2 - 1.5f * point_load_spacing;
    for (int load = 0; load < 4; ++load) {
        const float to_load = load == 0 ? to_first_load : point_load_spacing;
        if (spread == 0) {
            place(builder.add(point_kind, point, on_rails(g)), range, builder);
            builder.last().P[9] = to_load;
            continue;
        }
        const float shares[] = {0.25f, 0.5f, 0.25f};
        const float offsets[] = {to_load - (load == 0 ? spread : 2 * spread), spread, spread};
        for (int part = 0; part < 3; ++part) {
            TrainRecord& item = builder.add(point_kind, shares[part] * point, on_rails(g));
            place(item, range, builder);
            item.P[9] = offsets[part];
        }
    }
}

// HSLM-A: the universal trains A1 to A10 of EN 1991-2 Table E.4.
constexpr std::array<float, 10> bogie_spacings = {2.0f, 3.5f, 2.0f, 3.0f, 2.0f, 2.0f, 2.0f, 2.5f, 2.0f, 2.0f};
constexpr std::array<int, 10> intermediate_coaches = {18, 17, 16, 15, 14, 13, 13, 12, 11, 11};

struct Axle {
    int kind;
    float offset;
};

void add_hslm_a(TrainBuilder& builder, int train, float value, float width) {
    const float d = bogie_spacings[static_cast<std::size_t>(train - 1)];
    const int coaches = intermediate_coaches[static_cast<std::size_t>(train - 1)];
    const float coach = builder.head_value(3);
    const float end_coach_rest = coach - 1.7625f - 1.5f * d;
    std::vector<Axle> axles = {{bogie_kind, 0},      {0, 3.0f}, {0, 11.0f},         {0, 3.0f},
                               {bogie_kind, 3.525f}, {0, d},    {0, end_coach_rest}};
    for (int intermediate = 0; intermediate < coaches; ++intermediate) {
        axles.push_back({bogie_kind, d});
        axles.push_back({0, coach - d});
    }
    const Axle tail[] = {{bogie_kind, d}, {0, end_coach_rest}, {0, d},   {bogie_kind, 3.525f},
                         {0, 3.0f},       {0, 11.0f},          {0, 3.0f}};
    axles.insert(axles.end(), std::begin(tail), std::end(tail));
    const float sigma = builder.context().sign;
    for (std::size_t index = 0; index < axles.size(); ++index) {
        TrainRecord& item = builder.add(axles[index].kind, value, on_rails(width));
        if (index > 0) {
            item.P[9] = sigma * axles[index].offset;
        }
    }
}

}  // namespace

// LM 71 and LM 71 with standard maintenance: the distributed load of head P[2] and four point loads of head
// P[1], spread over head P[0] each (from 0.8 m on, over their whole stretch).
void build_lm71(TrainBuilder& builder) {
    const float f = builder.context().factor;
    const float g = rail_width(builder);
    if (builder.head_value(7) != 0 || builder.head_value(5) != 0) {
        builder.add(longitudinal_kind, 0, on_rails(g, true)).P[3] = f * builder.head_value(7);
    }
    add_nosing_force(builder);
    const auto range = vertical_range(builder);
    place(builder.add(distributed_kind, f * builder.head_value(2), on_rails(g)), range, builder);
    const int distributed = builder.count();
    if (builder.head_value(1) <= 0) {
        return;
    }
    add_point_loads(builder, range, distributed);
}

// SW/0 and SW (types 39, 32): two stretches of 15 m, 5.3 m apart; SW/2 and SSW (40, 33): 25 m, 7 m apart.
void build_heavy_rail(TrainBuilder& builder) {
    const int type = builder.head().type;
    const bool short_stretches = type == 32 || type == 39;
    const float stretch = short_stretches ? 15.0f : 25.0f;
    const float gap = short_stretches ? 5.3f : 7.0f;
    const auto range = short_stretches ? vertical_range(builder) : std::pair{0.0f, 0.0f};
    add_nosing_force(builder);
    const BuildContext& context = builder.context();
    TrainRecord& first =
        builder.add(distributed_kind, context.factor * builder.head_value(1), on_rails(rail_width(builder), true));
    place(first, range, builder);
    first.P[3] = context.coefficient * context.factor;
    first.P[9] = -(stretch + 0.5f * gap);
    first.P[10] = stretch;
    builder.copy(builder.count(), 1.0f).P[9] = gap;
}

// HSLM-A ("A1" to "A10" in head P[0]) and HSLM-B (head P[2] point forces head P[3] apart).
void build_high_speed(TrainBuilder& builder) {
    const float value = builder.context().factor * builder.head_value(1);
    const float width = rail_width(builder);
    const std::string code = word_chars(std::bit_cast<Word>(builder.head_value(0)));
    const int train = code.front() == 'A' ? truncated(q::number_of_text(code)) : 0;
    if (train >= 1) {
        add_hslm_a(builder, std::min(train, 10), value, width);
        return;
    }
    const int forces = q::nint(builder.head_value(2));
    for (int force = 0; force < forces; ++force) {
        TrainRecord& item = builder.add(0, value, on_rails(width));
        if (force > 0) {
            item.P[9] = builder.context().sign * builder.head_value(3);
        }
    }
}

// BS 5400 railway loading: the load of head P[2] everywhere, the concentrated load head P[0], and head P[1]
// over 100 m ahead of it; behind it the stretch carries head P[2] again.
void build_bs5400_railway(TrainBuilder& builder) {
    const BuildContext& context = builder.context();
    const float f = context.factor;
    const float g = rail_width(builder);
    TrainRecord& everywhere = builder.add(1, f * builder.head_value(2), on_rails(g));
    everywhere.P[3] = context.coefficient * f;
    everywhere.P[5] = builder.head_value(6);
    everywhere.P[6] = 0.5f * builder.head_value(6);
    builder.add(0, f * builder.head_value(0), on_rails(g));
    if (builder.head_value(1) == builder.head_value(2)) {
        return;
    }
    TrainRecord& behind = builder.add(1, f * builder.head_value(2), on_rails(g));
    behind.P[9] = -100;
    behind.P[10] = 100;
    builder.add(1, f * (builder.head_value(1) - builder.head_value(2)), on_rails(g)).P[10] = 100;
}

// The railway traffic of the Australian code: the single axle and groups of four axles of head P[0].
void build_australian_railway(TrainBuilder& builder) {
    const BuildContext& context = builder.context();
    const float f = context.factor;
    const float g = rail_width(builder);
    const float sigma = context.sign;
    TrainRecord& longitudinal = builder.add(5, 0, on_rails(g));
    longitudinal.P[3] = context.coefficient * f;
    longitudinal.P[5] = builder.head_value(6);
    longitudinal.P[6] = 0.5f * builder.head_value(6);
    builder.add(0, f * builder.head_value(1), on_rails(g)).P[8] = builder.head_value(19);
    const float group_axle = f * builder.head_value(0);
    TrainRecord& first = builder.add(0, group_axle, on_rails(g));
    first.P[8] = builder.head_value(19);
    first.P[9] = 2.0f * sigma;
    const int group = builder.count();
    const auto axle = [&](float offset) { builder.copy(group, group_axle).P[9] = offset * sigma; };
    axle(1.7f);
    const int repetitions = q::nint(builder.head_value(2));
    const float pitch = builder.head_value(3);
    for (int repetition = 0; repetition < repetitions; ++repetition) {
        axle(1.1f);
        axle(1.7f);
        if (pitch != 0) {
            axle(std::max(2.0f, pitch - 4.5f));
        } else {
            TrainRecord& gap = builder.add(1, 0);
            gap.P[10] = 7.5f * sigma;
            gap.P[11] = 15.5f * sigma;
            builder.copy(group, group_axle);
        }
        axle(1.7f);
    }
}

}  // namespace qvx::d::trains
