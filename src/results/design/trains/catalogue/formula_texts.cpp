// The formula texts that input dialogs show beside the parameters of a train: how a lane load or a braking
// force follows from the loaded length L.

#include <qvx/q/text.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <initializer_list>

#include "qvx/d/design_code.h"
#include "qvx/d/train_formulas.h"

namespace qvx::d {
namespace {

// The formula is written to at most this many characters; a longer result keeps blanks behind
// them.
constexpr std::size_t longest_text = 64;

constexpr int spain = 34;
constexpr int hong_kong = 852;
constexpr int israel = 972;

struct Inputs {
    TrainHead P;
    int type;
    int country;
    int year;
    // The size of P[7] without its sign, because `lm71_braking` uses a negative sign to choose
    // another formula.
    float b() const { return std::abs(P[7]); }
};

/// A field of `width` characters, right-aligned; asterisks when the text does not fit.
std::string field(std::string text, int width) {
    const auto size = static_cast<std::size_t>(width);
    // Gives up the leading zero before giving up the number: "0.25" in three characters becomes
    // ".25". A negative number has no such way out.
    if (text.size() > size && text.starts_with("0.")) {
        text.erase(0, 1);
    }
    if (text.size() > size) {
        return std::string(size, '*');
    }
    return std::string(size - text.size(), ' ') + text;
}

/// An integer right-aligned in `width` characters.
std::string integer(long value, int width) {
    return field(std::to_string(value), width);
}

/// A number with `decimals` decimals right-aligned in `width` characters; without decimals it ends with its
/// decimal point.
std::string fixed(double value, int width, int decimals) {
    char text[64];
    // The # flag keeps the decimal point when there are no decimals, so 60 prints as "60.". A huge
    // value is cut at the buffer's end, but is still far wider than the fields used here and ends
    // as asterisks.
    std::snprintf(text, sizeof text, "%#.*f", decimals, value);
    return field(text, width);
}

std::string lm1_braking(const Inputs& in) {
    // Up to 4, b is a factor on 900 kN; above that it is the limit itself. b = 0.8 gives 720 and b
    // = 500 gives 500. With P[3] = 9 and P[14] = 3 the slope is 2.70.
    const float limit = in.b() <= 4 ? 900 * in.b() : in.b();
    return fixed(0.1 * in.P[3] * in.P[14], 5, 2) + " * L < " + integer(q::nint(limit), 5) + " [kN]";
}

std::string slw_braking(const Inputs& in) {
    if (in.country == spain) {
        return integer(140, 3) + " <" + fixed(0, 5, 0) + " +" + fixed(60 * in.P[14], 5, 2) + " * L < " +
               integer(900, 5) + " [kN]";
    }
    // A vehicle load adds a constant part: P[0] = 600, P[2] = 5 and P[14] = 3 give "140 < 150. +
    // 3.75 * L <   900 [kN]". Without it only the part that grows with L remains, and no limits
    // are shown.
    if (in.P[0] != 0) {
        return integer(140, 3) + " <" + fixed(0.25 * in.P[0], 5, 0) + " +" + fixed(0.25 * in.P[2] * in.P[14], 5, 2) +
               " * L < " + integer(900, 5) + " [kN]";
    }
    return fixed(0.25 * in.P[2] * in.P[14], 4, 2) + " * L [kN]";
}

// The order of the tests decides: the country comes before the type, and Hong Kong also before the
// sign of P[3]. The single-branch formula is for type 4 with P[1] above zero; type 5 goes on to
// the two-branch one.
std::string ha_lane_load(const Inputs& in) {
    constexpr int ha = 4;
    if (in.country == hong_kong) {
        return "400*L^(-0.67) ; 44*L^(-0.15)";
    }
    if (in.country == israel || in.P[3] < -0.01f) {
        return "9 < 151*L^(-0.475) < 30";
    }
    if (in.type == ha && in.P[1] > 0) {
        return "36*L^(-0.10)";
    }
    return "336*L^(-0.67) ; 36*L^(-0.10)";
}

std::string na_lane_load(const Inputs& in) {
    constexpr int revised_in = 1988;
    return in.year >= revised_in ? "6 + 180/SQR(L) < 36" : "6 < 180/SQR(L) < 30";
}

std::string as_moving_braking(const Inputs& in) {
    return "200<" + fixed(in.P[7], 4, 2) + "[n*" + fixed(in.P[1], 5, 0) + "+" + fixed(in.P[2], 5, 1) + "*L]<750 [kN]";
}

// The size of P[7] tells how it was meant. Above 4 it is the force per metre itself, and 30
// separates the limits 6000/L and 1000/L. Up to 4 it is a factor: 1.21 gives 24.2 and 7260.0,
// while -1 takes the other pair and gives 33.0 and 1000.0.
std::string lm71_braking(const Inputs& in) {
    const float b = in.b();
    if (b > 30) {
        return fixed(in.P[7], 6, 1) + " <" + fixed(1000.0, 7, 1) + "/L [kN/m]";
    }
    if (b > 4) {
        return fixed(in.P[7], 6, 1) + " <" + fixed(6000.0, 7, 1) + "/L [kN/m]";
    }
    if (in.P[7] < 0) {
        return fixed(33 * b, 6, 1) + " <" + fixed(1000 * b, 7, 1) + "/L [kN/m]";
    }
    return fixed(20 * b, 6, 1) + " <" + fixed(6000 * b, 7, 1) + "/L [kN/m]";
}

std::string canadian_braking(const Inputs& in) {
    return integer(180, 3) + " <" + fixed(180.0, 5, 0) + " +" + fixed(0.1 * in.P[2], 5, 2) + " * L < " +
           integer(700, 5) + " [kN]";
}

// Stands in for a condition where a rule has none, so that `applies` can be called without a null
// test.
bool always(const Inputs&) {
    return true;
}

struct TextRule {
    // Refers to an array that lives as long as the rule it was written in, here the static table.
    // A copy of a rule does not extend that life.
    std::initializer_list<int> types;
    // Counted from 1, unlike the array P: parameter 8 is P[7] and parameter 3 is P[2].
    int parameter;
    // Plain function pointers, so the lambdas in the table must not capture anything.
    bool (*applies)(const Inputs&);
    std::string (*text)(const Inputs&);
};

/// The first rule of the type and parameter whose condition holds gives the text.
const TextRule text_rules[] = {
    {{21}, 8, [](const Inputs& in) { return in.P[0] > 200; }, lm1_braking},
    {{24},
     5,
     [](const Inputs& in) { return in.P[4] < 0; },
     [](const Inputs&) -> std::string { return "max(2.5,2+120/(L+30))"; }},
    {{1, 2, 3}, 8, always, slw_braking},
    {{4, 5}, 3, [](const Inputs& in) { return in.P[2] < 0; }, ha_lane_load},
    {{4, 5}, 8, always, [](const Inputs&) -> std::string { return "200 + 8*L < 700"; }},
    {{11}, 3, [](const Inputs& in) { return in.P[2] < 0; }, na_lane_load},
    {{11}, 8, always, [](const Inputs&) -> std::string { return "100 + 3*L < 400"; }},
    {{17}, 8, [](const Inputs& in) { return in.b() > 0.3f; }, as_moving_braking},
    {{31, 38}, 8, always, lm71_braking},
    {{37}, 8, always, [](const Inputs&) -> std::string { return "100 + 15*(L-50) [kN]"; }},
    {{51, 53}, 8, always, [](const Inputs&) -> std::string { return "[200 -> 500 -> 800] kN"; }},
    {{57, 58}, 8, always, canadian_braking},
    {{59},
     5,
     [](const Inputs& in) { return in.P[4] < 0; },
     [](const Inputs&) -> std::string { return "1.6 < 5.0 - L/30 < 4.0"; }},
    {{64},
     5,
     [](const Inputs& in) { return in.P[4] < 0; },
     [](const Inputs&) -> std::string { return "1.96 < 3.92 - L/510"; }},
};

}  // namespace

// Returns exactly `length` characters, all blank when no rule fits. Country and year are asked for
// on each call, so the text follows the current design code.
std::string QDB_LFT_PCMNT(int type_number, int parameter, TrainHead P, std::size_t length) {
    const Inputs inputs{P, type_number, INQUIRE_QDB_DC_CNTRY(), INQUIRE_QDB_DC_YEAR()};
    std::string text(length, ' ');
    for (const TextRule& rule : text_rules) {
        // A failed condition does not end the search; a later rule for the same type and parameter
        // may still apply. The text is built only after the condition holds.
        if (rule.parameter == parameter && std::ranges::find(rule.types, type_number) != rule.types.end() &&
            rule.applies(inputs)) {
            const std::string formula = rule.text(inputs);
            // The shorter of the two lengths bounds the span, which keeps the write inside `text`
            // when the caller asks for fewer than 64 characters.
            q::fill_field(std::span(text).first(std::min(length, longest_text)), formula);
            break;
        }
    }
    return text;
}

}  // namespace qvx::d
