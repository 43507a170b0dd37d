// Road codes whose vehicles are built from constants: AASHTO, the Japan Road Association, AS 5100, BRO 2004,
// CAN/CSA-S6-06 with its Ontario variant, and SNIP 2.05.03-84 / GOST 52748-2007.

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <string>

#include "qvx/d/design_code.h"
#include "train_builder.h"

namespace qvx::d::trains {
namespace {

constexpr int truck_type = 8;           // HT: two axles
constexpr int stationary_traffic = 18;  // AS_S
constexpr int bro1 = 51, bro2 = 52, bro5 = 53;
constexpr int ontario_type = 58;

/// The AASHTO trucks' axles are 4.267 m (14 ft) apart, the variable rear spacing reaches 9.144 m (30 ft).
constexpr float truck_spacing = 4.267f;
constexpr float longest_rear_spacing = 9.144f;

std::string head_code(const TrainBuilder& builder) {
    return word_chars(std::bit_cast<Word>(builder.head_value(0)));
}

ItemShape width_and_p19(float width) {
    ItemShape shape;
    shape.width = width;
    shape.head_p19 = true;
    return shape;
}

ItemShape of_width(float width) {
    ItemShape shape;
    shape.width = width;
    return shape;
}

// The AASHTO lane load with the transverse force of the head.
void add_aashto_lane(TrainBuilder& builder, float value) {
    TrainRecord& lane = builder.add(1, value);
    lane.P[3] = value * builder.context().coefficient;
    lane.P[4] = builder.head_value(5);
    lane.P[5] = builder.head_value(6);
    lane.P[13] = 2 * builder.head_value(6);
}

TrainRecord& add_truck_axle(TrainBuilder& builder, float value, bool head_p19, float offset) {
    TrainRecord& axle = builder.add(0, value, wheels(-1.8f, 0.51f, 0.25f, head_p19));
    axle.P[3] = value * builder.context().coefficient;
    axle.P[9] = offset;
    return axle;
}

void add_two_axle_truck(TrainBuilder& builder, float weight, float removed) {
    if (builder.context().side == 2) {
        add_truck_axle(builder, 0.2f * weight, true, -truck_spacing);
        add_truck_axle(builder, 0.8f * weight, true, truck_spacing);
    } else {
        add_truck_axle(builder, 0.8f * weight, true, 0);
        add_truck_axle(builder, 0.2f * weight, true, truck_spacing);
    }
    if (removed != 0) {
        TrainRecord& removal = builder.add(1, removed);
        removal.P[9] = -truck_spacing - builder.head_value(3);
        removal.P[10] = 2 * builder.head_value(3) + truck_spacing;
    }
}

void add_three_axle_truck(TrainBuilder& builder, float weight, float removed) {
    const float d = builder.context().side == 2 ? -1.0f : 1.0f;
    const float beyond = builder.head_value(3);
    if (removed != 0) {
        TrainRecord& removal = builder.add(1, removed);
        removal.P[9] = d * std::abs(beyond + truck_spacing);
        removal.P[10] = -removal.P[9];
    }
    add_truck_axle(builder, 0.2f * weight, true, truck_spacing * d);
    add_truck_axle(builder, 0.8f * weight, true, -truck_spacing * d);
    TrainRecord& variable = builder.add(1, removed);
    variable.P[10] = d < 0 ? truck_spacing : -longest_rear_spacing;
    variable.P[11] = d < 0 ? longest_rear_spacing : -truck_spacing;
    add_truck_axle(builder, 0.8f * weight, false, 0);
    if (removed != 0 && beyond > 0) {
        builder.add(1, removed).P[10] = -d * std::abs(beyond);
    }
}

// A group of axle lines of the heavy load platform, four wheels a line, 1.8 m apart.
void add_platform_lines(TrainBuilder& builder, float wheel, float first_offset) {
    constexpr float outer = 4.5f / 2 - 0.25f;
    constexpr float inner = outer - 0.9f;
    for (int line = 0; line < 8; ++line) {
        bool first_wheel = true;
        for (const float across : {outer, inner, -inner, -outer}) {
            TrainRecord& item = builder.add(0, wheel, wheels(0.0f, 0.5f, 0.4f, true));
            item.P[1] = item.P[2] = across;
            if (first_wheel) {
                item.P[9] = line == 0 ? first_offset : 1.8f;
            }
            first_wheel = false;
        }
    }
}

// The axles of the BRO types: kind, the head value of the load (0 or 1) and the offset in units of σ.
struct BroAxle {
    int kind;
    int load;
    float offset;
};

// The CAN/CSA-S6-06 truck: axle factors of the weight, by code variant.
struct CanadianTruck {
    int axle_kind;
    std::array<float, 5> factors;
};

CanadianTruck canadian_truck(int type, bool with_lane) {
    if (type == ontario_type) {
        return with_lane ? CanadianTruck{16, {0.064f, 0.1792f, 0.1792f, 0.224f, 0.1536f}}
                         : CanadianTruck{0, {0.08f, 0.224f, 0.224f, 0.28f, 0.192f}};
    }
    return with_lane ? CanadianTruck{16, {0.064f, 0.16f, 0.16f, 0.224f, 0.192f}}
                     : CanadianTruck{0, {0.08f, 0.2f, 0.2f, 0.28f, 0.24f}};
}

}  // namespace

// AASHTO H and HS lane loadings: the lane load and the concentrated load, twice for continuous spans.
void build_aashto_lane(TrainBuilder& builder) {
    const float f = builder.context().factor;
    add_aashto_lane(builder, builder.head_value(2) * f);
    const float concentrated = builder.head_value(1) * f;
    TrainRecord& load = builder.add(0, concentrated, width_and_p19(builder.head_value(14)));
    load.P[3] = concentrated * builder.context().coefficient;
    const float spacing = builder.head_value(3);
    if (spacing > 0) {
        load.P[9] = -0.5f * spacing;
        builder.copy(2, concentrated).P[9] = spacing;
    }
}

// AASHTO HT and HST: a truck in its lane load, the lane load taken out under it (not for a negative head P[3]).
void build_aashto_truck(TrainBuilder& builder) {
    const BuildContext& context = builder.context();
    const float weight = builder.head_value(1) * context.factor;
    const float lane = builder.head_value(2) * context.factor;
    const float removed = builder.head_value(3) < 0 ? 0.0f : -lane;
    if (lane > 0) {
        add_aashto_lane(builder, lane);
    }
    if (builder.head_value(4) != 0) {
        builder.add(49, -builder.head_value(4) * context.factor * context.width).P[7] = 0;
    }
    if (builder.head().type == truck_type) {
        add_two_axle_truck(builder, weight, removed);
    } else {
        add_three_axle_truck(builder, weight, removed);
    }
}

// The T load of the Japan Road Association: one or two T loads of two wheels side by side in the lane.
void build_jra_t_load(TrainBuilder& builder) {
    int wheel_kind = 0;
    if (head_code(builder) == "B   ") {
        TrainRecord& head = builder.head_entry();
        if (head.P[3] == 0) {
            wheel_kind = 2;
        } else {
            head.P[1] = std::abs(head.P[1]) * std::min(1.5f, 0.875f + std::abs(head.P[3]) / 32);
        }
    }
    constexpr float t_load_width = 2.75f;
    const int loads = std::clamp(truncated(builder.head_value(14) / t_load_width + 0.01f), 1, 2);
    const float wheel = 0.5f * std::abs(builder.head_value(1)) * builder.context().factor;
    for (int load = 0; load < loads; ++load) {
        const float centre = (static_cast<float>(load) - 0.5f * static_cast<float>(loads - 1)) * t_load_width;
        for (const float across : {centre - 0.875f, centre + 0.875f}) {
            TrainRecord& item = builder.add(wheel_kind, wheel, wheels(0.0f, 0.5f, 0.2f, true));
            item.P[1] = item.P[2] = across;
        }
    }
}

// The L load of the Japan Road Association: the lane load, and the load over the length head P[3].
void build_jra_l_load(TrainBuilder& builder) {
    const float f = builder.context().factor;
    const float b = builder.context().width;
    const float lane = builder.head_value(1);
    builder.add(lane >= 0 ? 1 : 3, std::abs(lane) * f * b);
    if (builder.head_value(2) != 0) {
        TrainRecord& load = builder.add(1, f * builder.head_value(2) * b);
        load.P[9] = -0.5f * builder.head_value(3);
        load.P[10] = builder.head_value(3);
    }
}

void build_as5100_axle(TrainBuilder& builder) {
    const float value = builder.context().factor * builder.head_value(0);
    TrainRecord& axle = builder.add(0, value, wheels(-std::abs(builder.head_value(14)), 0.4f, 0.25f));
    axle.P[3] = value * builder.context().coefficient;
}

// AS 5100 moving (AS_M) and stationary (AS_S) traffic: the lane load and four groups of three axles.
void build_as5100_traffic(TrainBuilder& builder) {
    const int offset_kind = builder.head().type == stationary_traffic ? 16 : 0;
    const float f = builder.context().factor;
    const float sigma = builder.context().sign;
    TrainRecord& lane = builder.add(offset_kind + 5, builder.head_value(2) * f, of_width(builder.head_value(14)));
    lane.P[3] = 1.0f;
    lane.P[5] = builder.head_value(6);
    lane.P[6] = 0.5f * builder.head_value(6);
    builder.add(offset_kind, f * builder.head_value(1) / 3, wheels(-2.0f, 0.4f, 0.2f, true));
    const float variable = builder.head_value(3);
    const float spacings[] = {1.25f, 1.25f, 3.75f, 1.25f, 1.25f, 0, 1.25f, 1.25f, 5.0f, 1.25f, 1.25f};
    for (const float spacing : spacings) {
        TrainRecord& axle = builder.copy(2, 1.0f);
        if (spacing != 0) {
            axle.P[9] = spacing * sigma;
        } else if (variable != 0) {
            axle.P[9] = variable * sigma;
        } else {
            axle.P[9] = 6.25f * sigma;
            axle.type = offset_kind + 512;
        }
    }
}

// The heavy load platform of AS 5100: two groups of eight lines of four wheels.
void build_heavy_load_platform(TrainBuilder& builder) {
    const float wheel = builder.context().factor * 10 * builder.head_value(0) / 64;
    add_platform_lines(builder, wheel, 0);
    const float gap = builder.head_value(1);
    if (gap == 0) {
        TrainRecord& spacer = builder.add(1, 0);
        spacer.P[10] = 6;
        spacer.P[11] = 15;
    }
    add_platform_lines(builder, wheel, gap != 0 ? gap : 1.8f);
}

void build_bro(TrainBuilder& builder) {
    static constexpr BroAxle bro1_axles[] = {{0, 1, 0}, {0, 1, -1.5f}, {512, 1, 7.5f}};
    static constexpr BroAxle bro2_axles[] = {{0, 1, 0}};
    static constexpr BroAxle bro5_axles[] = {{0, 1, 0},       {0, 1, -1.5f}, {512, 1, 7.5f},
                                             {512, 1, 11.5f}, {0, 1, -1.5f}, {512, 1, 7.5f}};
    static constexpr BroAxle brof_axles[] = {{0, 0, 0}, {0, 0, 1.5f}, {512, 1, 6}, {0, 1, 2}};
    const int type = builder.head().type;
    const float f = builder.context().factor;
    const float sigma = builder.context().sign;
    if (type == bro1 || type == bro5) {
        TrainRecord& lane = builder.add(5, builder.head_value(2) * f, of_width(builder.head_value(14)));
        if (type == bro1) {
            lane.P[3] = builder.context().coefficient;
        }
    }
    const std::span<const BroAxle> axles = type == bro1   ? std::span<const BroAxle>(bro1_axles)
                                           : type == bro2 ? std::span<const BroAxle>(bro2_axles)
                                           : type == bro5 ? std::span<const BroAxle>(bro5_axles)
                                                          : std::span<const BroAxle>(brof_axles);
    for (std::size_t index = 0; index < axles.size(); ++index) {
        const BroAxle& axle = axles[index];
        TrainRecord& item = builder.add(axle.kind, builder.head_value(axle.load) * f, wheels(-2.0f, 0.6f, 0.2f));
        item.P[9] = axle.offset * sigma;
        // The fourth axle of BRO5, at a variable distance (kind 512), also carries P[10] to P[12].
        if (type == bro5 && index == 3) {
            item.P[10] = 50 * sigma;
            item.P[11] = -1.5f * sigma;
            item.P[12] = 6 * sigma;
        }
    }
}

// CAN/CSA-S6-06 and its Ontario variant: the truck of five axles (CL1; CL2 four, CL3 three), or the
// maintenance vehicle MV.
void build_canadian_truck(TrainBuilder& builder) {
    const BuildContext& context = builder.context();
    const float weight = builder.head_value(1) * context.factor;
    const std::string code = head_code(builder);
    if (code == "MV  ") {
        builder.add(64, 0.3f * weight, wheels(-1.6f, 0.25f, 0.15f, true));
        builder.add(64, 0.7f * weight, wheels(-1.6f, 0.25f, 0.15f, true)).P[9] = 2.0f * context.sign;
        return;
    }
    const bool with_lane = builder.head_value(2) != 0;
    if (with_lane) {
        builder.add(17, builder.head_value(2) * context.factor, of_width(3.0f));
    }
    const CanadianTruck truck = canadian_truck(builder.head().type, with_lane);
    const int axles = code == "CL3 " ? 3 : code == "CL2 " ? 4 : 5;
    const float offsets[] = {0, 3.6f, 1.2f, 6.6f, 6.6f};
    for (int axle = 0; axle < axles; ++axle) {
        const float contact_width = axle == 0 ? 0.25f : 0.6f;
        TrainRecord& item = builder.add(truck.axle_kind, truck.factors[static_cast<std::size_t>(axle)] * weight,
                                        wheels(-1.8f, contact_width, 0.25f, true));
        item.P[9] = offsets[axle] * context.sign;
    }
}

// The AK load of SNIP and GOST: a lane load and a tandem; without a tandem the head has no force direction.
void build_ak_load(TrainBuilder& builder) {
    const float f = 0.98f * builder.context().factor;
    if (builder.head_value(2) > 0) {
        builder.add(1, builder.head_value(2) * f, wheels(-1.9f, 0.6f, 0.0f));
    }
    if (builder.head_value(1) == 0) {
        builder.head_entry().flags &= ~3;
        return;
    }
    for (const float offset : {-0.75f, 1.5f}) {
        builder.add(0, builder.head_value(1) * f, wheels(-1.9f, 0.6f, 0.2f, true)).P[9] = offset;
    }
}

// The HK load of SNIP and GOST: head P[1] vehicles of four axles, 12 m apart.
void build_hk_load(TrainBuilder& builder) {
    if (builder.head_value(2) <= 0) {
        return;
    }
    const int vehicles = q::nint(builder.head_value(1));
    const float axle = builder.head_value(2) * builder.context().factor;
    for (int vehicle = 0; vehicle < vehicles; ++vehicle) {
        for (const float offset : {vehicle == 0 ? -1.8f : 12.0f, 1.2f, 1.2f, 1.2f}) {
            builder.add(0, axle, wheels(-2.7f, 0.8f, 0.2f, true)).P[9] = offset;
        }
    }
}

}  // namespace qvx::d::trains
