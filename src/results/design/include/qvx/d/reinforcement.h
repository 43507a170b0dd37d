#pragma once

// The reinforcement settings of the design code: the rules for the distances of bars and the table of bar
// types (number, name, diameters, area, weight), read from the INI section "REINFORCEMENT" at every read of
// the design-code state. Lengths are metres, areas square metres, weights kN/m.

#include <string>
#include <vector>

#include "qvx/q/key.h"

namespace qvx::d {

struct BarType {
    int number = 0;                  ///< for metric bars the diameter in millimetres
    qvx::q::Word name = 0x20202020;  ///< four characters
    float diameter = 0.0f;
    float second_diameter = 0.0f;
    float area = 0.0f;
    float weight = 0.0f;  ///< per metre
};

/// The spacing rules (empty when the INI gives none) and the bar types of the current design code.
struct ReinforcementSettings {
    std::string min_distance;
    std::string max_distance;
    std::string max_distance_compression;
    std::string max_distance_tension;
    std::vector<BarType> bar_types;
};

const ReinforcementSettings& reinforcement_settings();

/// Reads the spacing rules and builds the bar-type table of the current design-code state; the default table
/// of the code family stands where the INI gives no "BarTypes".
void read_reinforcement_settings();

/// The bar-spacing record of `QDB_INI_DIST_IAS`.
struct BarSpacing {
    float diameter = 0.0f;  ///< in; raised to at least 0.008
    float min_distance = 0.0f;
    float max_distance = 0.0f;
    float max_distance_compression = 0.0f;
    float max_distance_tension = 0.0f;
    float unused[2] = {};
    float thickness = 0.0f;  ///< in: the member's thickness
};
static_assert(sizeof(BarSpacing) == 8 * sizeof(float));

/// The minimum and maximum distances of bars of the spacing's diameter in a member of its thickness: 0.4,
/// 0.3 and 0.35 and the larger of D + 0.02 and 2 D, unless the code's rules give others (in a German code the
/// compression distance is at most the thickness below 0.401). Always 0.
int QDB_INI_DIST_IAS(BarSpacing& spacing);

/// One bar type of the table, numbered from 1.
struct BarTypeAnswer {
    int number = 0;
    float diameter = 0.0f;
    float second_diameter = 0.0f;
    float area = 0.0f;
    float weight = 0.0f;
    std::string name;
};

/// Index 0 puts the number of bar types into `number` and touches nothing else; an index of the table gives
/// that bar; any other index gives zeros and the name "undef" and leaves `number`. Reads the design-code state
/// first when it was not read.
void GET_BAR_TYPE(int index, BarTypeAnswer& bar);

/// The first diameter of the table (in table order) that reaches the threshold of a kind of member (kinds 0
/// to 7; 0 when none does), or the table's smallest (kind 11) or largest (kind 12) diameter. Other kinds and
/// kinds 0 to 7 on an empty table give 0; kinds 11 and 12 on an empty table the largest finite float and its
/// negative. Reads the design-code state first when it was not read.
float GET_MIN_BAR_TYPE(int kind);

/// A bar's area rounded to whole square millimetres (in a US code to hundredths of a square inch).
float NOMINAL_BAR_AREA(float diameter);

/// The unit conversion of the units library: a negative code from that unit into base units, a positive one
/// back (16 millimetres, 25 square millimetres, 158 kg/m, 214 inches, 223 square inches).
float convert_unit(float value, int code);

}  // namespace qvx::d
