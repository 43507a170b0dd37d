// Ground snow loads by country.

#include "qvx/d/ground_snow.h"

#include <qvx/q/text.h>

#include <algorithm>
#include <string_view>

#include "../loadcases/design_inputs.h"

namespace qvx::d {
namespace {

// The class text's zone: its digit at position k (k = 3 behind "EN"), plus a tenth of the digit two places on
// when a "." stands between. The characters are taken as digits unchecked.
struct Zone {
    // These defaults stand for an empty text or one that starts with a blank: zone 1, not behind
    // "EN".
    float number = 1.0f;
    bool behind_en = false;
};

float digit(char character) {
    return static_cast<float>(character - '0');
}

Zone zone_of(const std::string& text) {
    Zone zone;
    if (text.empty() || text.front() == ' ') {
        return zone;
    }
    zone.behind_en = text.starts_with("EN");
    // Index 2 is the first character behind "EN": "EN2.5" reads '2', finds the "." and adds 0.1 *
    // 5, giving 2.5.
    const std::size_t at = zone.behind_en ? 2 : 0;
    // Reading past the end gives a blank, so a bare "2" has no "." behind it and stays 2.
    const auto character = [&](std::size_t index) { return index < text.size() ? text[index] : ' '; };
    zone.number = digit(character(at));
    if (character(at + 1) == '.') {
        zone.number += 0.1f * digit(character(at + 2));
    }
    return zone;
}

float squared(float value) {
    return value * value;
}

// The growth with height used by several annexes: max(0, 1 + (H / scale)²).
float height_factor(float height, float scale) {
    return std::max(0.0f, 1.0f + squared(height / scale));
}

float germany(const SnowSite& site, char first, char second) {
    // The clamp comes before the squaring; otherwise a height below -140 would raise the load
    // again. At 620 the quotient is 1, so zone 2 gives 0.25 + 1.91 = 2.16.
    const float t = squared(std::max(0.0f, (site.height + 140.0f) / 760.0f));
    const bool with_minimum = site.idc == 1;
    // Zone 3 returns here, ahead of the factor for a second character 'A', so that factor reaches
    // only the other zones.
    if (first == '3') {
        const float load = 0.31f + 2.91f * t;
        return with_minimum ? std::max(load, 1.1f) : load;
    }
    const bool zone_two = first == '2';
    float load = zone_two ? 0.25f + 1.91f * t : 0.19f + 0.91f * t;
    if (with_minimum) {
        // The minimum is applied before the factor 1.25, so a "2A" site at the minimum gets 0.85 *
        // 1.25 = 1.0625.
        load = std::max(load, zone_two ? 0.85f : 0.65f);
    }
    return second == 'A' ? load * 1.25f : load;
}

float austria_since_2000(const SnowSite& site, const std::string& text) {
    const float t = std::max(0.0f, 1.0f + squared(site.height / 728.0f));
    // Must be tested ahead of the switch, which sees only the first character and would give "2*"
    // the factor 1.293 of plain zone 2.
    if (text.starts_with("2*")) {
        return 1.0362f * t;
    }
    switch (text.empty() ? ' ' : text.front()) {
    case '2':
        return 1.293f * t;
    case '3':
        return 1.935f * t;
    case '4':
        return 2.898f * t;
    default:
        return 1.0f;
    }
}

// The older Austrian polynomials take the height in kilometres; the 700 m limit stays in metres.
float austria_before_2000(const SnowSite& site, char first, char second) {
    // At 1000 m km is 1, and zone A gives 0.71 - 0.3 + 2.58 = 2.99.
    const float km = site.height / 1000.0f;
    switch (first) {
    case 'A':
        return 0.71f - 0.3f * km + 2.58f * km * km;
    case 'B':
        return 1.75f - 1.85f * km + 3.75f * km * km;
    case 'C': {
        const float load = 2.27f - 2.26f * km + 4.92f * km * km;
        if (second != '*') {
            return load;
        }
        constexpr float limit_height = 700.0f;
        // The starred zone C splits at the limit: a height of exactly 700 already takes the factor
        // 1.2. At 1000 m the plain load of 4.93 becomes 5.916.
        return site.height < limit_height ? std::max(load, 0.38f) : load * 1.2f;
    }
    case 'D':
        return 1.25f - 2.2f * km + 3.04f * km * km;
    default:
        return 1.0f;
    }
}

float italy(const SnowSite& site, std::string_view text) {
    // Heights below 200 count as 200. The zone is compared as a whole text, so the caller has to
    // strip blanks first; a test of the first character could not tell "I" from "II" and "III".
    const float h = std::max(site.height, 200.0f);
    if (text == "I") {
        return 1.39f * (1.0f + squared(h / 728.0f));
    }
    if (text == "M") {
        return 1.35f * (1.0f + squared(h / 602.0f));
    }
    if (text == "II") {
        return 0.85f * (1.0f + squared(h / 481.0f));
    }
    if (text == "III") {
        return 0.51f * (1.0f + squared(h / 481.0f));
    }
    return 1.0f;
}

}  // namespace

// Picks the formula by country and, for 43, also by year. An empty class text counts as "1", so
// the first character always exists. Class letters must arrive in upper case, as the comparisons
// are case-sensitive.
float ground_snow_load(const SnowSite& site) {
    const std::string text = site.class_text.empty() ? std::string("1") : site.class_text;
    const Zone zone = zone_of(text);
    const float z = zone.number;
    const float h = site.height;
    const char first = text.empty() ? ' ' : text[0];
    const char second = text.size() > 1 ? text[1] : ' ';
    switch (site.country) {
    case 49:
        return germany(site, first, second);
    case 43:
        return site.year >= 2000 ? austria_since_2000(site, text) : austria_before_2000(site, first, second);
    case 41:
        // The lower bound of 0.9 governs up to a height of about 391, where 0.4 * (1 + 1.25)
        // reaches it.
        return std::max(0.9f, 0.4f * (1.0f + squared(h / 350.0f)));
    case 44:
    case 353:
        return 0.14f * z - 0.1f + h / 501.0f;
    case 46:
    case 47:
        // Without "EN" the number in the class text is itself the load: "2.5" gives 2.5 whatever
        // the height. With "EN2", country 46 at height 336 gives 1.58 + 0.375 + 1 = 2.955.
        if (!zone.behind_en) {
            return z;
        }
        return site.country == 46 ? 0.79f * z + 0.375f + h / 336.0f : (0.642f * z + 0.009f) * height_factor(h, 728.0f);
    case 358:
        return 0.79f * z + 0.375f + h / 336.0f;
    case 30:
        return (0.42f * z - 0.03f) * height_factor(h, 917.0f);
    case 31:
    case 32:
    case 33:
        return 0.164f * z - 0.082f + h / 966.0f;
    case 34:
    case 351:
        return (0.19f * z - 0.095f) * height_factor(h, 524.0f);
    case 39:
        return italy(site, q::trim_blanks(text));
    case 45:
        return (0.264f * z - 0.002f) * height_factor(h, 256.0f);
    default:
        return 1.0f;
    }
}

// Overwrites `sk` with the load for the current design code. A snow class below 1 keeps the class
// text "1"; any other class is looked up as text and upper-cased for the zone comparisons.
void QDB_INI_PSNOW(float& sk) {
    const inputs::DesignCode code = inputs::design_code();
    SnowSite site{code.country, code.idc, code.year, code.height, "1"};
    if (code.snow_class >= 1) {
        site.class_text = q::upper_case(inputs::snow_class_text(code.snow_class));
    }
    sk = ground_snow_load(site);
}

}  // namespace qvx::d
