// Completions of quad reinforcement, group summary, node load, storey level and spring result records.

#include "qvx/dbo/record_completion.h"

#include <qvx/q/text.h>

#include <array>
#include <cmath>

#include "items/record_words.h"
#include "qvx/dbo/elem.h"

using namespace qvx::dbo::record_words;

namespace {

constexpr float half_pi = 1.5707964f;
constexpr float pi = 3.1415927f;
constexpr float degree = 0.017453292f;
constexpr int half_turn_degrees = 180;
/// Amounts above this mark a failed design.
constexpr float failed_amount = 999990.0f;
constexpr float failed_layer_amount = 999999.0f;

constexpr std::int32_t packed(const char (&text)[5]) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<unsigned char>(text[0])) |
                                     static_cast<std::uint32_t>(static_cast<unsigned char>(text[1])) << 8 |
                                     static_cast<std::uint32_t>(static_cast<unsigned char>(text[2])) << 16 |
                                     static_cast<std::uint32_t>(static_cast<unsigned char>(text[3])) << 24);
}

constexpr std::int32_t failed_direction = packed("****");
constexpr std::int32_t no_direction = packed("    ");
constexpr std::int32_t direction_x = packed("   X");
constexpr std::int32_t direction_0 = packed("   0");
constexpr std::int32_t direction_y = packed("   Y");
constexpr std::int32_t direction_90 = packed("  90");

/// One layer of a quad reinforcement record (node form): its amount word, its direction word, the word of
/// its angle and its mask bit.
struct QuadLayer {
    int amount;
    int direction;
    int angle;
    int maskBit;
};

constexpr std::array<QuadLayer, 6> quad_layers{{
    {2, 11, 82, 8},
    {3, 12, 83, 16},
    {6, 15, 84, 128},
    {4, 13, 85, 32},
    {5, 14, 86, 64},
    {7, 16, 87, 256},
}};
/// The top and the bottom group: the angle words of the three layers and the amount of the third.
struct QuadLayerGroup {
    int angles[3];
    int thirdAmount;
};
constexpr std::array<QuadLayerGroup, 2> quad_layer_groups{{{{82, 83, 84}, 6}, {{85, 86, 87}, 7}}};
constexpr int quad_mask_word = 81;
constexpr int quad_shear_word = 8;
constexpr int quad_shear_failed_bit = 4;
constexpr int quad_third_top_bit = 1;
constexpr int quad_third_bottom_bit = 2;
constexpr int quad_padded_words = 81;

/// A quad reinforcement record seen with the word numbers of the node form: the element form lies one word
/// lower.
struct QuadWords {
    std::int32_t* record;
    int shift;
    std::int32_t& operator[](int at) const { return record[at - shift]; }
    float real(int at) const { return std::bit_cast<float>((*this)[at]); }
    void setReal(int at, float value) const { (*this)[at] = std::bit_cast<std::int32_t>(value); }
    bool defined(int at) const { return real(at) != undefined; }
};

void complete_quad_groups(const QuadWords& w) {
    for (const QuadLayerGroup& group : quad_layer_groups) {
        if (!w.defined(group.angles[0])) {
            w.setReal(group.angles[0], 0.0f);
        }
        if (!w.defined(group.angles[1])) {
            w.setReal(group.angles[1], std::fmod(w.real(group.angles[0]) + half_pi, pi));
        }
        if (!w.defined(group.angles[2])) {
            w.setReal(group.thirdAmount, undefined);
        }
    }
}

int quad_layer_mask(const QuadWords& w) {
    int mask = 0;
    for (const QuadLayer& layer : quad_layers) {
        const bool failed = w.real(layer.amount) > failed_amount;
        if (failed) {
            w.setReal(layer.amount, undefined);
        }
        if (failed || !w.defined(layer.amount)) {
            w.setReal(layer.angle, 0.0f);
            mask |= layer.maskBit;
        }
    }
    mask |= w.defined(6) ? quad_third_top_bit : 0;
    mask |= w.defined(7) ? quad_third_bottom_bit : 0;
    return mask;
}

void complete_quad_reinforcement(std::int32_t* record, int words, int shift) {
    const QuadWords w{record, shift};
    padTo(record, words, quad_padded_words - shift);
    for (const QuadLayer& layer : quad_layers) {
        decodeLayerDirection(w[layer.direction], w[layer.angle], w[layer.amount]);
    }
    complete_quad_groups(w);
    int mask = quad_layer_mask(w);
    if (words > 7 && w.real(quad_shear_word) > failed_amount) {
        mask |= quad_shear_failed_bit;
        w.setReal(quad_shear_word, undefined);
    } else if (words <= 7) {
        w.setReal(quad_shear_word, undefined);
    }
    w[quad_mask_word] = mask;
}

/// The degrees written in a direction word, as an angle from 0 to 179 degrees in radians.
float written_angle(std::int32_t word) {
    int degrees = static_cast<int>(qvx::q::leading_number_of_text(qvx::q::word_text(word))) % half_turn_degrees;
    if (degrees < 0) {
        degrees += half_turn_degrees;
    }
    return static_cast<float>(degrees) * degree;
}

/// The element-kind bit each of the group counts 39 to 47 needs.
constexpr std::array<int, 9> group_count_kinds{1, 4, 8, 128, 32, 64, 16, 2, 512};
constexpr int group_first_count = 39;
constexpr int group_flag_word = 7;
constexpr int group_flags_values = 2;

constexpr float node_load_limit = 1e16f;
constexpr std::int32_t node_load_code_step = 10000;
constexpr std::int32_t node_load_whole_code = 9999;
constexpr std::int32_t node_load_turned = 20000;
constexpr std::int32_t node_load_scaled = 1000000;

/// Adds `term` to word `at` when it is defined; an undefined sum takes the term.
void add_defined(std::int32_t* record, int at, float term) {
    if (!defined(term)) {
        return;
    }
    setReal(record, at, definedAt(record, at) ? real(record, at) + term : term);
}

/// Words `at` to `at` + 2 = `value` along `axis`, when `value` is defined.
void set_along(std::int32_t* record, int at, float value, const float* axis) {
    if (!defined(value)) {
        return;
    }
    for (int k = 0; k < 3; ++k) {
        setReal(record, at + k, value * axis[k]);
    }
}

}  // namespace

void decodeLayerDirection(std::int32_t word, std::int32_t& angle, std::int32_t& amount) {
    angle = word;
    if (word == failed_direction) {
        setReal(&amount, 0, failed_layer_amount);
        return;
    }
    if (word == no_direction || !defined(std::bit_cast<float>(amount))) {
        setReal(&angle, 0, undefined);
    } else if (word == direction_x || word == direction_0) {
        setReal(&angle, 0, 0.0f);
    } else if (word == direction_y || word == direction_90) {
        setReal(&angle, 0, half_pi);
    } else if (word != std::bit_cast<std::int32_t>(undefined) && word != 0) {
        setReal(&angle, 0, written_angle(word));
    }
}

void completeQUAD_NRI(std::int32_t* record, int words) {
    complete_quad_reinforcement(record, words, 0);
}

void completeQUAD_REI(std::int32_t* record, int words) {
    complete_quad_reinforcement(record, words, 1);
    if (words < 8) {
        setReal(record, 8, undefined);
    }
}

void completeGRP_LC_0(std::int32_t* record, int words, int kinds) {
    // Words that were not read would otherwise keep the previous record's values.
    padTo(record, words, group_first_count);
    const std::int32_t flags = record[group_flag_word];
    record[48] = flags / 1024 > 0 ? flags / 1024 : undefined_int;
    record[49] = flags & 2;
    record[52] = flags & 32;
    if (flags & group_flags_values) {
        record[50] = flags & 4;
        record[51] = flags & 8;
        for (int at = 14; at <= 19; ++at) {
            if (real(record, at) == 0.0f || words < at + 1) {
                setReal(record, at, undefined);
            }
        }
    } else {
        setReal(record, 12, undefined);
        record[50] = 0;
        record[51] = 0;
        std::fill(record + group_first_count, record + group_first_count + 9, 0);
        setUndefined(record, 15, 20);
    }
    for (std::size_t k = 0; k < group_count_kinds.size(); ++k) {
        if ((kinds & group_count_kinds[k]) == 0) {
            record[group_first_count + static_cast<int>(k)] = undefined_int;
        }
    }
}

bool completeNODE_L_V(std::int32_t* record, int words, float factor, int /*unused*/) {
    const std::int32_t code = words > 1 ? record[1] : 0;
    if (words < 1 || record[0] == 0 || code < 0 ||
        (code % node_load_code_step != 0 && code % node_load_code_step != node_load_whole_code)) {
        return false;
    }
    const bool scaling = defined(factor) && code / node_load_scaled == 0;
    for (int at = 2; at <= 8 && at < words; ++at) {
        if (real(record, at) > node_load_limit) {
            return false;
        }
    }
    if (scaling) {
        for (int at = 2; at <= 3 && at < words; ++at) {
            setReal(record, at, real(record, at) * factor);
        }
    }
    std::int32_t completed = code;
    if (record[0] < 0) {
        record[0] = record[0] == INT32_MIN ? INT32_MAX : -record[0];
        if (completed != node_load_whole_code) {
            completed = completed % node_load_code_step + node_load_turned;
        }
    }
    if (scaling) {
        completed += node_load_scaled;
    }
    record[1] = completed;
    return true;
}

void completeSLVL__RS(std::int32_t* record, int words) {
    constexpr std::array<std::array<int, 4>, 3> vectors{{{5, 4, 5, 18}, {11, 10, 11, 19}, {15, 14, 15, 20}}};
    // The items read the completed length: words a short record lacks are undefined, not 0.
    padTo(record, words, 18);
    for (const auto& [wordsAbove, x, y, length] : vectors) {
        setReal(record, length, undefined);
        if (words > wordsAbove && definedAt(record, x) && definedAt(record, y)) {
            // In double, so that components whose squares alone overflow a float still give their length.
            const auto value = static_cast<float>(std::hypot(double{real(record, x)}, double{real(record, y)}));
            setReal(record, length, std::isfinite(value) ? value : undefined);
        }
    }
}

void completeSPRI_RES(std::int32_t* record, int words, QVX_DBO_Elem* springs) {
    // The items read the completed length: words a short record lacks are undefined, not 0.
    padTo(record, words, 44);
    setUndefined(record, 44, 53);
    if (!springs || words <= 0) {
        return;
    }
    const int transformation = springs->getTranIndex(record[0]);
    if (transformation < 0) {
        return;
    }
    const QVX_Trans axes = springs->getTranViaIndex(transformation);
    const float* axis = axes.m;
    if (words > 1) {
        set_along(record, 44, real(record, 1), axis);
    }
    if (words > 5) {
        for (int k = 0; k < 3; ++k) {
            add_defined(record, 44 + k, real(record, 3 + k));
        }
    }
    if (words > 6) {
        set_along(record, 47, real(record, 6), axis);
    }
    if (words > 7) {
        set_along(record, 50, real(record, 7), axis);
    }
    if (words > 11) {
        for (int k = 0; k < 3; ++k) {
            add_defined(record, 50 + k, real(record, 9 + k));
        }
    }
}
