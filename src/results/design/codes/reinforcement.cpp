/*
 * Keeps the reinforcing bars and the bar spacing rules of the design code and answers queries from
 * them. read_reinforcement_settings fills a single store from the "REINFORCEMENT" lists, falling
 * back on built-in bar tables, and the queries for bars and spacings read that store. The bar
 * queries first make sure that the design code has been read; the spacing query uses the rules as
 * they stand. Diameters are held in metres and areas in square metres, so values in other units
 * are converted on entry.
 */
#include "qvx/d/reinforcement.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <span>

#include "enumeration_lists.h"
#include "qvx/d/design_code.h"
#include "qvx/d/ini_rules.h"
#include "qvx/q/text.h"
#include "qvx/units/c_face.h"

namespace qvx::d {
namespace {

constexpr std::size_t rule_capacity = 31;
constexpr float steel_unit_weight = 78.5f;  // kN/m3
constexpr float smallest_diameter = 0.008f;
constexpr int us_code_family = 5;
constexpr int canadian_code_family = 50;

namespace unit_code {
inline constexpr int millimetre = 16;
inline constexpr int square_millimetre = 25;
inline constexpr int kilogram_per_metre = 158;
inline constexpr int inch = 214;
inline constexpr int square_inch = 223;
}  // namespace unit_code

/// The diameters (metres) of the first bar whose diameter reaches them, by kind of member.
constexpr float min_bar_thresholds[] = {0.0115f, 0.0195f, 0.0095f, 0.0095f, 0.0115f, 0.0095f, 0.0095f, 0.0f};

// Paired by position with the inches below; both arrays must keep the same length and order, since
// the loop over the numbers indexes both. Number 14 belongs to 1.693 inches.
constexpr int imperial_numbers[] = {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 14, 18};
constexpr float imperial_inches[] = {0.25f, 0.375f, 0.5f,  0.625f, 0.75f,  0.875f,
                                     1.0f,  1.128f, 1.27f, 1.41f,  1.693f, 2.257f};
// Paired by position with the millimetres below. The number is not the diameter: 15 stands beside
// 16.0 mm.
constexpr int canadian_numbers[] = {10, 12, 15, 20, 25, 30, 35, 45, 50};
constexpr float canadian_millimetres[] = {11.3f, 12.7f, 16.0f, 19.5f, 25.2f, 29.9f, 35.7f, 43.7f, 56.4f};
// Here the number is the diameter in millimetres, so no second array is needed.
constexpr int metric_numbers[] = {6, 8, 10, 12, 14, 16, 20, 25, 28, 32, 36, 40, 50, 64};

// One store for the whole program, created at the first call; until it is filled, its bar table is
// empty.
ReinforcementSettings& settings() {
    static ReinforcementSettings kept;
    return kept;
}

Word name_word(std::string_view name) {
    return chars_word(detail::fixed_width(name, 4));
}

// Area times unit weight gives the weight in kN per metre of bar: 20 mm has the rounded area
// 0.000314 m2 and weighs 0.000314 * 78.5 = 0.024649. The area depends on the current design code
// through NOMINAL_BAR_AREA.
BarType nominal_bar(int number, std::string_view name, float diameter) {
    const float area = NOMINAL_BAR_AREA(diameter);
    return {.number = number,
            .name = name_word(name),
            .diameter = diameter,
            .second_diameter = diameter,
            .area = area,
            .weight = area * steel_unit_weight};
}

std::vector<BarType> default_bar_types(const DesignCodeState& state) {
    std::vector<BarType> bars;
    // The code family or the country is enough to select a table, and this test goes first: a
    // state with the Canadian family but country 1 still gets the imperial bars.
    if (state.IDC == us_code_family || state.IDCOUN == 1) {
        for (std::size_t at = 0; at < std::size(imperial_numbers); ++at) {
            const int number = imperial_numbers[at];
            bars.push_back(
                nominal_bar(number, "#" + std::to_string(number), convert_unit(imperial_inches[at], -unit_code::inch)));
        }
    } else if (state.IDC == canadian_code_family || state.IDCOUN == 2) {
        for (std::size_t at = 0; at < std::size(canadian_numbers); ++at) {
            const int number = canadian_numbers[at];
            bars.push_back(nominal_bar(number, std::to_string(number) + "M", canadian_millimetres[at] * 0.001f));
        }
    } else {
        for (const int number : metric_numbers) {
            bars.push_back(nominal_bar(number, std::to_string(number), static_cast<float>(number) * 0.001f));
        }
    }
    return bars;
}

/// The next name of a "BarTypeNames" list: up to its first "," (or its last non-blank), without enclosing
/// quotes; the list goes on behind the comma.
std::string next_bar_name(std::string_view& names) {
    const auto comma = names.find(',');
    std::string_view name = names.substr(0, comma);
    // The view is moved on before the name is trimmed, and it ends up empty behind the last name.
    // Further calls then return empty names.
    names.remove_prefix(comma == std::string_view::npos ? names.size() : comma + 1);
    name = qvx::q::trim_blanks(name);
    if (!name.empty() && (name.front() == '"' || name.front() == '\'')) {
        // Drops the first and the last character together, so "#5" in quotes leaves #5. A lone
        // quote leaves an empty name.
        name = name.substr(1, name.size() >= 2 ? name.size() - 2 : 0);
    }
    // An all-blank name has no first non-blank; the bound by the size turns that into an empty
    // result, where substr would otherwise throw.
    return std::string(name.substr(std::min(name.find_first_not_of(' '), name.size())));
}

/// A bar of a "BarTypes" list. "Bar_<number>" gives diameter, second diameter, weight and area in this order;
/// what it leaves out is that of the nominal bar of its diameter.
BarType listed_bar(int number, std::string name) {
    const std::string key = "Bar_" + (number > 0 ? std::to_string(number) : std::string());
    const auto values = code_ini_values("REINFORCEMENT", key, rule_capacity);
    // A value counts as given only if the key was found and the list reaches that position; the
    // nominal value stands otherwise.
    const auto given = [&](std::size_t at) { return values.status >= 1 && at < values.values.size(); };
    const float diameter = given(0) ? convert_unit(values.values[0], -unit_code::millimetre)
                                    : convert_unit(static_cast<float>(number), -unit_code::millimetre);
    BarType bar = nominal_bar(number, name, diameter);
    if (given(1)) {
        bar.second_diameter = convert_unit(values.values[1], -unit_code::millimetre);
    }
    // The area is handled before the weight although it comes later in the list: it resets the
    // weight to match, and a weight given explicitly must then win. An area of 201 mm2 alone gives
    // 0.000201 * 78.5 = 0.0157785 kN/m.
    if (given(3)) {
        bar.area = convert_unit(values.values[3], -unit_code::square_millimetre);
        bar.weight = bar.area * steel_unit_weight;
    }
    if (given(2)) {
        bar.weight = convert_unit(values.values[2], -unit_code::kilogram_per_metre);
    }
    return bar;
}

std::vector<BarType> listed_bar_types(const DesignCodeState& state, const qvx::q::IniList& numbers) {
    const auto names_list = code_ini_values("REINFORCEMENT", "BarTypeNames", 1);
    const bool named = names_list.status >= 1 && !qvx::q::trim_blanks(names_list.text).empty();
    // A view into `names_list`, which has to outlive the loop. Each pass takes one name off the
    // front, so names and numbers pair up by order.
    std::string_view names = names_list.text;
    std::vector<BarType> bars;
    for (const float value : numbers.values) {
        const int number = qvx::q::nint(value);
        std::string name = named ? next_bar_name(names) : (state.IDCOUN == 1 ? "#" : "") + std::to_string(number);
        bars.push_back(listed_bar(number, std::move(name)));
    }
    return bars;
}

// A missing key gives an empty rule, which makes QDB_INI_DIST_IAS keep its built-in distance.
std::string read_rule(std::string_view key) {
    const auto list = code_ini_values("REINFORCEMENT", key, rule_capacity);
    if (list.status < 1) {
        return {};
    }
    return std::string(qvx::q::trim_blanks(qvx::q::upper_case(list.text)));
}

bool is_blank(const std::string& rule) {
    return rule.find_first_not_of(' ') == std::string::npos;
}

}  // namespace

// A positive code converts from metres into the unit, a negative one from the unit into metres: 12
// with minus the millimetre code gives 0.012.
float convert_unit(float value, int code) {
    return static_cast<float>(qvx_convert_unit(value, code));
}

const ReinforcementSettings& reinforcement_settings() {
    return settings();
}

// Replaces all rules and the whole bar table, so a bar index or a reference into the table from
// before the call may no longer fit.
void read_reinforcement_settings() {
    auto& kept = settings();
    kept.min_distance = read_rule("MinBarDistance");
    kept.max_distance = read_rule("MaxBarDistance");
    kept.max_distance_compression = read_rule("MaxBarDistanceC");
    kept.max_distance_tension = read_rule("MaxBarDistanceT");
    // Evaluated as a list, this text would give the larger of 20 mm and one diameter. The formula
    // adds the two instead: a 16 mm bar gets max(0.036, 0.032) = 0.036. Its results up to 1 pass
    // the scaling unchanged.
    if (kept.min_distance == "20,-1.0") {
        kept.min_distance = "max(0.020+#D,2*#D)";
    }
    const auto& state = design_code_state();
    const auto numbers = code_ini_values("REINFORCEMENT", "BarTypes", rule_capacity);
    kept.bar_types = numbers.status < 1 ? default_bar_types(state) : listed_bar_types(state, numbers);
}

// Takes the diameter and thickness from `spacing` and fills in the distances. The diameter is
// written back as its absolute value, at least 8 mm. Built-in distances are set first because
// EVAL_INI_RULE leaves its result alone when a rule fails, and its status is not passed on: the
// answer is 0 in every case.
int QDB_INI_DIST_IAS(BarSpacing& spacing) {
    const auto& rules = settings();
    spacing.max_distance = 0.4f;
    spacing.max_distance_compression = 0.3f;
    spacing.max_distance_tension = 0.35f;
    spacing.diameter = std::max(std::fabs(spacing.diameter), smallest_diameter);
    spacing.min_distance = std::max(spacing.diameter + 0.02f, 2.0f * spacing.diameter);
    const float D = spacing.diameter;
    const float H = spacing.thickness;
    if (!is_blank(rules.min_distance)) {
        // Scaling reads values above 1 as millimetres and negative ones as multiples of the
        // diameter: "25,-2" for a 16 mm bar gives 0.025 and 0.032, and the largest, 0.032, counts.
        // The maximum distances below take the smallest value instead.
        EVAL_INI_RULE(spacing.min_distance, rules.min_distance, D, H, rule_flag::scaled | rule_flag::largest);
    }
    if (!is_blank(rules.max_distance)) {
        EVAL_INI_RULE(spacing.max_distance, rules.max_distance, D, H, rule_flag::scaled | rule_flag::smallest);
    }
    if (!is_blank(rules.max_distance_compression)) {
        // Without a flag for largest or smallest, the first value of the rule counts.
        EVAL_INI_RULE(spacing.max_distance_compression, rules.max_distance_compression, D, H, rule_flag::scaled);
        // For country 49 the thickness replaces the evaluated distance up to just above 0.4: a
        // thickness of 0.25 gives 0.25. This happens only when the rule is present.
        if (design_code_state().IDCOUN == 49 && spacing.thickness < 0.401f) {
            spacing.max_distance_compression = spacing.thickness;
        }
    }
    if (!is_blank(rules.max_distance_tension)) {
        EVAL_INI_RULE(spacing.max_distance_tension, rules.max_distance_tension, D, H,
                      rule_flag::scaled | rule_flag::smallest);
    }
    return 0;
}

// Bars are numbered from 1. Index 0 asks for the size of the table and sets `number` alone; an
// index outside the table clears the dimensions, names the bar "undef" and leaves `number` as it
// was.
void GET_BAR_TYPE(int index, BarTypeAnswer& bar) {
    ensure_design_code_read();
    const auto& bars = settings().bar_types;
    if (index == 0) {
        bar.number = static_cast<int>(bars.size());
        return;
    }
    if (index < 0 || static_cast<std::size_t>(index) > bars.size()) {
        bar.diameter = bar.second_diameter = bar.area = bar.weight = 0.0f;
        bar.name = "undef";
        return;
    }
    const BarType& found = bars[static_cast<std::size_t>(index) - 1];
    bar = {.number = found.number,
           .diameter = found.diameter,
           .second_diameter = found.second_diameter,
           .area = found.area,
           .weight = found.weight,
           .name = word_chars(found.name)};
}

// Kinds 11 and 12 ask for the smallest and largest diameter in the table. Kinds 0 to 7 select a
// threshold, and other kinds give 0.
float GET_MIN_BAR_TYPE(int kind) {
    ensure_design_code_read();
    const auto& bars = settings().bar_types;
    constexpr float largest_float = std::numeric_limits<float>::max();
    if (kind == 11 || kind == 12) {
        float smallest = largest_float;
        float largest = -largest_float;
        for (const auto& bar : bars) {
            smallest = std::min(smallest, bar.diameter);
            largest = std::max(largest, bar.diameter);
        }
        return kind == 11 ? smallest : largest;
    }
    if (kind < 0 || kind >= static_cast<int>(std::size(min_bar_thresholds))) {
        return 0.0f;
    }
    const float threshold = min_bar_thresholds[kind];
    // Takes the first match in table order, which is the smallest fitting bar only when the table
    // ascends. For kind 1 the metric table gives 0.020; the imperial one passes over 0.75 inch
    // (0.01905) and gives 0.875 inch (0.022225). If no bar reaches the threshold, the answer is 0.
    const auto found = std::ranges::find_if(bars, [&](const BarType& bar) { return bar.diameter >= threshold; });
    return found == bars.end() ? 0.0f : found->diameter;
}

// Rounds the circle's area as bar tables do, to hundredths of a square inch or to whole square
// millimetres; the factors are pi/4 times 100 and times 1000000. One inch gives 78.54, rounded to
// 79, so 0.79 square inches; 12 mm gives 113.1, rounded to 113, so 0.000113 m2.
float NOMINAL_BAR_AREA(float diameter) {
    if (design_code_state().IDC == us_code_family) {
        const float inches = convert_unit(diameter, unit_code::inch);
        const double hundredths = qvx::q::nint_double(static_cast<double>(inches * inches) * 78.53981633974483);
        return convert_unit(static_cast<float>(hundredths * 0.01), -unit_code::square_inch);
    }
    const double square_millimetres = qvx::q::nint_double(static_cast<double>(diameter * diameter) * 785398.1633974483);
    return static_cast<float>(square_millimetres * 0.000001);
}

}  // namespace qvx::d
