// The reference wind of a zone: the German, Swiss, Indian and Russian standards by their code word, the EN by
// its national annex.

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "qvx/d/design_code.h"
#include "qvx/d/wind.h"
#include "qvx/q/design_ini.h"
#include "wind_table.h"

namespace qvx::d {
namespace {

// A value of a zone's table (zones from 1); 0 outside it.
float by_zone(std::span<const float> table, int zone) {
    return zone >= 1 && zone <= static_cast<int>(table.size()) ? table[zone - 1] : 0.0f;
}

float by_zone(std::initializer_list<float> values, int zone) {
    return by_zone(std::span<const float>(values.begin(), values.size()), zone);
}

// The code text split at its ":" into two words of four characters, blank-padded.
struct CodeWords {
    std::string code;
    std::string annex = "    ";
    bool has_annex = false;
};

CodeWords split_code(std::string_view text) {
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos) {
        return {wind::four_characters(text)};
    }
    return {wind::four_characters(text.substr(0, colon)), wind::four_characters(text.substr(colon + 1)), true};
}

// The German annex and DIN 1055-4 raise the velocity above 800 m.
float with_german_height(float vb0, float height) {
    return height > 800.0f ? vb0 * std::sqrt(height / 1000.0f + 0.2f) : vb0;
}

constexpr float german_velocities[] = {22.5f, 25.0f, 27.5f, 30.0f};
constexpr float german_pressures[] = {0.8f, 1.05f, 1.3f, 1.7f};

// The Italian annex: the velocity grows by ka (1/s) for each metre above the zone's base height a0, up to 1500 m.
float italian_velocity(int zone, float height) {
    constexpr float a0[] = {1000, 750, 500, 500, 750, 500, 1000, 1500, 500};
    constexpr float u[] = {25, 25, 27, 28, 28, 28, 29, 30, 31};
    constexpr float ka[] = {0.01f, 0.015f, 0.02f, 0.02f, 0.015f, 0.02f, 0.015f, 0.01f, 0.02f};
    if (zone > 9) {
        return 0.0f;
    }
    const int i = zone - 1;
    return height <= a0[i] ? u[i] : u[i] + ka[i] * (std::min(height, 1500.0f) - a0[i]);
}

// The Slovenian annex moves a site to a higher zone with its height.
int slovenian_zone(int zone, float height) {
    if (height >= 2000.0f && zone <= 4) {
        return 4;
    }
    if (height >= 1600.0f && zone <= 3) {
        return 3;
    }
    if (height >= 800.0f && zone <= 2) {
        return 2;
    }
    return zone;
}

// The Slovak annex: a site above 699 m has at least 30 m/s, one above 1300 m at least 33; the height raises a
// zone's velocity to that of its band and never lowers it (zone 4 keeps its 33). A zone outside 1 to 4 has none.
float slovak_velocity(int zone, float height) {
    const float of_zone = by_zone({24, 26, 30, 33}, zone);
    if (of_zone == 0.0f) {
        return 0.0f;
    }
    const float of_height = height > 1300.0f ? 33.0f : height > 699.0f ? 30.0f : 0.0f;
    return std::max(of_zone, of_height);
}

float polish_velocity(int zone, float height) {
    const float vb0 = by_zone({22, 26, 22}, zone);
    return (zone == 1 || zone == 3) && height >= 300.0f ? vb0 * (1.0f + 0.0006f * (height - 300.0f)) : vb0;
}

float other_velocity(int zone, int country) {
    switch (country) {
        case 352:
            return 24.0f;
        case 354:
            return 38.0f;
        default:
            return by_zone({24.3f, 27.6f, 32, 32}, zone);
    }
}

// The basic velocity of zones 1 to 10 of an EN annex.
float annex_velocity(int national_code, int zone, const DesignCodeState& state) {
    const float height = state.height;
    switch (national_code) {
        case 1:
            return with_german_height(by_zone(german_velocities, zone), height);
        case 10:
            return by_zone({33, 27}, zone);
        case 11:
            return by_zone({29.5f, 27, 24.5f}, zone);
        case 12:
            return by_zone({26, 25, 24, 23}, zone);
        case 13:
            return by_zone({22, 24, 26, 28, 17, 34}, zone);
        case 14:
            return by_zone({26, 27, 29}, zone);
        case 15:
            return by_zone({24, 27}, zone);
        case 18:
            return by_zone({21, 22, 26}, zone);
        case 19:
            return italian_velocity(zone, height);
        case 21:
            return by_zone({27, 30}, zone);
        case 30:
            return by_zone({27, 30, 35, 40}, zone);
        case 31:
            return by_zone({22.5f, 25, 27.5f, 30, 36}, zone);
        case 32:
            return slovak_velocity(zone, height);
        case 33:
            return 23.6f;
        case 36:
            return 0.0f;
        case 37:
            return by_zone({32, 28, 24}, zone);
        case 38:
            return by_zone({21, 24, 27}, zone);
        case 39:
            return 21.0f;
        case 45:
            return by_zone({20, 25, 30, 35, 40, 45, 48}, zone);
        case 46:
            return by_zone({20, 25, 30, 40}, slovenian_zone(zone, height));
        case 48:
            return polish_velocity(zone, height);
        default:
            return other_velocity(zone, state.IDCOUN);
    }
}

// Zones above 10 of an EN annex are velocities: in m/s up to 120, in tenths of m/s above.
constexpr int largest_table_zone = 10;
constexpr int largest_velocity_zone = 120;

ReferenceWind annex_wind(const CodeWords& words, int zone, const DesignCodeState& state) {
    ReferenceWind wind;
    wind.result = words.has_annex ? qvx::q::national_code_of_word(chars_word(words.annex))
                                  : qvx::q::national_code_of_country(state.IDCOUN);
    if (zone > largest_velocity_zone) {
        wind.vb0 = static_cast<float>(zone) * 0.1f;
    } else if (zone > largest_table_zone) {
        wind.vb0 = static_cast<float>(zone);
    } else {
        wind.vb0 = annex_velocity(wind.result, zone, state);
    }
    return wind;
}

// Zone 1 keeps its 0.8 kN/m² above 600 m too: a velocity pressure does not fall as the site rises.
ReferenceWind german_1056(int zone) {
    return {1, 0.0f, by_zone(german_pressures, zone)};
}

ReferenceWind indian(int zone, float density) {
    const float velocity = by_zone({33, 39, 44, 47, 50, 55}, zone);
    return {8, 0.0f, 0.5f * density * velocity * velocity};
}

// DIN 1055 Blatt 40 has no table of its own here: its zones I to III take the velocity pressures of the first
// three zones of the German zone map that DIN 1056, 4133 and 4228 share.
ReferenceWind german_blatt_40(int zone) {
    return {1, 0.0f, by_zone(std::span(german_pressures).first(3), zone)};
}

// SNIP 2.01.07-85, Table 5: the normative wind pressure w0 of zones Ia, I, II, III, IV, V, VI, VII (kN/m²).
// SNIP answers its own wind-code number, 9, as the other code words answer theirs.
ReferenceWind snip(int zone) {
    return {9, 0.0f, by_zone({0.17f, 0.23f, 0.30f, 0.38f, 0.48f, 0.60f, 0.73f, 0.85f}, zone)};
}

ReferenceWind vgb(const CodeWords& words, int zone, int idc) {
    if (words.annex == "1997") {
        return {idc, 0.0f, by_zone({0.75f, 0.9f, 1.15f, 1.4f}, zone)};
    }
    return {idc, by_zone(german_velocities, zone), 0.0f};
}

}  // namespace

ReferenceWind QDB_INI_WIND_VREF(std::string_view code, int zone, float density) {
    ensure_design_code_read();
    const DesignCodeState& state = design_code_state();
    if (zone < 1) {
        return {state.IDC};
    }
    const CodeWords words = split_code(code);
    const std::string& word = words.code;
    if (word == "ATMO" || word == "ISO ") {
        return {0};
    }
    // "DIN " names DIN 1055-4 as "1055" does; a standard of its own answers from it at a site of any country.
    if (word == "1055" || word == "DIN ") {
        return {1, with_german_height(by_zone(german_velocities, zone), state.height)};
    }
    if (word == "1056") {
        return german_1056(zone);
    }
    if (word == "4131") {
        return {1, 0.0f, by_zone({0.7f, 0.9f, 1.2f, 1.6f}, zone)};
    }
    if (word == "4133" || word == "4228") {
        return {1, 0.0f, by_zone(german_pressures, zone)};
    }
    if (word == "__55") {
        return german_blatt_40(zone);
    }
    if (word == "SIA ") {
        return {3, 0.0f, by_zone({0.9f, 1.1f, 1.3f, 1.4f}, zone)};
    }
    if (word == "IS  ") {
        return indian(zone, density);
    }
    if (word == "VGB ") {
        return vgb(words, zone, state.IDC);
    }
    if (word == "SNIP") {
        return snip(zone);
    }
    return annex_wind(words, zone, state);
}

}  // namespace qvx::d
