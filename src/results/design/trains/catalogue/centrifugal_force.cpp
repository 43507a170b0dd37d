// Centrifugal forces of trains on a curved axis, as shares of their vertical loads.

#include <algorithm>
#include <cmath>

#include "qvx/d/train_formulas.h"

namespace qvx::d {
namespace {

constexpr float gravity = 9.80665f;

/// The flag bit that asks for the rule of the type's code.
constexpr int code_rule = 16;

bool between(int type, int first, int last) {
    return type >= first && type <= last;
}

/// The road models of EN 1991-2 and the BRO types: 40 κ (the curvature of the lane), at most 0.2 and nothing
/// below 0.02667 (a radius beyond 1500 m).
float road_share(float curvature, float speed) {
    constexpr float largest_share = 0.2f;
    constexpr float smallest_share = 0.02667f;
    const float side = speed < 0 ? -1.0f : 1.0f;
    float share = -40 * curvature * side;
    if (std::abs(share) > largest_share) {
        share = std::copysign(largest_share, share);
    }
    return std::abs(share) < smallest_share ? 0.0f : share;
}

/// The reduction of fast railway trains over influence lengths of 2.88 m and more.
float railway_reduction(float speed, float influence_length) {
    constexpr float km_per_h = 3.6f;
    constexpr float fastest = 300, unreduced_up_to = 120;
    constexpr float shortest_length = 2.88f;
    const float V = std::min(fastest, km_per_h * std::abs(speed));
    if (V <= unreduced_up_to || influence_length < shortest_length) {
        return 1;
    }
    return 1 - (V - unreduced_up_to) / 1000 * (814 / V + 1.75f) * (1 - std::sqrt(shortest_length / influence_length));
}

}  // namespace

float QDB_LFT_FUG(int type_number, int flags, float speed, float curvature, float influence_length) {
    const float share = -curvature * speed * speed / gravity;
    if ((flags & code_rule) == 0) {
        return share;
    }
    if (between(type_number, 21, 28) || between(type_number, 51, 53)) {
        return road_share(curvature, speed);
    }
    constexpr int ha = 4, hb = 5, hfug = 65;
    if (type_number == ha || type_number == hb || type_number == hfug) {
        return -(100 * curvature / (150 * curvature + 1));
    }
    if (between(type_number, 31, 49)) {
        return share * railway_reduction(speed, influence_length);
    }
    return share;
}

}  // namespace qvx::d
