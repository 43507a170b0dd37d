// Braking and traction forces that grow with the loaded length, lane loads that fall with it, and the lane
// factors of the Japanese loads, by train type.

#include <algorithm>
#include <bit>
#include <cmath>
#include <initializer_list>

#include "qvx/d/design_code.h"
#include "qvx/d/train_formulas.h"

namespace qvx::d {
namespace {

// Computes a force per length and a lane load from a train type, its head values and two lengths.
// QDB_LFT_ALVAL bundles these with the country and year of the design code into Inputs, and the
// first entry of length_rules that lists the type supplies the function that does the sum. Those
// functions keep no state, and several read P[7] either as a coefficient or as a force, depending
// on its magnitude. QDB_LFT_SLVAL stands apart and handles two types by itself.
constexpr int spain = 34;
constexpr int united_kingdom = 44;
constexpr int hong_kong = 852;
constexpr int israel = 972;

/// A coefficient P[7] up to this magnitude scales the force; above it, it is the force per length itself.
constexpr float largest_coefficient = 4.0f;

struct Inputs {
    int type;
    TrainHead P;
    float Lt;  ///< the total lane length
    float L;   ///< the loaded length
    int country;
    int year;
    // The magnitude decides between coefficient and force, so the sign of P[7] stays free to carry
    // a meaning of its own, as in lm71_braking.
    float b() const { return std::abs(P[7]); }
};

/// A force over the total lane length, 0 for a length of 0 or below.
float per_length(float force, float length) {
    return length > 0 ? force / length : 0.0f;
}

/// Load model 1: 0.6 of the tandem plus 10 % of the lane load, at least 180 αQ1, at most 900 kN.
LengthLoads lm1(const Inputs& in) {
    constexpr float smallest_class = 201;
    if (in.P[0] < smallest_class) {
        return {};
    }
    const float per_metre = 0.1f * in.P[3] * in.P[14];
    // Without a length the tandem's share cannot be spread, so the lane's share alone is returned,
    // without the limits below.
    if (in.Lt <= 0) {
        return {per_metre, 0};
    }
    // With P[0] = P[1] = 300, P[3] = 9, P[14] = 3 and Lt = 10 the lane gives 27 and the tandem
    // 360. The sum of 387 lies between 180 and 900, so a P[7] of 1 yields 38.7 per length.
    const float force = std::max(180 * in.P[1] / in.P[0], per_metre * in.Lt + 1.2f * in.P[1]);
    const float limit = in.b() <= largest_coefficient ? 900 * in.b() : in.b();
    return {std::min(limit, force) / in.Lt, 0};
}

LengthLoads lm4(const Inputs& in) {
    // The curve meets the constant at L = 10, where 2 + 120 / 40 is 5, and reaches its floor of
    // 2.5 at L = 210.
    return {0, in.L <= 10 ? 5.0f : std::max(2.5f, 2 + 120 / (in.L + 30))};
}

LengthLoads slw_and_lorries(const Inputs& in) {
    if (in.country == spain) {
        return {per_length(in.P[7] * std::min(900.0f, std::max(140.0f, 60 * in.P[14] * in.Lt)), in.Lt), 0};
    }
    // The vehicle takes up 6 of the length; the result is spread over what remains.
    const float beyond_vehicle = std::max(0.0f, in.Lt - 6);
    const float lane_force = 0.25f * in.P[2] * in.P[14];
    if (in.P[0] == 0 || beyond_vehicle == 0) {
        return {lane_force, 0};
    }
    const float vehicle_force = 0.333f * (in.P[0] + std::abs(in.P[1]));
    const float force = std::max(lane_force * beyond_vehicle + 0.25f * in.P[0], vehicle_force);
    // Returns just the part that the vehicle does not carry itself. With P[0] = P[1] = 300, P[2] =
    // 5, P[14] = 3 and Lt = 46 the force is 225 and the vehicle's 199.8, which leaves 25.2 over
    // 40, or 0.63. The outer maximum gives 0 when the vehicle's share exceeds the cap.
    return {std::max(0.0f, std::min(900.0f, force) - vehicle_force) / beyond_vehicle, 0};
}

float ha_lane_load(const Inputs& in) {
    const float L = in.L;
    const float magnitude = std::abs(L);
    if (in.country == hong_kong) {
        return L < 70 ? 400 * std::pow(std::max(2.0f, magnitude), -0.67f)
                      : std::max(14.85f, 44 * std::pow(magnitude, -0.15f));
    }
    // A negative length selects this formula in the other countries too, which is why the power
    // takes the magnitude. At a length of 0 the power is infinite and the minimum brings it back
    // to 30.
    if (in.country == israel || L < -0.01f) {
        return std::min(30.0f, std::max(9.0f, 151 * std::pow(magnitude, -0.475f)));
    }
    if (magnitude < 0.01f) {
        return 0;
    }
    constexpr int ha = 4;
    // The two curves nearly meet at L = 50, at about 24.4. Type 4 with a positive P[1] uses the
    // flatter one at shorter lengths as well.
    if ((in.type == ha && in.P[1] > 0) || L > 50) {
        return 36 * std::pow(L, -0.1f);
    }
    return std::min(212.1f, 336 * std::pow(L, -0.67f));
}

/// A force per length that P[7] scales when it is a coefficient.
float scaled(float force, const Inputs& in) {
    return in.b() <= largest_coefficient ? force * in.P[7] : force;
}

LengthLoads ha_hb(const Inputs& in) {
    const float force = in.Lt > 0 ? std::min(700.0f, 8 * in.Lt + 200) / in.Lt : 0.0f;
    return {scaled(force, in), ha_lane_load(in)};
}

LengthLoads na(const Inputs& in) {
    const float force = in.Lt > 0 ? std::min(400.0f, 3 * in.Lt + 100) / in.Lt : 3.0f;
    constexpr int revised_in = 1988;
    // Both variants join their constant at L = 36, where 180 / 6 is 30: the later one gives 6 + 30
    // = 36, the earlier one 30.
    const float lane = in.year >= revised_in ? (in.L <= 36 ? 36.0f : 6 + 180 / std::sqrt(in.L))
                                             : (in.L <= 36 ? 30.0f : std::max(6.0f, 180 / std::sqrt(in.L)));
    return {scaled(force, in), lane};
}

LengthLoads as_moving(const Inputs& in) {
    float force = in.P[2] * in.Lt + in.P[1];
    // Each length passed adds one more P[1]: Lt = 25 passes 8.75 and 20, so three are counted in
    // all.
    for (const float more_vehicles_beyond : {8.75f, 20.0f, 27.5f}) {
        if (in.Lt > more_vehicles_beyond) {
            force += in.P[1];
        }
    }
    const float limited = in.P[7] * std::min(1600.0f, force);
    constexpr float smallest_factor = 0.3f;
    if (in.b() > smallest_factor) {
        return {per_length(std::max(200.0f, std::min(750.0f, limited)), in.Lt), 0};
    }
    return {per_length(limited, in.Lt), 0};
}

float lm71_braking(const Inputs& in) {
    const float L = in.L;
    const float b = in.b();
    if (b > largest_coefficient) {
        // A given force per length is still held to a total for the train: 33 over L = 50 is cut
        // to 1000 / 50 = 20. The cap works on the magnitude, so the sign of P[7] is put back
        // afterwards.
        const float whole_train = b > 30 ? 1000.0f : 6000.0f;
        return L > 0 ? std::copysign(std::min(b, whole_train / L), in.P[7]) : in.P[7];
    }
    if (L <= 0) {
        return 0;
    }
    const float beyond = std::max(0.0f, L - 7);
    // The sign of P[7] chooses the load case: traction when negative, braking when positive.
    // Outside the United Kingdom traction stops growing at about L = 30.3 and braking at L = 300.
    if (in.P[7] < 0) {
        const float force =
            in.country == united_kingdom ? std::min(24 * beyond + 300, 750.0f) : std::min(33 * L, 1000.0f);
        return -force * b / L;
    }
    const float force = in.country == united_kingdom ? 20 * beyond + 250 : std::min(20 * L, 6000.0f);
    return force * b / L;
}

LengthLoads lm71(const Inputs& in) {
    return {lm71_braking(in), 0};
}

LengthLoads bs_railway(const Inputs& in) {
    // Lengths below 8 count as 8 in the force but not in the division, so L = 4 gives 64 / 4 = 16
    // times the coefficient.
    return {in.L > 0 ? std::min(8 * std::max(8.0f, in.L), 800.0f) * in.b() / in.L : 0.0f, 0};
}

LengthLoads as_railway(const Inputs& in) {
    // The force grows with the loaded length but is spread over the total lane length.
    return {per_length((15 * std::max(0.0f, in.L - 50) + 100) * in.P[7], in.Lt), 0};
}

/// A force over the total lane length, or the force itself for a length of 0 or below.
float per_length_or_whole(float force, float length) {
    return length > 0 ? force / length : force;
}

LengthLoads bro(const Inputs& in) {
    const float Lt = in.Lt;
    float force = 0;
    if (Lt <= 10) {
        force = 200;
    } else if (Lt <= 40) {
        force = 200 + (Lt - 10) * 300 / 30;
    } else {
        // Continues from 500 at a length of 40 and levels off at 800 from 170 on.
        force = 500 + 300 * std::min(1.0f, (Lt - 40) / 130);
    }
    return {per_length_or_whole(force, Lt), 0};
}

LengthLoads canadian(const Inputs& in) {
    return {per_length_or_whole(std::min(700.0f, 0.1f * in.P[2] * in.Lt + 180), in.Lt), 0};
}

LengthLoads canadian_pedestrians(const Inputs& in) {
    return {0, std::max(1.6f, std::min(5 - in.L / 30, 4.0f))};
}

LengthLoads russian_pedestrians(const Inputs& in) {
    return {0, std::max(1.96f, 3.92f - 0.0196f * in.L)};
}

struct LengthRule {
    std::initializer_list<int> types;
    LengthLoads (*loads)(const Inputs&);
};

// No type number stands in two rules, so their order does not affect the result.
const LengthRule length_rules[] = {
    {{21}, lm1},
    {{24}, lm4},
    {{1, 2, 3}, slw_and_lorries},
    {{4, 5}, ha_hb},
    {{11}, na},
    {{17}, as_moving},
    {{31, 38}, lm71},
    {{36}, bs_railway},
    {{37}, as_railway},
    {{51, 53}, bro},
    {{57, 58}, canadian},
    {{59}, canadian_pedestrians},
    {{64}, russian_pedestrians},
};

}  // namespace

LengthLoads QDB_LFT_ALVAL(int type_number, TrainHead P, float total_length, float loaded_length) {
    const Inputs inputs{type_number, P, total_length, loaded_length, INQUIRE_QDB_DC_CNTRY(), INQUIRE_QDB_DC_YEAR()};
    for (const LengthRule& rule : length_rules) {
        if (std::ranges::find(rule.types, type_number) != rule.types.end()) {
            return rule.loads(inputs);
        }
    }
    return {};
}

float QDB_LFT_SLVAL(int type_number, TrainHead P, float lane_parameter) {
    const float L = lane_parameter;
    constexpr int jra_t = 14, jra_l = 15;
    if (type_number == jra_t) {
        // P[0] holds the characters of the class as its bits, as propose_parameters stores them,
        // and must not be read as a number.
        const bool class_b = word_chars(std::bit_cast<Word>(P[0])) == "B   ";
        // Starts from 1 at L = 4 without a jump and stops at 1.5 from L = 20.
        return class_b && L > 4 ? std::min(1.5f, 0.875f + L / 32) : 1.0f;
    }
    if (type_number == jra_l) {
        if (L <= 80) {
            return 3.5f;
        }
        return L > 130 ? 3.0f : 4.3f - 0.01f * L;
    }
    return 1.0f;
}

}  // namespace qvx::d
