// The dynamic factors of the train types over the determinant length.

#include <qvx/q/text.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <optional>
#include <string_view>
#include <utility>

#include "qvx/d/design_code.h"
#include "qvx/d/train_formulas.h"

namespace qvx::d {
namespace {

/// Flag bits of a train that choose a rule.
namespace flag {
inline constexpr int standard_maintenance = 4096;  ///< LM 71 on a track of standard maintenance
inline constexpr int ballasted = 256;              ///< the AS 3600 railway rule
inline constexpr int continuous_spans = 3;         ///< SNIP: either of the two bits
}  // namespace flag

/// The factors as computed from the type, before the user's values and the completion.
struct Computed {
    float first = 0;
    float third = 0;
    bool first_from_code = false;
    bool third_from_code = false;
};

struct Inputs {
    int type;
    int flags;
    float L;     ///< |length [0]|
    int method;  ///< bits 10 to 14 of the flags
    std::string class_code;
    DynamicLengths lengths;
};

/// Φ2 (carefully maintained track) and Φ3 (standard maintenance) of EN 1991-2 6.4.5.2.
float phi2(float L) {
    const float determinant = std::max(3.61f, L);
    return std::max(1.0f, 1.44f / (std::sqrt(determinant) - 0.2f) + 0.82f);
}
float phi3(float L) {
    const float determinant = std::max(3.61f, L);
    return std::max(1.0f, 2.16f / (std::sqrt(determinant) - 0.2f) + 0.73f);
}

float irc(const Inputs& in) {
    const float L = std::max(3.0f, std::min(45.0f, in.L));
    float factor = in.method % 4 == 0 ? 1 + 9 / (L + 6) : 1 + 4.5f / (L + 13.5f);
    if (in.class_code == "AA  " || in.class_code == "70R ") {
        factor = std::min(1.25f, factor);
    } else if (in.class_code == "AAT " || in.class_code == "70T ") {
        factor = std::min({1.25f, factor, std::max(1.1f, 1.4375f - 0.0375f * in.L)});
    }
    return factor;
}

float jra_l(const Inputs& in) {
    switch (in.method % 4) {
        case 0:
            return std::max(1.0f, 1 + 20 / (in.L + 50));
        case 2:
            return std::max(1.0f, 1 + 10 / (in.L + 25));
        default:
            return std::max(1.0f, 1 + 7 / (in.L + 20));
    }
}

/// An entry, counted from 1, of a table of factors; a number below 1 (a length of NaN reads as 0) takes the
/// first, one beyond the table the last.
float entry(std::span<const float> table, int number) {
    const int last = static_cast<int>(table.size());
    return table[static_cast<std::size_t>(std::clamp(number, 1, last) - 1)];
}

float ds804_sw(const Inputs& in) {
    constexpr float table[] = {1.48f, 1.47f, 1.45f, 1.43f, 1.41f, 1.39f, 1.37f, 1.35f, 1.31f,
                               1.30f, 1.28f, 1.27f, 1.25f, 1.24f, 1.22f, 1.20f, 1.19f, 1.18f,
                               1.17f, 1.16f, 1.15f, 1.14f, 1.13f, 1.12f, 1.11f, 1.10f};
    if (in.L <= 5) {
        return 1.48f;
    }
    if (in.L >= 35) {
        return 1.08f;
    }
    return entry(table, std::min(26, q::nint(in.L - 4)));
}

float ds804_ssw(const Inputs& in) {
    constexpr float table[] = {1.18f, 1.15f, 1.11f, 1.09f, 1.05f, 1.04f, 1.04f};
    if (in.L <= 5) {
        return 1.18f;
    }
    if (in.L >= 60) {
        return 1.03f;
    }
    return entry(table, std::min(7, in.L <= 25 ? q::nint(in.L / 5) : q::nint(in.L / 10 + 2)));
}

float as_railway(const Inputs& in) {
    if ((in.flags & flag::ballasted) == 0) {
        return 2.16f / (std::sqrt(std::max(2.0f, in.L)) - 0.2f) - 0.17f;
    }
    return 2.16f / (std::sqrt(std::max(3.6f, in.L)) - 0.2f) - 0.27f;
}

float canadian(const Inputs& in) {
    if (in.L <= 6.599f) {
        return 1.4f;
    }
    return in.L <= 13.199f ? 1.3f : 1.25f;
}

float russian_heavy(const Inputs& in) {
    const float u = std::abs(in.lengths[1]);
    return u < 5 ? std::min(1.3f, 1.35f - 0.05f * u) : 1.1f;
}

/// The candidate factors of the Russian AK load over λ, by their names.
std::optional<float> snip_candidate(std::string_view name, float lambda) {
    const std::pair<std::string_view, float> candidates[] = {
        {"F18 ", std::max(1.15f, 1 + 18 / (lambda + 30))}, {"F19 ", std::max(1.15f, 1 + 14 / (lambda + 30))},
        {"F19C", std::max(1.1f, 1 + 14 / (lambda + 30))},  {"F20 ", std::max(1.0f, 1 + 15 / (lambda + 37.5f))},
        {"F21 ", std::max(1.0f, 1 + 50 / (lambda + 70))},  {"F22 ", std::max(1.15f, 1 + 10 / (lambda + 20))},
        {"F22C", std::max(1.1f, 1 + 10 / (lambda + 20))},  {"F23 ", std::max(1.1f, 1 + (45 - lambda) / 135)},
        {"F24 ", std::max(1.0f, 1 + 12 / (lambda + 100))}, {"F25 ", std::max(1.0f, 1 + (70 - lambda) / 250)},
        {"F26 ", std::max(1.0f, 1 + (81 - lambda) / 115)}, {"F27 ", std::max(1.0f, 1 + (81 - lambda) / 135)},
    };
    for (const auto& [candidate, value] : candidates) {
        if (candidate == name) {
            return value;
        }
    }
    return std::nullopt;
}

/// A factor of the AK load: a value, or a code word that names a candidate factor or a material.
std::pair<float, bool> snip_factor(float given, float multiplier, float lambda) {
    std::string name = word_chars(std::bit_cast<Word>(given));
    const std::pair<std::string_view, std::string_view> materials[] = {
        {"CONC", "F23 "}, {"STEE", "F20 "}, {"COMP", "F19 "}};
    for (const auto& [material, candidate] : materials) {
        if (name == material) {
            name = candidate;
        }
    }
    if (name.front() == 'F') {
        return {multiplier * snip_candidate(name, lambda).value_or(1.0f), true};
    }
    return {given >= 0 ? given : multiplier * std::abs(given), false};
}

Computed snip_ak(const Inputs& in) {
    const float lambda = std::abs(in.lengths[2]);
    const float r = std::abs(in.lengths[1]);
    const float multiplier = r < 30 && (in.flags & flag::continuous_spans) != 0 ? 1.5f - 0.01f * r : 1.2f;
    const auto [first, first_from_code] = snip_factor(in.lengths[4], multiplier, lambda);
    const auto [third, third_from_code] = snip_factor(in.lengths[6], multiplier, lambda);
    return {first, third, first_from_code, third_from_code};
}

/// The first factor by type.
float first_factor(const Inputs& in) {
    const float L = in.L;
    switch (in.type) {
        case 1:
        case 2:
        case 3:
            return std::max(1.0f, 1.4f - 0.008f * L);
        case 6:
        case 7:
        case 8:
        case 9:
            return std::max(1.0f, 1 + 15.24f / std::max(50.8f, L + 38));
        case 10:
            return irc(in);
        case 11:
        case 12:
            return std::max(1.0f, 0.05f * (L + 100) / (L + 10));
        case 14:
            return std::max(1.0f, 1 + 20 / (L + 50));
        case 15:
            return jra_l(in);
        case 16:
            return 1.4f;
        case 17:
            return 1.3f;
        case 18:
        case 34:
            return 1.0f;
        case 19:
            return 1.1f;
        case 23:
            return std::abs(in.lengths[3]) >= 1.5f ? std::max(1.0f, 1.4f - 0.002f * L) : 0.0f;
        case 31:
            return phi2(L);
        case 38:
            return phi3(L);
        case 32:
            return ds804_sw(in);
        case 33:
            return ds804_ssw(in);
        case 37:
            return as_railway(in);
        case 57:
        case 58:
            return canadian(in);
        case 62:
            return russian_heavy(in);
        default:
            return 0;
    }
}

Computed computed_factors(const Inputs& in) {
    constexpr int ha = 4, hb = 5, snip_ak_type = 61;
    if (in.type == ha || in.type == hb) {
        return {phi3(in.L), phi2(in.L)};
    }
    if (in.type == snip_ak_type) {
        return snip_ak(in);
    }
    return {first_factor(in)};
}

/// The type whose rule applies: SW/0 and SW/2 as LM 71, LM 71 on standard maintenance as LM 70.
int rule_type(int type, int flags) {
    constexpr int lm71 = 31, lm70 = 38, sw0 = 39, sw2 = 40;
    if (type == sw0 || type == sw2) {
        type = lm71;
    }
    if (type == lm71 && (flags & flag::standard_maintenance) != 0) {
        type = lm70;
    }
    return type;
}

/// The magnitude of a stored type number; the one number without a positive counterpart names no type.
int type_magnitude(int type_number) {
    return type_number == std::numeric_limits<int>::min() ? 0 : std::abs(type_number);
}

/// A value the user gave, when above 0.01.
std::optional<float> user_value(float value) {
    constexpr float smallest_given = 0.01f;
    return value > smallest_given ? std::optional<float>(value) : std::nullopt;
}

}  // namespace

std::array<float, 4> QDB_LFT_PHI(const DynamicTrain& train, DynamicLengths lengths) {
    constexpr int method_shift = 1024, method_count = 32;
    const int type = rule_type(type_magnitude(train.type_number), train.flags);
    const Inputs inputs{type,
                        train.flags,
                        std::abs(lengths[0]),
                        (train.flags / method_shift) % method_count,
                        word_chars(train.class_code),
                        lengths};
    const Computed computed = computed_factors(inputs);
    std::array<float, 4> factors{};
    factors[0] = computed.first == 0 ? 1.0f : computed.first;
    if (!computed.first_from_code) {
        factors[0] = user_value(lengths[4]).value_or(factors[0]);
    }
    factors[1] = user_value(lengths[5]).value_or(factors[0]);
    factors[2] = computed.third == 0 ? factors[0] : computed.third;
    if (!computed.third_from_code) {
        factors[2] = user_value(lengths[6]).value_or(factors[2]);
    }
    factors[3] = user_value(lengths[7]).value_or(factors[1]);
    return factors;
}

}  // namespace qvx::d
