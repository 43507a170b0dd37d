// The road load models of EN 1991-2: tandem systems with lane loads (LM1, FLM1), the single axle (LM2), the
// service vehicle (LM4), the fatigue lorries (FLM2, FLM4) and vehicle (FLM3), and the pedestrian load.

#include <array>
#include <cmath>
#include <span>

#include "train_builder.h"

namespace qvx::d::trains {
namespace {

constexpr int fatigue_model_1 = 25;
constexpr int fatigue_model_2 = 26;

/// A tandem's wheels are 2 m apart, each on a square of 0.4 m; its axles 1.2 m apart.
constexpr float tandem_track = -2.0f;
constexpr float tandem_contact = 0.4f;
constexpr float tandem_spacing = 1.2f;

ItemShape tandem_axle() {
    return wheels(tandem_track, tandem_contact, tandem_contact, true);
}

// A fatigue lorry of EN 1991-2 Tables 4.6 and 4.7: axle spacings, frequent and equivalent axle loads, and
// wheel types (A, B, C of Table 4.8).
struct FatigueLorry {
    std::array<float, 4> spacings;
    std::array<float, 5> frequent;
    std::array<float, 5> equivalent;
    std::array<char, 5> wheels;
};

constexpr FatigueLorry fatigue_lorries[] = {
    {{4.5f}, {90, 190}, {70, 130}, {'A', 'B'}},
    {{4.2f, 1.3f}, {80, 140, 140}, {70, 120, 120}, {'A', 'B', 'B'}},
    {{3.2f, 5.2f, 1.3f, 1.3f}, {90, 180, 120, 120, 120}, {70, 150, 90, 90, 90}, {'A', 'B', 'C', 'C', 'C'}},
    {{3.4f, 6.0f, 1.8f}, {90, 190, 140, 140}, {70, 140, 90, 90}, {'A', 'B', 'B', 'B'}},
    {{4.8f, 3.6f, 4.4f, 1.3f}, {90, 180, 120, 110, 110}, {70, 130, 90, 80, 80}, {'A', 'B', 'C', 'C', 'C'}},
};

constexpr float fatigue_contact_length = 0.32f;

float wheel_contact_width(char wheel) {
    switch (wheel) {
        case 'A':
            return 0.22f;
        case 'B':
            return 0.54f;
        default:
            return 0.27f;
    }
}

}  // namespace

// FLM1 holds its lane load where LM1 holds the second lane's tandem (head P[2]) and has a single tandem.
void build_tandem_with_lane_load(TrainBuilder& builder) {
    const BuildContext& context = builder.context();
    const bool fatigue = builder.head().type == fatigue_model_1;
    const float lane_load = fatigue ? builder.head_value(2) : builder.head_value(3);
    const bool second_tandem = !fatigue && builder.head_value(2) != 0;

    TrainRecord& lane = builder.add(item_kind::lane_load, lane_load * context.factor * context.width, area(1.0f));
    lane.P[6] = 0;
    if ((builder.head().flags & 3) == 0) {
        lane.P[3] = builder.head_value(7);
    } else {
        lane.type = item_kind::lane_load + 4;
        lane.P[3] = 1.0f;
    }

    TrainRecord& first = builder.add(item_kind::axle, builder.head_value(1) * context.factor, tandem_axle());
    if (!second_tandem) {
        first.P[1] = context.position;
        first.P[2] = -context.position;
    }
    first.P[9] = -tandem_spacing / 2;
    const int first_axle = builder.count();
    builder.copy(first_axle, 1.0f).P[9] = tandem_spacing;
    if (!second_tandem) {
        return;
    }
    TrainRecord& second = builder.add(item_kind::axle, builder.head_value(2) * context.factor, tandem_axle());
    second.P[6] = 0;
    second.P[9] = -tandem_spacing;  // back beside the first tandem's leading axle
    second.P[15] = 3.0f;            // one notional lane aside
    builder.copy(builder.count(), 1.0f).P[9] = tandem_spacing;
}

// LM2: one axle of two wheels 2 m apart, turned by the angle head P[2] (radians).
void build_single_axle(TrainBuilder& builder) {
    const BuildContext& context = builder.context();
    const float angle = builder.head_value(2);
    const float across = std::cos(angle);
    const float along = std::sin(angle);
    TrainRecord& wheel =
        builder.add(item_kind::axle, 0.5f * context.factor * builder.head_value(1), wheels(0.0f, 0.6f, 0.35f));
    wheel.P[1] = across;
    wheel.P[2] = across;
    wheel.P[9] = -along;
    const float sign_value = context.factor * builder.head_value(context.side == 2 ? 0 : 1);
    TrainRecord& other = builder.copy(builder.count(), sign_value);
    other.P[1] = -across;
    other.P[2] = -across;
    other.P[9] = 2 * along;
}

// LM4 as a service vehicle: two axles of head P[0] and P[1], head P[2] apart, their wheels head P[3] apart.
void build_service_vehicle(TrainBuilder& builder) {
    if (builder.head_value(0) <= 0) {
        return;
    }
    const BuildContext& context = builder.context();
    const bool second_side = context.side == 2;
    const float leading = builder.head_value(second_side ? 1 : 0);
    const float trailing = builder.head_value(second_side ? 0 : 1);
    const ItemShape shape = wheels(-builder.head_value(3), 0.2f, 0.2f);
    constexpr float braking_share = 0.6f;
    TrainRecord& first = builder.add(item_kind::axle, leading * context.factor, shape);
    first.P[3] = braking_share * leading;
    first.P[9] = -0.5f * builder.head_value(2);
    TrainRecord& second = builder.add(item_kind::axle, trailing * context.factor, shape);
    second.P[3] = braking_share * trailing;
    second.P[9] = builder.head_value(2);
}

// FLM2 and FLM4: lorry 1 to 5 (head P[0]); on side 2 from the first axle on, otherwise from the last.
void build_fatigue_lorry(TrainBuilder& builder) {
    const int lorry_number = q::nint(builder.head_value(0));
    if (lorry_number < 1 || lorry_number > 5) {
        throw BuildAbandoned{};  // no such lorry: nothing is stored
    }
    const FatigueLorry& lorry = fatigue_lorries[lorry_number - 1];
    const auto& loads = builder.head().type == fatigue_model_2 ? lorry.frequent : lorry.equivalent;
    int axles = 0;
    while (axles < 5 && loads[static_cast<std::size_t>(axles)] != 0) {
        ++axles;
    }
    const BuildContext& context = builder.context();
    const bool forward = context.side == 2;
    for (int step = 0; step < axles; ++step) {
        const int axle = forward ? step : axles - 1 - step;
        const float offset =
            forward ? (axle == 0 ? 0.0f : lorry.spacings[axle - 1]) : (axle == axles - 1 ? 0.0f : lorry.spacings[axle]);
        TrainRecord& item =
            builder.add(item_kind::axle, loads[axle] * context.factor,
                        wheels(tandem_track, wheel_contact_width(lorry.wheels[axle]), fatigue_contact_length, true));
        item.P[9] = offset;
    }
}

// FLM3: two tandems of four axles at -4.2, -3.0, 3.0 and 4.2 m.
void build_fatigue_vehicle(TrainBuilder& builder) {
    const BuildContext& context = builder.context();
    const float axle_load = builder.head_value(0) != 0 ? builder.head_value(0) : builder.head_value(1);
    TrainRecord& first = builder.add(item_kind::axle, axle_load * context.factor, tandem_axle());
    const float across = std::max(0.0f, 0.5f * builder.head_value(2) - tandem_spacing);
    first.P[1] = across;
    first.P[2] = -across;
    first.P[3] = context.coefficient * across;
    first.P[9] = -4.2f;
    for (const float offset : {1.2f, 6.0f, 1.2f}) {
        builder.copy(1, 1.0f).P[9] = offset;
    }
}

void build_pedestrian_load(TrainBuilder& builder) {
    constexpr int pedestrian_kind = 19;
    builder.add(pedestrian_kind, builder.context().factor * builder.head_value(0));
}

}  // namespace qvx::d::trains
