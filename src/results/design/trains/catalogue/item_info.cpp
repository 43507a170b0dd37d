// The train head that the catalogue proposes for one of its load items.

#include <bit>

#include "catalogue_tables.h"
#include "qvx/d/design_code.h"
#include "qvx/d/ini_rules.h"
#include "qvx/results/record_layouts.h"

namespace qvx::d {
namespace {

using trains::LoadItem;
using trains::TrainType;
using Parameters = std::array<float, 28>;

/// The flag bits of a proposed head.
constexpr Word proposed_flags = 255;

constexpr int israel = 972;
constexpr int spain = 34;

/// Type numbers that the proposal treats apart.
namespace type {
inline constexpr int slw = 1, lkw_din = 2, lkw_oenorm = 3, ha = 4, hb = 5, irc = 10, na = 11, nb = 12, nc = 13,
                     mlc = 20, lm1 = 21, lm2 = 22, lm3 = 23, lm71 = 31, rfat = 34, lm70 = 38, hslm_b = 42, sv = 55,
                     sov = 56, hc = 63, hfug = 65;
}

/// SLW and the lorries: their items with a second code are the same vehicle with its lane load.
bool is_vehicle_with_lane_load(int number) {
    return number == type::slw || number == type::lkw_din || number == type::lkw_oenorm;
}

bool is_railway(int number) {
    return (number >= 31 && number <= 34) || (number >= 38 && number <= 42);
}

/// Whether a row code matches the input code at a position (0 to 2).
bool code_matches(int number, std::size_t position, int row_code, int input_code, float span) {
    if (row_code == wildcard_code || row_code == input_code) {
        return true;
    }
    // The catalogue's code is negated, not the caller's, which may be any word.
    if (position == 1 && -row_code == input_code && is_vehicle_with_lane_load(number)) {
        return true;
    }
    return position == 0 && number == type::lm71 && span > 0;
}

bool item_matches(const TrainType& type, const LoadItem& item, const std::array<Word, 3>& codes, float span) {
    for (std::size_t position = 0; position < static_cast<std::size_t>(type.code_count); ++position) {
        if (!code_matches(type.number, position, item.codes[position], codes[position], span)) {
            return false;
        }
    }
    // A military class is asked for with its vehicle kind, 0 to 3.
    return type.number != type::mlc || static_cast<unsigned>(codes[1]) <= 3;
}

struct Found {
    const LoadItem* item = nullptr;
    int position = 0;
    bool user = false;
};

/// The n-th item of a type, counted from 1.
Found numbered_item(int number, int item_number) {
    const bool one_item_only = number == type::hb && INQUIRE_QDB_DC_CNTRY() == israel;
    int counted = 0;
    for (const LoadItem& item : trains::load_items().subspan(1)) {
        if (item.type_number != number || (is_vehicle_with_lane_load(number) && item.codes[1] != 0)) {
            continue;
        }
        if (one_item_only && counted == 1) {
            break;
        }
        if (++counted == item_number) {
            return {&item, counted};
        }
    }
    return {};
}

/// The first item of a type that the codes name.
Found named_item(const TrainType& type, const std::array<Word, 3>& codes, float span) {
    const bool user = train_code_text(codes[0]) == "USER";
    int counted = 0;
    for (const LoadItem& item : trains::load_items()) {
        if (item.type_number != type.number) {
            continue;
        }
        ++counted;
        if (user) {
            return {&item, 0, true};
        }
        if (item_matches(type, item, codes, span)) {
            return {&item, counted};
        }
    }
    return {};
}

/// The adjustment factors of the road load models: alpha-Q1 to Q3, alpha-q1 to q3 and alpha-qr.
std::array<float, 7> adjustment_factors() {
    std::array<float, 7> factors{1, 1, 1, 1, 1, 1, 1};
    const int idc = INQUIRE_QDB_DC_ENUM();
    const float tandem_factor = idc == 1 ? 0.8f : idc == 3 ? 0.9f : 1.0f;
    std::fill_n(factors.begin(), 3, tandem_factor);
    const q::IniList listed = code_ini_list("LOADING", "EN1991-2_4.3", factors.size());
    std::copy_n(listed.values.begin(), std::min(listed.values.size(), factors.size()), factors.begin());
    constexpr std::array<std::string_view, 7> keys{
        "EN1991-2_4.3-ALF-TS1",  "EN1991-2_4.3-ALF-TS2",  "EN1991-2_4.3-ALF-TS3", "EN1991-2_4.3-ALF-UDL1",
        "EN1991-2_4.3-ALF-UDL2", "EN1991-2_4.3-ALF-UDL3", "EN1991-2_4.3-ALF-UDLR"};
    for (std::size_t factor = 0; factor < keys.size(); ++factor) {
        BOXED_VALUE("LOADING", keys[factor], factors[factor]);
    }
    return factors;
}

void adjust_road_model(int number, const LoadItem& item, Parameters& P) {
    const std::array<float, 7> alpha = adjustment_factors();
    if (number == type::lm2) {
        P[1] = item.values[1] * alpha[0];
        return;
    }
    // The lane of an LM1 item: 300 the first, 200 the second, 100 the third.
    const auto lane = static_cast<std::size_t>(3 - item.codes[0] / 100);
    if (lane > 2) {
        return;
    }
    P[1] = item.values[1] * alpha[lane];
    P[3] = item.values[3] * alpha[3 + lane];
    P[4] = item.values[4] * alpha[6];
}

/// A value of HSLM-B for the spans strictly between two bounds.
struct SpanRule {
    float above;
    float below;
    float value;
};

/// The value of the last rule that holds for a span, or the default.
float span_value(std::span<const SpanRule> rules, float span, float default_value) {
    float value = default_value;
    for (const SpanRule& rule : rules) {
        if (span > rule.above && span < rule.below) {
            value = rule.value;
        }
    }
    return value;
}

/// The number of point forces and their spacing of HSLM-B over a span (above 0).
void hslm_b_forces(float span, Parameters& P) {
    constexpr float no_bound = 1e30f;
    constexpr SpanRule force_rules[] = {
        {2.7f, 5.9f, 15}, {3.3f, 3.55f, 20}, {3.7f, 4.3f, 20}, {4.55f, 4.85f, 20}, {4.95f, 5.55f, 10},
    };
    constexpr SpanRule spacing_rules[] = {
        {0, 1.55f, 3.5f},
        {3.55f, 4.3f, 3.25f},
        {4.3f, no_bound, 3.5f},
        {4.55f, 5.7f, 2.5f},
    };
    P[2] = span_value(force_rules, span, 10);
    P[3] = span_value(spacing_rules, span, 3.0f);
}

void text_code_parameters(int number, int code, Parameters& P) {
    // LM 71's items "A" and "B" keep their distances in P[0]: the builder needs the number.
    if (code >= wildcard_code || number == type::lm71 || number == type::lm70) {
        return;
    }
    const std::string characters = train_code_text(code);
    P[0] = std::bit_cast<float>(chars_word(characters));
    if (number == type::irc) {
        if (characters == "AA  ")
            P[16] = 97.2f;
        if (characters == "A   " || characters == "B   ")
            P[16] = 20.0f;
    }
}

void propose_parameters(const TrainType& row, const LoadItem& item, Parameters& P) {
    const int number = row.number;
    const int country = INQUIRE_QDB_DC_CNTRY();
    const float span = P[0];
    P.fill(0);
    std::copy_n(item.values.begin(), 5, P.begin());
    if (country == israel && (number == type::hb || number == type::hc)) {
        P[0] = 25.0f;
        P[2] = 0;
    }
    if (country == israel && number == type::hfug) {
        P[0] = 300.0f;
    }
    P[6] = row.proposed_p6;
    constexpr float speed_of_special_vehicles = 20.0f;
    constexpr float km_per_h = 3.6f;
    if (number == type::lm3 || number == type::sv || number == type::sov) {
        P[17] = speed_of_special_vehicles;
        P[7] = item.values[5];
    } else if (number == type::rfat) {
        P[17] = item.values[5] / km_per_h;
    } else {
        P[7] = item.values[5];
    }
    P[8] = row.proposed_p8;
    P[9] = 1.0f;
    const bool bare_vehicle = number == type::ha || number == type::hb || number == type::na || number == type::nb ||
                              number == type::nc || number == type::hc;
    P[18] = bare_vehicle ? 0.0f : 1.0f;
    if (number == type::hfug) {
        P[16] = 50.0f;
    }
    P[14] = row.proposed_p14;
    text_code_parameters(number, item.codes[0], P);
    if ((row.flags & trains::flag_p19) != 0) {
        P[19] = 1.0f;
    }
    if (number == type::lm1 || number == type::lm2) {
        adjust_road_model(number, item, P);
    }
    if (number == type::slw && country == spain) {
        P[2] = 0;
        P[3] = 0;
        P[4] = 4.0f;
        P[14] = 4.0f;
    }
    if (number == type::hslm_b && span > 0) {
        hslm_b_forces(span, P);
    }
    if (is_railway(number)) {
        P[14] = -track_gauge(country);
    }
}

}  // namespace

int QVX_LTITEM_INFO(int type_number, int item_number, std::array<Word, 3>& codes, std::array<Word, 3>& head_words,
                    std::array<float, 28>& parameters) {
    const auto index = trains::train_type_index(type_number);
    if (!index) {
        return item_status::no_type;
    }
    const TrainType& row = trains::train_types()[static_cast<std::size_t>(*index)];
    const Found found =
        item_number > 0 ? numbered_item(type_number, item_number) : named_item(row, codes, parameters[0]);
    if (found.item == nullptr) {
        return item_status::no_item;
    }
    head_words = {results::records::train_kind::head, type_number, proposed_flags};
    if (found.user) {
        codes[0] = chars_word("USER");
    } else {
        for (std::size_t position = 0; position < codes.size(); ++position) {
            codes[position] = chars_word(train_code_text(found.item->codes[position]));
        }
    }
    propose_parameters(row, *found.item, parameters);
    return found.position;
}

}  // namespace qvx::d
